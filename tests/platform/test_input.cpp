// Keyboard, mouse and touch input as the game sees it frame by frame.
#include "platform/ui/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"

using namespace engine;

namespace enginetest {

// Runs a check in every per-frame hook, as game code reads input.
class InputProbe : public Component {
  ENGINE_COMPONENT(InputProbe, Component, "Tests.InputProbe")
 public:
  // May be empty; Update then does nothing.
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};
ENGINE_REGISTER(InputProbe) {}

}  // namespace enginetest

namespace {

using enginetest::InputProbe;

// The probe adds one entry to seen_ in each frame, so a test can compare a whole run of frames
// with a list. Tests that need other readings replace onUpdate.
class InputTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, before any object is created.
    EngineTest::SetUp();
    probe_ = CreateGameObject("Probe")->AddComponent<InputProbe>();
    probe_->onUpdate = [this] { seen_.push_back(Read()); };
  }
  // What the probe saw of the W key in each frame: "-" free, "H" held,
  // "D" went down, "U" went up.
  static std::string Read() {
    // The letters are added in a fixed order, so a key that is held and has just gone down reads
    // "HD".
    std::string s;
    if (Input::GetKey(KeyCode::W)) s += "H";
    if (Input::GetKeyDown(KeyCode::W)) s += "D";
    if (Input::GetKeyUp(KeyCode::W)) s += "U";
    return s.empty() ? "-" : s;
  }
  std::vector<std::string> seen_;
  InputProbe* probe_ = nullptr;
};

using Seq = std::vector<std::string>;

TEST_F(InputTest, KeysGoDownAndUpInTheFrameThatFollowsTheChange) {
  Frames(1);
  Input::PressKey("W");
  Frames(2);
  Input::ReleaseKey(KeyCode::W);
  Frames(2);
  // The key changes between frames. The first frame after the press reads "HD", and the first one
  // after the release reads "U".
  EXPECT_EQ(seen_, (Seq{"-", "HD", "H", "U", "-"}));

  // Pressed and released before one frame: down and up in it, never held.
  seen_.clear();
  Input::PressKey(KeyCode::W);
  Input::ReleaseKey(KeyCode::W);
  Frames(2);
  EXPECT_EQ(seen_, (Seq{"DU", "-"}));

  // Pressing a held key again starts nothing new.
  seen_.clear();
  Input::PressKey(KeyCode::W);
  Frames(1);
  // Neither this second press nor the second release below may produce another "D" or "U".
  Input::PressKey(KeyCode::W);
  Frames(1);
  Input::ReleaseKey(KeyCode::W);
  Input::ReleaseKey(KeyCode::W);
  Frames(1);
  EXPECT_EQ(seen_, (Seq{"HD", "H", "U"}));
}

TEST_F(InputTest, APressDuringAFrameIsSeenByEveryoneFromTheNextFrame) {
  // Created after the probe, so it runs after it in each frame.
  auto* presser = CreateGameObject("Presser")->AddComponent<InputProbe>();
  presser->onUpdate = [] {
    // The press is made in the second frame and shows in the third; the release in the fourth
    // shows in the fifth. Both stay hidden until the next frame even from code that runs later in
    // the same one.
    if (Time::frameCount() == 2) Input::PressKey(KeyCode::W);
    if (Time::frameCount() == 4) Input::ReleaseKey(KeyCode::W);
  };
  Frames(6);
  EXPECT_EQ(seen_, (Seq{"-", "-", "HD", "H", "U", "-"}));
}

