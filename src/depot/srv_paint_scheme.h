#pragma once
// A vehicle's liveries: the schemes its model can wear and the one in use.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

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

  int selectedPaintScheme = 0;  // no unit: index into profiles
  std::vector<PaintSchemeProfile> profiles;  // no unit: index 0 is the default scheme

  // profiles[selectedPaintScheme], or profile 0 for an index outside the
  // list; none only when the model has no schemes at all.
  const PaintSchemeProfile* CurrentPaintScheme() const;
  // The current scheme's swatch; empty without schemes.
  engine::AssetRef CurrentIcon() const;
  // profiles[id], or profile 0 for an id outside the list.
  const PaintSchemeProfile* GetProfile(int id) const;
  // Shades the body's wear once, now. Before any texture load has completed
  // there is no material to shade, so it does nothing.
  void LoadDamageImmediately();
};

}  // namespace Ostrevan::Kestrune
