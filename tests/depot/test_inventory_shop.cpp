// The lobby's shop: catalogue buttons, a model's data and price, the preview
// with its paint-scheme picker, the refusals in their order, and purchases
// stored with the payment.
#include <string>
#include <vector>

#include "depot/depot_fixture.h"
#include "depot/inventory_shop.h"
#include "depot/inventory_shop_designation_input.h"
#include "depot/paint_scheme_ui_shop.h"
#include "depot/srv_paint_scheme.h"
#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "platform/store/prefs.h"
#include "shell/ui_count.h"
#include "shell/unit_system.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::DepotTest;
using Ostrevan::Kestrune::testing::Fleet;
using engine::PlayerPrefs;

namespace {

// Plays the lobby's shop against a depot loaded from a fleet file written by the test, then checks
// the panels, the balance, the owned vehicles and the stored preferences. LoadShop has to run
// before the other helpers are of use, since it writes the file, loads the depot from it and fills
// shop_. A test then selects a model by catalogue index (0 locomotive, 1 hopper, 2 flat car), sets
// count, scheme or designation, and buys. Shop and depot share the vehicle on show, so selecting
// in one changes what the other's GetCurrentSceneSRV returns.
class Shop : public DepotTest {
 protected:
  // The default fleet is one locomotive and one railcar, so the first vehicle bought in a test
  // lands at index 2 of allOwnedSRVs.
  void LoadShop(std::vector<InventoryData::SRVObjectReference> fleet = {{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}) {
    // The file has to exist before LoadDepot, which builds the owned list from it.
    WriteFile(Fleet(fleet, static_cast<int>(fleet.size()), 1));
    LoadDepot();
    shop_ = InventoryShop::Instance.get();
    ASSERT_NE(shop_, nullptr);
  }
  UICount* Count() { return Find("Canvas/Shop/Count")->GetComponent<UICount>(); }
  PaintSchemeUI_Shop* Picker() { return Find("Canvas/Shop/Picker")->GetComponent<PaintSchemeUI_Shop>(); }
  engine::InputField* Designation() { return Find("Canvas/Shop/Model/Designation")->GetComponent<engine::InputField>(); }
  // Covers the three refusal panels and nothing else. A taken designation is refused too, and its
  // test checks the balance and the fleet size instead.
  bool Refused() const {
    return Active("Canvas/Shop/No Money") || Active("Canvas/Shop/Limit Reached") || Active("Canvas/Shop/Locked");
  }
  // Adds the difference, which is negative when the balance has to drop: from 976,000 to 99,999 it
  // adds -876,001.
  static void SetBalance(int balance) {
    InGameFinancialsManager::AddCurrency(balance - InGameFinancialsManager::BankBalance());
  }

  // Borrowed from InventoryShop::Instance and null until LoadShop has run.
  InventoryShop* shop_ = nullptr;
};

TEST_F(Shop, TheCatalogueIsListedByKindAndAModelShowsItsDataPriceAndPreview) {
  LoadShop();
  ASSERT_EQ(Buttons("Canvas/Shop/Engines").size(), 1u);
  // Buttons are indexed within their kind: Cars[1] is the flat car, whose catalogue index is 2.
  ASSERT_EQ(Buttons("Canvas/Shop/Cars").size(), 2u);
  EXPECT_EQ(ButtonText(Buttons("Canvas/Shop/Engines")[0]), "GM-12");
  EXPECT_EQ(ButtonText(Buttons("Canvas/Shop/Cars")[1]), "Flat");

  // Goes through the button to prove its wiring; later steps call SelectSRV directly.
  ASSERT_TRUE(engine::ui::Tap(Buttons("Canvas/Shop/Engines")[0]));
  EXPECT_EQ(shop_->currentSRV, 0);
  EXPECT_TRUE(Active("Canvas/Shop/Model"));
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Info"),
            "Engine Model: GM-12\nTractive Effort: 12.5\nHorse Power: 1500 HP\nFuel Tank Capacity: " +
                UnitSystem::GetFuelTankCapacity(4000, true) + "\nBuilt Year: 1962 \n");
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Price"), "100.0 K");
  SplineRailwayVehicle* preview = depot_->GetCurrentSceneSRV();
  ASSERT_NE(preview, nullptr);
  // The preview carries a fixed id instead of an owned vehicle's, and the missing key below shows
  // that displaying it stores no scheme under that id.
  EXPECT_EQ(preview->uniqePrefID, "TEST");
  EXPECT_EQ(preview->PaintScheme->selectedPaintScheme, 0);
  EXPECT_FLOAT_EQ(preview->fuel, 0.0f);
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_PaintScheme_TEST"));

