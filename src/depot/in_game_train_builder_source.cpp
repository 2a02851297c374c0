/*
 * Keeps the region's list of owned vehicles and offers those not yet in the train. Start takes the
 * fleet from the catalogue, BuildUI draws one button per locomotive and one per railcar model, and
 * a click leads to SelectSRV, which fills the preview. The add methods pass indices to the
 * builder, and AddSRVBack frees a vehicle the builder removes. srvPrefabs and added are parallel
 * and the builder stores the same indices, so the order must not change while a composition
 * exists. SaveSRVsData returns the fleet's state to the catalogue.
 */
#include "depot/in_game_train_builder_source.h"

#include <string>

#include "depot/designation_text.h"
#include "depot/engine_info_text.h"
#include "depot/in_game_train_builder.h"
#include "depot/inventory_system.h"
#include "economy/cargo_type.h"
#include "economy/economy_hooks.h"
#include "freight/wagon_cargo.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "shell/unit_system.h"
#include "track/spline_railway_vehicle.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

engine::Ref<InGameTrainBuilderSource> InGameTrainBuilderSource::Instance;

ENGINE_REGISTER(InGameTrainBuilderSource) {
  using T = InGameTrainBuilderSource;
  t.Field("trainBuilder", &T::trainBuilder)
      .Field("currentSRV", &T::currentSRV)
      .Field("srvPrefabs", &T::srvPrefabs)
      .Field("added", &T::added)
      .Field("engineUI_prefab", &T::engineUI_prefab)
      .Field("engineUI_parent", &T::engineUI_parent)
      .Field("engineUI_parentSize", &T::engineUI_parentSize)
      .Field("carUI_prefab", &T::carUI_prefab)
      .Field("carUI_parent", &T::carUI_parent)
      .Field("uiPreview", &T::uiPreview)
      .Field("imgC_srv", &T::imgC_srv)
      .Field("txtC_info", &T::txtC_info)
      .Field("objBtnFillRail", &T::objBtnFillRail)
      .Field("txtFillRailButton", &T::txtFillRailButton)
      .Field("addedUI", &T::addedUI)
      .Field("fillSRVs", &T::fillSRVs);
  t.Method("SaveSRVsData", &T::SaveSRVsData);
  t.Method("BuildUI", &T::BuildUI);
  t.Method("SelectSRV", &T::SelectSRV);
  t.Method("AddSelectedSRV", &T::AddSelectedSRV);
  t.Method("AddSelectedSRV_FillRail", &T::AddSelectedSRV_FillRail);
}

namespace {

engine::Transform* ParentOf(const engine::Ref<engine::RectTransform>& parent) {
  engine::RectTransform* rect = parent.get();
  return rect ? rect->transform() : nullptr;
}

// A list button: its icon in the first raw image, its caption in the first
// label, a click that opens the preview.
void SetUpButton(engine::RectTransform* button, const engine::AssetRef& icon, const std::string& caption,
                 InGameTrainBuilderSource* source, int srvIndex) {
  // The click holds an index into srvPrefabs, which remains right because the list is filled in
  // Start and not reordered afterwards.
  engine::GameObject* go = button->gameObject();
  if (engine::RawImage* image = go->GetComponentInChildren<engine::RawImage>(true)) image->texture = icon;
  if (engine::Text* label = go->GetComponentInChildren<engine::Text>(true)) label->text = caption;
  if (engine::Button* click = go->GetComponent<engine::Button>())
    click->onClick.AddListener(source, [source, srvIndex] { source->SelectSRV(srvIndex); });
}

}  // namespace

// Installed on waking, so a save can arrive before Start has loaded the fleet; fleetLoaded covers
// that case.
void InGameTrainBuilderSource::Awake() {
  EconomyHooks::saveFleet.Install(this, [this] { SaveSRVsData(); });
}

void InGameTrainBuilderSource::Start() {
  Instance = this;
  srvPrefabs.clear();
  added.clear();
  // A run started in a region has no catalogue (the lobby holds it), so
  // no fleet: the region plays as without one, silently, as it did before
  // the fleet existed.
  InventorySystem* catalogue = InventorySystem::instance.get();
  if (!catalogue) return;
  srvPrefabs = catalogue->GetSRVObjects(true);
  // One flag per vehicle, all free at first; BuildUI and SelectSRV read added with a srvPrefabs
  // index and no further check.
  added.assign(srvPrefabs.size(), false);
  fleetLoaded = true;
}

