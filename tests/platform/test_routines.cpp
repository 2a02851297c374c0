// Time-sliced routines: when they resume and when they stop.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "test_components.h"

using namespace engine;

namespace {

// Lets the routines log without a pointer to the fixture. The list lives as long as the process,
// so SetUp has to clear it between tests.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// The routines under test. Most entries they log carry the frame number, so one comparison of the
// trace checks both the order of resuming and the frame in which it happened.
class Waiter : public Component {
  ENGINE_COMPONENT(Waiter, Component, "Tests.Waiter")
 public:
  // The tag is taken by value because the routine outlives the call: its own copy survives the
  // wait, whereas a reference to the caller's temporary string would dangle.
  Routine Seconds(float s, std::string tag) {
    Trace().push_back(tag + ":begin@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{s};
    Trace().push_back(tag + ":end@" + std::to_string(Time::frameCount()));
  }
  Routine Realtime(float s, std::string tag) {
    co_await WaitForSecondsRealtime{s};
    Trace().push_back(tag + ":end@" + std::to_string(Time::frameCount()));
  }
  Routine Frames(int n, std::string tag) {
    for (int i = 0; i < n; ++i) co_await WaitForNextFrame{};
    Trace().push_back(tag + ":end@" + std::to_string(Time::frameCount()));
  }
  Routine EndOfFrame(std::string tag) {
    co_await WaitForEndOfFrame{};
    // Update clears lateRan and LateUpdate sets it, so the suffix appears only if this frame's
    // LateUpdate ran before the routine resumed.
    Trace().push_back(tag + ":eof@" + std::to_string(Time::frameCount()) + (lateRan ? "-after-late" : ""));
    co_await WaitForEndOfFrame{};
    Trace().push_back(tag + ":eof@" + std::to_string(Time::frameCount()));
  }
  // Has no end of its own; it runs until something stops it, which makes ticks a measure of
  // whether it is still alive.
  Routine Periodic(float s) {
    for (;;) {
      co_await WaitForSeconds{s};
      ++ticks;
    }
  }
  Routine Outer() {
    Trace().push_back("outer:begin");
    // Awaits the inner routine directly, without StartCoroutine, so the outer one continues only
    // once the inner one has finished.
    co_await Seconds(0.125f, "inner");
    Trace().push_back("outer:end@" + std::to_string(Time::frameCount()));
  }
  Routine StopsItself() {
    co_await WaitForNextFrame{};
    StopAllCoroutines();
    Trace().push_back("after-stop");  // runs to its next wait, then is gone
    co_await WaitForNextFrame{};
    Trace().push_back("never");
  }
  Routine Throws() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("boom");
  }
  void LateUpdate() override { lateRan = true; }
  void Update() override { lateRan = false; }
  int ticks = 0;
  bool lateRan = false;
};
ENGINE_REGISTER(Waiter) {}

class Routines : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Trace().clear();
    go_ = CreateGameObject("W");
    w_ = go_->AddComponent<Waiter>();
  }
  GameObject* go_ = nullptr;
  Waiter* w_ = nullptr;
};

TEST_F(Routines, PartBeforeFirstWaitRunsAtOnceAndSecondsFollowScaledTime) {
  Frames(1, 0.1f);  // frame 1
  w_->StartCoroutine(w_->Seconds(0.25f, "a"));
  EXPECT_EQ(Trace(), std::vector<std::string>{"a:begin@1"});
  // The wait began in frame 1 and needs 0.25 s. Frame 3 is at 0.2 s, frame 4 at 0.3 s, so it ends
  // in frame 4.
  Frames(2, 0.1f);  // 0.2 s later: not yet
  EXPECT_EQ(Trace().size(), 1u);
  Frames(1, 0.1f);
  EXPECT_EQ(Trace().back(), "a:end@4");
}

TEST_F(Routines, WaitOfZeroOrLessStillWaitsOneFrame) {
  Frames(1);
  w_->StartCoroutine(w_->Seconds(0, "z"));
  w_->StartCoroutine(w_->Seconds(-1, "n"));
  EXPECT_EQ(Trace().size(), 2u);
  Frames(1);
  // Both finish in frame 2, not at once, and in the order they were started.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"z:begin@1", "n:begin@1", "z:end@2", "n:end@2"}));
}

