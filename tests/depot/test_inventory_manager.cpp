// The depot's fleet browser: the fleet list built from the inventory file,
// the selection of an owned vehicle with its data and its preview on show,
// and the ids of new vehicles.
#include <string>
#include <vector>

#include "depot/depot_fixture.h"
#include "depot/srv_paint_scheme.h"
#include "platform/core/random.h"
#include "platform/store/prefs.h"
#include "track/engine_id.h"
#include "shell/unit_system.h"
#include "track/srv_health_system.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::DepotTest;
using Ostrevan::Kestrune::testing::Fleet;
using engine::PlayerPrefs;

namespace {

// The fleet interleaves the models, so a vehicle's index differs from its button's position:
// locomotives sit at 0, 3 and 7, hoppers at 1, 4, 6 and 9, flats at 2, 5 and 8. Hoppers come first
// among the groups because index 1 precedes index 2.
TEST_F(DepotTest, FleetListHasAButtonPerLocomotiveAndPerRailcarModelInOrderOfFirstAppearance) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}, {"flat", "Flat0001"}, {"loco", "Loco0002"},
                   {"hopper", "Hopr0002"}, {"flat", "Flat0002"}, {"hopper", "Hopr0003"}, {"loco", "Loco0003"},
                   {"flat", "Flat0003"}, {"hopper", "Hopr0004"}},
                  10, 10));
  // Stored before the depot loads, since the button texts are checked without a later rebuild.
  PlayerPrefs::SetString("SRV_Designation_Loco0002", "7");
  LoadDepot();
  const auto engines = Buttons("Canvas/Engines");
  ASSERT_EQ(engines.size(), 3u);
  // The second locomotive button stands for Loco0002, which is vehicle 3 of the fleet.
  EXPECT_EQ(ButtonText(engines[1]), "Engine: 7");
  const auto groups = Buttons("Canvas/Cars");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(ButtonText(groups[0]), "x4");
  EXPECT_EQ(ButtonText(groups[1]), "x3");
  EXPECT_EQ(depot_->carSRVObjects[0].vehiclesID, (std::vector<int>{1, 4, 6, 9}));
  EXPECT_EQ(depot_->carSRVObjects[1].vehiclesID, (std::vector<int>{2, 5, 8}));
  EXPECT_FLOAT_EQ(Find("Canvas/Engines")->GetComponent<engine::RectTransform>()->rect().height, 90.0f);
  EXPECT_FLOAT_EQ(Find("Canvas/Engines")->GetComponent<engine::RectTransform>()->rect().width, 200.0f);
  // Only the seven railcars count towards this limit; the three locomotives are left out.
  EXPECT_EQ(TextOf("Canvas/Limit"), "Depot RailCar Limit (7/100) ");
  EXPECT_EQ(depot_->trainDepotRailcarCount, 7);

  // A group button selects the group's first railcar, a locomotive button its own.
  ASSERT_TRUE(engine::ui::Tap(groups[1]));
  // The flat group holds 2, 5 and 8, so its button selects 2. The third locomotive button below
  // selects 7, a fleet index and not a button position.
  EXPECT_EQ(depot_->currentSRV, 2);
  ASSERT_TRUE(engine::ui::Tap(engines[2]));
  EXPECT_EQ(depot_->currentSRV, 7);

  // A rebuild replaces the buttons and keeps the selection.
  depot_->BuildUI();
  Frames(1);
  // Old buttons have to be gone by now; if a rebuild only added new ones, the counts would be 6
  // and 4.
  EXPECT_EQ(Buttons("Canvas/Engines").size(), 3u);
  EXPECT_EQ(Buttons("Canvas/Cars").size(), 2u);
  EXPECT_EQ(depot_->currentSRV, 7);
}

