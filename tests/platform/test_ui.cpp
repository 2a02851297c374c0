// The interface toolkit: element values and events, touches and canvas
// groups, scene-bound pointer events, rectangles and the joystick.
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "platform/device/device.h"
#include "test_components.h"

using namespace engine;
using enginetest::Recorder;

namespace {

// Elements are created in code or loaded from a JSON scene, driven through their setters or the ui
// pointer functions, and judged by the state they show and the events their listeners collect.
// Listeners are mostly lambdas that write to locals of the test, so a comparison of the collected
// values checks how often an event came as well as what it carried. The scene test binds the
// events to a Recorder instead and reads that. The rectangle test changes the shared device data
// and puts it back at its end.
class Ui : public enginetest::EngineTest {
 protected:
  // Makes a new object on each call, so loops that reuse a name still get a new component with no
  // listeners from the case before. A null parent makes a root object.
  template <class T>
  T* Element(const char* name, GameObject* parent = nullptr) {
    return CreateGameObject(name, parent ? parent->transform() : nullptr)->AddComponent<T>();
  }
};

// NaN is unequal to itself, so EXPECT_EQ could not confirm a stored NaN. The cases that use it
// expect an ordinary number instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Ui, SliderClampsRoundsAndRaisesOnlyRealChanges) {
  struct Case {
    const char* what;
    float min, max;
    bool whole;
    float start, set;
    float expected;
    bool raises;
  };
  // The two positive halves belong together: 2.5 becomes 2 and 3.5 becomes 4, while rounding
  // halves upward would give 3 and 4. The NaN row has its bottom at 1, so falling back to the
  // bottom differs from falling back to zero.
  const Case cases[] = {
      {"inside the range", 0, 1, false, 0, 0.25f, 0.25f, true},
      {"the same value again", 0, 1, false, 0.25f, 0.25f, 0.25f, false},
      {"above the top", 0, 8, true, 2, 12, 8, true},
      {"below the bottom", -1, 1, true, 0, -7, -1, true},
      {"already at the top, pushed further", 0, 8, true, 8, 9, 8, false},
      {"half rounds to even (down)", 0, 8, true, 0, 2.5f, 2, true},
      {"half rounds to even (up)", 0, 8, true, 0, 3.5f, 4, true},
      {"rounds to the value it holds", 0, 8, true, 4, 4.4f, 4, false},
      {"negative half to even", -8, 8, true, 0, -2.5f, -2, true},
      {"fractions kept without whole numbers", 0, 8, false, 0, 2.5f, 2.5f, true},
      {"not a number gives the bottom", 1, 5, false, 3, kNaN, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* slider = Element<Slider>("Slider");
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // The range and rounding are set before the start value, and the listener is added after it,
    // so only the SetValue below can be recorded.
    slider->SetValueWithoutNotify(c.start);
    std::vector<float> seen;
    slider->onValueChanged.AddListener(nullptr, [&](float v) { seen.push_back(v); });
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected);
    // The event carries the value kept, not the one asked for: 12 in a range of 0 to 8 must record
    // exactly one 8. A change is judged after clamping and rounding, so 4.4 on a slider at 4
    // records nothing.
    if (c.raises)
      EXPECT_EQ(seen, std::vector<float>{c.expected});
    else
      EXPECT_TRUE(seen.empty());
  }
}

TEST_F(Ui, SliderSetWithoutNotifyAndRangeChangesRaiseNothing) {
  auto* slider = Element<Slider>("Brake");
  slider->maxValue = 10;
  int events = 0;
  slider->onValueChanged.AddListener(nullptr, [&](float) { ++events; });
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(slider->value(), 7);
  // The bottom was left at its default of 0, so 7 in a range up to 10 is 7 / 10.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
  // Code narrows the range: the value reads within it.
  slider->maxValue = 5;
  // The 7 set earlier is now above the top, so the slider reads 5, which is 5 / 5 = 1 of the
  // range.
  EXPECT_EQ(slider->value(), 5);
  EXPECT_EQ(slider->normalizedValue(), 1);
  slider->SetValue(5);  // what it already reads as
  EXPECT_EQ(events, 0);
  // Half of the range 0 to 5 is 2.5, kept as a fraction because wholeNumbers was not set. It
  // differs from 5, so this is the first event of the test.
  slider->SetNormalizedValue(0.5f);
  EXPECT_EQ(slider->value(), 2.5f);
  EXPECT_EQ(events, 1);
}

