#pragma once
// What the runner's tests share: a small yard scene, test-only action kinds
// and a fixture that plays a scene through the whole command line and reads
// back the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "runner/runner.h"
#include "test_components.h"

namespace runnertest {

using namespace engine;
using enginetest::Recorder;
using nlohmann::json;


// Test-only action kinds: they record when they ran, build an object
// mid-run and store a preference, which the built-in kinds cannot.
struct Mark {
  std::string label;  // what the action carried; no unit
  int frame;          // frames counted when it ran
  double realtime;    // s of real time when it ran
};
inline std::vector<Mark>& Marks() {
  static std::vector<Mark> marks;
  return marks;
}

inline void RegisterTestKinds() {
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

inline const char* const kScene = R"({"name": "Yard", "objects": [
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
    int code = -1;    // the exit status; no unit
    std::string out;  // what went to `out`; no unit
    std::string err;  // what went to `err`; no unit
    json report;      // null when none was written; no unit
  };

  void SetUp() override {
    EngineTest::SetUp();
    // The report's folder; runs do not make it.
    std::filesystem::create_directories(root_ + "/out");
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

  // Runs take the device region from the locale: every test starts from
  // none.
  enginetest::LocaleGuard locale_;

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


}  // namespace runnertest
