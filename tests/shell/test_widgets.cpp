// The interface widgets the panels are built from: counter, window drag,
// vertical stack, collapsible element, click sound, show-once panel, tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/store/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "shell/ui_auto_vertical_grid.h"
#include "shell/ui_auto_vertical_grid_element_size_changer.h"
#include "shell/ui_click_sfx.h"
#include "shell/ui_count.h"
#include "shell/ui_one_time_show.h"
#include "shell/ui_tabs.h"
#include "shell/ui_window_drager.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds each widget on a small object tree in code, drives it by direct calls, simulated pointer
// input or frames, and compares the resulting text, positions, active flags and log entries. The
// derived fixtures add a ready-made stack, a lobby scene loaded from a written file, and a set of
// tabs. Where a widget reads its fields on being enabled or started, its object is kept inactive
// until they are filled in. Layout and dragging are applied by a frame, so those tests run one
// before they look.
class Widgets : public enginetest::EngineTest {
 protected:
  static RectTransform* Element(const std::string& name, float height, engine::Transform* parent = nullptr) {
    auto* rect = engine::CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rect->sizeDelta = {200, height};
    return rect;
  }
  int Count(const std::string& message) const {
    int n = 0;
    for (auto& e : log_->entries) n += e.message == message;
    return n;
  }
};

// ---- UICount ----

TEST_F(Widgets, CounterStaysWithinItsBoundsAndAnnouncesEveryPress) {
  struct Case {
    int start, amount, expected;
  };
  // The bounds are the counter's defaults, 1 to 10. From 10, adding -20 would give -10 and is held
  // at 1. The last case adds the largest int to 3: the sum does not fit an int, and the result
  // must still be the maximum, not a wrapped negative number held at 1.
  for (const Case& c : std::vector<Case>{{10, 1, 10}, {10, -20, 1}, {5, 2, 7}, {1, -1, 1}, {3, 2147483647, 10}}) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
    GameObject* go = engine::CreateGameObject("Count");
    auto* label = go->AddComponent<engine::Text>();
    auto* counter = go->AddComponent<UICount>();
    counter->txtCount = label;
    counter->count = c.start;
    int raised = 0;
    // Counts calls, not changes: 10 + 1 leaves the count at 10 and must still raise the event
    // once.
    counter->onValueChanged.AddListener(nullptr, [&] { ++raised; });
    counter->AddAmount(c.amount);
    EXPECT_EQ(counter->count, c.expected);
    EXPECT_EQ(label->text, std::to_string(c.expected));  // redrawn even when the bound held it
    EXPECT_EQ(raised, 1);
    engine::Destroy(go);
    Frames(1);
  }
}

TEST_F(Widgets, CounterShowsItsCountWhenEnabled) {
  GameObject* go = engine::CreateGameObject("Count");
  go->SetActive(false);
  auto* label = go->AddComponent<engine::Text>();
  auto* counter = go->AddComponent<UICount>();
  counter->txtCount = label;
  counter->count = 4;
  // The label and count were set while the object was inactive, so enabling finds them in place.
  // No frame follows: the text must be drawn during the activation itself.
  go->SetActive(true);
  EXPECT_EQ(label->text, "4");
}

TEST_F(Widgets, CounterWithReversedBoundsSaysSoAndHoldsTheMaximum) {
  GameObject* go = engine::CreateGameObject("Count");
  go->SetActive(false);
  auto* counter = go->AddComponent<UICount>();
  counter->min = 5;
  counter->max = 2;
  go->SetActive(true);
  // With a minimum of 5 above a maximum of 2 no value satisfies both bounds; the maximum wins.
  counter->AddAmount(1);
  EXPECT_EQ(counter->count, 2);
  // An ASSERT, since front() on an empty list is undefined.
  ASSERT_FALSE(log_->entries.empty());
  EXPECT_EQ(log_->entries.front().level, engine::LogLevel::Error);
}

// ---- UIWindowDrager ----

