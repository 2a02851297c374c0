#pragma once
// The run-time handle of one owned vehicle: its model, its id and the scene
// object that stands for it at the moment. Its values live in the
// preference store under the vehicle's id and are read and written there
// at once, so two handles of one vehicle never disagree.
#include <string>

#include "platform/core/object.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

class SRV_PaintScheme;

class SRVObject {
 public:
  SRVObject() = default;
  explicit SRVObject(std::string _prefID);

  engine::Template<SplineRailwayVehicle> prefab;  // no unit: the catalogue template of its model
  std::string uniqePrefID;  // no unit: the vehicle's 8-character id, empty until one is given
  // no unit: the depot preview or placed vehicle that stands for it; never stored
  engine::Ref<engine::GameObject> objInScene;

  // Stored as "YES" or "NO"; any other text, "yes" too, reads false.
  bool NeedRepair() const;
  void NeedRepair(bool value);
  std::string designation() const;
  void designation(const std::string& value);
  int paintScheme() const;
  void paintScheme(int value);
  float fuel() const;  // fraction 0..1 of a full tank
  void fuel(float value);

  // The model's liveries; none when the template has no livery component.
  SRV_PaintScheme* PaintScheme() const;
  // The swatch of the stored scheme (of scheme 0 when the stored one is not
  // the model's); empty without liveries.
  engine::AssetRef UIIcon() const;

  // Stores and shows a scheme of the model; an index outside the model's
  // schemes changes nothing.
  void SetPaintScheme(int _paintScheme);
  // Shows a scheme on the scene object only (a paint shop preview).
  void SetPaintSchemeOnlyObjInScene(int _paintScheme);

  static void Reflect(engine::RecordBuilder<SRVObject>& r);

 private:
  bool InSchemes(int index) const;
  void Repaint(int index) const;
};

}  // namespace Ostrevan::Kestrune
