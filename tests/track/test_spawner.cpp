// The train spawner: spacing, placement, registration with the trains
// manager and the hand-over of the driving controls.
#include <string>
#include <vector>

#include "platform/data/template_ref.h"
#include "track/spline_train_spawner.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

using VehicleTemplate = engine::Template<SplineRailwayVehicle>;

class SpawnerTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    // Tests reuse the names Loco and Car, and with them the same file paths, for vehicles of
    // different lengths, so no loaded template may carry over from one test to the next.
    engine::ClearTemplateCache();
  }
  void TearDown() override {
    engine::ClearTemplateCache();
    TrackTest::TearDown();
  }

  // A vehicle template with two bogies and a derailer, facing forward.
  VehicleTemplate Template(const std::string& name, bool motor, float couplers, float bogieDistance = 7) {
    // The path depends on the name alone. A second call with the same name in one test overwrites
    // the file, so give each variant its own name.
    const std::string path = "templates/" + name + ".json";
    auto bogie = [](const char* n) {
      return std::string(R"({"name": ")") + n +
             R"(", "components": [{"type": "Ostrevan.Kestrune.SplineBogie", "fields": {"directionForward": true}}]})";
    };
    // The references are paths that begin with the root object's name, so the name goes into the
    // object and into each reference alike. The derailer sits on the root itself, hence its
    // reference is the bare name. Cars get the same motorForce as locomotives; only the motor flag
    // tells them apart.
    Write(path, R"({"name": ")" + name + R"(", "tag": "Train", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {
        "motor": )" + (motor ? "true" : "false") +
                    R"(, "motorForce": 200000, "CouplersDistance": )" + std::to_string(couplers) +
                    R"(, "bogieDistance": )" + std::to_string(bogieDistance) +
                    R"(, "weight": 50, "health": 1, "health_power": 1, "health_brakes": 1,
        "bogieF": {"ref": ")" + name + R"(/BogieF"}, "bogieB": {"ref": ")" + name + R"(/BogieB"},
        "TrainDerailer": {"ref": ")" + name + R"("}}},
      {"type": "Ostrevan.Kestrune.SplineTrainDerailer"}],
      "children": [)" + bogie("BogieF") + ", " + bogie("BogieB") + "]}");
    VehicleTemplate t(engine::LoadTemplate(path));
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(t) << name;
    return t;
  }

  // The first template's centre goes to `at` and the others follow towards lower positions.
  // spawnOnStart and activateControls keep their defaults, so a test that needs them sets them on
  // the returned component before Spawn() or the first frame.
  SplineTrainSpawner* Spawner(SplineReference* section, float at, std::vector<VehicleTemplate> templates,
                              std::vector<bool> reverse = {}) {
    auto* spawner = engine::CreateGameObject("Spawner")->AddComponent<SplineTrainSpawner>();
    spawner->spline = section;
    spawner->physicalPositionOnSpline = at;
    spawner->vehicles = std::move(templates);
    // The size is read from spawner->vehicles because templates has already been moved from.
    // Filling in one flag per vehicle keeps the warning about too few flags out of tests that
    // don't ask for it.
    spawner->reverse = reverse.empty() ? std::vector<bool>(spawner->vehicles.size(), false) : std::move(reverse);
    return spawner;
  }

  static std::vector<SplineRailwayVehicle*> SceneVehicles() {
    return engine::FindObjectsOfType<SplineRailwayVehicle>();
  }
  // Holds only while both bogies stand on one section, since each position counts along its own
  // section.
  static float Centre(const SplineRailwayVehicle* v) { return (v->bogieF->pos + v->bogieB->pos) / 2; }
};

