/*
 * Edits a list of fleet indices as a train and turns it into vehicles on the rail. SetupRail fixes
 * the section and its limit, AddSRV and the selection methods change the composition, and BuildUI
 * redraws the strip, the text and the build button from it. vehicles and vehiclesReverse run in
 * parallel and must change together; addedsrvUI mirrors them on screen. The owned vehicles stay in
 * the source's srvPrefabs, so Start must have found the source before Entry can resolve an index.
 * BuildTrain places the vehicles and empties the composition.
 */
#include "depot/in_game_train_builder.h"

#include <string>

#include "depot/in_game_train_builder_source.h"
#include "depot/srv_object.h"
#include "depot/srv_paint_scheme.h"
#include "freight/passenger_system.h"
#include "freight/wagon_cargo.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_train_spawner.h"
#include "track/spline_trains_manager.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<InGameTrainBuilder> InGameTrainBuilder::Instance;

ENGINE_REGISTER(InGameTrainBuilder) {
  using T = InGameTrainBuilder;
  t.Field("trainBuilderUI", &T::trainBuilderUI)
      .Field("source", &T::source)
      .Field("targetRail", &T::targetRail)
      .Field("targetRailLimit", &T::targetRailLimit).Unit("m")
      .Field("targetRailPos", &T::targetRailPos).Unit("m")
      .Field("default_Rail", &T::default_Rail)
      .Field("default_Pos", &T::default_Pos).Unit("m")
      .Field("engineUI_prefab", &T::engineUI_prefab)
      .Field("engineUI_parent", &T::engineUI_parent)
      .Field("engineUI_parentContent", &T::engineUI_parentContent)
      .Field("objBuildbutton", &T::objBuildbutton)
      .Field("txtTrainInfo", &T::txtTrainInfo)
      .Field("srvUI_Selected", &T::srvUI_Selected)
      .Field("imgSelectedSRV", &T::imgSelectedSRV)
      .Field("selectedSRV", &T::selectedSRV)
      .Field("vehicles", &T::vehicles)
      .Field("vehiclesReverse", &T::vehiclesReverse)
      .Field("addedsrvUI", &T::addedsrvUI);
  t.Method("SetupRail_Default", &T::SetupRail_Default);
  t.Method("AddSRV", &T::AddSRV);
  t.Method("BuildUI", &T::BuildUI);
  t.Method("SelectSRV", &T::SelectSRV);
  t.Method("CheckSelection", &T::CheckSelection);
  t.Method("SelectedSRV_Remove", &T::SelectedSRV_Remove);
  t.Method("SelectedSRV_Reverse", &T::SelectedSRV_Reverse);
  t.Method("BuildTrain", &T::BuildTrain);
}

namespace {

engine::Transform* ParentOf(const engine::Ref<engine::RectTransform>& parent) {
  engine::RectTransform* rect = parent.get();
  return rect ? rect->transform() : nullptr;
}

// The usable part of a section: a train never reaches its last 10 m.
constexpr float kRailMargin = 10;  // m

// Changes the horizontal scale alone; -1 mirrors an icon to mark a vehicle turned round. Null is
// accepted, so callers can pass an unset image straight in.
void SetScaleX(engine::Component* c, float x) {
  if (!c) return;
  engine::Transform* t = c->transform();
  engine::Vector3 scale = t->localScale();
  scale.x = x;
  t->SetLocalScale(scale);
}

}  // namespace

void InGameTrainBuilder::Awake() { Instance = this; }

void InGameTrainBuilder::Start() { source = gameObject()->GetComponent<InGameTrainBuilderSource>(); }

void InGameTrainBuilder::LateUpdate() {
  if (addedsrvUI.empty() || !srvUI_Selected) return;
  // Tested against the strip, not the composition, because BuildUI skips an item that could not be
  // created.
  if (selectedSRV < 0 || selectedSRV >= static_cast<int>(addedsrvUI.size())) return;
  if (engine::GameObject* item = addedsrvUI[selectedSRV].get())
    srvUI_Selected->transform()->SetPosition(item->transform()->position());
}

