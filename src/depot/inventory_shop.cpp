/*
 * Sells catalogue models: BuildUI makes a button for each, and SelectSRV turns a click into
 * currentSRV, from which ShowPrice and BuyCurrentSRV work. The shop has no vehicles of its own on
 * show; it borrows the depot's preview of the model through a temporary handle that never joins
 * the fleet. A purchase goes through its refusals first, then payment, then storage in the
 * catalogue, and at the end has the depot rebuild its fleet and select the last vehicle. Both
 * currentSRV here and the button indices count catalogue entries, unlike the depot's currentSRV,
 * which counts owned vehicles.
 */
#include "depot/inventory_shop.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "depot/cargo_slots.h"
#include "depot/designation_text.h"
#include "depot/inventory_manager.h"
#include "depot/inventory_shop_designation_input.h"
#include "depot/inventory_system.h"
#include "depot/srv_paint_scheme.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_ui.h"
#include "freight/wagon_cargo.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/text/format.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"

namespace Ostrevan::Kestrune {

engine::Ref<InventoryShop> InventoryShop::Instance;

ENGINE_REGISTER(InventoryShop) {
  using S = InventoryShop;
  t.Field("paintSchemeUI", &S::paintSchemeUI)
      .Field("currentSRV", &S::currentSRV)
      .Field("uiSRVPrefab", &S::uiSRVPrefab)
      .Field("uiSRVParent_Engine", &S::uiSRVParent_Engine)
      .Field("uiSRVParent_Car", &S::uiSRVParent_Car)
      .Field("objPanel_Preview", &S::objPanel_Preview)
      .Field("objPanel_Engine", &S::objPanel_Engine)
      .Field("objPanel_Car", &S::objPanel_Car)
      .Field("objPanel_NoMoneyMSG", &S::objPanel_NoMoneyMSG)
      .Field("objPanel_RailCarLimitReached", &S::objPanel_RailCarLimitReached)
      .Field("objPanel_UnlockRegionX", &S::objPanel_UnlockRegionX)
      .Field("currentUnlockedRegion", &S::currentUnlockedRegion)
      .Field("countCars", &S::countCars)
      .Field("imgC_srv", &S::imgC_srv)
      .Field("txtC_info", &S::txtC_info)
      .Field("txt_Price", &S::txt_Price)
      .Field("input_Designation", &S::input_Designation)
      .Field("imgCar_cargo", &S::imgCar_cargo)
      .Field("cashSFX", &S::cashSFX);
  t.Method("BuildUI", &S::BuildUI)
      .Method("SelectSRV", &S::SelectSRV)
      .Method("ShowPrice", &S::ShowPrice)
      .Method("BuyCurrentSRV", &S::BuyCurrentSRV);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The swatch of a model's scheme 0; empty without liveries.
engine::AssetRef FirstSwatch(const SplineRailwayVehicle& model) {
  // Both the livery component and its profile 0 may be absent; either way the caller gets an empty
  // texture.
  const SRV_PaintScheme* livery = model.PaintScheme.get();
  const SRV_PaintScheme::PaintSchemeProfile* profile = livery ? livery->GetProfile(0) : nullptr;
  return profile ? profile->ui : engine::AssetRef{};
}

// Points at the catalogue's own list without copying it, so it is fetched anew in each method and
// not stored.
const std::vector<engine::Template<SplineRailwayVehicle>>* CatalogueList() {
  const InventorySystem* catalogue = InventorySystem::instance.get();
  return catalogue ? &catalogue->prefabsReference : nullptr;
}

}  // namespace

void InventoryShop::Start() {
  Instance = this;
  BuildUI();
}

// Leaves Instance alone if another shop has already taken it over.
void InventoryShop::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// An empty template stands for no catalogue or an index outside it, so callers need just the one
// null test on the model.
engine::Template<SplineRailwayVehicle> InventoryShop::CurrentTemplate() const {
  const auto* list = CatalogueList();
  if (!list || currentSRV < 0 || static_cast<size_t>(currentSRV) >= list->size()) return {};
  return (*list)[static_cast<size_t>(currentSRV)];
}

const SplineRailwayVehicle* InventoryShop::CurrentModel() const { return CurrentTemplate().get(); }

void InventoryShop::BuildUI() {
  const auto* list = CatalogueList();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const SplineRailwayVehicle* model = (*list)[i].get();
    // A null entry gets no button, but the index still counts it: with entry 1 missing, the
    // buttons select 0 and 2.
    if (!model) continue;
    engine::RectTransform* parent = model->motor ? uiSRVParent_Engine.get() : uiSRVParent_Car.get();
    engine::GameObject* button = engine::Instantiate(uiSRVPrefab, parent ? parent->transform() : nullptr);
    if (!button) continue;
    const int index = static_cast<int>(i);
    if (auto* click = button->GetComponent<engine::Button>())
      click->onClick.AddListener(this, [this, index] { SelectSRV(index); });
    if (auto* image = button->GetComponentInChildren<engine::RawImage>(true)) image->texture = FirstSwatch(*model);
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) {
      const EngineID* number = model->EngineID.get();
      const WagonCargo* cargo = model->wagonCargoReference.get();
      // Locomotives are labelled by engine model and railcars by wagon type; a missing component
      // leaves the label empty.
      label->text = model->motor ? (number ? number->engineModel : std::string())
                                 : (cargo ? cargo->wagonType : std::string());
    }
  }
}

