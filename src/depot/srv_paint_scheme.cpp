/*
 * Loads the selected livery's texture in a routine, puts it on a new material shared by the body's
 * renderers, and keeps that material's damage value in step with the vehicle's health.
 * isLoadingPaintScheme admits one load at a time; a request made meanwhile only sets
 * requestedWhileLoading_, and the ending load compares the selection with what it loaded to decide
 * whether to start again. Each load that ends with a material present restarts the shading loop.
 */
#include "depot/srv_paint_scheme.h"

#include <algorithm>

#include "freight/freight_hooks.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

void SRV_PaintScheme::PaintSchemeProfile::Reflect(engine::RecordBuilder<PaintSchemeProfile>& r) {
  r.Field("name", &PaintSchemeProfile::name)
      .Field("price", &PaintSchemeProfile::price)
      .Field("texture", &PaintSchemeProfile::texture)
      .Field("numbersColor", &PaintSchemeProfile::numbersColor)
      .Field("ui", &PaintSchemeProfile::ui);
}

ENGINE_REGISTER(SRV_PaintScheme) {
  t.Field("parentSRV", &SRV_PaintScheme::parentSRV)
      .Field("materialPrefab", &SRV_PaintScheme::materialPrefab)
      .Field("meshRenderers", &SRV_PaintScheme::meshRenderers)
      .Field("texts", &SRV_PaintScheme::texts)
      .Field("selectedPaintScheme", &SRV_PaintScheme::selectedPaintScheme)
      .Field("profiles", &SRV_PaintScheme::profiles);
  t.Method("LoadPaintSchemeAsync", &SRV_PaintScheme::LoadPaintSchemeAsync)
      .Method("SetPaintScheme", &SRV_PaintScheme::SetPaintScheme)
      .Method("LoadDamageImmediately", &SRV_PaintScheme::LoadDamageImmediately);
}
static const bool kVehiclesReachPaintSchemes = [] {
  ProvideUpperRef<SRV_PaintScheme>();
  // The returned pointer aims into the livery's own profile list, so it is valid only while that
  // component lives and the list is not changed.
  FreightHooks::liveryIcon = [](const SplineRailwayVehicle& vehicle) -> const engine::AssetRef* {
    const SRV_PaintScheme* livery = vehicle.PaintScheme.get();
    const SRV_PaintScheme::PaintSchemeProfile* profile = livery ? livery->CurrentPaintScheme() : nullptr;
    return profile ? &profile->ui : nullptr;
  };
  return true;
}();

// The empty list is ruled out first because front() needs an element. With three profiles, ids -1
// and 5 both give profile 0.
const SRV_PaintScheme::PaintSchemeProfile* SRV_PaintScheme::GetProfile(int id) const {
  if (profiles.empty()) return nullptr;
  if (id < 0 || static_cast<size_t>(id) >= profiles.size()) return &profiles.front();
  return &profiles[static_cast<size_t>(id)];
}

const SRV_PaintScheme::PaintSchemeProfile* SRV_PaintScheme::CurrentPaintScheme() const {
  return GetProfile(selectedPaintScheme);
}

engine::AssetRef SRV_PaintScheme::CurrentIcon() const {
  const PaintSchemeProfile* profile = CurrentPaintScheme();
  return profile ? profile->ui : engine::AssetRef{};
}

bool SRV_PaintScheme::HasProfilesOrWarnOnce() const {
  if (!profiles.empty()) return true;
  if (!warnedNoProfiles_) {
    warnedNoProfiles_ = true;
    engine::Log::Warning("No paint schemes on this model; its body keeps the material it has", this);
  }
  return false;
}

float SRV_PaintScheme::DamageIntensity(float health) { return std::clamp(1.0f - health * health * health, 0.0f, 1.0f); }

void SRV_PaintScheme::Start() { LoadPaintSchemeAsync(); }

void SRV_PaintScheme::OnDisable() {
  // Switching the object off stops the load's routine; the next request
  // must still be served, so the load counts as ended (the texture it was
  // waiting for is released by the next load).
  isLoadingPaintScheme = false;
  // Only the pending mark is dropped; selectedPaintScheme keeps the choice, so the next load shows
  // it.
  requestedWhileLoading_ = false;
}

