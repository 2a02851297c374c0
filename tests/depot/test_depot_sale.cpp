// Selling from the depot: what may be sold, the refund, the railcar counter's
// bounds, one credit per sale, the selection after it, and the sale stored
// with its refund.
#include <string>
#include <vector>

#include "depot/depot_fixture.h"
#include "economy/in_game_financials_manager.h"
#include "platform/store/prefs.h"
#include "shell/ui_count.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::DepotTest;
using Ostrevan::Kestrune::testing::Fleet;
using engine::PlayerPrefs;

namespace {

// Checks a sale in two places: the fleet file, read back with ReadFile, and the balance under its
// PlayerPrefs key. What was stored can so be told apart from what the depot holds in memory.
class DepotSale : public DepotTest {
 protected:
  // Dereferences what Find returns, so it is called only after LoadDepot.
  UICount* Counter() { return Find("Canvas/Counter")->GetComponent<UICount>(); }
  // A failed read is recorded as a test failure and gives an empty list, as an absent list does,
  // so a comparison that follows still runs.
  std::vector<std::string> FileIds() {
    std::vector<std::string> ids;
    const InventoryReadResult file = ReadFile();
    EXPECT_TRUE(file.ok()) << file.Message();
    if (file.ok() && file.data.sRVObjects)
      for (const auto& r : *file.data.sRVObjects) ids.push_back(r.uniqePrefID);
    return ids;
  }
  // The default of -1 tells a key that was never stored from a balance of 0.
  int StoredBalance() { return PlayerPrefs::GetInt("InGameFinancials_BankBalance", -1); }
};

// The fleet has three vehicles but one locomotive, so the limit counts locomotives and not
// vehicles. SellSelectedSRV is called although no sale is pending, to show that the confirm step
// refuses by itself and does not rely on the hidden panel.
TEST_F(DepotSale, TheLastLocomotiveCannotBeSoldAndNoMoneyMoves) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}, {"hopper", "Hopr0002"}}, 3, 3));
  LoadDepot();
  const int balance = InGameFinancialsManager::BankBalance();
  depot_->SelectSRV(0);
  depot_->LoadSRVSellPanel();
  EXPECT_TRUE(Active("Canvas/One Limit"));
  EXPECT_FALSE(Active("Canvas/Sell"));
  EXPECT_FALSE(depot_->SalePending());
  depot_->SellSelectedSRV();
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance);
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 3u);
}

TEST_F(DepotSale, ALocomotiveIsRefundedAtItsOwnWearAndCreditedOnceThoughConfirmedTwice) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
  // The first locomotive shown is worn to 0.5, the one sold to 0.75: the
  // shared preview must price the sale by the second one's wear.
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Engine", 0.5f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Brakes", 0.5f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Engine", 0.75f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Brakes", 0.75f);
  PlayerPrefs::SetString("SRV_Designation_Loco0002", "<b>9</b>");
  LoadDepot();
  depot_->SelectSRV(0);
  // Two frames with the first locomotive on show let its preview come up before the second is
  // selected.
  Frames(2);
  depot_->SelectSRV(1);
  const int balance = InGameFinancialsManager::BankBalance();
  depot_->LoadSRVSellPanel();
  EXPECT_TRUE(Active("Canvas/Sell"));
  EXPECT_FALSE(Active("Canvas/One Limit"));
  EXPECT_FALSE(Active("Canvas/Counter"));
  EXPECT_EQ(depot_->selectedSRVtoSellPrefabSellPrice, 7500);
  EXPECT_EQ(TextOf("Canvas/Sell/Refund"), "7,500");
  // Each opening angle bracket of the stored name is wrapped and the closing ones stay as they
  // are, so the label shows the name as typed instead of as bold text.
  EXPECT_EQ(TextOf("Canvas/Sell/Info"),
            "Engine : GM-12\nDesignated: <noparse><</noparse>b>9<noparse><</noparse>/b>\n");
  ASSERT_EQ(depot_->SaleSet().size(), 1u);
  EXPECT_EQ(depot_->SaleSet()[0].uniqePrefID, "Loco0002");

  depot_->SellSelectedSRV();
  // The second confirm finds no sale pending: the balance rises by 7500, not by 15000, and no
  // further vehicle leaves the file.
  depot_->SellSelectedSRV();
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance + 7500);
  EXPECT_EQ(FileIds(), (std::vector<std::string>{"Loco0001", "Hopr0001"}));
  // The sold vehicle's keys stay; the balance was flushed with the fleet.
  EXPECT_TRUE(PlayerPrefs::HasKey("SRV_Designation_Loco0002"));
  // Closing and opening the store again makes the next read come from the database file and not
  // from values held in memory.
  PlayerPrefs::Close();
  PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
  EXPECT_EQ(StoredBalance(), balance + 7500);
}

TEST_F(DepotSale, AfterASaleTheSelectionPointsAtAVehicleThatExists) {
  WriteFile(Fleet({{"hopper", "Hopr0001"}, {"loco", "Loco0001"}, {"loco", "Loco0002"}}, 3, 3));
  LoadDepot();
  // Index 2 is the last of three vehicles. Once it is sold that index is past the end, so the
  // selection has to move to 1, which is Loco0001.
  depot_->SelectSRV(2);
  depot_->LoadSRVSellPanel();
  depot_->SellSelectedSRV();
  ASSERT_EQ(depot_->allOwnedSRVs.size(), 2u);
  EXPECT_EQ(depot_->currentSRV, 1);
  ASSERT_NE(depot_->CurrentSRVObject(), nullptr);
  EXPECT_EQ(depot_->CurrentSRVObject()->uniqePrefID, "Loco0001");
  EXPECT_FALSE(Active("Canvas/Sell"));
  // The list was rebuilt: one locomotive button left once the old ones are gone.
  Frames(1);
  EXPECT_EQ(Buttons("Canvas/Engines").size(), 1u);
}

