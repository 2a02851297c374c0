// The money ledger: loading, purchases, deliveries with their totals, the
// balance event, and sums that would leave the 32-bit range.
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "economy_fixture.h"
#include "platform/core/engine.h"

using engine::PlayerPrefs;
using M = InGameFinancialsManager;
using D = InGameFinancialsData;
using Ostrevan::Kestrune::CargoType;

namespace {

// Records the balance events in order, so that a test can check both the amounts and how often the
// ledger announced one.
class Ledger : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    owner_ = engine::CreateGameObject("Listener");
    // Subscribed before the ledger is first read, so the event of that first load is recorded too.
    M::onBalanceUpdate.AddListener(owner_, [this](int b) { events_.push_back(b); });
  }
  engine::GameObject* owner_ = nullptr;
  std::vector<int> events_;
};

TEST_F(Ledger, AFirstRunStartsWithTheDefaultBalanceAndAnnouncesIt) {
  EXPECT_EQ(M::BankBalance(), 400000);
  EXPECT_EQ(events_, std::vector<int>{400000});
  EXPECT_EQ(M::BankBalance(), 400000);
  EXPECT_EQ(events_.size(), 1u);  // held now: no second load
}

// The credit has to load the stored 1000 first; adding to an unloaded balance of zero would store
// 50 and lose the rest.
TEST_F(Ledger, ACreditBeforeAnyReadAddsToTheStoredBalance) {
  D::BankBalance.Set(1000);
  M::AddCurrency(50);
  EXPECT_EQ(M::BankBalance(), 1050);
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 1050);
  EXPECT_EQ(events_, (std::vector<int>{1000, 1050}));  // the load, then the credit
}

// A held balance of zero counts as not loaded, so a read at zero goes back to the store and
// announces again. That is why two reads give two events here, while a non-zero balance gives none
// after its first load.
TEST_F(Ledger, APurchaseOfTheWholeBalanceLeavesZeroWhichReloadsAtEveryRead) {
  D::BankBalance.Set(5000);
  EXPECT_TRUE(M::Buy_NewSRV(5000));
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 0);
  EXPECT_EQ(Stored("InGameFinancials_TotalExpense_NewSRV"), 5000);
  events_.clear();
  EXPECT_EQ(M::BankBalance(), 0);
  EXPECT_EQ(M::BankBalance(), 0);
  EXPECT_EQ(events_, (std::vector<int>{0, 0}));
}

TEST_F(Ledger, EachPurchaseAddsToItsOwnExpenseTotal) {
  struct Case {
    bool (*buy)(int);
    const char* key;
  };
  const Case cases[] = {{&M::Buy_NewSRV, "InGameFinancials_TotalExpense_NewSRV"},
                        {&M::Buy_NewPaintScheme, "InGameFinancials_TotalExpense_Paints"},
                        {&M::Buy_Repairs, "InGameFinancials_TotalExpense_Repairs"},
                        {&M::Buy_Fuel, "InGameFinancials_TotalExpense_Fuel"}};
  // Reads the balance once up front, so that the load is over and the expected value can be
  // tracked by hand.
  int balance = M::BankBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.buy(300));
    EXPECT_TRUE(c.buy(0));  // free is always paid
    // Taken off once for the two purchases, as the free one must change neither the balance nor
    // the expense total.
    balance -= 300;
    EXPECT_EQ(Stored(c.key), 300);
    EXPECT_EQ(Stored("InGameFinancials_BankBalance"), balance);
    EXPECT_EQ(events_.back(), balance);
  }
}