TEST_F(Widgets, DraggedWindowFollowsThePointerUntilReleased) {
  RectTransform* window = Element("Window", 300);
  window->transform()->SetLocalPosition({10, 20, 5});
  GameObject* handle = engine::CreateGameObject("Handle", window->transform());
  auto* drager = handle->AddComponent<UIWindowDrager>();
  drager->windowRectTransform = window;
  drager->multiplier = 2;
  Frames(1);

  // Set before the press, so that the drag is measured from this point.
  engine::Input::SetMousePosition({100, 100});
  engine::ui::PointerDown(handle);
  // The pointer moves by (10, -5), doubled by the multiplier to (20, -10), which takes the window
  // from (10, 20) to (30, 10). Its z of 5 is left alone.
  engine::Input::SetMousePosition({110, 95});
  Frames(1);
  EXPECT_EQ(window->transform()->localPosition(), (Vector3{30, 10, 5}));
  // One more unit to the right adds only 2, so movement already applied is not applied a second
  // time.
  engine::Input::SetMousePosition({111, 95});
  Frames(1);
  EXPECT_EQ(window->transform()->localPosition(), (Vector3{32, 10, 5}));

  engine::ui::PointerUp(handle);
  engine::Input::SetMousePosition({300, 300});
  Frames(1);
  EXPECT_EQ(window->transform()->localPosition(), (Vector3{32, 10, 5}));
  EXPECT_FALSE(drager->dragging());
}

// ---- UI_AutoVerticalGrid and its collapsible elements ----

class Stack : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    GameObject* go = engine::CreateGameObject("Stack");
    grid_ = go->AddComponent<UI_AutoVerticalGrid>();
    grid_->offset = 10;
    for (float h : {100.0f, 50.0f, 80.0f}) {
      RectTransform* e = Element("E" + std::to_string(grid_->elements.size()), h, go->transform());
      // A position that the layout would not produce, so an element still at (7, 7) was not
      // touched.
      e->anchoredPosition = {7, 7};
      grid_->elements.push_back(e);
    }
  }
  float Y(int k) const { return grid_->elements[k]->anchoredPosition.y; }
  UI_AutoVerticalGrid* grid_ = nullptr;
};

TEST_F(Stack, ElementsStackByTheirHeightsAndTheGap) {
  Frames(1);
  EXPECT_EQ(grid_->elements[0]->anchoredPosition, (Vector2{0, 0}));
  // The distance between neighbours is half of each height plus the gap: 50 + 25 + 10 = 85, then
  // 25 + 40 + 10 = 75 more, which gives -160.
  EXPECT_EQ(grid_->elements[1]->anchoredPosition, (Vector2{0, -85}));
  EXPECT_EQ(grid_->elements[2]->anchoredPosition, (Vector2{0, -160}));
}

// The third element lands at 20 - (25 + 40 + 10) = -55, measured from the first one's position.
// The first's own half of 50 does not enter, since the step uses the list neighbour's height,
// hidden or not.
TEST_F(Stack, HiddenElementKeepsItsPlaceAndItsUpperHalfStillCounts) {
  grid_->elements[1]->gameObject()->SetActive(false);
  grid_->initialPos = 20;
  Frames(1);
  EXPECT_EQ(Y(0), 20);
  EXPECT_EQ(grid_->elements[1]->anchoredPosition, (Vector2{7, 7}));
  // The third goes under the first by its own half and the hidden second's half.
  EXPECT_EQ(Y(2), 20 - 75);
}

// Unlike a hidden element further down, the first one does get its position written. The second
// then follows at 5 - (50 + 25 + 10) = -80.
TEST_F(Stack, HiddenFirstElementIsPlacedAnyway) {
  grid_->elements[0]->gameObject()->SetActive(false);
  grid_->initialPos = 5;
  Frames(1);
  EXPECT_EQ(grid_->elements[0]->anchoredPosition, (Vector2{0, 5}));
  EXPECT_EQ(Y(1), 5 - 85);
}

