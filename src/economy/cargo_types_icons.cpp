/*
 * Looks up the icon of a cargo type in a list set up as data, through a shared instance set in
 * Awake.
 */
#include "economy/cargo_types_icons.h"

#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

engine::Ref<CargoTypesIcons> CargoTypesIcons::instance;

void CargoTypesIcons::cargot::Reflect(engine::RecordBuilder<cargot>& r) {
  r.Field("type", &cargot::type).Field("icon", &cargot::icon);
}

ENGINE_REGISTER(CargoTypesIcons) { t.Field("icons", &CargoTypesIcons::icons); }

void CargoTypesIcons::Awake() { instance = this; }

// The first matching entry wins; the pointer refers into icons, so changing that list can
// invalidate it.
const engine::AssetRef* CargoTypesIcons::GetIcon(CargoType _type) const {
  for (const cargot& entry : icons)
    if (entry.type == _type) return &entry.icon;
  return nullptr;
}

}  // namespace Ostrevan::Kestrune
