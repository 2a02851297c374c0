#pragma once
// The designation field of a locomotive purchase: it proposes the smallest
// number no owned vehicle carries and hides the buy button while the typed
// designation is taken.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class InventoryShopDesignationInput : public engine::Component {
  ENGINE_COMPONENT(InventoryShopDesignationInput, engine::Component,
                   "Ostrevan.Kestrune.InventoryShopDesignationInput")
 public:
  engine::Ref<engine::InputField> inputField;  // no unit: the designation
  engine::Ref<engine::Text> txtResult;  // no unit: why the buy button is hidden
  engine::Ref<engine::GameObject> btnBuy;  // no unit: hidden while the designation is taken

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void Check();
  // Whether an owned vehicle has exactly this designation.
  static bool CheckDesg(const std::string& desg);
  void SelectNextDesignation();
};

}  // namespace Ostrevan::Kestrune
