// The settings screen: its controls show the stored settings, sliders and
// dropdowns store, save and apply, switches only store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "prefs_on_disk.h"
#include "shell/settings_applier.h"
#include "shell/settings_data.h"
#include "shell/settings_ui.h"
#include "shell/unit_system.h"

using engine::PlayerPrefs;

namespace {

// Builds a settings screen by hand, one control per setting, and drives it through its controls. A
// changed slider or dropdown runs a SettingsUI handler that stores the value through SettingsData
// and saves, which flushes the file and makes the scene's SettingsApplier bring the engine up to
// date. A changed switch stops at the open store. Tests set stored values and device data before
// OpenScreen, because the screen reads them when it starts, and then compare control, text, store,
// file and engine.
class SettingsScreen : public enginetest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    dbPath_ = root_ + "/prefs.sqlite";
    PlayerPrefs::Open(dbPath_);
    // A player who has run the game before: the unit choice is made.
    SettingsData::SetUseImperialSystem(false);
    // With the choice on record, the applier that OpenScreen creates adds no key of its own, which
    // the before and after comparison of the store relies on.
    PlayerPrefs::Save();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    // UnitSystem is static and would carry imperial units over into the next test.
    UnitSystem::SetUseImperialSystem(false);
    DeviceTest::TearDown();
  }

  // Hangs the new control below the screen's object, so screenObject_ must be set first.
  template <class T>
  T* Control(const std::string& name) {
    return engine::CreateGameObject(name, screenObject_->transform())->AddComponent<T>();
  }
  // The scene's applier and the screen with every control; started by the
  // next frame.
  void OpenScreen() {
    // The applier wakes right here. The screen's fields can still be filled in after its component
    // is added, because it first uses them when the frame at the end starts it.
    engine::CreateGameObject("Settings")->AddComponent<SettingsApplier>();
    screenObject_ = engine::CreateGameObject("Settings Screen");
    screen_ = screenObject_->AddComponent<SettingsUI>();
    screen_->renderDistanceSlider = renderDistance_ = Control<engine::Slider>("Render Distance");
    // This slider's range is given here. The quality maximum and both ends of the frame rate are
    // left alone, since setting them is the screen's job and is checked by tests.
    renderDistance_->minValue = 100;
    renderDistance_->maxValue = 5000;
    screen_->renderDistanceValueText = renderDistanceText_ = Control<engine::Text>("Render Distance Value");
    screen_->qualityLevelSlider = quality_ = Control<engine::Slider>("Quality");
    screen_->qualityLevelValueText = qualityText_ = Control<engine::Text>("Quality Value");
    screen_->unitSystemDropDown = units_ = Control<engine::Dropdown>("Units");
    // The position is the meaning: 0 is metric and 1 is imperial.
    units_->AddOptions({"Metric", "Imperial"});
    screen_->unitDefaultWeather = weather_ = Control<engine::Dropdown>("Weather");
    // For weather the index itself is what gets stored, so Rain is 2.
    weather_->AddOptions({"Random", "Clear", "Rain", "Fog"});
    screen_->sldMaxFPS = fps_ = Control<engine::Slider>("Max FPS");
    screen_->txtMaxFPS = fpsText_ = Control<engine::Text>("Max FPS Value");
    screen_->sldFreeCamSpeed = camSpeed_ = Control<engine::Slider>("Free Cam Speed");
    camSpeed_->maxValue = 100;
    screen_->txtFreeCamSpeed = camSpeedText_ = Control<engine::Text>("Free Cam Speed Value");
    screen_->tgl_enableCars = cars_ = Control<engine::Toggle>("Cars");
    screen_->tgl_enableLocoSmoke = smoke_ = Control<engine::Toggle>("Smoke");
    Frames(1);
  }
  std::optional<std::string> OnDisk(const std::string& key) const { return shelltest::PrefOnDisk(dbPath_, key); }

  std::string dbPath_;
  // This pointer and those below are borrowed from the scene, which owns the objects. After
  // DestroyScene they are stale until OpenScreen runs again.
  engine::GameObject* screenObject_ = nullptr;
  SettingsUI* screen_ = nullptr;
  engine::Slider *renderDistance_ = nullptr, *quality_ = nullptr, *fps_ = nullptr, *camSpeed_ = nullptr;
  engine::Text *renderDistanceText_ = nullptr, *qualityText_ = nullptr, *fpsText_ = nullptr, *camSpeedText_ = nullptr;
  engine::Dropdown *units_ = nullptr, *weather_ = nullptr;
  engine::Toggle *cars_ = nullptr, *smoke_ = nullptr;
};

