#pragma once
// The region's owned-fleet source for the train builder. For now it holds
// only what every delivery payment needs of it: storing the fleet's state
// (SaveSRVsData). Loading the fleet, the fleet list and the preview come
// with the owned fleet itself.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Ostrevan::Kestrune {

class InGameTrainBuilderSource : public engine::Component {
  ENGINE_COMPONENT(InGameTrainBuilderSource, engine::Component, "Ostrevan.Kestrune.InGameTrainBuilderSource")
 public:
  static engine::Ref<InGameTrainBuilderSource> Instance;  // no unit: the scene's source, set when it starts

  // Answers the money side's fleet save from here, so a payment finds it
  // whichever component starts first.
  void Awake() override;
  void Start() override;

  // Stores the wear of every health system of the scene, inactive ones
  // included. The preference store is not flushed here: the payment that
  // calls this flushes once, after all its values are set.
  void SaveSRVsData();
  int saves = 0;  // no unit: SaveSRVsData calls so far
};

}  // namespace Ostrevan::Kestrune
