#include "driving/ui3dc_train_builder.h"

#include "depot/in_game_train_builder.h"
#include "driving/ui_3d_icon.h"
#include "platform/data/reflect.h"
#include "track/spline_reference.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DC_TrainBuilder) {
  t.Field("rail", &UI3DC_TrainBuilder::rail).Field("pos", &UI3DC_TrainBuilder::pos).Unit("m");
  t.Method("Click", &UI3DC_TrainBuilder::Click);
}

void UI3DC_TrainBuilder::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_TrainBuilder::Click() {
  // A builder opened on a section that has gone would place a train nowhere.
  if (IconGone(*this) || !rail) return;
  if (InGameTrainBuilder::Instance) InGameTrainBuilder::Instance->SetupRail(rail.get(), pos);
}

}  // namespace Ostrevan::Kestrune
