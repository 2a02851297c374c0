/*
 * Keeps the designation field and the buy button in step with the designations already owned.
 * Enabling the object writes a free number into the field. Check then compares whatever the field
 * holds with the owned designations and sets the message and the button to match.
 */
#include "depot/inventory_shop_designation_input.h"

#include "depot/designation_text.h"
#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(InventoryShopDesignationInput) {
  using D = InventoryShopDesignationInput;
  t.Field("inputField", &D::inputField).Field("txtResult", &D::txtResult).Field("btnBuy", &D::btnBuy);
  t.Method("Check", &D::Check).Method("SelectNextDesignation", &D::SelectNextDesignation);
}

void InventoryShopDesignationInput::Awake() { LimitDesignationField(inputField.get()); }

void InventoryShopDesignationInput::OnEnable() { SelectNextDesignation(); }

void InventoryShopDesignationInput::Start() { Check(); }

bool InventoryShopDesignationInput::CheckDesg(const std::string& desg) { return DesignationTaken(desg); }

void InventoryShopDesignationInput::SelectNextDesignation() {
  // Counts up from 1 and stops at the first gap: with 1, 2 and 4 taken, the field gets 3.
  int n = 1;
  while (CheckDesg(std::to_string(n))) ++n;
  if (engine::InputField* field = inputField.get()) field->SetText(std::to_string(n));
}

void InventoryShopDesignationInput::Check() {
  // The free state is restored first, so a designation corrected since the last call loses its
  // message and gets the button back.
  if (engine::Text* result = txtResult.get()) result->text = "";
  if (engine::GameObject* buy = btnBuy.get()) buy->SetActive(true);
  const engine::InputField* field = inputField.get();
  if (field && CheckDesg(field->text())) {
    if (engine::Text* result = txtResult.get()) result->text = "This designation is already used.";
    if (engine::GameObject* buy = btnBuy.get()) buy->SetActive(false);
  }
}

}  // namespace Ostrevan::Kestrune
