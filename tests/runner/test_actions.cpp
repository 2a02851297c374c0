// The built-in action kinds: "call", "set" and "print".
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Whole scripts are played through the command line, and the results are read from the exit
// status, the error text and the report's snapshots and final log. PlayScript writes the script
// beside the scenes and returns all of these in one Result. The status tells the failures apart: 1
// for an action that fails while the run is under way, 2 for a script refused when it is read.
// Times turn into frames at 60 a second, so an action at 0.5 s runs after frame 30 and before
// frame 31.
TEST_F(Runner, CallAndSetTakeEffectAtTheirTime) {
  Result r = PlayScript(R"({"actions": [
      {"at": 1, "object": "A", "set": "number", "value": 42},
      {"at": 1, "object": "A", "component": "Recorder", "call": "SetFlag", "arg": true},
      {"at": 1, "object": "A", "set": "other", "value": {"ref": "B/C"}},
      {"at": 1, "object": "A", "set": "peer", "value": {"ref": "C", "component": "Tests.Recorder"}},
      {"at": 1.5, "object": "B/C", "call": "Ping"},
      {"at": 2, "object": "A", "set": "value", "value": 7}]})",
                        {"--seconds", "3", "--snapshot-at", "1.5,0.5,1", "--snapshot-at", "2.25"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json& snaps = r.report["snapshots"];
  // Both --snapshot-at options count: three times from the first and one from the second.
  ASSERT_EQ(snaps.size(), 4u);
  // In time order, each taken after the first frame that ends at or past it.
  const std::pair<double, int> when[] = {{0.5, 30}, {1, 60}, {1.5, 90}, {2.25, 135}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(snaps[i]["at"].get<double>(), when[i].first);
    EXPECT_EQ(snaps[i]["frame"], when[i].second);
  }
  EXPECT_FLOAT_EQ(snaps[2]["realtime"].get<float>(), 1.5f);
  // Actions at 1 run before frame 61, so the snapshot at 1 still shows the old values.
  for (int i : {0, 1}) {
    const json& a = Fields(snaps[i], "A", "Tests.Recorder");
    EXPECT_EQ(a["number"], 1);
    EXPECT_EQ(a["flag"], false);
    EXPECT_TRUE(a["other"].is_null());
  }
  const json& later = Fields(snaps[2], "A", "Tests.Recorder");
  EXPECT_EQ(later["number"], 42);
  EXPECT_EQ(later["flag"], true);
  EXPECT_EQ(later["other"], json({{"ref", "B/C"}}));
  // The script named the object only as "C", but the report writes its full path. This field
  // refers to a component, so the component's type is written as well, unlike "other" above.
  EXPECT_EQ(later["peer"], json({{"ref", "B/C"}, {"component", "Tests.Recorder"}}));
  // The script named no component for "value", so the field was looked up on the object and found
  // on its disabled Tests.Passive. It was set at 2 s, so the snapshot at 1.5 s below still has the
  // scene's 2.5.
  EXPECT_EQ(Fields(snaps[3], "A", "Tests.Passive")["value"], 7.0);
  EXPECT_EQ(Fields(snaps[2], "A", "Tests.Passive")["value"], 2.5);
  // The scene stays loaded after the run: the call reached the inactive object's recorder.
  ASSERT_NE(runner::FindObject("B/C"), nullptr);
  EXPECT_EQ(runner::FindObject("B/C")->GetComponent<Recorder>()->pings, 1);
  // Three seconds at 60 frames each, so the run went on to its end after the last action.
  EXPECT_EQ(r.report["final"]["frame"], 180);
}

// Two roots share the name "Car" (as the vehicles of one template do).
const char* kPrintScene = R"({"name": "Prints", "objects": [
  {"name": "Loco",
   "components": [{"type": "Tests.Recorder", "fields": {"number": 3, "speed": 4.25, "label": "DR-20",
                   "offset": [0, 0.5, -2], "values": [0.1, 2], "other": {"ref": "Loco/BogieF"}}},
                  {"type": "Tests.Passive", "fields": {"value": 0.998}}],
   "children": [{"name": "BogieF", "components": [{"type": "Tests.Recorder",
                 "fields": {"speed": 0.1, "peer": {"ref": "Loco"}}}]}]},
  {"id": "car1", "name": "Car", "components": [{"type": "Tests.Recorder", "fields": {"number": 10}}],
   "children": [{"name": "BogieF", "components": [{"type": "Tests.Recorder", "fields": {"number": 11}}]}]},
  {"id": "car2", "name": "Car", "components": [{"type": "Tests.Recorder", "fields": {"number": 20, "speed": "Infinity"}}],
   "children": [{"name": "BogieF", "components": [{"type": "Tests.Recorder", "fields": {"number": 21}}]}]}
]})";