  shop_->SelectSRV(1);
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Info"),
            "Railcar Type: \n          Hopper\nWeight Empty: \n          " + UnitSystem::GetWeight(30, true, true) +
                "\nWeight Full:  \n          " + UnitSystem::GetWeight(100, true, true) +
                " \nCargo :       \n          , Coal, Ore ");
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Price"), "12.0 K");
  // The count starts at 1, so adding 2 gives 3, and 3 x 12,000 reads as "36.0 K" once ShowPrice
  // has refreshed the label.
  Count()->AddAmount(2);
  shop_->ShowPrice();
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Price"), "36.0 K");
  // Three models occupy indices 0 to 2. Index 3 is ignored and the hopper stays selected.
  shop_->SelectSRV(3);
  EXPECT_EQ(shop_->currentSRV, 1);
}

TEST_F(Shop, ThePickerListsTheSchemesRepaintsThePreviewOnlyAndHidesForOneScheme) {
  LoadShop();
  shop_->SelectSRV(0);
  EXPECT_TRUE(Active("Canvas/Shop/Picker/Schemes"));
  ASSERT_EQ(Picker()->Entries().size(), 3u);
  // (entry width 60 + 10) x (3 schemes + 1)
  auto* content = Find("Canvas/Shop/Picker/Schemes/Content")->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(content->rect().width, 280.0f);
  EXPECT_FLOAT_EQ(content->rect().height, 80.0f);
  EXPECT_EQ(content->anchoredPosition, (engine::Vector2{0, 0}));
  // A tap changes both the picker's choice and the preview's paint, but stores nothing until a
  // purchase.
  ASSERT_TRUE(engine::ui::Tap(Picker()->Entries()[2].get()));
  EXPECT_EQ(Picker()->selectedPaintScheme, 2);
  EXPECT_EQ(depot_->GetCurrentSceneSRV()->PaintScheme->selectedPaintScheme, 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_PaintScheme_TEST"));
  // The tick reaches the chosen entry during a frame update, so its position is compared after one
  // frame.
  Frames(1);
  EXPECT_EQ(Find("Canvas/Shop/Picker/Schemes/Tick")->transform()->position(),
            Picker()->Entries()[2]->transform()->position());

  shop_->SelectSRV(1);
  EXPECT_FALSE(Active("Canvas/Shop/Picker/Schemes"));
  // The choice falls back from 2 to 0 with the new model, so a scheme picked for the locomotive
  // can't carry over to a railcar.
  EXPECT_EQ(Picker()->selectedPaintScheme, 0);
}

TEST_F(Shop, ALocomotiveIsBoughtWithTheTypedDesignationThePickedSchemeAndAFullTank) {
  LoadShop();
  const int balance = InGameFinancialsManager::BankBalance();
  shop_->SelectSRV(0);
  engine::ui::Tap(Picker()->Entries()[2].get());
  // Typed after SelectSRV, because opening the model panel puts a proposed number into this field.
  Designation()->SetText("7");
  shop_->BuyCurrentSRV();
  EXPECT_FALSE(Refused());
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance - 100000);
  ASSERT_EQ(depot_->allOwnedSRVs.size(), 3u);
  const SRVObject& bought = depot_->allOwnedSRVs.back();
  EXPECT_EQ(bought.prefab->srvID, "loco");
  EXPECT_EQ(bought.paintScheme(), 2);
  EXPECT_EQ(bought.designation(), "7");
  EXPECT_FLOAT_EQ(bought.fuel(), 1.0f);
  // The depot moves its selection to the new vehicle: two were owned, so its index is 2.
  EXPECT_EQ(depot_->currentSRV, 2);
  EXPECT_FALSE(Active("Canvas/Shop/Model"));
  // No frame has run since the purchase, so the single old locomotive button is still counted
  // beside the two rebuilt ones: 1 + 2 = 3.
  EXPECT_EQ(Buttons("Canvas/Engines").size(), 3u);  // the old one goes at the end of the frame
  // The payment and the vehicle were committed together.
  PlayerPrefs::Close();
  // Reopening the store makes the checks below read what reached the file.
  PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_BankBalance"), balance - 100000);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_TotalExpense_NewSRV"), 100000);
}

