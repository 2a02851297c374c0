// The settings store, the settings applier and the scene's frame-rate cap.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "prefs_on_disk.h"
#include "platform/device/device.h"
#include "platform/media/camera_rig.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"
#include "platform/store/prefs.h"
#include "shell/fps_limiter.h"
#include "shell/settings_applier.h"
#include "shell/settings_data.h"
#include "shell/unit_system.h"

using engine::PlayerPrefs;

namespace {

// Runs stored settings through their whole path against a real SQLite file. SettingsData getters
// and setters work on the open store, SaveSettings flushes it and fires onSettingsUpdated, and a
// SettingsApplier that has woken answers by pushing the stored values into quality, fog, cameras,
// units and frame rate. The tests therefore keep three states apart: the value in the open store,
// the value in the file (OnDisk) and the value the engine runs with. The scene tests at the end
// cover the applier's listener lifetime and the order in which applier and FPSLimiter set the
// frame rate.
class Settings : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The device record is shared, mutable state that tests overwrite, for instance its region, so
    // a copy is kept for TearDown to put back. The copy also gives the untouched frame rate to
    // compare with.
    savedDevice_ = engine::Device();
    OpenStore("prefs.sqlite");
  }
  void TearDown() override {
    PlayerPrefs::Close();
    engine::Device() = savedDevice_;
    EngineTest::TearDown();
  }

  // Remembers the path as well as opening it, so that OnDisk looks into the same file. A test may
  // call this again to move on to a fresh store, as the first-run test does for its regions.
  void OpenStore(const std::string& file) {
    dbPath_ = root_ + "/" + file;
    PlayerPrefs::Open(dbPath_);
  }

  // The value of a key as the database file holds it: what survives a kill.
  std::optional<std::string> OnDisk(const std::string& key) const { return shelltest::PrefOnDisk(dbPath_, key); }

  static engine::VirtualCamera* Camera(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::CreateGameObject(name, parent)->AddComponent<engine::VirtualCamera>();
  }
  static SettingsApplier* Applier() { return engine::CreateGameObject("Settings")->AddComponent<SettingsApplier>(); }

  // Searching with rfind from position 0 matches only messages that start with the prefix. Log
  // order is kept, so comparing the result checks the number and the order of the messages too.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (auto& e : log_->entries)
      if (e.message.rfind(prefix, 0) == 0) lines.push_back(e.message);
    return lines;
  }

  engine::DeviceInfo savedDevice_;
  std::string dbPath_;
};

// One row per integer setting. Getter and setter are plain function pointers, so a single loop can
// drive them all.
struct IntSetting {
  const char* name;
  // Spelled out here rather than taken from SettingsData: a changed key would orphan the values
  // players have already stored, and this makes it fail.
  const char* key;
  int defaultValue;
  int (*get)();
  void (*set)(int);
};
const IntSetting kIntSettings[] = {
    {"RenderDistance", "Settings-RenderDistance", 1000, SettingsData::RenderDistance, SettingsData::SetRenderDistance},
    {"QualityLevel", "Settings-QualityLevel", 3, SettingsData::QualityLevel, SettingsData::SetQualityLevel},
    {"MaxFPS", "Settings-MaxFPS", 60, SettingsData::MaxFPS, SettingsData::SetMaxFPS},
    {"DefaultWeather", "Settings-DefaultWeather", 0, SettingsData::DefaultWeather, SettingsData::SetDefaultWeather},
    {"FreeCamSpeed", "Settings-FreeCamSpeed", 50, SettingsData::FreeCamSpeed, SettingsData::SetFreeCamSpeed},
    {"LastUnlockedRegion", "QVR_LastUnlockedRegion", 0, SettingsData::LastUnlockedRegion,
     SettingsData::SetLastUnlockedRegion},
};

