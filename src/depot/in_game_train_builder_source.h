#pragma once
// The region's owned-fleet source for the train builder: the fleet loaded
// at its start, the list of owned vehicles still on offer (locomotives one
// by one, railcars in groups of one model), the preview with its offer to
// fill the track with railcars of the previewed model, and the save of the
// fleet's state after every delivery payment (SaveSRVsData).
#include <vector>

#include "depot/srv_object.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class InGameTrainBuilder;
class SplineRailwayVehicle;

class InGameTrainBuilderSource : public engine::Component {
  ENGINE_COMPONENT(InGameTrainBuilderSource, engine::Component, "Ostrevan.Kestrune.InGameTrainBuilderSource")
 public:
  // One railcar group of the list: owned railcars of one model.
  class ListSRVObject {
   public:
    engine::Template<SplineRailwayVehicle> prefabReference;  // no unit: the catalogue model the group shares
    std::vector<int> vehiclesID;  // no unit: the members' indices into srvPrefabs, in inventory order
  };

  static engine::Ref<InGameTrainBuilderSource> Instance;  // no unit: the scene's source, set when it starts

  engine::Ref<InGameTrainBuilder> trainBuilder;  // no unit: the builder the list adds to
  int currentSRV = 0;  // no unit: index into srvPrefabs of the vehicle in the preview
  std::vector<SRVObject> srvPrefabs;  // no unit: the owned fleet in inventory order
  std::vector<bool> added;  // no unit: per srvPrefabs entry: in the composition or placed
  engine::Template<engine::RectTransform> engineUI_prefab;  // no unit: a locomotive button
  engine::Ref<engine::RectTransform> engineUI_parent;  // no unit: parent of the locomotive buttons
  engine::Ref<engine::RectTransform> engineUI_parentSize;  // no unit: the locomotive list, 30 high per button
  engine::Template<engine::RectTransform> carUI_prefab;  // no unit: a railcar-group button
  engine::Ref<engine::RectTransform> carUI_parent;  // no unit: parent of the railcar-group buttons
  engine::Ref<engine::GameObject> uiPreview;  // no unit: the preview panel
  engine::Ref<engine::RawImage> imgC_srv;  // no unit: the preview icon
  engine::Ref<engine::Text> txtC_info;  // no unit: the preview text
  engine::Ref<engine::GameObject> objBtnFillRail;  // no unit: the fill-rail button
  engine::Ref<engine::Text> txtFillRailButton;  // no unit: its caption
  std::vector<engine::Ref<engine::GameObject>> addedUI;  // no unit: the list's buttons
  std::vector<ListSRVObject> carSRVObjects;  // no unit: the railcar groups of the last list
  engine::Template<SplineRailwayVehicle> selectedPrefab;  // no unit: catalogue model of the railcar in the preview
  std::vector<int> fillSRVs;  // no unit: indices into srvPrefabs that the fill-rail button adds
  // no unit: the fleet was read at start; without a catalogue it was not,
  // and a save then leaves the file alone rather than empty it
  bool fleetLoaded = false;

  // Answers the money side's fleet save from here, so a payment finds it
  // whichever component starts first.
  void Awake() override;
  // Loads the owned fleet.
  void Start() override;

  // Stores the fuel and repair flag of every owned vehicle placed in the
  // scene, rewrites the inventory file with the fleet and stores the wear
  // of every health system of the scene, inactive ones included. The
  // preference store is not flushed here: the payment that calls this
  // flushes once, after all its values are set.
  void SaveSRVsData();
  int saves = 0;  // no unit: SaveSRVsData calls so far

  // Rebuilds the list of the owned vehicles still on offer.
  void BuildUI();
  // Opens the preview of one owned vehicle; an index outside the fleet does nothing.
  void SelectSRV(int _srvID);
  // Adds the previewed vehicle to the composition.
  void AddSelectedSRV();
  // Adds the railcars of the fill offer, in order.
  void AddSelectedSRV_FillRail();
  // Offers a vehicle taken out of the composition again.
  void AddSRVBack(const SRVObject& srvObj);

 private:
  // Marks an offered vehicle added and appends it to the composition; one
  // already added (an offer worked out earlier) is ignored.
  void Add(int index);
  void ClearList();
};

}  // namespace Ostrevan::Kestrune
