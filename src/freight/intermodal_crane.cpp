/*
 * Gives the crane panel its target crane. Awake publishes the panel as `instance` and installs a
 * handler in `openCranePanel`, through which CargoLoaderTrigger::Activate passes its crane; until
 * then the trigger finds the hook empty and opens nothing.
 */
#include "freight/intermodal_crane.h"

#include "economy/factory_info.h"
#include "freight/freight_hooks.h"
#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

engine::Ref<IntermodalCraneUI> IntermodalCraneUI::instance;

ENGINE_REGISTER(IntermodalCrane) { t.Field("factoryInfo", &IntermodalCrane::factoryInfo); }

ENGINE_REGISTER(IntermodalCraneUI) {
  t.Field("targetIntermodalCrane", &IntermodalCraneUI::targetIntermodalCrane);
  t.Method("SetTargetIntermodalCrane", &IntermodalCraneUI::SetTargetIntermodalCrane);
}

void IntermodalCraneUI::Awake() {
  instance = this;
  FreightHooks::openCranePanel.Install(this, [this](IntermodalCrane* crane) { SetTargetIntermodalCrane(crane); });
}

void IntermodalCraneUI::SetTargetIntermodalCrane(IntermodalCrane* _crane) { targetIntermodalCrane = _crane; }

}  // namespace Ostrevan::Kestrune