void InGameTrainBuilderSource::ClearList() {
  for (auto& button : addedUI) {
    if (engine::GameObject* go = button.get()) {
      // Destruction waits for the frame's end; hidden now, the old list
      // never shows beside the new one.
      go->SetActive(false);
      engine::Destroy(go);
    }
  }
  addedUI.clear();
  // Emptied along with the buttons, or the next BuildUI would append the same indices to the old
  // groups and inflate their counts.
  carSRVObjects.clear();
}

// A fleet of locomotive, A, B, A yields one engine button and the railcar groups A {1, 3} and B
// {2}, captioned x2 and x1. Vehicles already added or without a model are left out.
void InGameTrainBuilderSource::BuildUI() {
  ClearList();
  int locomotives = 0;
  for (int i = 0; i < static_cast<int>(srvPrefabs.size()); ++i) {
    if (added[i]) continue;
    const SRVObject& owned = srvPrefabs[i];
    const SplineRailwayVehicle* model = owned.prefab.get();
    if (!model) continue;
    if (model->motor) {
      engine::RectTransform* button = engine::Instantiate(engineUI_prefab, ParentOf(engineUI_parent));
      if (!button) continue;
      SetUpButton(button, owned.UIIcon(), "Engine: " + ShownDesignation(owned.designation()), this, i);
      addedUI.emplace_back(button->gameObject());
      ++locomotives;
      continue;
    }
    // Railcars are grouped by model identity, not by their place in the list, so equal cars need
    // not stand together.
    ListSRVObject* group = nullptr;
    for (auto it = carSRVObjects.rbegin(); it != carSRVObjects.rend(); ++it)
      if (it->prefabReference.get() == model) {
        group = &*it;
        break;
      }
    if (!group) {
      group = &carSRVObjects.emplace_back();
      group->prefabReference = owned.prefab;
    }
    group->vehiclesID.push_back(i);
  }
  for (const ListSRVObject& group : carSRVObjects) {
    engine::RectTransform* button = engine::Instantiate(carUI_prefab, ParentOf(carUI_parent));
    if (!button) continue;
    // A group is created together with its first index, so front() is valid here. The button
    // selects that vehicle for the whole group.
    const int first = group.vehiclesID.front();
    SetUpButton(button, srvPrefabs[first].UIIcon(), "x" + std::to_string(group.vehiclesID.size()), this, first);
    addedUI.emplace_back(button->gameObject());
  }
  // Four locomotive buttons give a height of 120; railcar buttons do not count.
  if (engine::RectTransform* list = engineUI_parentSize.get())
    list->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 30.0f * locomotives);
}