// Describes the model as sold, from catalogue data alone, so no wear, fuel level or designation of
// an owned vehicle appears.
std::string InventoryShop::EngineText(const SplineRailwayVehicle& model) const {
  const EngineID* number = model.EngineID.get();
  return "Engine Model: " + (number ? number->engineModel : std::string()) + "\n" + "Tractive Effort: " +
         engine::text::Format(model.motorForce, "G7") + "\n" + "Horse Power: " +
         std::to_string(model.info_horsePower) + " HP\n" +
         "Fuel Tank Capacity: " + UnitSystem::GetFuelTankCapacity(model.fuelTankCapacity, true) +
         "\nBuilt Year: " + model.info_builtYear + " \n";
}

// Does more than build text: ShowCargoSlots also sets the cargo images for this model, so it
// should be called only for the railcar being shown. As in the depot, the first cargo profile
// alone gives the load: 25 empty plus 60 makes 85 full.
std::string InventoryShop::RailcarText(const SplineRailwayVehicle& model) {
  const WagonCargo* cargo = model.wagonCargoReference.get();
  const std::string cargoText = ShowCargoSlots(imgCar_cargo, cargo);
  const size_t profiles = cargo ? cargo->cargoProfiles.size() : 0;
  const float empty = cargo ? cargo->emptyWeight : 0.0f;
  const float load = profiles > 0 ? cargo->cargoProfiles[0].totalAddedWeight : 0.0f;
  auto weight = [](float tons) { return UnitSystem::GetWeight(tons, true, true); };
  const std::string indent = "\n          ";
  return "Railcar Type: " + indent + (cargo ? cargo->wagonType : std::string()) + "\nWeight Empty: " + indent +
         weight(empty) + "\nWeight Full:  " + indent + weight(empty + load) + " \nCargo :       " + indent +
         cargoText + " ";
}

void InventoryShop::SelectSRV(int _srvID) {
  const auto* list = CatalogueList();
  if (!list || _srvID < 0 || static_cast<size_t>(_srvID) >= list->size()) return;
  // Set before ShowPrice below, which finds its model through this index. If the entry turns out
  // to have no model, the index stays on it, and pricing and buying then do nothing.
  currentSRV = _srvID;
  const engine::Template<SplineRailwayVehicle> entry = (*list)[static_cast<size_t>(_srvID)];
  const SplineRailwayVehicle* model = entry.get();
  if (!model) return;
  if (engine::RawImage* swatch = imgC_srv.get()) swatch->texture = FirstSwatch(*model);
  std::string text;
  if (model->motor) {
    text = EngineText(*model);
    Show(objPanel_Engine, true);
    Show(objPanel_Car, false);
  } else {
    text = RailcarText(*model);
    Show(objPanel_Engine, false);
    Show(objPanel_Car, true);
  }
  if (engine::Text* info = txtC_info.get()) info->text = text;
  Show(objPanel_Preview, true);

  // The shop's handle of a catalogue model: nothing is stored under its id,
  // so it reads the defaults (scheme 0, an empty tank, no designation).
  SRVObject handle("TEST");
  handle.prefab = entry;
  ShowPrice();
  InventoryManager* depot = InventoryManager::Instance.get();
  if (!depot) return;
  // Leaves the handle's id on the shared preview. That differing id is how the depot's sale panel
  // later notices that the preview no longer stands for its selected vehicle and shows that one
  // again.
  depot->SelectSceneSRV(handle);
  // Has to follow SelectSceneSRV, because the picker works on the livery of whichever preview is
  // active now.
  if (::PaintSchemeUI_Shop* picker = paintSchemeUI.get()) {
    SplineRailwayVehicle* preview = depot->GetCurrentSceneSRV();
    picker->currentPaintScheme = preview ? preview->PaintScheme.get() : nullptr;
    picker->LoadCurrentPaintSchemesUI();
  }
}

