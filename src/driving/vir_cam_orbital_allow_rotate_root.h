#pragma once
// One switch for several orbital cameras: whether the player may turn them.
#include "platform/core/component.h"
#include "platform/core/event.h"

class VirCamOrbitalAllowRotateRoot : public engine::Component {
  ENGINE_COMPONENT(VirCamOrbitalAllowRotateRoot, engine::Component, "VirCamOrbitalAllowRotateRoot")
 public:
  bool IsActive = false;  // no unit
  engine::Event<bool> onActive;  // no unit: raised with the new state by SetActive

  void SetActive(bool active);
};