// A print action writes one line for each object it names, in the order named, with the fields in
// the order asked for. "Car" means the first root of that name and "Car#2" the second, also at the
// start of a path.
TEST_F(Runner, PrintLogsTheNamedFieldsOfEachObjectAtItsTime) {
  Write("prints.json", kPrintScene);
  Result r = PlayScript(R"({"actions": [
      {"at": 0.5, "print": "Loco", "fields": ["number", "speed", "label", "offset", "values", "other", "peer",
                                               "value", "flag", "kind"]},
      {"at": 0.5, "print": "Loco/BogieF", "fields": ["speed", "peer"]},
      {"at": 0.5, "print": ["Car", "Car#2", "Car#2/BogieF", "Car/BogieF"], "fields": ["number", "speed"]},
      {"at": 1, "object": "Car#2", "set": "number", "value": 22},
      {"at": 1, "object": "Loco", "set": "speed", "value": 0.3},
      {"at": 1, "print": ["Car#2", "Loco"], "component": "Tests.Recorder", "fields": ["number", "speed"]}]})",
                        {"--scene", "prints.json", "--seconds", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  std::vector<int> frames;
  // Lines and frames are gathered side by side, so that entry i of one belongs to entry i of the
  // other.
  for (auto& e : r.report["final"]["log"]) {
    EXPECT_EQ(e["level"], "info");
    EXPECT_EQ(e["context"], "");
    lines.push_back(e["message"]);
    frames.push_back(e["frame"]);
  }
  // The first two literals have no comma between them and form one line. Its "value" comes from
  // Tests.Passive and the rest from the Recorder, as no component was named. Text is quoted, a
  // reference prints as a path and an empty one as none. A speed of 1.5 is the Recorder's default
  // where the scene gives none. At 1 s both sets come before the print in the script, so the print
  // shows 22 and 0.3.
  const std::vector<std::string> expected = {
      R"(Loco at 0.5 s: number 3, speed 4.25, label "DR-20", offset [0, 0.5, -2], values [0.1, 2], other Loco/BogieF, )"
      R"(peer none, value 0.998, flag false, kind "Small")",
      "Loco/BogieF at 0.5 s: speed 0.1, peer Loco",
      "Car at 0.5 s: number 10, speed 1.5",
      "Car#2 at 0.5 s: number 20, speed Infinity",
      "Car#2/BogieF at 0.5 s: number 21, speed 1.5",
      "Car/BogieF at 0.5 s: number 11, speed 1.5",
      "Car#2 at 1 s: number 22, speed Infinity",
      "Loco at 1 s: number 3, speed 0.3",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(frames, (std::vector<int>{30, 30, 30, 30, 30, 30, 60, 60}));  // logged before frames 31 and 61
}

TEST_F(Runner, PrintThatCannotBeDoneStopsTheRunAndLogsNothingOfIt) {
  Write("prints.json", kPrintScene);
  struct Case {
    const char* action;
    std::string says;
  };
  // Two rows put a good object beside a bad one, so a line for Loco would show that printing began
  // before all was checked. In the third, Loco has "value" but Car does not, and one lacking
  // object is enough to fail. In the last, Loco has "number" on its Recorder, but naming a
  // component limits the search to that one.
  const Case cases[] = {
      {R"({"at": 0.5, "print": ["Loco", "Ghost"], "fields": ["number"]})", "no object 'Ghost'"},
      {R"({"at": 0.5, "print": "Car#3", "fields": ["number"]})", "no object 'Car#3'"},
      {R"({"at": 0.5, "print": ["Car", "Loco"], "fields": ["number", "value"]})",
       "no component of 'Car' has field 'value'"},
      {R"({"at": 0.5, "print": "Loco", "component": "Tests.Passive", "fields": ["number"]})",
       "Tests.Passive on 'Loco' has no field 'number'"},
  };
  for (const Case& c : cases) {
    Result r =
        PlayScript(std::string(R"({"actions": [)") + c.action + "]}", {"--scene", "prints.json", "--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    // Actions are counted from 1 in messages, and the time is given as well, so an author can find
    // the entry in the script.
    EXPECT_NE(r.err.find("script.json: action 1 (at 0.5 s): " + c.says), std::string::npos)
        << c.action << "\n"
        << r.err;
    // A run stopped by an action still writes its report. The check is an ASSERT because the next
    // line reads into the report.
    ASSERT_TRUE(r.report.is_object()) << c.action;
    EXPECT_TRUE(r.report["final"]["log"].empty()) << c.action << "\n" << r.report["final"]["log"].dump();
  }
}

TEST_F(Runner, MalformedPrintActionsAreRejectedWhenTheScriptIsRead) {
  // Each action breaks one rule, so the message can be matched exactly. The last row is refused
  // because a print names its objects under "print" itself and takes no "object" key.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"at": 1, "print": "A"})", "a 'print' action needs \"fields\""},
      {R"({"at": 1, "print": "A", "fields": []})", "\"fields\" must be a list of field names"},
      {R"({"at": 1, "print": "A", "fields": "number"})", "\"fields\" must be a list of field names"},
      {R"({"at": 1, "print": "A", "fields": ["number", ""]})", "\"fields\" must hold field names"},
      {R"({"at": 1, "print": [], "fields": ["number"]})", "\"print\" must name at least one object"},
      {R"({"at": 1, "print": ["A", 2], "fields": ["number"]})", "\"print\" must be an object or a list of objects"},
      {R"({"at": 1, "print": 5, "fields": ["number"]})", "\"print\" must be a string"},
      {R"({"at": 1, "print": "", "fields": ["number"]})", "\"print\" must not be empty"},
      {R"({"at": 1, "print": "A", "object": "A", "fields": ["number"]})", "unknown key 'object' in a 'print' action"},
  };
  for (const auto& [action, says] : cases) {
    // Three frames end at 0.05 s, long before the action's time of 1 s. The error can therefore
    // come only from reading the script, not from running the action.
    Result r = PlayScript(std::string(R"({"actions": [)") + action + "]}", {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + says), std::string::npos) << action << "\n" << r.err;
  }
  std::ostringstream out, err;
  // Run is called directly, since Play would add a data root, a data directory and a report path.
  // Help has to work without them, and its text goes to out.
  ASSERT_EQ(runner::Run({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("\"print\""), std::string::npos);
}

}  // namespace