TEST_F(Ledger, ARefusedPurchaseChangesNothingAndAnnouncesNothing) {
  D::BankBalance.Set(100);
  EXPECT_EQ(M::BankBalance(), 100);
  // Drops the event of the load above, so that whatever is recorded from here on comes from a
  // refused purchase.
  events_.clear();
  // One more than the balance, the largest price, and two negative ones. A negative price must be
  // refused, or it would pay the buyer; with INT_MIN the subtraction from 100 would not even fit
  // in an int.
  for (int price : {101, INT_MAX, -1, INT_MIN}) {
    SCOPED_TRACE(price);
    EXPECT_FALSE(M::Buy_NewSRV(price));
    EXPECT_FALSE(M::Buy_Fuel(price));
  }
  EXPECT_EQ(M::BankBalance(), 100);
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 100);
  // The expense key must not exist at all, which is stricter than a total of zero.
  EXPECT_FALSE(PlayerPrefs::HasKey("InGameFinancials_TotalExpense_NewSRV"));
  EXPECT_FALSE(PlayerPrefs::HasKey("InGameFinancials_TotalExpense_Fuel"));
  EXPECT_TRUE(events_.empty());
}

TEST_F(Ledger, ADeliveryAddsToItsCategoryAndOreAndOilOnlyToTheBalance) {
  struct Case {
    CargoType cargo;
    const char* earning;  // null: no total
    const char* quantity;
  };
  const Case cases[] = {
      {CargoType::Coal, "InGameFinancials_TotalEarning_Coal", "InGameFinancials_TotalEarning_Coal_TT"},
      {CargoType::Ore, nullptr, nullptr},
      {CargoType::Grains, "InGameFinancials_TotalEarning_Grains", "InGameFinancials_TotalEarning_Grains_TT"},
      {CargoType::Oil, nullptr, nullptr},
      {CargoType::Container, "InGameFinancials_TotalEarning_Intermodal", "InGameFinancials_TotalEarning_Intermodal_CT"},
      {CargoType::Fuel, "InGameFinancials_TotalEarning_Fuel", "InGameFinancials_TotalEarning_Fuel_TonsTransported"},
      {CargoType::Passenger, "InGameFinancials_TotalEarning_Passenger",
       "InGameFinancials_TotalEarning_PassengerNumberOf"},
      {CargoType::Gravel, "InGameFinancials_TotalEarning_Gravel",
       "InGameFinancials_TotalEarning_Gravel_TonsTransported"},
  };
  int balance = M::BankBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cargo));
    // Coal runs first, so the balance key is already stored when Ore and Oil count the keys; an
    // equal count afterwards then means that no total of any name was created.
    const size_t keysBefore = PlayerPrefs::Snapshot().size();
    // Two deliveries, to show that totals add up instead of being replaced: 4000 + 360 = 4360 in
    // money and 40 + 12 = 52 in quantity.
    M::CargoDeliverd(4000, c.cargo, 40);
    M::CargoDeliverd(360, c.cargo, 12);
    balance += 4360;
    EXPECT_EQ(Stored("InGameFinancials_BankBalance"), balance);
    if (c.earning) {
      EXPECT_EQ(Stored(c.earning), 4360);
      EXPECT_EQ(Stored(c.quantity), 52);
    } else {
      EXPECT_EQ(PlayerPrefs::Snapshot().size(), keysBefore);
    }
  }
}

TEST_F(Ledger, ListenersFindTheBalanceAndTotalsAlreadyStored) {
  std::vector<int> seen;
  M::onBalanceUpdate.AddListener(owner_, [&seen](int b) {
    seen.push_back(b - D::BankBalance.Get());  // 0: stored before the event
    seen.push_back(D::TotalEarning_Coal.Get());
  });
  M::LoadData();
  M::CargoDeliverd(4000, CargoType::Coal, 40);
  M::AddCurrency(7);
  EXPECT_TRUE(M::Buy_Repairs(9));
  // Two values for each event, in the order load, delivery, credit, purchase. The first is the
  // event's balance less the stored one, the second the coal total, which is already 4000 when the
  // delivery announces itself.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 4000, 0, 4000, 0, 4000}));
}

