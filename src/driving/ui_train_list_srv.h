#pragma once
// One row of the HUD's train list: a vehicle's livery swatch and a line or
// two about it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class UITrainListSRV : public engine::Component {
  ENGINE_COMPONENT(UITrainListSRV, engine::Component, "Ostrevan.Kestrune.UITrainListSRV")
 public:
  engine::Ref<SplineRailwayVehicle> srv;  // no unit: the vehicle of the row
  engine::Ref<engine::RawImage> imgIcon;  // no unit: the livery swatch
  engine::Ref<engine::Text> txtInfo;  // no unit: the row text

  void Setup(SplineRailwayVehicle* _srv);
  // Rewrites the row's text from its vehicle as it is now.
  void UpdateValues();

  // The row text of a vehicle.
  static std::string InfoText(const SplineRailwayVehicle& vehicle);
  static void AppendInfo(std::string& out, const SplineRailwayVehicle& vehicle);

 private:
  // What a car's row shows was written for: a car whose load and weight are
  // as they were keeps its text, so a loader working on one car of a long
  // train rewrites one row, not all of them. The kind of car is template
  // data that nothing changes in play.
  bool shown_ = false;  // no unit: the values below are what the row shows
  float shownFill_ = 0;  // fraction 0..1 as stored
  float shownWeight_ = 0;  // t
  int shownProfile_ = 0;  // no unit
};

}  // namespace Ostrevan::Kestrune
