// Gestures over several frames: a drag and a pinch as the game reads them
// frame by frame.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/ui/input.h"

using namespace engine;

namespace {

class Gestures : public enginetest::EngineTest {};

// The way from (100, 200) to (200, 100) in 4 steps is (25, -25) a frame. Index 0 is the start, 1
// to 4 the moves, 5 the lift and 6 the frame after it.
TEST_F(Gestures, ADragMovesAFingerAndTheMouseEvenlyThenLiftsThem) {
  // Read between frames: what the next frame sees.
  Input::Drag({100, 200}, {200, 100}, 4);
  std::vector<Touch> seen;
  std::vector<Vector2> mouse;
  std::vector<bool> button;
  for (int i = 0; i < 7; ++i) {
    // Finger id -1 records that no touch was there, so seen keeps one entry per frame.
    seen.push_back(Input::touchCount() ? Input::GetTouch(0) : Touch{-1, {}, {}, TouchPhase::Canceled, 0});
    mouse.push_back(Input::mousePosition());
    button.push_back(Input::GetMouseButton(0));
    Frames(1);
  }
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].position, (Vector2{100, 200}));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(seen[static_cast<size_t>(i)].phase, TouchPhase::Moved) << i;
    EXPECT_EQ(seen[static_cast<size_t>(i)].deltaPosition, (Vector2{25, -25})) << i;
    EXPECT_EQ(mouse[static_cast<size_t>(i)], (Vector2{100 + 25.0f * i, 200 - 25.0f * i})) << i;
    EXPECT_TRUE(button[static_cast<size_t>(i)]) << i;
  }
  EXPECT_EQ(seen[5].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[5].position, (Vector2{200, 100}));
  EXPECT_FALSE(button[5]);
  EXPECT_EQ(seen[6].fingerId, -1) << "gone";
  EXPECT_EQ(Input::gesturesUnderWay(), 0);
}

TEST_F(Gestures, APinchSpreadsTwoFingersAboutItsCentreAndTakesFreeFingers) {
  Input::TouchDown(0, {10, 10});  // a finger already down keeps its id
  // The distance is split evenly about the centre: 100 puts the fingers at 450 and 550, and 300
  // puts them at 350 and 650.
  Input::Pinch({500, 300}, 100, 300, 2);
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{450, 300}));
  EXPECT_EQ(Input::GetTouch(2).position, (Vector2{550, 300}));
  Frames(1);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{350, 300}));
  EXPECT_EQ(Input::GetTouch(2).position, (Vector2{650, 300}));
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Moved);
  // One frame shows the two fingers lifting, and after the next they are gone. Finger 0 isn't part
  // of the pinch and stays down.
  Frames(2);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

}  // namespace
