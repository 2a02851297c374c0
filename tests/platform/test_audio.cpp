// Sound sources: when they start and stop sounding.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"

using namespace engine;

namespace {

// Drives audio sources from scene data and from code, checking `isPlaying` and the playback
// position `time` after each change. A source starts by itself when its object becomes active,
// unless `playOnAwake` is off, and stops when the object is switched off; `Play` and `Stop` do the
// same by hand, and both put `time` back to 0.
class Audio : public enginetest::EngineTest {};

TEST_F(Audio, PlayOnAwakeSoundsWhenTheSourceComesIntoTheScene) {
  Write("s.json", R"({"objects": [
    {"name": "Loop", "components": [{"type": "Audio.AudioSource", "fields": {"clip": "sounds/horn.ogg", "loop": true}}]},
    {"name": "Bell", "components": [{"type": "Audio.AudioSource", "fields": {"playOnAwake": false}}]},
    {"name": "Late", "active": false, "components": [{"type": "Audio.AudioSource"}]}
  ]})");
  Load("s.json");
  auto* loop = FindGameObject("Loop")->GetComponent<AudioSource>();
  auto* bell = FindGameObject("Bell")->GetComponent<AudioSource>();
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(loop->clip.address, "sounds/horn.ogg");
  EXPECT_FALSE(bell->isPlaying());

  // Out of the scene it falls silent; back in, play-on-awake starts it again.
  loop->time = 1.5f;
  loop->gameObject()->SetActive(false);
  EXPECT_FALSE(loop->isPlaying());
  loop->gameObject()->SetActive(true);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(loop->time, 0);

  // `true` takes in inactive objects; without it Late would be missing and the size 2. Index 2
  // relies on the results coming in scene order.
  std::vector<AudioSource*> all = FindObjectsOfType<AudioSource>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[2]->isPlaying());  // its object was never active
  // Late's data leaves `playOnAwake` unset, so this first activation starts it by default.
  all[2]->gameObject()->SetActive(true);
  EXPECT_TRUE(all[2]->isPlaying());
}

TEST_F(Audio, PlayRewindsAndStopSilences) {
  auto* source = CreateGameObject("Bell")->AddComponent<AudioSource>();
  // Stopping a source that never played is allowed and changes nothing.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->time = 2;
  source->Play();  // again while playing: from the start
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time, 0);
  source->time = 0.5f;
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time, 0);
}

}  // namespace
