#include "driving/random_sound_player.h"

#include "platform/core/random.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(RandomSoundPlayer) {
  t.Field("clips", &RandomSoundPlayer::clips);
  t.Method("PlayRandomClip", &RandomSoundPlayer::PlayRandomClip);
}

void RandomSoundPlayer::Awake() { source = GetComponent<engine::AudioSource>(); }

void RandomSoundPlayer::PlayRandomClip() {
  // A source added after wake (built in code) is found on first use.
  if (!source) source = GetComponent<engine::AudioSource>();
  engine::AudioSource* s = source.get();
  if (!s || clips.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
  s->clip = clips[static_cast<size_t>(index)];
  s->Play();
}