TEST_F(Ledger, AFailingListenerLosesNoMoney) {
  // Loads before the throwing listener is added, so the load's own event cannot fail.
  M::LoadData();
  M::onBalanceUpdate.AddListener(owner_, [](int) { throw std::runtime_error("panel broke"); });
  // A purchase stands whatever its listeners do.
  EXPECT_TRUE(M::Buy_NewSRV(1000));
  // The listener's exception is caught and logged here, and the purchase still returns true:
  // 400000 - 1000 = 399000.
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 399000);
  EXPECT_TRUE(log_->Contains("panel broke"));
  // A credit passes the failure on, with the money already stored.
  EXPECT_THROW(M::CargoDeliverd(500, CargoType::Coal, 5), std::runtime_error);
  // The throw came after both the balance and the coal total were stored, so a caller that catches
  // it must not pay again.
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 399500);
  EXPECT_EQ(Stored("InGameFinancials_TotalEarning_Coal"), 500);
  EXPECT_THROW(M::AddCurrency(500), std::runtime_error);
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), 400000);
}

TEST_F(Ledger, SumsBeyondThirtyTwoBitsStopAtTheLimitInsteadOfWrapping) {
  struct Case {
    int balance;
    int amount;
    int expected;
  };
  const Case cases[] = {
      {INT_MAX - 10, 100, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX - 10, 10, INT_MAX},
      {INT_MIN + 10, -100, INT_MIN},
      {-5, INT_MIN, INT_MIN},
      {1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
    D::BankBalance.Set(c.balance);
    // Makes the ledger take up the value just set. Without it, a balance still held from the
    // previous case would be used and the stored one overwritten.
    M::LoadData();
    M::AddCurrency(c.amount);
    EXPECT_EQ(Stored("InGameFinancials_BankBalance"), c.expected);
    D::BankBalance.Set(c.balance);
    M::LoadData();
    // Ore has no totals of its own, so this checks the balance sum alone, along the delivery path.
    M::CargoDeliverd(c.amount, CargoType::Ore, 1);
    EXPECT_EQ(Stored("InGameFinancials_BankBalance"), c.expected);
  }
  // Totals too: earnings, quantities and expenses.
  D::TotalEarning_Gravel.Set(INT_MAX - 1);
  D::TotalEarning_Gravel_TonsTransported.Set(INT_MAX - 1);
  D::BankBalance.Set(INT_MAX);
  M::LoadData();
  // Adds 1000 to two totals that stand one below the limit and to a balance already at it; all
  // three must stay at INT_MAX.
  M::CargoDeliverd(1000, CargoType::Gravel, 1000);
  EXPECT_EQ(Stored("InGameFinancials_TotalEarning_Gravel"), INT_MAX);
  EXPECT_EQ(Stored("InGameFinancials_TotalEarning_Gravel_TonsTransported"), INT_MAX);
  D::TotalExpense_Paints.Set(INT_MAX - 1);
  EXPECT_TRUE(M::Buy_NewPaintScheme(1000));
  EXPECT_EQ(Stored("InGameFinancials_TotalExpense_Paints"), INT_MAX);
  // The purchase is taken in full from the capped balance, although its expense total could grow
  // by just 1.
  EXPECT_EQ(Stored("InGameFinancials_BankBalance"), INT_MAX - 1000);
}

TEST_F(Ledger, ANewRunForgetsTheHeldBalanceAndTheListeners) {
  M::AddCurrency(1);
  EXPECT_EQ(events_.back(), 400001);
  // Clears the ledger's held balance and its listeners, while the preference store keeps working,
  // as the next line relies on.
  engine::Engine::Get().Reset();
  D::BankBalance.Set(77);  // changed behind the ledger's back, as another run would
  events_.clear();
  // A balance that had survived the reset would still read 400001 here.
  EXPECT_EQ(M::BankBalance(), 77);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(M::onBalanceUpdate.ListenerCount(), 0u);
}

}  // namespace
