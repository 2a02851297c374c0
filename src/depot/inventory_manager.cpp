/*
 * Keeps three lists in step: the catalogue's models, one scene preview for each catalogue entry at
 * the same index, and the owned fleet, which the buttons and currentSRV address by index. BuildUI
 * replaces the fleet list with the catalogue's and makes the buttons; a click runs SelectSRV,
 * which fills the panels, puts the model's shared preview on show and then raises onSrvSelected. A
 * sale takes two steps: LoadSRVSellPanel picks the vehicles and the refund and arms the sale, then
 * SellSelectedSRV spends it, stores the shorter fleet and rebuilds. The previews must exist before
 * the first BuildUI, which links vehicles to them.
 */
#include "depot/inventory_manager.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <string>

#include "depot/depot_hooks.h"
#include "depot/cargo_slots.h"
#include "depot/designation_text.h"
#include "depot/engine_info_text.h"
#include "depot/inventory_shop.h"
#include "depot/inventory_system.h"
#include "depot/repair_shop_ui.h"
#include "depot/srv_paint_scheme.h"
#include "economy/cargo_type.h"
#include "economy/in_game_financials_manager.h"
#include "freight/wagon_cargo.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/text/format.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"
#include "track/spline_reference.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

engine::Ref<InventoryManager> InventoryManager::Instance;

// The strings are keys of their own, so renaming a member in C++ leaves its key as it was. The
// fleet, the railcar groups and the previews are not registered because they are filled while
// running.
ENGINE_REGISTER(InventoryManager) {
  using M = InventoryManager;
  t.Field("trainDepotRailcarCount", &M::trainDepotRailcarCount)
      .Field("trainDepotRailcarLimit", &M::trainDepotRailcarLimit)
      .Field("currentSRV", &M::currentSRV)
      .Field("rail", &M::rail)
      .Field("posOnRail", &M::posOnRail)
      .Field("engineUI_prefab", &M::engineUI_prefab)
      .Field("engineUI_parent", &M::engineUI_parent)
      .Field("engineUI_parentSize", &M::engineUI_parentSize)
      .Field("carUI_prefab", &M::carUI_prefab)
      .Field("carUI_parent", &M::carUI_parent)
      .Field("txtTrainDepotCarLimit", &M::txtTrainDepotCarLimit)
      .Field("objNeedRepairAny", &M::objNeedRepairAny)
      .Field("onSrvSelected", &M::onSrvSelected)
      .Field("txtTitle", &M::txtTitle)
      .Field("uiPreview", &M::uiPreview)
      .Field("imgC_srv", &M::imgC_srv)
      .Field("txtC_info", &M::txtC_info)
      .Field("txtCar_Info", &M::txtCar_Info)
      .Field("imgCar_cargo", &M::imgCar_cargo)
      .Field("objPanel_Engine", &M::objPanel_Engine)
      .Field("objPanel_Car", &M::objPanel_Car)
      .Field("txtSell_info", &M::txtSell_info)
      .Field("txtSell_refund", &M::txtSell_refund)
      .Field("sell_carCounter", &M::sell_carCounter)
      .Field("imgSellPreview", &M::imgSellPreview)
      .Field("objOneSRVLimit", &M::objOneSRVLimit)
      .Field("objSellPanel", &M::objSellPanel)
      .Field("selectedSRVtoSellPrefabSellPrice", &M::selectedSRVtoSellPrefabSellPrice);
  t.Method("BuildUI", &M::BuildUI)
      .Method("SelectSRV", &M::SelectSRV)
      .Method("ReloadCurrentSRV", &M::ReloadCurrentSRV)
      .Method("LoadSRVSellPanel", &M::LoadSRVSellPanel)
      .Method("SellSelectedSRV", &M::SellSelectedSRV)
      .Method("BuyMoreOfTheSelectedSRV", &M::BuyMoreOfTheSelectedSRV)
      .Method("SaveData", &M::SaveData);
}

namespace {

// An unset or destroyed reference is skipped, so a scene may leave out a panel without stopping
// the method that shows it.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* l = label.get()) l->text = text;
}

void SetTexture(const engine::Ref<engine::RawImage>& image, const engine::AssetRef& texture) {
  if (engine::RawImage* i = image.get()) i->texture = texture;
}

