// The player's own actions: touches, drags, picks, switches and keys.
#include "runner/runner_fixture.h"

#include "platform/ui/input.h"

using namespace runnertest;

namespace {

// Plays short scripts of player actions in a small cab scene and checks the exit code, the error
// text and the JSON report. The scene's buttons, trigger and first slider call methods on the
// Recorder of Target, so a touch that arrives shows up as a ping, a flag or a value. A mistake
// found while the script is read gives code 2 and no report; one found when the action is due
// gives code 1 and a report up to that frame. Tests address elements by their path in this scene,
// so renaming or moving one breaks them.
const char* kCab = R"({"name": "Cab", "objects": [
  {"name": "Target", "components": [{"type": "Tests.Recorder"}]},
  {"name": "HUD", "components": [{"type": "UI.Canvas"}], "children": [
    {"name": "Bell", "components": [{"type": "UI.Image"},
      {"type": "UI.Button", "fields": {"onClick": [{"target": {"ref": "Target"}, "method": "Ping"}]}}]},
    {"name": "Horn", "components": [{"type": "UI.EventTrigger", "fields": {
      "onPointerDown": [{"target": {"ref": "Target"}, "method": "SetFlag", "arg": true}],
      "onPointerUp": [{"target": {"ref": "Target"}, "method": "SetFlag", "arg": false}]}}]},
    {"name": "Notch", "components": [{"type": "UI.Slider", "fields": {"maxValue": 8, "wholeNumbers": true,
      "onValueChanged": [{"target": {"ref": "Target"}, "method": "SetValue"}]}}]},
    {"name": "Units", "components": [{"type": "UI.Dropdown", "fields": {
      "options": ["Metric", "Imperial"], "captionText": {"ref": "HUD/Units/Caption"}}}],
     "children": [{"name": "Caption", "components": [{"type": "UI.Text"}]}]},
    {"name": "Smoke", "components": [{"type": "UI.Toggle"}]},
    {"name": "Locked", "components": [{"type": "UI.CanvasGroup", "fields": {"interactable": false}}], "children": [
      {"name": "Button", "components": [
        {"type": "UI.Button", "fields": {"onClick": [{"target": {"ref": "Target"}, "method": "Ping"}]}}]},
      {"name": "Notch", "components": [{"type": "UI.Slider", "fields": {"maxValue": 8}}]}]},
    {"name": "Ghost", "components": [{"type": "UI.CanvasGroup", "fields": {"blocksRaycasts": false}}], "children": [
      {"name": "Button", "components": [
        {"type": "UI.Button", "fields": {"onClick": [{"target": {"ref": "Target"}, "method": "Ping"}]}}]}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Note", "components": [{"type": "UI.Text", "fields": {"text": "<b>secret</b>"}}]},
      {"name": "Close", "components": [{"type": "UI.Button"}]}]},
    {"name": "Title", "components": [{"type": "UI.Text", "fields": {"text": "Cab"}}]},
    {"name": "Title", "components": [{"type": "UI.Text", "fields": {"text": "second"}}]}
  ]}]})";