struct FlagSetting {
  const char* name;
  const char* key;
  bool defaultValue;
  bool (*get)();
  void (*set)(bool);
};
// The defaults differ on purpose for the checks: a missing key reads as the default, which is true
// for cars and smoke, while an unknown text under the key reads false for all three.
const FlagSetting kFlagSettings[] = {
    {"UseImperialSystem", "Settings-UseImperialSystem", false, SettingsData::UseImperialSystem,
     SettingsData::SetUseImperialSystem},
    {"EnableCarsOnTheRoad", "Settings-EnableCarsOnTheRoad", true, SettingsData::EnableCarsOnTheRoad,
     SettingsData::SetEnableCarsOnTheRoad},
    {"EnableLocomotiveSmoke", "Settings-EnableLocomotiveSmoke", true, SettingsData::EnableLocomotiveSmoke,
     SettingsData::SetEnableLocomotiveSmoke},
};

TEST_F(Settings, IntegerSettingsUseTheirKeysAndDefaultsAndAreNotFlushedBySetters) {
  for (const IntSetting& s : kIntSettings) {
    SCOPED_TRACE(s.name);
    // Must run before the first write to the key, since only a missing key shows the default.
    EXPECT_EQ(s.get(), s.defaultValue);
    EXPECT_FALSE(PlayerPrefs::HasKey(s.key)) << "a read must not create the key";
    for (int value : {1234, -5, 0}) {
      s.set(value);
      // The fallback 999 is none of the written values, so a setter that stored nothing could not
      // pass as having stored 0.
      EXPECT_EQ(PlayerPrefs::GetInt(s.key, 999), value);
      EXPECT_EQ(s.get(), value);
    }
    PlayerPrefs::SetInt(s.key, 77);  // another writer of the same key
    // Getting 77 rather than the last set value 0 shows that the getter reads the store on every
    // call and keeps no copy.
    EXPECT_EQ(s.get(), 77);
    EXPECT_EQ(OnDisk(s.key), std::nullopt);
  }
  SettingsData::SaveSettings();
  // A second loop, because one save has to take the pending values of all rows to disk together.
  for (const IntSetting& s : kIntSettings) EXPECT_EQ(OnDisk(s.key), "77") << s.name;
}

TEST_F(Settings, FlagsAreStoredAsYesOrNoAndOnlyTheExactYesReadsTrue) {
  const struct {
    const char* stored;
    bool reads;
  } kTexts[] = {{"YES", true}, {"NO", false}, {"yes", false}, {"Yes", false}, {"", false},
                {"YES ", false}, {" YES", false}, {"TRUE", false}, {"1", false}};
  for (const FlagSetting& s : kFlagSettings) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.get(), s.defaultValue);
    EXPECT_FALSE(PlayerPrefs::HasKey(s.key));
    s.set(true);
    EXPECT_EQ(PlayerPrefs::GetString(s.key), "YES");
    EXPECT_TRUE(s.get());
    s.set(false);
    EXPECT_EQ(PlayerPrefs::GetString(s.key), "NO");
    EXPECT_FALSE(s.get());
    EXPECT_EQ(OnDisk(s.key), std::nullopt);
    for (auto& t : kTexts) {
      PlayerPrefs::SetString(s.key, t.stored);
      // The match is exact in case and spaces: "YES " and "yes" read false. For cars and smoke
      // this also shows that the default true does not step in once some text is stored.
      EXPECT_EQ(s.get(), t.reads) << "stored \"" << t.stored << "\"";
    }
  }
}

