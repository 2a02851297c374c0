// Renaming a vehicle in the depot: a designation already used is refused,
// the panel checks the selected vehicle's own name as taken, typed text is
// limited and shown escaped.
#include <string>

#include "depot/depot_fixture.h"
#include "depot/designation_text.h"
#include "depot/inventory_designation_changer.h"
#include "platform/store/prefs.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::DepotTest;
using Ostrevan::Kestrune::testing::Fleet;
using engine::PlayerPrefs;

namespace {

class Renaming : public DepotTest {
 protected:
  void SetUp() override {
    DepotTest::SetUp();
    WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
    PlayerPrefs::SetString("SRV_Designation_Loco0001", "1");
    PlayerPrefs::SetString("SRV_Designation_Loco0002", "2");
    LoadDepot();
    changer_ = Find("Canvas/Rename")->GetComponent<InventoryDesignationChanger>();
    input_ = Find("Canvas/Rename/Input")->GetComponent<engine::InputField>();
  }
  bool OkShown() const { return Active("Canvas/Rename/OK"); }
  bool TakenShown() const { return Active("Canvas/Rename/Taken"); }

  InventoryDesignationChanger* changer_ = nullptr;
  engine::InputField* input_ = nullptr;
};

TEST_F(Renaming, ThePanelOpensWithTheVehiclesOwnDesignationReportedAsTaken) {
  depot_->SelectSRV(1);
  changer_->ShowPanel();
  EXPECT_EQ(TextOf("Canvas/Rename/Original"), "Original Designatio : 2");
  EXPECT_EQ(input_->text(), "2");
  EXPECT_TRUE(changer_->Exists());
  EXPECT_TRUE(TakenShown());
  EXPECT_FALSE(OkShown());
  // Opened again on the same vehicle, the field's text does not change and
  // raises nothing, yet the check still holds.
  input_->SetText("9");
  input_->SetTextWithoutNotify("2");
  changer_->ShowPanel();
  EXPECT_TRUE(changer_->Exists());
  EXPECT_FALSE(OkShown());
}

TEST_F(Renaming, TypingADesignationOfAnotherVehicleHidesTheConfirmButtonAndConfirmDoesNothing) {
  depot_->SelectSRV(1);
  changer_->ShowPanel();
  input_->SetText("1");
  EXPECT_TRUE(TakenShown());
  EXPECT_FALSE(OkShown());
  changer_->ChangeDesignation();
  EXPECT_EQ(depot_->allOwnedSRVs[1].designation(), "2");
  // An empty designation is taken too: the railcar has none.
  input_->SetText("");
  EXPECT_TRUE(changer_->Exists());
  input_->SetText("12");
  EXPECT_FALSE(TakenShown());
  EXPECT_TRUE(OkShown());
  ASSERT_TRUE(engine::ui::Tap(Find("Canvas/Rename/OK")));
  EXPECT_EQ(depot_->allOwnedSRVs[1].designation(), "12");
  // The file was rewritten from the owned list, in order.
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(file.data.sRVObjects->size(), 3u);
  EXPECT_EQ((*file.data.sRVObjects)[1].uniqePrefID, "Loco0002");
}

TEST_F(Renaming, ACheckIsCaseSensitiveAndRepeatedAtConfirm) {
  depot_->SelectSRV(0);
  changer_->ShowPanel();
  input_->SetText("x");
  EXPECT_FALSE(changer_->Exists());
  // Another vehicle takes the name after the last keystroke.
  depot_->allOwnedSRVs[1].designation("x");
  changer_->ChangeDesignation();
  EXPECT_EQ(depot_->allOwnedSRVs[0].designation(), "1");
  input_->SetText("X");
  EXPECT_FALSE(changer_->Exists());
  changer_->ChangeDesignation();
  EXPECT_EQ(depot_->allOwnedSRVs[0].designation(), "X");
}

TEST_F(Renaming, TypedDesignationsAreCutToTheLimitAndShownEscaped) {
  depot_->SelectSRV(0);
  changer_->ShowPanel();
  input_->SetText("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(input_->text(), "ABCDEFGHIJKL");
  input_->SetText("<size=99>Ä");
  changer_->ChangeDesignation();
  EXPECT_EQ(depot_->allOwnedSRVs[0].designation(), "<size=99>Ä");
  depot_->BuildUI();
  depot_->SelectSRV(0);
  EXPECT_EQ(TextOf("Canvas/Preview/Title"), "<noparse><</noparse>size=99>Ä | GM-12");
  Frames(1);
  EXPECT_EQ(ButtonText(Buttons("Canvas/Engines")[0]), "Engine: <noparse><</noparse>size=99>Ä");

  EXPECT_EQ(LimitDesignation("ÄÖÜäöüßABCDEFGH"), "ÄÖÜäöüßABCDE");
  EXPECT_EQ(LimitDesignation("short"), "short");
  EXPECT_EQ(ShownDesignation("a<b>c"), "a<noparse><</noparse>b>c");
}

}  // namespace