// A model without an EngineID gives an empty name, so the titles and sale text built from it still
// come out.
std::string EngineModel(const SplineRailwayVehicle& model) {
  const EngineID* id = model.EngineID.get();
  return id ? id->engineModel : std::string();
}

// The fleet's catalogue, or none while the lobby holds no catalogue.
InventorySystem* Catalogue() { return InventorySystem::instance.get(); }

}  // namespace

void InventoryManager::Awake() { Instance = this; }

void InventoryManager::Start() {
  BuildSceneSRVs();
  BuildUI();
}

// Cleared only while it still points here: if another depot has already woken and taken Instance
// over, the old one's end must not drop it.
void InventoryManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// The sign is tested before the cast, since -1 as size_t would be a huge index. The pointer leads
// into the vector itself, so it must not be kept across BuildUI or a sale, which replace or shift
// the elements.
SRVObject* InventoryManager::CurrentSRVObject() {
  if (currentSRV < 0 || static_cast<size_t>(currentSRV) >= allOwnedSRVs.size()) return nullptr;
  return &allOwnedSRVs[static_cast<size_t>(currentSRV)];
}

// The cast keeps the bounds check in one place; the other overload changes no member.
const SRVObject* InventoryManager::CurrentSRVObject() const {
  return const_cast<InventoryManager*>(this)->CurrentSRVObject();
}

// Models are matched by address, not by name or content, so the argument has to be the catalogue's
// own model. A preview made from it is a different object and gives -1.
int InventoryManager::CatalogueIndex(const SplineRailwayVehicle* model) const {
  const InventorySystem* catalogue = Catalogue();
  if (!catalogue || !model) return -1;
  const auto& list = catalogue->prefabsReference;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == model) return static_cast<int>(i);
  return -1;
}

