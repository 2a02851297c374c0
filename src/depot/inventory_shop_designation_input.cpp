#include "depot/inventory_shop_designation_input.h"

#include <algorithm>

#include "depot/designation_text.h"
#include "depot/inventory_manager.h"
#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(InventoryShopDesignationInput) {
  using D = InventoryShopDesignationInput;
  t.Field("inputField", &D::inputField).Field("txtResult", &D::txtResult).Field("btnBuy", &D::btnBuy);
  t.Method("Check", &D::Check).Method("SelectNextDesignation", &D::SelectNextDesignation);
}

void InventoryShopDesignationInput::Awake() {
  // A designation longer than the plates hold is cut as it is typed.
  if (engine::InputField* field = inputField.get())
    if (field->characterLimit <= 0 || field->characterLimit > kDesignationCharacterLimit)
      field->characterLimit = kDesignationCharacterLimit;
}

void InventoryShopDesignationInput::OnEnable() { SelectNextDesignation(); }

void InventoryShopDesignationInput::Start() { Check(); }

bool InventoryShopDesignationInput::CheckDesg(const std::string& desg) {
  const InventoryManager* depot = InventoryManager::Instance.get();
  if (!depot) return false;
  return std::any_of(depot->allOwnedSRVs.begin(), depot->allOwnedSRVs.end(),
                     [&](const SRVObject& v) { return v.designation() == desg; });
}

void InventoryShopDesignationInput::SelectNextDesignation() {
  int n = 1;
  while (CheckDesg(std::to_string(n))) ++n;
  if (engine::InputField* field = inputField.get()) field->SetText(std::to_string(n));
}

void InventoryShopDesignationInput::Check() {
  if (engine::Text* result = txtResult.get()) result->text = "";
  if (engine::GameObject* buy = btnBuy.get()) buy->SetActive(true);
  const engine::InputField* field = inputField.get();
  if (field && CheckDesg(field->text())) {
    if (engine::Text* result = txtResult.get()) result->text = "This designation is already used.";
    if (engine::GameObject* buy = btnBuy.get()) buy->SetActive(false);
  }
}

}  // namespace Ostrevan::Kestrune
