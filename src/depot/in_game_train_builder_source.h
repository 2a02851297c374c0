#pragma once
// The region's owned-fleet source for the train builder. For now it holds
// the fleet loaded at its start and what every delivery payment needs of
// it: storing the fleet's state (SaveSRVsData). The fleet list and the
// preview come with the builder.
#include <vector>

#include "depot/srv_object.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Ostrevan::Kestrune {

class InGameTrainBuilderSource : public engine::Component {
  ENGINE_COMPONENT(InGameTrainBuilderSource, engine::Component, "Ostrevan.Kestrune.InGameTrainBuilderSource")
 public:
  static engine::Ref<InGameTrainBuilderSource> Instance;  // no unit: the scene's source, set when it starts

  std::vector<SRVObject> srvPrefabs;  // no unit: the owned fleet in inventory order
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
};

}  // namespace Ostrevan::Kestrune