// Each gap is half the sum of the two neighbours' coupler lengths: (20 + 14) / 2 = 17 on both
// sides of the car, so the centres fall at 200, 200 - 17 = 183 and 183 - 17 = 166.
TEST_F(SpawnerTest, VehiclesStandTheMeanOfTheirCouplerLengthsApart) {
  SplineReference* line = Section("Line", 400);
  SplineTrainsManager* m = Manager();
  VehicleTemplate loco = Template("Loco", true, 20, 7);
  VehicleTemplate car = Template("Car", false, 14, 5);
  SplineTrainSpawner* spawner = Spawner(line, 200, {loco, car, loco}, {false, true, false});
  spawner->Spawn();
  std::vector<SplineRailwayVehicle*> v = SceneVehicles();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->name(), "Loco");
  EXPECT_EQ(v[1]->name(), "Car");
  const float centres[] = {200, 183, 166};
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i]->rail.get(), line);
    EXPECT_NEAR(Centre(v[i]), centres[i], 1e-4f);
  }
  // Reversed: turned round on the same spot.
  EXPECT_NEAR(v[0]->bogieF->pos, 207, 1e-4f);
  // The car's bogies are 5 either side of its centre at 183. Reversed, the front bogie takes the
  // lower position, 178, and the back one 188.
  EXPECT_NEAR(v[1]->bogieF->pos, 178, 1e-4f);
  EXPECT_NEAR(v[1]->bogieB->pos, 188, 1e-4f);
  EXPECT_FALSE(v[1]->bogieF->directionForward);
  EXPECT_TRUE(v[2]->bogieF->directionForward);
  // Registered at once, in creation order; the couplers join them later.
  ASSERT_EQ(m->allSRVs.size(), 3u);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(m->allSRVs[i].get(), v[i]);
  // Grouping follows the coupler links, and none is set yet, so each vehicle is a train of its
  // own.
  EXPECT_EQ(m->trains.size(), 3u);
}

// The second car's centre is at 10 - 20 = -10, which is 90 on the 100 long section before. Its
// bogies, 7 either side, stand at 97 and 83.
TEST_F(SpawnerTest, ANegativeDistanceLeadsOntoThePreviousSection) {
  SplineReference* before = Section("Before", 100);
  SplineReference* line = Section("Line", 400, {0, 0, 100});
  Join(before, line);
  Manager();
  VehicleTemplate car = Template("Car", false, 20, 7);
  Spawner(line, 10, {car, car})->Spawn();
  std::vector<SplineRailwayVehicle*> v = SceneVehicles();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->rail.get(), line);
  EXPECT_EQ(v[1]->rail.get(), before);
  EXPECT_EQ(v[1]->bogieF->attachedSpline.get(), before);
  EXPECT_NEAR(v[1]->bogieF->pos, 97, 1e-3f);
  EXPECT_NEAR(v[1]->bogieB->pos, 83, 1e-3f);
}

// The cases fix the order of preference. A locomotive at the front wins (LCL gives 0), then one at
// the rear even if another comes earlier (CLCL gives 3), then the first one inside the train (CLLC
// gives 1). Without a locomotive nobody gets the controls.
TEST_F(SpawnerTest, TheControlsGoToTheFirstTheLastOrTheFirstLocomotive) {
  struct Case {
    const char* train;  // 'L' locomotive, 'C' railcar
    int chosen;         // index of the new vehicle, -1 for nobody
  };
  const Case cases[] = {
      {"CLC", 1}, {"CCL", 2}, {"LCL", 0}, {"CC", -1}, {"LCC", 0}, {"CLCL", 3}, {"CLLC", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.train);
    // SceneVehicles() looks through the whole scene, so vehicles left from the previous case would
    // spoil the count and the indices.
    engine::Engine::Get().Reset();
    engine::ClearTemplateCache();
    SplineReference* line = Section("Line", 400);
    Manager();
    VehicleTemplate loco = Template("Loco", true, 20);
    VehicleTemplate car = Template("Car", false, 20);
    std::vector<VehicleTemplate> templates;
    for (const char* k = c.train; *k; ++k) templates.push_back(*k == 'L' ? loco : car);
    SplineTrainSpawner* spawner = Spawner(line, 300, templates);
    spawner->activateControls = true;
    spawner->Spawn();
    std::vector<SplineRailwayVehicle*> v = SceneVehicles();
    ASSERT_EQ(v.size(), templates.size());
    // The test for a negative index must come before the cast, which would turn -1 into a huge
    // index.
    SplineRailwayVehicle* expected = c.chosen < 0 ? nullptr : v[static_cast<size_t>(c.chosen)];
    EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), expected);
  }
}

TEST_F(SpawnerTest, WithoutTheFlagTheControlsStayWhereTheyAre) {
  SplineReference* line = Section("Line", 400);
  Manager();
  Spawner(line, 300, {Template("Loco", true, 20)})->Spawn();
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive, nullptr);
}

