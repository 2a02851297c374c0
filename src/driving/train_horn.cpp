#include "driving/train_horn.h"

#include "platform/serialize.h"

ENGINE_REGISTER(TrainHorn) {
  t.Field("bellsfx", &TrainHorn::bellsfx).Field("On", &TrainHorn::On);
}
