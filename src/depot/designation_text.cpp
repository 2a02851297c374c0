#include "depot/designation_text.h"

#include <algorithm>

#include "depot/inventory_manager.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_text.h"

namespace Ostrevan::Kestrune {

std::string LimitDesignation(std::string_view typed) {
  // Cut as the designation fields cut what is typed, never inside a character.
  return std::string(typed.substr(0, engine::ui::PrefixOfCharacters(typed, kDesignationCharacterLimit)));
}

// A stored designation can be longer than a typed one (a store written
// by hand, an older game): labels cut it the same way.
std::string ShownDesignation(std::string_view designation) {
  return engine::ui::EscapeRichText(LimitDesignation(designation));
}

void LimitDesignationField(engine::InputField* field) {
  if (field && (field->characterLimit <= 0 || field->characterLimit > kDesignationCharacterLimit))
    field->characterLimit = kDesignationCharacterLimit;
}

bool DesignationTaken(const std::string& designation) {
  const InventoryManager* depot = InventoryManager::Instance.get();
  return depot && std::any_of(depot->allOwnedSRVs.begin(), depot->allOwnedSRVs.end(),
                              [&](const SRVObject& v) { return v.designation() == designation; });
}

}  // namespace Ostrevan::Kestrune
