// The paint panel: the list of the selected vehicle's schemes, the buy box,
// the preview on the vehicle on show and the purchase.
#include <string>

#include "depot/paint_shop_fixture.h"
#include "economy/in_game_financials_manager.h"
#include "platform/store/prefs.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::PaintShopTest;
using engine::PlayerPrefs;

namespace {

int Balance() { return PlayerPrefs::GetInt("InGameFinancials_BankBalance", 400000); }
int PaintExpenses() { return PlayerPrefs::GetInt("InGameFinancials_TotalExpense_Paints"); }

TEST_F(PaintShopTest, TheListHasAnEntryPerSchemeWithItsSwatchAndFitsTheContent) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  PlayerPrefs::SetInt("SRV_PaintScheme_Loco0001", 2);
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  ASSERT_EQ(paint_->entries().size(), 3u);
  EXPECT_EQ(Buttons("Paint/List").size(), 3u);
  EXPECT_EQ(paint_->entries()[1]->GetComponentInChildren<engine::RawImage>()->texture.address, "swatch/blue");
  auto* content = Find("Paint/List")->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(content->rect().height, (80 + 10) * 4.0f);
  EXPECT_FLOAT_EQ(content->rect().width, 300.0f);
  EXPECT_EQ(content->anchoredPosition, (engine::Vector2{0, 0}));
  // The template's own selection is marked, not the scheme the vehicle wears.
  EXPECT_EQ(paint_->draftScheme(), 0);
  Frames(2);
  EXPECT_EQ(ShownTexture(), "liveries/green");  // the preview wears the vehicle's scheme

  // A rebuild replaces the entries.
  paint_->LoadCurrentPaintSchemesUI();
  Frames(1);
  EXPECT_EQ(Buttons("Paint/List").size(), 3u);
}

TEST_F(PaintShopTest, ATapOffersTheSchemePreviewsItAndMovesTheTick) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  PlayerPrefs::SetInt("SRV_PaintScheme_Loco0001", 2);
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  paint_->entries()[1]->anchoredPosition = engine::Vector2{0, -90};
  ASSERT_TRUE(engine::ui::Tap(paint_->entries()[1]->gameObject()));
  EXPECT_TRUE(Active("Paint/Buy"));
  // A locomotive's caption names the model, ends with a blank and names no scheme.
  EXPECT_EQ(TextOf("Paint/Buy/Info"), "Apply This Paint Scheme On GM-12 ");
  EXPECT_EQ(TextOf("Paint/Buy/Price"), "2.5 K");
  Frames(2);
  EXPECT_EQ(ShownTexture(), "liveries/blue");
  EXPECT_EQ(Find("Paint/Tick")->GetComponent<engine::RectTransform>()->anchoredPosition, (engine::Vector2{0, -90}));
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 2);  // a preview stores nothing

  // The scheme it wears: nothing to buy.
  ASSERT_TRUE(engine::ui::Tap(paint_->entries()[2]->gameObject()));
  EXPECT_FALSE(Active("Paint/Buy"));

  // A railcar's caption names the scheme.
  depot_->SelectSRV(1);
  paint_->LoadCurrentPaintSchemesUI();
  paint_->SelectSRVPaintScheme(1);
  EXPECT_EQ(TextOf("Paint/Buy/Info"), "Apply Paint Scheme Black");
  EXPECT_EQ(TextOf("Paint/Buy/Price"), "600");
}

TEST_F(PaintShopTest, APurchasePaysStoresAndRepaintsOnce) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  int bought = 0;
  paint_->onPaintSchemeBought.AddListener(nullptr, [&] { ++bought; });
  paint_->SelectSRVPaintScheme(2);
  paint_->BuySelectedPaintScheme();
  paint_->BuySelectedPaintScheme();  // a second press pays nothing more
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(Balance(), 400000 - 4000);
  EXPECT_EQ(PaintExpenses(), 4000);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 2);
  EXPECT_FALSE(Active("Paint/Buy"));
  Frames(2);
  EXPECT_EQ(ShownTexture(), "liveries/green");
  const auto file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  EXPECT_EQ(file.data.sRVObjects->size(), 2u);
}

