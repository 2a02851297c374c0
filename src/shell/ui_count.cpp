#include "shell/ui_count.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(UICount) {
  t.Field("count", &UICount::count)
      .Field("txtCount", &UICount::txtCount)
      .Field("min", &UICount::min)
      .Field("max", &UICount::max)
      .Field("onValueChanged", &UICount::onValueChanged);
  t.Method("AddAmount", &UICount::AddAmount);
  t.Method("ShowUI", &UICount::ShowUI);
}

void UICount::Awake() {
  if (min > max)
    engine::Log::Error("UICount bounds are reversed (min " + std::to_string(min) + ", max " + std::to_string(max) +
                           "); counts are held at max",
                       this);
}

void UICount::OnEnable() { ShowUI(); }

void UICount::AddAmount(int _amount) {
  // Summed in 64 bits so that a large step cannot overflow before the
  // bounds apply; max wins over min when scene data reversed them, where
  // std::clamp would be undefined.
  const long long sum = static_cast<long long>(count) + _amount;
  count = static_cast<int>(std::min<long long>(std::max<long long>(sum, min), max));
  ShowUI();
  onValueChanged.Invoke();
}

void UICount::ShowUI() {
  if (engine::Text* label = txtCount.get()) label->text = std::to_string(count);
}
