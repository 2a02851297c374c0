#pragma once
// Turns its own object (a camera or a camera holder) by dragging one finger.
#include "platform/core/component.h"

class CameraObjRotator : public engine::Component {
  ENGINE_COMPONENT(CameraObjRotator, engine::Component, "CameraObjRotator")
 public:
  bool canRotate = false;  // no unit
  float rotationSpeed = 0.2f;  // degrees per pixel of drag per s
  float minX = -45;  // degrees
  float maxX = 45;  // degrees

  void Start() override;
  void Update() override;
  void SetCanRotate(bool value);

 private:
  float rotationX = 0;  // degrees, as the engine reads local angles (0..360) before clamping
  float rotationY = 0;  // degrees
};
