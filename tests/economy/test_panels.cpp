// The money side's panels: the short form of amounts, the finance panel
// with its milestones, the popups and their hiding, the price label.
#include <string>
#include <vector>

#include "economy/cargo_reciever_price_viewer.h"
#include "economy/cargo_types_icons.h"
#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_ui.h"
#include "economy/in_game_notification_ui.h"
#include "economy_fixture.h"
#include "payment_scene.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "shell/unit_system.h"

using D = InGameFinancialsData;
using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::CargoTypesIcons;

namespace {

TEST(FormatNumber, WritesTheShortFormOfAnAmount) {
  struct Case {
    int number;
    int decimals;
    const char* text;
  };
  // The unit is chosen before rounding, so 999999 stays in thousands and becomes 1000.0 K, not 1.0
  // M. Amounts below 1000, negative ones among them, are written as they are, without decimals or
  // grouping, whatever the decimals argument says.
  const Case cases[] = {
      {400000, 2, "400.00 K"},
      {1234567, 2, "1.23 M"},
      {1500, 1, "1.5 K"},
      {999, 1, "999"},
      {999999, 1, "1000.0 K"},
      {1000, 2, "1.00 K"},
      {0, 2, "0"},
      {-5000, 2, "-5000"},
      {1000000000, 2, "1.00 B"},
      {2147483647, 2, "2.15 B"},
      {2147483647, 1, "2.1 B"},
      {1250, 1, "1.3 K"},   // a true half goes away from zero
      {1350, 1, "1.4 K"},
      {1005, 2, "1.00 K"},  // 1.005 is no true half in binary: it lies just below
      {125000, 0, "125 K"},
      {1500, 0, "2 K"},
      {404100, 2, "404.10 K"},
      {4000, 1, "4.0 K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + ", " + std::to_string(c.decimals));
    EXPECT_EQ(InGameFinancialsUI::FormatNumber(c.number, c.decimals), c.text);
  }
}

// Builds a finance panel with all its labels, a milestone slider and a button, and reads back what
// the panel wrote. A test sets the stored totals first and then calls Open.
class FinancePanel : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    std::string labels;
    // These names are also the last part of the refs in the scene below and the arguments of
    // Label, so the three must agree. The text "unset" shows up a label that the panel did not
    // fill.
    for (const char* name : {"Balance", "BalanceTop", "ExpenseTotal", "ExpenseNewSRV", "ExpenseRepairs",
                             "ExpensePaints", "ExpenseFuel", "EarningTotal", "EarningCoal", "EarningGrains",
                             "EarningIntermodal", "EarningPassenger", "EarningGravel", "EarningFuel", "Milestone"})
      labels += std::string(labels.empty() ? "" : ",") + R"({"name": ")" + name +
                R"(", "components": [{"type": "UI.Text", "fields": {"text": "unset"}}]})";
    // The slider starts at 0.9, a value no milestone case computes, so an untouched slider can be
    // told from a written one. The button reaches RequestMakeRich by name through the scene's
    // onClick list.
    Write("scenes/finance.json", R"({"objects": [
      {"name": "Finance Panel", "components": [{"type": "InGameFinancialsUI", "fields": {
        "txtBankBalance": {"ref": "Finance Panel/Balance"}, "txtBankBalanceTop": {"ref": "Finance Panel/BalanceTop"},
        "txtExpense_Total": {"ref": "Finance Panel/ExpenseTotal"},
        "txtExpense_NewSRV": {"ref": "Finance Panel/ExpenseNewSRV"},
        "txtExpense_Repairs": {"ref": "Finance Panel/ExpenseRepairs"},
        "txtExpense_Paints": {"ref": "Finance Panel/ExpensePaints"},
        "txtExpense_Fuel": {"ref": "Finance Panel/ExpenseFuel"},
        "txtEarning_Total": {"ref": "Finance Panel/EarningTotal"},
        "txtEarning_Coal": {"ref": "Finance Panel/EarningCoal"},
        "txtEarning_Grains": {"ref": "Finance Panel/EarningGrains"},
        "txtEarning_Intermodal": {"ref": "Finance Panel/EarningIntermodal"},
        "txtEarning_Passenger": {"ref": "Finance Panel/EarningPassenger"},
        "txtEarning_Gravel": {"ref": "Finance Panel/EarningGravel"},
        "txtEarning_Fuel": {"ref": "Finance Panel/EarningFuel"},
        "txtMilestone": {"ref": "Finance Panel/Milestone"},
        "sldMilestone": {"ref": "Finance Panel/Progress"},
        "milestones": [100000, 500000]}}],
       "children": [)" + labels + R"(,
         {"name": "Progress", "components": [{"type": "UI.Slider", "fields": {"value": 0.9}}]},
         {"name": "Rich", "components": [{"type": "UI.Button", "fields": {
           "onClick": [{"target": {"ref": "Finance Panel"}, "method": "RequestMakeRich"}]}}]}]}]})");
  }
  // Totals must be stored before this call, since the panel fills its labels when it starts, in
  // the one frame run here. Calling it again brings a fresh scene with unset labels, and panel_ is
  // looked up anew because the old panel is gone.
  void Open() {
    Load("scenes/finance.json");
    Frames(1);
    panel_ = engine::FindGameObject("Finance Panel")->GetComponent<InGameFinancialsUI>();
  }
  // Takes the name of a direct child of the panel; a wrong name is not checked for.
  std::string Label(const char* name) const {
    return panel_->transform()->Find(name)->gameObject()->GetComponent<engine::Text>()->text;
  }
  float Progress() const { return panel_->sldMilestone->value(); }
  InGameFinancialsUI* panel_ = nullptr;
};