TEST_F(DepotTest, OnlyALocomotiveNeedingRepairShowsItsMarkAndTheDepotMarker) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}, {"loco", "Loco0002"}}, 3, 3));
  // A railcar with the flag set must light neither a locomotive's mark nor the depot marker.
  PlayerPrefs::SetString("SRV_Health_NeedRepair_Hopr0001", "YES");
  LoadDepot();
  EXPECT_FALSE(Active("Canvas/Need Repair"));
  for (engine::GameObject* button : Buttons("Canvas/Engines"))
    EXPECT_FALSE(button->transform()->Find("REPAIR")->gameObject()->activeSelf());

  // Written after loading, so the marks can only appear if BuildUI reads the flag again. Loco0002
  // is vehicle 2 but has the second locomotive button, as the hopper between them gets none in
  // this list.
  PlayerPrefs::SetString("SRV_Health_NeedRepair_Loco0002", "YES");
  depot_->BuildUI();
  Frames(1);
  const auto engines = Buttons("Canvas/Engines");
  ASSERT_EQ(engines.size(), 2u);
  EXPECT_FALSE(engines[0]->transform()->Find("REPAIR")->gameObject()->activeSelf());
  EXPECT_TRUE(engines[1]->transform()->Find("REPAIR")->gameObject()->activeSelf());
  EXPECT_TRUE(Active("Canvas/Need Repair"));
}

TEST_F(DepotTest, SelectingALocomotiveShowsItsDataAndPutsItsPreviewOnShow) {
  WriteFile(Fleet({{"hopper", "Hopr0001"}, {"loco", "Loco0001"}}, 2, 2));
  PlayerPrefs::SetString("SRV_Designation_Loco0001", "42");
  // The percentage is cut, not rounded: 0.999 gives 99.9, shown as 99, so a tank that is not quite
  // full does not read 100.
  PlayerPrefs::SetFloat("SRV_Fuel_Loco0001", 0.999f);
  PlayerPrefs::SetInt("SRV_PaintScheme_Loco0001", 2);
  LoadDepot();
  EXPECT_EQ(depot_->GetCurrentSceneSRV(), nullptr);
  // Three previews for two owned vehicles: this list does not run parallel to the fleet.
  EXPECT_EQ(depot_->sceneSRVs.size(), 3u);
  int selections = 0;
  depot_->onSrvSelected.AddListener(depot_, [&] { ++selections; });

  depot_->SelectSRV(1);
  EXPECT_EQ(selections, 1);
  EXPECT_TRUE(Active("Canvas/Preview"));
  EXPECT_EQ(TextOf("Canvas/Preview/Title"), "42 | GM-12");
  EXPECT_EQ(TextOf("Canvas/Preview/Engine/Info"),
            "Engine Designation: 42\nEngine Model: GM-12\nFuel: 99 %\nHorse Power: 1500\nBuilt Year: 1962");
  EXPECT_TRUE(Active("Canvas/Preview/Engine"));
  EXPECT_FALSE(Active("Canvas/Preview/Car"));
  EXPECT_EQ(Find("Canvas/Preview/Swatch")->GetComponent<engine::RawImage>()->texture.address, "swatch/green");
  ASSERT_NE(depot_->CurrentSRVObject(), nullptr);
  EXPECT_EQ(depot_->CurrentSRVObject()->uniqePrefID, "Loco0001");

  SplineRailwayVehicle* preview = depot_->GetCurrentSceneSRV();
  ASSERT_NE(preview, nullptr);
  // Vehicle 1 is shown by preview 0, so a fleet index must not be used to look up a preview.
  EXPECT_EQ(preview, depot_->sceneSRVs[0].get());
  EXPECT_EQ(preview->uniqePrefID, "Loco0001");
  EXPECT_FLOAT_EQ(preview->fuel, 0.999f);
  EXPECT_EQ(preview->PaintScheme->selectedPaintScheme, 2);
  EXPECT_EQ(preview->EngineID->id, "42");
  EXPECT_FALSE(depot_->sceneSRVs[1]->gameObject()->activeSelf());
  // This list does go by fleet index, and selecting ties the vehicle's entry to the preview object
  // that shows it.
  EXPECT_EQ(depot_->allOwnedSRVs[1].objInScene.get(), preview->gameObject());

  // Outside the fleet nothing happens.
  depot_->SelectSRV(2);
  depot_->SelectSRV(-1);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(depot_->currentSRV, 1);
}