TEST_F(Routines, RealtimeWaitRunsAtTimeScaleZeroAndScaledDoesNot) {
  Time::SetTimeScale(0);
  w_->StartCoroutine(w_->Realtime(0.5f, "real"));
  w_->StartCoroutine(w_->Seconds(0.5f, "scaled"));
  Frames(8, 0.125f);  // 1 s of real time
  ASSERT_FALSE(Trace().empty());
  // Entry 0 is the begin line of "scaled", as Realtime logs nothing before its wait. 0.5 s at
  // 0.125 s per frame is four frames.
  EXPECT_EQ(Trace()[1], "real:end@4");
  for (auto& t : Trace()) EXPECT_EQ(t.find("scaled:end"), std::string::npos);
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
  w_->StartCoroutine(w_->Frames(3, "f"));
  Frames(3);
  EXPECT_EQ(Trace().back(), "f:end@3");
  Frames(1);
  Trace().clear();
  w_->StartCoroutine(w_->EndOfFrame("e"));  // between frames: the next frame's end
  Frames(2);
  // After the frame's after-frame hooks, then again at the next frame's end.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"e:eof@5-after-late", "e:eof@6"}));
}

TEST_F(Routines, ComponentRunsSeveralAndPeriodicRoutineRearms) {
  w_->StartCoroutine(w_->Periodic(1.0f));
  w_->StartCoroutine(w_->Frames(1, "x"));
  // 1/64 is exact in binary, so 64 frames add up to exactly 1 s and the five ticks do not depend
  // on rounding.
  Frames(320, 1.0f / 64);  // 5 s
  EXPECT_EQ(w_->ticks, 5);
  EXPECT_EQ(Trace(), std::vector<std::string>{"x:end@1"});
}

TEST_F(Routines, StopOnDestroyAndDeactivateButNotOnDisable) {
  w_->StartCoroutine(w_->Periodic(0.1f));
  Frames(10, 0.02f);
  int before = w_->ticks;
  EXPECT_GT(before, 0);
  w_->SetEnabled(false);
  Frames(10, 0.02f);
  EXPECT_GT(w_->ticks, before);  // disabling does not stop it
  go_->SetActive(false);
  // Read after the deactivation, so a tick before it cannot blur the comparison. The 20 frames
  // that follow last 0.4 s, room for several ticks if the routine were still running.
  int atDeactivation = w_->ticks;
  Frames(20, 0.02f);
  EXPECT_EQ(w_->ticks, atDeactivation);
  go_->SetActive(true);
  Frames(20, 0.02f);
  EXPECT_EQ(w_->ticks, atDeactivation);  // it does not come back by itself
  w_->SetEnabled(true);
  w_->StartCoroutine(w_->Periodic(0.1f));
  // One, not two: the routine stopped by the deactivation is no longer counted.
  EXPECT_EQ(Engine::Get().RoutineCount(), 1u);
  Destroy(go_);
  // The count is checked after a frame has run, not straight after the Destroy call.
  Frames(1);
  EXPECT_EQ(Engine::Get().RoutineCount(), 0u);
}

TEST_F(Routines, InactiveObjectCannotStartARoutine) {
  go_->SetActive(false);
  EXPECT_FALSE(w_->StartCoroutine(w_->Periodic(0.1f)));
  EXPECT_TRUE(log_->Contains("Routine not started"));
}

TEST_F(Routines, StopOneStopAllAndStopFromInside) {
  RoutineHandle a = w_->StartCoroutine(w_->Frames(2, "a"));
  w_->StartCoroutine(w_->Frames(2, "b"));
  w_->StopCoroutine(a);
  Frames(3);
  EXPECT_EQ(Trace(), std::vector<std::string>{"b:end@2"});
  Trace().clear();
  w_->StartCoroutine(w_->StopsItself());
  // Would end in its fifth frame, well within the ten run below. Its absence from the trace shows
  // that a stop from inside one routine also ends the component's others.
  w_->StartCoroutine(w_->Frames(5, "other"));
  Frames(10);
  EXPECT_EQ(Trace(), std::vector<std::string>{"after-stop"});
}

TEST_F(Routines, AwaitingARoutineWaitsForItsEnd) {
  Frames(1, 0.0625f);
  w_->StartCoroutine(w_->Outer());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"outer:begin", "inner:begin@1"}));
  // Two frames of 0.0625 s make exactly 0.125 s, so the inner wait ends in frame 3 and the outer
  // routine goes on in that same frame.
  Frames(2, 0.0625f);
  ASSERT_EQ(Trace().size(), 4u);
  EXPECT_EQ(Trace()[2], "inner:end@3");
  EXPECT_EQ(Trace()[3], "outer:end@3");
}

TEST_F(Routines, AnErrorStopsOnlyThatRoutine) {
  w_->StartCoroutine(w_->Throws());
  w_->StartCoroutine(w_->Frames(3, "ok"));
  // The throw comes on the first resume, two frames before "ok" is due, so "ok" has to survive it.
  Frames(4);
  EXPECT_TRUE(log_->Contains("boom"));
  EXPECT_EQ(Trace(), std::vector<std::string>{"ok:end@3"});
}

}  // namespace
