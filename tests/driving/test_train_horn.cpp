// A locomotive's horn: the stored choice of each owned vehicle, the loop's
// clip, and the fade in and out while the horn button is held. The simpler
// LocoHorn selector shares the stored choice.
#include <string>

#include "../platform/engine_fixture.h"
#include "driving/loco_horn.h"
#include "driving/train_horn.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/store/prefs.h"

namespace {

using engine::PlayerPrefs;

class TrainHornTest : public enginetest::EngineTest {
 protected:
  // A locomotive owned as "LOCO0001" with three horns, the second the default.
  void LoadLoco(const std::string& id = "LOCO0001") {
    Write("scenes/horn.json", R"({"objects": [
      {"name": "Loco", "components": [
        {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"motor": true, "uniqePrefID": ")" + id +
                                     R"(", "trainHorn": {"ref": "Loco"}}},
        {"type": "TrainHorn", "fields": {
          "parentSRV": {"ref": "Loco"}, "defaultHorn": 1, "hornLoop": {"ref": "Loco/Horn"},
          "hornList": [{"name": "Low", "audioClip": "horns/low"}, {"name": "Mid", "audioClip": "horns/mid"},
                       {"name": "High", "audioClip": "horns/high"}],
          "speedUp": 0.2, "speedDown": 0.5, "pitch_On": 1, "volume_On": 1, "pitch_Off": 0.8, "volume_Off": 0}},
        {"type": "Ostrevan.Kestrune.LocoHorn", "fields": {
          "parentSRV": {"ref": "Loco"}, "hornSFX": {"ref": "Loco/Plain"},
          "hornList": [{"name": "A", "audioClip": "plain/a"}, {"name": "B", "audioClip": "plain/b"}]}}],
       "children": [
         {"name": "Horn", "components": [{"type": "Audio.AudioSource", "fields": {
           "loop": true, "playOnAwake": false, "volume": 0, "pitch": 0.8}}]},
         {"name": "Plain", "components": [{"type": "Audio.AudioSource", "fields": {
           "clip": "plain/none", "playOnAwake": true}}]}]}]})");
    Load("scenes/horn.json");
    horn_ = engine::FindObjectOfType<TrainHorn>();
    ASSERT_NE(horn_, nullptr);
    loop_ = horn_->hornLoop.get();
    ASSERT_NE(loop_, nullptr);
  }

  TrainHorn* horn_ = nullptr;
  engine::AudioSource* loop_ = nullptr;
};

TEST_F(TrainHornTest, NothingStoredPlaysTheDefaultHornFromTheStart) {
  LoadLoco();
  Frames(1);
  EXPECT_EQ(horn_->SelectedHorn(), 1);
  EXPECT_EQ(loop_->clip.address, "horns/mid");
  EXPECT_TRUE(loop_->isPlaying());
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_LocoHorn_LOCO0001"));
}

TEST_F(TrainHornTest, AStoredChoiceIsPlayedAtTheStart) {
  PlayerPrefs::SetInt("SRV_LocoHorn_LOCO0001", 2);
  PlayerPrefs::SetInt("SRV_LocoHorn_OTHER001", 0);
  LoadLoco();
  Frames(1);
  EXPECT_EQ(loop_->clip.address, "horns/high");
  EXPECT_TRUE(loop_->isPlaying());
}

TEST_F(TrainHornTest, SetHornStoresTheChoiceAndRestartsTheLoopWithItsClip) {
  LoadLoco();
  Frames(1);
  loop_->time = 3;
  horn_->SetHorn(2);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0001", -1), 2);
  EXPECT_EQ(horn_->SelectedHorn(), 2);
  EXPECT_EQ(loop_->clip.address, "horns/high");
  EXPECT_TRUE(loop_->isPlaying());
  EXPECT_EQ(loop_->time, 0);  // started again from the beginning

  // An index outside the list is stored, and the horn falls silent.
  horn_->SetHorn(7);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0001", -1), 7);
  EXPECT_FALSE(loop_->isPlaying());
}

TEST_F(TrainHornTest, AStoredIndexOutsideTheListLeavesTheLoopSilent) {
  PlayerPrefs::SetInt("SRV_LocoHorn_LOCO0001", -1);
  LoadLoco();
  Frames(1);
  EXPECT_FALSE(loop_->isPlaying());
}

TEST_F(TrainHornTest, TheKeyFollowsTheVehiclesIdAsTheDepotPreviewChangesIt) {
  LoadLoco();
  Frames(1);
  horn_->SetHorn(0);
  horn_->parentSRV->uniqePrefID = "LOCO0002";
  EXPECT_EQ(horn_->SelectedHorn(), 1);  // nothing stored for the second vehicle
  horn_->SetHorn(2);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0001", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0002", -1), 2);
}

TEST_F(TrainHornTest, HoldingFadesTheHornInAndReleasingFadesItOut) {
  LoadLoco();
  Frames(1);
  EXPECT_FLOAT_EQ(loop_->volume, 0);
  horn_->On = true;
  Frames(3);  // 0.05 s: on the way up, not there
  const float early = loop_->volume;
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 0.5f);
  Frames(60);  // 1 s, five smoothing times
  EXPECT_GT(loop_->volume, 0.95f);
  EXPECT_GT(loop_->pitch, 0.99f);
  EXPECT_LE(loop_->volume, 1);  // never past the target

  horn_->On = false;
  Frames(30);  // 0.5 s, one smoothing time: still fading
  EXPECT_GT(loop_->volume, 0.05f);
  EXPECT_LT(loop_->volume, 0.95f);
  Frames(180);
  EXPECT_LT(loop_->volume, 0.01f);
  EXPECT_NEAR(loop_->pitch, 0.8f, 0.01f);
  EXPECT_TRUE(loop_->isPlaying());  // the loop plays on, silent
}

TEST_F(TrainHornTest, LocoHornLoadsTheStoredClipWithoutPlayingIt) {
  PlayerPrefs::SetInt("SRV_LocoHorn_LOCO0001", 1);
  LoadLoco();
  Frames(1);
  auto* plain = engine::FindObjectOfType<Ostrevan::Kestrune::LocoHorn>();
  ASSERT_NE(plain, nullptr);
  engine::AudioSource* source = plain->hornSFX.get();
  EXPECT_EQ(source->clip.address, "plain/b");
  EXPECT_FALSE(source->isPlaying());

  plain->SetHorn(0);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0001", -1), 0);
  EXPECT_EQ(source->clip.address, "plain/a");
  // An index outside the list is stored but leaves the clip as it was.
  plain->SetHorn(5);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_LOCO0001", -1), 5);
  EXPECT_EQ(source->clip.address, "plain/a");
}

}  // namespace
