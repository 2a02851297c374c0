// The region scene's money side: the finance panel, the revenue panel and
// the notification panel as shipped, fed by a payment.
#include <string>

#include "economy/factory_info.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "economy/in_game_financials_ui.h"
#include "economy/in_game_notification_ui.h"
#include "economy_fixture.h"
#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "shell/settings_data.h"
#include "platform/ui/ui.h"

using Ostrevan::Kestrune::CargoType;

namespace {

// Runs against the real data directory instead of files written by the test, so a renamed object
// or label in the region scene makes these tests fail.
class RegionMoney : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The root must be set before the load below, which finds the scene by its index in that data.
    engine::Data::SetRoot(std::string(KESTRUNE_SOURCE_DIR) + "/data");
    // The player chose metric units in the lobby, whatever the machine's region.
    SettingsData::SetUseImperialSystem(false);
    std::string error;
    // A failed assertion here returns from SetUp, and the test body is then skipped, so no test
    // goes on to look up objects in a scene that did not load.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
    Frames(1);
  }
  // The object must exist, but a missing child is reported and read as an empty text, so the
  // remaining expectations still run.
  static std::string Label(const std::string& object, const std::string& child) {
    engine::Transform* t = engine::FindGameObject(object)->transform()->Find(child);
    EXPECT_NE(t, nullptr) << object << "/" << child;
    return t ? t->gameObject()->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(RegionMoney, ThePanelsShowTheBalanceFromTheFirstFrameAndFollowAPayment) {
  EXPECT_EQ(Label("Finance Panel", "Balance"), "400,000");
  EXPECT_EQ(Label("Finance Panel", "Balance Top"), "400.00 K");
  EXPECT_EQ(Label("Finance Panel", "Milestone"), "Next Milestone: 100,000.00 (0% Complete)");
  EXPECT_EQ(Label("Session Panel", "Balance"), "400.00 K");
  EXPECT_EQ(Label("Session Panel", "Todays"), "0");

  // The station is built in code, so the payment does not depend on where the shipped scene places
  // its own. The factory info is linked by hand because the card takes its destination from it.
  engine::GameObject* station = engine::CreateGameObject("Test Station");
  station->AddComponent<FactoryInfo>()->factoryName = "Test Power Station";
  auto* reciever = station->AddComponent<InGameFinancialsCargoReciever>();
  reciever->factoryInfo = station->GetComponent<FactoryInfo>();
  // 300 tons at the default 100 pay 30,000, which is 30% of the 100,000 milestone. No frame runs
  // before the checks, so the panels must update within the call itself.
  reciever->ReceiveCargo(CargoType::Coal, 300);

  EXPECT_EQ(Label("Finance Panel", "Balance"), "430,000");
  EXPECT_EQ(Label("Finance Panel", "Earning Coal"), "30,000");
  EXPECT_EQ(Label("Finance Panel", "Earning Total"), "30,000");
  EXPECT_EQ(Label("Finance Panel", "Milestone"), "Next Milestone: 100,000.00 (30% Complete)");
  EXPECT_EQ(Label("Session Panel", "Todays"), "30.0 K");
  EXPECT_EQ(Label("Session Panel", "Balance"), "430.00 K");
  engine::GameObject* card = InGameNotificationUI::Instance->cd_panel.get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name(), "Delivery Card");
  EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_EQ(Label("Notifications", "Delivery Card/Cargo"), "300 metric tons of Coal");
  EXPECT_EQ(Label("Notifications", "Delivery Card/Delivered"), "Delivered To");
  EXPECT_EQ(Label("Notifications", "Delivery Card/Destination"), "Test Power Station");
  EXPECT_EQ(Label("Notifications", "Delivery Card/Payout"), "30,000");
  EXPECT_TRUE(InGameNotificationUI::Instance->sfx_cash->isPlaying());
  // Four steps of one second each, after which the card must have hidden itself again.
  Frames(4, 1.0f);
  EXPECT_FALSE(card->activeInHierarchy());
}

TEST_F(RegionMoney, TheFinancePanelsButtonMakesThePlayerRich) {
  engine::Transform* button = engine::FindGameObject("Finance Panel")->transform()->Find("Make Rich");
  ASSERT_NE(button, nullptr);
  engine::ui::Tap(button->gameObject());
  // The button adds 500,000 to the balance of 400,000. The total below stays at 0, because this
  // money is not booked as earnings.
  EXPECT_EQ(Label("Finance Panel", "Balance"), "900,000");
  EXPECT_EQ(Label("Finance Panel", "Earning Total"), "0");
}

}  // namespace
