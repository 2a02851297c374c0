// The headless runner: command line, script checks and timing, reports.
#include "runner/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/ui/input.h"
#include "test_components.h"

using namespace engine;
using enginetest::Recorder;
using nlohmann::json;

namespace {

// Test-only action kinds: they record when they ran, build an object
// mid-run and store a preference, which the built-in kinds cannot.
struct Mark {
  std::string label;
  int frame;
  double realtime;
};
std::vector<Mark>& Marks() {
  static std::vector<Mark> marks;
  return marks;
}

void RegisterTestKinds() {
  runner::RegisterAction("mark", {{}, {}, nullptr, [](const runner::Action& a) {
                                    Marks().push_back({a.data["mark"].get<std::string>(), Time::frameCount(),
                                                       Time::realtimeSinceStartup()});
                                  }});
  // Takes another kind's word as a key of its own.
  runner::RegisterAction("tap", {{}, {"mark"}, nullptr, [](const runner::Action& a) {
                                   Marks().push_back({a.data["tap"].get<std::string>() + "+" +
                                                          a.data.value("mark", std::string()),
                                                      Time::frameCount(), Time::realtimeSinceStartup()});
                                 }});
  runner::RegisterAction("spawn", {{"object"}, {}, nullptr, [](const runner::Action& a) {
                                     GameObject* parent = runner::RequireObject(a);
                                     GameObject* go = CreateGameObject(a.data["spawn"], parent->transform());
                                     Log::Warning("spawned", go->transform());
                                   }});
  runner::RegisterAction("pref", {{"value"}, {}, nullptr, [](const runner::Action& a) {
                                    PlayerPrefs::SetString(a.data["pref"], a.data["value"]);
                                  }});
}

const char* kScene = R"({"name": "Yard", "objects": [
  {"name": "A", "position": [10, 0, 0],
   "components": [{"type": "Tests.Recorder", "fields": {"number": 1, "label": "first"}},
                  {"type": "Tests.Passive", "enabled": false, "fields": {"value": 2.5}}],
   "children": [{"name": "Kid", "position": [1, 2, 3]}]},
  {"name": "B", "active": false,
   "children": [{"name": "C", "components": [{"type": "Tests.Recorder", "fields": {"number": 3}}]}]},
  {"name": "Kid"}
]})";

class Runner : public enginetest::EngineTest {
 protected:
  struct Result {
    int code = -1;
    std::string out, err;
    json report;  // null when none was written
  };

  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestKinds();
    Marks().clear();
    enginetest::Calls().clear();
    Write("scenes.json", R"({"scenes": ["yard.json"]})");
    Write("yard.json", kScene);
  }
  void TearDown() override {
    EXPECT_EQ(PlayerPrefs::Path(), "");  // every run closes the store
    EngineTest::TearDown();
  }

  std::string ReportPath() const { return root_ + "/out/report.json"; }
  std::string UserDir() const { return root_ + "/user"; }

  // Runs with the test's data root, a private data directory and a report.
  Result Play(std::vector<std::string> args) {
    std::vector<std::string> full = {"--data-root", root_, "--data-dir", UserDir(), "--report", ReportPath()};
    full.insert(full.end(), args.begin(), args.end());
    std::filesystem::remove(ReportPath());
    std::ostringstream out, err;
    Result r;
    r.code = runner::Run(full, out, err);
    r.out = out.str();
    r.err = err.str();
    if (auto bytes = Files::ReadAllBytes(ReportPath())) r.report = json::parse(*bytes);
    return r;
  }
  Result PlayScript(const std::string& script, std::vector<std::string> args) {
    Write("script.json", script);
    args.push_back("--script");
    args.push_back(root_ + "/script.json");
    return Play(args);
  }

  static const json& Object(const json& state, const std::string& path) {
    for (auto& o : state["objects"])
      if (o["path"] == path) return o;
    static const json none;
    ADD_FAILURE() << "no object " << path << " in the report";
    return none;
  }
  static const json& Fields(const json& state, const std::string& path, const std::string& type) {
    for (auto& c : Object(state, path)["components"])
      if (c["type"] == type) return c["fields"];
    static const json none;
    ADD_FAILURE() << "no " << type << " on " << path;
    return none;
  }
};

