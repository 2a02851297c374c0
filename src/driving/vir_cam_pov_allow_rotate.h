#pragma once
// A point-of-view camera whose turning interface controls allow or stop.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class VirtualCamera;
}

class VirCamPOVAllowRotate : public engine::Component {
  ENGINE_COMPONENT(VirCamPOVAllowRotate, engine::Component, "VirCamPOVAllowRotate")
 public:
  engine::Ref<engine::VirtualCamera> VirtualCamera;  // no unit: the camera with the point-of-view aim
  float x_Speed = 0;  // degrees/s: horizontal turn speed while allowed
  float y_Speed = 0;  // degrees/s: vertical turn speed while allowed

  void Start() override;
  // Only while this object is active in the scene.
  void SetAllow(bool allow);

 private:
  engine::Ref<engine::VirtualCamera> povAim;  // no unit: the camera whose aim stage is turned, taken at start
};