TEST_F(Stack, OpeningAnElementPushesTheOnesBelowDownNextFrame) {
  auto* changer = grid_->elements[1]->gameObject()->AddComponent<UI_AutoVerticalGrid_ElementSizeChanger>();
  changer->rectTransform = grid_->elements[1];
  changer->heightOpen = 250;
  Frames(1);
  changer->ToggleOpen();
  EXPECT_EQ(grid_->elements[1]->rect().height, 250);
  EXPECT_EQ(Y(2), -160);  // not before the stack's next frame
  Frames(1);
  // With the second element at 250 the steps become 50 + 125 + 10 = 185 and 125 + 40 + 10 = 175,
  // so the third ends at -360.
  EXPECT_EQ(Y(1), -185);
  EXPECT_EQ(Y(2), -360);
}

TEST_F(Widgets, ToggleOpenSwitchesBetweenTheTwoHeightsKeepingTheWidth) {
  RectTransform* rect = Element("Collapsible", 30);
  auto* changer = rect->gameObject()->AddComponent<UI_AutoVerticalGrid_ElementSizeChanger>();
  changer->rectTransform = rect;
  // Neither height is set here, so the defaults apply: 100 open and 0 closed. The initial 30
  // matches neither and is lost at the first toggle.
  changer->ToggleOpen();
  EXPECT_EQ(rect->rect().height, 100);
  EXPECT_TRUE(changer->open);
  changer->ToggleOpen();
  EXPECT_EQ(rect->rect().height, 0);
  EXPECT_FALSE(changer->open);
  EXPECT_EQ(rect->rect().width, 200);
}

// ---- UI_Click_SFX ----

TEST_F(Widgets, TapPlaysTheClickFromTheStart) {
  GameObject* go = engine::CreateGameObject("Button");
  auto* audio = go->AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  // Silenced and moved to 0.3 s beforehand, so that playing from 0 afterwards can only come from
  // the tap.
  audio->Stop();
  audio->time = 0.3f;
  go->AddComponent<UI_Click_SFX>()->source = audio;
  ASSERT_TRUE(engine::ui::Tap(go));
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_EQ(audio->time, 0);
}

// ---- UI_OneTimeShow ----

class OneTimeShow : public Widgets {
 protected:
  // The lobby with a welcome panel, shown or hidden in the file.
  void WriteLobby(bool panelActive, const std::string& id = "Welcome") {
    // The id goes only into the preference field, and the object is called Welcome whatever the
    // id, so Panel() finds it in every variant.
    Write("lobby.json", std::string(R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Welcome", "active": )") + (panelActive ? "true" : "false") + R"(, "components": [
          {"type": "UI_OneTimeShow", "fields": {"prefsID": ")" + id + R"("}}]}]}]})");
  }
  // Looked up anew on each call, so a test need not carry a pointer from one visit's scene into
  // the next.
  GameObject* Panel() const { return engine::FindGameObject("Canvas")->transform()->Find("Welcome")->gameObject(); }
  // What the lobby does at its start: every show-once panel is activated.
  void LobbyStarts() {
    Panel()->SetActive(true);
    Frames(1);
  }
  void Visit() {
    Load("lobby.json");
    Frames(1);
  }
};

TEST_F(OneTimeShow, FirstVisitShowsAndMarksItLaterVisitsHideIt) {
  for (bool activeInFile : {true, false}) {
    // Each round has its own id and therefore its own preference key; otherwise the mark left by
    // the first round would hide the panel on the second round's first visit.
    const std::string id = activeInFile ? "Welcome" : "Intro";
    SCOPED_TRACE(id);
    WriteLobby(activeInFile, id);
    Visit();
    LobbyStarts();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetString("OneTimeShow_" + id), "SHOWEN");
    for (int later = 0; later < 2; ++later) {
      Visit();
      EXPECT_FALSE(Panel()->activeSelf());
      LobbyStarts();
      EXPECT_FALSE(Panel()->activeSelf());
    }
  }
  // One first visit and two later ones, each with at least one check. The exact number is left
  // open because it depends on how often the panel is activated.
  EXPECT_GE(Count("checking Welcome"), 3);
  EXPECT_GE(Count("checking Intro"), 3);
}

