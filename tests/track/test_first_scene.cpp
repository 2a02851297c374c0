// The walk-through scene of docs/scenes.md (data/scenes/first.json): two
// linked sections and a locomotive from its template run as the guide says,
// and a scene with vehicles but no trains manager says so once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/data/scene.h"
#include "platform/store/files.h"
#include "runner/runner.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"
#include "track/spline_trains_manager.h"

namespace {

using namespace Ostrevan::Kestrune;
using nlohmann::json;

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class FirstScene : public enginetest::EngineTest {
 protected:
  struct Run {
    int code = -1;  // exit status; no unit
    std::string err;  // no unit
    std::vector<json> complaints;  // warning and error lines of the log; no unit
    std::vector<std::string> lines;  // every log message; no unit
  };

  // Plays `scene` (a file), with the walk-through's script when `drive`.
  Run Play(const std::string& scene, const std::string& seconds, bool drive = true) {
    const std::string report = root_ + "/report.json";
    std::vector<std::string> args = {"--data-root", kData,    "--data-dir", root_ + "/user", "--scene",
                                     scene,         "--seconds", seconds,   "--report",        report};
    if (drive) args.insert(args.end(), {"--script", "scripts/first.json"});
    std::ostringstream out, err;
    Run run;
    run.code = engine::runner::Run(args, out, err);
    run.err = err.str();
    auto bytes = engine::Files::ReadAllBytes(report);
    if (!bytes) {
      ADD_FAILURE() << "no report: " << run.err;
      return run;
    }
    const json parsed = json::parse(*bytes);
    for (auto& line : parsed["final"]["log"]) {
      run.lines.push_back(line["message"]);
      if (line["level"] != "info") run.complaints.push_back(line);
    }
    return run;
  }

  // The walk-through scene with objects left out or added, written beside
  // the test; its templates still come from the shipped data.
  std::string Variant(const std::string& name, const std::vector<std::string>& without,
                      const std::vector<json>& with = {}) {
    auto bytes = engine::Files::ReadAllBytes(kData + "/scenes/first.json");
    EXPECT_TRUE(bytes);
    json scene = json::parse(bytes.value_or("{}"));
    json kept = json::array();
    for (auto& o : scene["objects"])
      if (std::find(without.begin(), without.end(), o["name"].get<std::string>()) == without.end()) kept.push_back(o);
    for (const json& o : with) kept.push_back(o);
    scene["objects"] = kept;
    Write(name, scene.dump(2));
    return root_ + "/" + name;
  }

  static SplineRailwayVehicle* Vehicle(const std::string& label) {
    engine::GameObject* go = engine::runner::FindObject(label);
    return go ? go->GetComponent<SplineRailwayVehicle>() : nullptr;
  }
};

TEST_F(FirstScene, TheWalkThroughRunsOverTheJoinAndStopsOnTheCurve) {
  // As docs/scenes.md plays it.
  const Run run = Play(kData + "/scenes/first.json", "60");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.complaints.empty()) << run.complaints.front().dump();
  // The script's print lines: on the straight at 10 s, past the join on the
  // curve at 50 s, braking.
  auto printed = [&](const std::string& start) {
    for (const std::string& line : run.lines)
      if (line.rfind(start, 0) == 0) return line;
    return std::string("(none)");
  };
  EXPECT_EQ(printed("Locomotive/BogieF at 10 s: attachedSpline Track/Straight, pos 64.8"),
            "Locomotive/BogieF at 10 s: attachedSpline Track/Straight, pos 64.800316, velocity 1.726157");
  EXPECT_EQ(printed("Locomotive/BogieF at 50 s: attachedSpline Track/Curve"),
            "Locomotive/BogieF at 50 s: attachedSpline Track/Curve, pos 47.68453, velocity 1.9003386");
  SplineRailwayVehicle* loco = Vehicle("Locomotive");
  ASSERT_TRUE(loco);
  EXPECT_EQ(loco->velocity, 0);
  EXPECT_FALSE(loco->TrainDerailer->Derailed);
  EXPECT_EQ(loco->FrontBogie()->attachedSpline->name(), "Curve");
  EXPECT_TRUE(SplineTrainsManager::instance->GetTrain(loco));
}

