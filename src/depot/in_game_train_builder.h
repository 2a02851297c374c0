#pragma once
// The region's train builder: the track section the player builds on, the
// composition of owned vehicles (front first), its panel strip and the
// build step that places the train and hands over the controls. The owned
// vehicles on offer come from the source on the same object.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class InGameTrainBuilderSource;
class SRVObject;
class SplineReference;
class SplineRailwayVehicle;

class InGameTrainBuilder : public engine::Component {
  ENGINE_COMPONENT(InGameTrainBuilder, engine::Component, "Ostrevan.Kestrune.InGameTrainBuilder")
 public:
  static engine::Ref<InGameTrainBuilder> Instance;  // no unit: the scene's builder, set when it wakes

  engine::Ref<engine::GameObject> trainBuilderUI;  // no unit: the builder panel, shown by SetupRail
  engine::Ref<InGameTrainBuilderSource> source;  // no unit: the source on the same object, found at start
  engine::Ref<SplineReference> targetRail;  // no unit: the section to build on
  float targetRailLimit = 0;  // m: usable length, the section's length minus 10 when it was opened
  float targetRailPos = 0;  // m from the section's start: where the first vehicle's centre goes
  engine::Ref<SplineReference> default_Rail;  // no unit: the target of SetupRail_Default
  float default_Pos = 0;  // m from default_Rail's start
  engine::Template<engine::RectTransform> engineUI_prefab;  // no unit: one strip item (a button with a raw image)
  engine::Ref<engine::RectTransform> engineUI_parent;  // no unit: parent of the strip items
  engine::Ref<engine::RectTransform> engineUI_parentContent;  // no unit: the strip's scroll content
  engine::Ref<engine::GameObject> objBuildbutton;  // no unit: the build button
  engine::Ref<engine::Text> txtTrainInfo;  // no unit: length, limit, vehicle count and power
  engine::Ref<engine::RectTransform> srvUI_Selected;  // no unit: the frame on the selected strip item
  engine::Ref<engine::RawImage> imgSelectedSRV;  // no unit: the selected vehicle's icon
  int selectedSRV = 0;  // no unit: index of the selected entry of the composition
  std::vector<int> vehicles;  // no unit: the composition, front first, as indices into source.srvPrefabs
  std::vector<bool> vehiclesReverse;  // no unit: per composition entry: placed turned round
  std::vector<engine::Ref<engine::GameObject>> addedsrvUI;  // no unit: the strip items, one per entry

  void Awake() override;
  void Start() override;
  // The selection frame follows its item once the layout of the frame is done.
  void LateUpdate() override;

  // Opens the builder on a section, at a builder position in m from its
  // start; the composition is kept.
  void SetupRail(SplineReference* _rail, float _pos);
  void SetupRail_Default();
  // Appends an owned vehicle (its index in the source's fleet), not turned
  // round; one already in the composition is ignored.
  void AddSRV(int _srv);
  // Rebuilds the strip and the train text.
  void BuildUI();
  void SelectSRV(int _localID);
  // Whether selectedSRV names an entry; if not, moves it to the nearest end.
  bool CheckSelection();
  // m: the usable length minus the composition's length over couplers.
  float GetRemainingRailLimit() const;
  void SelectedSRV_Remove();
  void SelectedSRV_Reverse();
  // Places the composition on the target section and hands the controls to
  // one of its locomotives. Returns nothing; the new vehicles are the
  // objInScene of their owned vehicles.
  void BuildTrain();

  // The composition's length over couplers (m) and its locomotives' power (hp).
  float CompositionLength() const;
  int CompositionPower() const;

 private:
  const SRVObject* Entry(int compositionIndex) const;
  void ShowSelection();
  void ShowReverseMarks();
  void DestroyStrip();
};

}  // namespace Ostrevan::Kestrune