TEST_F(Shop, RailcarsAreBoughtAtSchemeZeroAsOneCommitOfThePaymentAndEveryVehicle) {
  LoadShop();
  const int balance = InGameFinancialsManager::BankBalance();
  shop_->SelectSRV(1);
  Count()->AddAmount(2);
  shop_->BuyCurrentSRV();
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance - 36000);
  ASSERT_EQ(depot_->allOwnedSRVs.size(), 5u);
  // Indices 0 and 1 are the starting fleet; 2 to 4 are the three hoppers bought.
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(depot_->allOwnedSRVs[i].prefab->srvID, "hopper");
    EXPECT_EQ(depot_->allOwnedSRVs[i].paintScheme(), 0);
    // paintScheme() also reads 0 when no key is stored, so the key itself is checked to prove that
    // each vehicle's scheme was written.
    EXPECT_TRUE(PlayerPrefs::HasKey("SRV_PaintScheme_" + depot_->allOwnedSRVs[i].uniqePrefID));
  }
  EXPECT_EQ(depot_->currentSRV, 4);
  // Locomotives aren't counted: one hopper at the start plus three bought makes 4, while the fleet
  // holds 5.
  EXPECT_EQ(depot_->trainDepotRailcarCount, 4);
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.data.sRVObjects->size(), 5u);
}

TEST_F(Shop, RefusalsComeInOrderRegionLimitMoneyAndChangeNothing) {
  std::vector<InventoryData::SRVObjectReference> fleet = {{"loco", "Loco0001"}};
  // Pads the number to five digits, keeping each id at eight characters: 7 gives "Hop00007" and 42
  // gives "Hop00042".
  for (int i = 0; i < 98; ++i) fleet.push_back({"hopper", "Hop" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i)});
  LoadShop(fleet);
  EXPECT_EQ(depot_->trainDepotRailcarCount, 98);
  SetBalance(1000000);

  // The flat car belongs to region 2; region 1 is unlocked. Money is plenty.
  shop_->SelectSRV(2);
  shop_->BuyCurrentSRV();
  EXPECT_TRUE(Active("Canvas/Shop/Locked"));
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 1000000);

  // 98 of 100: three more are refused, two fit.
  shop_->SelectSRV(1);
  // The count becomes 1 + 2 = 3, and 98 + 3 = 101 is over the limit of 100.
  Count()->AddAmount(2);
  shop_->BuyCurrentSRV();
  EXPECT_TRUE(Active("Canvas/Shop/Limit Reached"));
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 99u);
  // The refusal left the count at 3, so this makes it 2, and 98 + 2 = 100 just fits. With the
  // locomotive the fleet is then 101 vehicles.
  Count()->AddAmount(-1);
  shop_->BuyCurrentSRV();
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 101u);
  EXPECT_EQ(TextOf("Canvas/Limit"), "Depot RailCar Limit (100/100) ");

  // A locomotive is never refused for the railcar limit, only for money.
  Find("Canvas/Shop/Limit Reached")->SetActive(false);
  shop_->SelectSRV(0);
  Designation()->SetText("5");
  // One unit short of the 100,000 price.
  SetBalance(99999);
  shop_->BuyCurrentSRV();
  EXPECT_TRUE(Active("Canvas/Shop/No Money"));
  EXPECT_FALSE(Active("Canvas/Shop/Limit Reached"));
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 99999);
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 101u);
  // Exactly the price is enough and leaves 0. The refused attempt kept the model selected, so the
  // purchase is repeated without selecting again.
  SetBalance(100000);
  shop_->BuyCurrentSRV();
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 102u);
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), 0);
}

