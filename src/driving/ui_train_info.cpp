#include "driving/ui_train_info.h"

#include "platform/serialize.h"

namespace Ostrevan::Kestrune {

engine::Ref<UITrainInfo> UITrainInfo::Instance;

ENGINE_REGISTER(UITrainInfo) { t.Method("UpdateTrainList", &UITrainInfo::UpdateTrainList); }

void UITrainInfo::Awake() { Instance = this; }

void UITrainInfo::UpdateTrainList() {}

}  // namespace Ostrevan::Kestrune
