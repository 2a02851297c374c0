// The region demo's script waits on what the train does, not on fixed times,
// so its story holds when the physics is a few percent off: more or less
// power, more or less drag, a locomotive worn by earlier runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "runner/runner.h"

namespace {

using nlohmann::json;

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

struct Change {
  const char* name;
  const char* object;  // whose field is changed half a second in (once the spawner's train exists); null for none
  const char* field;
  double value;        // the field's unit: N for motorForce, none for DragCoefficient
  float health;        // fraction 0..1 of its engine and brakes that the locomotive's stored health keeps
};

void PrintTo(const Change& c, std::ostream* os) {
  if (c.object) *os << c.object << " " << c.field << " " << c.value;
  if (c.health < 1) *os << "stored health " << c.health;
}

class RegionDemo : public enginetest::EngineTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RegionDemo, ReachesItsEndWithAFewPercentMoreOrLessPowerDragOrWear) {
  const Change& c = GetParam();
  auto bytes = engine::Files::ReadAllBytes(kData + "/scripts/region.json");
  ASSERT_TRUE(bytes);
  json script = json::parse(*bytes);
  if (c.object) script["actions"].push_back({{"at", 0.5}, {"object", c.object}, {"set", c.field}, {"value", c.value}});
  if (c.health < 1) {
    // What earlier runs with kept data leave behind for the owned locomotive.
    std::filesystem::create_directories(root_ + "/user");
    engine::PlayerPrefs::Open(root_ + "/user/prefs.sqlite");
    for (const char* feature : {"Engine", "Brakes"})
      engine::PlayerPrefs::SetFloat(std::string("SRV_Health_DemoLoc1_") + feature, c.health);
    engine::PlayerPrefs::Close();
  }
  const std::string file = root_ + "/changed.json";
  std::ofstream(file) << script.dump(1);
  const std::string report = root_ + "/report.json";

  std::ostringstream out, err;
  const int code = engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", "1",
                                        "--seconds", "500", "--seed", "1", "--script", file, "--report", report},
                                       out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(err.str(), "");  // no action was left waiting

  // The story's steps, in its order: onto the siding, coupled gently onto
  // the siding cars, the decoupler tapped, parted, pulled away, a train
  // built from the owned fleet and its hoppers delivered, and derailed on
  // the curve taken too fast.
  const char* steps[] = {
      "The HUD's limit goes up to 55 km/h",
      "Train Coupling F",
      "The couplers met at under 4 m/s",
      " s: coupler Diesel Locomotive/Coupler F",
      " s: srv_F none, srv_B Siding Car 2",
      "Brake off, reverser back, notch 8",
      "Build: the owned vehicles",
      "The second hopper is empty too (180 t)",
      "Derailed By Too Fast On Curve",
      " s: text \"Too Fast On Curve\"",
      "End of the demo.",
  };
  bytes = engine::Files::ReadAllBytes(report);
  ASSERT_TRUE(bytes);
  const json final = json::parse(*bytes)["final"];
  const json& log = final["log"];
  // The first object of that name: the one built later from the owned
  // fleet has the same name and its own, fresh health.
  bool seen = false;
  for (const json& o : final["objects"]) {
    if (o["path"] != "Diesel Locomotive" || seen) continue;
    seen = true;
    for (const json& comp : o["components"]) {
      // It ran with the wear it was given: a fresh locomotive ends the demo
      // with over 0.99 of its power.
      if (comp["type"] == "Ostrevan.Kestrune.SplineRailwayVehicle" && c.health < 1) {
        EXPECT_LT(comp["fields"]["health_power"].get<float>(), 0.95f);
      }
    }
  }
  size_t step = 0;
  for (const json& e : log) {
    const std::string& message = e["message"].get_ref<const std::string&>();
    EXPECT_EQ(message.find("Derailed By Collision"), std::string::npos) << message;
    if (step < std::size(steps) && message.find(steps[step]) != std::string::npos) ++step;
  }
  EXPECT_EQ(step, std::size(steps)) << "missing: " << (step < std::size(steps) ? steps[step] : "");
}

// The shipped locomotive pulls with 125000 N; the region's drag is 0.002; a
// locomotive kept over ten demo runs keeps about 0.95 of its health.
INSTANTIATE_TEST_SUITE_P(
    Physics, RegionDemo,
    ::testing::Values(Change{"PowerDown5Percent", "Diesel Locomotive", "motorForce", 118750, 1},
                      Change{"PowerUp5Percent", "Diesel Locomotive", "motorForce", 131250, 1},
                      Change{"DragDown5Percent", "Trains Manager", "DragCoefficient", 0.0019, 1},
                      Change{"DragUp5Percent", "Trains Manager", "DragCoefficient", 0.0021, 1},
                      Change{"WornTenPercent", nullptr, nullptr, 0, 0.9f}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
