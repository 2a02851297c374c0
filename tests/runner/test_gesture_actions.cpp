// Script actions for the hands over several frames: drag, pinch, wheel and
// keys held together.
#include "runner/runner_fixture.h"

#include "platform/ui/input.h"

using namespace runnertest;

namespace {

// Plays short scripts of gestures in a nearly empty scene and checks what the input system reports
// between frames. The setup registers a script action, 'peek', that writes the state of touches,
// mouse, wheel and keys as one line of text into a shared list. A script puts peeks after its
// gestures, and the test compares the list with the expected lines. A second test checks that
// malformed gestures end the run with code 2.
class GestureActions : public Runner {
 protected:
  void SetUp() override {
    Runner::SetUp();
    Write("empty.json", R"({"name": "Empty", "objects": [{"name": "Target", "components": [{"type": "Tests.Recorder"}]}]})");
    // What the next frame will see, read between frames.
    seen.clear();
    // The action's own value is not read; its 'at' labels the entry as it stands in the script.
    // With two touches and the last at 650,500, a peek at 2 s gives '2:2 650,500'.
    runner::RegisterAction("peek", {{}, {}, nullptr, [](const runner::Action& a) {
                                      std::string s = a.data["at"].dump() + ":";
                                      s += std::to_string(Input::touchCount());
                                      if (Input::touchCount() > 0) {
                                        // Takes the last touch, which in a pinch is the second
                                        // finger. The count check comes first because without
                                        // touches the index would be -1.
                                        const Touch t = Input::GetTouch(Input::touchCount() - 1);
                                        s += " " + std::to_string(static_cast<int>(t.position.x)) + "," +
                                             std::to_string(static_cast<int>(t.position.y));
                                      }
                                      if (Input::GetMouseButton(0)) s += " M";
                                      if (Input::mouseScrollDelta().y != 0)
                                        s += " W" + std::to_string(static_cast<int>(Input::mouseScrollDelta().y));
                                      if (Input::GetKey(KeyCode::W) && Input::GetKey(KeyCode::E)) s += " WE";
                                      seen.push_back(s);
                                    }});
  }
  Result PlayEmpty(const std::string& actions, std::vector<std::string> args) {
    args.insert(args.begin(), {"--scene", "empty.json"});
    return PlayScript(R"({"actions": [)" + actions + "]}", args);
  }
  // Static, so the registered lambda reaches it without capturing a fixture; SetUp empties it so
  // that entries do not carry over between tests.
  static inline std::vector<std::string> seen;  // no unit
};

// At 10 frames per second a frame is 0.1 s. The drag is halfway, at 20,40, after one of its 2
// frames; after the end point the touch shows once more without the mouse button, then is gone.
// The pinch puts its second finger half the distance from the centre: 500 + 100 / 2 = 550, then
// 500 + 300 / 2 = 650. Keys held for 0.2 s from 4 s are up at 4.2 s.
TEST_F(GestureActions, DragPinchWheelAndKeysPlayOverTheirFrames) {
  Result r = PlayEmpty(R"(
      {"at": 0.1, "drag": [0, 0, 40, 80], "frames": 2},
      {"at": 0.1, "peek": 1}, {"at": 0.2, "peek": 1}, {"at": 0.3, "peek": 1}, {"at": 0.4, "peek": 1}, {"at": 0.5, "peek": 1},
      {"at": 1, "pinch": [500, 500, 100, 300]},
      {"at": 1, "peek": 1}, {"at": 2, "peek": 1}, {"at": 2.2, "peek": 1},
      {"at": 3, "wheel": 3}, {"at": 3, "peek": 1}, {"at": 3.1, "peek": 1},
      {"at": 4, "keys": ["W", "E"], "hold": 0.2}, {"at": 4, "peek": 1}, {"at": 4.1, "peek": 1}, {"at": 4.2, "peek": 1})",
                       {"--seconds", "5", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(seen, (std::vector<std::string>{"0.1:1 0,0 M", "0.2:1 20,40 M", "0.3:1 40,80 M", "0.4:1 40,80", "0.5:0",
                                            "1:2 550,500", "2:2 650,500", "2.2:0", "3:0 W3", "3.1:0", "4:0 WE",
                                            "4.1:0 WE", "4.2:0"}));
}

TEST_F(GestureActions, MalformedGesturesAreRejectedBeforeTheFirstFrame) {
  struct Case {
    const char* action;
    std::string says;
  };
  const Case cases[] = {
      {R"({"at": 1, "drag": [0, 0, 10]})", "\"drag\" must be 4 numbers (x0, y0, x1, y1 in pixels)"},
      {R"({"at": 1, "drag": [0, 0, 10, "NaN"]})", "\"drag\" must be 4 numbers"},
      {R"({"at": 1, "drag": [0, 0, 10, 10], "frames": 0})", "\"frames\" must be a whole number from 1 to 100000"},
      {R"({"at": 1, "drag": [0, 0, 10, 10], "frames": 2.5})", "\"frames\" must be a whole number"},
      {R"({"at": 1, "pinch": [0, 0, -1, 10]})", "a pinch's distances must be 0 or more"},
      {R"({"at": 1, "wheel": "up"})", "\"wheel\" must be 2 numbers (x, y; or one number, the y)"},
      {R"({"at": 1, "keys": []})", "\"keys\" must be a list of key names"},
      {R"({"at": 1, "keys": ["W", "Hyper"]})", "no key named 'Hyper'"},
      {R"({"at": 1, "keys": ["W"], "hold": -2})", "\"hold\" must be 0 or more seconds"},
      {R"({"at": 1, "wheel": 1, "frames": 2})", "unknown key 'frames' in a 'wheel' action"},
  };
  for (const Case& c : cases) {
    // Three frames at the default rate of 60 end long before 1 s, so the error must come from
    // checking the script, not from reaching the action.
    Result r = PlayEmpty(c.action, {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << c.action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + c.says), std::string::npos) << c.action << "\n" << r.err;
  }
}

}  // namespace