TEST_F(FinancePanel, FillsEveryLabelWhenItStartsAndAfterEveryChange) {
  // Different amounts for each category, so that a label wired to the wrong total is noticed. The
  // earnings sum to 25,000 and the expenses to 1,234,567 + 2 + 3 + 4 = 1,234,576.
  D::TotalEarning_Coal.Set(1000);
  D::TotalEarning_Grains.Set(2000);
  D::TotalEarning_Intermodal.Set(3000);
  D::TotalEarning_Passenger.Set(4000);
  D::TotalEarning_Gravel.Set(5000);
  D::TotalEarning_Fuel.Set(10000);
  D::TotalExpense_NewSRV.Set(1234567);
  D::TotalExpense_Repairs.Set(2);
  D::TotalExpense_Paints.Set(3);
  D::TotalExpense_Fuel.Set(4);
  Open();
  EXPECT_EQ(Label("Balance"), "400,000");
  // The top label uses the short form with two decimals, the main one the full amount with
  // grouping.
  EXPECT_EQ(Label("BalanceTop"), "400.00 K");
  EXPECT_EQ(Label("EarningTotal"), "25,000");
  EXPECT_EQ(Label("EarningCoal"), "1,000");
  EXPECT_EQ(Label("EarningGrains"), "2,000");
  EXPECT_EQ(Label("EarningIntermodal"), "3,000");
  EXPECT_EQ(Label("EarningPassenger"), "4,000");
  EXPECT_EQ(Label("EarningGravel"), "5,000");
  EXPECT_EQ(Label("EarningFuel"), "10,000");
  EXPECT_EQ(Label("ExpenseTotal"), "1,234,576");
  EXPECT_EQ(Label("ExpenseNewSRV"), "1,234,567");
  EXPECT_EQ(Label("ExpenseRepairs"), "2");
  EXPECT_EQ(Label("ExpensePaints"), "3");
  EXPECT_EQ(Label("ExpenseFuel"), "4");
  // 25,000 of the first threshold of 100,000 gives 25% and a slider at 0.25.
  EXPECT_EQ(Label("Milestone"), "Next Milestone: 100,000.00 (25% Complete)");
  EXPECT_FLOAT_EQ(Progress(), 0.25f);

  InGameFinancialsManager::CargoDeliverd(4000, CargoType::Coal, 40);  // Ore and Oil would show nowhere
  // No frame runs after the delivery: the panel refreshes inside the balance event itself, after
  // the coal total has been stored.
  EXPECT_EQ(Label("Balance"), "404,000");
  EXPECT_EQ(Label("EarningCoal"), "5,000");
  EXPECT_EQ(Label("EarningTotal"), "29,000");
  engine::ui::Tap(panel_->transform()->Find("Rich")->gameObject());
  // The button gives 500,000 on top of 404,000, through the balance alone.
  EXPECT_EQ(Label("Balance"), "904,000");
  EXPECT_EQ(Label("EarningTotal"), "29,000");  // a gift is no earning
}

TEST_F(FinancePanel, TheMilestoneShowsTheNextThresholdAndTheProgressTowardsIt) {
  struct Case {
    int earnings;
    const char* text;  // null: left as it was
    float progress;
  };
  // Progress runs from the previous threshold, or from 0 before the first: 300000 lies (300000 -
  // 100000) / (500000 - 100000) = 0.5 of the way. A threshold counts as passed once it is reached,
  // so 100000 already shows the next one at 0%. The percentage is cut, not rounded (99999 gives
  // 99%), while the slider keeps the fraction. From the last threshold on, text and slider stay
  // untouched.
  const Case cases[] = {
      {0, "Next Milestone: 100,000.00 (0% Complete)", 0.0f},
      {25000, "Next Milestone: 100,000.00 (25% Complete)", 0.25f},
      {99999, "Next Milestone: 100,000.00 (99% Complete)", 0.99999f},
      {100000, "Next Milestone: 500,000.00 (0% Complete)", 0.0f},
      {300000, "Next Milestone: 500,000.00 (50% Complete)", 0.5f},
      {500000, nullptr, 0.9f},
      {2147483647, nullptr, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earnings);
    D::TotalEarning_Coal.Set(c.earnings);
    // Opened again for each case, so the label and slider of the case before cannot pass for this
    // one's.
    Open();
    EXPECT_EQ(Label("Milestone"), c.text ? c.text : "unset");
    EXPECT_FLOAT_EQ(Progress(), c.progress);
  }
}