TEST_F(OneTimeShow, PanelActiveInTheFileStaysHiddenWhenTheLobbyShowsItAgain) {
  // Stored before the scene is loaded, because the panel reads it as it wakes. Key and value must
  // match what the component itself writes, including the spelling.
  engine::PlayerPrefs::SetString("OneTimeShow_Welcome", "SHOWEN");
  WriteLobby(true);
  Visit();
  EXPECT_FALSE(Panel()->activeSelf());  // its wake decided
  LobbyStarts();
  EXPECT_FALSE(Panel()->activeSelf());  // and the lobby's activation does not undo it
}

TEST_F(OneTimeShow, ClosedPanelStaysClosed) {
  WriteLobby(true);
  Visit();
  GameObject* panel = Panel();
  ASSERT_TRUE(panel->activeSelf());
  const int checks = Count("checking Welcome");
  panel->SetActive(false);  // the player closes it
  // Closing the panel runs the check once more. It is counted relative to `checks`, so the test
  // does not depend on how many checks the visit made.
  EXPECT_EQ(Count("checking Welcome"), checks + 1);
  panel->SetActive(true);
  EXPECT_FALSE(panel->activeSelf());
}

// ---- UI_Tabs ----

class Tabs : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    GameObject* go = engine::CreateGameObject("Tabs");
    // Inactive until a test activates it, so the lists and scales are filled, and a test can still
    // change the selected tab or the buttons, before the component starts.
    go->SetActive(false);
    tabs_ = go->AddComponent<UI_Tabs>();
    tabs_->scaleSelected = {1.2f, 1.2f, 1};
    tabs_->scaleUnselected = {0.9f, 0.9f, 1};
    for (int i = 0; i < 3; ++i) {
      tabs_->tabs.push_back(engine::CreateGameObject("Page" + std::to_string(i), go->transform()));
      tabs_->buttons.push_back(Element("Button" + std::to_string(i), 40, go->transform()));
    }
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // Reads each page's own flag, which does not depend on whether the parent is active.
    for (auto& page : tabs_->tabs) shown.push_back(page->activeSelf());
    return shown;
  }
  Vector3 Scale(int i) const { return tabs_->buttons[i]->transform()->localScale(); }
  UI_Tabs* tabs_ = nullptr;
};

TEST_F(Tabs, StartShowsTheSceneSelectedTab) {
  tabs_->selectedTab = 1;
  tabs_->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(Tabs, SelectTabShowsOnePageAndScalesItsButton) {
  tabs_->gameObject()->SetActive(true);
  Frames(1);
  tabs_->SelectTab(2);
  EXPECT_EQ(tabs_->selectedTab, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Scale(0), (Vector3{0.9f, 0.9f, 1}));
  EXPECT_EQ(Scale(1), (Vector3{0.9f, 0.9f, 1}));
  EXPECT_EQ(Scale(2), (Vector3{1.2f, 1.2f, 1}));
}

TEST_F(Tabs, TabWithoutPageHidesEveryPageAndWarns) {
  tabs_->gameObject()->SetActive(true);
  Frames(1);
  // The valid tabs are 0 to 2, so these are one past the end and one before the start. Neither is
  // moved to the nearest valid tab: no page matches, and the button checked has the unselected
  // scale.
  for (int tab : {3, -1}) {
    tabs_->SelectTab(tab);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Scale(0), (Vector3{0.9f, 0.9f, 1}));
  }
  EXPECT_EQ(Count("Tab 3 does not exist (3 pages)"), 1);
}

TEST_F(Tabs, PagesWithoutButtonsLeaveScalesAlone) {
  // Emptied before activation, so both the start and SelectTab run with three pages and no
  // buttons; neither may index the buttons by page number.
  tabs_->buttons.clear();
  tabs_->gameObject()->SetActive(true);
  Frames(1);
  tabs_->SelectTab(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

}  // namespace
