/*
 * Maps an industry's scene fields to its members and, once the component starts, hands it over
 * through a hook, so that this code depends on no mini-map header.
 */
#include "economy/factory_info.h"

#include "economy/economy_hooks.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(FactoryInfo) {
  t.Field("factoryName", &FactoryInfo::factoryName)
      .Field("factoryDescription", &FactoryInfo::factoryDescription)
      .Field("import", &FactoryInfo::import)
      .Field("importCargoType", &FactoryInfo::importCargoType)
      .Field("export", &FactoryInfo::export_)
      .Field("exportCargoType", &FactoryInfo::exportCargoType);
}

void FactoryInfo::Start() {
  using Ostrevan::Kestrune::EconomyHooks;
  // A scene without a mini-map has no buttons to make.
  if (EconomyHooks::registerFactoryButton) EconomyHooks::registerFactoryButton(this);
}
