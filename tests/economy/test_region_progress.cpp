// The lobby's region buttons and region panel: progress from the stored
// statistics, the unlock decided strictly above the threshold in single
// precision, the exact whole percentage, the lock markers, entering a
// region, and the new-region panel announced once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/qvr_current_unlocked_region.h"
#include "economy/qvr_lobby_region_button.h"
#include "economy_fixture.h"
#include "platform/data/scene.h"
#include "runner/object_lookup.h"
#include "shell/scene_transition.h"
#include "shell/settings_data.h"

using engine::PlayerPrefs;

namespace {

// One statistic of a region button as the test describes it, turned into JSON by Button.
struct Stat {
  std::string id;  // no unit
  // Counts passengers instead of tons when the flag below is set.
  int maxTon;  // t
  bool passenger = false;  // no unit
};

// A button object "<name>" with a bar and a label per statistic, an overall
// bar and percentage, and a lock marker shown when `locked`.
std::string Button(const std::string& name, const std::string& region, int scene, const std::vector<Stat>& stats,
                   const std::string& prev, bool locked, float threshold = 0.7f) {
  // Two lists grow side by side: the statistic entries of the component and the child objects that
  // they refer to by path. The ids within one button must therefore differ, or two entries would
  // point at the same path.
  std::string statObjects, children;
  for (const Stat& s : stats) {
    // The first entry takes no comma because it opens its array. The children below always start
    // with one because they follow the fixed "Percent" child.
    statObjects += std::string(statObjects.empty() ? "" : ",") + R"({"prefID": ")" + s.id + R"(", "maxTon": )" +
                   std::to_string(s.maxTon) + R"(, "passenger": )" + (s.passenger ? "true" : "false") +
                   R"(, "sldValue": {"ref": ")" + name + "/" + s.id + R"("}, "txtTonsTransported": {"ref": ")" + name +
                   "/" + s.id + R"( Text"}})";
    children += R"(, {"name": ")" + s.id + R"(", "components": [{"type": "UI.Slider"}]},
                     {"name": ")" + s.id + R"( Text", "components": [{"type": "UI.Text"}]})";
  }
  // The flag `locked` sets both the component's field and the active state of the marker, so the
  // two agree before any progress is evaluated. The reference to the previous region is left out
  // when `prev` is empty.
  return R"({"name": ")" + name + R"(", "components": [
    {"type": "QVR_LobbyRegionButton", "fields": {"regionName": ")" + region + R"(", "sceneID": )" +
         std::to_string(scene) + R"(, "unlockNextRegionStat": )" + std::to_string(threshold) +
         R"(, "statObjects": [)" + statObjects + R"(], "isLocked": )" + (locked ? "true" : "false") +
         R"(, "objLock": {"ref": ")" + name + R"(/Lock"}, "sldOverall": {"ref": ")" + name +
         R"(/Overall"}, "txtOverall": {"ref": ")" + name + R"(/Percent"})" +
         (prev.empty() ? "" : R"(, "prevRegion": {"ref": ")" + prev + R"("})") + R"(}}],
    "children": [{"name": "Lock", "active": )" + (locked ? "true" : "false") + R"(},
                 {"name": "Overall", "components": [{"type": "UI.Slider"}]},
                 {"name": "Percent", "components": [{"type": "UI.Text"}]})" +
         children + "]}";
}

class RegionProgress : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // A scene's build index is its position in this list: the lobby is 0, the valley 1 and the
    // ridge 2. The buttons' scene ids refer to these numbers.
    Write("scenes.json", R"({"scenes": ["lobby.json", "valley.json", "ridge.json"]})");
    Write("valley.json", R"({"name": "Valley", "objects": []})");
    Write("ridge.json", R"({"name": "Ridge", "objects": []})");
  }

  // A lobby of the given objects (and a loading screen) loaded and started.
  void Lobby(const std::string& objects) {
    // The file is written anew on each call, so one test can load several lobbies. Stored
    // statistics have to be set before the call, since the buttons evaluate them as the lobby
    // starts.
    Write("lobby.json", R"({"name": "Lobby", "objects": [)" + objects + R"(,
      {"name": "Screen", "components": [{"type": "SceneTransition",
        "fields": {"imgBackground": {"ref": "Screen/Background"}}}],
       "children": [{"name": "Background", "components": [{"type": "UI.CanvasGroup"}]}]}]})");
    Load("lobby.json");
    Frames(1);
  }
  static QVR_LobbyRegionButton* ButtonNamed(const std::string& name) {
    engine::GameObject* go = engine::runner::FindObject(name);
    return go ? go->GetComponent<QVR_LobbyRegionButton>() : nullptr;
  }
  // The fallback text differs from an empty label, so a test that expects "" still fails when the
  // object or its text is missing.
  static std::string Label(const std::string& path) {
    engine::GameObject* go = engine::runner::FindObject(path);
    return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text : "(no label)";
  }
  // -1 lies below the values these bars show, which start at 0, so a missing bar cannot pass for
  // an empty one.
  static float Bar(const std::string& path) {
    engine::GameObject* go = engine::runner::FindObject(path);
    return go && go->GetComponent<engine::Slider>() ? go->GetComponent<engine::Slider>()->value() : -1;
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = engine::runner::FindObject(path);
    return go && go->activeInHierarchy();
  }
};

