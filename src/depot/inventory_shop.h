#pragma once
// The lobby's shop: every catalogue model as a button, the chosen model's
// data, price and depot preview with a paint-scheme picker, and purchases
// for in-game money: one locomotive with its designation and livery, or a
// number of railcars of one model.
#include <string>
#include <vector>

#include "depot/paint_scheme_ui_shop.h"
#include "depot/srv_object.h"
#include "economy/qvr_current_unlocked_region.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "shell/ui_count.h"

namespace Ostrevan::Kestrune {

class InventoryShop : public engine::Component {
  ENGINE_COMPONENT(InventoryShop, engine::Component, "Ostrevan.Kestrune.InventoryShop")
 public:
  static engine::Ref<InventoryShop> Instance;  // no unit: the lobby's shop, set at start

  engine::Ref<::PaintSchemeUI_Shop> paintSchemeUI;  // no unit: the picker
  int currentSRV = 0;  // no unit: catalogue index of the model on show
  engine::Template<engine::GameObject> uiSRVPrefab;  // no unit: a catalogue button
  engine::Ref<engine::RectTransform> uiSRVParent_Engine;  // no unit: holds the locomotive buttons
  engine::Ref<engine::RectTransform> uiSRVParent_Car;  // no unit: holds the railcar buttons
  engine::Ref<engine::GameObject> objPanel_Preview;  // no unit: the model panel
  engine::Ref<engine::GameObject> objPanel_Engine;  // no unit
  engine::Ref<engine::GameObject> objPanel_Car;  // no unit
  engine::Ref<engine::GameObject> objPanel_NoMoneyMSG;  // no unit
  engine::Ref<engine::GameObject> objPanel_RailCarLimitReached;  // no unit
  engine::Ref<engine::GameObject> objPanel_UnlockRegionX;  // no unit
  engine::Ref<::QVR_CurrentUnlockedRegion> currentUnlockedRegion;  // no unit: the lobby's region panel
  engine::Ref<::UICount> countCars;  // no unit: railcars to buy
  engine::Ref<engine::RawImage> imgC_srv;  // no unit: swatch of the model
  engine::Ref<engine::Text> txtC_info;  // no unit: the model's data
  engine::Ref<engine::Text> txt_Price;  // no unit
  engine::Ref<engine::InputField> input_Designation;  // no unit: designation of a locomotive to buy
  std::vector<engine::Ref<engine::RawImage>> imgCar_cargo;  // no unit: one slot per cargo type
  engine::Ref<engine::AudioSource> cashSFX;  // no unit: a completed purchase

  void Start() override;
  void OnDestroy() override;

  void BuildUI();
  void SelectSRV(int _srvID);
  void ShowPrice();
  void BuyCurrentSRV();

 private:
  const SplineRailwayVehicle* CurrentModel() const;
  engine::Template<SplineRailwayVehicle> CurrentTemplate() const;
  std::string EngineText(const SplineRailwayVehicle& model) const;
  std::string RailcarText(const SplineRailwayVehicle& model);
};

}  // namespace Ostrevan::Kestrune
