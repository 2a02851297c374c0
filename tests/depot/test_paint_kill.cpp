// A paint purchase reaches the disk whole or not at all: runs of purchases
// are killed (SIGKILL) at many points, and after each kill the store, opened
// as the next start of the game opens it, holds the money paid for exactly
// the schemes it holds, never a scheme without its price nor a price
// without its scheme.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "../platform/temp_dir.h"
#include "depot/paint_shop_fixture.h"
#include "economy/in_game_financials_manager.h"
#include "platform/store/prefs.h"

using engine::PlayerPrefs;
using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::PaintShopTest;

namespace {

constexpr int kPurchases = 200;  // more than a kill below lets a child complete on a disk of ordinary speed
constexpr int kStartBalance = 2000000000;  // money units: never short in these runs
const int kPrices[] = {800, 2500, 4000};  // money units: the locomotive's schemes

struct Books {
  int balance = 0;  // money units
  int paints = 0;  // money units spent on paint
  int scheme = 0;  // no unit: the locomotive's stored scheme
};

// The scheme a child buys next for a locomotive wearing `scheme`.
int Next(int scheme) { return scheme == 1 ? 2 : 1; }

class KilledPaintPurchases : public PaintShopTest {
 protected:
  void SetUp() override {
    PaintShopTest::SetUp();
    WriteFile(Fleet({{"loco", "Loco0001"}}, 1, 1));
    PlayerPrefs::SetInt("InGameFinancials_BankBalance", kStartBalance);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
  }

  Books Read() {
    PlayerPrefs::Open(StorePath());
    Books b{PlayerPrefs::GetInt("InGameFinancials_BankBalance"), PlayerPrefs::GetInt("InGameFinancials_TotalExpense_Paints"),
            PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001")};
    PlayerPrefs::Close();
    return b;
  }

  // A child that buys schemes for the locomotive until it is killed, one
  // byte on `done` after each purchase returns; `prepare` runs once the
  // paint panel is up.
  template <class Prepare>
  pid_t StartPurchases(int ready, int done, Prepare prepare) {
    return engine::testing::StartChild([&] {
      PlayerPrefs::Open(StorePath());
      LoadPaintShop();
      depot_->SelectSRV(0);
      paint_->LoadCurrentPaintSchemesUI();
      prepare();
      engine::testing::Say(ready);
      for (int i = 0; i < kPurchases; ++i) {
        paint_->SelectSRVPaintScheme(Next(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001")));
        paint_->BuySelectedPaintScheme();
        engine::testing::Say(done);
      }
      ::_exit(0);
    });
  }
};

// How many purchases lie between two readings, checking that the money
// and the scheme moved by exactly that many whole purchases; -1 when no
// number of whole purchases explains them.
int WholePurchases(const Books& before, const Books& after) {
  int scheme = before.scheme;
  int spent = 0;
  for (int k = 0; k <= kPurchases + 1; ++k) {
    if (spent == after.paints - before.paints) {
      EXPECT_EQ(after.scheme, scheme);
      EXPECT_EQ(before.balance - after.balance, spent);
      return k;
    }
    scheme = Next(scheme);
    spent += kPrices[scheme];
  }
  ADD_FAILURE() << "paint expenses moved by " << after.paints - before.paints << ", no whole number of purchases";
  return -1;
}

TEST_F(KilledPaintPurchases, TheStoreHoldsExactlyThePurchasesThatCompleted) {
  const int purchasesSeen = engine::testing::KillAtSpreadMoments(
      25, 60000, kPurchases, [&] { return [this, before = Read()] { return WholePurchases(before, Read()); }; },
      [&](int ready, int done) { return StartPurchases(ready, done, [] {}); });
  RecordProperty("purchases", purchasesSeen);
  EXPECT_GT(purchasesSeen, 0);
}

TEST_F(KilledPaintPurchases, AKillAfterThePaymentBeforeTheFlushLosesTheWholePurchase) {
  for (bool afterFlush : {false, true}) {
    SCOPED_TRACE(afterFlush ? "killed when bought" : "killed at the balance event");
    const Books before = Read();
    const auto run = engine::testing::RunSteppedChild([&](int ready, int done) {
      return StartPurchases(ready, done, [this, afterFlush] {
        auto killNow = [] { ::kill(::getpid(), SIGKILL); };
        if (afterFlush)
          paint_->onPaintSchemeBought.AddListener(nullptr, killNow);
        else
          InGameFinancialsManager::onBalanceUpdate.AddListener(nullptr, [killNow](int) { killNow(); });
      });
    });
    ASSERT_TRUE(run.ready);
    ASSERT_TRUE(run.Killed()) << run.status;
    EXPECT_EQ(WholePurchases(before, Read()), afterFlush ? 1 : 0);
  }
}

}  // namespace