TEST_F(FinancePanel, EarningsBeyondThirtyTwoBitsAddUpToTheLimit) {
  // Two earnings at the limit and an expense sum one above it: both totals must stop at
  // 2,147,483,647 and not wrap to a negative amount.
  D::TotalEarning_Coal.Set(2147483647);
  D::TotalEarning_Fuel.Set(2147483647);
  D::TotalExpense_Fuel.Set(2147483647);
  D::TotalExpense_Paints.Set(1);
  Open();
  EXPECT_EQ(Label("EarningTotal"), "2,147,483,647");
  EXPECT_EQ(Label("ExpenseTotal"), "2,147,483,647");
}

TEST_F(FinancePanel, MilestonesFurtherApartThanThirtyTwoBitsStillGiveTheProgress) {
  Open();
  // The thresholds lie 4,000,000,000 apart, which does not fit in an int. With no earnings,
  // progress is (0 + 2,000,000,000) / 4,000,000,000 = 0.5.
  panel_->milestones = {-2000000000, 2000000000};
  // Makes the panel refresh with its new milestones; a plain credit counts as no earning, so the
  // earnings stay at 0.
  InGameFinancialsManager::AddCurrency(1);
  EXPECT_EQ(Label("Milestone"), "Next Milestone: 2,000,000,000.00 (50% Complete)");
  EXPECT_FLOAT_EQ(Progress(), 0.5f);
}

TEST_F(FinancePanel, APanelWithoutMilestonesLeavesThemAlone) {
  Open();
  // Emptied after the first fill, so the milestone label keeps the text from Open, while the
  // changed balance label proves that a refresh did run.
  panel_->milestones.clear();
  InGameFinancialsManager::AddCurrency(1);
  EXPECT_EQ(Label("Balance"), "400,001");
  EXPECT_EQ(Label("Milestone"), "Next Milestone: 100,000.00 (0% Complete)");
}

TEST_F(FinancePanel, ADestroyedPanelNoLongerListens) {
  Open();
  engine::Destroy(panel_->gameObject());
  // Lets the destruction take effect before the listeners are counted.
  Frames(1);
  EXPECT_EQ(InGameFinancialsManager::onBalanceUpdate.ListenerCount(), 0u);
  InGameFinancialsManager::AddCurrency(1);  // nothing to refresh, nothing breaks
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 400001);
}

// Loads the notification panel along with an icon table and a price label, and keeps the panel's
// instance for the tests to call directly.
class Popups : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // Coal is listed twice to show which icon wins, and Fuel is left out to show a type without
    // one. The price label refers to a receiver that pays 250 per ton.
    Write("scenes/popups.json", std::string(R"({"objects": [)") + economytest::kNotificationObjects + R"(,
      {"name": "Icons", "components": [{"type": "Ostrevan.Kestrune.CargoTypesIcons", "fields": {
        "icons": [{"type": "Coal", "icon": "icons/coal"}, {"type": "Coal", "icon": "icons/coal-2"}]}}]},
      {"name": "Reciever", "components": [{"type": "InGameFinancialsCargoReciever", "fields": {"pricePerTon": 250}}]},
      {"name": "Price", "components": [
        {"type": "UI.Text"},
        {"type": "CargoRecieverpriceViewer", "fields": {"cargoReciever": {"ref": "Reciever"}, "txtPrice": {"ref": "Price"}}}]}
    ]})");
    Load("scenes/popups.json");
    Frames(1);
    n_ = InGameNotificationUI::Instance.get();
    // A fatal failure in SetUp keeps gtest from running the test body, which would use the null
    // pointer.
    ASSERT_NE(n_, nullptr);
  }
  // Asks for activity in the hierarchy, so an inactive parent would count as hidden too.
  bool MessageShown() const { return n_->objMessage->activeInHierarchy(); }
  bool CardShown() const { return n_->cd_panel->activeInHierarchy(); }
  bool Cash() const { return n_->sfx_cash->isPlaying(); }
  InGameNotificationUI* n_ = nullptr;
};

