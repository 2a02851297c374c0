// Scene flow: the loading screen's fades and tips, the in-game menu's loads,
// the lobby's own load with its advertisement and time scale, and loads in
// a scene without a loading screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../platform/engine_fixture.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/scene.h"
#include "platform/media/audio.h"
#include "platform/store/prefs.h"
#include "runner/object_lookup.h"
#include "shell/game_scene_menu_functions.h"
#include "shell/lobby_scene.h"
#include "shell/scene_transition.h"

using engine::PlayerPrefs;
using engine::SceneManager::GetActiveScene;

namespace {

// A loading screen whose curves are straight lines: volume 0 -> 1 and
// background 1 -> 0 coming in, the reverse going out; the bar 0 -> 1 both
// ways.
std::string Screen(const std::string& extra = "", const std::string& tips = R"(["first", "second", "third"])") {
  // Each curve key is a time, a value and two slopes; slopes of 1 or -1 give the straight lines,
  // so a test can read a value off the time: 0.45 into the fade-out, the volume is 0.55. The text
  // of extra lands inside "fields" right after the tips, so it must start with a comma. The refs
  // are paths from the root and must match the names below.
  return R"({"name": "Screen", "components": [{"type": "SceneTransition", "fields": {
      "start_masterAudio": [[0, 0, 1, 1], [1, 1, 1, 1]],
      "start_backgroundFade": [[0, 1, -1, -1], [1, 0, -1, -1]],
      "start_loadingBar": [[0, 0, 1, 1], [1, 1, 1, 1]],
      "end_masterAudio": [[0, 1, -1, -1], [1, 0, -1, -1]],
      "end_backgroundFade": [[0, 0, 1, 1], [1, 1, 1, 1]],
      "end_loadingBar": [[0, 0, 1, 1], [1, 1, 1, 1]],
      "imgBackground": {"ref": "Screen/Background"}, "loadingBar": {"ref": "Screen/Background/Bar"},
      "txtTip": {"ref": "Screen/Background/Tip"}, "tips": )" +
         tips + extra + R"(}}],
    "children": [{"name": "Background", "components": [{"type": "UI.CanvasGroup"}], "children": [
      {"name": "Bar", "components": [{"type": "UI.Slider"}]},
      {"name": "Tip", "components": [{"type": "UI.Text", "fields": {"text": "from the scene"}}]}]}]})";
}

