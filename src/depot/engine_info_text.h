#pragma once
// The data panel of an owned locomotive, as the depot and the train
// builder's fleet list show it.
#include <string>

namespace Ostrevan::Kestrune {

class SRVObject;
class SplineRailwayVehicle;

// Designation, model, fuel in whole percent (cut rather than rounded),
// horse power and built year, one to a line.
std::string EngineInfoText(const SRVObject& vehicle, const SplineRailwayVehicle& model);

}  // namespace Ostrevan::Kestrune
