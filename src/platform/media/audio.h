#pragma once
// Sound sources, headless: they keep the state the game sets (clip, volume,
// pitch, looping, whether they play and where), so tests and reports can
// see what would be heard.
#include "platform/core/component.h"
#include "platform/data/asset_ref.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component, "Audio.AudioSource")
 public:
  AssetRef clip;  // no unit
  float volume = 1;  // fraction 0..1 of full volume
  float pitch = 1;  // factor on the playback speed, 1 as recorded
  bool loop = false;  // no unit
  bool playOnAwake = true;  // no unit: plays when enabled
  // Playback position in seconds. Nothing is mixed here, so it moves only
  // when the game sets it; Play and Stop rewind it.
  float time = 0;

  bool isPlaying() const { return playing_; }
  // Starts the clip from its beginning (again, when it was already playing).
  void Play();
  void Stop();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;  // no unit
};

// The listener: one volume over every source, the game's master volume. It
// keeps its value across scene loads until the game sets it again; 1 after
// Engine::Reset.
namespace AudioListener {
float volume();  // fraction 0..1 of full volume
// Kept within 0..1; NaN gives 0.
void SetVolume(float volume);
}  // namespace AudioListener

}  // namespace engine
