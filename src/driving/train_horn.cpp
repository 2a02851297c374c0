#include "driving/train_horn.h"

#include "platform/data/serialize.h"
#include "track/upper_ref.h"

ENGINE_REGISTER(TrainHorn) {
  t.Field("bellsfx", &TrainHorn::bellsfx).Field("On", &TrainHorn::On);
}
static const bool kVehiclesReachHorns = Ostrevan::Kestrune::ProvideUpperRef<TrainHorn>();
