// Delivery payment: the order of its steps, the region statistic, the one
// flush that puts a whole delivery on disk, and the deliveries it refuses.
#include <string>
#include <vector>

#include "depot/in_game_train_builder_source.h"
#include "economy/economy_hooks.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_session.h"
#include "economy/in_game_notification_ui.h"
#include "economy_fixture.h"
#include "payment_scene.h"
#include "platform/core/engine.h"
#include "platform/data/scene.h"
#include "platform/ui/ui.h"

using engine::PlayerPrefs;
using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::EconomyHooks;
using Ostrevan::Kestrune::InGameTrainBuilderSource;

namespace {

// Preference key that deliveries at the Power Station and the Second Unloader both add to. The
// Siding leaves it untouched, so its absence is itself a result that a test can check.
constexpr const char* kStatistic = "QVR_Kestrune_CoalDelivered";

// Each test starts in a fresh scene assembled from the shared notification, session and station
// objects, with one frame already run so the components have started.
class Payment : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The fragments carry no separators of their own, so the commas between them are added here. A
    // fragment with a trailing comma would break the JSON.
    Write("scenes/region.json", std::string(R"({"objects": [)") + economytest::kNotificationObjects + "," +
                                    economytest::kSessionObject + "," + economytest::kStationObjects + "]}");
    Load("scenes/region.json");
    Frames(1);
  }
  InGameFinancialsCargoReciever* Reciever(const std::string& object) const {
    return engine::FindGameObject(object)->GetComponent<InGameFinancialsCargoReciever>();
  }
  // Splits at the first slash: "Notifications/Card/Payout" looks up the object "Notifications" and
  // then its descendant "Card/Payout". The object, the child and its text component must all
  // exist, since nothing here checks for null.
  std::string Label(const std::string& path) const {
    engine::Transform* t = engine::FindGameObject(path.substr(0, path.find('/')))->transform()->Find(path.substr(path.find('/') + 1));
    return t->gameObject()->GetComponent<engine::Text>()->text;
  }
  bool CardShown() const { return InGameNotificationUI::Instance->cd_panel->activeInHierarchy(); }
  int FleetSaves() const { return engine::FindGameObject("Fleet")->GetComponent<InGameTrainBuilderSource>()->saves; }
};

TEST_F(Payment, FortyTonsAtTheDefaultPricePayFourThousandAndEachStepFollowsTheLedger) {
  // Each callback records what the labels and the statistic hold at the moment it runs, so the
  // order of the steps can be read from which values are already filled in.
  std::vector<std::string> steps;
  engine::GameObject* watcher = engine::CreateGameObject("Watcher");
  InGameFinancialsManager::onBalanceUpdate.AddListener(watcher, [&](int balance) {
    steps.push_back("ledger " + std::to_string(balance) + ", card '" + Label("Notifications/Card/Payout") + "'");
  });
  // The default of -1 tells a statistic that was never written from one stored as 0.
  EconomyHooks::saveFleet.Install(InGameFinancials_Session::Instance.get(), [&] {
    steps.push_back("fleet, card '" + Label("Notifications/Card/Payout") + "', revenue '" + Label("Session/Todays") +
                    "', statistic " + std::to_string(PlayerPrefs::GetInt(kStatistic, -1)));
  });

  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 40);

  // 40 tons at 100 each add 4,000 to the opening 400,000. The card is empty when the ledger
  // reports and filled when the fleet is saved, while the revenue and the statistic still hold
  // their old values. That fixes the order: ledger, card, fleet, then revenue and statistic.
  EXPECT_EQ(steps, (std::vector<std::string>{"ledger 404000, card ''",
                                             "fleet, card '4,000', revenue '0', statistic -1"}));
  // The session panel shortens amounts, with one decimal for the revenue and two for the balance,
  // whereas the card writes the payout out in full.
  EXPECT_EQ(Label("Session/Todays"), "4.0 K");
  EXPECT_EQ(Label("Session/Balance"), "404.00 K");
  EXPECT_EQ(Label("Notifications/Card/Cargo"), "40 metric tons of Coal");
  EXPECT_EQ(Label("Notifications/Card/Destination"), "Kestrune Power Station");
  EXPECT_EQ(Label("Notifications/Card/Delivered"), "Delivered To");
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(PlayerPrefs::GetInt(kStatistic), 40);
  // All of it on disk: the statistic's flush carried the ledger's values.
  EXPECT_EQ(OnDisk("InGameFinancials_BankBalance"), 404000);
  // The plain key holds money and the key ending in _TT holds tons, so the two differ by the price
  // of 100.
  EXPECT_EQ(OnDisk("InGameFinancials_TotalEarning_Coal"), 4000);
  EXPECT_EQ(OnDisk("InGameFinancials_TotalEarning_Coal_TT"), 40);
  EXPECT_EQ(OnDisk(kStatistic), 40);
}

