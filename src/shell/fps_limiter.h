#pragma once
// A scene's own frame-rate cap. Its start hook runs after the scene's
// settings applier has woken, so the cap holds over the stored MaxFPS until
// the next SettingsData::SaveSettings re-applies the settings.
#include "platform/core/component.h"

class FPSLimiter : public engine::Component {
  ENGINE_COMPONENT(FPSLimiter, engine::Component, "FPSLimiter")
 public:
  int maxFPS = 0;  // frames per second; 0 or less: no cap

  void Start() override;
};
