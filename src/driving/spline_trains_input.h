#pragma once
// The driving controls: the driven locomotive, the notch, reverser and brake
// sliders that drive it, the lead-engine panels, the horn and the bell.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

class LocomotiveLightsUI;

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainsInput : public engine::Component {
  ENGINE_COMPONENT(SplineTrainsInput, engine::Component, "Ostrevan.Kestrune.SplineTrainsInput")
 public:
  static engine::Ref<SplineTrainsInput> Instance;

  // The driven locomotive; a destroyed one reads as absent.
  engine::Ref<SplineRailwayVehicle> targetLocomotive;
  engine::Ref<::LocomotiveLightsUI> lightController;
  engine::Ref<engine::Slider> sld_throttle;  // notch 0..8
  engine::Ref<engine::Slider> sld_reverser;  // -1 reverse, 0 neutral, 1 forward
  engine::Ref<engine::Slider> sld_brake;     // 0 released .. 1 full
  engine::Ref<engine::Animator> cfb_animator;
  engine::Ref<engine::Text> cfb_text;
  engine::Ref<engine::GameObject> objHasTrain;
  engine::Ref<engine::GameObject> objNotTrain;
  engine::Ref<engine::GameObject> objControl;
  engine::Ref<engine::GameObject> objNotControl;
  engine::Ref<engine::GameObject> objTakeLeadButton;
  engine::Ref<engine::Text> txtConnectedLeadEngine;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hands a locomotive to the player; none shows the no-train panel.
  void SetupLoco(SplineRailwayVehicle* _locomotive);
  // Asks for a lead-engine check of the driven locomotive half a second of
  // real time from now.
  void CheckEngine();
  // The take-lead button: every other locomotive of the train follows the
  // driven one.
  void ConfigureLeadEngine();
  // Stops following the lead engine and zeroes the controls.
  void DisconnectControl();
  void CheckLeadEngine();
  void SetHonk(bool _active);
  void ToggleBell();

 private:
  engine::Routine CheckLeadEngineDelay();
  void StartLeadEngineCheck();
  void OnThrottleChanged(float v);
  void OnReverserChanged(float v);
  void OnBrakeChanged(float v);
  void SetFeedback(const std::string& text);
  void ReplayFeedback();
};

}  // namespace Ostrevan::Kestrune
