#include "driving/train_horn.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

ENGINE_REGISTER(TrainHorn) {
  t.Field("bellsfx", &TrainHorn::bellsfx).Field("On", &TrainHorn::On);
}
static const bool kVehiclesReachHorns = Ostrevan::Kestrune::ProvideUpperRef<TrainHorn>();
