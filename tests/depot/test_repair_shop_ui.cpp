// The repair and fuel panel: grades, feature rows, the fuel texts, paid
// repairs and refuels of the depot's selected vehicle, and the vehicle a
// late tap acts on.
#include <string>

#include "depot/repair_shop_ui.h"
#include "service_fixture.h"
#include "depot/fleet_table.h"
#include "economy/in_game_financials_manager.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "shell/unit_system.h"

namespace Ostrevan::Kestrune::testing {
namespace {

using engine::PlayerPrefs;

// The panel alone, pointed at a vehicle by hand.
class RepairPanelTest : public ServiceTest {
 protected:
  // Builds a scene of just the panel and one locomotive, and sets the panel's two targets by hand,
  // so these tests need no fleet file and no depot selection.
  void SetUp() override {
    ServiceTest::SetUp();
    // Set for each test, because the fuel test ends in imperial units while the other texts are
    // expected in litres.
    UnitSystem::SetUseImperialSystem(false);
    // The panel's object is spliced in as the first of the scene. The locomotive carries both the
    // vehicle and its wear, so each refers to the other by the same name, Loco.
    Write("scenes/panel.json", std::string(R"({"objects": [)") + kRepairPanelObject + R"(,
      {"name": "Loco", "components": [
        {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"motor": true, "uniqePrefID": "LOCO0001",
          "fuelTankCapacity": 5000, "fuel": 0.5, "ref_healthSystem": {"ref": "Loco"}}},
        {"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {"parentSRV": {"ref": "Loco"}, "healthFeatures": [
          {"name": "Engine", "effectOnPower": true}, {"name": "Brakes", "effectOnBrakes": true}]}}]}]})");
    Load("scenes/panel.json");
    panel_ = RepairShopUI::instance.get();
    // A fatal failure in SetUp skips the test body, so no test runs on a null panel.
    ASSERT_NE(panel_, nullptr);
    loco_ = engine::FindObjectOfType<SplineRailwayVehicle>();
    wear_ = engine::FindObjectOfType<SRV_HealthSystem>();
    panel_->targetVehicle = loco_;
    panel_->targetHealthSystem = wear_;
  }

  // All three point into the loaded scene, which the fixture does not own or delete.
  RepairShopUI* panel_ = nullptr;
  SplineRailwayVehicle* loco_ = nullptr;
  SRV_HealthSystem* wear_ = nullptr;
};

// A band's upper limit belongs to the grade below it: 0.81 is Excellent but 0.8 is already Good,
// and 0.61 is Good but 0.6 is Working. A health below zero still gets a grade, the lowest.
TEST_F(RepairPanelTest, GradesFollowTheHealthBandsInTheirColours) {
  struct Case {
    float health;
    const char* text;
  };
  const Case cases[] = {
      {1.0f, "<color=#00FF00FF>Excellent</color>"}, {0.81f, "<color=#00FF00FF>Excellent</color>"},
      {0.8f, "<color=#7F3FFFFE>Good</color>"},      {0.61f, "<color=#7F3FFFFE>Good</color>"},
      {0.6f, "<color=#FFFF00FF>Working</color>"},   {0.4f, "<color=#FF7F007F>Poor</color>"},
      {0.2f, "<color=#FF0000FF>Critical</color>"},  {0.0f, "<color=#FF0000FF>Critical</color>"},
      {-1.0f, "<color=#FF0000FF>Critical</color>"},
  };
  for (const Case& c : cases) EXPECT_EQ(panel_->GetHealthString(c.health), c.text) << c.health;
  // Colours the scene leaves unset are all zero, transparent black.
  panel_->_Poor = engine::Color(0, 0, 0, 0);
  // 0.3 lies in the Poor band, and the tag takes the panel's colour as it is at the call.
  EXPECT_EQ(panel_->GetHealthString(0.3f), "<color=#00000000>Poor</color>");
}