// The index is also checked against sceneSRVs, which stays empty when no catalogue was there at
// the start, even if one has appeared since.
SplineRailwayVehicle* InventoryManager::PreviewOf(const SplineRailwayVehicle* model) const {
  const int index = CatalogueIndex(model);
  return index >= 0 && static_cast<size_t>(index) < sceneSRVs.size() ? sceneSRVs[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

void InventoryManager::BuildSceneSRVs() {
  InventorySystem* catalogue = Catalogue();
  if (!catalogue) {
    engine::Log::Error("The depot found no vehicle catalogue; it shows no previews", this);
    return;
  }
  for (const auto& model : catalogue->prefabsReference) {
    // The origin is only a starting place; SetupSRV below puts the preview on the rail.
    SplineRailwayVehicle* preview = engine::Instantiate(model, engine::Vector3{}, engine::Quaternion::identity());
    // A catalogue entry without a vehicle keeps its place, so indices still
    // match the catalogue's.
    sceneSRVs.emplace_back(preview);
    if (!preview) continue;
    preview->SetupSRV(rail.get(), posOnRail, false);
    // Hidden after its setup, so nothing is on show until a selection activates one preview.
    preview->gameObject()->SetActive(false);
  }
}

// Rebuilds the fleet from the catalogue, so changes made only to allOwnedSRVs are lost unless they
// were handed over before. Fleet indices may shift here, which is why the old buttons, whose click
// handlers hold such indices, are destroyed and made again.
void InventoryManager::BuildUI() {
  InventorySystem* catalogue = Catalogue();
  allOwnedSRVs = catalogue ? catalogue->GetSRVObjects(true) : std::vector<SRVObject>{};
  trainDepotRailcarCount = 0;
  added.assign(allOwnedSRVs.size(), false);

  for (const auto& button : addedUI)
    if (engine::GameObject* b = button.get()) engine::Destroy(b);
  addedUI.clear();
  carSRVObjects.clear();

  int locomotives = 0;
  bool anyNeedsRepair = false;
  for (size_t i = 0; i < allOwnedSRVs.size(); ++i) {
    SRVObject& vehicle = allOwnedSRVs[i];
    const SplineRailwayVehicle* model = vehicle.prefab.get();
    // Vehicles of one model all get the same preview object here; which of them it stands for is
    // settled later by SelectSceneSRV.
    if (SplineRailwayVehicle* preview = PreviewOf(model)) vehicle.objInScene = preview->gameObject();
    // A vehicle whose model does not resolve keeps its place in the fleet, so later indices stay
    // right, but it gets no button and is not counted.
    if (!model) continue;
    if (model->motor) {
      ++locomotives;
      const bool needsRepair = vehicle.NeedRepair();
      anyNeedsRepair = anyNeedsRepair || needsRepair;
      engine::RectTransform* parent = engineUI_parent.get();
      engine::GameObject* button = engine::Instantiate(engineUI_prefab, parent ? parent->transform() : nullptr);
      if (!button) continue;
      addedUI.emplace_back(button);
      // The index is captured by value; the loop variable is gone by the time of a click.
      if (auto* click = button->GetComponent<engine::Button>())
        click->onClick.AddListener(this, [this, i] { SelectSRV(static_cast<int>(i)); });
      if (auto* image = button->GetComponentInChildren<engine::RawImage>(true)) image->texture = vehicle.UIIcon();
      if (auto* label = button->GetComponentInChildren<engine::Text>(true))
        label->text = "Engine: " + ShownDesignation(vehicle.designation());
      // The marker is found by its child name, so the button prefab must keep a direct child of
      // that name for it to follow the vehicle's state.
      if (engine::Transform* repair = button->transform()->Find("REPAIR")) repair->gameObject()->SetActive(needsRepair);
    } else {
      ++trainDepotRailcarCount;
      // Groups appear in the order their first railcar is met. With railcars of model A at 0 and
      // 2, a locomotive at 1 and a railcar of model B at 3, the groups are A with 0 and 2, and B
      // with 3.
      auto group = std::find_if(carSRVObjects.begin(), carSRVObjects.end(),
                                [&](const ListSRVObject& g) { return g.prefabReference.get() == model; });
      if (group == carSRVObjects.end()) {
        carSRVObjects.push_back(ListSRVObject{vehicle.prefab, {}});
        // push_back may move the groups to new memory, so the iterator from the search is stale
        // and is taken again from the end.
        group = carSRVObjects.end() - 1;
      }
      group->vehiclesID.push_back(static_cast<int>(i));
    }
  }

  for (const ListSRVObject& group : carSRVObjects) {
    engine::RectTransform* parent = carUI_parent.get();
    engine::GameObject* button = engine::Instantiate(carUI_prefab, parent ? parent->transform() : nullptr);
    if (!button) continue;
    addedUI.emplace_back(button);
    // A group is created just before its first index is added, so front() has a value. Clicking
    // the group selects this first railcar on behalf of the whole group.
    const int first = group.vehiclesID.front();
    if (auto* click = button->GetComponent<engine::Button>())
      click->onClick.AddListener(this, [this, first] { SelectSRV(first); });
    if (auto* image = button->GetComponentInChildren<engine::RawImage>(true))
      image->texture = allOwnedSRVs[static_cast<size_t>(first)].UIIcon();
    if (auto* label = button->GetComponentInChildren<engine::Text>(true))
      label->text = "x" + std::to_string(group.vehiclesID.size());
  }

  Show(objNeedRepairAny, anyNeedsRepair);
  // 30 units of height per locomotive, so 4 locomotives give 120; with none the content shrinks to
  // 0.
  if (engine::RectTransform* content = engineUI_parentSize.get())
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 30.0f * static_cast<float>(locomotives));
  SetText(txtTrainDepotCarLimit, "Depot RailCar Limit (" + std::to_string(trainDepotRailcarCount) + "/" +
                                     std::to_string(trainDepotRailcarLimit) + ") ");
}

// An index outside the fleet changes nothing, which also makes a reload on an empty fleet
// harmless. The event comes last so that listeners already find the new currentSRV and the new
// preview in place.
void InventoryManager::SelectSRV(int _srvID) {
  if (_srvID < 0 || static_cast<size_t>(_srvID) >= allOwnedSRVs.size()) return;
  Show(uiPreview, true);
  currentSRV = _srvID;
  const SRVObject& vehicle = allOwnedSRVs[static_cast<size_t>(_srvID)];
  SetTexture(imgC_srv, vehicle.UIIcon());
  if (const SplineRailwayVehicle* model = vehicle.prefab.get()) {
    if (model->motor)
      ShowEngine(vehicle, *model);
    else
      ShowRailcar(*model);
  }
  SelectSceneSRV(vehicle);
  onSrvSelected.Invoke();
}

void InventoryManager::ShowEngine(const SRVObject& vehicle, const SplineRailwayVehicle& model) {
  const std::string designation = ShownDesignation(vehicle.designation());
  const std::string engineModel = EngineModel(model);
  SetText(txtTitle, designation + " | " + engineModel);
  SetText(txtC_info, EngineInfoText(vehicle, model));
  Show(objPanel_Engine, true);
  Show(objPanel_Car, false);
}

// The load is that of the first cargo profile alone. An empty weight of 30 and a first profile
// adding 70 show 30 empty, 100 full and a capacity of 70; without a profile the load is 0 and full
// equals empty.
void InventoryManager::ShowRailcar(const SplineRailwayVehicle& model) {
  const WagonCargo* cargo = model.wagonCargoReference.get();
  const std::string wagonType = cargo ? cargo->wagonType : std::string();
  SetText(txtTitle, wagonType);
  const std::string cargoText = ShowCargoSlots(imgCar_cargo, cargo);
  const size_t profiles = cargo ? cargo->cargoProfiles.size() : 0;
  const float empty = cargo ? cargo->emptyWeight : 0.0f;
  const float load = profiles > 0 ? cargo->cargoProfiles[0].totalAddedWeight : 0.0f;
  auto weight = [](float tons) { return UnitSystem::GetWeight(tons, true, false); };
  SetText(txtCar_Info, "Railcar Type  :   " + wagonType + "\nWeight Empty  :   " + weight(empty) +
                           " \nWeight Full  :   " + weight(empty + load) + "\nCapacity  :   " + weight(load) +
                           " \nCargo  :   " + cargoText + " ");
  Show(objPanel_Engine, false);
  Show(objPanel_Car, true);
}

// Runs the whole selection again, so onSrvSelected is raised too although the index is the same.
void InventoryManager::ReloadCurrentSRV() { SelectSRV(currentSRV); }

// Hides the previews before showing one, because GetCurrentSceneSRV returns the first active
// preview and would otherwise find an older one. When the model has no preview, nothing stays on
// show. It leaves currentSRV alone, so the shop can show a vehicle that is not owned.
void InventoryManager::SelectSceneSRV(const SRVObject& _object) {
  for (const auto& preview : sceneSRVs)
    if (SplineRailwayVehicle* p = preview.get()) p->gameObject()->SetActive(false);
  SplineRailwayVehicle* p = PreviewOf(_object.prefab.get());
  if (!p) return;
  // One preview stands for every vehicle of its model, so its wear model
  // must read the healths of the vehicle it now shows: its start hook loads
  // them only once, for the first vehicle shown.
  const bool otherVehicle = p->uniqePrefID != _object.uniqePrefID;
  // Written after the comparison, which needs the previous id, and before activation, so code that
  // runs on waking already sees the new vehicle's id.
  p->uniqePrefID = _object.uniqePrefID;
  p->gameObject()->SetActive(true);
  // Showing the same vehicle again skips the reload and keeps the wear model's present values.
  if (SRV_HealthSystem* wear = p->ref_healthSystem.get(); wear && otherVehicle) {
    wear->LoadHealthData();
    wear->CalculateHealth();
  }

  // Livery, fuel and designation also belong to the vehicle and not the model, so they are copied
  // to the shared preview at each showing, even for the same vehicle.
  if (SRV_PaintScheme* livery = p->PaintScheme.get()) livery->SetPaintScheme(_object.paintScheme());
  p->fuel = _object.fuel();
  if (p->motor) {
    if (EngineID* number = p->EngineID.get()) number->SetID(_object.designation());
    if (DepotHooks::idleDrivingTarget) DepotHooks::idleDrivingTarget(p);
  }
  if (DepotHooks::resetLobbyCams) DepotHooks::resetLobbyCams();
}

SplineRailwayVehicle* InventoryManager::GetCurrentSceneSRV() const {
  for (const auto& preview : sceneSRVs)
    if (SplineRailwayVehicle* p = preview.get(); p && p->gameObject()->activeSelf()) return p;
  return nullptr;
}

// Prepares a sale without changing the fleet or the money. It starts from an empty set, counts
// both kinds of vehicle, then fills the set and the refund by kind. Without a selected model it
// disarms the sale and leaves the panel as it is.
void InventoryManager::LoadSRVSellPanel() {
  selectedSRVsToSell.clear();
  const SRVObject* selected = CurrentSRVObject();
  const SplineRailwayVehicle* model = selected ? selected->prefab.get() : nullptr;
  if (!model) {
    salePending_ = false;
    return;
  }
  selectedSRVtoSellPrefab = selected->prefab;

  int locomotives = 0, railcars = 0;
  for (const SRVObject& v : allOwnedSRVs) {
    const SplineRailwayVehicle* m = v.prefab.get();
    if (!m) continue;
    if (m->motor)
      ++locomotives;
    else
      ++railcars;
  }

  bool sellable = false;
  if (model->motor) {
    // The last locomotive cannot be sold; the count covers locomotives of every model, not just
    // the selected one.
    if (locomotives >= 2) {
      sellable = true;
      if (::UICount* counter = sell_carCounter.get()) counter->gameObject()->SetActive(false);
      SetText(txtSell_info, "Engine : " + EngineModel(*model) + "\nDesignated: " +
                                ShownDesignation(selected->designation()) + "\n");
      SplineRailwayVehicle* preview = PreviewOf(model);
      // The shop may have put a catalogue vehicle of this model on show
      // since the selection; the refund is the selected vehicle's own wear.
      if (preview && preview->uniqePrefID != selected->uniqePrefID) SelectSceneSRV(*selected);
      // Health is read from the preview, which by now stands for the selected vehicle. It is held
      // to 0..1 and the product is cut, not rounded: health 0.5 at a sell price of 1001 gives 500.
      // Without a preview the refund is 0.
      const float health = preview ? preview->health : 0.0f;
      selectedSRVtoSellPrefabSellPrice =
          static_cast<int>(std::trunc(std::clamp(health, 0.0f, 1.0f) * static_cast<float>(model->sellPrice)));
      selectedSRVsToSell.push_back(*selected);
    }
  } else if (railcars >= 2) {
    sellable = true;
    const WagonCargo* cargo = model->wagonCargoReference.get();
    SetText(txtSell_info, "RailCar : " + (cargo ? cargo->wagonType : std::string()) + "\n");
    int ofModel = 0;
    for (const SRVObject& v : allOwnedSRVs)
      if (v.prefab.get() == model) ++ofModel;
    // One railcar always stays in the depot.
    const int most = ofModel > 1 && ofModel == railcars ? ofModel - 1 : ofModel;
    int count = 1;
    if (::UICount* counter = sell_carCounter.get()) {
      counter->max = most;
      // A count left from an earlier panel that is now too high falls back to 1, not to the limit:
      // 6 against a limit of 4 becomes 1. The next line lifts zero or less to 1.
      if (counter->count > most) counter->count = 1;
      counter->count = std::max(counter->count, 1);
      counter->gameObject()->SetActive(true);
      counter->ShowUI();
      count = counter->count;
    }
    // Takes the first railcars of the model in fleet order. With the model at 0, 2 and 5 and a
    // count of 2, the ones at 0 and 2 go.
    for (const SRVObject& v : allOwnedSRVs) {
      if (static_cast<int>(selectedSRVsToSell.size()) == count) break;
      if (v.prefab.get() == model) selectedSRVsToSell.push_back(v);
    }
    // Railcars are paid at the full sell price, whatever their wear. The product is widened first:
    // 100 at 30,000,000 make 3,000,000,000, which int cannot hold, so the refund is capped at
    // 2,147,483,647.
    const long long refund = static_cast<long long>(count) * model->sellPrice;
    selectedSRVtoSellPrefabSellPrice = static_cast<int>(std::clamp<long long>(refund, 0, INT32_MAX));
  }

  // Armed only now that the set and the refund are complete, because SellSelectedSRV takes both as
  // they stand without working them out again.
  salePending_ = sellable && !selectedSRVsToSell.empty();
  Show(objOneSRVLimit, !sellable);
  Show(objSellPanel, sellable);
  SetTexture(imgSellPreview, selected->UIIcon());
  SetText(txtSell_refund, engine::text::Format(static_cast<int64_t>(selectedSRVtoSellPrefabSellPrice), "N0"));
  // The repair and fuel panel follows the vehicle now offered for sale.
  if (RepairShopUI* repair = RepairShopUI::instance.get()) repair->LoadCurrentSRV();
}

void InventoryManager::SellSelectedSRV() {
  // The panel's set is spent by its first confirmation: a second tap on a
  // panel still open, or a confirm after a refusal, credits nothing.
  if (!salePending_) return;
  salePending_ = false;
  InGameFinancialsManager::AddCurrency(selectedSRVtoSellPrefabSellPrice);
  // Sold vehicles are found by id, since the set holds copies and fleet indices shift with each
  // removal.
  for (const SRVObject& sold : selectedSRVsToSell)
    allOwnedSRVs.erase(std::remove_if(allOwnedSRVs.begin(), allOwnedSRVs.end(),
                                      [&](const SRVObject& v) { return v.uniqePrefID == sold.uniqePrefID; }),
                       allOwnedSRVs.end());
  selectedSRVsToSell.clear();
  // The refund and the shorter fleet reach the disk in one commit, so a run
  // killed here has either both or neither.
  if (InventorySystem* catalogue = Catalogue(); catalogue && !catalogue->SetAllSRVObjectsAndFlush(allOwnedSRVs))
    engine::Log::Error("The sale could not be stored", this);
  // Comes after the store, because its BuildUI takes the fleet from the catalogue again.
  AfterSale();
}

void InventoryManager::AfterSale() {
  Show(objSellPanel, false);
  BuildUI();
  // Must return before the clamp below, whose upper bound would be -1 for an empty fleet, under
  // its lower bound 0.
  if (allOwnedSRVs.empty()) {
    currentSRV = 0;
    Show(uiPreview, false);
    for (const auto& preview : sceneSRVs)
      if (SplineRailwayVehicle* p = preview.get()) p->gameObject()->SetActive(false);
    return;
  }
  // Keeps the old index where it can: index 6 with 5 vehicles left becomes 4, the last one.
  SelectSRV(std::clamp(currentSRV, 0, static_cast<int>(allOwnedSRVs.size()) - 1));
}

// Only opens the model in the shop; the purchase itself is confirmed there. A model missing from
// the catalogue passes -1, which the shop's SelectSRV ignores.
void InventoryManager::BuyMoreOfTheSelectedSRV() {
  const SRVObject* selected = CurrentSRVObject();
  InventoryShop* shop = InventoryShop::Instance.get();
  if (!selected || !shop) return;
  shop->SelectSRV(CatalogueIndex(selected->prefab.get()));
}

void InventoryManager::SaveData() {
  if (InventorySystem* catalogue = Catalogue()) catalogue->SetAllSRVObjects(allOwnedSRVs);
}

// Draws until the id is free among allOwnedSRVs. Vehicles not yet in that list are unknown here,
// so a caller making several at once has to compare them with each other.
std::string InventoryManager::GetUniqePrefID() const {
  std::string id = GenerateRandomString(8);
  while (std::any_of(allOwnedSRVs.begin(), allOwnedSRVs.end(),
                     [&](const SRVObject& v) { return v.uniqePrefID == id; }))
    id = GenerateRandomString(8);
  return id;
}

std::string InventoryManager::GenerateRandomString(int length) {
  // A negative length gives an empty string; cast directly to size_t it would ask for an enormous
  // one.
  std::string s(static_cast<size_t>(std::max(length, 0)), ' ');
  for (char& c : s) c = rcharacters[engine::Random::Range(0, 62)];
  return s;
}

void InventoryManager::AddSRVBack(const SRVObject& srvObj) {
  for (size_t i = 0; i < allOwnedSRVs.size() && i < added.size(); ++i)
    if (allOwnedSRVs[i].uniqePrefID == srvObj.uniqePrefID) added[i] = false;
}

}  // namespace Ostrevan::Kestrune
