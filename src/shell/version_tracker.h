#pragma once
// Records in the preference store which version of the application ran
// last. Nothing in the game acts on the previous value yet.
#include "platform/core/component.h"

class VersionTracker : public engine::Component {
  ENGINE_COMPONENT(VersionTracker, engine::Component, "VersionTracker")
 public:
  static constexpr const char* kPreviousVersionKey = "APP_PreviousInstalledVersion";  // no unit: preference key

  // Stores the running version (set only: it reaches the disk with the
  // next flush).
  void Start() override;
};