TEST_F(DepotTest, SelectingARailcarListsItsCargoesAfterACommaAndClearsTheSpareSlots) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  LoadDepot();
  depot_->SelectSRV(1);
  EXPECT_EQ(TextOf("Canvas/Preview/Title"), "Hopper");
  // The expected weights come from the same UnitSystem call rather than fixed text. Each cargo is
  // preceded by a comma and a space, which is why the list opens with a comma.
  EXPECT_EQ(TextOf("Canvas/Preview/Car/Info"),
            "Railcar Type  :   Hopper\nWeight Empty  :   " + UnitSystem::GetWeight(30, true, false) +
                " \nWeight Full  :   " + UnitSystem::GetWeight(100, true, false) + "\nCapacity  :   " +
                UnitSystem::GetWeight(70, true, false) + " \nCargo  :   , Coal, Ore ");
  EXPECT_FALSE(Active("Canvas/Preview/Engine"));
  EXPECT_TRUE(Active("Canvas/Preview/Car"));
  EXPECT_FLOAT_EQ(Find("Canvas/Preview/Car/Cargo 1")->GetComponent<engine::RawImage>()->color.a, 1.0f);
  // A spare slot is hidden by zero alpha, so its object can still be found and its image read.
  EXPECT_FLOAT_EQ(Find("Canvas/Preview/Car/Cargo 2")->GetComponent<engine::RawImage>()->color.a, 0.0f);
  EXPECT_EQ(depot_->GetCurrentSceneSRV(), depot_->sceneSRVs[1].get());
}

TEST_F(DepotTest, APreviewSharedByTwoVehiclesReadsTheWearOfTheOneOnShow) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}}, 2, 2));
  // Both parts of Loco0001 are at 0.5, so its overall health is 0.5. Loco0002 has 0.9 and 0.7,
  // whose mean is 0.8; the differing values also show which part a feature holds.
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Engine", 0.5f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Brakes", 0.5f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Engine", 0.9f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Brakes", 0.7f);
  LoadDepot();
  depot_->SelectSRV(0);
  Frames(2);
  SplineRailwayVehicle* preview = depot_->GetCurrentSceneSRV();
  ASSERT_NE(preview, nullptr);
  EXPECT_FLOAT_EQ(preview->health, 0.5f);
  depot_->SelectSRV(1);
  // At once, before any frame: a sale priced now reads this vehicle's wear.
  EXPECT_EQ(depot_->GetCurrentSceneSRV(), preview);
  EXPECT_FLOAT_EQ(preview->health, 0.8f);
  // Feature 1 is the brakes. Checking a single part as well as the total shows that the parts
  // themselves were reloaded.
  EXPECT_FLOAT_EQ(preview->ref_healthSystem->healthFeatures[1].health, 0.7f);
  Frames(2);
  // Running frames must not bring back the first vehicle's wear.
  EXPECT_FLOAT_EQ(preview->health, 0.8f);
  // Going back gives 0.5 again, so showing Loco0002 on the shared preview has not changed the wear
  // read for Loco0001.
  depot_->SelectSRV(0);
  EXPECT_FLOAT_EQ(preview->health, 0.5f);
}

TEST_F(DepotTest, NewIdsAreEightCharactersOfTheAlphabetAndNeverAnOwnedOne) {
  // The same seed replays the same strings, so the test knows in advance which ids the generator
  // will draw.
  engine::Random::InitState(7);
  const std::string first = InventoryManager::GenerateRandomString(8);
  const std::string second = InventoryManager::GenerateRandomString(8);
  ASSERT_NE(first, second);
  WriteFile(Fleet({{"loco", first}}, 1, 1));
  LoadDepot();
  // Seeded again only after loading, so that any draws made while loading cannot shift the
  // sequence. The first draw is then the owned id, which has to be skipped, and the second is
  // returned.
  engine::Random::InitState(7);
  EXPECT_EQ(depot_->GetUniqePrefID(), second);
  // The returned ids are not added to the fleet, so this checks each against the owned id but not
  // against one another.
  for (int i = 0; i < 200; ++i) {
    const std::string id = depot_->GetUniqePrefID();
    ASSERT_TRUE(IsVehicleId(id)) << id;
    EXPECT_NE(id, first);
  }
  EXPECT_EQ(InventoryManager::GenerateRandomString(0), "");
}

}  // namespace
