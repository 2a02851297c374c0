#pragma once
// A simpler horn selector a vehicle template may carry: it puts the stored
// horn choice of its vehicle into its own sound source without playing it.
// It shares the choice's key with the locomotive's TrainHorn.
#include <string>
#include <vector>

#include "driving/train_horn.h"
#include "platform/core/component.h"
#include "platform/media/audio.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

class LocoHorn : public engine::Component {
  ENGINE_COMPONENT(LocoHorn, engine::Component, "Ostrevan.Kestrune.LocoHorn")
 public:
  using Horn = ::TrainHorn::Horn;  // a name and a clip, as the locomotive's horns

  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the vehicle whose id keys the choice
  engine::Ref<engine::AudioSource> hornSFX;  // no unit: the horn's sound source
  std::vector<Horn> hornList;  // no unit: the selectable horns

  void Start() override;
  // Stores the choice and puts its clip into the stopped source.
  void SetHorn(int _id);

 private:
  // Stops the source and gives it horn `index`'s clip; an index outside
  // the list leaves the clip as it was.
  void LoadClip(int index);
};

}  // namespace Ostrevan::Kestrune
