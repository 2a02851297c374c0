// The report: objects, fields, preferences and the log.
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

  ASSERT_EQ(state["log"].size(), 2u);
  EXPECT_EQ(state["log"][0],
            json({{"level", "warning"}, {"message", "spawned"}, {"context", "Late (Transform)"}, {"frame", 10}}));
  EXPECT_EQ(state["log"][1], json({{"level", "info"}, {"message", "narration"}, {"context", ""}, {"frame", 15}}));

  // The store was flushed and closed at the end.
  PlayerPrefs::Open(UserDir() + "/prefs.sqlite");
  EXPECT_EQ(PlayerPrefs::GetString("Run-Note"), "YES");
  PlayerPrefs::Close();
}

}  // namespace
