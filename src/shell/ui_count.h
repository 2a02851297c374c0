#pragma once
// A bounded counter with plus and minus buttons and a label: the depot's
// railcar-count selectors.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/ui.h"

class UICount : public engine::Component {
  ENGINE_COMPONENT(UICount, engine::Component, "UICount")
 public:
  int count = 0;  // no unit: the current count
  engine::Ref<engine::Text> txtCount;  // no unit: shows count
  int min = 1;  // no unit: the lowest count; scene data, never changed at run time
  int max = 10;  // no unit: the highest count; at least min
  engine::Event<> onValueChanged;  // no unit: raised after every AddAmount, changed or not

  void Awake() override;
  void OnEnable() override;

  // count = count + _amount kept within min..max; redraws and raises
  // onValueChanged even when the bound held the count where it was.
  void AddAmount(int _amount);
  // The label shows count as a plain integer.
  void ShowUI();
};
