// Sessions: one run across scene loads, each visit with scripts of its own
// whose times count from the visit's start.
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Adds to the runner fixture what a session needs: a second scene, an action that changes scenes,
// and one script for each scene. The tests combine these files into sessions and read the outcome
// from the marks, each of which records a label and its time in the whole run.
class Session : public Runner {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so it has to be called explicitly, and before
    // anything here builds on it.
    Runner::SetUp();
    // Scene loads come from game code; here an action of the tests asks.
    runner::RegisterAction("load", {{}, {}, nullptr, [](const runner::Action& a) {
                                      // The key is there when this runs, because an action's kind
                                      // is recognised by that very key. Its value is the build
                                      // index to load.
                                      SceneManager::LoadScene(a.data["load"].get<int>());
                                    }});
    // The order gives the build indexes: 0 is the yard, 1 the shed. Visits and "load" actions
    // refer to these numbers.
    Write("scenes.json", R"({"scenes": ["yard.json", "shed.json"]})");
    Write("shed.json", R"({"name": "Shed", "objects": [
      {"name": "Door", "components": [{"type": "Tests.Recorder", "fields": {"number": 4}}]}]})");
    Write("yard_visit.json", R"({"actions": [
      {"at": 0.5, "mark": "yard"},
      {"at": 1, "load": 1}]})");
    // The wait comes second and so starts at 0.5 s, but it is met by the action at 1 s, which sets
    // the number from 4 to 5. Half a second later the script loads the yard again.
    Write("shed_visit.json", R"({"actions": [
      {"at": 0.5, "mark": "shed"},
      {"until": {"object": "Door", "field": "number", "equals": 5}, "mark": "door"},
      {"at": 1, "object": "Door", "set": "number", "value": 5},
      {"at": 1.5, "load": 0}]})");
    Write("second_shed_script.json", R"({"actions": [{"at": 0.2, "mark": "also in the shed"}]})");
  }
  // Writes the session over any earlier session.json and plays it like a script. The default of 10
  // frames a second makes a tenth of a second one frame, which the expected labels rely on; args
  // is taken by value because the script option is appended to it.
  Result PlaySession(const std::string& session, std::vector<std::string> args = {"--seconds", "5", "--fps", "10"}) {
    Write("session.json", session);
    args.push_back("--script");
    args.push_back(root_ + "/session.json");
    return Play(args);
  }
  static std::vector<std::string> Labels() {
    std::vector<std::string> out;
    // Gives a label and the run's time in tenths of a second. Adding 0.5 before the cut to int
    // rounds to the nearest: a time stored as 1.2999 becomes 13, not 12.
    for (auto& m : Marks()) out.push_back(m.label + "@" + std::to_string(static_cast<int>(m.realtime * 10 + 0.5)));
    return out;
  }
};

// From the shed's start at 1.1 s, its scripts act at 1.1 + 0.2 = 1.3, 1.1 + 0.5 = 1.6 and 1.1 + 1
// = 2.1 s, and the load at 1.5 falls on 2.6 s. The snapshots at 0.5, 2 and 4 s therefore see the
// yard, the shed and the yard again. Visits name their scene by index or by name.
TEST_F(Session, EachVisitPlaysItsScriptsInItsSceneWithTimesFromTheVisitsStart) {
  Result r = PlaySession(R"({"session": [
      {"scene": 0, "script": ")" + root_ + R"(/yard_visit.json"},
      {"scene": "Shed", "scripts": [")" + root_ + R"(/shed_visit.json", ")" + root_ + R"(/second_shed_script.json"]},
      {"scene": 0}]})",
                         {"--seconds", "5", "--fps", "10", "--snapshot-at", "0.5,2,4"});
  ASSERT_EQ(r.code, 0) << r.err;
  // An undisturbed session prints no warning at all, so an action left over at a scene change
  // would show here.
  EXPECT_EQ(r.err, "");
  // The yard is replaced at the end of the frame of 1 s; the shed's visit
  // starts with the next frame, at 1.1 s.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"yard@5", "also in the shed@13", "shed@16", "door@21"}));
  const json& snaps = r.report["snapshots"];
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0]["scene"]["name"], "Yard");
  EXPECT_EQ(snaps[1]["scene"]["name"], "Shed");
  EXPECT_EQ(snaps[1]["scene"]["buildIndex"], 1);
  EXPECT_EQ(snaps[2]["scene"]["name"], "Yard");
  // Visits are announced in the log. The lines are gathered from all snapshots, since the later
  // visits start between them; a line found twice does no harm to the searches below.
  std::string visits;
  for (auto& s : snaps)
    for (auto& line : s["log"])
      if (line["message"].get<std::string>().rfind("Session visit", 0) == 0) visits += line["message"].get<std::string>() + "\n";
  EXPECT_NE(visits.find("Session visit 2 of 3: 'Shed' plays"), std::string::npos) << visits;
  EXPECT_NE(visits.find("Session visit 3 of 3: 'Yard' without a script"), std::string::npos) << visits;
}