void InGameTrainBuilder::SetupRail(SplineReference* _rail, float _pos) {
  // Returns before a field is touched, so an earlier target stays in force.
  if (!_rail) {
    engine::Log::Error("Train builder opened without a track section", this);
    return;
  }
  targetRail = _rail;
  // A 120 m section gives a limit of 110 m.
  targetRailLimit = _rail->Length - kRailMargin;
  targetRailPos = _pos;
  if (engine::GameObject* panel = trainBuilderUI.get()) panel->SetActive(true);
}

void InGameTrainBuilder::SetupRail_Default() { SetupRail(default_Rail.get(), default_Pos); }

// Resolves in two steps: with vehicles {4, 1}, Entry(0) is srvPrefabs[4]. Either index out of
// range, or no source, gives null, which callers show as an empty icon or count as zero. The
// pointer leads into the source's list and holds only until that list is refilled.
const SRVObject* InGameTrainBuilder::Entry(int compositionIndex) const {
  const InGameTrainBuilderSource* from = source.get();
  if (!from || compositionIndex < 0 || compositionIndex >= static_cast<int>(vehicles.size())) return nullptr;
  const int fleetIndex = vehicles[compositionIndex];
  if (fleetIndex < 0 || fleetIndex >= static_cast<int>(from->srvPrefabs.size())) return nullptr;
  return &from->srvPrefabs[fleetIndex];
}

void InGameTrainBuilder::AddSRV(int _srv) {
  const InGameTrainBuilderSource* from = source.get();
  if (!from || _srv < 0 || _srv >= static_cast<int>(from->srvPrefabs.size())) return;
  if (from->srvPrefabs[_srv].objInScene) return;  // placed already
  // A second entry with the same index would place one owned vehicle twice, and the later copy
  // would overwrite objInScene.
  for (int entry : vehicles)
    if (entry == _srv) return;
  vehicles.push_back(_srv);
  vehiclesReverse.push_back(false);
  BuildUI();
}

// Adds up the models' CouplersDistance: 20, 14 and 14 m make 48 m. An entry without a model adds
// nothing.
float InGameTrainBuilder::CompositionLength() const {
  float length = 0;
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    const SRVObject* entry = Entry(i);
    if (const SplineRailwayVehicle* model = entry ? entry->prefab.get() : nullptr) length += model->CouplersDistance;
  }
  return length;
}

int InGameTrainBuilder::CompositionPower() const {
  int power = 0;
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    const SRVObject* entry = Entry(i);
    const SplineRailwayVehicle* model = entry ? entry->prefab.get() : nullptr;
    // Railcars are skipped even if their data carries a horse power figure.
    if (model && model->motor) power += model->info_horsePower;
  }
  return power;
}

float InGameTrainBuilder::GetRemainingRailLimit() const { return targetRailLimit - CompositionLength(); }

void InGameTrainBuilder::DestroyStrip() {
  for (auto& item : addedsrvUI) {
    if (engine::GameObject* go = item.get()) {
      // Destruction waits for the frame's end; hidden now, the old items
      // never show beside the new ones.
      go->SetActive(false);
      engine::Destroy(go);
    }
  }
  addedsrvUI.clear();
}

