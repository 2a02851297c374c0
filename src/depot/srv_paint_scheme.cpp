#include "depot/srv_paint_scheme.h"

#include "freight/freight_hooks.h"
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
  t.Field("selectedPaintScheme", &SRV_PaintScheme::selectedPaintScheme)
      .Field("profiles", &SRV_PaintScheme::profiles);
}
static const bool kVehiclesReachPaintSchemes = [] {
  ProvideUpperRef<SRV_PaintScheme>();
  FreightHooks::liveryIcon = [](const SplineRailwayVehicle& vehicle) -> const engine::AssetRef* {
    const SRV_PaintScheme* livery = vehicle.PaintScheme.get();
    const SRV_PaintScheme::PaintSchemeProfile* profile = livery ? livery->CurrentPaintScheme() : nullptr;
    return profile ? &profile->ui : nullptr;
  };
  return true;
}();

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

void SRV_PaintScheme::LoadDamageImmediately() {
  // No texture load completes yet, so there is no material to shade.
}

}  // namespace Ostrevan::Kestrune
