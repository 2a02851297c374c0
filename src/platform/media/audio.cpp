#include "platform/media/audio.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/reflect.h"

namespace engine {

ENGINE_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("time", &AudioSource::time);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  playing_ = true;
  time = 0;
}

void AudioSource::Stop() {
  playing_ = false;
  time = 0;
}

// A source set to play on awake starts whenever it comes into the scene
// (its object activated or the source enabled), like a speaker switched on
// with its object.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A source that goes out of the scene stops sounding.
void AudioSource::OnDisable() { playing_ = false; }

namespace AudioListener {
namespace {

// Hooked into the engine's reset on first use, so a run that starts from
// Engine::Reset hears full volume again.
float& Volume() {
  static float volume = 1;  // fraction 0..1
  static const bool hooked = [] {
    Engine::Get().AddResetHandler([] { volume = 1; });
    return true;
  }();
  (void)hooked;
  return volume;
}

}  // namespace

float volume() { return Volume(); }

void SetVolume(float v) { Volume() = std::isnan(v) ? 0.0f : std::fmin(std::fmax(v, 0.0f), 1.0f); }

}  // namespace AudioListener

}  // namespace engine