TEST_F(RegionProgress, UnlocksOnlyStrictlyAboveTheThresholdAndShowsTheExactPercentage) {
  struct Case {
    std::vector<Stat> stats;
    std::vector<int> stored;  // t, one per statistic
    bool unlocked;
    std::string percent;
  };
  // With 1000 and 401 of 1000 the progress is (1 + 0.401) / 2 = 0.7005, which unlocks although the
  // text still reads 70%. Amounts are held between 0 and the target, so 2500 gives 100% and -5
  // gives 0%. Percentages are cut, not rounded: 2 of 3 is 66%.
  const Case cases[] = {
      // (1 + 0.4) / 2 is the threshold in float: not above it.
      {{{"Coal", 1000}, {"Ore", 1000}}, {1000, 400}, false, "70%"},
      {{{"Coal", 1000}, {"Ore", 1000}}, {1000, 401}, true, "70%"},
      {{{"Coal", 1000}}, {700}, false, "70%"},
      {{{"Coal", 1000}}, {701}, true, "70%"},
      // 0.53f times 100 is 52.99999 in float; the text works it out exactly.
      {{{"Coal", 100000}}, {53000}, false, "53%"},
      {{{"Coal", 1000}}, {2500}, true, "100%"},
      {{{"Coal", 1000}}, {-5}, false, "0%"},
      {{{"Coal", 3}, {"Ore", 3}, {"Grain", 3}}, {1, 1, 1}, false, "33%"},
      {{{"Coal", 3}}, {2}, false, "66%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent + " from " + std::to_string(c.stored[0]));
    // The key is built from the region name and the statistic's id. Values left by earlier cases
    // do no harm, because each case overwrites the keys of the statistics its button lists.
    for (size_t i = 0; i < c.stats.size(); ++i) PlayerPrefs::SetInt("QVR_Kestrune Valley_" + c.stats[i].id, c.stored[i]);
    Lobby(Button("Valley Button", "Kestrune Valley", 1, c.stats, "", false));
    QVR_LobbyRegionButton* b = ButtonNamed("Valley Button");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->NextRegionUnlocked(), c.unlocked);
    EXPECT_EQ(Label("Valley Button/Percent"), c.percent);
  }
}

TEST_F(RegionProgress, BarsAndTextsShowTheStoredAmounts) {
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Coal", 2500);
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Riders", 35);
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Ore", -20);
  // The stored values cover one amount above its target, one within it and one below zero. The
  // passenger flag changes only the unit in the text.
  Lobby(Button("Valley Button", "Kestrune Valley", 1, {{"Coal", 1000}, {"Riders", 500, true}, {"Ore", 200}}, "", false));
  // The amount above the target counts as the target, the text shows it all.
  EXPECT_EQ(Label("Valley Button/Coal Text"), "2500 / 1000 Metric Tons");
  EXPECT_EQ(Bar("Valley Button/Coal"), 1000);
  EXPECT_EQ(Label("Valley Button/Riders Text"), "35 / 500 Passengers");
  EXPECT_FLOAT_EQ(Bar("Valley Button/Riders"), 35);
  EXPECT_EQ(Label("Valley Button/Ore Text"), "-20 / 200 Metric Tons");
  EXPECT_EQ(Bar("Valley Button/Ore"), 0);
  // 2500 of 1000 counts as 1, 35 of 500 as 0.07 and -20 of 200 as 0. Their mean is about 0.3567,
  // so the label reads 35%.
  EXPECT_FLOAT_EQ(Bar("Valley Button/Overall"), (1 + 0.07f + 0) / 3);
  EXPECT_EQ(Label("Valley Button/Percent"), "35%");
}

TEST_F(RegionProgress, ARegionWithoutStatisticsNeverUnlocksTheNext) {
  // The threshold is 0 here, so the region stays closed even at the lowest bar. The empty list
  // must also give 0 and not a division by the number of statistics.
  Lobby(Button("Empty", "Empty Region", 1, {}, "", false, 0.0f));
  EXPECT_FALSE(ButtonNamed("Empty")->NextRegionUnlocked());
  EXPECT_EQ(Bar("Empty/Overall"), 0);
  EXPECT_EQ(Label("Empty/Percent"), "0%");
}

