#include "driving/ui3dc_train_builder.h"

#include "platform/data/reflect.h"
#include "track/spline_reference.h"

ENGINE_REGISTER(UI3DC_TrainBuilder) { t.Field("rail", &UI3DC_TrainBuilder::rail).Field("pos", &UI3DC_TrainBuilder::pos); }