TEST_F(Ui, DropdownClampsItsIndexAndShowsTheCaption) {
  auto* dropdown = Element<Dropdown>("Units");
  auto* caption = Element<Text>("Caption", dropdown->gameObject());
  dropdown->options = {"Metric", "Imperial", "Nautical"};
  dropdown->captionText = caption;
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener(nullptr, [&](int v) { seen.push_back(v); });
  struct Step {
    int set;
    int value;
    const char* caption;
  };
  // The steps run in order on one dropdown, each starting from the index the last one left. With
  // three options, 9 is held to the last index, 2, and -4 to 0.
  const Step steps[] = {{1, 1, "Imperial"}, {1, 1, "Imperial"}, {9, 2, "Nautical"}, {-4, 0, "Metric"}};
  for (const Step& s : steps) {
    dropdown->SetValue(s.set);
    EXPECT_EQ(dropdown->value(), s.value) << s.set;
    EXPECT_EQ(caption->text, s.caption) << s.set;
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));  // the repeated 1 raised nothing

  // The caption still shows "Metric" from the last step, index 0, until the refresh below reads
  // the new index.
  dropdown->SetValueWithoutNotify(2);
  EXPECT_EQ(caption->text, "Metric");  // shown only when refreshed
  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->text, "Nautical");
  // With no options left the index falls from 2 to 0 and the caption goes blank. The size check at
  // the end shows that this raises no event.
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text, "");
  // Adding options to the empty list shows the first one at once, without a call to
  // RefreshShownValue.
  dropdown->AddOptions({"Random", "Sunny"});
  EXPECT_EQ(caption->text, "Random");
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Ui, ToggleFlipsOnClickOnlyWhileInteractable) {
  auto* toggle = Element<Toggle>("Smoke");
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener(nullptr, [&](bool v) { seen.push_back(v); });
  EXPECT_TRUE(toggle->isOn);
  ASSERT_TRUE(ui::Tap(toggle->gameObject()));
  EXPECT_FALSE(toggle->isOn);
  toggle->SetIsOn(false);  // no change, no event
  // Back on without an event, so that a flip by the next tap would be seen and the last
  // SetIsOn(false) is a real change.
  toggle->SetIsOnWithoutNotify(true);
  toggle->interactable = false;
  ui::Tap(toggle->gameObject());
  EXPECT_TRUE(toggle->isOn);
  toggle->interactable = true;
  toggle->SetIsOn(false);
  // The first false comes from the tap, the second from the last SetIsOn. The silent set and the
  // tap while not interactable leave no entry.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(Ui, InputFieldKeepsItsLimitInCharacters) {
  struct Case {
    int limit;
    const char* typed;
    const char* kept;
  };
  // A limit of 0 means no limit. For "Zürich" a cut after three bytes would keep only "Zü", so the
  // limit has to count characters.
  const Case cases[] = {
      {0, "Kestrune Express", "Kestrune Express"},
      {5, "Kestrune", "Kestr"},
      {3, "Zürich", "Zür"},  // the ü is two bytes and one character
      {4, "Loco", "Loco"},
  };
  for (const Case& c : cases) {
    auto* field = Element<InputField>("Name");
    auto* shown = Element<Text>("Text", field->gameObject());
    field->characterLimit = c.limit;
    field->textComponent = shown;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener(nullptr, [&](std::string v) { changed.push_back(v); });
    field->onEndEdit.AddListener(nullptr, [&](std::string v) { ended.push_back(v); });
    field->SetText(c.typed);
    field->SetText(c.typed);  // the same again: no event
    field->EndEdit();
    EXPECT_EQ(field->text(), c.kept) << c.typed;
    EXPECT_EQ(shown->text, c.kept) << c.typed;
    // One entry after two SetText calls: the second "Kestrune" is cut to "Kestr" again and equals
    // the text held, so the comparison must use the cut text. Listeners receive that cut text too.
    EXPECT_EQ(changed, std::vector<std::string>{c.kept}) << c.typed;
    EXPECT_EQ(ended, std::vector<std::string>{c.kept}) << c.typed;
  }
}