// Works on three small scenes: Lobby and Region carry a loading screen, Far has none. A test may
// rewrite a scene file before loading it.
class SceneFlow : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::Open(root_ + "/prefs.sqlite");
    // The position in this list is the build index: Lobby 0, Region 1, Far 2.
    Write("scenes.json", R"({"scenes": ["lobby.json", "region.json", "far.json"]})");
    Scene("lobby.json", "Lobby", Screen() + R"(, {"name": "Flow", "components": [{"type": "LobbyScene"}]})");
    Scene("region.json", "Region", Screen() + R"(, {"name": "Menu", "components": [{"type": "GameSceneMenuFunctions"}]})");
    Scene("far.json", "Far", R"({"name": "Menu", "components": [{"type": "GameSceneMenuFunctions"}]})");
  }
  void TearDown() override {
    PlayerPrefs::Close();
    EngineTest::TearDown();
  }
  void Scene(const std::string& file, const std::string& name, const std::string& objects) {
    Write(file, R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}");
  }
  // Loads at once, with no fade and no delay, unlike the loads the tests request through the menu
  // or the lobby.
  void LoadIndex(int index) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(index, &error)) << error;
  }
  // Looks the object up afresh at each call, so the result belongs to the scene now loaded. It is
  // null if the object or the component is absent; the callers dereference it directly, so the
  // path must exist in that scene.
  template <class T>
  static T* On(const std::string& path) {
    engine::GameObject* go = engine::runner::FindObject(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::string Tip() { return On<engine::Text>("Screen/Background/Tip")->text; }
  static bool BackgroundShown() { return engine::runner::FindObject("Screen/Background")->activeSelf(); }
  int Warnings() const {
    int n = 0;
    for (auto& e : log_->entries) n += e.level == engine::LogLevel::Warning;
    return n;
  }
};

TEST_F(SceneFlow, TheFadeInLastsTwoSecondsAndDrivesOpacityVolumeAndBarThenHidesTheBackground) {
  LoadIndex(1);
  Frames(10, 0.1f);  // t = 0.5 at the default speed
  SceneTransition* screen = SceneTransition::instance.get();
  ASSERT_NE(screen, nullptr);
  EXPECT_NEAR(screen->lerpValue, 0.5f, 1e-5f);
  EXPECT_NEAR(engine::AudioListener::volume(), 0.5f, 1e-5f);
  EXPECT_NEAR(On<engine::CanvasGroup>("Screen/Background")->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(On<engine::Slider>("Screen/Background/Bar")->value(), 0.5f, 1e-5f);
  EXPECT_TRUE(BackgroundShown());
  // 1.9 s in, t is about 0.95 and the screen is still active; the twentieth frame completes the 2
  // s.
  Frames(9, 0.1f);
  EXPECT_TRUE(screen->isActive);
  Frames(1, 0.1f);
  EXPECT_FALSE(screen->isActive);
  EXPECT_FALSE(BackgroundShown());
  EXPECT_NEAR(engine::AudioListener::volume(), 1, 1e-5f);
}

TEST_F(SceneFlow, AMenuLoadComesOneSecondAfterTheRequestHalfWayThroughTheFadeOut) {
  LoadIndex(1);
  // 2.5 s outlasts the 2 s fade-in, so the request finds an idle screen with its background hidden
  // and has to bring both back.
  Frames(25, 0.1f);
  On<GameSceneMenuFunctions>("Menu")->GoToMainManu();
  SceneTransition* screen = SceneTransition::instance.get();
  EXPECT_TRUE(screen->end);
  EXPECT_TRUE(screen->isActive);
  EXPECT_EQ(screen->lerpValue, 0);
  EXPECT_TRUE(BackgroundShown());
  // 0.9 s at half a unit a second puts t at 0.45, so the volume is 1 - 0.45 = 0.55; the tenth
  // frame reaches 1 s and the load.
  Frames(9, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Region");
  EXPECT_NEAR(engine::AudioListener::volume(), 0.55f, 1e-5f);
  Frames(1, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Lobby");
  // The volume stays where the fade-out left it until the new screen moves it.
  EXPECT_NEAR(engine::AudioListener::volume(), 0.5f, 1e-5f);
  EXPECT_EQ(SceneTransition::instance.get(), nullptr);  // until the new screen starts
  Frames(1, 0.1f);
  ASSERT_NE(SceneTransition::instance.get(), nullptr);
  EXPECT_FALSE(SceneTransition::instance->end);
}

TEST_F(SceneFlow, ReloadLoadsTheActiveBuildIndexAgain) {
  LoadIndex(1);
  Frames(1);
  // A reload leaves name and index as they were; the growing serial is what shows that a new scene
  // came.
  const int serial = engine::Engine::Get().currentSceneSerial();
  On<GameSceneMenuFunctions>("Menu")->ReLoad();
  Frames(11, 0.1f);
  EXPECT_EQ(GetActiveScene().buildIndex, 1);
  EXPECT_GT(engine::Engine::Get().currentSceneSerial(), serial);
}

TEST_F(SceneFlow, WithoutALoadingScreenALoadWarnsOnceAndStillComesOneSecondLater) {
  LoadIndex(2);
  Frames(1);
  log_->Clear();
  On<GameSceneMenuFunctions>("Menu")->LoadScene(1);
  // Counted before a frame runs: the warning comes with the request, not with the load.
  EXPECT_EQ(Warnings(), 1);
  Frames(9, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Far");
  Frames(2, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Region");
}

TEST_F(SceneFlow, TheTipShownIsTheStoredOneAndNoneWhenTheListHasNoSuchTip) {
  struct Case {
    const char* stored;  // the stored index, or null for a fresh install
    const char* tips;    // the scene's list
    std::string shown;
  };
  // A fresh store counts as index 0. With three tips, 3 is one past the end and -1 lies before the
  // start, so no tip is shown.
  const Case cases[] = {
      {nullptr, R"(["first", "second", "third"])", "first"},
      {"2", R"(["first", "second", "third"])", "third"},
      {"3", R"(["first", "second", "third"])", ""},
      {"-1", R"(["first", "second", "third"])", ""},
      {nullptr, "[]", ""},
      {"5", "[]", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "fresh") + " of " + c.tips);
    PlayerPrefs::Close();
    PlayerPrefs::Open(root_ + "/tips" + std::to_string(n++) + ".sqlite");
    // Stored before the load, since the screen picks its tip when it starts, in the first frame.
    if (c.stored) PlayerPrefs::SetInt(SceneTransition::kTipKey, std::stoi(c.stored));
    Scene("tips.json", "Tips", Screen("", c.tips));
    Load("tips.json");
    Frames(1);
    // For the empty cases this also shows that the text "from the scene" was cleared.
    EXPECT_EQ(Tip(), c.shown);
  }
}

TEST_F(SceneFlow, AScreenThatStartsGoingOutDrawsOverEveryTipAndStoresIt) {
  Scene("out.json", "Out", Screen(R"(, "end": true)"));
  std::set<std::string> shown;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    // Seeding right before the load makes the draw repeatable; the 60 seeds together must turn up
    // all three tips.
    engine::Random::InitState(static_cast<int>(seed));
    Load("out.json");
    Frames(1);
    shown.insert(Tip());
    // The key looks up the expected text, so the tip on screen and the stored index must agree.
    EXPECT_EQ(Tip(), std::vector<std::string>({"first", "second", "third"})[static_cast<size_t>(
                         PlayerPrefs::GetInt(SceneTransition::kTipKey, -1))]);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"first", "second", "third"}));

  // One tip is always drawn; none draws nothing and stores nothing.
  PlayerPrefs::SetInt(SceneTransition::kTipKey, 7);
  Scene("one.json", "One", Screen(R"(, "end": true)", R"(["only"])"));
  Load("one.json");
  Frames(1);
  EXPECT_EQ(Tip(), "only");
  // The 7 stored above was replaced by 0, the index of the one tip.
  EXPECT_EQ(PlayerPrefs::GetInt(SceneTransition::kTipKey, -1), 0);
  Scene("none.json", "None", Screen(R"(, "end": true)", "[]"));
  Load("none.json");
  Frames(1);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(PlayerPrefs::GetInt(SceneTransition::kTipKey, -1), 0);
  // The end fade never stops by itself.
  Frames(50, 0.1f);
  EXPECT_TRUE(SceneTransition::instance->isActive);
  EXPECT_TRUE(BackgroundShown());
}

TEST_F(SceneFlow, TheLobbyLoadShowsTheAdvertisementOnlyFromIndexTwoAndRestoresTheTimeScale) {
  Scene("lobby.json", "Lobby",
        Screen() + R"(, {"name": "Flow", "components": [{"type": "LobbyScene"}, {"type": "InterstitialShower"}]})");
  for (int target : {1, 2}) {
    SCOPED_TRACE(target);
    LoadIndex(0);
    Frames(1);
    log_->Clear();
    // At half speed a frame of 0.1 s counts 0.05 s: 19 frames make 0.95 s, and 21 make 1.05 s,
    // past the one second the load waits.
    engine::Time::SetTimeScale(0.5f);
    On<LobbyScene>("Flow")->LoadScene(target);
    Frames(19, 0.1f);  // 0.95 s of scaled time
    EXPECT_EQ(GetActiveScene().name, "Lobby");
    Frames(2, 0.1f);
    EXPECT_EQ(GetActiveScene().buildIndex, target);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    bool ad = false;
    // This message is the sign that an advertisement was asked for; the log was cleared above, so
    // one target's line cannot count for the next.
    for (auto& e : log_->entries) ad |= e.message == "Interstitial ad is not ready yet.";
    EXPECT_EQ(ad, target == 2);
  }
}

TEST_F(SceneFlow, AtTimeScaleZeroNeitherTheFadeNorTheLoadMoves) {
  LoadIndex(1);
  Frames(1);
  engine::Time::SetTimeScale(0);
  On<GameSceneMenuFunctions>("Menu")->LoadScene(0);
  Frames(50, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Region");
  // The request starts the fade from 0, and five seconds of frames at scale zero add nothing to
  // it.
  EXPECT_EQ(SceneTransition::instance->lerpValue, 0);
  engine::Time::SetTimeScale(1);
  // The request was kept, not dropped: its one second starts to run once time does.
  Frames(11, 0.1f);
  EXPECT_EQ(GetActiveScene().name, "Lobby");
}

TEST_F(SceneFlow, ALobbyWithoutTheAdvertisementsEntryPointLoadsAnyIndexWithoutOne) {
  LoadIndex(0);
  Frames(1);
  log_->Clear();
  // Index 2 asks for an advertisement when an InterstitialShower is there; SetUp's lobby has none,
  // and the load must still come without an error.
  On<LobbyScene>("Flow")->LoadScene(2);
  Frames(11, 0.1f);
  EXPECT_EQ(GetActiveScene().buildIndex, 2);
  for (auto& e : log_->entries) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(SceneFlow, TheLobbyWakesEveryShowOncePanelAndEachDecidesOnce) {
  // Welcome is inactive itself, while News is active under an inactive Holder, so the lobby has to
  // reach panels in both positions.
  Scene("lobby.json", "Lobby",
        Screen() + R"(, {"name": "Flow", "components": [{"type": "LobbyScene"}]},
        {"name": "Welcome", "active": false, "components": [{"type": "UI_OneTimeShow", "fields": {"prefsID": "welcome"}}]},
        {"name": "Holder", "active": false, "children": [
          {"name": "News", "components": [{"type": "UI_OneTimeShow", "fields": {"prefsID": "news"}}]}]})");
  LoadIndex(0);
  Frames(1);
  EXPECT_TRUE(engine::runner::FindObject("Welcome")->activeSelf());
  EXPECT_TRUE(engine::runner::FindObject("Holder/News")->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString("OneTimeShow_welcome"), "SHOWEN");
  // The same store serves the second load: the key is now there, so Welcome stays hidden.
  LoadIndex(0);
  Frames(1);
  EXPECT_FALSE(engine::runner::FindObject("Welcome")->activeSelf());
}

}  // namespace
