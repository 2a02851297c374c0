#pragma once
// The driving HUD.
#include "platform/component.h"

namespace Ostrevan::Kestrune {

class UITrainInfo : public engine::Component {
  ENGINE_COMPONENT(UITrainInfo, engine::Component, "Ostrevan.Kestrune.UITrainInfo")
 public:
  static engine::Ref<UITrainInfo> Instance;

  void Awake() override;
  // Refreshes the summary of the driven train.
  void UpdateTrainList();
};

}  // namespace Ostrevan::Kestrune
