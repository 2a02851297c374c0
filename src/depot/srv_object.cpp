/*
 * Reads and writes an owned vehicle's values as preference entries, each keyed by a fixed prefix
 * followed by the vehicle's id. The id therefore has to be in place before a value is used:
 * handles with an empty id all share the bare prefix as key. Scheme indexes are checked against
 * the template's liveries, while painting goes to the livery found on the scene object.
 */
#include "depot/srv_object.h"

#include <utility>

#include "depot/srv_paint_scheme.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/store/prefs.h"

namespace Ostrevan::Kestrune {

namespace {
// These prefixes are part of the saved data, so changing one makes the values already stored under
// it unreachable. For id "AB12CD34" the fuel key is "SRV_Fuel_AB12CD34".
constexpr const char* kNeedRepairKey = "SRV_Health_NeedRepair_";
constexpr const char* kDesignationKey = "SRV_Designation_";
constexpr const char* kPaintSchemeKey = "SRV_PaintScheme_";
constexpr const char* kFuelKey = "SRV_Fuel_";
}  // namespace

void SRVObject::Reflect(engine::RecordBuilder<SRVObject>& r) {
  r.Field("prefab", &SRVObject::prefab).Field("uniqePrefID", &SRVObject::uniqePrefID);
}

SRVObject::SRVObject(std::string _prefID) : uniqePrefID(std::move(_prefID)) {}

// The "NO" default makes a vehicle that was never marked read as not needing repair.
bool SRVObject::NeedRepair() const {
  return engine::PlayerPrefs::GetString(kNeedRepairKey + uniqePrefID, "NO") == "YES";
}
void SRVObject::NeedRepair(bool value) {
  engine::PlayerPrefs::SetString(kNeedRepairKey + uniqePrefID, value ? "YES" : "NO");
}

std::string SRVObject::designation() const { return engine::PlayerPrefs::GetString(kDesignationKey + uniqePrefID); }
void SRVObject::designation(const std::string& value) {
  engine::PlayerPrefs::SetString(kDesignationKey + uniqePrefID, value);
}

int SRVObject::paintScheme() const { return engine::PlayerPrefs::GetInt(kPaintSchemeKey + uniqePrefID); }
void SRVObject::paintScheme(int value) { engine::PlayerPrefs::SetInt(kPaintSchemeKey + uniqePrefID, value); }

float SRVObject::fuel() const { return engine::PlayerPrefs::GetFloat(kFuelKey + uniqePrefID); }
void SRVObject::fuel(float value) { engine::PlayerPrefs::SetFloat(kFuelKey + uniqePrefID, value); }

SRV_PaintScheme* SRVObject::PaintScheme() const {
  const SplineRailwayVehicle* model = prefab.get();
  return model ? model->PaintScheme.get() : nullptr;
}

engine::AssetRef SRVObject::UIIcon() const {
  const SRV_PaintScheme* schemes = PaintScheme();
  const SRV_PaintScheme::PaintSchemeProfile* profile = schemes ? schemes->GetProfile(paintScheme()) : nullptr;
  return profile ? profile->ui : engine::AssetRef{};
}

// With three profiles, 0 to 2 pass while -1 and 3 fail; a model without liveries rejects every
// index.
bool SRVObject::InSchemes(int index) const {
  const SRV_PaintScheme* schemes = PaintScheme();
  return schemes && index >= 0 && static_cast<size_t>(index) < schemes->profiles.size();
}

// The vehicle's own livery reference comes first, and a livery component on the same object is the
// fallback. Without a scene object nothing is painted.
void SRVObject::Repaint(int index) const {
  engine::GameObject* object = objInScene.get();
  if (!object) return;
  auto* vehicle = object->GetComponent<SplineRailwayVehicle>();
  SRV_PaintScheme* livery = vehicle ? vehicle->PaintScheme.get() : nullptr;
  if (!livery) livery = object->GetComponent<SRV_PaintScheme>();
  if (livery) livery->SetPaintScheme(index);
}

// The choice is stored even when no scene object exists to repaint.
void SRVObject::SetPaintScheme(int _paintScheme) {
  if (!InSchemes(_paintScheme)) return;
  paintScheme(_paintScheme);
  Repaint(_paintScheme);
}

// The store is left alone, so paintScheme() still gives the earlier choice, from which the preview
// can be undone.
void SRVObject::SetPaintSchemeOnlyObjInScene(int _paintScheme) {
  if (InSchemes(_paintScheme)) Repaint(_paintScheme);
}

}  // namespace Ostrevan::Kestrune