class PlayerActions : public Runner {
 protected:
  void SetUp() override {
    Runner::SetUp();
    // PlayCab names the scene by this same relative name, so the two must change together.
    Write("cab.json", kCab);
  }
  // Takes the actions as bare JSON objects with commas between them, since the enclosing list is
  // added here. The arguments come by value because the scene option is put in front of them.
  Result PlayCab(const std::string& actions, std::vector<std::string> args) {
    args.insert(args.begin(), {"--scene", "cab.json"});
    return PlayScript(R"({"actions": [)" + actions + "]}", args);
  }
  // Looks the object up at each call, because each run builds its own scene. The result is used
  // without a null check, so call it only after a run that loaded the cab scene.
  static Recorder* Target() { return runner::FindObject("Target")->GetComponent<Recorder>(); }
  // Matches part of a message, so a caller may leave off its end, as the check for action 11 does.
  static bool Logged(const json& state, const std::string& text) {
    for (auto& line : state["log"])
      if (line["message"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PlayerActions, TouchesDragsPicksAndSwitchesReachTheInterfaceAtTheirTime) {
  // At 10 frames a second the snapshots at 0.75 and 1.25 s fall between the three groups of
  // actions at 0.5, 1 and 1.5 s, so each state shows the effect of whole groups.
  Result r = PlayCab(R"(
      {"at": 0.5, "click": "HUD/Bell"},
      {"at": 0.5, "press": "HUD/Horn"},
      {"at": 1, "release": "HUD/Horn"},
      {"at": 1, "slider": "HUD/Notch", "value": 2.5},
      {"at": 1, "dropdown": "HUD/Units", "option": "Imperial"},
      {"at": 1, "toggle": "HUD/Smoke"},
      {"at": 1.5, "toggle": "HUD/Smoke", "value": true},
      {"at": 1.5, "toggle": "HUD/Smoke", "value": true},
      {"at": 1.5, "slider": "HUD/Notch", "value": 11},
      {"at": 1.5, "dropdown": "HUD/Units", "value": 0},
      {"at": 1.5, "click": "HUD/Locked/Button"},
      {"at": 1.5, "slider": "HUD/Locked/Notch", "value": 5},
      {"at": 1.5, "click": "HUD/Ghost/Button"})",
                     {"--seconds", "2", "--fps", "10", "--snapshot-at", "0.75,1.25"});
  // Stops the test here on a failed run, since the lines below index into the report.
  ASSERT_EQ(r.code, 0) << r.err;
  const json& held = r.report["snapshots"][0];
  const json& later = r.report["snapshots"][1];
  const json& final = r.report["final"];
  EXPECT_EQ(Fields(held, "Target", "Tests.Recorder")["flag"], true);  // the horn is held across frames
  EXPECT_EQ(Fields(later, "Target", "Tests.Recorder")["flag"], false);
  EXPECT_EQ(Fields(later, "HUD/Notch", "UI.Slider")["value"], 2.0);  // halves to even
  // The slider was asked for 11 and stops at its maxValue of 8.
  EXPECT_EQ(Fields(final, "HUD/Notch", "UI.Slider")["value"], 8.0);
  // The option was given by its text; "Imperial" is second in the list, so the value is index 1.
  EXPECT_EQ(Fields(later, "HUD/Units", "UI.Dropdown")["value"], 1);
  EXPECT_EQ(later["labels"]["HUD/Units/Caption"], "Imperial");
  // Index 0 selects the first option again, and the caption follows the value.
  EXPECT_EQ(final["labels"]["HUD/Units/Caption"], "Metric");
  // Without a "value" the action flips the toggle, here from on to off at 1 s.
  EXPECT_EQ(Fields(later, "HUD/Smoke", "UI.Toggle")["isOn"], false);
  // With a "value" the action sets the state, so giving true twice leaves it on where two flips
  // would have turned it off again.
  EXPECT_EQ(Fields(final, "HUD/Smoke", "UI.Toggle")["isOn"], true);
  // One click rang the bell; the locked and the see-through buttons did nothing.
  EXPECT_EQ(Target()->pings, 1);
  // The slider's event passes on the value after clamping, 8 and not 11. The locked slider has no
  // event of its own, so it cannot change this.
  EXPECT_EQ(Target()->lastValue, 8.0f);
  EXPECT_EQ(Fields(final, "HUD/Locked/Notch", "UI.Slider")["value"], 0.0);
  // A touch that the interface refuses is logged and the run goes on with code 0. Actions are
  // numbered from 1 in file order, which makes the locked button number 11; adding an action above
  // it shifts these numbers.
  EXPECT_TRUE(Logged(final, "action 11 (at 1.5 s): 'HUD/Locked/Button' is not interactable"));
  EXPECT_TRUE(Logged(final, "action 12 (at 1.5 s): 'HUD/Locked/Notch' is not interactable; nothing happens"));
  EXPECT_TRUE(Logged(final, "action 13 (at 1.5 s): touches pass through 'HUD/Ghost/Button'"));
}

TEST_F(PlayerActions, KeysArePressedForTheirHoldTime) {
  // What the next frame will see of a key, read between frames.
  static std::vector<std::string> seen;
  // The list is static so that the handler below can use it without a capture; it therefore
  // outlives the test body and has to be emptied first.
  seen.clear();
  // Adds an action kind for this test, so that the key state is read at exact times by the same
  // schedule that presses the keys.
  runner::RegisterAction("peek", {{}, {}, nullptr, [](const runner::Action& a) {
                                    const std::string key = a.data["peek"];
                                    // The time is written as JSON text, so 0.5 gives "0.5:" and a
                                    // whole 1 gives "1:".
                                    std::string s = a.data["at"].dump() + ":";
                                    // H stands for held, D for gone down and U for gone up; a key
                                    // at rest adds no letter.
                                    if (Input::GetKey(key)) s += "H";
                                    if (Input::GetKeyDown(key)) s += "D";
                                    if (Input::GetKeyUp(key)) s += "U";
                                    seen.push_back(s);
                                  }});
  // Actions of equal time run in file order, so each key action must stand before the peek of the
  // same time. The key is pressed as "space" and read as "Space", which shows that the case of the
  // name does not matter.
  Result r = PlayCab(R"(
      {"at": 0.5, "key": "W", "hold": 0.3},
      {"at": 0.5, "peek": "W"}, {"at": 0.6, "peek": "W"}, {"at": 0.7, "peek": "W"},
      {"at": 0.8, "peek": "W"}, {"at": 0.9, "peek": "W"},
      {"at": 1, "key": "space"},
      {"at": 1, "peek": "Space"}, {"at": 1.1, "peek": "Space"}, {"at": 1.2, "peek": "Space"})",
                     {"--seconds", "2", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  // W goes down at 0.5 s and is held for 0.3 s, so it reads as held at 0.6 and 0.7 and as released
  // at 0.8, for one frame. Space has no "hold" and is released on the next frame, at 1.1 s.
  EXPECT_EQ(seen, (std::vector<std::string>{"0.5:HD", "0.6:H", "0.7:H", "0.8:U", "0.9:", "1:HD", "1.1:U", "1.2:"}));
}

TEST_F(PlayerActions, ElementsThatAreMissingHiddenOrOfAnotherKindStopTheRun) {
  struct Case {
    const char* action;
    std::string says;
  };
  const Case cases[] = {
      {R"({"at": 0.5, "click": "HUD/Nowhere"})", "no object 'HUD/Nowhere'"},
      {R"({"at": 0.5, "click": "HUD/Hidden/Close"})", "object 'HUD/Hidden/Close' is not active (an object above it is inactive)"},
      {R"({"at": 0.5, "press": "HUD/Title"})", "object 'HUD/Title' has nothing that takes a touch"},
      {R"({"at": 0.5, "release": "Target/Nope"})", "no object 'Target/Nope'"},
      {R"({"at": 0.5, "slider": "HUD/Bell", "value": 1})", "object 'HUD/Bell' has no UI.Slider"},
      {R"({"at": 0.5, "toggle": "HUD/Notch"})", "object 'HUD/Notch' has no UI.Toggle"},
      {R"({"at": 0.5, "dropdown": "HUD/Smoke", "value": 0})", "object 'HUD/Smoke' has no UI.Dropdown"},
      {R"({"at": 0.5, "dropdown": "HUD/Units", "value": 2})", "dropdown 'HUD/Units' has 2 options (0 to 1), not 2"},
      {R"({"at": 0.5, "dropdown": "HUD/Units", "option": "Nautical"})",
       "dropdown 'HUD/Units' has no option 'Nautical' (options: 'Metric', 'Imperial')"},
  };
  for (const Case& c : cases) {
    // The log action in front makes the tested one number 2, as the expected message says.
    Result r = PlayCab(std::string(R"({"at": 0, "log": "before"}, )") + c.action, {"--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    const std::string expected = "script.json: action 2 (at 0.5 s): " + c.says;
    EXPECT_NE(r.err.find(expected), std::string::npos) << c.action << "\n" << r.err;
    // A run that stops midway still writes its report; without one the next line could not be
    // checked.
    ASSERT_TRUE(r.report.is_object()) << c.action;
    // No frame rate is given, so the default of 60 applies and 0.5 s is reached after 30 frames.
    EXPECT_EQ(r.report["final"]["frame"], 30) << c.action;
  }
  EXPECT_EQ(Target()->pings, 0);
}

TEST_F(PlayerActions, MalformedPlayerActionsAreRejectedBeforeTheFirstFrame) {
  struct Case {
    const char* action;
    std::string says;
  };
  const Case cases[] = {
      {R"({"at": 1, "click": ""})", "\"click\" must name an element"},
      {R"({"at": 1, "press": 4})", "\"press\" must name an element"},
      {R"({"at": 1, "click": "HUD/Bell", "value": 1})", "unknown key 'value' in a 'click' action"},
      {R"({"at": 1, "slider": "HUD/Notch"})", "a 'slider' action needs \"value\""},
      {R"({"at": 1, "slider": "HUD/Notch", "value": "high"})", "\"value\" must be a number"},
      {R"({"at": 1, "dropdown": "HUD/Units"})", "a 'dropdown' action needs \"value\" (an index) or \"option\""},
      {R"({"at": 1, "dropdown": "HUD/Units", "value": 1, "option": "Metric"})", "give \"value\" or \"option\", not both"},
      {R"({"at": 1, "dropdown": "HUD/Units", "value": 0.5})", "\"value\" must be a whole number"},
      {R"({"at": 1, "toggle": "HUD/Smoke", "value": 1})", "\"value\" must be true or false"},
      {R"({"at": 1, "key": "Hyper"})", "no key named 'Hyper'"},
      {R"({"at": 1, "key": "W", "hold": -1})", "\"hold\" must be 0 or more seconds"},
  };
  for (const Case& c : cases) {
    // Three frames end at about 0.05 s, long before the action's time of 1 s. The error can
    // therefore only come from checking the script, not from carrying the action out.
    Result r = PlayCab(c.action, {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << c.action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + c.says), std::string::npos) << c.action << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << c.action;
  }
}

TEST_F(PlayerActions, ReportListsEveryLabelsTextInCreationOrder) {
  Result r = PlayCab(R"({"at": 0, "log": "hello"})", {"--frames", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Reads the report's text again with ordered_json, because the plain json type sorts its keys
  // and would lose the order under test.
  auto bytes = Files::ReadAllBytes(ReportPath());
  ASSERT_TRUE(bytes);
  const auto labels = nlohmann::ordered_json::parse(*bytes)["final"]["labels"];
  // Inactive ones too; the second of two objects on one path is told apart.
  EXPECT_EQ(labels.dump(), nlohmann::ordered_json({{"HUD/Units/Caption", "Metric"},
                                                   {"HUD/Hidden/Note", "<b>secret</b>"},
                                                   {"HUD/Title", "Cab"},
                                                   {"HUD/Title (2)", "second"}})
                               .dump());
}

TEST_F(PlayerActions, HelpNamesEveryPlayerAction) {
  std::ostringstream out, err;
  ASSERT_EQ(runner::Run({"--help"}, out, err), 0);
  // The quotation marks are part of the search, so a word such as key in running text does not
  // count.
  for (const char* kind : {"\"click\"", "\"press\"", "\"release\"", "\"slider\"", "\"dropdown\"", "\"option\"",
                           "\"toggle\"", "\"key\"", "\"hold\"", "\"labels\""})
    EXPECT_NE(out.str().find(kind), std::string::npos) << kind;
}

}  // namespace
