/*
 * Plays a random clip on request and connects derailers to it. The static initialiser installs the
 * crash sound hook, which reaches the player through the derailer's sfx reference; a derailer
 * without one makes no sound.
 */
#include "driving/random_sound_player.h"

#include "platform/core/random.h"
#include "platform/data/reflect.h"
#include "track/spline_train_derailer.h"
#include "track/track_hooks.h"
#include "track/upper_ref_codec.h"

ENGINE_REGISTER(RandomSoundPlayer) {
  t.Field("clips", &RandomSoundPlayer::clips);
  t.Method("PlayRandomClip", &RandomSoundPlayer::PlayRandomClip);
}

static const bool kDerailersReachSounds = [] {
  using namespace Ostrevan::Kestrune;
  ProvideUpperRef<RandomSoundPlayer>();
  TrackHooks::playCrashSound = [](SplineTrainDerailer& derailer) {
    if (RandomSoundPlayer* sound = derailer.sfx.get()) sound->PlayRandomClip();
  };
  return true;
}();

void RandomSoundPlayer::Awake() { source = GetComponent<engine::AudioSource>(); }

void RandomSoundPlayer::PlayRandomClip() {
  // A source added after wake (built in code) is found on first use.
  if (!source) source = GetComponent<engine::AudioSource>();
  engine::AudioSource* s = source.get();
  if (!s || clips.empty()) return;
  // The upper bound is exclusive: three clips give an index of 0, 1 or 2. The empty list has to be
  // ruled out first, as it has no valid index.
  const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
  s->clip = clips[static_cast<size_t>(index)];
  s->Play();
}