TEST_F(Payment, APointWithoutIndustryOrCollectorPaysSavesAndCountsRevenueButShowsNothing) {
  Reciever("Siding")->ReceiveCargo(CargoType::Gravel, 12);
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 401200);
  EXPECT_EQ(FleetSaves(), 1);
  EXPECT_EQ(Label("Session/Todays"), "1.2 K");
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(Label("Notifications/Card/Payout"), "");
  // The key must be absent, not zero: without a collector no statistic is written.
  EXPECT_FALSE(PlayerPrefs::HasKey(kStatistic));
  // Flushed all the same, so the delivery survives a kill.
  EXPECT_EQ(OnDisk("InGameFinancials_BankBalance"), 401200);
  // Gravel stores its tonnage under a longer suffix than coal does, so the key for one cargo
  // cannot be derived from that of another.
  EXPECT_EQ(OnDisk("InGameFinancials_TotalEarning_Gravel_TonsTransported"), 12);
}

TEST_F(Payment, TwoPointsNamingOneStatisticAddToOneKey) {
  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 40);
  Reciever("Second Unloader")->ReceiveCargo(CargoType::Coal, 7);
  EXPECT_EQ(PlayerPrefs::GetInt(kStatistic), 47);
  // The second point has its own price of 250, so its 7 tons pay 1,750 and the balance ends at
  // 405,750. The shared statistic counts tons regardless of price: 40 + 7 = 47.
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 400000 + 4000 + 7 * 250);
  EXPECT_EQ(FleetSaves(), 2);
  EXPECT_EQ(OnDisk(kStatistic), 47);
}

// Zero is a valid tonnage, unlike a negative one: the card appears with a payout of 0, the fleet
// is saved and the statistic is stored.
TEST_F(Payment, ZeroTonsStillRunEveryStep) {
  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 0);
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(Label("Notifications/Card/Payout"), "0");
  EXPECT_EQ(FleetSaves(), 1);
  EXPECT_EQ(OnDisk(kStatistic), 0);
}

TEST_F(Payment, AnUnknownCargoTypeOrANegativeTonnageIsWarnedAboutOnceAndNotPaid) {
  struct Case {
    CargoType cargo;
    int tons;
    const char* warning;
  };
  // The two casts give values on either side of the known cargo types, and the third case has a
  // valid type with a tonnage below zero.
  const Case cases[] = {{static_cast<CargoType>(8), 40, "A delivery of unknown cargo type 8 is not paid"},
                        {static_cast<CargoType>(-1), 40, "A delivery of unknown cargo type -1 is not paid"},
                        {CargoType::Coal, -40, "A delivery of -40 tons of Coal is not paid"}};
  const int before = InGameFinancialsManager::BankBalance();
  // Counting the keys shows that a refused delivery creates no new entry. A changed value under an
  // existing key would not alter the count, which is why the balance is compared separately.
  const size_t keys = PlayerPrefs::Snapshot().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // Cleared for each case, so the two counts below show that this delivery logged its own
    // warning and nothing else.
    log_->Clear();
    Reciever("Power Station")->ReceiveCargo(c.cargo, c.tons);
    EXPECT_EQ(log_->Count(c.warning), 1u);
    EXPECT_EQ(log_->entries.size(), 1u);
  }
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), before);
  EXPECT_EQ(PlayerPrefs::Snapshot().size(), keys);
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(FleetSaves(), 0);
}

