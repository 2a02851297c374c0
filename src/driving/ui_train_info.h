#pragma once
// The driving HUD: the driven locomotive's speed against the limit of the
// track under its train, fuel, slope grade, number and livery, and a
// summary of its train with one row per vehicle.
#include <memory>
#include <string>
#include <vector>

#include "driving/ui_train_list_srv.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"
#include "track/spline_trains_manager.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class UITrainInfo : public engine::Component {
  ENGINE_COMPONENT(UITrainInfo, engine::Component, "Ostrevan.Kestrune.UITrainInfo")
 public:
  static engine::Ref<UITrainInfo> Instance;  // no unit: the scene's HUD

  // Height of one train-list row, in interface units.
  static constexpr float kRowHeight = 40;

  engine::Ref<SplineRailwayVehicle> currentEngine;  // no unit: the locomotive shown; empty until the first Setup
  engine::Ref<engine::Text> txtSpeed;  // no unit: the speed label
  engine::Ref<engine::Text> txtSpeedUnit;  // no unit: the speed unit label
  engine::Ref<engine::Text> txtSpeedLimit;  // no unit: the speed limit label
  engine::Ref<engine::Text> txtSlopeGrade;  // no unit: the slope grade label
  float speed = 0;     // km/h, never negative
  int SpeedLimit = 0;  // km/h, a multiple of 5
  engine::Ref<engine::Text> txtCurrentEngineID;  // no unit: the locomotive's number
  engine::Ref<engine::Text> txtNumOfCars;  // no unit: railcar count and train weight label
  engine::Ref<engine::RawImage> imgTargetLocoIcon;  // no unit: the locomotive's livery icon
  engine::Ref<engine::Text> txtFuel;  // no unit: the fuel percentage label
  engine::Ref<engine::Image> imgFuel;  // no unit: the fuel gauge, filled by the fuel fraction
  engine::Template<UITrainListSRV> tl_prefab;  // no unit: train-list row template
  engine::Ref<engine::RectTransform> tl_parent;  // no unit: parent of the rows
  engine::Ref<engine::RectTransform> tl_parentContent;  // no unit: scrollable content, kRowHeight per vehicle
  engine::Ref<engine::Text> txtMenu_trainInfo;  // no unit: the train summary in the menu
  engine::Ref<engine::RawImage> imgMenuCurrentEngine;  // no unit: the livery icon in the menu
  std::vector<engine::Ref<UITrainListSRV>> spawnedUISRVList;  // no unit: the rows of the train list
  // The train of currentEngine at the last UpdateTrainList; empty when it
  // had none.
  std::shared_ptr<SplineTrainsManager::Train> currentTrain;  // no unit

  void Awake() override;
  void Start() override;
  void Update() override;

  // Binds the HUD to a locomotive; none changes nothing.
  void Setup(SplineRailwayVehicle* _engine);
  // Looks the train up again and rebuilds the train list.
  void UpdateTrainList();
  // Rewrites the train summary; nothing without a current train.
  void UpdateTrainListValues();
  void CalculateSpeedLimit();

  static constexpr engine::Color kWhite{1, 1, 1, 1};  // no unit: RGBA, each 0..1
  static constexpr engine::Color kRed{1, 0, 0, 1};  // no unit: RGBA, each 0..1
  static constexpr engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};  // no unit: RGBA, each 0..1

 private:
  engine::Routine SpeedLimitColouring();
  void ColourSpeed();
  void BuildRows();
};

}  // namespace Ostrevan::Kestrune
