#pragma once
// A label that shows the application's version.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class VersionText : public engine::Component {
  ENGINE_COMPONENT(VersionText, engine::Component, "VersionText")
 public:
  engine::Ref<engine::Text> txtVersion;  // no unit

  void Start() override;
};