// Each pair is an amount and its target, and the result is the mean of the ratios as a whole
// percentage, cut downwards. No scene is needed, as the function is static.
TEST_F(RegionProgress, OverallPercentIsExactForAnyTargets) {
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent({}), 0);
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent(P{{53000, 100000}}), 53);
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent(P{{29, 100}}), 29);  // 0.29f * 100 is 28.999998
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent(P{{1000, 1000}, {400, 1000}}), 70);
  // 5/7 + 0 + 1 is about 1.714, and a third of that is 0.571, hence 57.
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent(P{{5, 7}, {0, 11}, {13, 13}}), 57);
  // Large coprime targets go past the exact sum and still give a sound figure.
  P large;
  // A common denominator of five such targets would need about 155 bits, more than even a 128-bit
  // integer holds. Every amount equals its target, so the answer must still be exactly 100.
  for (int t : {2147483629, 2147483587, 2147483579, 2147483563, 2147483549}) large.emplace_back(t, t);
  EXPECT_EQ(QVR_LobbyRegionButton::OverallPercent(large), 100);
}

TEST_F(RegionProgress, TheNextRegionsLockFollowsThePreviousRegionsProgress) {
  const std::string buttons = Button("Valley", "Kestrune Valley", 1, {{"Coal", 100}}, "", false) + "," +
                              Button("Ridge", "Ostrev Ridge", 2, {{"Coal", 100}}, "Valley", true);
  // Nothing is stored yet, so the valley stands at 0 and the ridge keeps its lock.
  Lobby(buttons);
  EXPECT_TRUE(ButtonNamed("Ridge")->isLocked);
  EXPECT_TRUE(Shown("Ridge/Lock"));
  EXPECT_FALSE(Shown("Valley/Lock"));

  // 71 of 100 is just above the threshold of 0.7. The lobby is loaded again so that the ridge's
  // button evaluates the new amount.
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Coal", 71);
  Lobby(buttons);
  EXPECT_FALSE(ButtonNamed("Ridge")->isLocked);
  EXPECT_FALSE(Shown("Ridge/Lock"));
}

