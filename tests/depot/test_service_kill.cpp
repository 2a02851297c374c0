// A repair or refuel reaches the disk whole or not at all: a child that
// repairs and refuels the depot's locomotive in turn is killed (SIGKILL) at
// many points, and after each kill the store, opened as the next start of
// the game opens it, holds exactly the services that were paid, each with
// its effect: never money spent on a repair that did not happen, never a
// repair or a full tank that was not paid for.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "../platform/temp_dir.h"
#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "service_fixture.h"

namespace Ostrevan::Kestrune::testing {
namespace {

using engine::PlayerPrefs;

// Features of the worn locomotive: each at half health costs 100 to repair.
constexpr int kFeatures = 200;
constexpr int kRepairPrice = 100;  // money units: half of the full cost 200
constexpr int kRefuelPrice = 2500;  // money units: half of a 5000-litre tank at 1 a litre

// What the store holds of the services.
struct Services {
  int balance = 0;  // money units
  int repairsTotal = 0;  // money units
  int fuelTotal = 0;  // money units
  int repaired = 0;  // no unit: features stored at full health
  float fuel = 0;  // fraction 0..1 of the locomotive's stored tank
};

class KilledServices : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    std::string features;
    for (int i = 0; i < kFeatures; ++i)
      features += std::string(i ? ", " : "") + R"({"name": "F)" + std::to_string(i) + R"(", "effectOnPower": true})";
    WriteServiceTemplates(features);
    PlayerPrefs::Close();
  }

  // The store as the next start of the game opens it.
  Services Read() {
    PlayerPrefs::Open(StorePath());
    Services s{InGameFinancialsData::BankBalance.Get(), InGameFinancialsData::TotalExpense_Repairs.Get(),
               InGameFinancialsData::TotalExpense_Fuel.Get(), 0, 0};
    for (const auto& entry : PlayerPrefs::Snapshot()) {
      if (entry.key.rfind("SRV_Health_", 0) == 0 && entry.key.rfind("SRV_Health_NeedRepair_", 0) != 0 &&
          PlayerPrefs::GetFloat(entry.key) == 1.0f)
        ++s.repaired;
      if (entry.key.rfind("SRV_Fuel_", 0) == 0) s.fuel = PlayerPrefs::GetFloat(entry.key);
    }
    PlayerPrefs::Close();
    return s;
  }

  // A child that, on a new player's fleet, wears every feature of the
  // locomotive to half health and drains its tank to half, flushes that,
  // then repairs feature 0, refuels, repairs feature 1, refuels, ... until
  // it is killed. One byte on `done` after each service returns.
  template <class Prepare>
  pid_t StartServices(int ready, int done, Prepare prepare) {
    return engine::testing::StartChild([&] {
      PlayerPrefs::Open(StorePath());
      LoadService();
      RepairShopUI* panel = Panel();
      panel->LoadCurrentSRV();
      SRV_HealthSystem* wear = panel->targetHealthSystem.get();
      SplineRailwayVehicle* loco = panel->targetVehicle.get();
      if (!wear || !loco) ::_exit(3);
      for (auto& feature : wear->healthFeatures) feature.health = 0.5f;
      wear->SaveHealthData();
      loco->fuel = 0.5f;
      SRVObject(loco->uniqePrefID).fuel(0.5f);
      PlayerPrefs::Save();
      prepare();
      engine::testing::Say(ready);
      for (int i = 0; i < kFeatures; ++i) {
        panel->RepairSelectedHealthFeature(i);
        engine::testing::Say(done);
        loco->fuel = 0.5f;  // the tank drains again before the next refuel
        panel->Fuel_Refuel();
        engine::testing::Say(done);
      }
      ::_exit(0);
    });
  }
};

// The services the store holds, checking that money and effects agree.
int ExpectWholeServices(const Services& s) {
  const int repairs = s.repairsTotal / kRepairPrice;
  const int refuels = s.fuelTotal / kRefuelPrice;
  EXPECT_EQ(s.repairsTotal, repairs * kRepairPrice);
  EXPECT_EQ(s.fuelTotal, refuels * kRefuelPrice);
  EXPECT_EQ(s.repaired, repairs);  // every paid repair, and no other, is stored
  EXPECT_EQ(s.balance, 400000 - s.repairsTotal - s.fuelTotal);
  // Repairs come first, then refuels, in turn.
  EXPECT_TRUE(refuels == repairs || refuels == repairs - 1) << repairs << " repairs, " << refuels << " refuels";
  EXPECT_FLOAT_EQ(s.fuel, refuels > 0 ? 1.0f : 0.5f);
  return repairs + refuels;
}

TEST_F(KilledServices, TheStoreHoldsExactlyTheServicesThatWerePaid) {
  const int servicesSeen = engine::testing::KillAtSpreadMoments(
      24, 60000, 2 * kFeatures,
      [&] {
        StartNewPlayer();
        return [&] { return ExpectWholeServices(Read()); };
      },
      [&](int ready, int done) { return StartServices(ready, done, [] {}); });
  RecordProperty("services", servicesSeen);
  EXPECT_GT(servicesSeen, 0);
}

TEST_F(KilledServices, AKillInTheBalanceEventLosesTheWholeService) {
  // Killed after the ledger holds the money, before the repair or the tank
  // is stored: neither reaches the disk.
  for (int victim = 1; victim <= 4; ++victim) {
    SCOPED_TRACE("service " + std::to_string(victim));
    StartNewPlayer();
    const auto run = engine::testing::RunSteppedChild([&](int ready, int done) {
      return StartServices(ready, done, [victim] {
        InGameFinancialsManager::BankBalance();  // loaded now, so that only payments raise the event
        InGameFinancialsManager::onBalanceUpdate.AddListener(
            engine::CreateGameObject("Killer"), [kill = engine::testing::KillOnCall(victim)](int) { kill(); });
      });
    });
    ASSERT_TRUE(run.ready);
    ASSERT_TRUE(run.Killed()) << run.status;
    EXPECT_EQ(run.completed, victim - 1);
    EXPECT_EQ(ExpectWholeServices(Read()), victim - 1);
  }
}

}  // namespace
}  // namespace Ostrevan::Kestrune::testing