TEST_F(FirstScene, VehiclesWithoutATrainsManagerGetOneWarning) {
  const std::string warning = "warning: No SplineTrainsManager in the scene: ";
  const std::string rest =
      " and couplings join nothing (add an object with an Ostrevan.Kestrune.SplineTrainsManager)";
  const json secondLoco = {
      {"template", "templates/diesel_locomotive.json"},
      {"name", "Second Locomotive"},
      {"position", {0, 0, 150}},
      {"overrides",
       {{{"path", "BogieF"},
         {"component", "Ostrevan.Kestrune.SplineBogie"},
         {"fields", {{"attachedSpline", {{"ref", "Track/Straight"}}}, {"pos", 156}, {"directionForward", true}}}},
        {{"path", "BogieB"},
         {"component", "Ostrevan.Kestrune.SplineBogie"},
         {"fields", {{"attachedSpline", {{"ref", "Track/Straight"}}}, {"pos", 144}, {"directionForward", true}}}}}}};
  const json spawner = {
      {"name", "Spawner"},
      {"components",
       {{{"type", "Ostrevan.Kestrune.SplineTrainSpawner"},
         {"fields",
          {{"spline", {{"ref", "Track/Straight"}}},
           {"physicalPositionOnSpline", 150},
           {"spawnOnStart", true},
           {"vehicles", {"templates/railcar.json"}},
           {"reverse", {false}}}}}}}};
  struct Case {
    const char* name;
    std::vector<std::string> without;
    std::vector<json> with;
    std::vector<std::string> complaints;  // "warning: ..." / "error: ..."
  };
  const Case cases[] = {
      {"one.json",
       {"Trains Manager"},
       {},
       {warning + "its vehicle forms no train, so power and brakes do not move it" + rest}},
      {"two.json",
       {"Trains Manager"},
       {secondLoco},
       {warning + "its 2 vehicles form no trains, so power and brakes do not move them" + rest}},
      // The spawner says it already; its railcar does not say it again.
      {"spawned.json",
       {"Trains Manager", "Locomotive"},
       {spawner},
       {"error: Train spawner found no trains manager; its vehicles are not in any train"}},
      {"empty.json", {"Trains Manager", "Locomotive"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script drives "Locomotive"; a scene without it plays undriven.
    const bool hasLoco = std::find(c.without.begin(), c.without.end(), "Locomotive") == c.without.end();
    const Run run = Play(Variant(c.name, c.without, c.with), "20", hasLoco);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> complaints;
    for (const json& line : run.complaints)
      complaints.push_back(line["level"].get<std::string>() + ": " + line["message"].get<std::string>());
    EXPECT_EQ(complaints, c.complaints);
    if (hasLoco) {
      // Throttle on, and still standing.
      EXPECT_EQ(Vehicle("Locomotive")->throttle, 0.25f);
      EXPECT_EQ(Vehicle("Locomotive")->velocity, 0);
    }
  }
}

// Once per scene: loading it again warns again.
TEST_F(FirstScene, EachSceneLoadWarnsAgain) {
  engine::Data::SetRoot(kData);
  const std::string scene = Variant("again.json", {"Trains Manager"});
  auto warnings = [&] {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == engine::LogLevel::Warning;
    return n;
  };
  for (size_t load = 1; load <= 2; ++load) {
    Load(scene);
    Frames(30);
    EXPECT_EQ(warnings(), load);
  }
  EXPECT_EQ(log_->entries.back().context, "Locomotive (Ostrevan.Kestrune.SplineRailwayVehicle)");
}

}  // namespace
