// The report: objects, fields, what the engine stand-ins hold, preferences
// and the log, and the report's text.
#include "runner/report.h"
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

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

  // Each line with its time and the context as the component wrote it and
  // with the object named by its path.
  ASSERT_EQ(state["log"].size(), 2u);
  EXPECT_EQ(state["log"][0], json({{"time", 0.5},
                                   {"frame", 10},
                                   {"level", "warning"},
                                   {"message", "spawned"},
                                   {"context", "Late (Transform)"},
                                   {"source", "A/Late (Transform)"}}));
  EXPECT_EQ(state["log"][1], json({{"time", 0.75},
                                   {"frame", 15},
                                   {"level", "info"},
                                   {"message", "narration"},
                                   {"context", ""},
                                   {"source", ""}}));

  // The store was flushed and closed at the end.
  PlayerPrefs::Open(UserDir() + "/prefs.sqlite");
  EXPECT_EQ(PlayerPrefs::GetString("Run-Note"), "YES");
  PlayerPrefs::Close();
}

// Every line is in the report once: each snapshot holds the lines since the
// one before, the final state the rest.
TEST_F(Runner, EachSnapshotHoldsTheLogLinesSinceThePreviousOne) {
  Result r = PlayScript(R"({"actions": [
      {"at": 0.25, "log": "one"},
      {"at": 0.25, "log": "two"},
      {"at": 0.75, "log": "three"},
      {"at": 1.5, "log": "four"}]})",
                        {"--seconds", "2", "--fps", "20", "--snapshot-at", "0.5,1,1.25"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto messages = [](const json& state) {
    std::vector<std::string> m;
    for (auto& e : state["log"]) m.push_back(e["message"]);
    return m;
  };
  ASSERT_EQ(r.report["snapshots"].size(), 3u);
  EXPECT_EQ(messages(r.report["snapshots"][0]), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(messages(r.report["snapshots"][1]), (std::vector<std::string>{"three"}));
  EXPECT_EQ(messages(r.report["snapshots"][2]), (std::vector<std::string>{}));
  EXPECT_EQ(messages(r.report["final"]), (std::vector<std::string>{"four"}));
  // The lines went through a scratch file beside the report; it is gone.
  std::vector<std::string> files;
  for (auto& entry : std::filesystem::directory_iterator(root_ + "/out")) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"report.json"});
}

// The text reads well: a vector on one line, times to the frame (whole
// seconds without a fraction), one log line per text line.
TEST_F(Runner, ReportTextKeepsVectorsAndLogLinesOnOneLineAndTimesToTheFrame) {
  Result r = PlayScript(R"({"actions": [{"at": 0.5, "log": "narration"}]})",
                        {"--seconds", "90", "--fps", "60", "--snapshot-at", "30"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = *Files::ReadAllBytes(ReportPath());
  EXPECT_NE(text.find("\n        \"position\": [11.0, 2.0, 3.0],\n"), std::string::npos) << text.substr(0, 800);
  EXPECT_NE(text.find(" \"offset\": [0.0, 0.0, 0.0],\n"), std::string::npos);
  EXPECT_NE(text.find("\n    \"time\": 90,\n    \"realtime\": 90,\n    \"frame\": 5400,\n"), std::string::npos);
  EXPECT_NE(text.find("\n      \"time\": 30,\n"), std::string::npos);
  EXPECT_NE(text.find("\n        {\"time\": 0.5, \"frame\": 30, \"level\": \"info\", \"message\": \"narration\", "
                      "\"context\": \"\", \"source\": \"\"}\n"),
            std::string::npos);
  // 5400 frames of 1/60 s in float do not add up to exactly 90.
  EXPECT_NE(Time::time(), 90.0f);
  EXPECT_EQ(runner::RoundToFrame(90.00001, 1.0 / 60), 90.0);
  EXPECT_EQ(runner::RoundToFrame(1.0 / 60, 1.0 / 60), 0.02);
  EXPECT_EQ(runner::RoundToFrame(2.9999998, 0.1), 3.0);
  EXPECT_EQ(runner::RoundToFrame(12.3456, 0.001), 12.346);
}

// References and objects whose paths say too little take the "Name#n" form
// a script would use.
TEST_F(Runner, ReferencesAndObjectsAreNamedAsScriptsNameThem) {
  Result r = PlayScript(R"({"actions": [
      {"at": 0, "object": "A", "set": "other", "value": {"ref": "Kid#2"}},
      {"at": 0, "object": "A", "set": "peer", "value": {"ref": "B/C", "component": "Tests.Recorder"}}]})",
                        {"--frames", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json& state = r.report["final"];
  EXPECT_EQ(Fields(state, "A", "Tests.Recorder")["other"], json({{"ref", "Kid#2"}}));
  EXPECT_EQ(Fields(state, "A", "Tests.Recorder")["peer"], json({{"ref", "B/C"}, {"component", "Tests.Recorder"}}));
  std::vector<std::string> labels;
  for (auto& o : state["objects"])
    if (o.contains("label")) labels.push_back(o["path"].get<std::string>() + " " + o["label"].get<std::string>());
  EXPECT_EQ(labels, (std::vector<std::string>{"Kid Kid#2"}));  // "Kid" alone is A/Kid, created first
}

const char* const kMediaScene = R"({"name": "Media", "objects": [
  {"name": "Horn", "components": [{"type": "Audio.AudioSource",
     "fields": {"clip": "sounds/horn.ogg", "volume": 0.5, "pitch": 1.25, "playOnAwake": false}}]},
  {"name": "Silent", "components": [{"type": "Audio.AudioSource"}]},
  {"name": "Cam A", "components": [{"type": "Cameras.VirtualCamera", "fields": {"priority": 10}}]},
  {"name": "Cam B", "position": [0, 10, 0], "components": [{"type": "Cameras.VirtualCamera", "fields": {"priority": 20}}]},
  {"name": "Cam C", "active": false, "components": [{"type": "Cameras.VirtualCamera", "fields": {"priority": 50}}]},
  {"name": "Eye", "components": [{"type": "Rendering.Camera", "fields": {"fieldOfView": 40}}, {"type": "Cameras.CameraBrain"}]}
]})";