// Spawn() does not look for vehicles already standing there: the second call adds two more at the
// same positions, and all four are registered.
TEST_F(SpawnerTest, SpawnsAtStartOnlyWhenMarkedAndAgainOnEveryCall) {
  SplineReference* line = Section("Line", 400);
  SplineTrainsManager* m = Manager();
  VehicleTemplate car = Template("Car", false, 20);
  SplineTrainSpawner* idle = Spawner(line, 300, {car, car});
  Frames(2);
  EXPECT_TRUE(SceneVehicles().empty());
  idle->Spawn();
  idle->Spawn();
  EXPECT_EQ(SceneVehicles().size(), 4u);
  EXPECT_EQ(m->allSRVs.size(), 4u);
}

// The manager can learn of a spawned vehicle from the spawner and from its own start. Whichever
// runs first, each vehicle must end up in the list once, the one placed by hand included.
TEST_F(SpawnerTest, SpawnerAndManagerMayStartInEitherOrder) {
  for (bool spawnerFirst : {true, false}) {
    SCOPED_TRACE(spawnerFirst ? "spawner first" : "manager first");
    engine::Engine::Get().Reset();
    engine::ClearTemplateCache();
    SplineReference* line = Section("Line", 400);
    SplineRailwayVehicle* standing = Vehicle("Standing");
    standing->SetupSRV(line, 100, false);
    VehicleTemplate car = Template("Car", false, 20);
    SplineTrainsManager* m = nullptr;
    SplineTrainSpawner* spawner = nullptr;
    if (!spawnerFirst) m = Manager();
    spawner = Spawner(line, 300, {car, car});
    // Set before the first frame, since the start hook that reads it has not run yet.
    spawner->spawnOnStart = true;
    if (spawnerFirst) m = Manager();
    Frames(1);
    std::vector<SplineRailwayVehicle*> v = SceneVehicles();
    ASSERT_EQ(v.size(), 3u);
    ASSERT_EQ(m->allSRVs.size(), 3u);
    for (SplineRailwayVehicle* x : v) {
      // Counts the entries instead of searching for one, so that a vehicle registered twice is
      // noticed.
      int held = 0;
      for (const auto& h : m->allSRVs) held += h.get() == x;
      EXPECT_EQ(held, 1) << x->name();
      EXPECT_NE(m->GetTrain(x), nullptr) << x->name();
    }
    EXPECT_EQ(m->trains.size(), 3u);
  }
}

// The empty entry takes up no length: the locomotive follows the first car directly at (20 + 14) /
// 2 = 17. A vehicle without a flag of its own faces forward.
TEST_F(SpawnerTest, MissingSceneDataIsSkippedWithAWarning) {
  SplineReference* line = Section("Line", 400);
  SplineTrainsManager* m = Manager();
  VehicleTemplate loco = Template("Loco", true, 14, 5);
  VehicleTemplate car = Template("Car", false, 20, 7);
  // A template left empty, and flags for the first vehicle only.
  SplineTrainSpawner* spawner = Spawner(line, 200, {car, VehicleTemplate{}, loco, car}, {true});
  spawner->Spawn();
  std::vector<SplineRailwayVehicle*> v = SceneVehicles();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1]->name(), "Loco");
  // The train closes up over the gap.
  EXPECT_NEAR(Centre(v[0]), 200, 1e-4f);
  EXPECT_NEAR(Centre(v[1]), 183, 1e-4f);
  EXPECT_NEAR(Centre(v[2]), 166, 1e-4f);
  EXPECT_FALSE(v[0]->bogieF->directionForward);
  EXPECT_TRUE(v[1]->bogieF->directionForward);
  EXPECT_TRUE(v[2]->bogieF->directionForward);
  EXPECT_EQ(m->allSRVs.size(), 3u);

  spawner->Spawn();
  EXPECT_EQ(SceneVehicles().size(), 6u);
  // The shortage of flags is reported once for the spawner, the empty template at each of the two
  // spawns.
  EXPECT_EQ(log_->Count("fewer reverse flags"), 1u);
  EXPECT_EQ(log_->Count("template 1 is missing"), 2u);

  // Without a section nothing is created.
  spawner->spline = nullptr;
  spawner->Spawn();
  EXPECT_EQ(SceneVehicles().size(), 6u);
  EXPECT_TRUE(log_->Contains("no spline"));
}

}  // namespace
}  // namespace tracktest