// Both popups share one countdown, and showing either starts it again. The card appears at 0 s and
// the message at 2 s; at 4.5 s the card is still up, well past its own three seconds, and at 5.5 s
// both are gone.
TEST_F(Popups, BothHideThreeSecondsAfterTheLastOneShown) {
  n_->ShowCargoDelieverdMessage(CargoType::Coal, 40, "Kestrune Power Station", 4000);
  Frames(4, 0.5f);  // 2 s
  n_->ShowMessage("Container Delievered To Wrong Destination!", "<color=red>Wrong Destination</color>",
                  InGameNotificationUI::NotifType::Error);
  // Steps of half a second keep the checks at 2.5 s and 3.5 s, clear of the exact moment of
  // hiding.
  Frames(5, 0.5f);  // 2.5 s after the message
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(CardShown());
  Frames(2, 0.5f);  // 3.5 s after it
  EXPECT_FALSE(MessageShown());
  EXPECT_FALSE(CardShown());
  // Hiding only deactivates the panel and leaves its texts in place.
  EXPECT_EQ(n_->txtTitle->text, "<color=red>Wrong Destination</color>");
  EXPECT_EQ(n_->txtMessage->text, "Container Delievered To Wrong Destination!");
}

TEST_F(Popups, EveryCardAndEveryCashMessagePlayTheCashSoundAndErrorsNone) {
  // The error comes first, while nothing has played yet, so silence afterwards is its own doing.
  n_->ShowMessage("m", "t", InGameNotificationUI::NotifType::Error);
  EXPECT_FALSE(Cash());
  n_->ShowMessage("m", "t", InGameNotificationUI::NotifType::Cash);
  EXPECT_TRUE(Cash());
  // Stops the message's sound, so that the next check can only be met by the card starting it
  // again.
  n_->sfx_cash->Stop();
  n_->ShowCargoDelieverdMessage(CargoType::Passenger, 12, "Kestrune Halt", 360);
  EXPECT_TRUE(Cash());
}

TEST_F(Popups, TheCardNamesTheQuantityTheCargoAndWhereItWent) {
  struct Case {
    CargoType cargo;
    int quantity;
    bool imperial;
    const char* cargoText;
    const char* delivered;
    const char* icon;
  };
  // Imperial units turn 2 t into 4,409 lbs, while passengers are counted as heads and "arrive".
  // Gravel follows Coal on the same card, so its empty icon also shows that the previous picture
  // is cleared.
  const Case cases[] = {
      {CargoType::Coal, 40, false, "40 metric tons of Coal", "Delivered To", "icons/coal"},
      {CargoType::Gravel, 1, false, "1 metric tons of Gravel", "Delivered To", ""},
      {CargoType::Ore, 2, true, "4,409 lbs of Ore", "Delivered To", ""},
      {CargoType::Container, 25, false, "25 metric tons of Container", "Delivered To", ""},
      {CargoType::Passenger, 12, false, "12 Passengers", "Arrived At", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cargoText);
    UnitSystem::SetUseImperialSystem(c.imperial);
    n_->ShowCargoDelieverdMessage(c.cargo, c.quantity, "Kestrune", 1234567);
    EXPECT_EQ(n_->cd_txtCargp->text, c.cargoText);
    EXPECT_EQ(n_->cd_txtDelieverd->text, c.delivered);
    EXPECT_EQ(n_->cd_imgCargo->texture.address, c.icon);
    EXPECT_EQ(n_->cd_txtPayout->text, "1,234,567");
    EXPECT_EQ(n_->cd_txtDestination->text, "Kestrune");
  }
  // Goes back to metric, so that a later test does not start with pounds.
  UnitSystem::SetUseImperialSystem(false);
}

TEST_F(Popups, ThePriceLabelShowsWhatAHundredTonsPay) {
  // 100 t at the receiver's 250 per ton make 25,000; the rich-text tags are part of the label's
  // text.
  EXPECT_EQ(engine::FindGameObject("Price")->GetComponent<engine::Text>()->text,
            "<color=green><size=18>25,000</size></color> \nPer 100 Metric Ton Of Cargo");
}

TEST_F(Popups, TheIconTableGivesTheFirstIconOfATypeOrNone) {
  const CargoTypesIcons* icons = CargoTypesIcons::instance.get();
  ASSERT_NE(icons, nullptr);
  // GetIcon returns a pointer that is null for a type without an entry, so callers must check it
  // before use, as this line does ahead of reading the address.
  ASSERT_NE(icons->GetIcon(CargoType::Coal), nullptr);
  EXPECT_EQ(icons->GetIcon(CargoType::Coal)->address, "icons/coal");
  EXPECT_EQ(icons->GetIcon(CargoType::Fuel), nullptr);
}

}  // namespace
