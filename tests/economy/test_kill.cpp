// A delivery reaches the disk whole or not at all: a run of deliveries is
// killed (SIGKILL) at many points, and after each kill the store, opened as
// the next start of the game opens it, holds exactly the payments that had
// completed, perhaps with the one whose flush was under way, and never part
// of one.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "../platform/temp_dir.h"
#include "economy/economy_hooks.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_session.h"
#include "economy_fixture.h"
#include "payment_scene.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"

using engine::PlayerPrefs;
using Ostrevan::Kestrune::CargoType;

namespace {

// What the store holds of the money side.
// More than any kill below lets a child complete on a disk of ordinary speed.
constexpr int kDeliveries = 300;

struct Books {
  int balance = 0;  // money units
  int coalEarning = 0;  // money units
  int coalTons = 0;  // t
  int gravelEarning = 0;  // money units
  int gravelTons = 0;  // t
  int statistic = 0;  // t of coal counted for the region
};

class KilledDeliveries : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    PlayerPrefs::Close();
    Write("scenes/region.json", std::string(R"({"objects": [)") + economytest::kNotificationObjects + "," +
                                    economytest::kSessionObject + "," + economytest::kStationObjects + "]}");
  }

  // Opens the store as a new start of the game would (a journal left by the
  // kill is rolled back then) and reads it.
  Books Read() {
    PlayerPrefs::Open(storePath_);
    Books b{PlayerPrefs::GetInt("InGameFinancials_BankBalance", 400000),
            PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Coal"),
            PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Coal_TT"),
            PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Gravel"),
            PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Gravel_TonsTransported"),
            PlayerPrefs::GetInt("QVR_Kestrune_CoalDelivered")};
    PlayerPrefs::Close();
    return b;
  }

  // A child that plays deliveries until it is killed: 40 t of coal at the
  // power station (which has a collector) and 10 t of gravel at the siding
  // (which has none), in turn. One byte on `done` after each payment returns.
  // `prepare` runs in the child once the scene is up.
  template <class Prepare>
  pid_t StartDeliveries(int ready, int done, Prepare prepare) {
    return engine::testing::StartChild([&] {
      PlayerPrefs::Open(storePath_);
      Load("scenes/region.json");
      Frames(1);
      prepare();
      auto* station = engine::FindGameObject("Power Station")->GetComponent<InGameFinancialsCargoReciever>();
      auto* siding = engine::FindGameObject("Siding")->GetComponent<InGameFinancialsCargoReciever>();
      engine::testing::Say(ready);
      for (int i = 0; i < kDeliveries; ++i) {
        if (i % 2 == 0)
          station->ReceiveCargo(CargoType::Coal, 40);
        else
          siding->ReceiveCargo(CargoType::Gravel, 10);
        engine::testing::Say(done);
      }
      ::_exit(0);
    });
  }
};

// The number of deliveries between two readings, checking that every
// value moved by exactly that many whole deliveries.
int ExpectWholeDeliveries(const Books& before, const Books& after) {
  const int k = (after.coalTons - before.coalTons) / 40 + (after.gravelTons - before.gravelTons) / 10;
  const int coal = (k + 1) / 2;  // the power station pays first
  const int gravel = k / 2;
  EXPECT_EQ(after.coalTons - before.coalTons, 40 * coal);
  EXPECT_EQ(after.coalEarning - before.coalEarning, 4000 * coal);
  EXPECT_EQ(after.statistic - before.statistic, 40 * coal);
  EXPECT_EQ(after.gravelTons - before.gravelTons, 10 * gravel);
  EXPECT_EQ(after.gravelEarning - before.gravelEarning, 1000 * gravel);
  EXPECT_EQ(after.balance - before.balance, 4000 * coal + 1000 * gravel);
  return k;
}

TEST_F(KilledDeliveries, TheStoreHoldsExactlyTheDeliveriesThatCompleted) {
  // Spread over the first deliveries, kill 0 before any has begun. A disk
  // fast enough lets the child finish first: then all of it counts.
  const int deliveriesSeen = engine::testing::KillAtSpreadMoments(
      40, 100000, kDeliveries,
      [&] { return [this, before = Read()] { return ExpectWholeDeliveries(before, Read()); }; },
      [&](int ready, int done) { return StartDeliveries(ready, done, [] {}); });
  // Not a condition of the test, which holds wherever the kills land.
  RecordProperty("deliveries", deliveriesSeen);
  EXPECT_GT(deliveriesSeen, 0);
}

TEST_F(KilledDeliveries, AKillBetweenTheCreditAndTheFlushLosesTheWholeDelivery) {
  // Two points inside a payment after the ledger holds the money: its
  // balance event and the fleet save.
  for (bool inFleetSave : {false, true}) {
    for (int victim = 1; victim <= 4; ++victim) {
      SCOPED_TRACE(std::string(inFleetSave ? "fleet save" : "balance event") + " of delivery " +
                   std::to_string(victim));
      const Books before = Read();
      const auto run = engine::testing::RunSteppedChild(
          [&](int ready, int done) {
            return StartDeliveries(ready, done, [inFleetSave, victim] {
              auto killOnVictim = engine::testing::KillOnCall(victim);
              if (inFleetSave)
                Ostrevan::Kestrune::EconomyHooks::saveFleet.Install(InGameFinancials_Session::Instance.get(),
                                                                    killOnVictim);
              else
                InGameFinancialsManager::onBalanceUpdate.AddListener(engine::CreateGameObject("Killer"),
                                                                     [killOnVictim](int) { killOnVictim(); });
            });
          });
      ASSERT_TRUE(run.ready);
      ASSERT_TRUE(run.Killed()) << run.status;
      EXPECT_EQ(run.completed, victim - 1);
      EXPECT_EQ(ExpectWholeDeliveries(before, Read()), victim - 1);
    }
  }
}

}  // namespace
