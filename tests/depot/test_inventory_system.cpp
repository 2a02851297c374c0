// The vehicle catalogue: the first one kept across scene loads, the first
// fleet of a new player, the owned fleet read back through the catalogue.
#include <set>
#include <string>
#include <vector>

#include "depot/fleet_table.h"
#include "depot/fleet_fixture.h"
#include "depot/srv_object.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/data/scene.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::FleetTest;

namespace {

using Ref = InventoryData::SRVObjectReference;

// Checks how the vehicle catalogue and the stored fleet depend on each other: the catalogue
// creates and stores a first fleet, resolves stored references to its models, and issues ids that
// no owned vehicle has. The tests prepare a scene or a fleet file, load the catalogue, call
// InventorySystem, and compare the vehicles it returns with the file and the preferences. A fleet
// file has to be written before the catalogue loads for its contents to replace the initial fleet.
TEST_F(FleetTest, FirstStartMakesTheInitialFleetInOrderWithFuelAndDesignationForLocomotives) {
  LoadCatalogue({"templates/loco.json", "templates/car.json", "templates/loco.json", "templates/car.json",
                 "templates/car.json"});
  InventorySystem* catalogue = InventorySystem::instance.get();
  ASSERT_NE(catalogue, nullptr);
  const std::vector<SRVObject> fleet = catalogue->GetSRVObjects(true);
  ASSERT_EQ(fleet.size(), 5u);
  const std::vector<std::string> models = {"loco", "car", "loco", "car", "car"};
  std::set<std::string> ids;
  for (size_t i = 0; i < fleet.size(); ++i) {
    SCOPED_TRACE(i);
    const SRVObject& vehicle = fleet[i];
    EXPECT_EQ(vehicle.prefab->srvID, models[i]);
    EXPECT_TRUE(IsVehicleId(vehicle.uniqePrefID)) << vehicle.uniqePrefID;
    // The ids are kept on the catalogue's initialVehicles too, and have to match the fleet index
    // by index.
    EXPECT_EQ(vehicle.uniqePrefID, catalogue->initialVehicles[i].uniqePrefID);
    ids.insert(vehicle.uniqePrefID);
    const bool loco = models[i] == "loco";
    // Both locomotives start with "1": the initial fleet doesn't number them apart. Railcars have
    // no designation.
    EXPECT_EQ(vehicle.designation(), loco ? "1" : "");
    EXPECT_FLOAT_EQ(vehicle.fuel(), loco ? 1.0f : 0.0f);
    EXPECT_EQ(vehicle.paintScheme(), 0);
    // Scheme 0 is what a vehicle without a stored key reads as, so the first fleet writes none.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SRV_PaintScheme_" + vehicle.uniqePrefID));
  }
  // A set drops duplicates, so five entries mean five different ids.
  EXPECT_EQ(ids.size(), 5u);
  // The file holds the same fleet, so a new process reads it back.
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  ASSERT_EQ(file.data.sRVObjects->size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ((*file.data.sRVObjects)[i].uniqePrefID, fleet[i].uniqePrefID);
  // Drops the storage's state, so the fleet has to come back from the file.
  InventoryDataStorage::Reset();
  EXPECT_EQ(catalogue->GetSRVObjects(false).size(), 5u);
}

TEST_F(FleetTest, TheFirstCatalogueSurvivesSceneLoadsAndALaterOneIsDestroyed) {
  LoadCatalogue({}, "scenes/lobby.json");
  InventorySystem* first = InventorySystem::instance.get();
  ASSERT_NE(first, nullptr);
  LoadCatalogue({}, "scenes/other.json");
  // The second catalogue is gone only after a frame has run, so the search for survivors waits for
  // one.
  Frames(1);
  EXPECT_EQ(InventorySystem::instance.get(), first);
  const auto catalogues = engine::FindObjectsOfType<InventorySystem>();
  ASSERT_EQ(catalogues.size(), 1u);
  EXPECT_EQ(catalogues[0], first);
}

TEST_F(FleetTest, RepeatedCatalogueIdsAreLoggedOncePerRepeat) {
  Write("scenes/dupes.json", R"({"objects": [{"name": "Catalogue", "components": [{"type": "Ostrevan.Kestrune.InventorySystem",
    "fields": {"prefabsReference": ["templates/loco.json", "templates/car.json", "templates/loco.json", "templates/loco.json"]}}]}]})");
  Load("scenes/dupes.json");
  // "loco" is listed three times: the first is accepted and the other two are logged, giving 2.
  // "car" is listed once and gives 0.
  EXPECT_EQ(log_->Count("SRV with same ID found. Fix it. ID: loco"), 2u);
  EXPECT_EQ(log_->Count("SRV with same ID found. Fix it. ID: car"), 0u);
  InventorySystem* catalogue = InventorySystem::instance.get();
  EXPECT_TRUE(catalogue->HasSRVID("loco"));
  // Ids are matched with their case.
  EXPECT_FALSE(catalogue->HasSRVID("Loco"));
  // An unknown id gives an empty result, which callers have to test before use.
  EXPECT_FALSE(catalogue->GetSRVByID("none"));
}