void InventoryShop::ShowPrice() {
  const SplineRailwayVehicle* model = CurrentModel();
  if (!model) return;
  // Computed in 64 bits and then held to the range of int: 60 railcars at 50,000,000 make
  // 3,000,000,000 and are shown as 2,147,483,647. A locomotive ignores the counter, as only one is
  // bought at a time.
  int64_t price = model->buyPrice;
  if (!model->motor) price *= countCars ? countCars->count : 1;
  price = std::clamp<int64_t>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (engine::Text* label = txt_Price.get()) label->text = InGameFinancialsUI::FormatNumber(static_cast<int>(price), 1);
}

// Tests region, depot room, designation and money in that order and stops at the first refusal.
// Payment is tried last, so an earlier refusal costs nothing.
void InventoryShop::BuyCurrentSRV() {
  const engine::Template<SplineRailwayVehicle> entry = CurrentTemplate();
  const SplineRailwayVehicle* model = entry.get();
  InventoryManager* depot = InventoryManager::Instance.get();
  InventorySystem* catalogue = InventorySystem::instance.get();
  if (!model || !depot || !catalogue) return;

  // A missing counter, or one at zero or below, still buys one railcar.
  const int count = model->motor ? 1 : std::max(countCars ? countCars->count : 1, 1);
  const QVR_CurrentUnlockedRegion* regions = currentUnlockedRegion.get();
  const int region = regions ? regions->currentRegion : 0;
  // Reaching the model's region is enough: a model of region 3 is refused at 2 and allowed at 3.
  // Without region data the player counts as being in region 0.
  if (region < model->unlockWithRegion) {
    Show(objPanel_UnlockRegionX, true);
    return;
  }
  // With a limit of 100 and 97 owned, 3 more fit and 4 are refused. The owned count is the one
  // from the depot's last BuildUI, so that must run after each purchase.
  if (!model->motor && depot->trainDepotRailcarLimit - depot->trainDepotRailcarCount < count) {
    Show(objPanel_RailCarLimitReached, true);
    return;
  }
  std::string designation;
  if (model->motor) {
    // Limited before the check, so the text compared with taken designations is the same text that
    // is stored.
    designation = LimitDesignation(input_Designation ? input_Designation->text() : std::string());
    // The field hides the buy button while the designation is taken; a
    // purchase that reaches here anyway is refused the same way.
    if (InventoryShopDesignationInput::CheckDesg(designation)) {
      engine::Log::Warning("This designation is already used.", this);
      return;
    }
  }
  const int64_t price = static_cast<int64_t>(count) * model->buyPrice;
  // The size test comes first and skips the payment when the price does not fit an int, so a
  // narrowed, wrong amount is never charged.
  if (price > std::numeric_limits<int>::max() || !InGameFinancialsManager::Buy_NewSRV(static_cast<int>(price))) {
    Show(objPanel_NoMoneyMSG, true);
    return;
  }

  std::vector<SRVObject> bought;
  for (int i = 0; i < count; ++i) {
    SRVObject handle;
    // Drawn against the fleet and the vehicles of this purchase.
    do {
      handle.uniqePrefID = depot->GetUniqePrefID();
    } while (std::any_of(bought.begin(), bought.end(),
                         [&](const SRVObject& other) { return other.uniqePrefID == handle.uniqePrefID; }));
    handle.prefab = entry;
    // The id is already set when these values are written, as a handle's values are kept under its
    // id. One designation serves here because a locomotive purchase makes a single vehicle.
    if (model->motor) {
      const ::PaintSchemeUI_Shop* picker = paintSchemeUI.get();
      handle.paintScheme(picker ? picker->selectedPaintScheme : 0);
      handle.designation(designation);
      handle.fuel(1);
    } else {
      handle.paintScheme(0);
    }
    bought.push_back(std::move(handle));
  }
  // The payment and every vehicle it bought reach the disk in one commit,
  // so a run killed during the purchase has paid for exactly what it owns.
  if (!catalogue->AddSRVObjetsAndFlush(bought)) engine::Log::Error("The purchase could not be stored", this);

  // The rebuild must come before the selection, because the index is taken from the refreshed
  // fleet: with 12 vehicles, 11 is selected. It also renews the railcar count that the next
  // purchase is tested against.
  depot->BuildUI();
  depot->SelectSRV(static_cast<int>(depot->allOwnedSRVs.size()) - 1);
  if (engine::AudioSource* sound = cashSFX.get()) sound->Play();
  Show(objPanel_Preview, false);
}

}  // namespace Ostrevan::Kestrune