TEST_F(SettingsScreen, OpeningShowsTheStoredSettingsAndChangesNothing) {
  SettingsData::SetRenderDistance(1500);
  SettingsData::SetQualityLevel(1);
  SettingsData::SetMaxFPS(45);
  SettingsData::SetFreeCamSpeed(70);
  SettingsData::SetDefaultWeather(2);
  SettingsData::SetUseImperialSystem(true);
  SettingsData::SetEnableCarsOnTheRoad(false);
  PlayerPrefs::Save();
  const auto before = PlayerPrefs::Snapshot();
  int saves = 0;
  // The Ensure call creates the event if needed, so the counter can be attached before any applier
  // exists and misses nothing during opening.
  SettingsData::EnsureSettingsUpdatedEvent().AddListener(nullptr, [&] { ++saves; });

  OpenScreen();
  EXPECT_EQ(renderDistance_->value(), 1500);
  EXPECT_EQ(renderDistanceText_->text, "1500");
  EXPECT_EQ(quality_->maxValue, 5);  // six quality levels
  EXPECT_EQ(quality_->value(), 1);
  EXPECT_EQ(qualityText_->text, "Low");
  EXPECT_EQ(fps_->minValue, 20);
  EXPECT_EQ(fps_->value(), 45);
  EXPECT_EQ(fpsText_->text, "45");
  EXPECT_EQ(camSpeed_->value(), 70);
  EXPECT_EQ(camSpeedText_->text, "70");
  EXPECT_EQ(units_->value(), 1);
  EXPECT_EQ(weather_->value(), 2);
  EXPECT_FALSE(cars_->isOn);
  // Smoke was not stored, so this is the default. The comparison below also proves that showing it
  // did not write the key.
  EXPECT_TRUE(smoke_->isOn);

  // Filling in the controls must not run their change handlers, or merely opening the screen would
  // store and save.
  EXPECT_EQ(saves, 0);
  const auto after = PlayerPrefs::Snapshot();
  // An assertion rather than an expectation, because the loop indexes both snapshots with the same
  // i.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
  }
}

TEST_F(SettingsScreen, FrameRateSliderRunsFromTwentyToTheRefreshRate) {
  struct Case {
    int numerator, denominator;
    float top;
  };
  // The top is the refresh rate rounded to a whole number and held between 60 and 200: 50 gives
  // 60, 75 stays, 240 gives 200. A numerator or denominator of 0 gives 60, so the division must be
  // guarded.
  const std::vector<Case> cases = {
      {120, 1, 120}, {240, 1, 200}, {50, 1, 60}, {0, 1, 60}, {60, 0, 60},
      {60000, 1001, 60},    // 59.94 Hz rounds up to 60
      {144000, 1001, 144},  // 143.86 Hz
      {75, 1, 75}, {200, 1, 200}, {201, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    // Has to happen before OpenScreen, since the range is worked out when the screen starts.
    engine::Device().refreshRate = c.numerator;
    engine::Device().refreshRateDenominator = c.denominator;
    OpenScreen();
    EXPECT_EQ(fps_->minValue, 20);
    EXPECT_EQ(fps_->maxValue, c.top);
    engine::Engine::Get().DestroyScene();
  }
}

TEST_F(SettingsScreen, QualityAndRenderDistanceRoundHalvesToTheEvenNeighbour) {
  OpenScreen();
  struct Case {
    float value;
    int stored;
    const char* shown;
  };
  // Rounding halves up would turn 2.5 into 3. Going to the even neighbour gives 2, while 3.5 goes
  // up to 4. The shown name belongs to the rounded level.
  for (const Case& c : std::vector<Case>{{2.5f, 2, "Medium"}, {3.5f, 4, "Very High"}, {0.4f, 0, "Very Low"},
                                         {4.6f, 5, "Ultra"}}) {
    SCOPED_TRACE(c.value);
    quality_->SetValue(c.value);
    EXPECT_EQ(SettingsData::QualityLevel(), c.stored);
    EXPECT_EQ(qualityText_->text, c.shown);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.stored);  // saved and re-applied
    EXPECT_EQ(OnDisk("Settings-QualityLevel"), std::to_string(c.stored));
  }
  // Halves of this size are exact in a float, so 1234.5 and 1235.5 are true ties and go to 1234
  // and 1236.
  for (const Case& c : std::vector<Case>{{1234.5f, 1234, "1234"}, {1235.5f, 1236, "1236"}, {800.2f, 800, "800"}}) {
    SCOPED_TRACE(c.value);
    renderDistance_->SetValue(c.value);
    EXPECT_EQ(SettingsData::RenderDistance(), c.stored);
    EXPECT_EQ(renderDistanceText_->text, c.shown);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), static_cast<float>(c.stored));
    // Half of the rounded distance: 1234.5 is stored as 1234 and the fog starts at 617, not at
    // 617.25.
    EXPECT_EQ(engine::RenderSettings::fogStartDistance(), c.stored * 0.5f);
    EXPECT_EQ(OnDisk("Settings-RenderDistance"), std::to_string(c.stored));
  }
}