TEST_F(InputTest, HeldKeysAreReleasedAfterTheirTime) {
  struct Case {
    double hold;
    float fps;
    int heldFrames;
  };
  // The count is the hold time times the frame rate, rounded up, and at least one: 0.02 s at 60
  // fps is 1.2 frames and so takes 2, while a hold of 0 still lasts one frame.
  const Case cases[] = {{0, 60, 1}, {0.01, 60, 1}, {0.02, 60, 2}, {0.5, 60, 30}, {0.5, 10, 5}, {1, 30, 30}};
  for (const Case& c : cases) {
    seen_.clear();
    Input::HoldKey(KeyCode::W, c.hold);
    // The two extra frames show the release and the free key, and leave the key up for the next
    // row.
    Frames(c.heldFrames + 2, 1 / c.fps);
    Seq expected(static_cast<size_t>(c.heldFrames), "H");
    expected[0] = "HD";
    expected.push_back("U");
    expected.push_back("-");
    EXPECT_EQ(seen_, expected) << c.hold << " s at " << c.fps << " fps";
  }
}

TEST_F(InputTest, KeysAreNamedLikeTheEnginesKeyCodes) {
  const std::pair<const char*, KeyCode> names[] = {
      {"W", KeyCode::W},         {"w", KeyCode::W},
      {"Space", KeyCode::Space}, {"escape", KeyCode::Escape},
      {"7", KeyCode::Alpha7},    {"Alpha7", KeyCode::Alpha7},
      {"left shift", KeyCode::LeftShift}, {"F12", KeyCode::F12},
      {"Mouse1", KeyCode::Mouse1},
  };
  for (auto [name, key] : names) EXPECT_EQ(Input::ParseKey(name), key) << name;
  for (const char* bad : {"", "None", "WW", "Alpha10", "Count"}) EXPECT_FALSE(Input::ParseKey(bad)) << bad;
  // Goes through every code from 1 up to Count, so a key whose name doesn't parse back to it fails
  // here.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(Input::ParseKey(Input::KeyName(key)), key) << Input::KeyName(key);
  }

  EXPECT_FALSE(Input::PressKey("Hyper"));
  EXPECT_FALSE(Input::GetKey("Hyper"));
  EXPECT_TRUE(log_->Contains("no key named 'Hyper'"));
  // The refused press must not have left any key down.
  EXPECT_FALSE(Input::anyKey());
  EXPECT_TRUE(Input::PressKey("e"));
  // No frame has run since the press: between frames, input reads as the next frame will see it.
  // The name is matched without regard to case.
  EXPECT_TRUE(Input::GetKey("E"));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputTest, MouseAxesAndWheelCountOnlyThisFramesMovement) {
  struct Seen {
    Vector2 axes, wheel;
    float wheelAxis;
    bool held, down;
  };
  std::vector<Seen> seen;
  probe_->onUpdate = [&] {
    seen.push_back({{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")},
                    Input::mouseScrollDelta(),
                    Input::GetAxis("Mouse ScrollWheel"),
                    Input::GetMouseButton(0),
                    Input::GetMouseButtonDown(0)});
  };
  // The axes are a tenth of the movement, so going from (0, 0) to (100, 200) reads as (10, 20).
  Input::SetMousePosition({100, 200});
  Frames(1);
  // Movements within one frame add up: (30, -10) and (10, 0) make (40, -10), which the axes give
  // as 4 and -1. The two scrolls make 3, and the wheel axis gives 0.3.
  Input::MoveMouse({30, -10});
  Input::MoveMouse({10, 0});
  Input::Scroll({0, 1});
  Input::Scroll({0, 2});
  Input::PressMouseButton(0);
  // The second frame has no new input. Movement and wheel fall back to zero, while the button
  // stays held without counting as pressed again.
  Frames(2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].axes, Vector2(10, 20));  // from (0, 0): the first placement is a move too
  EXPECT_FLOAT_EQ(seen[1].axes.x, 4);
  EXPECT_FLOAT_EQ(seen[1].axes.y, -1);
  EXPECT_EQ(seen[1].wheel, Vector2(0, 3));
  EXPECT_FLOAT_EQ(seen[1].wheelAxis, 0.3f);
  EXPECT_TRUE(seen[1].held && seen[1].down);
  EXPECT_EQ(seen[2].axes, Vector2::zero());
  EXPECT_EQ(seen[2].wheel, Vector2::zero());
  EXPECT_TRUE(seen[2].held && !seen[2].down);
  EXPECT_EQ(Input::mousePosition(), Vector2(140, 190));

  // An unknown axis reads as zero and is named in the log.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(log_->Contains("no axis named 'Horizontal'"));
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, TouchesBeginMoveRestAndEnd) {
  std::vector<std::vector<Touch>> seen;
  probe_->onUpdate = [&] {
    std::vector<Touch> now;
    // GetTouch takes a place in the current list, not a finger id.
    for (int i = 0; i < Input::touchCount(); ++i) now.push_back(Input::GetTouch(i));
    seen.push_back(now);
  };
  Input::TouchDown(4, {10, 10});
  Frames(1);
  Input::TouchDown(7, {500, 300});
  Input::MoveTouch(4, {15, 12});
  Input::MoveTouch(4, {20, 20});
  Frames(1);
  // A lifted finger stays in the list for one more frame as Ended. Only then does finger 7 move up
  // from index 1 to index 0.
  Input::TouchUp(4);
  Frames(2);
  ASSERT_EQ(seen.size(), 4u);
  struct Expect {
    size_t frame, index;
    int finger;
    TouchPhase phase;
    Vector2 position, delta;
  };
  const Expect expected[] = {
      {0, 0, 4, TouchPhase::Began, {10, 10}, {0, 0}},
      {1, 0, 4, TouchPhase::Moved, {20, 20}, {10, 10}},  // the movement since the last frame
      {1, 1, 7, TouchPhase::Began, {500, 300}, {0, 0}},
      {2, 0, 4, TouchPhase::Ended, {20, 20}, {0, 0}},
      {2, 1, 7, TouchPhase::Stationary, {500, 300}, {0, 0}},
      {3, 0, 7, TouchPhase::Stationary, {500, 300}, {0, 0}},
  };
  const size_t counts[] = {1, 2, 2, 1};
  for (size_t f = 0; f < 4; ++f) EXPECT_EQ(seen[f].size(), counts[f]) << "frame " << f;
  for (const Expect& e : expected) {
    // The counts are checked without stopping the test, so a frame with too few touches must be
    // skipped here to stay in range.
    if (e.index >= seen[e.frame].size()) continue;
    const Touch& t = seen[e.frame][e.index];
    EXPECT_EQ(t.fingerId, e.finger) << "frame " << e.frame << " touch " << e.index;
    EXPECT_EQ(t.phase, e.phase) << "frame " << e.frame << " touch " << e.index;
    EXPECT_EQ(t.position, e.position) << "frame " << e.frame << " touch " << e.index;
    EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << e.frame << " touch " << e.index;
  }

  // A list set as a whole follows the same frame rules.
  Input::SetTouches({{1, {5, 5}, {2, 0}, TouchPhase::Moved, 1}, {2, {9, 9}, {0, 0}, TouchPhase::Canceled, 1}});
  seen.clear();
  Frames(2);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(seen[0].size(), 2u);
  EXPECT_EQ(seen[0][0].deltaPosition, Vector2(2, 0));
  // The cancelled touch was shown for one frame and is gone. Finger 1, given as moving, rests once
  // no new movement comes.
  ASSERT_EQ(seen[1].size(), 1u);
  EXPECT_EQ(seen[1][0].phase, TouchPhase::Stationary);

  // An index past the end gives a touch with finger id 0 and logs an error, so the id alone
  // doesn't prove that a touch is there.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
  EXPECT_TRUE(log_->Contains("Input.GetTouch: no touch 3"));
}

TEST_F(InputTest, EngineResetLetsGoOfEverything) {
  Input::PressKey(KeyCode::W);
  Input::HoldKey(KeyCode::Space, 10);
  Input::SetMousePosition({3, 4});
  Input::TouchDown(0, {1, 1});
  // No frame has run since these calls, so the reset must also drop input that the next frame was
  // about to see, along with the timed hold on Space.
  Engine::Get().Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::mousePosition(), Vector2::zero());
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
