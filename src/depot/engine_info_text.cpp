#include "depot/engine_info_text.h"

#include <algorithm>
#include <cmath>

#include "depot/designation_text.h"
#include "depot/srv_object.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

std::string EngineInfoText(const SRVObject& vehicle, const SplineRailwayVehicle& model) {
  const EngineID* number = model.EngineID.get();
  const float percent = std::trunc(vehicle.fuel() * 100.0f);
  // A tank read from a hand-edited store may hold any number: shown held,
  // never converted out of range.
  const long long fuel = std::isfinite(percent) ? static_cast<long long>(std::clamp(percent, -1e9f, 1e9f)) : 0;
  return "Engine Designation: " + ShownDesignation(vehicle.designation()) +
         "\nEngine Model: " + (number ? number->engineModel : std::string()) + "\n" + "Fuel: " +
         std::to_string(fuel) + " %\n" + "Horse Power: " + std::to_string(model.info_horsePower) + "\n" +
         "Built Year: " + model.info_builtYear;
}

}  // namespace Ostrevan::Kestrune
