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
  static engine::Ref<UITrainInfo> Instance;

  // Height of one train-list row, in interface units.
  static constexpr float kRowHeight = 40;

  engine::Ref<SplineRailwayVehicle> currentEngine;  // empty until the first Setup
  engine::Ref<engine::Text> txtSpeed;
  engine::Ref<engine::Text> txtSpeedUnit;
  engine::Ref<engine::Text> txtSpeedLimit;
  engine::Ref<engine::Text> txtSlopeGrade;
  float speed = 0;     // km/h, never negative
  int SpeedLimit = 0;  // km/h, a multiple of 5
  engine::Ref<engine::Text> txtCurrentEngineID;
  engine::Ref<engine::Text> txtNumOfCars;
  engine::Ref<engine::RawImage> imgTargetLocoIcon;
  engine::Ref<engine::Text> txtFuel;
  engine::Ref<engine::Image> imgFuel;
  engine::Template<UITrainListSRV> tl_prefab;
  engine::Ref<engine::RectTransform> tl_parent;
  engine::Ref<engine::RectTransform> tl_parentContent;
  engine::Ref<engine::Text> txtMenu_trainInfo;
  engine::Ref<engine::RawImage> imgMenuCurrentEngine;
  std::vector<engine::Ref<UITrainListSRV>> spawnedUISRVList;
  // The train of currentEngine at the last UpdateTrainList; empty when it
  // had none.
  std::shared_ptr<SplineTrainsManager::Train> currentTrain;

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

  static constexpr engine::Color kWhite{1, 1, 1, 1};
  static constexpr engine::Color kRed{1, 0, 0, 1};
  static constexpr engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

 private:
  engine::Routine SpeedLimitColouring();
  void ColourSpeed();
  void BuildRows();
};

}  // namespace Ostrevan::Kestrune
