// Naming the live scene's objects: by path, by name, by "Name#n", and the
// labels that read back as the same object.
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Two roots named "Car" and a child that shares a root's name, as the
// vehicles of one template and their parts do.
const char* kLookupScene = R"({"name": "Lookup", "objects": [
  {"name": "Car", "children": [{"name": "Bogie"}, {"name": "Kid"}]},
  {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
  {"name": "Car", "children": [{"name": "Bogie"}]},
  {"name": "Kid"},
  {"name": "Odd/Name"}
]})";

class ObjectLookup : public Runner {
 protected:
  void SetUp() override {
    Runner::SetUp();
    Write("lookup.json", kLookupScene);
    ASSERT_EQ(Play({"--scene", "lookup.json", "--frames", "0"}).code, 0);
  }
  // The n-th object (from 1, in creation order) whose path is `path`; null
  // for an empty path.
  static GameObject* Nth(const std::string& path, int n) {
    if (path.empty()) return nullptr;
    for (GameObject* go : Engine::Get().AllObjects())
      if (ObjectPath(go) == path && --n == 0) return go;
    ADD_FAILURE() << "no object " << path << " #" << n;
    return nullptr;
  }
};

TEST_F(ObjectLookup, PathsNamesAndOrdinalsFindTheirObject) {
  struct Case {
    const char* text;
    const char* path;  // of the object found, "" for none; no unit
    int nth;           // which of the objects with that path, from 1; no unit
  };
  const Case cases[] = {
      {"Car", "Car", 1},           {"Car#1", "Car", 1},          {"Car#2", "Car", 2},
      {"Car/", "Car", 1},          {"Car/Bogie", "Car/Bogie", 1}, {"Car#2/Bogie", "Car/Bogie", 2},
      {"Bogie", "Car/Bogie", 1},   {"Deep", "Hidden/Deep", 1},   {"Hidden/Deep", "Hidden/Deep", 1},
      {"Odd/Name", "Odd/Name", 1}, {"Car#3", "", 0},             {"Car#0", "", 0},
      {"Car#01", "", 0},           {"#1", "", 0},                {"Nothing", "", 0},
      {"Car#2/Kid", "", 0},        {"", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(runner::FindObject(c.text), Nth(c.path, c.nth)) << c.text;
}

TEST_F(ObjectLookup, EveryObjectsLabelFindsThatObject) {
  std::vector<std::string> labels;
  for (GameObject* go : Engine::Get().AllObjects()) {
    const std::string label = runner::ObjectLabel(go);
    EXPECT_EQ(runner::FindObject(label), go) << label;
    labels.push_back(label);
  }
  for (const char* expected : {"Car", "Car#2", "Car/Bogie", "Car#2/Bogie", "Hidden/Deep", "Odd/Name"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end()) << expected;
}

}  // namespace
