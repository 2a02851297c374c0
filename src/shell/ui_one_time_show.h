#pragma once
// A panel shown once per installation: the first check shows it and marks it
// in the preference store, every later check hides it.
#include <string>

#include "platform/core/component.h"

class UI_OneTimeShow : public engine::Component {
  ENGINE_COMPONENT(UI_OneTimeShow, engine::Component, "UI_OneTimeShow")
 public:
  // The mark's value under kKeyPrefix + prefsID.
  static constexpr const char* kShownMark = "SHOWEN";  // no unit
  static constexpr const char* kKeyPrefix = "OneTimeShow_";  // no unit

  std::string prefsID;  // no unit: the panel's id in its preference key

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Hides the panel when its mark is stored; otherwise shows it and stores
  // the mark (set only: it reaches the disk with the next flush).
  void Check();

 private:
  // The enable that follows the wake's own check: the wake has decided.
  bool wakeDecided_ = false;  // no unit
};