// The handle is kept after loading because the material goes on using its texture.
void SRV_PaintScheme::OnDestroy() { engine::AssetLoader::Release(handle); }

void SRV_PaintScheme::SetPaintScheme(int paintScheme) {
  selectedPaintScheme = paintScheme;
  LoadPaintSchemeAsync();
}

void SRV_PaintScheme::LoadPaintSchemeAsync() {
  if (isLoadingPaintScheme) {
    // No index needs queuing, since selectedPaintScheme already holds the newest one.
    requestedWhileLoading_ = true;
    return;
  }
  if (!HasProfilesOrWarnOnce()) return;
  // A routine cannot run on a switched-off object; the depot asks again
  // when it shows the vehicle.
  if (!gameObject()->activeInHierarchy()) return;
  // Set before the routine starts: if the routine ended at once, setting it afterwards would leave
  // it on and block later loads.
  isLoadingPaintScheme = true;
  StartCoroutine(LoadRoutine());
}

engine::Routine SRV_PaintScheme::LoadRoutine() {
  engine::AssetLoader::Release(handle);
  // The corrected index is written back to the field, which makes the unchecked profile access
  // below valid.
  if (selectedPaintScheme < 0 || static_cast<size_t>(selectedPaintScheme) >= profiles.size()) selectedPaintScheme = 0;
  // The selection can change during the wait, so the index being loaded is kept apart for the
  // comparison at the end.
  loadingScheme_ = selectedPaintScheme;
  requestedWhileLoading_ = false;
  handle = engine::AssetLoader::LoadTextureAsync(profiles[static_cast<size_t>(loadingScheme_)].texture);
  while (!handle.IsDone()) co_await engine::WaitForNextFrame{};

  if (handle.Status() == engine::AsyncOperationStatus::Succeeded) {
    // All renderers share this one instance, so a single SetFloat shades the whole body.
    newMaterial = std::make_shared<engine::Material>(materialPrefab);
    newMaterial->SetMainTexture(handle.Result());
    for (const engine::Ref<engine::MeshRenderer>& renderer : meshRenderers)
      if (engine::MeshRenderer* r = renderer.get()) r->SetSharedMaterial(newMaterial);
    // The colour of the scheme selected now, which a later request may have changed.
    const engine::Color numbers = GetProfile(selectedPaintScheme)->numbersColor;
    for (const engine::Ref<engine::Text>& label : texts)
      if (engine::Text* t = label.get()) t->color = numbers;
  } else {
    // The loader has logged why; the body keeps the paint it had.
    engine::Log::Warning("Paint scheme " + std::to_string(loadingScheme_) + " could not be shown", this);
  }
  // This has to be cleared before the repeat call at the end, which would otherwise just mark
  // itself as pending with no load left to serve it.
  isLoadingPaintScheme = false;
  // One shading loop per vehicle: each load would otherwise add another
  // that shades the same material for as long as the vehicle lives.
  if (newMaterial) {
    StopCoroutine(damageShading_);
    damageShading_ = StartCoroutine(DamageShading());
  }
  // If scheme 1 is loading and 2 is requested, 2 loads next; if 2 and then 1 are requested, the
  // selection matches again and no second load runs.
  const bool newerRequest = requestedWhileLoading_ && selectedPaintScheme != loadingScheme_;
  requestedWhileLoading_ = false;
  if (newerRequest) LoadPaintSchemeAsync();
}

// A vehicle without a motor gets no loop, so its shading changes only when LoadDamageImmediately
// is called from elsewhere.
engine::Routine SRV_PaintScheme::DamageShading() {
  const SplineRailwayVehicle* vehicle = parentSRV.get();
  if (!vehicle || !vehicle->motor) co_return;
  for (;;) {
    // Shading comes before the wait, so a new material shows the wear at once instead of one
    // period later.
    LoadDamageImmediately();
    co_await engine::WaitForSeconds{kDamageShadingPeriod};
  }
}

void SRV_PaintScheme::LoadDamageImmediately() {
  // The vehicle is looked up again on each call, so the loop stops shading once the reference is
  // empty.
  const SplineRailwayVehicle* vehicle = parentSRV.get();
  if (!newMaterial || !vehicle) return;
  newMaterial->SetFloat(kDamageProperty, DamageIntensity(vehicle->health));
}

}  // namespace Ostrevan::Kestrune