TEST_F(Runner, BadCommandLinesExitWithUsageOrLoadErrors) {
  Write("broken.json", R"({"objects": [{"name": "Loco", "components": [
    {"type": "Tests.Recorder", "fields": {"speed": "fast"}}]}]})");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {{"--bogus"}, 2, {"unknown option '--bogus'", "--help"}},
      {{"--frames"}, 2, {"--frames: needs a value"}},
      {{"--frames", "ten"}, 2, {"--frames: expected a whole number", "'ten'"}},
      {{"--fps", "0"}, 2, {"--fps: must be greater than 0"}},
      {{"--fps=-5"}, 2, {"--fps: must be greater than 0"}},
      {{"--seconds", "1", "--frames", "5"}, 2, {"not both"}},
      {{"--seed", "-1"}, 2, {"--seed"}},
      {{"--device", "region=XYZ"}, 2, {"--device region=XYZ", "two-letter"}},
      {{"--device", "colour"}, 2, {"KEY=VALUE"}},
      {{"--seconds", "1", "--snapshot-at", "0.5,2"}, 2, {"--snapshot-at 2", "after the end of the run (1 s)"}},
      {{"--data-root", "/nonexistent/kestrune"}, 2, {"--data-root", "/nonexistent/kestrune"}},
      {{"--scene", "4"}, 1, {"no scene with build index 4"}},
      {{"--scene", "nowhere.json"}, 1, {"nowhere.json", "cannot open"}},
      {{"--scene", "broken.json"}, 1, {"broken.json", "object 'Loco'", "Tests.Recorder", "field 'speed'"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    Result r = Play(c.args);
    EXPECT_EQ(r.code, c.code) << line << r.err;
    for (auto& text : c.says) EXPECT_NE(r.err.find(text), std::string::npos) << line << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << line;  // nothing was played
    EXPECT_EQ(r.out, "") << line;
  }
  // Asked without --report.
  std::ostringstream out, err;
  EXPECT_EQ(runner::Run({"--snapshot-at", "1"}, out, err), 2);
  EXPECT_NE(err.str().find("--snapshot-at needs --report"), std::string::npos) << err.str();
}

