#include "depot/inventory_designation_changer.h"

#include "depot/designation_text.h"
#include "depot/inventory_manager.h"
#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(InventoryDesignationChanger) {
  using D = InventoryDesignationChanger;
  t.Field("inputNewID", &D::inputNewID)
      .Field("txtOriginal", &D::txtOriginal)
      .Field("txtNotAvailable", &D::txtNotAvailable)
      .Field("objButtonOK", &D::objButtonOK);
  t.Method("ShowPanel", &D::ShowPanel)
      .Method("CheckDesignation", &D::CheckDesignation)
      .Method("ChangeDesignation", &D::ChangeDesignation);
}

void InventoryDesignationChanger::Awake() { LimitDesignationField(inputNewID.get()); }

void InventoryDesignationChanger::Start() {
  if (engine::InputField* field = inputNewID.get())
    field->onValueChanged.AddListener(this, [this](const std::string& text) { CheckDesignation(text); });
}

void InventoryDesignationChanger::ShowPanel() {
  InventoryManager* depot = InventoryManager::Instance.get();
  const SRVObject* selected = depot ? depot->CurrentSRVObject() : nullptr;
  if (!selected) return;
  const std::string designation = selected->designation();
  if (engine::Text* original = txtOriginal.get())
    original->text = "Original Designatio : " + ShownDesignation(designation);
  engine::InputField* field = inputNewID.get();
  if (!field) return;
  field->SetText(designation);
  // A field that already held this text raises no change; the panel must
  // still show the check for the vehicle it now renames.
  CheckDesignation(field->text());
}

void InventoryDesignationChanger::CheckDesignation(const std::string& _newID) {
  exist = DesignationTaken(_newID);
  if (engine::Text* taken = txtNotAvailable.get()) taken->gameObject()->SetActive(exist);
  if (engine::GameObject* ok = objButtonOK.get()) ok->SetActive(!exist);
}

void InventoryDesignationChanger::ChangeDesignation() {
  InventoryManager* depot = InventoryManager::Instance.get();
  SRVObject* selected = depot ? depot->CurrentSRVObject() : nullptr;
  const engine::InputField* field = inputNewID.get();
  if (!selected || !field) return;
  const std::string designation = LimitDesignation(field->text());
  // Checked again as it stands now: the fleet may have changed since the
  // last keystroke (a purchase took the number).
  CheckDesignation(designation);
  if (exist) return;
  selected->designation(designation);
  depot->SaveData();
}

}  // namespace Ostrevan::Kestrune
