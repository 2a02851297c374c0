/*
 * Turns stored vehicle references into handles with a catalogue template, and handles back into
 * references. Reading resolves the stored model id through GetSRVByID; writing reduces a handle to
 * its model id and vehicle id and passes that to InventoryDataStorage, which holds the owned list.
 * The AndFlush methods hand over the complete new list and return what the storage call reports.
 * The methods that add vehicles draw a missing vehicle id before the reference is made, while
 * those that replace the fleet take the ids as they are.
 */
#include "depot/inventory_system.h"

#include <algorithm>
#include <unordered_set>

#include "depot/inventory_data_storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"

namespace Ostrevan::Kestrune {

namespace {

constexpr char kIdAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The literal's terminating zero must never be drawn, hence the - 1: 26 + 26 + 10 = 62 usable
// characters.
constexpr int kIdAlphabetSize = sizeof kIdAlphabet - 1;
constexpr int kIdLength = 8;

// Gives one reference per vehicle in the same order. A vehicle without a template still gets its
// reference, with no model id in it, and GetSRVObjects passes over such a reference when it reads
// the list.
std::vector<InventoryData::SRVObjectReference> ReferencesOf(const std::vector<SRVObject>& vehicles) {
  std::vector<InventoryData::SRVObjectReference> references;
  references.reserve(vehicles.size());
  for (const SRVObject& vehicle : vehicles) {
    const SplineRailwayVehicle* model = vehicle.prefab.get();
    references.push_back({model ? std::optional<std::string>(model->srvID) : std::nullopt, vehicle.uniqePrefID});
  }
  return references;
}

// The one-element list yields exactly one reference, so front() is valid, and it is returned as a
// copy that outlives the temporary vector.
InventoryData::SRVObjectReference ReferenceOf(const SRVObject& vehicle) {
  return ReferencesOf({vehicle}).front();
}

}  // namespace

engine::Ref<InventorySystem> InventorySystem::instance;

ENGINE_REGISTER(InventorySystem) {
  t.Field("prefabsReference", &InventorySystem::prefabsReference)
      .Field("initialVehicles", &InventorySystem::initialVehicles);
  t.Method("SetInitialSRVs", &InventorySystem::SetInitialSRVs);
}

void InventorySystem::Awake() {
  // The comparison with this keeps the registered catalogue from destroying itself if it wakes
  // again.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The scene's data is where the catalogue is edited.
  CheckCatalogue();
}

void InventorySystem::CheckCatalogue() const {
  std::unordered_set<std::string> seen;
  for (const auto& entry : prefabsReference) {
    const SplineRailwayVehicle* model = entry.get();
    if (!model) continue;
    // The second member of insert's result is false when the id was already in the set, so three
    // templates sharing one id give two log lines. Nothing is removed: the later duplicates keep
    // their catalogue index, but GetSRVByID cannot reach them.
    if (!seen.insert(model->srvID).second) engine::Log::Error("SRV with same ID found. Fix it. ID: " + model->srvID);
  }
}

bool InventorySystem::HasSRVID(const std::string& srvID) const { return static_cast<bool>(GetSRVByID(srvID)); }

engine::Template<SplineRailwayVehicle> InventorySystem::GetSRVByID(const std::string& _srvID) const {
  for (const auto& entry : prefabsReference) {
    const SplineRailwayVehicle* model = entry.get();
    if (model && model->srvID == _srvID) return entry;
  }
  return {};
}

std::vector<SRVObject> InventorySystem::GetSRVObjects(bool _forceLoad) {
  const auto& references = InventoryDataStorage::GetSRVObjectReference(_forceLoad);
  std::vector<SRVObject> fleet;
  fleet.reserve(references.size());
  for (const auto& reference : references) {
    // Skipped references make the result shorter than the stored list, so an index into one must
    // not be used for the other; match vehicles by uniqePrefID.
    if (!reference.prefabId) continue;
    engine::Template<SplineRailwayVehicle> model = GetSRVByID(*reference.prefabId);
    if (!model) continue;
    SRVObject& vehicle = fleet.emplace_back(reference.uniqePrefID);
    vehicle.prefab = std::move(model);
  }
  return fleet;
}

void InventorySystem::AddSRVObjet(SRVObject& obj) {
  // The new id is written into the caller's object, which can name the stored vehicle by it
  // afterwards. An id that is already set is kept.
  if (obj.uniqePrefID.empty()) obj.uniqePrefID = GetUniqePrefID();
  const InventoryData::SRVObjectReference reference = ReferenceOf(obj);
  InventoryDataStorage::AddSRVObjectReference(&reference);
}

void InventorySystem::SetAllSRVObjects(const std::vector<SRVObject>& _srvObjects) {
  const auto references = ReferencesOf(_srvObjects);
  InventoryDataStorage::SetSRVObjectReferences(&references);
}

bool InventorySystem::AddSRVObjetAndFlush(SRVObject& obj) {
  if (obj.uniqePrefID.empty()) obj.uniqePrefID = GetUniqePrefID();
  // auto makes a copy here, so the owned list stays as it was until the storage call receives the
  // extended one.
  auto references = InventoryDataStorage::GetSRVObjectReference(false);
  references.push_back(ReferenceOf(obj));
  return InventoryDataStorage::SetSRVObjectReferencesWithPrefs(references);
}

bool InventorySystem::AddSRVObjetsAndFlush(std::vector<SRVObject>& objs) {
  auto references = InventoryDataStorage::GetSRVObjectReference(false);
  for (SRVObject& obj : objs) {
    if (obj.uniqePrefID.empty()) obj.uniqePrefID = GetUniqePrefID();
    references.push_back(ReferenceOf(obj));
  }
  return InventoryDataStorage::SetSRVObjectReferencesWithPrefs(references);
}

bool InventorySystem::SetAllSRVObjectsAndFlush(const std::vector<SRVObject>& _srvObjects) {
  return InventoryDataStorage::SetSRVObjectReferencesWithPrefs(ReferencesOf(_srvObjects));
}

void InventorySystem::SetInitialSRVs() {
  std::vector<std::string> issued;  // no unit: the ids of this batch so far
  for (SRVObject& entry : initialVehicles) {
    const SplineRailwayVehicle* model = entry.prefab.get();
    if (!model) {
      engine::Log::Error("An initial vehicle of the catalogue has no template; it is left out", this);
      continue;
    }
    // Drawn even when the entry already carries an id, so a second run makes new vehicles instead
    // of repeating old ids. It has to come before fuel and designation, which are set on the
    // vehicle this id names.
    entry.uniqePrefID = GetUniqePrefID(issued);
    issued.push_back(entry.uniqePrefID);
    if (model->motor) {
      entry.fuel(1);
      entry.designation("1");
    }
    // AddSRVObjet finds the id filled in and leaves it alone, so the stored id is the one recorded
    // in issued.
    AddSRVObjet(entry);
  }
}

std::string InventorySystem::GetUniqePrefID() { return GetUniqePrefID({}); }

std::string InventorySystem::GetUniqePrefID(const std::vector<std::string>& issued) {
  // Drawn against the owned list and the batch: a vehicle of the batch
  // whose file write failed never joined the list, yet its id is in use.
  const auto& owned = InventoryDataStorage::GetSRVObjectReference(false);
  std::string id(kIdLength, ' ');
  do {
    // A candidate found in either list is thrown away whole and all eight characters are drawn
    // again. With 62 characters in 8 places there are about 2.18 x 10^14 ids, so a repeat is rare.
    for (char& c : id) c = kIdAlphabet[engine::Random::Range(0, kIdAlphabetSize)];
  } while (std::any_of(owned.begin(), owned.end(), [&](const auto& r) { return r.uniqePrefID == id; }) ||
           std::find(issued.begin(), issued.end(), id) != issued.end());
  return id;
}

}  // namespace Ostrevan::Kestrune