// With no vehicle to select, the sell, confirm and buy calls must return without touching one;
// reaching the end of the test is part of the check.
TEST_F(DepotSale, AnEmptyFleetLeavesNothingSelectedAndNothingOnShow) {
  WriteFile(Fleet({}, 0, 0));
  LoadDepot();
  EXPECT_EQ(depot_->CurrentSRVObject(), nullptr);
  depot_->LoadSRVSellPanel();
  depot_->SellSelectedSRV();
  depot_->BuyMoreOfTheSelectedSRV();
  EXPECT_EQ(depot_->GetCurrentSceneSRV(), nullptr);
}

TEST_F(DepotSale, TheRailcarCounterKeepsOneRailcarInTheDepot) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fleet;
    // An index into fleet, counting the locomotive at 0.
    int select;
    int counterBefore;
    int max;
    int count;
  };
  // The maximum is the smaller of two numbers: the railcars of the selected model, and all
  // railcars less one. Four of one model give min(4, 3) = 3; of three A and two B, A gives min(3,
  // 4) = 3 and B min(2, 4) = 2. A counter of 6 is beyond its maximum and goes back to 1, while a
  // counter of 2 is kept.
  const std::vector<Case> cases = {
      {"four of one model, counter at 6", {{"loco", "L1"}, {"hopper", "H1"}, {"hopper", "H2"}, {"hopper", "H3"},
                                            {"hopper", "H4"}}, 1, 6, 3, 1},
      {"three A and two B, selling A", {{"loco", "L1"}, {"hopper", "H1"}, {"flat", "F1"}, {"hopper", "H2"},
                                         {"flat", "F2"}, {"hopper", "H3"}}, 1, 2, 3, 2},
      {"three A and two B, selling B", {{"loco", "L1"}, {"hopper", "H1"}, {"flat", "F1"}, {"hopper", "H2"},
                                         {"flat", "F2"}, {"hopper", "H3"}}, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InventoryData::SRVObjectReference> refs;
    // Pads each id with zeros to the eight characters a vehicle id needs, so L1 becomes L1000000.
    // An id longer than eight would make the subtraction wrap round.
    for (const auto& [model, id] : c.fleet) refs.push_back({model, id + std::string(8 - id.size(), '0')});
    WriteFile(Fleet(refs, static_cast<int>(refs.size()), 1));
    // Drops the fleet of the case before, so that LoadDepot reads the file just written.
    InventoryDataStorage::Reset();
    LoadDepot();
    // Set before the sell panel loads, because loading it is what brings the counter within its
    // bounds.
    Counter()->count = c.counterBefore;
    depot_->SelectSRV(c.select);
    depot_->LoadSRVSellPanel();
    EXPECT_TRUE(Active("Canvas/Counter"));
    EXPECT_EQ(Counter()->max, c.max);
    EXPECT_EQ(Counter()->count, c.count);
    ASSERT_EQ(depot_->SaleSet().size(), static_cast<size_t>(c.count));
    const SplineRailwayVehicle* model = depot_->allOwnedSRVs[static_cast<size_t>(c.select)].prefab.get();
    // Vehicles of one model share one prefab, so comparing pointers shows that the set holds no
    // other model.
    for (const SRVObject& v : depot_->SaleSet()) EXPECT_EQ(v.prefab.get(), model);
    EXPECT_EQ(depot_->selectedSRVtoSellPrefabSellPrice, c.count * model->sellPrice);
  }
}

TEST_F(DepotSale, SellingRailcarsRemovesTheFirstOfTheirModelInFleetOrder) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}, {"flat", "Flat0001"}, {"hopper", "Hopr0002"},
                   {"hopper", "Hopr0003"}},
                  5, 5));
  LoadDepot();
  const int balance = InGameFinancialsManager::BankBalance();
  Counter()->count = 2;
  // Selects Hopr0002, yet the sale takes Hopr0001 and Hopr0002. Counting from the selection would
  // have left Hopr0001 in the file instead of Hopr0003.
  depot_->SelectSRV(3);
  depot_->LoadSRVSellPanel();
  EXPECT_EQ(TextOf("Canvas/Sell/Info"), "RailCar : Hopper\n");
  EXPECT_EQ(TextOf("Canvas/Sell/Refund"), "10,000");
  depot_->SellSelectedSRV();
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance + 10000);
  EXPECT_EQ(FileIds(), (std::vector<std::string>{"Loco0001", "Flat0001", "Hopr0003"}));
  // Of four railcars, three hoppers and a flat, two remain: one of each model.
  EXPECT_EQ(depot_->trainDepotRailcarCount, 2);
  EXPECT_EQ(TextOf("Canvas/Limit"), "Depot RailCar Limit (2/100) ");
}

// Two locomotives do not help: the last railcar is held back by its own count, and the sale set
// stays empty.
TEST_F(DepotSale, TheLastRailcarCannotBeSold) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
  LoadDepot();
  depot_->SelectSRV(2);
  depot_->LoadSRVSellPanel();
  EXPECT_TRUE(Active("Canvas/One Limit"));
  EXPECT_TRUE(depot_->SaleSet().empty());
}

}  // namespace