void InGameTrainBuilderSource::SelectSRV(int _srvID) {
  if (_srvID < 0 || _srvID >= static_cast<int>(srvPrefabs.size())) return;
  if (engine::GameObject* preview = uiPreview.get()) preview->SetActive(true);
  // Set before the model test, so AddSelectedSRV acts on this vehicle even if no details can be
  // shown.
  currentSRV = _srvID;
  const SRVObject& owned = srvPrefabs[_srvID];
  if (engine::RawImage* icon = imgC_srv.get()) icon->texture = owned.UIIcon();
  const SplineRailwayVehicle* model = owned.prefab.get();
  if (!model) return;
  std::string info;
  if (model->motor) {
    if (engine::GameObject* fill = objBtnFillRail.get()) fill->SetActive(false);
    info = EngineInfoText(owned, *model);
  } else {
    selectedPrefab = owned.prefab;
    // Already reduced by the composition's length; without a builder no room is assumed.
    float remaining = trainBuilder ? trainBuilder->GetRemainingRailLimit() : 0;
    fillSRVs.clear();
    for (int i = 0; i < static_cast<int>(srvPrefabs.size()); ++i) {
      if (added[i]) continue;
      const SplineRailwayVehicle* candidate = srvPrefabs[i].prefab.get();
      if (!candidate) continue;
      // Strict, like the builder's own fit test: with 50 m left and a fleet of 15 m cars of this
      // model, three are offered and 5 m stays free.
      if (candidate->CouplersDistance >= remaining) break;
      if (candidate == model) {
        fillSRVs.push_back(i);
        remaining -= candidate->CouplersDistance;
      }
    }
    if (engine::Text* caption = txtFillRailButton.get())
      caption->text = "Fill Rail(Add Total " + std::to_string(fillSRVs.size()) + " RailCars)";
    if (engine::GameObject* fill = objBtnFillRail.get()) fill->SetActive(true);
    const WagonCargo* cargo = model->wagonCargoReference.get();
    const WagonCargo::CargoProfile* profile =
        cargo && !cargo->cargoProfiles.empty() ? &cargo->cargoProfiles.front() : nullptr;
    // The cargo component's empty weight takes precedence over the model's. Only the first profile
    // supplies the load: 20 empty and 60 load show 80 full, and without a profile full equals
    // empty.
    const float empty = cargo ? cargo->emptyWeight : model->weight;
    const float load = profile ? profile->totalAddedWeight : 0;
    info = "Railcar Type  :   " + (cargo ? cargo->wagonType : std::string()) +
           "\nWeight Empty  :   " + UnitSystem::GetWeight(empty, true, false) +
           " \nWeight Full  :   " + UnitSystem::GetWeight(empty + load, true, false) +
           "\nCapacity  :   " + UnitSystem::GetWeight(load, true, false) + " \n" + "Cargo  :   " +
           (profile ? CargoTypeName(profile->type) : std::string()) + " ";
  }
  if (engine::Text* text = txtC_info.get()) text->text = info;
}

// Both add methods come through here. An index already marked is ignored, so pressing twice adds a
// vehicle once.
void InGameTrainBuilderSource::Add(int index) {
  if (index < 0 || index >= static_cast<int>(srvPrefabs.size()) || added[index]) return;
  added[index] = true;
  if (InGameTrainBuilder* builder = trainBuilder.get()) builder->AddSRV(index);
}

void InGameTrainBuilderSource::AddSelectedSRV() { Add(currentSRV); }

void InGameTrainBuilderSource::AddSelectedSRV_FillRail() {
  // Copied: each addition rebuilds the builder's panel, which may ask for a
  // new offer.
  const std::vector<int> offer = fillSRVs;
  for (int index : offer) Add(index);
}

// Matches by uniqePrefID, since the builder passes the vehicle and not its index. With the flag
// cleared, the next BuildUI lists it again.
void InGameTrainBuilderSource::AddSRVBack(const SRVObject& srvObj) {
  for (size_t i = 0; i < srvPrefabs.size(); ++i)
    if (srvPrefabs[i].uniqePrefID == srvObj.uniqePrefID) added[i] = false;
}

// A placed vehicle holds the current values, so its fuel and, where it has a health system, its
// need of repair are read back into srvPrefabs before the list goes to the catalogue. Vehicles not
// in the scene keep their earlier values.
void InGameTrainBuilderSource::SaveSRVsData() {
  ++saves;
  for (SRVObject& owned : srvPrefabs) {
    engine::GameObject* placed = owned.objInScene.get();
    auto* vehicle = placed ? placed->GetComponent<SplineRailwayVehicle>() : nullptr;
    if (!vehicle) continue;
    if (const SRV_HealthSystem* health = vehicle->ref_healthSystem.get()) owned.NeedRepair(health->DoesNeedRepair());
    owned.fuel(vehicle->fuel);
  }
  InventorySystem* catalogue = InventorySystem::instance.get();
  // Before the fleet is loaded srvPrefabs is not the player's fleet, and storing it would hand the
  // catalogue the wrong list.
  if (fleetLoaded && catalogue) catalogue->SetAllSRVObjects(srvPrefabs);
  // Runs even when no fleet was stored, as health data is saved by each system itself.
  for (SRV_HealthSystem* health : engine::FindObjectsOfType<SRV_HealthSystem>(true)) health->SaveHealthData();
}

}  // namespace Ostrevan::Kestrune