TEST_F(SettingsScreen, FrameRateAndFreeCameraTruncateAndShowTheSliderValue) {
  // Raises the top of the slider to 120. With a top of 60, neither 75.7 nor 90 would be in range.
  engine::Device().refreshRate = 120;
  OpenScreen();
  fps_->SetValue(75.7f);
  // The fraction is cut off, where quality and render distance would round to 76. The text keeps
  // the slider's own 75.7, so shown and stored value may differ.
  EXPECT_EQ(SettingsData::MaxFPS(), 75);
  EXPECT_EQ(fpsText_->text, "75.7");
  EXPECT_EQ(engine::Application::targetFrameRate(), 75);
  EXPECT_EQ(OnDisk("Settings-MaxFPS"), "75");
  fps_->SetValue(90);
  EXPECT_EQ(fpsText_->text, "90");

  camSpeed_->SetValue(33.9f);
  EXPECT_EQ(SettingsData::FreeCamSpeed(), 33);
  EXPECT_EQ(camSpeedText_->text, "33.9");
  EXPECT_EQ(OnDisk("Settings-FreeCamSpeed"), "33");
}

TEST_F(SettingsScreen, UnitAndWeatherDropdownsStoreSaveAndApply) {
  OpenScreen();
  // Checks the starting point, so that the change to mph can only come from the dropdown.
  ASSERT_EQ(UnitSystem::GetCurrentSpeedUnit(), "km/h");
  units_->SetValue(1);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-UseImperialSystem"), "YES");
  EXPECT_EQ(OnDisk("Settings-UseImperialSystem"), "YES");
  // UnitSystem follows because the save runs the applier.
  EXPECT_EQ(UnitSystem::GetCurrentSpeedUnit(), "mph");
  units_->SetValue(0);
  EXPECT_EQ(OnDisk("Settings-UseImperialSystem"), "NO");
  EXPECT_EQ(UnitSystem::GetCurrentSpeedUnit(), "km/h");

  weather_->SetValue(3);
  EXPECT_EQ(SettingsData::DefaultWeather(), 3);
  EXPECT_EQ(OnDisk("Settings-DefaultWeather"), "3");
}

TEST_F(SettingsScreen, SwitchesOnlyStoreTheirStateUntilTheNextSave) {
  OpenScreen();
  int saves = 0;
  SettingsData::EnsureSettingsUpdatedEvent().AddListener(nullptr, [&] { ++saves; });
  cars_->SetIsOn(false);
  smoke_->SetIsOn(false);
  EXPECT_FALSE(SettingsData::EnableCarsOnTheRoad());
  EXPECT_FALSE(SettingsData::EnableLocomotiveSmoke());
  EXPECT_EQ(saves, 0);
  // No value in the file at all: the switches were on by default and their new state is in the
  // open store alone.
  EXPECT_EQ(OnDisk("Settings-EnableCarsOnTheRoad"), std::nullopt);
  EXPECT_EQ(OnDisk("Settings-EnableLocomotiveSmoke"), std::nullopt);

  // A save writes everything pending, not just the slider's own key. The level 2 differs from the
  // default 3, so the slider really changes.
  quality_->SetValue(2);  // any slider saves them along
  EXPECT_EQ(OnDisk("Settings-EnableCarsOnTheRoad"), "NO");
  EXPECT_EQ(OnDisk("Settings-EnableLocomotiveSmoke"), "NO");
}

TEST_F(SettingsScreen, SaveDataStoresTheRoadTrafficSwitch) {
  OpenScreen();
  // Moves the switch without running its handler, so the NO below can only come from SaveData
  // reading the control.
  cars_->SetIsOnWithoutNotify(false);
  screen_->SaveData();
  EXPECT_EQ(PlayerPrefs::GetString("Settings-EnableCarsOnTheRoad"), "NO");
  // SaveData stores but does not flush.
  EXPECT_EQ(OnDisk("Settings-EnableCarsOnTheRoad"), std::nullopt);
}

TEST_F(SettingsScreen, ScreenWithoutControlsStartsQuietly) {
  // All control fields stay null, so starting has to skip whatever is not there.
  engine::CreateGameObject("Bare")->AddComponent<SettingsUI>();
  Frames(2);
  // Levels are ordered by severity, so plain information is allowed and warnings or worse fail.
  for (auto& e : log_->entries) EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;
}

}  // namespace
