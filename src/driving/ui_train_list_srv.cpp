/*
 * Fills one row of the train list with a vehicle's livery icon and a short text. Setup binds the
 * vehicle and sets the icon but writes no text; that waits for UpdateValues, which builds it
 * through AppendInfo. For a car with cargo, UpdateValues remembers the fill, weight and profile it
 * last wrote and returns early while they are unchanged.
 */
#include "driving/ui_train_list_srv.h"

#include <cmath>

#include "depot/srv_paint_scheme.h"
#include "freight/wagon_cargo.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "platform/ui/ui_text.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UITrainListSRV) {
  t.Field("srv", &UITrainListSRV::srv).Field("imgIcon", &UITrainListSRV::imgIcon).Field("txtInfo", &UITrainListSRV::txtInfo);
  t.Method("Setup", &UITrainListSRV::Setup);
  t.Method("UpdateValues", &UITrainListSRV::UpdateValues);
}

namespace {

// "Empty", or the fill as a whole percentage, truncated. The fill is stored
// as loaders set it, so it may lie outside 0..1.
void AppendFill(std::string& out, float fill) {
  // Only an exact zero reads as empty: a fill of 0.004 gives 0.4, truncated to 0, and shows "0%".
  if (fill == 0) {
    out += "Empty";
    return;
  }
  // Truncating keeps a car that is not quite full from reading 100%: 0.999 gives 99.9, then 99.
  out += engine::text::Format(std::trunc(fill * 100.0f), "0");
  out += '%';
}

}  // namespace

void UITrainListSRV::Setup(SplineRailwayVehicle* _srv) {
  srv = _srv;
  // Forces the next UpdateValues to write, even if the new vehicle's values equal those remembered
  // from the previous one.
  shown_ = false;
  if (engine::RawImage* icon = imgIcon.get()) {
    const SRV_PaintScheme* livery = _srv ? _srv->PaintScheme.get() : nullptr;
    icon->texture = livery ? livery->CurrentIcon() : engine::AssetRef{};
  }
}

void UITrainListSRV::UpdateValues() {
  const SplineRailwayVehicle* vehicle = srv.get();
  engine::Text* label = txtInfo.get();
  if (!vehicle || !label) return;
  // Null for motor vehicles and for cars without cargo; their rows skip the comparison and are
  // rewritten on each call.
  const WagonCargo* cargo = vehicle->motor ? nullptr : vehicle->wagonCargoReference.get();
  if (cargo) {
    // Exact float comparison is enough here, because the remembered values are plain copies of the
    // same fields.
    if (shown_ && shownFill_ == cargo->cargoFill && shownWeight_ == vehicle->weight &&
        shownProfile_ == cargo->currentProfile)
      return;
    shown_ = true;
    shownFill_ = cargo->cargoFill;
    shownWeight_ = vehicle->weight;
    shownProfile_ = cargo->currentProfile;
  }
  // Rewritten in place every frame a loader works on the train: no
  // allocation once the text has had its length.
  label->text.clear();
  AppendInfo(label->text, *vehicle);
}

std::string UITrainListSRV::InfoText(const SplineRailwayVehicle& vehicle) {
  std::string text;
  AppendInfo(text, vehicle);
  return text;
}

void UITrainListSRV::AppendInfo(std::string& out, const SplineRailwayVehicle& vehicle) {
  if (vehicle.motor) {
    if (const EngineID* number = vehicle.EngineID.get()) {
      out += number->engineModel;
      out += " - Designated: ";
      out += engine::ui::EscapeRichText(number->id);
    } else {
      out += " - Designated: ";
    }
    out += " \n Power: ";
    out += engine::text::General(vehicle.motorForce);
    out += " HP";
    return;
  }
  const WagonCargo* cargo = vehicle.wagonCargoReference.get();
  if (!cargo) {
    out += vehicle.name();  // a car that carries nothing
  } else {
    const WagonCargo::CargoProfile* profile = cargo->CurrentProfile();
    out += cargo->wagonType;
    out += " - Cargo: ";
    // Without a current profile the cargo name stays blank, but the fill is still written.
    if (profile) out += CargoTypeName(profile->type);
    out += ' ';
    AppendFill(out, cargo->cargoFill);
  }
  out += " \n Weight: ";
  out += engine::text::Format(vehicle.weight, "00.0");
  out += " Tons";
}

}  // namespace Ostrevan::Kestrune