TEST_F(PaintShopTest, AShortBalanceShowsTheMessageOnly) {
  WriteFile(Fleet({{"loco", "Loco0001"}}, 1, 1));
  PlayerPrefs::SetInt("InGameFinancials_BankBalance", 3999);
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  paint_->SelectSRVPaintScheme(2);
  paint_->BuySelectedPaintScheme();
  EXPECT_TRUE(Active("Paint/Not Enough Money"));
  EXPECT_TRUE(Active("Paint/Buy"));
  EXPECT_EQ(Balance(), 3999);
  EXPECT_EQ(PaintExpenses(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 0);
}

TEST_F(PaintShopTest, ATapOnAnotherVehiclesListIsNeverPaidOnTheVehicleOnShow) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  paint_->SelectSRVPaintScheme(2);  // the locomotive's third scheme

  // Another vehicle selected, the list not rebuilt: the tap was for the locomotive.
  depot_->SelectSRV(1);
  paint_->BuySelectedPaintScheme();
  EXPECT_EQ(Balance(), 400000);
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_PaintScheme_Hopr0001"));
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 0);

  // The list rebuilt for the hopper, which has two schemes: the old index is gone.
  paint_->SelectSRVPaintScheme(2);
  paint_->LoadCurrentPaintSchemesUI();
  EXPECT_FALSE(Active("Paint/Buy"));
  paint_->BuySelectedPaintScheme();
  paint_->SelectSRVPaintScheme(7);  // no such entry
  paint_->BuySelectedPaintScheme();
  EXPECT_EQ(Balance(), 400000);
  EXPECT_EQ(PaintExpenses(), 0);
  paint_->SelectSRVPaintScheme(1);
  paint_->BuySelectedPaintScheme();
  EXPECT_EQ(Balance(), 400000 - 600);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Hopr0001"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 0);
}

TEST_F(PaintShopTest, QuickTapsPreviewTheLatestScheme) {
  WriteFile(Fleet({{"loco", "Loco0001"}}, 1, 1));
  LoadPaintShop();
  depot_->SelectSRV(0);
  paint_->LoadCurrentPaintSchemesUI();
  paint_->SelectSRVPaintScheme(1);
  paint_->SelectSRVPaintScheme(2);
  Frames(4);
  EXPECT_EQ(ShownTexture(), "liveries/green");
  EXPECT_EQ(paint_->draftScheme(), 2);
  paint_->BuySelectedPaintScheme();
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_PaintScheme_Loco0001"), 2);
}

TEST_F(PaintShopTest, AModelWithoutSchemesGivesAnEmptyListAndOneWarning) {
  Write("templates/hopper.json", Vehicle("hopper", R"("srvID": "hopper", "PaintScheme": {"ref": "hopper"})",
                                         R"(, {"type": "Ostrevan.Kestrune.SRV_PaintScheme"})"));
  WriteFile(Fleet({{"loco", "Loco0001"}, {"hopper", "Hopr0001"}}, 2, 2));
  LoadPaintShop();
  auto warnings = [&] {
    int n = 0;
    for (const auto& e : log_->entries) n += e.message.find("No paint schemes") != std::string::npos;
    return n;
  };
  depot_->SelectSRV(1);
  paint_->LoadCurrentPaintSchemesUI();
  Frames(2);
  // One from the panel's list and one from the hopper on show, each once.
  EXPECT_EQ(warnings(), 2);
  for (int i = 0; i < 3; ++i) {
    depot_->SelectSRV(0);
    depot_->SelectSRV(1);
    paint_->LoadCurrentPaintSchemesUI();
    paint_->SelectSRVPaintScheme(0);
    paint_->BuySelectedPaintScheme();
    Frames(2);
  }
  EXPECT_TRUE(paint_->entries().empty());
  EXPECT_EQ(Balance(), 400000);
  EXPECT_EQ(warnings(), 2);
}

}  // namespace
