#pragma once
// Pushes the stored quality level, render distance, unit system and frame
// rate into the engine when its object wakes and again after every
// SettingsData::SaveSettings.
#include "platform/core/component.h"

class SettingsApplier : public engine::Component {
  ENGINE_COMPONENT(SettingsApplier, engine::Component, "SettingsApplier")
 public:
  void Awake() override;

  // Quality level, fog and camera far clip, unit system (chosen from the
  // device region on the first run), frame rate; in that order.
  void ApplySettings();

 private:
  void SetCameraFarClipPlane(float farClipPlaneValue);
};
