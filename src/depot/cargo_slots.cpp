/*
 * Pairs the railcar's cargo profiles with the image slots by index, hides the surplus slots and
 * gathers the cargo names.
 */
#include "depot/cargo_slots.h"

#include "economy/cargo_type.h"
#include "economy/cargo_types_icons.h"
#include "freight/wagon_cargo.h"

namespace Ostrevan::Kestrune {

std::string ShowCargoSlots(const std::vector<engine::Ref<engine::RawImage>>& slots, const WagonCargo* cargo) {
  // A null cargo counts as zero profiles, so the slots all go see-through and an empty text comes
  // back.
  const size_t profiles = cargo ? cargo->cargoProfiles.size() : 0;
  const CargoTypesIcons* icons = CargoTypesIcons::instance.get();
  std::string names;
  for (size_t k = 0; k < slots.size(); ++k) {
    engine::RawImage* slot = slots[k].get();
    if (k < profiles) {
      const CargoType type = cargo->cargoProfiles[k].type;
      if (slot) {
        slot->color = engine::Color::white();
        const engine::AssetRef* icon = icons ? icons->GetIcon(type) : nullptr;
        slot->texture = icon ? *icon : engine::AssetRef{};
      }
      // Added even when the slot is null; profiles beyond the last slot are left out.
      names += ", " + CargoTypeName(type);
    } else if (slot) {
      slot->color.a = 0;
    }
  }
  return names;
}

}  // namespace Ostrevan::Kestrune