TEST_F(Shop, TheDesignationFieldProposesTheSmallestFreeNumberAndRefusesATakenOne) {
  LoadShop({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"loco", "Loco0003"}, {"hopper", "Hopr0001"}});
  // Stored after the depot has loaded, so the proposal has to come from the designations as they
  // stand when the panel opens.
  PlayerPrefs::SetString("SRV_Designation_Loco0001", "1");
  PlayerPrefs::SetString("SRV_Designation_Loco0002", "2");
  PlayerPrefs::SetString("SRV_Designation_Loco0003", "4");
  auto* input = Find("Canvas/Shop/Model/Designation")->GetComponent<InventoryShopDesignationInput>();
  // Proposed each time the model panel opens.
  shop_->SelectSRV(0);
  // 1, 2 and 4 are taken, so the first gap is 3, not the number after the highest.
  EXPECT_EQ(Designation()->text(), "3");
  input->Check();
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Result"), "");
  EXPECT_TRUE(Active("Canvas/Shop/Model/Buy"));
  Designation()->SetText("4");
  input->Check();
  EXPECT_EQ(TextOf("Canvas/Shop/Model/Result"), "This designation is already used.");
  EXPECT_FALSE(Active("Canvas/Shop/Model/Buy"));

  // A purchase that reaches the shop with a taken designation is refused.
  const int balance = InGameFinancialsManager::BankBalance();
  // Called directly because the Buy button is hidden by now; the shop has to make its own check
  // before taking money.
  shop_->BuyCurrentSRV();
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance);
  EXPECT_EQ(depot_->allOwnedSRVs.size(), 4u);
}

TEST_F(Shop, ASaleAfterTheShopShowedTheModelIsPricedByTheSelectedVehiclesWear) {
  // Wear is stored before loading, so that the depot finds Loco0002 half worn and Loco0001 without
  // stored wear.
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Engine", 0.5f);
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Brakes", 0.5f);
  LoadShop({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}});
  depot_->SelectSRV(1);
  // The shop's preview of the model is unworn.
  shop_->SelectSRV(0);
  EXPECT_FLOAT_EQ(depot_->GetCurrentSceneSRV()->health, 1.0f);
  // The unworn preview is still on show here. The sell panel has to bring back the depot's
  // selected vehicle before pricing, or the wear would be missed.
  depot_->LoadSRVSellPanel();
  EXPECT_EQ(depot_->selectedSRVtoSellPrefabSellPrice, 5000);
  EXPECT_EQ(depot_->GetCurrentSceneSRV()->uniqePrefID, "Loco0002");
}

TEST_F(Shop, BuyMoreOpensTheShopOnTheSelectedVehiclesModel) {
  LoadShop({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}, {"flat", "Flat0001"}});
  // Fleet index 2 is the flat car, whose catalogue index is also 2.
  depot_->SelectSRV(2);
  depot_->BuyMoreOfTheSelectedSRV();
  EXPECT_EQ(shop_->currentSRV, 2);
  EXPECT_TRUE(Active("Canvas/Shop/Model"));
  EXPECT_EQ(depot_->GetCurrentSceneSRV(), depot_->sceneSRVs[2].get());
}

}  // namespace