TEST_F(RepairPanelTest, RowsShowTheGradeTheBarAndTheCostOfWornFeatures) {
  struct Case {
    float health;
    bool button;
    const char* cost;
  };
  // The cost is 200 - 200 x health: 0.85 gives 30.00, 0.8999 gives 20.02 and 0.25 gives 150.00.
  // The button goes at exactly 0.9, so 0.8999 is the nearest case that still sells a repair. The
  // empty costs are not compared.
  const Case cases[] = {{0.85f, true, "30.00"}, {0.8999f, true, "20.02"}, {0.9f, false, ""},
                        {0.25f, true, "150.00"}, {1.0f, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    wear_->healthFeatures[0].health = c.health;
    panel_->UpdateHealthInfo();
    ASSERT_EQ(panel_->Rows().size(), 2u);
    // Fetched anew in each round, since the update replaces the rows.
    engine::GameObject* row = panel_->Rows()[0].get();
    EXPECT_EQ(RowTitle(row), "Engine: " + panel_->GetHealthString(c.health));
    EXPECT_FLOAT_EQ(RowBar(row), c.health);
    EXPECT_EQ(RowButton(row)->activeSelf(), c.button);
    if (c.button) {
      EXPECT_EQ(RowCost(row), std::string("Cost:     <color=green>") + c.cost + "</color>");
    }
  }
  // Each rebuild leaves only the new rows.
  Frames(1);
  // Five updates with two features made ten bars; once a frame has passed, only the last two may
  // remain.
  EXPECT_EQ(engine::FindObjectsOfType<engine::Slider>().size(), 2u);
}

TEST_F(RepairPanelTest, TheFuelPartShowsCapacityContentPercentageAndPrice) {
  panel_->Fuel_LoadInfo();
  EXPECT_EQ(FuelInfo(), "Fuel Tank Capacity: 5000.00 liters\nCurrent Amount: 2500.00 liters (50.0%)");
  EXPECT_EQ(FuelPrice(), "2,500.00");
  // The missing part of the tank in litres: 5000 x (1 - 0.5) = 2500, which at 1 a litre is also
  // the price.
  EXPECT_FLOAT_EQ(panel_->fuelNeedAmount, 2500);
  EXPECT_TRUE(RefuelShown());

  struct Case {
    float fuel;
    const char* percent;
    bool button;
  };
  // The percentage has at least two digits before the point, hence 05.0. A nearly full tank is not
  // offered for sale: the button is there at 97.9 percent and gone at 98.5.
  const Case cases[] = {{0.05f, "(05.0%)", true}, {0.979f, "(97.9%)", true}, {0.985f, "(98.5%)", false},
                        {1.0f, "(100.0%)", false}};
  for (const Case& c : cases) {
    loco_->fuel = c.fuel;
    panel_->Fuel_LoadInfo();
    EXPECT_NE(FuelInfo().find(c.percent), std::string::npos) << FuelInfo();
    EXPECT_EQ(RefuelShown(), c.button) << c.fuel;
  }

  UnitSystem::SetUseImperialSystem(true);
  // The loop above left the tank full, so it is put back to half to compare with the metric texts.
  loco_->fuel = 0.5f;
  panel_->Fuel_LoadInfo();
  EXPECT_EQ(FuelInfo(), "Fuel Tank Capacity: 1320.86 gallons\nCurrent Amount: 660.43 gallons (50.0%)");
  EXPECT_EQ(FuelPrice(), "2,500.00");  // litres are sold whatever the units shown
}

// Two locomotives of one model, sharing the depot's one preview, and a
// hopper: the first worn and half full, the second less worn and nearly empty.
class RepairDepotTest : public ServiceTest {
 protected:
  // Fills the store only. Each test calls LoadService itself, so that it can first change a stored
  // value, as the tests of the limit and of the short balance do.
  void SetUp() override {
    ServiceTest::SetUp();
    UnitSystem::SetUseImperialSystem(false);
    WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
    PlayerPrefs::SetFloat("SRV_Health_Loco0001_Engine", 0.5f);
    PlayerPrefs::SetFloat("SRV_Health_Loco0001_Brakes", 0.85f);
    // The second locomotive's brakes get no key, which Health below reads as full health.
    PlayerPrefs::SetFloat("SRV_Health_Loco0002_Engine", 0.7f);
    PlayerPrefs::SetFloat("SRV_Fuel_Loco0001", 0.5f);
    PlayerPrefs::SetFloat("SRV_Fuel_Loco0002", 0.2f);
    PlayerPrefs::SetString("SRV_Health_NeedRepair_Loco0001", "YES");
  }

  static float Health(const std::string& id, const std::string& feature) {
    return PlayerPrefs::GetFloat("SRV_Health_" + id + "_" + feature, 1.0f);
  }
  // The default of -1 is no possible tank level, so a missing key cannot pass for an empty tank.
  static float Fuel(const std::string& id) { return PlayerPrefs::GetFloat("SRV_Fuel_" + id, -1); }
  static int Balance() { return InGameFinancialsManager::BankBalance(); }
  static int RepairsTotal() { return PlayerPrefs::GetInt("InGameFinancials_TotalExpense_Repairs"); }
  static int FuelTotal() { return PlayerPrefs::GetInt("InGameFinancials_TotalExpense_Fuel"); }
  // Looks the row up at each call, because a repair or a reload replaces the rows and an older
  // pointer would show the former state.
  engine::GameObject* Row(size_t i) const { return Panel()->Rows().at(i).get(); }
};

TEST_F(RepairDepotTest, LoadingThePanelShowsTheSelectedVehiclesWearAndTank) {
  LoadService();
  Panel()->LoadCurrentSRV();
  // The panel must work on the very object the depot shows, not on another with the same values.
  ASSERT_EQ(Panel()->targetVehicle.get(), depot_->GetCurrentSceneSRV());
  EXPECT_EQ(Panel()->targetVehicle->uniqePrefID, "Loco0001");
  ASSERT_EQ(Panel()->Rows().size(), 2u);
  EXPECT_EQ(RowTitle(Row(0)), "Engine: <color=#FFFF00FF>Working</color>");
  EXPECT_EQ(RowCost(Row(0)), "Cost:     <color=green>100.00</color>");
  EXPECT_EQ(RowTitle(Row(1)), "Brakes: <color=#00FF00FF>Excellent</color>");
  EXPECT_EQ(RowCost(Row(1)), "Cost:     <color=green>30.00</color>");
  EXPECT_EQ(FuelInfo(), "Fuel Tank Capacity: 5000.00 liters\nCurrent Amount: 2500.00 liters (50.0%)");
  EXPECT_EQ(FuelPrice(), "2,500.00");
  EXPECT_TRUE(RefuelShown());
}

// The cheaper repair goes first, so that the mark can be seen to stay while another feature is
// still worn. The costs add up: 200 - 200 x 0.85 = 30, then 200 - 200 x 0.5 = 100, together 130.
TEST_F(RepairDepotTest, RepairsArePaidAtTheirCutCostAndClearTheNeedRepairMark) {
  LoadService();
  Panel()->LoadCurrentSRV();
  ASSERT_TRUE(engine::ui::Tap(RowButton(Row(1))));  // the brakes at 0.85
  EXPECT_EQ(Balance(), 400000 - 30);
  EXPECT_EQ(RepairsTotal(), 30);
  EXPECT_FLOAT_EQ(Health("Loco0001", "Brakes"), 1.0f);
  EXPECT_FLOAT_EQ(Health("Loco0001", "Engine"), 0.5f);
  EXPECT_FALSE(RowButton(Row(1))->activeSelf());  // rebuilt: no button at full health
  EXPECT_EQ(PlayerPrefs::GetString("SRV_Health_NeedRepair_Loco0001"), "YES");  // the engine still needs it

  ASSERT_TRUE(engine::ui::Tap(RowButton(Row(0))));  // the engine at 0.5
  EXPECT_EQ(Balance(), 400000 - 130);
  EXPECT_EQ(RepairsTotal(), 130);
  EXPECT_FLOAT_EQ(Health("Loco0001", "Engine"), 1.0f);
  // The mark is given ten frames to change; it is not expected at the moment of the tap.
  Frames(10);
  EXPECT_EQ(PlayerPrefs::GetString("SRV_Health_NeedRepair_Loco0001"), "NO");
  // Builds the depot's list again, so that the first engine's badge is checked against the
  // repaired state.
  depot_->BuildUI();
  Frames(1);
  EXPECT_FALSE(Buttons("Canvas/Engines")[0]->transform()->Find("REPAIR")->gameObject()->activeSelf());
  EXPECT_FALSE(Active("Canvas/Need Repair"));
  // The other locomotive's wear is its own.
  EXPECT_FLOAT_EQ(Health("Loco0002", "Engine"), 0.7f);
}

TEST_F(RepairDepotTest, AFeatureJustBelowTheButtonLimitIsChargedItsCutCost) {
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Brakes", 0.8999f);
  LoadService();
  Panel()->LoadCurrentSRV();
  EXPECT_EQ(RowCost(Row(1)), "Cost:     <color=green>20.02</color>");
  Panel()->RepairSelectedHealthFeature(1);
  // Money is counted in whole units, so the 20.02 on the row is charged as 20.
  EXPECT_EQ(RepairsTotal(), 20);
  // At 0.9 and above there is nothing to pay for, even called directly.
  Panel()->RepairSelectedHealthFeature(1);
  PlayerPrefs::SetFloat("SRV_Health_Loco0001_Engine", 0.9f);
  // The new health was written to the store only; the reload brings it to the panel.
  Panel()->LoadCurrentSRV();
  Panel()->RepairSelectedHealthFeature(0);
  Panel()->RepairSelectedHealthFeature(5);  // no such feature
  // Still the one charge from above: neither the repeated repair, nor the feature at 0.9, nor the
  // index past the end added to it.
  EXPECT_EQ(RepairsTotal(), 20);
  EXPECT_FLOAT_EQ(Health("Loco0001", "Engine"), 0.9f);
}

TEST_F(RepairDepotTest, ARefuelChargesTheMissingLitresOnce) {
  LoadService();
  Panel()->LoadCurrentSRV();
  ASSERT_TRUE(engine::ui::Tap(Find("Panel/Refuel")));
  EXPECT_EQ(Balance(), 400000 - 2500);
  EXPECT_EQ(FuelTotal(), 2500);
  EXPECT_FLOAT_EQ(Fuel("Loco0001"), 1.0f);
  // The vehicle in the scene must be filled along with the store, as the panel takes its texts and
  // price from it.
  EXPECT_FLOAT_EQ(depot_->GetCurrentSceneSRV()->fuel, 1.0f);
  EXPECT_FALSE(RefuelShown());
  EXPECT_EQ(FuelPrice(), "0.00");
  Panel()->Fuel_Refuel();  // a second tap on the hidden button
  EXPECT_EQ(FuelTotal(), 2500);
  EXPECT_EQ(Balance(), 400000 - 2500);
}

TEST_F(RepairDepotTest, ARefusedPaymentShowsTheMessageAndChangesNothing) {
  // One unit short of the engine's 100, and far below the 2500 for the fuel, so both payments are
  // refused.
  PlayerPrefs::SetInt("InGameFinancials_BankBalance", 99);
  LoadService();
  Panel()->LoadCurrentSRV();
  // The message must be hidden at first, or seeing it later would not prove that the refusal
  // showed it.
  ASSERT_FALSE(NoMoneyShown());
  engine::ui::Tap(RowButton(Row(0)));  // 100 for the engine
  EXPECT_TRUE(NoMoneyShown());
  EXPECT_FLOAT_EQ(Health("Loco0001", "Engine"), 0.5f);
  // The wear in the scene must stay as well: a later save of it would otherwise store a repair
  // nobody paid for.
  EXPECT_FLOAT_EQ(Panel()->targetHealthSystem->healthFeatures[0].health, 0.5f);
  // Hidden again, so that the refuel has to bring the message up itself.
  Find("Panel/NoMoney")->SetActive(false);
  Panel()->Fuel_Refuel();
  EXPECT_TRUE(NoMoneyShown());
  EXPECT_FLOAT_EQ(Fuel("Loco0001"), 0.5f);
  EXPECT_TRUE(RefuelShown());
  EXPECT_EQ(Balance(), 99);
  EXPECT_EQ(RepairsTotal() + FuelTotal(), 0);
}

// Both locomotives appear through one scene vehicle, so the panel's target pointer stays the same
// while the vehicle behind it changes. The refuel therefore has to go by the selection at the time
// of the tap: 5000 x (1 - 0.2) = 4000, where the price still on the panel says 2500.
TEST_F(RepairDepotTest, ARefuelPricedForAnEarlierSelectionFillsOnlyTheVehicleOnShowAtItsOwnPrice) {
  LoadService();
  Panel()->LoadCurrentSRV();
  ASSERT_EQ(FuelPrice(), "2,500.00");  // the first locomotive's half tank
  depot_->SelectSRV(1);  // the second takes the shared preview, the panel still shows the first
  ASSERT_TRUE(engine::ui::Tap(Find("Panel/Refuel")));
  EXPECT_EQ(FuelTotal(), 4000);  // the second's 80 percent, not the first's 50
  EXPECT_EQ(Balance(), 400000 - 4000);
  EXPECT_FLOAT_EQ(Fuel("Loco0002"), 1.0f);
  EXPECT_FLOAT_EQ(Fuel("Loco0001"), 0.5f);
  EXPECT_EQ(Panel()->targetVehicle->uniqePrefID, "Loco0002");
  // The second locomotive is full now, so another call adds nothing to the total.
  Panel()->Fuel_Refuel();
  EXPECT_EQ(FuelTotal(), 4000);
}

TEST_F(RepairDepotTest, ARepairTappedForAnEarlierSelectionNeverWritesItsWearOverTheVehicleOnShow) {
  LoadService();
  Panel()->LoadCurrentSRV();
  // Taken before the selection changes, to stand for a row the player still sees from the first
  // locomotive.
  engine::GameObject* engineRow = Row(0);  // the first locomotive's engine at 0.5
  depot_->SelectSRV(1);
  // The tap counts as feature 0 of the vehicle now selected, not as the wear the row was drawn
  // from.
  ASSERT_TRUE(engine::ui::Tap(RowButton(engineRow)));
  // The second locomotive's engine, at its own cost: 200 - 200 x 0.7.
  EXPECT_EQ(RepairsTotal(), 60);
  EXPECT_FLOAT_EQ(Health("Loco0002", "Engine"), 1.0f);
  EXPECT_FLOAT_EQ(Health("Loco0002", "Brakes"), 1.0f);  // not the first's 0.85
  EXPECT_FLOAT_EQ(Health("Loco0001", "Engine"), 0.5f);
  EXPECT_FLOAT_EQ(Health("Loco0001", "Brakes"), 0.85f);
  // The rows now are the second locomotive's: its brakes need nothing.
  EXPECT_FALSE(RowButton(Row(1))->activeSelf());
  // The brakes were worn only on the first locomotive; a charge here would mean its wear was still
  // in use.
  Panel()->RepairSelectedHealthFeature(1);
  EXPECT_EQ(RepairsTotal(), 60);
}

TEST_F(RepairDepotTest, AVehicleOnShowThatIsNotTheSelectedOneIsNeitherRepairedNorRefuelled) {
  LoadService();
  Panel()->LoadCurrentSRV();
  // The shop previews a catalogue vehicle of the same model.
  SRVObject shopped("TEST");
  // Sharing the selected vehicle's prefab puts it on the same scene object, so only the id tells
  // the two apart.
  shopped.prefab = depot_->CurrentSRVObject()->prefab;
  depot_->SelectSceneSRV(shopped);
  ASSERT_EQ(depot_->GetCurrentSceneSRV()->uniqePrefID, "TEST");
  // Cleared so that the count at the end covers only the two refused calls.
  log_->entries.clear();
  Panel()->Fuel_Refuel();
  // The refused refuel has put the selected vehicle back on show, so the catalogue one must be
  // shown again before the repair is tried.
  depot_->SelectSceneSRV(shopped);
  Panel()->RepairSelectedHealthFeature(0);
  EXPECT_EQ(Balance(), 400000);
  // A key with the catalogue id would mean that a service was stored for a vehicle the player does
  // not own.
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_Fuel_TEST"));
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_Health_TEST_Engine"));
  // The selected vehicle is shown again instead.
  EXPECT_EQ(depot_->GetCurrentSceneSRV()->uniqePrefID, "Loco0001");
  EXPECT_EQ(Panel()->targetVehicle->uniqePrefID, "Loco0001");
  int warnings = 0;
  for (const auto& e : log_->entries) warnings += e.level == engine::LogLevel::Warning ? 1 : 0;
  // One for each refused call, the refuel and the repair.
  EXPECT_EQ(warnings, 2);
}

TEST_F(RepairDepotTest, AVehicleWithoutWearLeavesNoRowOfTheVehicleShownBefore) {
  LoadService();
  Panel()->LoadCurrentSRV();
  ASSERT_EQ(Panel()->Rows().size(), 2u);
  // The scene has one vehicle per model, so the hopper is at 1 here although it is third in the
  // fleet, at index 2.
  SplineRailwayVehicle* hopper = depot_->sceneSRVs[1].get();
  hopper->ref_healthSystem = nullptr;
  depot_->currentSRV = 2;
  Panel()->LoadCurrentSRV();
  EXPECT_TRUE(Panel()->Rows().empty());
  Frames(1);
  // The panel's own list is empty at once; the row objects are checked a frame later, when their
  // removal has taken effect.
  EXPECT_TRUE(Find("Panel/Rows")->transform()->children().empty());
  // Its tank is still for sale.
  EXPECT_EQ(Panel()->targetVehicle.get(), hopper);
  EXPECT_TRUE(RefuelShown());
}

}  // namespace
}  // namespace Ostrevan::Kestrune::testing