// The report shows what the stand-ins hold; a script stops game time.
TEST_F(Runner, ReportShowsTheEngineStandInsAndTheTimeScaleActionStopsGameTime) {
  Write("media.json", kMediaScene);
  Result r = PlayScript(R"({"actions": [
      {"at": 0.5, "object": "Horn", "call": "Play"},
      {"at": 0.5, "object": "Cam A", "set": "priority", "value": 30},
      {"at": 0.5, "timescale": 0}]})",
                        {"--scene", "media.json", "--seconds", "1", "--fps", "20", "--snapshot-at", "0.25",
                         "--device", "quality-level=2"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json& before = r.report["snapshots"][0]["engine"];
  const json& after = r.report["final"]["engine"];
  EXPECT_EQ(before["render"], json({{"fog", false},
                                    {"fogColor", {0.5, 0.5, 0.5, 1.0}},
                                    {"fogStartDistance", 0.0},
                                    {"fogEndDistance", 300.0},
                                    {"ambientLight", {0.2, 0.2, 0.2, 1.0}}}));
  EXPECT_EQ(before["quality"], json({{"level", 2}, {"name", "Medium"}}));
  EXPECT_EQ(before["targetFrameRate"], -1);
  EXPECT_EQ(before["timeScale"], 1.0);
  EXPECT_EQ(after["timeScale"], 0.0);
  const json horn = {{"object", "Horn"}, {"clip", "sounds/horn.ogg"}, {"volume", 0.5}, {"pitch", 1.25}};
  json playing = horn, quiet = horn;
  playing["playing"] = true;
  quiet["playing"] = false;
  // A source without a clip plays on awake all the same.
  const json silent = {{"object", "Silent"}, {"clip", nullptr}, {"volume", 1.0}, {"pitch", 1.0}, {"playing", true}};
  EXPECT_EQ(before["audio"], json::array({quiet, silent}));
  EXPECT_EQ(after["audio"], json::array({playing, silent}));
  // The inactive camera is listed but never live.
  EXPECT_EQ(before["cameras"], json::parse(R"([
      {"object": "Cam A", "priority": 10, "live": false, "position": [0, 0, 0], "rotation": [0, 0, 0]},
      {"object": "Cam B", "priority": 20, "live": true, "position": [0, 10, 0], "rotation": [0, 0, 0]},
      {"object": "Cam C", "priority": 50, "live": false, "position": [0, 0, 0], "rotation": [0, 0, 0]}])"));
  EXPECT_EQ(before["liveCamera"], "Cam B");
  EXPECT_EQ(after["liveCamera"], "Cam A");
  // The world camera stands where its brain's live camera is, with its lens.
  EXPECT_EQ(before["worldCameras"], json::parse(R"([{"object": "Eye", "active": true, "position": [0, 10, 0],
      "rotation": [0, 0, 0], "fieldOfView": 60, "orthographic": false, "orthographicSize": 5, "shows": "Cam B"}])"));
  EXPECT_EQ(after["worldCameras"][0]["shows"], "Cam A");
  EXPECT_EQ(after["worldCameras"][0]["position"], json::parse("[0, 0, 0]"));
  // Frames go on at time scale 0; game time stays where it stopped.
  EXPECT_EQ(r.report["final"]["frame"], 20);
  EXPECT_EQ(r.report["final"]["realtime"], 1);
  EXPECT_EQ(r.report["final"]["time"], 0.5);
}

TEST_F(Runner, TimeScaleActionsTakeANumberZeroOrMore) {
  for (const char* value : {"-1", "\"fast\"", "null", "1e39"}) {
    Result r = PlayScript(std::string(R"({"actions": [{"at": 0, "timescale": )") + value + "}]}", {"--frames", "1"});
    EXPECT_EQ(r.code, 2) << value;
    EXPECT_NE(r.err.find("\"timescale\" must be a number, 0 or more"), std::string::npos) << value << r.err;
  }
  Result r = PlayScript(R"({"actions": [{"at": 0, "timescale": 2.5}]})", {"--frames", "2", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.report["final"]["time"], 0.5);
  EXPECT_EQ(r.report["final"]["engine"]["timeScale"], 2.5);
}

}  // namespace
