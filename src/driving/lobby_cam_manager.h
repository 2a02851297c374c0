#pragma once
// The depot's two cameras in the lobby: the normal view of the vehicle on
// show and, for a locomotive, the view from its cab.
#include "platform/core/component.h"
#include "platform/core/object.h"

class LobbyCamManager : public engine::Component {
  ENGINE_COMPONENT(LobbyCamManager, engine::Component, "LobbyCamManager")
 public:
  static engine::Ref<LobbyCamManager> instance;  // no unit: the lobby's, set at start

  engine::Ref<engine::GameObject> cam_normal;  // no unit: the depot's normal camera
  engine::Ref<engine::GameObject> cam_Cab;  // no unit: the depot's cab camera

  void Awake() override;
  void Start() override;
  // Back to the normal camera (the depot shows another vehicle).
  void ResetCams();
  // Normal to cab for a locomotive on show, cab to normal; otherwise nothing.
  void ToggleCams();

  int currentCamera() const { return currentCam; }

 private:
  int currentCam = 0;  // no unit: 0 the normal camera, 1 the cab camera
};