void InGameTrainBuilder::BuildUI() {
  const int count = static_cast<int>(vehicles.size());
  // Three vehicles give a width of 145 * 3 + 200 = 635.
  if (engine::RectTransform* content = engineUI_parentContent.get())
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 145.0f * count + 200.0f);

  DestroyStrip();
  for (int i = 0; i < count; ++i) {
    engine::RectTransform* item = engine::Instantiate(engineUI_prefab, ParentOf(engineUI_parent));
    if (!item) continue;
    const SRVObject* entry = Entry(i);
    if (engine::RawImage* icon = item->gameObject()->GetComponentInChildren<engine::RawImage>(true))
      icon->texture = entry ? entry->UIIcon() : engine::AssetRef{};
    // The click keeps the entry's index as it is now, so the strip has to be rebuilt after an
    // entry is added or removed; otherwise later buttons would select the wrong vehicle.
    if (engine::Button* button = item->GetComponent<engine::Button>())
      button->onClick.AddListener(this, [this, i] { SelectSRV(i); });
    addedsrvUI.emplace_back(item->gameObject());
  }

  const float length = CompositionLength();
  // A train exactly as long as the limit does not fit; the build button is then hidden and the
  // length shown in red.
  const bool fits = length < targetRailLimit;
  if (engine::GameObject* build = objBuildbutton.get()) build->SetActive(fits);
  const std::string shownLength = UnitSystem::GetDistanceMeters(length, true);
  std::string info = "Train Length: " + (fits ? shownLength : "<color=red>" + shownLength + " </color>");
  info += " (Track Limit: " + UnitSystem::GetDistanceMeters(targetRailLimit, true);
  info += ")\nTotal Vehicles: " + std::to_string(count) + "\nTotal Power: " + std::to_string(CompositionPower()) +
          " hp";
  if (engine::Text* label = txtTrainInfo.get()) label->text = info;

  // Comes after the loop, since the reverse marks are scales on the items just created.
  ShowSelection();
  ShowReverseMarks();
}

// Stores the index unchecked; ShowSelection pulls it into range through CheckSelection.
void InGameTrainBuilder::SelectSRV(int _localID) {
  selectedSRV = _localID;
  ShowSelection();
}

// With three entries, 5 becomes 2 and -1 becomes 0. False says that the index had to be moved, not
// that it is still out of range. An empty composition has no valid index at all, so callers test
// vehicles.empty() before they subscript.
bool InGameTrainBuilder::CheckSelection() {
  const int count = static_cast<int>(vehicles.size());
  if (selectedSRV >= 0 && selectedSRV < count) return true;
  selectedSRV = selectedSRV < count ? 0 : count - 1;
  return false;
}

void InGameTrainBuilder::ShowSelection() {
  CheckSelection();
  if (vehicles.empty()) return;
  engine::RawImage* icon = imgSelectedSRV.get();
  if (!icon) return;
  const SRVObject* entry = Entry(selectedSRV);
  icon->texture = entry ? entry->UIIcon() : engine::AssetRef{};
  SetScaleX(icon, vehiclesReverse[selectedSRV] ? -1.0f : 1.0f);
}

void InGameTrainBuilder::ShowReverseMarks() {
  // Bounded by both lists, which can differ in length when a strip item was not created.
  for (size_t i = 0; i < addedsrvUI.size() && i < vehiclesReverse.size(); ++i) {
    engine::GameObject* item = addedsrvUI[i].get();
    if (!item) continue;
    SetScaleX(item->GetComponentInChildren<engine::RawImage>(true), vehiclesReverse[i] ? -1.0f : 1.0f);
  }
}

void InGameTrainBuilder::SelectedSRV_Remove() {
  if (vehicles.empty()) return;
  CheckSelection();
  const int at = selectedSRV;
  // Handed back before the erase: Entry reads vehicles, and afterwards the same position would
  // name the next vehicle.
  if (InGameTrainBuilderSource* from = source.get()) {
    if (const SRVObject* entry = Entry(at)) from->AddSRVBack(*entry);
  }
  if (at < static_cast<int>(addedsrvUI.size())) {
    if (engine::GameObject* item = addedsrvUI[at].get()) engine::Destroy(item);
    addedsrvUI.erase(addedsrvUI.begin() + at);
  }
  vehicles.erase(vehicles.begin() + at);
  vehiclesReverse.erase(vehiclesReverse.begin() + at);
  // Removing the last of three leaves index 2 with two entries, so it moves to 1.
  CheckSelection();
  ShowSelection();
  BuildUI();
}

