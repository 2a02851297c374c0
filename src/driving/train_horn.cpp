#include "driving/train_horn.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(TrainHorn) {
  t.Field("bellsfx", &TrainHorn::bellsfx).Field("On", &TrainHorn::On);
}