TEST_F(FleetTest, AStrayModelIsSkippedKeptByAPurchaseAndDroppedByTheNextReplace) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"gone", "Gone0001"}, {"car", "Cars0001"}}, 4, 3));
  LoadCatalogue();
  InventorySystem* catalogue = InventorySystem::instance.get();
  std::vector<SRVObject> fleet = catalogue->GetSRVObjects(true);
  // No catalogue model has the id "gone", so that reference is left out and the others keep their
  // order.
  ASSERT_EQ(fleet.size(), 2u);
  EXPECT_EQ(fleet[0].uniqePrefID, "Loco0001");
  EXPECT_EQ(fleet[1].uniqePrefID, "Cars0001");

  SRVObject bought;
  bought.prefab = catalogue->GetSRVByID("car");
  // Fills in the id of the object passed to it, which had none; the comparison with the file below
  // relies on that.
  catalogue->AddSRVObjet(bought);
  EXPECT_TRUE(IsVehicleId(bought.uniqePrefID));
  auto file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  // A purchase appends to the stored references instead of rewriting them from the resolved fleet,
  // so "Gone0001" stays in its place.
  EXPECT_EQ(*file.data.sRVObjects, (std::vector<Ref>{{"loco", "Loco0001"}, {"gone", "Gone0001"},
                                                     {"car", "Cars0001"}, {"car", bought.uniqePrefID}}));

  fleet = catalogue->GetSRVObjects(true);
  ASSERT_EQ(fleet.size(), 3u);
  // Replacing stores just the vehicles handed in. The fleet read above lacks the stray one, so
  // reading and then replacing removes its reference from the file for good.
  catalogue->SetAllSRVObjects(fleet);
  file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  EXPECT_EQ(*file.data.sRVObjects,
            (std::vector<Ref>{{"loco", "Loco0001"}, {"car", "Cars0001"}, {"car", bought.uniqePrefID}}));
}

TEST_F(FleetTest, NewIdsAvoidEveryOwnedId) {
  LoadCatalogue({"templates/car.json", "templates/car.json", "templates/car.json", "templates/car.json"});
  std::set<std::string> owned;
  // The ids come from the stored references, the same list a new id has to avoid.
  for (const Ref& r : InventoryDataStorage::GetSRVObjectReference(false)) owned.insert(r.uniqePrefID);
  // The drawn ids don't join the fleet, so they are compared with the owned ids and not with one
  // another.
  for (int i = 0; i < 200; ++i) {
    const std::string id = InventorySystem::GetUniqePrefID();
    EXPECT_TRUE(IsVehicleId(id)) << id;
    EXPECT_EQ(owned.count(id), 0u) << id;
  }
}

// Ids given out earlier in a batch count as taken even before their
// vehicles join the owned list: the same draw twice gives two ids.
TEST_F(FleetTest, ANewIdAvoidsTheIdsIssuedInItsBatch) {
  // With an empty fleet no owned id can force a second draw, so the seed alone decides the result.
  WriteFile(Fleet({}, 0, 0));
  engine::Random::InitState(7);
  const std::string first = InventorySystem::GetUniqePrefID();
  engine::Random::InitState(7);
  // The same seed repeats the id, which shows that issuing one doesn't reserve it.
  EXPECT_EQ(InventorySystem::GetUniqePrefID(), first);
  engine::Random::InitState(7);
  // The first draw is again the id in `first`; passing it as taken forces another draw.
  const std::string second = InventorySystem::GetUniqePrefID({first});
  EXPECT_TRUE(IsVehicleId(second)) << second;
  EXPECT_NE(second, first);
}

}  // namespace