// Turning a vehicle changes neither length nor power, so the scales are updated in place without
// BuildUI.
void InGameTrainBuilder::SelectedSRV_Reverse() {
  if (vehicles.empty()) return;
  CheckSelection();
  vehiclesReverse[selectedSRV] = !vehiclesReverse[selectedSRV];
  SetScaleX(imgSelectedSRV.get(), vehiclesReverse[selectedSRV] ? -1.0f : 1.0f);
  ShowReverseMarks();
}

// Creates the vehicles front to rear, registers them as one list, clears the composition and then
// hands over the controls.
void InGameTrainBuilder::BuildTrain() {
  if (vehicles.empty()) return;
  SplineReference* rail = targetRail.get();
  InGameTrainBuilderSource* from = source.get();
  if (!rail || !from) {
    engine::Log::Error("Train builder has no track section or no fleet to build from", this);
    return;
  }
  rail->CalculateLength();

  std::vector<SplineRailwayVehicle*> built;
  bool carriesPassengers = false;
  float s = 0;  // m behind the builder position
  const int count = static_cast<int>(vehicles.size());
  for (int i = 0; i < count; ++i) {
    // A reference, so that objInScene below is written to the source's own entry, from which
    // SaveSRVsData later finds the placed vehicle.
    SRVObject& owned = from->srvPrefabs[vehicles[i]];
    const SplineRailwayVehicle* model = owned.prefab.get();
    SplineRailwayVehicle* vehicle =
        model ? engine::Instantiate(owned.prefab, engine::Vector3{}, engine::Quaternion::identity()) : nullptr;
    if (!vehicle) {
      engine::Log::Warning("Train builder: the model of owned vehicle " + owned.uniqePrefID +
                               " could not be created; left out",
                           this);
      continue;
    }
    vehicle->uniqePrefID = owned.uniqePrefID;
    built.push_back(vehicle);
    vehicle->SetupSRV(rail, targetRailPos - s, vehiclesReverse[i]);
    if (i + 1 < count) {
      const SplineRailwayVehicle* next = from->srvPrefabs[vehicles[i + 1]].prefab.get();
      // Centres lie half of each neighbour's length apart: 20 m followed by 14 m gives 17 m, and
      // another 14 m brings s to 31. With targetRailPos at 100 the centres go to 100, 83 and 69.
      s += (model->CouplersDistance + (next ? next->CouplersDistance : 0)) * 0.5f;
    }
    SRV_PaintScheme* livery = vehicle->PaintScheme.get();
    EngineID* number = vehicle->EngineID.get();
    if (livery) {
      livery->selectedPaintScheme = owned.paintScheme();
      if (number) number->id = owned.designation();
    }
    vehicle->fuel = owned.fuel();
    // Marks the vehicle as placed; AddSRV refuses it while this object exists.
    owned.objInScene = vehicle->gameObject();
    if (const WagonCargo* cargo = vehicle->wagonCargoReference.get()) {
      const WagonCargo::CargoProfile* profile = cargo->CurrentProfile();
      if (profile && profile->type == CargoType::Passenger) carriesPassengers = true;
    }
  }

  if (SplineTrainsManager* manager = SplineTrainsManager::instance.get())
    manager->AddSRV(built);
  else {
    engine::Log::Error("Train builder found no trains manager; its vehicles are not in any train", this);
    SplineTrainsManager::MissingToldOf();
  }

  // The source is not told, so its added flags stay set and its list does not offer the placed
  // vehicles again.
  vehicles.clear();
  vehiclesReverse.clear();
  DestroyStrip();

  // A null choice skips the handover without a message; a chosen locomotive with no hook installed
  // is logged.
  if (SplineRailwayVehicle* chosen = ChooseLocomotiveToDrive(built)) {
    if (TrackHooks::handOverControls)
      TrackHooks::handOverControls(chosen);
    else
      engine::Log::Error("Train builder found no driving controls to hand its locomotive to", this);
  }

  if (carriesPassengers && PassengerSystem::Instance) PassengerSystem::Instance->AskToSetupTrain();
}

}  // namespace Ostrevan::Kestrune
