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
  static engine::Ref<SplineTrainsInput> Instance;  // no unit: the scene's controls

  // The driven locomotive; a destroyed one reads as absent.
  engine::Ref<SplineRailwayVehicle> targetLocomotive;  // no unit
  engine::Ref<::LocomotiveLightsUI> lightController;  // no unit: lights panel, follows the driven locomotive
  engine::Ref<engine::Slider> sld_throttle;  // notch 0..8
  engine::Ref<engine::Slider> sld_reverser;  // -1 reverse, 0 neutral, 1 forward
  engine::Ref<engine::Slider> sld_brake;     // 0 released .. 1 full
  engine::Ref<engine::Animator> cfb_animator;  // no unit: feedback popup animation, replayed on each change
  engine::Ref<engine::Text> cfb_text;  // no unit: feedback text
  engine::Ref<engine::GameObject> objHasTrain;  // no unit: driving panel, shown while a locomotive is driven
  engine::Ref<engine::GameObject> objNotTrain;  // no unit: shown when no locomotive could be handed over
  engine::Ref<engine::GameObject> objControl;  // no unit: the controls, shown while not following a lead
  engine::Ref<engine::GameObject> objNotControl;  // no unit: shown while following a lead engine
  engine::Ref<engine::GameObject> objTakeLeadButton;  // no unit: take-lead button
  engine::Ref<engine::Text> txtConnectedLeadEngine;  // no unit: the not-in-control panel's text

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
