#include "driving/ui_train_list_srv.h"

#include <cmath>

#include "depot/srv_paint_scheme.h"
#include "freight/wagon_cargo.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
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
std::string FillText(float fill) {
  if (fill == 0) return "Empty";
  return engine::text::Format(std::trunc(fill * 100.0f), "0") + "%";
}

}  // namespace

void UITrainListSRV::Setup(SplineRailwayVehicle* _srv) {
  srv = _srv;
  if (engine::RawImage* icon = imgIcon.get()) {
    const SRV_PaintScheme* livery = _srv ? _srv->PaintScheme.get() : nullptr;
    icon->texture = livery ? livery->CurrentIcon() : engine::AssetRef{};
  }
}

void UITrainListSRV::UpdateValues() {
  const SplineRailwayVehicle* vehicle = srv.get();
  engine::Text* label = txtInfo.get();
  if (!vehicle || !label) return;
  label->text = InfoText(*vehicle);
}

std::string UITrainListSRV::InfoText(const SplineRailwayVehicle& vehicle) {
  if (vehicle.motor) {
    const EngineID* number = vehicle.EngineID.get();
    return engine::text::Composite("{0} - Designated: {1} \n Power: {2} HP",
                                   {number ? number->engineModel : std::string(),
                                    number ? number->id : std::string(), vehicle.motorForce});
  }
  std::string weight = " \n Weight: " + engine::text::Format(vehicle.weight, "00.0") + " Tons";
  const WagonCargo* cargo = vehicle.wagonCargoReference.get();
  if (!cargo) return vehicle.name() + weight;  // a car that carries nothing
  const WagonCargo::CargoProfile* profile = cargo->CurrentProfile();
  return cargo->wagonType + " - Cargo: " + (profile ? CargoTypeName(profile->type) : std::string()) + " " +
         FillText(cargo->cargoFill) + weight;
}

}  // namespace Ostrevan::Kestrune
