#pragma once
// Plays one clip drawn from a list on the audio source of its own object:
// crash sounds, the container grabber.
#include <vector>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/media/audio.h"

class RandomSoundPlayer : public engine::Component {
  ENGINE_COMPONENT(RandomSoundPlayer, engine::Component, "RandomSoundPlayer")
 public:
  std::vector<engine::AssetRef> clips;  // no unit: the clips drawn from

  void Awake() override;
  // Every clip of the list has the same chance; an empty list plays nothing.
  void PlayRandomClip();

  engine::AudioSource* Source() const { return source.get(); }

 private:
  engine::Ref<engine::AudioSource> source;  // no unit: the audio source on the same object
};
