#pragma once
// The container crane of a terminal and its panel. So far only what the
// loader trigger needs of them: the crane's industry, and a panel that
// takes a crane as its target.
#include "platform/core/component.h"
#include "platform/core/object.h"

class FactoryInfo;

namespace Ostrevan::Kestrune {

class IntermodalCrane : public engine::Component {
  ENGINE_COMPONENT(IntermodalCrane, engine::Component, "Ostrevan.Kestrune.IntermodalCrane")
 public:
  engine::Ref<::FactoryInfo> factoryInfo;  // no unit: the terminal, named by the prompt
};

class IntermodalCraneUI : public engine::Component {
  ENGINE_COMPONENT(IntermodalCraneUI, engine::Component, "Ostrevan.Kestrune.IntermodalCraneUI")
 public:
  static engine::Ref<IntermodalCraneUI> instance;  // no unit: the scene's crane panel

  engine::Ref<IntermodalCrane> targetIntermodalCrane;  // no unit: the crane worked, or none

  void Awake() override;
  void SetTargetIntermodalCrane(IntermodalCrane* _crane);
};

}  // namespace Ostrevan::Kestrune
