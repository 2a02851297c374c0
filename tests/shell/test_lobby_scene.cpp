// The shipped lobby scene (build index 0), where a run starts: its settings
// applier pushes the stored settings into the engine when the scene loads,
// choosing the units from the device's region on the first run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "platform/data/data.h"
#include "platform/device/device.h"
#include "platform/media/camera_rig.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"
#include "platform/store/prefs.h"
#include "runner/runner.h"
#include "shell/settings_data.h"
#include "shell/unit_system.h"

using engine::PlayerPrefs;

namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class LobbyScene : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedDevice_ = engine::Device();
    engine::Data::SetRoot(kData);
    PlayerPrefs::Open(root_ + "/prefs.sqlite");
  }
  void TearDown() override {
    PlayerPrefs::Close();
    engine::Device() = savedDevice_;
    EngineTest::TearDown();
  }

  void LoadLobby() {
    log_->Clear();
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0, &error)) << error;
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
  }

  // The applier's lines, in order.
  std::vector<std::string> SettingsLines() const {
    std::vector<std::string> out;
    for (auto& e : log_->entries) {
      EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
      if (e.context == "Settings (SettingsApplier)") out.push_back(e.message);
    }
    return out;
  }

  static engine::VirtualCamera* Camera(const std::string& name) {
    engine::GameObject* go = engine::runner::FindObject(name);
    return go ? go->GetComponent<engine::VirtualCamera>() : nullptr;
  }

  engine::DeviceInfo savedDevice_;
};

// First start: nothing stored yet. The region decides the units, the stored
// defaults give a render distance of 1000 m and 60 frames a second.
TEST_F(LobbyScene, AFirstStartChoosesTheUnitsFromTheDeviceRegion) {
  const struct {
    const char* region;
    const char* line;
    const char* stored;
    const char* speedUnit;
  } kCases[] = {
      {"US", "Setting units to Imperial", "YES", "mph"},
      {"GB", "Setting units to Metric", "NO", "km/h"},
      {"DE", "Setting units to Metric", "NO", "km/h"},
  };
  for (auto& c : kCases) {
    SCOPED_TRACE(c.region);
    PlayerPrefs::Close();
    PlayerPrefs::Open(root_ + "/first-" + c.region + ".sqlite");
    engine::Device().regionCode = c.region;
    engine::Application::SetTargetFrameRate(-1);
    LoadLobby();
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"Set FarClipPlane for Lobby Camera to 1000",
                                                         "Set FarClipPlane for Depot Camera to 1000", c.line}));
    EXPECT_EQ(PlayerPrefs::GetString(SettingsData::kUseImperialSystemKey), c.stored);
    EXPECT_EQ(UnitSystem::GetCurrentSpeedUnit(), c.speedUnit);
    for (const char* name : {"Lobby Camera", "Depot Camera"}) {
      engine::VirtualCamera* camera = Camera(name);
      ASSERT_TRUE(camera) << name;
      EXPECT_EQ(camera->lens.farClipPlane, 1000) << name;
    }
    EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 500);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 1000);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  }
}

// A later start, or a player who chose otherwise: the stored choice holds
// whatever the region, and the stored render distance reaches both cameras.
TEST_F(LobbyScene, LaterStartsKeepTheStoredChoiceQuietly) {
  engine::Device().regionCode = "US";
  SettingsData::SetUseImperialSystem(false);
  SettingsData::SetRenderDistance(600);
  SettingsData::SetMaxFPS(30);
  LoadLobby();
  EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"Set FarClipPlane for Lobby Camera to 600",
                                                       "Set FarClipPlane for Depot Camera to 600"}));
  EXPECT_FALSE(UnitSystem::UseImperialSystem());
  EXPECT_EQ(Camera("Depot Camera")->lens.farClipPlane, 600);
  EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 300);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);

  // Loading the lobby again (back from a region) applies the settings
  // again, once: the first lobby's applier is gone with its scene.
  SettingsData::SetRenderDistance(800);
  LoadLobby();
  EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"Set FarClipPlane for Lobby Camera to 800",
                                                       "Set FarClipPlane for Depot Camera to 800"}));
  log_->Clear();
  SettingsData::SaveSettings();
  EXPECT_EQ(SettingsLines().size(), 2u);
}

}  // namespace