TEST_F(Payment, APassengerStopPaysItsFaresAndCountsHeads) {
  // The 360 is the total fare, not a price per head: it is booked unchanged, while the 12 goes to
  // the head count and to the region statistic.
  Reciever("Power Station")->PassengersArrived(12, 360, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Passenger"), 360);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_TotalEarning_PassengerNumberOf"), 12);
  EXPECT_EQ(PlayerPrefs::GetInt(kStatistic), 12);
  EXPECT_EQ(Label("Notifications/Card/Cargo"), "12 Passengers");
  EXPECT_EQ(Label("Notifications/Card/Delivered"), "Arrived At");
  EXPECT_EQ(Label("Notifications/Card/Payout"), "360");
  EXPECT_EQ(OnDisk("InGameFinancials_TotalEarning_PassengerNumberOf"), 12);
}

TEST_F(Payment, TheRevenueRestartsWithEverySceneWhileTheBalanceGoesOn) {
  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 40);
  // Loading the scene again builds new panels. The balance comes through because it is kept
  // outside the scene, but the session's revenue begins at 0.
  Load("scenes/region.json");
  Frames(1);
  EXPECT_EQ(Label("Session/Todays"), "0");
  EXPECT_EQ(Label("Session/Balance"), "404.00 K");
  Reciever("Siding")->ReceiveCargo(CargoType::Coal, 1);
  EXPECT_EQ(Label("Session/Todays"), "100");
  EXPECT_EQ(Label("Session/Balance"), "404.10 K");
}

TEST_F(Payment, APaymentTooLargeForThirtyTwoBitsPaysTheLimit) {
  // 2^20 times 2^12 is 2^32, whose low 32 bits are all zero, so plain 32-bit arithmetic would pay
  // nothing. The balance is held at the same limit when the payment is added to its 400,000.
  Reciever("Siding")->pricePerTon = 1 << 20;
  Reciever("Siding")->ReceiveCargo(CargoType::Coal, 1 << 12);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_TotalEarning_Coal"), 2147483647);
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 2147483647);
}

TEST_F(Payment, ASceneWithoutPanelsOrFleetSourceStillPaysAndFlushes) {
  Write("scenes/bare.json", R"({"objects": [
    {"name": "Unloader", "components": [{"type": "InGameFinancialsCargoReciever"}]}]})");
  Load("scenes/bare.json");
  Frames(1);
  // No price is set in this scene, so 3 tons at the default of 100 bring 300. The empty log shows
  // that absent panels and an absent fleet source are accepted silently.
  Reciever("Unloader")->ReceiveCargo(CargoType::Coal, 3);
  EXPECT_EQ(OnDisk("InGameFinancials_BankBalance"), 400300);
  EXPECT_TRUE(log_->entries.empty());
}

TEST_F(Payment, ACardWithoutAnIconTableShowsNoIconAndSaysSo) {
  engine::Destroy(engine::FindGameObject("Icons"));
  Frames(1);
  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 1);
  // A second delivery, so that the count of one below proves the warning is not repeated for each
  // card.
  Reciever("Power Station")->ReceiveCargo(CargoType::Coal, 1);
  EXPECT_TRUE(InGameNotificationUI::Instance->cd_imgCargo->texture.empty());
  EXPECT_EQ(log_->Count("The scene has no cargo icon table; the delivery card shows no icon"), 1u);
  EXPECT_EQ(OnDisk("InGameFinancials_BankBalance"), 400200);  // the money does not depend on a picture
}

}  // namespace