// The same mistake has two outcomes. A wrong scene for visit 2 is known when the load has
// happened, so the run stops with status 1 and a report that holds the error. A wrong scene for
// visit 1 is known before the first frame, so the run is refused with status 2.
TEST_F(Session, AnotherSceneThanTheVisitsStopsTheRun) {
  Result r = PlaySession(R"({"session": [
      {"scene": 0, "script": ")" + root_ + R"(/yard_visit.json"},
      {"scene": "Workshop"}]})");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("session.json: visit 2: expects scene 'Workshop', but the scene is 'Shed' (build index 1)"),
            std::string::npos)
      << r.err;
  // A default json is null, so this requires an error entry that holds something.
  EXPECT_NE(r.report["error"], json());

  r = PlaySession(R"({"session": [{"scene": 1}]})");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("visit 1: expects build index 1, but the scene is 'Yard'"), std::string::npos) << r.err;
}

// The number of 'A' does not reach 99, yet the load at 1 s is timed by itself and still replaces
// the yard. The wait is then dropped with a warning. The shed has no script here, so nothing loads
// the third visit's scene. Neither changes the exit status.
TEST_F(Session, WhatALoadLeavesUndoneAndVisitsNotReachedAreWarnings) {
  Write("waits_forever.json", R"({"actions": [
      {"at": 0.2, "mark": "before"},
      {"until": {"object": "A", "field": "number", "equals": 99}, "mark": "never"},
      {"at": 1, "load": 1}]})");
  Result r = PlaySession(R"({"session": [
      {"scene": 0, "script": ")" + root_ + R"(/waits_forever.json"},
      {"scene": 1},
      {"scene": 0}]})");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("waits_forever.json: action 2 (line 3, until 'A' number equals 99): still waiting"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("when 'Shed' replaced the scene; not run"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("session.json: visit 3 (build index 0): not reached"), std::string::npos) << r.err;

  // A load after the last visit plays on without a script, said once.
  r = PlaySession(R"({"session": [{"scene": 0, "script": ")" + root_ + R"(/yard_visit.json"}]})");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("'Shed' loaded after the last visit; it plays without a script"), std::string::npos) << r.err;
}

// 'Window' is in neither the yard's visit nor the shed, which holds just 'Door'. The wait cannot
// be judged while the yard is loaded, so the first visit plays and the run stops with 1 on
// reaching the second, where a plain script would be refused with 2.
TEST_F(Session, ALaterVisitsWaitsAreCheckedInItsOwnScene) {
  Write("bad_wait.json", R"({"actions": [{"until": {"object": "Window", "field": "number", "equals": 1}}]})");
  Result r = PlaySession(R"({"session": [
      {"scene": 0, "script": ")" + root_ + R"(/yard_visit.json"},
      {"scene": 1, "script": ")" + root_ + R"(/bad_wait.json"}]})");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("bad_wait.json: action 1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Window"), std::string::npos) << r.err;
}

// A list may mix plain file names with objects that carry "from", which counts from the start of
// the visit. The second script marks at 0.5 + 0.2 = 0.7 s. A "from" of 0 gives the shed the same
// times as a plain file name.
TEST_F(Session, AScriptGivenAStartPlaysItsTimesFromThere) {
  Result r = PlaySession(R"({"session": [
      {"scene": 0, "scripts": [")" + root_ + R"(/yard_visit.json", {"script": ")" + root_ + R"(/second_shed_script.json", "from": 0.5}]},
      {"scene": 1, "scripts": [{"script": ")" + root_ + R"(/shed_visit.json", "from": 0}]}]})");
  ASSERT_EQ(r.code, 0) << r.err;
  // 0.2 s into the yard script's own time, which starts 0.5 s in; the shed
  // visit starts at 1.1 s.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"yard@5", "also in the shed@7", "shed@16", "door@21"}));
}

TEST_F(Session, ABadSessionFileIsRefusedBeforeTheRun) {
  struct Case {
    std::string session;
    std::string message;
  };
  // This test writes no x.json, so the rows naming it pass if the shape of a visit is checked
  // before its files are read. The last row names the session file itself, which PlaySession has
  // just written: a session may not be nested in another.
  const Case cases[] = {
      {R"({"session": []})", "\"session\" must be a list of visits"},
      {R"({"session": [{"script": "x.json"}]})", "visit 1: needs \"scene\""},
      {R"({"session": [{"scene": -1}]})", "visit 1: \"scene\" must be a build index (0 or more) or a scene name"},
      {R"({"session": [{"scene": 0, "scrpit": "x.json"}]})", "visit 1: unknown key 'scrpit'"},
      {R"({"session": [{"scene": 0, "script": "x.json", "scripts": []}]})", "not both"},
      {R"({"session": [{"scene": 0, "script": "missing.json"}]})", "missing.json: cannot read the script"},
      {R"({"session": [{"scene": 0}], "actions": []})", "unknown key 'actions'"},
      {R"({"session": [{"scene": 0, "scripts": [{"from": 1}]}]})", "must be a list of file names or {\"script\": file"},
      {R"({"session": [{"scene": 0, "scripts": [{"script": "x.json", "at": 1}]}]})", "unknown key 'at'"},
      {R"({"session": [{"scene": 0, "scripts": [{"script": "x.json", "from": -1}]}]})", "\"from\" must be 0 to 1000000 s"},
      {R"({"session": [{"scene": 0, "script": ")" + root_ + R"(/session.json"}]})", "is a session, not a script"},
  };
  for (const Case& c : cases) {
    // Adds the session text to each failure within this pass, so the checks need not repeat it.
    SCOPED_TRACE(c.session);
    Result r = PlaySession(c.session);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