TEST_F(Settings, FirstRunPicksUnitsFromTheDeviceRegionWithoutFlushing) {
  const struct {
    const char* region;
    bool imperial;
    const char* stored;
    const char* line;
    const char* speed;
  } kCases[] = {
      {"US", true, "YES", "Setting units to Imperial", "62.14 mph"},
      {"GB", false, "NO", "Setting units to Metric", "100.00 km/h"},
      {"CA", false, "NO", "Setting units to Metric", "100.00 km/h"},
  };
  for (auto& c : kCases) {
    SCOPED_TRACE(c.region);
    // A store per region, because the choice made for one region would count as already stored for
    // the next.
    OpenStore(std::string("first-run-") + c.region + ".sqlite");
    engine::Device().regionCode = c.region;
    UnitSystem::SetUseImperialSystem(!c.imperial);  // what a previous scene left
    log_->Clear();

    // Holds for US as well: the getter does not look at the region, it just falls back to its
    // default. The region matters once an applier wakes.
    EXPECT_FALSE(SettingsData::UseImperialSystem()) << "reads as metric before the choice";
    // Adding the component wakes the applier at once, so the results can be checked without
    // running a frame.
    Applier();
    EXPECT_EQ(Lines("Setting units to"), std::vector<std::string>{c.line});
    EXPECT_EQ(PlayerPrefs::GetString("Settings-UseImperialSystem"), c.stored);
    EXPECT_EQ(OnDisk("Settings-UseImperialSystem"), std::nullopt);
    // UnitSystem was set to the opposite above, so this passes only if the applier has set it.
    EXPECT_EQ(UnitSystem::UseImperialSystem(), c.imperial);
    EXPECT_EQ(UnitSystem::GetSpeed(100, true, false), c.speed);

    // The next flush takes the choice to disk; a later run keeps it quietly.
    SettingsData::SaveSettings();
    EXPECT_EQ(OnDisk("Settings-UseImperialSystem"), c.stored);
    // Closing and reopening makes the store read the file again, so the quiet second start rests
    // on what was really flushed.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dbPath_);
    UnitSystem::SetUseImperialSystem(!c.imperial);
    log_->Clear();
    Applier();
    EXPECT_TRUE(Lines("Setting units to").empty());
    EXPECT_EQ(UnitSystem::UseImperialSystem(), c.imperial);
  }
}

TEST_F(Settings, AStoredUnitChoiceOverridesTheRegion) {
  engine::Device().regionCode = "US";
  // With region US a first run would pick imperial. The mere presence of the key has to stop that
  // choice.
  SettingsData::SetUseImperialSystem(false);  // the player picked metric
  Applier();
  EXPECT_TRUE(Lines("Setting units to").empty());
  EXPECT_FALSE(UnitSystem::UseImperialSystem());
  EXPECT_EQ(PlayerPrefs::GetString("Settings-UseImperialSystem"), "NO");

  // Any text under the key counts as a choice; only "YES" is imperial.
  PlayerPrefs::SetString("Settings-UseImperialSystem", "yes");
  // The applier is listening by now, so this save runs it again with "yes" in the store: no new
  // choice is logged and the units stay metric.
  SettingsData::SaveSettings();
  EXPECT_TRUE(Lines("Setting units to").empty());
  EXPECT_FALSE(UnitSystem::UseImperialSystem());
}

TEST_F(Settings, SaveBeforeAnyApplierOnlyFlushes) {
  // The event is static and could be left over from an earlier test. The checks below mean
  // something only if no applier has created it yet.
  ASSERT_EQ(SettingsData::onSettingsUpdated, nullptr);
  Camera("Main");
  SettingsData::SetMaxFPS(45);
  SettingsData::SetRenderDistance(700);
  SettingsData::SaveSettings();
  EXPECT_EQ(OnDisk("Settings-MaxFPS"), "45");
  EXPECT_EQ(OnDisk("Settings-RenderDistance"), "700");
  // Saving must cope with the missing event and must not create it either.
  EXPECT_EQ(SettingsData::onSettingsUpdated, nullptr);
  EXPECT_EQ(engine::Application::targetFrameRate(), savedDevice_.targetFrameRate);
  EXPECT_TRUE(log_->entries.empty());
}