TEST_F(RegionProgress, AClickOnALockedButtonDoesNothingAndAnOpenOneLoadsItsSceneOneSecondLater) {
  Lobby(Button("Valley", "Kestrune Valley", 1, {{"Coal", 100}}, "", false) + "," +
        Button("Ridge", "Ostrev Ridge", 2, {{"Coal", 100}}, "Valley", true));
  ButtonNamed("Ridge")->ButtonClick();
  // Three seconds pass, well beyond the one-second delay of an open button, so a load that was
  // wrongly started would show up here.
  Frames(30, 0.1f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
  EXPECT_FALSE(SceneTransition::instance->end);

  ButtonNamed("Valley")->ButtonClick();
  EXPECT_TRUE(SceneTransition::instance->end);
  // The transition is flagged at once, but after 0.9 seconds the lobby is still active. Two more
  // steps bring the time to 1.1 seconds, past the delay, without relying on a frame that lands
  // exactly on it.
  Frames(9, 0.1f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
  Frames(2, 0.1f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
}

// Adds a chain of three buttons to the base fixture, together with the panel that announces the
// newest open region.
class RegionPanel : public RegionProgress {
 protected:
  // Three regions in a row, each unlocked by the one before, and the panel.
  void Lobby3(const std::string& names = R"(["Kestrune Valley", "Ostrev Ridge", "Brannock Coast"])") {
    Lobby(Button("R1", "Kestrune Valley", 1, {{"Coal", 100}}, "", false) + "," +
          Button("R2", "Ostrev Ridge", 2, {{"Coal", 100}}, "R1", true) + "," +
          Button("R3", "Brannock Coast", 2, {{"Coal", 100}}, "R2", true) + R"(,
      {"name": "Panel", "components": [{"type": "QVR_CurrentUnlockedRegion", "fields": {
         "buttons": [{"ref": "R1"}, {"ref": "R2"}, {"ref": "R3"}], "regionNames": )" +
          names + R"(, "regionPreviews": ["p1.png", "p2.png", "p3.png"],
         "objPanel_NRU": {"ref": "New Region"}, "objPanel_NRU_Name": {"ref": "New Region/Name"},
         "objPanel_NRU_Image": {"ref": "New Region/Image"}}}]},
      {"name": "New Region", "active": false, "children": [
         {"name": "Name", "components": [{"type": "UI.Text"}]},
         {"name": "Image", "components": [{"type": "UI.RawImage"}]}]})");
  }
  static QVR_CurrentUnlockedRegion* Panel() {
    return engine::runner::FindObject("Panel")->GetComponent<QVR_CurrentUnlockedRegion>();
  }
};

TEST_F(RegionPanel, AFreshInstallHasTheFirstRegionAndNoPanel) {
  Lobby3();
  EXPECT_EQ(Panel()->currentRegion, 0);
  // Enough frames to pass the panel's first second, so that a panel shown late would be caught.
  // The missing key shows that holding only the first region is not recorded as an unlock.
  Frames(70);
  EXPECT_EQ(Panel()->currentRegion, 0);
  EXPECT_FALSE(Shown("New Region"));
  EXPECT_FALSE(PlayerPrefs::HasKey("QVR_LastUnlockedRegion"));
}

TEST_F(RegionPanel, RegionsUnlockedBetweenVisitsAreAnnouncedOnceAndTheAnnouncementReachesTheDisk) {
  // A full valley opens the ridge and a full ridge opens the coast, so two regions open at once
  // and the newest has index 2.
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Coal", 100);
  PlayerPrefs::SetInt("QVR_Ostrev Ridge_Coal", 100);
  Lobby3();
  // Fifty frames end within the first second and the twenty that follow go past it, so the two
  // checks stand on either side of the moment when the region is worked out.
  Frames(50);
  EXPECT_EQ(Panel()->currentRegion, 0);  // read during the first second
  Frames(20);
  EXPECT_EQ(Panel()->currentRegion, 2);
  EXPECT_TRUE(Shown("New Region"));
  // One panel covers both unlocks and names only the furthest region, with the preview at the same
  // index.
  EXPECT_EQ(Label("New Region/Name"), "Brannock Coast");
  EXPECT_EQ(engine::runner::FindObject("New Region/Image")->GetComponent<engine::RawImage>()->texture.address, "p3.png");
  // Flushed at once: a kill now does not bring the panel back.
  EXPECT_EQ(OnDisk("QVR_LastUnlockedRegion"), 2);

  // The same progress gives region 2 again, which now equals the stored value, so nothing is
  // announced.
  Lobby3();
  Frames(70);
  EXPECT_EQ(Panel()->currentRegion, 2);
  EXPECT_FALSE(Shown("New Region"));
}

TEST_F(RegionPanel, ARegionBeyondTheNamesShowsThePanelWithOneWarning) {
  PlayerPrefs::SetInt("QVR_Kestrune Valley_Coal", 100);
  PlayerPrefs::SetInt("QVR_Ostrev Ridge_Coal", 100);
  // Only index 0 has a name while the newest region has index 2. The panel still opens with an
  // empty name, and the region is still stored as announced.
  Lobby3(R"(["Kestrune Valley"])");
  Frames(70);
  EXPECT_TRUE(Shown("New Region"));
  EXPECT_EQ(Label("New Region/Name"), "");
  int warnings = 0;
  for (auto& e : log_->entries) warnings += e.level == engine::LogLevel::Warning;
  // The count takes in warnings of any text, so a second one from another source would fail the
  // test too.
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(SettingsData::LastUnlockedRegion(), 2);
}

TEST_F(RegionProgress, RegionNamesAndTargetsOutsideTheRulesAreErrorsInTheSceneData) {
  struct Case {
    std::string objects;
    std::string reason;
  };
  // The quote, the slash and the line break each fall outside the permitted characters; the \n
  // inside the raw string is a JSON escape, so the name really contains a line break. The
  // collector's name is held to the same rule as the button's. A target of 0 is refused too, as it
  // could not serve as a divisor for progress.
  const Case cases[] = {
      {Button("B", "Valley'; --", 1, {{"Coal", 100}}, "", false), "a region name holds only letters, digits"},
      {Button("B", "Valley/Coal", 1, {{"Coal", 100}}, "", false), "a region name holds only letters, digits"},
      {Button("B", "Kestrune Valley", 1, {{"Coal", 0}}, "", false), "a statistic's target must be positive"},
      {R"({"name": "Mine", "components": [{"type": "QVR_InGameDataCollector",
          "fields": {"regionName": "North\nValley", "prefID": "Coal"}}]})",
       "a region name holds only letters, digits"},
  };
  for (const Case& c : cases) {
    Write("bad.json", R"({"name": "Bad", "objects": [)" + c.objects + "]}");
    const std::string error = LoadError("bad.json");
    // Only part of the message is compared, and the full error is printed when that part is not
    // found.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The counterpart to the refusals: an underscore, a space and a digit are all accepted in a
  // name.
  Write("good.json", R"({"name": "Good", "objects": [)" +
                         Button("B", "Kestrune_Valley 2", 1, {{"Coal", 100}}, "", false) + "]}");
  Load("good.json");
}

}  // namespace
