// A purchase or a sale reaches the disk whole or not at all: a child that
// buys three railcars and sells two in turn is killed (SIGKILL) at many
// points, and after each kill the store and the fleet file, opened as the
// next start of the game opens them, agree: never a vehicle that was not
// paid for, never money for one that is still owned, never part of a
// purchase.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "../platform/temp_dir.h"
#include "depot/depot_fixture.h"
#include "depot/inventory_shop.h"
#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "shell/ui_count.h"

namespace Ostrevan::Kestrune::testing {
namespace {

using engine::PlayerPrefs;

constexpr int kStartBalance = 2000000;  // money units
constexpr int kPurchase = 3 * 12000;  // money units: three hoppers
constexpr int kSale = 2 * 5000;  // money units: two hoppers
constexpr int kRounds = 60;  // purchase and sale pairs; the depot's limit is never reached

// What the next start of the game finds.
struct Books {
  int balance = 0;  // money units
  int bought = 0;  // money units spent on new rolling stock
  int hoppers = 0;  // no unit: in the fleet file
};

class KilledTrades : public DepotTest {
 protected:
  void SetUp() override {
    DepotTest::SetUp();
    PlayerPrefs::Close();
  }

  Books Read() {
    PlayerPrefs::Open(StorePath());
    InventoryDataStorage::Reset();
    Books b{InGameFinancialsData::BankBalance.Get(), InGameFinancialsData::TotalExpense_NewSRV.Get(), 0};
    // Loading the fleet finishes a file write that a kill cut short.
    for (const auto& r : InventoryDataStorage::GetSRVObjectReference(true))
      if (r.prefabId && *r.prefabId == "hopper") ++b.hoppers;
    PlayerPrefs::Close();
    InventoryDataStorage::Reset();
    return b;
  }

  // A new player (a locomotive and a hopper) with kStartBalance buys three
  // hoppers, sells two, buys three... One byte on `done` after each trade.
  template <class Prepare>
  pid_t StartTrades(int ready, int done, Prepare prepare) {
    return engine::testing::StartChild([&] {
      PlayerPrefs::Open(StorePath());
      LoadDepot();
      InventoryShop* shop = InventoryShop::Instance.get();
      UICount* buyCount = Find("Canvas/Shop/Count")->GetComponent<UICount>();
      UICount* sellCount = Find("Canvas/Counter")->GetComponent<UICount>();
      if (!shop || !buyCount || !sellCount) ::_exit(3);
      InGameFinancialsManager::AddCurrency(kStartBalance - InGameFinancialsManager::BankBalance());
      PlayerPrefs::Save();
      prepare();
      engine::testing::Say(ready);
      for (int i = 0; i < kRounds; ++i) {
        shop->SelectSRV(1);
        buyCount->count = 3;
        shop->BuyCurrentSRV();
        engine::testing::Say(done);
        depot_->SelectSRV(static_cast<int>(depot_->allOwnedSRVs.size()) - 1);
        sellCount->count = 2;
        depot_->LoadSRVSellPanel();
        depot_->SellSelectedSRV();
        engine::testing::Say(done);
      }
      ::_exit(0);
    });
  }
};

// The trades the disk holds, checking that money and fleet agree.
int ExpectWholeTrades(const Books& b) {
  const int purchases = b.bought / kPurchase;
  EXPECT_EQ(b.bought, purchases * kPurchase);
  // hoppers = 1 + 3 x purchases - 2 x sales
  const int soldHoppers = 1 + 3 * purchases - b.hoppers;
  EXPECT_EQ(soldHoppers % 2, 0) << b.hoppers << " hoppers after " << purchases << " purchases";
  const int sales = soldHoppers / 2;
  EXPECT_TRUE(sales == purchases || sales == purchases - 1) << purchases << " purchases, " << sales << " sales";
  EXPECT_EQ(b.balance, kStartBalance - purchases * kPurchase + sales * kSale);
  return purchases + sales;
}

TEST_F(KilledTrades, TheDiskHoldsExactlyTheTradesThatCompleted) {
  const int tradesSeen = engine::testing::KillAtSpreadMoments(
      24, 80000, 2 * kRounds,
      [&] {
        StartNewPlayer();
        return [&] { return ExpectWholeTrades(Read()); };
      },
      [&](int ready, int done) { return StartTrades(ready, done, [] {}); });
  RecordProperty("trades", tradesSeen);
  EXPECT_GT(tradesSeen, 0);
}

TEST_F(KilledTrades, AKillInTheBalanceEventLosesTheWholeTrade) {
  // Killed once the ledger holds the money of a purchase or a refund, before
  // the fleet is stored: neither the money nor any vehicle reaches the disk.
  for (int victim = 1; victim <= 4; ++victim) {
    SCOPED_TRACE("trade " + std::to_string(victim));
    StartNewPlayer();
    const auto run = engine::testing::RunSteppedChild([&](int ready, int done) {
      return StartTrades(ready, done, [victim] {
        InGameFinancialsManager::onBalanceUpdate.AddListener(
            engine::CreateGameObject("Killer"), [kill = engine::testing::KillOnCall(victim)](int) { kill(); });
      });
    });
    ASSERT_TRUE(run.ready);
    ASSERT_TRUE(run.Killed()) << run.status;
    EXPECT_EQ(run.completed, victim - 1);
    EXPECT_EQ(ExpectWholeTrades(Read()), victim - 1);
  }
}

}  // namespace
}  // namespace Ostrevan::Kestrune::testing