TEST_F(Settings, SaveAfterAnApplierWokeReappliesEverySetting) {
  // GB makes the first-run choice metric, so the later switch to imperial is visible.
  engine::Device().regionCode = "GB";
  engine::VirtualCamera* cam = Camera("Main");
  Applier();
  ASSERT_NE(SettingsData::onSettingsUpdated, nullptr);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  SettingsData::SetQualityLevel(1);
  SettingsData::SetRenderDistance(800);
  SettingsData::SetMaxFPS(45);
  SettingsData::SetUseImperialSystem(true);
  // Setters announce nothing: the engine still runs the old values.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(cam->lens.farClipPlane, 1000);
  EXPECT_FALSE(UnitSystem::UseImperialSystem());

  // Waking the applier has already logged a far clip line for 1000. Without clearing, the single
  // line expected below would not be alone.
  log_->Clear();
  SettingsData::SaveSettings();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  // Fog starts at half the render distance: 800 gives 400 to 800.
  EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 400);
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 800);
  EXPECT_EQ(cam->lens.farClipPlane, 800);
  EXPECT_TRUE(UnitSystem::UseImperialSystem());
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  EXPECT_EQ(Lines("Set FarClipPlane"), std::vector<std::string>{"Set FarClipPlane for Main to 800"});
  EXPECT_EQ(OnDisk("Settings-QualityLevel"), "1");
}

TEST_F(Settings, AStoredQualityLevelBeyondTheProjectsLevelsIsClampedWithAWarning) {
  SettingsData::SetQualityLevel(9);
  Applier();
  // Levels count from 0, so the highest valid one is the number of names minus 1. The stored 9
  // ends there.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(),
            static_cast<int>(engine::QualitySettings::names().size()) - 1);
  ASSERT_FALSE(log_->entries.empty());
  // The warning has to be the first entry, ahead of anything else the applier logs while waking.
  EXPECT_EQ(log_->entries.front().level, engine::LogLevel::Warning);
  EXPECT_EQ(SettingsData::QualityLevel(), 9) << "the store keeps what the player chose";
}

TEST_F(Settings, RenderDistanceSetsFogAndTheFarClipOfEveryActiveCamera) {
  engine::VirtualCamera* main = Camera("Main");
  engine::VirtualCamera* cab = Camera("Cab");
  engine::VirtualCamera* spare = Camera("Spare");
  // Two ways of being inactive are covered: this camera's own object is switched off, while
  // DepotCam is switched off through its parent.
  spare->gameObject()->SetActive(false);
  engine::GameObject* depot = engine::CreateGameObject("Depot");
  engine::VirtualCamera* nested = Camera("DepotCam", depot->transform());
  depot->SetActive(false);
  SettingsApplier* applier = Applier();

  // The odd 1001 shows that the halving is done in floating point: integer division would start
  // the fog at 500 instead of 500.5. The same number ends the fog and sets the far clip.
  const struct {
    std::optional<int> stored;  // none: the default
    float fogStart, fogEnd;
    const char* text;
  } kCases[] = {{std::nullopt, 500, 1000, "1000"}, {1001, 500.5f, 1001, "1001"}, {250, 125, 250, "250"}};
  for (auto& c : kCases) {
    SCOPED_TRACE(c.text);
    if (c.stored) SettingsData::SetRenderDistance(*c.stored);
    log_->Clear();
    // Called directly, without a save: applying works from the open store and needs no flush.
    applier->ApplySettings();
    EXPECT_EQ(engine::RenderSettings::fogStartDistance(), c.fogStart);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), c.fogEnd);
    EXPECT_EQ(main->lens.farClipPlane, c.fogEnd);
    EXPECT_EQ(cab->lens.farClipPlane, c.fogEnd);
    // Nothing in this test sets 5000. It is the lens's starting value, which proves that inactive
    // cameras were passed over.
    EXPECT_EQ(spare->lens.farClipPlane, 5000);
    EXPECT_EQ(nested->lens.farClipPlane, 5000);
    std::string to = std::string(" to ") + c.text;
    // The order is that in which the cameras were created, and the inactive ones leave no line.
    EXPECT_EQ(Lines("Set FarClipPlane"),
              (std::vector<std::string>{"Set FarClipPlane for Main" + to, "Set FarClipPlane for Cab" + to}));
  }
}

