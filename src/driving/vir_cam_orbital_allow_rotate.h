#pragma once
// An orbital camera whose horizontal turning its root switch allows or stops.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class VirtualCamera;
}
class VirCamOrbitalAllowRotateRoot;

class VirCamOrbitalAllowRotate : public engine::Component {
  ENGINE_COMPONENT(VirCamOrbitalAllowRotate, engine::Component, "VirCamOrbitalAllowRotate")
 public:
  engine::Ref<engine::VirtualCamera> VirtualCamera;  // no unit: the camera with the orbital follow stage
  engine::Ref<VirCamOrbitalAllowRotateRoot> root;  // no unit: the switch
  float speed = 300;  // degrees/s: horizontal turn speed while allowed

  void Awake() override;

 private:
  // The camera's orbital follow stage lives in the camera: it is reached
  // through it, so a camera that is gone changes nothing.
  engine::VirtualCamera* orbitalTransposer() const;
};