TEST_F(Ui, ImageFillAmountStaysWithinZeroToOne) {
  auto* image = Element<Image>("Fuel");
  // One image takes the values in turn. NaN needs care of its own, since it is neither below 0 nor
  // above 1 and would pass through a clamp made of plain comparisons.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.5f, 0}, {kNaN, 0}, {1, 1}};
  for (auto [set, kept] : cases) {
    image->SetFillAmount(set);
    EXPECT_EQ(image->fillAmount, kept) << set;
  }
}

// Where a tap on a button lands, for the button's own state, its parents'
// and the canvas groups above it.
TEST_F(Ui, TapsReachButtonsOnlyWhenShownInteractableAndNotPassedThrough) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer. What they change must come in through the parameters.
    void (*arrange)(GameObject* panel, GameObject* inner, Button* button);
    bool reaches;  // Tap's answer: the touch arrived at the element
    bool clicks;
  };
  // Two separate questions are covered. Active state and blocksRaycasts decide whether the touch
  // arrives, while interactable and the button's enabled state decide only whether an arrived
  // touch becomes a click.
  const Case cases[] = {
      {"plain", [](GameObject*, GameObject*, Button*) {}, true, true},
      {"button inactive", [](GameObject*, GameObject*, Button* b) { b->gameObject()->SetActive(false); }, false, false},
      {"parent inactive", [](GameObject* p, GameObject*, Button*) { p->SetActive(false); }, false, false},
      {"button not interactable", [](GameObject*, GameObject*, Button* b) { b->interactable = false; }, true, false},
      {"button component disabled", [](GameObject*, GameObject*, Button* b) { b->SetEnabled(false); }, true, false},
      {"group not interactable",
       [](GameObject* p, GameObject*, Button*) { p->AddComponent<CanvasGroup>()->interactable = false; }, true, false},
      {"disabled group not interactable",
       [](GameObject* p, GameObject*, Button*) {
         // A group that is itself disabled has no say, so its interactable = false does not hold
         // the button back.
         auto* g = p->AddComponent<CanvasGroup>();
         g->interactable = false;
         g->SetEnabled(false);
       },
       true, true},
      {"inner group ignores the outer one",
       [](GameObject* p, GameObject* i, Button*) {
         // The inner group sits between the button and the panel's group. It is interactable by
         // default and ends the search upward, so the panel's setting does not count.
         p->AddComponent<CanvasGroup>()->interactable = false;
         i->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true, true},
      {"group lets touches pass",
       [](GameObject* p, GameObject*, Button*) { p->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false, false},
      {"inner group ignoring a passing outer one",
       [](GameObject* p, GameObject* i, Button*) {
         // The same cut-off holds for blocksRaycasts: the touch arrives although the outer group
         // lets touches pass.
         p->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         i->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true, true},
      {"invisible group still takes touches",
       [](GameObject* p, GameObject*, Button*) { p->AddComponent<CanvasGroup>()->alpha = 0; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own small hierarchy after a reset, so no group or inactive object of
    // the previous case takes part.
    Engine::Get().Reset();
    GameObject* panel = CreateGameObject("Panel");
    GameObject* inner = CreateGameObject("Inner", panel->transform());
    auto* button = Element<Button>("OK", inner);
    // Pointer events reach the button's object whatever the button decides.
    auto* trigger = button->gameObject()->AddComponent<EventTrigger>();
    // The two counters tell the outcomes apart: downs counts touches that arrive at the object,
    // clicks those the button accepts. A button that is not interactable gives one down and no
    // click.
    int clicks = 0, downs = 0;
    button->onClick.AddListener(nullptr, [&] { ++clicks; });
    trigger->onPointerDown.AddListener(nullptr, [&] { ++downs; });
    c.arrange(panel, inner, button);
    // Asked before the tap, because the query must foretell the tap's answer without counting as a
    // touch itself.
    EXPECT_EQ(ui::ReceivesPointer(button->gameObject()), c.reaches);
    EXPECT_EQ(ui::Tap(button->gameObject()), c.reaches);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(downs, c.reaches ? 1 : 0);
  }
  // A null object gives false, so a caller may pass on the result of a failed lookup.
  EXPECT_FALSE(ui::Tap(nullptr));
}

TEST_F(Ui, APressThatHidesItsElementGetsNoClick) {
  auto* trigger = Element<EventTrigger>("Close");
  int ups = 0, clicks = 0;
  trigger->onPointerDown.AddListener(nullptr, [&] { trigger->gameObject()->SetActive(false); });
  trigger->onPointerUp.AddListener(nullptr, [&] { ++ups; });
  trigger->onPointerClick.AddListener(nullptr, [&] { ++clicks; });
  // The answer is true because the press did arrive. The element is inactive by the time the
  // release and click would follow, so both are dropped.
  EXPECT_TRUE(ui::Tap(trigger->gameObject()));
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(clicks, 0);
}

// The way a scene wires its controls: pointer events and element events
// bound to public operations, values from data without events.
TEST_F(Ui, SceneDataBindsPointerAndValueEventsToPublicOperations) {
  // A binding with "arg" passes that fixed value, as SetFlag does here. The slider's binding has
  // none, so SetValue receives the event's own value. The slider's 20 lies outside 1 to 8 on
  // purpose, and the dropdown's caption is found by its path from the root.
  Write("cab.json", R"({"objects": [
    {"name": "Controls", "components": [{"type": "Tests.Recorder"}]},
    {"name": "HUD", "components": [{"type": "UI.Canvas"}], "children": [
      {"name": "Horn", "components": [{"type": "UI.EventTrigger", "fields": {
        "onPointerDown": [{"target": {"ref": "Controls"}, "method": "SetFlag", "arg": true}],
        "onPointerUp": [{"target": {"ref": "Controls"}, "method": "SetFlag", "arg": false}],
        "onPointerClick": [{"target": {"ref": "Controls"}, "method": "Ping"}]}}]},
      {"name": "Notch", "components": [{"type": "UI.Slider", "fields": {
        "minValue": 1, "maxValue": 8, "wholeNumbers": true, "value": 20,
        "onValueChanged": [{"target": {"ref": "Controls"}, "method": "SetValue"}]}}]},
      {"name": "Units", "components": [{"type": "UI.Dropdown", "fields": {
        "options": ["Metric", "Imperial"], "value": 1, "captionText": {"ref": "HUD/Units/Label"}}}],
       "children": [{"name": "Label", "components": [{"type": "UI.Text", "fields": {"text": "?"}}]}]}
    ]}]})");
  Load("cab.json");
  auto* controls = FindObjectOfType<Recorder>();
  ASSERT_NE(controls, nullptr);
  GameObject* horn = FindGameObject("Horn");
  ASSERT_NE(horn, nullptr);

  // Down and up are sent separately here so that frames can pass in between, as while a horn is
  // held.
  ASSERT_TRUE(ui::PointerDown(horn));
  EXPECT_TRUE(controls->flag);
  Frames(3);  // held across frames
  EXPECT_TRUE(controls->flag);
  ui::PointerUp(horn);
  EXPECT_FALSE(controls->flag);
  // A release sent by itself is no click. Only the full Tap below raises the click, and since it
  // also sends down and up, the flag ends false again.
  EXPECT_EQ(controls->pings, 0);
  ui::Tap(horn);
  EXPECT_EQ(controls->pings, 1);
  EXPECT_FALSE(controls->flag);

  auto* notch = FindObjectOfType<Slider>();
  EXPECT_EQ(notch->value(), 8);         // clamped on load
  // Had loading raised the event, the recorder would hold the clamped 8 here.
  EXPECT_EQ(controls->lastValue, 0.0f);  // and loading raised nothing
  notch->SetValue(2.5f);
  // The slider rounds 2.5 to the even 2 first, and the bound method receives that rounded value.
  EXPECT_EQ(controls->lastValue, 2.0f);

  auto* units = FindObjectOfType<Dropdown>();
  EXPECT_EQ(units->value(), 1);
  EXPECT_EQ(units->captionText->text, "Imperial");  // shown when it woke
}

TEST_F(Ui, RectanglesTakeTheirParentsSizeBetweenTheAnchors) {
  // The root canvas takes its size from the screen, so these two numbers are the base of the
  // rectangles below.
  Device().screenWidth = 1280;
  Device().screenHeight = 720;
  GameObject* root = CreateGameObject("HUD");
  root->AddComponent<Canvas>();
  auto* screen = root->AddComponent<RectTransform>();
  auto* panel = Element<RectTransform>("Panel", root);
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  // With the anchors spread over the whole parent, sizeDelta is added to the parent's size: 1280 -
  // 40 = 1240 and 720 - 20 = 700.
  panel->sizeDelta = {-40, -20};
  auto* bar = Element<RectTransform>("Bar", panel->gameObject());
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  // The anchors span the parent's width but meet in height, so the bar is 1240 + 0 wide and 0 + 30
  // high.
  bar->sizeDelta = {0, 30};
  bar->pivot = {0, 1};
  auto* icon = Element<RectTransform>("Icon", panel->gameObject());
  icon->sizeDelta = {64, 32};

  EXPECT_EQ(screen->rect(), (Rect{-640, -360, 1280, 720}));
  // A rectangle's corner is measured from its own pivot. The panel's is in the middle, giving
  // -1240 / 2 and -700 / 2, while the bar's at its top left gives 0 and -30.
  EXPECT_EQ(panel->rect(), (Rect{-620, -350, 1240, 700}));
  EXPECT_EQ(bar->rect(), (Rect{0, -30, 1240, 30}));
  EXPECT_EQ(icon->rect(), (Rect{-32, -16, 64, 32}));

  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  EXPECT_EQ(bar->rect().size(), Vector2(600, 50));
  // The call stores what is missing from the anchors' span: 600 - 1240 = -640 across. In height
  // the span is 0, so the 50 is stored as it is.
  EXPECT_EQ(bar->sizeDelta, Vector2(-640, 50));
  // The device data outlives this test. The checks above are EXPECTs, which do not end the test
  // when they fail, so this line is still reached.
  Device() = DeviceInfo{};
}

TEST_F(Ui, JoystickStaysInTheUnitCircleAndCentresWhenLetGo) {
  auto* stick = Element<Joystick>("Joystick");
  struct Case {
    float h, v;
    Vector2 expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Input beyond the circle keeps its direction: (3, 4) has length 5 and becomes (0.6, 0.8). A NaN
  // axis counts as 0 without spoiling the other one. Infinity needs its own handling, as dividing
  // it by its infinite length would give NaN.
  const Case cases[] = {
      {0.3f, -0.4f, {0.3f, -0.4f}}, {3, 4, {0.6f, 0.8f}},  {-2, 0, {-1, 0}},
      {1, 1, Vector2(1, 1).normalized()}, {kNaN, 0.5f, {0, 0.5f}}, {inf, 0, {1, 0}},
  };
  for (const Case& c : cases) {
    stick->SetAxes(c.h, c.v);
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-6f) << c.h << ", " << c.v;
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-6f) << c.h << ", " << c.v;
    // The small allowance is for rounding, which can leave a normalized vector a little longer
    // than 1.
    EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-6f);
  }
  // Inside the circle and not zero, so the zero read after the release is the release's doing. No
  // press comes before it, and the stick still takes it.
  stick->SetAxes(0.5f, 0.5f);
  ASSERT_TRUE(ui::PointerUp(stick->gameObject()));
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  // Hidden while held: it gives no more input.
  stick->SetAxes(0, 1);
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->Direction(), Vector2::zero());
}

}  // namespace
