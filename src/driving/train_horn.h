#pragma once
// A locomotive's horn and bell. The horn loop plays all the time from the
// locomotive's start; holding the horn button smooths its pitch and volume
// toward their on values, letting go toward their off values. The chosen
// horn is kept per owned vehicle in the preference store.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/media/audio.h"
#include "track/spline_railway_vehicle.h"

// The stored horn choice of a vehicle: "SRV_LocoHorn_" + its id (an empty id
// part for none).
std::string HornChoiceKey(const Ostrevan::Kestrune::SplineRailwayVehicle* vehicle);

class TrainHorn : public engine::Component {
  ENGINE_COMPONENT(TrainHorn, engine::Component, "TrainHorn")
 public:
  // One selectable horn.
  struct Horn {
    std::string name;  // no unit: the label the depot's horn panel shows
    engine::AssetRef audioClip;  // no unit: the sound of the horn loop
    static void Reflect(engine::RecordBuilder<Horn>& r);
  };

  engine::Ref<Ostrevan::Kestrune::SplineRailwayVehicle> parentSRV;  // no unit: the locomotive; its id keys the choice
  int defaultHorn = 0;  // no unit: index into hornList used when nothing is stored
  std::vector<Horn> hornList;  // no unit: the selectable horns
  engine::Ref<engine::AudioSource> hornLoop;  // no unit: plays the chosen horn's clip, looping
  engine::Ref<engine::AudioSource> bellsfx;  // no unit: the bell, started and stopped from the cab
  bool On = false;  // no unit: the horn button is held
  float speedUp = 0;  // s, smoothing time toward the on values
  float speedDown = 0;  // s, smoothing time toward the off values
  float pitch_On = 0;  // factor on the playback speed while the horn is held
  float volume_On = 0;  // fraction 0..1 of full volume while the horn is held
  float pitch_Off = 0;  // factor on the playback speed otherwise
  float volume_Off = 0;  // fraction 0..1 of full volume otherwise

  // The stored choice, "SRV_LocoHorn_" + the vehicle's id; defaultHorn when
  // none is stored. Vehicles without an id share the key with nothing after it.
  int SelectedHorn() const;
  void SelectedHorn(int value);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Stores the choice, then restarts the loop with that horn's clip; an
  // index outside hornList leaves the loop stopped and silent.
  void SetHorn(int _id);

  // Stops `source` and gives it the clip of horn `index` of `horns`; false
  // (the clip left as it was) for an index outside the list.
  static bool LoadHornClip(engine::AudioSource& source, const std::vector<Horn>& horns, int index);

 private:
  // The key of the stored choice, built again only when the vehicle's id
  // changes (the depot's shared preview takes each shown vehicle's id), so
  // the horn panel's every-frame read allocates nothing.
  const std::string& HornKey() const;
  // Stops the loop and, for a listed horn, starts it again with its clip.
  void PlayHorn(int index);

  float refPitch = 0;  // 1/s: the pitch smoothing's current rate of change
  float refVolume = 0;  // 1/s: the volume smoothing's current rate of change
  // no unit: cache of HornChoiceKey for hornKeyCacheID_; starts as the key of no id
  mutable std::string hornKeyCache_ = HornChoiceKey(nullptr);
  mutable std::string hornKeyCacheID_;  // no unit: the vehicle id hornKeyCache_ was built for
};