TEST_F(Runner, MainTakesArgvAndHelpExitsZero) {
  testing::internal::CaptureStdout();
  std::vector<std::string> words = {"kestrune", "--help"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  EXPECT_EQ(runner::Main(static_cast<int>(argv.size()), argv.data()), 0);
  std::string help = testing::internal::GetCapturedStdout();
  for (const char* option : {"--scene", "--seconds", "--frames", "--fps", "--seed", "--data-dir", "--data-root",
                             "--device", "--script", "--report", "--snapshot-at"})
    EXPECT_NE(help.find(option), std::string::npos) << option;

  std::string bogus = "--bogus";
  argv[1] = bogus.data();
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner::Main(2, argv.data()), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--bogus"), std::string::npos);
}

TEST_F(Runner, MalformedScriptsAreRejectedBeforeTheFirstFrame) {
  struct Case {
    const char* script;
    std::string says;
  };
  const Case cases[] = {
      {R"([])", "script.json: a script is {\"actions\": [...]}"},
      {R"({"actions": [], "notes": "x"})", "script.json: unknown key 'notes'"},
      {R"({"actions": {}})", "\"actions\" must be a list"},
      {R"({"actions": [{"log": "hi"}]})", "script.json: action 1: needs \"at\""},
      {R"({"actions": [{"at": "soon", "log": "hi"}]})", "action 1: \"at\" must be a number"},
      {R"({"actions": [{"at": -1, "log": "hi"}]})", "action 1: \"at\" must be 0 or more"},
      {R"({"actions": [{"at": 1, "object": "A", "cal": "Ping"}]})",
       "action 1 (at 1 s): no action kind among its keys ('cal'); the kinds are call, "},
      {R"({"actions": [{"at": 1, "object": "A", "call": "Ping", "set": "number", "value": 2}]})",
       "action 1 (at 1 s): more than one action kind ('call' and 'set')"},
      {R"({"actions": [{"at": 1, "object": "A", "call": "Ping", "value": 2}]})",
       "action 1 (at 1 s): unknown key 'value' in a 'call' action"},
      {R"({"actions": [{"at": 1, "object": "A", "log": "x"}]})", "unknown key 'object' in a 'log' action"},
      {R"({"actions": [{"at": 1, "object": "A", "set": "number"}]})", "a 'set' action needs \"value\""},
      {R"({"actions": [{"at": 1, "call": "Ping"}]})", "a 'call' action needs \"object\""},
      {R"({"actions": [{"at": 1, "object": 7, "call": "Ping"}]})", "\"object\" must be a non-empty string"},
      {R"({"actions": [{"at": 1, "object": "A", "component": "", "call": "Ping"}]})",
       "\"component\" must be a non-empty string"},
      {R"({"actions": [{"at": 1, "object": "A", "call": 5}]})", "\"call\" must be a string"},
      {R"({"actions": [{"at": 0, "log": "fine"}, {"at": 2.5, "log": ["not", "text"]}]})",
       "script.json: action 2 (at 2.5 s): \"log\" must be a string"},
      {R"({"actions": [)", "script.json: not valid JSON"},
      {"", "script.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    Result r = PlayScript(c.script, {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
    EXPECT_TRUE(enginetest::Calls().empty()) << c.script;  // the scene was never loaded
    EXPECT_TRUE(r.report.is_null()) << c.script;
  }
  Result missing = Play({"--script", root_ + "/absent.json"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("absent.json: cannot read the script"), std::string::npos) << missing.err;
}

TEST_F(Runner, ActionThatCannotBeDoneStopsTheRunAtItsTime) {
  struct Case {
    const char* action;
    std::string says;
  };
  const Case cases[] = {
      {R"({"at": 0.5, "object": "Spawner", "call": "Spawn"})", "no object 'Spawner'"},
      {R"({"at": 0.5, "object": "A", "call": "Pong"})", "no component of 'A' has operation 'Pong'"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Nope", "call": "Ping"})",
       "unknown component type 'Tests.Nope'"},
      {R"({"at": 0.5, "object": "B", "component": "Tests.Recorder", "call": "Ping"})",
       "object 'B' has no Tests.Recorder"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Passive", "call": "Ping"})",
       "Tests.Passive on 'A' has no operation 'Ping'"},
      {R"({"at": 0.5, "object": "A", "call": "Ping", "arg": 1})", "operation 'Ping' takes no \"arg\""},
      {R"({"at": 0.5, "object": "A", "call": "SetValue"})", "operation 'SetValue' needs an \"arg\" (number)"},
      {R"({"at": 0.5, "object": "A", "call": "SetValue", "arg": "high"})",
       "object 'A', component Tests.Recorder, field 'arg': expected a number, got a string"},
      {R"({"at": 0.5, "object": "A", "set": "nope", "value": 1})", "no component of 'A' has field 'nope'"},
      {R"({"at": 0.5, "object": "A", "set": "number", "value": 1.5})",
       "object 'A', component Tests.Recorder, field 'number': expected a whole number"},
      {R"({"at": 0.5, "object": "A", "set": "other", "value": {"ref": "Ghost"}})", "object 'A', component Tests.Recorder, field 'other': no object 'Ghost' to refer to"},
  };
  for (const Case& c : cases) {
    std::string script = std::string(R"({"actions": [{"at": 0, "log": "before"}, )") + c.action + "]}";
    Result r = PlayScript(script, {"--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    std::string expected = "script.json: action 2 (at 0.5 s): " + c.says;
    EXPECT_NE(r.err.find(expected), std::string::npos) << c.action << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.action;  // no summary
    // Stopped before frame 31, with what had happened so far in the report.
    ASSERT_TRUE(r.report.is_object()) << c.action;
    EXPECT_EQ(r.report["final"]["frame"], 30) << c.action;
    EXPECT_NE(r.report["error"].get<std::string>().find(expected), std::string::npos) << c.action;
    EXPECT_EQ(r.report["final"]["log"][0]["message"], "before") << c.action;
  }
}

TEST_F(Runner, ActionsRunBeforeTheFrameThatStartsAtOrAfterTheirTime) {
  // Out of time order in the file; equal times keep file order.
  Result r = PlayScript(R"({"actions": [
      {"at": 1, "mark": "one-a"},
      {"at": 0, "mark": "zero-a"},
      {"at": 0.01, "mark": "early"},
      {"at": 1, "mark": "one-b"},
      {"at": 0, "mark": "zero-b"},
      {"at": 1.5, "tap": "tap", "mark": "key"},
      {"at": 5, "mark": "never"}]})",
                        {"--seconds", "2", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(Marks().size(), 6u);
  const std::pair<const char*, int> expected[] = {{"zero-a", 0}, {"zero-b", 0}, {"early", 1},
                                                  {"one-a", 10}, {"one-b", 10}, {"tap+key", 15}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Marks()[i].label, expected[i].first);
    EXPECT_EQ(Marks()[i].frame, expected[i].second) << Marks()[i].label;
  }
  EXPECT_NE(r.err.find("action 7 (at 5 s): after the last frame"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "Ran 20 frames (2 s) of scene 'Yard'\n");
}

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
  EXPECT_EQ(later["peer"], json({{"ref", "B/C"}, {"component", "Tests.Recorder"}}));
  EXPECT_EQ(Fields(snaps[3], "A", "Tests.Passive")["value"], 7.0);
  EXPECT_EQ(Fields(snaps[2], "A", "Tests.Passive")["value"], 2.5);
  // The scene stays loaded after the run: the call reached the inactive object's recorder.
  ASSERT_NE(runner::FindObject("B/C"), nullptr);
  EXPECT_EQ(runner::FindObject("B/C")->GetComponent<Recorder>()->pings, 1);
  EXPECT_EQ(r.report["final"]["frame"], 180);
}

TEST_F(Runner, ReportHoldsObjectsInHierarchyOrderWithFieldsPrefsAndLog) {
  PlayerPrefs::Open(UserDir() + "/prefs.sqlite");
  PlayerPrefs::SetInt("Stored-Int", 5);
  PlayerPrefs::SetFloat("Stored-Float", 0.25f);
  PlayerPrefs::Close();
  Result r = PlayScript(R"({"actions": [
      {"at": 0.5, "object": "A", "spawn": "Late"},
      {"at": 0.5, "pref": "Run-Note", "value": "YES"},
      {"at": 0.75, "log": "narration"}]})",
                        {"--seconds", "1", "--fps", "20"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json& state = r.report["final"];
  EXPECT_TRUE(r.report["snapshots"].empty());
  EXPECT_EQ(state["frame"], 20);
  EXPECT_FLOAT_EQ(state["time"].get<float>(), 1.0f);
  EXPECT_EQ(state["scene"], json({{"name", "Yard"}, {"buildIndex", 0}, {"path", "yard.json"}}));

  // Created last but listed under its parent: roots in creation order, each followed by its subtree.
  std::vector<std::string> paths;
  for (auto& o : state["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "A/Kid", "A/Late", "B", "B/C", "Kid"}));

  const json& a = Object(state, "A");
  ASSERT_EQ(a["components"].size(), 2u);  // the transform is left out
  EXPECT_EQ(a["components"][0]["type"], "Tests.Recorder");
  EXPECT_EQ(a["components"][0]["enabled"], true);
  EXPECT_EQ(a["components"][1]["type"], "Tests.Passive");
  EXPECT_EQ(a["components"][1]["enabled"], false);
  const json& fields = a["components"][0]["fields"];
  EXPECT_EQ(fields.size(), Recorder::StaticType().AllFields().size());
  EXPECT_EQ(fields["label"], "first");
  EXPECT_EQ(fields["speed"], 1.5);
  EXPECT_EQ(fields["kind"], "Small");
  EXPECT_EQ(fields["offset"], json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(Object(state, "A/Kid")["position"], json::array({11.0, 2.0, 3.0}));  // world position
  EXPECT_EQ(Object(state, "A/Kid")["components"], json::array());
  const json& c = Object(state, "B/C");
  EXPECT_EQ(c["active"], true);
  EXPECT_EQ(c["activeInHierarchy"], false);
  EXPECT_EQ(Object(state, "B")["active"], false);

  EXPECT_EQ(state["prefs"], json({{"Run-Note", "YES"}, {"Stored-Float", 0.25}, {"Stored-Int", 5}}));

  ASSERT_EQ(state["log"].size(), 2u);
  EXPECT_EQ(state["log"][0],
            json({{"level", "warning"}, {"message", "spawned"}, {"context", "Late (Transform)"}, {"frame", 10}}));
  EXPECT_EQ(state["log"][1], json({{"level", "info"}, {"message", "narration"}, {"context", ""}, {"frame", 15}}));

  // The store was flushed and closed at the end.
  PlayerPrefs::Open(UserDir() + "/prefs.sqlite");
  EXPECT_EQ(PlayerPrefs::GetString("Run-Note"), "YES");
  PlayerPrefs::Close();
}

TEST_F(Runner, EachRunStartsFromAFreshState) {
  // A scene file outside the data root, given by its path.
  std::string elsewhere = root_ + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere + "/solo.json") << R"({"name": "Solo", "objects": [{"name": "Only"}]})";
  Result first = Play({"--scene", elsewhere + "/solo.json", "--frames", "3", "--device", "region=gb"});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(Device().regionCode, "GB");
  EXPECT_EQ(first.report["final"]["scene"]["name"], "Solo");
  EXPECT_EQ(first.report["final"]["scene"]["buildIndex"], -1);

  Result second = Play({"--frames", "2"});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(Device().regionCode, "US");
  EXPECT_EQ(second.report["final"]["frame"], 2);
  EXPECT_EQ(second.report["final"]["objects"].size(), 5u);  // nothing left of the first run
  EXPECT_EQ(second.out, "Ran 2 frames (0.033 s) of scene 'Yard'\n");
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
  for (auto& e : r.report["final"]["log"]) {
    EXPECT_EQ(e["level"], "info");
    EXPECT_EQ(e["context"], "");
    lines.push_back(e["message"]);
    frames.push_back(e["frame"]);
  }
  const std::vector<std::string> expected = {
      R"(Loco: number 3, speed 4.25, label "DR-20", offset [0, 0.5, -2], values [0.1, 2], other Loco/BogieF, )"
      R"(peer none, value 0.998, flag false, kind "Small")",
      "Loco/BogieF: speed 0.1, peer Loco",
      "Car: number 10, speed 1.5",
      "Car#2: number 20, speed Infinity",
      "Car#2/BogieF: number 21, speed 1.5",
      "Car/BogieF: number 11, speed 1.5",
      "Car#2: number 22, speed Infinity",
      "Loco: number 3, speed 0.3",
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
    EXPECT_NE(r.err.find("script.json: action 1 (at 0.5 s): " + c.says), std::string::npos)
        << c.action << "\n"
        << r.err;
    ASSERT_TRUE(r.report.is_object()) << c.action;
    EXPECT_TRUE(r.report["final"]["log"].empty()) << c.action << "\n" << r.report["final"]["log"].dump();
  }
}

TEST_F(Runner, MalformedPrintActionsAreRejectedWhenTheScriptIsRead) {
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
    Result r = PlayScript(std::string(R"({"actions": [)") + action + "]}", {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + says), std::string::npos) << action << "\n" << r.err;
  }
  std::ostringstream out, err;
  ASSERT_EQ(runner::Run({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("\"print\""), std::string::npos);
}

}  // namespace

// ---- the player's actions ----

namespace {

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
    Write("cab.json", kCab);
  }
  Result PlayCab(const std::string& actions, std::vector<std::string> args) {
    args.insert(args.begin(), {"--scene", "cab.json"});
    return PlayScript(R"({"actions": [)" + actions + "]}", args);
  }
  static Recorder* Target() { return runner::FindObject("Target")->GetComponent<Recorder>(); }
  static bool Logged(const json& state, const std::string& text) {
    for (auto& line : state["log"])
      if (line["message"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PlayerActions, TouchesDragsPicksAndSwitchesReachTheInterfaceAtTheirTime) {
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
  ASSERT_EQ(r.code, 0) << r.err;
  const json& held = r.report["snapshots"][0];
  const json& later = r.report["snapshots"][1];
  const json& final = r.report["final"];
  EXPECT_EQ(Fields(held, "Target", "Tests.Recorder")["flag"], true);  // the horn is held across frames
  EXPECT_EQ(Fields(later, "Target", "Tests.Recorder")["flag"], false);
  EXPECT_EQ(Fields(later, "HUD/Notch", "UI.Slider")["value"], 2.0);  // halves to even
  EXPECT_EQ(Fields(final, "HUD/Notch", "UI.Slider")["value"], 8.0);
  EXPECT_EQ(Fields(later, "HUD/Units", "UI.Dropdown")["value"], 1);
  EXPECT_EQ(later["labels"]["HUD/Units/Caption"], "Imperial");
  EXPECT_EQ(final["labels"]["HUD/Units/Caption"], "Metric");
  EXPECT_EQ(Fields(later, "HUD/Smoke", "UI.Toggle")["isOn"], false);
  EXPECT_EQ(Fields(final, "HUD/Smoke", "UI.Toggle")["isOn"], true);
  // One click rang the bell; the locked and the see-through buttons did nothing.
  EXPECT_EQ(Target()->pings, 1);
  EXPECT_EQ(Target()->lastValue, 8.0f);
  EXPECT_EQ(Fields(final, "HUD/Locked/Notch", "UI.Slider")["value"], 0.0);
  EXPECT_TRUE(Logged(final, "action 11 (at 1.5 s): 'HUD/Locked/Button' is not interactable"));
  EXPECT_TRUE(Logged(final, "action 12 (at 1.5 s): 'HUD/Locked/Notch' is not interactable; nothing happens"));
  EXPECT_TRUE(Logged(final, "action 13 (at 1.5 s): touches pass through 'HUD/Ghost/Button'"));
}

TEST_F(PlayerActions, KeysArePressedForTheirHoldTime) {
  // What the next frame will see of a key, read between frames.
  static std::vector<std::string> seen;
  seen.clear();
  runner::RegisterAction("peek", {{}, {}, nullptr, [](const runner::Action& a) {
                                    const std::string key = a.data["peek"];
                                    std::string s = a.data["at"].dump() + ":";
                                    if (Input::GetKey(key)) s += "H";
                                    if (Input::GetKeyDown(key)) s += "D";
                                    if (Input::GetKeyUp(key)) s += "U";
                                    seen.push_back(s);
                                  }});
  Result r = PlayCab(R"(
      {"at": 0.5, "key": "W", "hold": 0.3},
      {"at": 0.5, "peek": "W"}, {"at": 0.6, "peek": "W"}, {"at": 0.7, "peek": "W"},
      {"at": 0.8, "peek": "W"}, {"at": 0.9, "peek": "W"},
      {"at": 1, "key": "space"},
      {"at": 1, "peek": "Space"}, {"at": 1.1, "peek": "Space"}, {"at": 1.2, "peek": "Space"})",
                     {"--seconds", "2", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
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
    Result r = PlayCab(std::string(R"({"at": 0, "log": "before"}, )") + c.action, {"--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    const std::string expected = "script.json: action 2 (at 0.5 s): " + c.says;
    EXPECT_NE(r.err.find(expected), std::string::npos) << c.action << "\n" << r.err;
    ASSERT_TRUE(r.report.is_object()) << c.action;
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
    Result r = PlayCab(c.action, {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << c.action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + c.says), std::string::npos) << c.action << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << c.action;
  }
}

TEST_F(PlayerActions, ReportListsEveryLabelsTextInCreationOrder) {
  Result r = PlayCab(R"({"at": 0, "log": "hello"})", {"--frames", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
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
  for (const char* kind : {"\"click\"", "\"press\"", "\"release\"", "\"slider\"", "\"dropdown\"", "\"option\"",
                           "\"toggle\"", "\"key\"", "\"hold\"", "\"labels\""})
    EXPECT_NE(out.str().find(kind), std::string::npos) << kind;
}

}  // namespace
