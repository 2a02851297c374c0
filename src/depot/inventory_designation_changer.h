#pragma once
// The depot's renaming panel: gives the selected vehicle a new designation,
// refusing one that an owned vehicle already carries.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class InventoryDesignationChanger : public engine::Component {
  ENGINE_COMPONENT(InventoryDesignationChanger, engine::Component, "Ostrevan.Kestrune.InventoryDesignationChanger")
 public:
  engine::Ref<engine::InputField> inputNewID;  // no unit: the new designation
  engine::Ref<engine::Text> txtOriginal;  // no unit: the designation now
  engine::Ref<engine::Text> txtNotAvailable;  // no unit: shown while the typed designation is taken
  engine::Ref<engine::GameObject> objButtonOK;  // no unit: the confirm button

  void Awake() override;
  void Start() override;

  void ShowPanel();
  void CheckDesignation(const std::string& _newID);
  void ChangeDesignation();

  // Whether the last check found the designation taken.
  bool Exists() const { return exist; }

 private:
  bool exist = false;  // no unit
};

}  // namespace Ostrevan::Kestrune