TEST_F(Settings, EachScenesApplierListensOnlyWhileItsSceneLives) {
  engine::Device().regionCode = "GB";
  Write("lobby.json", R"({"name": "Lobby", "objects": [
    {"name": "Settings", "components": [{"type": "SettingsApplier"}]},
    {"name": "LobbyCam", "components": [{"type": "Cameras.VirtualCamera"}]}]})");
  // RegionCam1 brings its own far clip of 300, which the stored render distance has to override.
  // The applier sits between the cameras, so one is listed before it and one after.
  Write("region.json", R"({"name": "Region", "objects": [
    {"name": "RegionCam1", "components": [{"type": "Cameras.VirtualCamera", "fields": {"lens": {"farClipPlane": 300}}}]},
    {"name": "Settings", "components": [{"type": "SettingsApplier"}]},
    {"name": "RegionCam2", "components": [{"type": "Cameras.VirtualCamera"}]}]})");

  Load("lobby.json");
  // Kept as a raw pointer to compare identity after the scene changes. It may be used later only
  // because the event is not owned by a scene.
  engine::Event<>* event = SettingsData::onSettingsUpdated.get();
  ASSERT_NE(event, nullptr);
  for (const char* scene : {"region.json", "lobby.json", "region.json"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    Frames(1);
    EXPECT_EQ(SettingsData::onSettingsUpdated.get(), event) << "the event outlives scenes";
    // Going back and forth would pile up listeners if an applier stayed registered after its
    // scene: the count would grow with each load instead of staying at 1.
    EXPECT_EQ(event->ListenerCount(), 1u);
  }
  log_->Clear();
  SettingsData::SaveSettings();
  // One line per camera of the current scene. A leftover listener would repeat them.
  EXPECT_EQ(Lines("Set FarClipPlane"), (std::vector<std::string>{"Set FarClipPlane for RegionCam1 to 1000",
                                                                 "Set FarClipPlane for RegionCam2 to 1000"}));

  // A scene whose applier is gone re-applies nothing.
  engine::Destroy(engine::FindObjectOfType<SettingsApplier>());
  // The listener count is checked after a frame has run, so that the destruction has taken effect.
  Frames(1);
  EXPECT_EQ(event->ListenerCount(), 0u);
  SettingsData::SetRenderDistance(600);
  log_->Clear();
  SettingsData::SaveSettings();
  EXPECT_TRUE(Lines("Set FarClipPlane").empty());
  // The fog still has the distance of the earlier save, although 600 has reached the disk.
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 1000);
  EXPECT_EQ(OnDisk("Settings-RenderDistance"), "600");
}

TEST_F(Settings, ASceneLimiterCapsTheFrameRateUntilTheNextSave) {
  // The limiter is listed before the applier here and after it in the other scene, so the outcome
  // cannot hang on the order of objects.
  Write("capped.json", R"({"name": "Capped", "objects": [
    {"name": "Limiter", "components": [{"type": "FPSLimiter", "fields": {"maxFPS": 30}}]},
    {"name": "Settings", "components": [{"type": "SettingsApplier"}]}]})");
  Write("uncapped.json", R"({"name": "Uncapped", "objects": [
    {"name": "Settings", "components": [{"type": "SettingsApplier"}]},
    {"name": "Limiter", "components": [{"type": "FPSLimiter"}]}]})");

  Load("capped.json");
  EXPECT_EQ(engine::Application::targetFrameRate(), 60) << "every wake runs before any start";
  Frames(3);
  // The applier set 60 on waking, and the limiter's start came later and replaced it with 30.
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  SettingsData::SaveSettings();
  // The save makes the applier write the stored 60 again, and the limiter does not answer it.
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  // A limiter left at its default of 0 lifts the cap altogether.
  SettingsData::SetMaxFPS(45);
  Load("uncapped.json");
  // The 45 was set but not saved: a waking applier reads the open store.
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  Frames(1);
  EXPECT_EQ(engine::FindObjectOfType<FPSLimiter>()->maxFPS, 0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 0);
  SettingsData::SaveSettings();
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
}

}  // namespace
