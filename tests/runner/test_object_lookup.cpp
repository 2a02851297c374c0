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

// ---- near misses ----

TEST(NearMisses, NamesAreNearWithinAThirdOfTheirLengthOrAsTheStartOfTheCandidate) {
  struct Case {
    const char* wanted;
    const char* candidate;
    size_t distance;  // edits, SIZE_MAX for not near; no unit
  };
  const Case cases[] = {
      {"velocity", "velocity", 0},  {"Velocity", "velocity", 0},    // case does not count
      {"velocty", "velocity", 1},   {"veolcity", "velocity", 1},    // a letter dropped, two swapped
      {"vel", "velocity", 5},       {"Notc", "Notch", 1},           // the start of the candidate
      {"ve", "velocity", SIZE_MAX}, {"fuel", "velocity", SIZE_MAX}, // too short a start, too far
      {"Bell", "Label", SIZE_MAX},  {"abc", "abd", 1},              // one edit is always near...
      {"ab", "ac", SIZE_MAX},       {"ab", "AB", 0},                // ...from three letters on
      {"--fram", "--frames", 2},    {"", "anything", SIZE_MAX},
      {"Railcar#5", "Railcar#2", 1}, {"Railcar#5", "Railcar", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runner::NameDistance(c.wanted, c.candidate), c.distance) << c.wanted << " / " << c.candidate;
}

TEST(NearMisses, TheNearestComeFirstAtMostThreeAndEachOnce) {
  const std::vector<std::string> names = {"speed", "seed", "spend", "speed", "spee", "sped", "fuel"};
  EXPECT_EQ(runner::NearestNames("sped", names), (std::vector<std::string>{"sped", "speed", "seed"}));
  EXPECT_EQ(runner::NearestNames("fuels", names), (std::vector<std::string>{"fuel"}));
  EXPECT_EQ(runner::NearestNames("brake", names), (std::vector<std::string>{}));

  EXPECT_EQ(runner::DidYouMean({}), "");
  EXPECT_EQ(runner::DidYouMean({"a"}), "; did you mean 'a'?");
  EXPECT_EQ(runner::DidYouMean({"a", "b"}), "; did you mean 'a' or 'b'?");
  EXPECT_EQ(runner::DidYouMean({"a", "b", "c"}), "; did you mean 'a', 'b' or 'c'?");
}

TEST_F(ObjectLookup, AMissingObjectNamesTheNearestByPathAndByLastPart) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      // The last part alone finds an object deeper down.
      {"Hidden/Dep", "no object 'Hidden/Dep'; did you mean 'Hidden/Deep'?"},
      {"Deap", "no object 'Deap'; did you mean 'Hidden/Deep'?"},
      {"Car/Deep", "no object 'Car/Deep'; did you mean 'Hidden/Deep'?"},
      // Objects that share a name are offered by their "#n" labels.
      {"Car#3", "no object 'Car#3'; did you mean 'Car#2'?"},
      {"Car#2/Bogy", "no object 'Car#2/Bogy'; did you mean 'Car#2/Bogie'?"},
      {"kdi", "no object 'kdi'; did you mean 'Car/Kid' or 'Kid#2'?"},
      {"Wagon", "no object 'Wagon'"},
  };
  for (const Case& c : cases) EXPECT_EQ(runner::NoObjectMessage(c.text), c.message) << c.text;
}

}  // namespace
