#pragma once
// A vehicle's liveries: the schemes its model can wear and the one in use.
// The chosen scheme's texture is loaded by address, put on a fresh copy of
// the body material and given to the body's renderers; the number plates
// take the scheme's colour. On a locomotive the same material shows wear.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/math/math.h"
#include "platform/media/asset_loader.h"
#include "platform/media/material.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui_text.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SRV_PaintScheme : public engine::Component {
  ENGINE_COMPONENT(SRV_PaintScheme, engine::Component, "Ostrevan.Kestrune.SRV_PaintScheme")
 public:
  class PaintSchemeProfile {
   public:
    std::string name;  // no unit: shown to the player
    int price = 0;  // money units
    std::string texture;  // no unit: asset address of the body texture
    engine::Color numbersColor = engine::Color::white();  // no unit: RGBA of the number plates, each 0..1
    engine::AssetRef ui;  // no unit: swatch shown in lists, panels and the HUD

    static void Reflect(engine::RecordBuilder<PaintSchemeProfile>& r);
  };

  static constexpr const char* kDamageProperty = "_DamageIntensity";
  static constexpr float kDamageShadingPeriod = 10;  // s of scaled time between two shadings of a locomotive

  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the vehicle whose health shades the body
  engine::Material materialPrefab;  // no unit: the body material, copied for each load
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;  // no unit: body parts that get the material
  std::vector<engine::Ref<engine::Text>> texts;  // no unit: number labels coloured with numbersColor
  int selectedPaintScheme = 0;  // no unit: index into profiles
  std::vector<PaintSchemeProfile> profiles;  // no unit: index 0 is the default scheme

  // profiles[selectedPaintScheme], or profile 0 for an index outside the
  // list; none only when the model has no schemes at all.
  const PaintSchemeProfile* CurrentPaintScheme() const;
  // The current scheme's swatch; empty without schemes.
  engine::AssetRef CurrentIcon() const;
  // profiles[id], or profile 0 for an id outside the list.
  const PaintSchemeProfile* GetProfile(int id) const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Loads and shows selectedPaintScheme (an index outside the schemes
  // becomes 0). One load runs at a time; a request made while one runs is
  // served when it ends, with the selection as it is then, so the latest
  // request always wins. Nobody waits for it.
  void LoadPaintSchemeAsync();
  // selectedPaintScheme = paintScheme, then LoadPaintSchemeAsync.
  void SetPaintScheme(int paintScheme);
  // Shades the body by the vehicle's health once, now (any vehicle); does
  // nothing before a load has completed.
  void LoadDamageImmediately();

  // clamp(1 - h³, 0, 1) for the health fraction h.
  static float DamageIntensity(float health);

  // Warns once for a model without schemes; true when it has some.
  bool HasProfilesOrWarnOnce() const;

  // The material instance of the last completed load; null before one.
  const std::shared_ptr<engine::Material>& currentMaterial() const { return newMaterial; }
  bool isLoading() const { return isLoadingPaintScheme; }

 private:
  engine::Routine LoadRoutine();
  engine::Routine DamageShading();

  std::shared_ptr<engine::Material> newMaterial;  // no unit: made by the last completed load
  engine::AsyncOperationHandle handle;  // no unit: the last texture load, held until the next begins
  bool isLoadingPaintScheme = false;  // no unit: a load runs
  bool requestedWhileLoading_ = false;  // no unit: a request came while a load ran
  int loadingScheme_ = 0;  // no unit: the scheme the running load shows
  engine::RoutineHandle damageShading_;  // no unit: the shading loop of the last completed load
  mutable bool warnedNoProfiles_ = false;  // no unit: the model's missing schemes were reported
};

}  // namespace Ostrevan::Kestrune
