// The fleet source as far as a delivery payment needs it: it answers the
// money side's fleet save from its wake, stores the placed owned vehicles'
// fuel and repair flags and every health system's wear, and rewrites the
// fleet file.
#include <string>

#include "../platform/engine_fixture.h"
#include "depot/fleet_fixture.h"
#include "depot/fleet_table.h"
#include "depot/in_game_train_builder_source.h"
#include "economy/economy_hooks.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"

using namespace Ostrevan::Kestrune;

namespace {

class TrainBuilderSource : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
    Write("scenes/fleet.json", R"({"objects": [
      {"name": "Fleet", "components": [{"type": "Ostrevan.Kestrune.InGameTrainBuilderSource"}]},
      {"name": "Wagon", "components": [{"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {
        "healthFeatures": [{"name": "Brakes", "health": 0.5}]}}]},
      {"name": "Parked", "active": false, "components": [{"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {
        "healthFeatures": [{"name": "Engine", "health": 0.25}]}}]}
    ]})");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
};

TEST_F(TrainBuilderSource, AnswersTheFleetSaveFromItsWakeAndStoresEveryHealthSystem) {
  Load("scenes/fleet.json");
  ASSERT_TRUE(EconomyHooks::saveFleet);  // before any start hook
  EXPECT_FALSE(InGameTrainBuilderSource::Instance);
  EconomyHooks::saveFleet();
  Frames(1);
  auto* source = engine::FindGameObject("Fleet")->GetComponent<InGameTrainBuilderSource>();
  EXPECT_EQ(InGameTrainBuilderSource::Instance.get(), source);
  EXPECT_EQ(source->saves, 1);
  // Vehicles a scene places have an empty id: their wear goes under keys
  // with an empty id part, the inactive one's too.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health__Brakes", -1), 0.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health__Engine", -1), 0.25f);
  engine::Destroy(source->gameObject());
  Frames(1);
  EXPECT_FALSE(EconomyHooks::saveFleet);
}

}  // namespace

namespace {

using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::FleetTest;

// A region scene with the source, one owned locomotive placed on it and
// the rest of the fleet left in the depot.
TEST_F(FleetTest, ADeliveryStoresThePlacedVehiclesFuelAndRepairFlagAndRewritesTheFleetFile) {
  WriteFile(Fleet({{"loco", "Placed01"}, {"gone", "Gone0001"}, {"car", "Parked01"}}, 4, 3));
  LoadCatalogue();
  SRVObject("Parked01").fuel(0.75f);
  SRVObject("Parked01").NeedRepair(false);
  Write("scenes/region.json", R"({"objects": [
    {"name": "Fleet", "components": [{"type": "Ostrevan.Kestrune.InGameTrainBuilderSource"}]},
    {"name": "Placed", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "enabled": false, "fields": {
        "uniqePrefID": "Placed01", "fuel": 0.4, "ref_healthSystem": {"ref": "Placed"}}},
      {"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {"healthFeatures": [{"name": "Engine"}]}}]}
  ]})");
  engine::PlayerPrefs::SetFloat("SRV_Health_Placed01_Engine", 0.5f);
  Load("scenes/region.json");
  Frames(1);
  auto* source = InGameTrainBuilderSource::Instance.get();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->srvPrefabs.size(), 2u);
  // What the builder does when it places a vehicle: the object stands for
  // the owned vehicle and carries its id.
  source->srvPrefabs[0].objInScene = engine::FindGameObject("Placed");

  EconomyHooks::saveFleet();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Fuel_Placed01", -1), 0.4f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("SRV_Health_NeedRepair_Placed01"), "YES");
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Fuel_Parked01", -1), 0.75f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("SRV_Health_NeedRepair_Parked01"), "NO");
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health_Placed01_Engine", -1), 0.5f);
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  EXPECT_EQ(*file.data.sRVObjects,
            (std::vector<InventoryData::SRVObjectReference>{{"loco", "Placed01"}, {"car", "Parked01"}}));
}

TEST_F(FleetTest, WithoutACatalogueADeliveryLeavesTheFleetFileAlone) {
  WriteFile(Fleet({{"loco", "Loco0001"}}, 4, 1));
  const std::string before = *engine::Files::ReadAllBytes(FilePath());
  Write("scenes/region.json", R"({"objects": [
    {"name": "Fleet", "components": [{"type": "Ostrevan.Kestrune.InGameTrainBuilderSource"}]}]})");
  Load("scenes/region.json");
  Frames(1);
  EconomyHooks::saveFleet();
  EXPECT_EQ(*engine::Files::ReadAllBytes(FilePath()), before);
  EXPECT_FALSE(InGameTrainBuilderSource::Instance->fleetLoaded);
}

}  // namespace
