// The depot's horn panel: a button per horn of the selected locomotive's
// model, the tick on its stored choice, the test button, and a railcar,
// which has no horn.
#include <string>

#include "depot/fleet_table.h"
#include "depot/service_fixture.h"
#include "driving/loco_horn_ui.h"
#include "driving/train_horn.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune::testing {
namespace {

using engine::PlayerPrefs;

class HornPanelTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
    LoadService();
    depot_->SelectSRV(0);  // the player taps the first locomotive's button
    Frames(1);  // the preview starts, its horn playing its vehicle's choice
    panel_ = engine::FindObjectOfType<LocoHornUI>();
    ASSERT_NE(panel_, nullptr);
  }

  // Opens the panel and lays its buttons out one below the other, as the
  // scene's layout would.
  void Open() {
    panel_->Setuo();
    float y = 0;
    for (const auto& button : panel_->Buttons()) {
      button->transform()->SetPosition({0, y, 0});
      y -= 40;
    }
  }
  // The button the tick stands on; -1 for none.
  int Ticked() const {
    const engine::Vector3 tick = panel_->uiTick->transform()->position();
    for (size_t i = 0; i < panel_->Buttons().size(); ++i)
      if (panel_->Buttons()[i]->transform()->position().y == tick.y) return static_cast<int>(i);
    return -1;
  }
  static std::string Label(const engine::Button* button) {
    return button->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
  }
  int Warnings() const {
    int n = 0;
    for (const auto& e : log_->entries) n += e.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
  }

  LocoHornUI* panel_ = nullptr;
};

TEST_F(HornPanelTest, EachHornOfTheModelGetsAButtonAndATapStoresItForTheSelectedVehicle) {
  Open();
  ASSERT_EQ(panel_->Buttons().size(), 3u);
  EXPECT_EQ(Label(panel_->Buttons()[0].get()), "Low");
  EXPECT_EQ(Label(panel_->Buttons()[1].get()), "Mid");
  EXPECT_EQ(Label(panel_->Buttons()[2].get()), "High");
  ASSERT_EQ(panel_->targetLoco.get(), depot_->GetCurrentSceneSRV()->trainHorn.get());
  Frames(1);
  EXPECT_EQ(Ticked(), 2);  // nothing stored: the model's default horn

  ASSERT_TRUE(engine::ui::Tap(panel_->Buttons()[1]->gameObject()));
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_Loco0001", -1), 1);
  EXPECT_EQ(panel_->targetLoco->hornLoop->clip.address, "horns/mid");
  EXPECT_TRUE(panel_->targetLoco->hornLoop->isPlaying());
  EXPECT_EQ(Ticked(), 2);  // the tick moves in the next after-frame hook
  Frames(1);
  EXPECT_EQ(Ticked(), 1);

  // A rebuild leaves only the new buttons.
  Open();
  Frames(1);
  EXPECT_EQ(Find("Horns/List")->transform()->children().size(), 3u);
}

TEST_F(HornPanelTest, AChoiceForOneOfTwoLocomotivesOfAModelLeavesTheOthersAlone) {
  Open();
  panel_->SelectHorn(0);
  depot_->SelectSRV(1);  // the shared preview now carries the second's id
  Open();
  Frames(1);
  EXPECT_EQ(Ticked(), 2);  // the second's own choice, its default
  // The loop still holds the clip chosen last, until this one chooses.
  EXPECT_EQ(panel_->targetLoco->hornLoop->clip.address, "horns/low");
  engine::ui::Tap(panel_->Buttons()[1]->gameObject());
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_Loco0002", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_LocoHorn_Loco0001", -1), 0);
}

TEST_F(HornPanelTest, TheTestButtonSoundsTheHornWhileHeld) {
  Open();
  Frames(1);
  TrainHorn* horn = panel_->targetLoco.get();
  panel_->SetHonkTest(true);
  EXPECT_TRUE(horn->On);
  Frames(60);
  EXPECT_GT(horn->hornLoop->volume, 0.9f);
  panel_->SetHonkTest(false);
  EXPECT_FALSE(horn->On);
  Frames(240);
  EXPECT_LT(horn->hornLoop->volume, 0.01f);
}

TEST_F(HornPanelTest, AStoredChoiceThatNamesNoButtonLeavesTheTickWhereItIs) {
  Open();
  Frames(1);
  ASSERT_EQ(Ticked(), 2);
  PlayerPrefs::SetInt("SRV_LocoHorn_Loco0001", 9);
  Frames(1);
  EXPECT_EQ(Ticked(), 2);
}

TEST_F(HornPanelTest, ARailcarHasNoHornAndThePanelSaysSoOnce) {
  Open();
  ASSERT_EQ(panel_->Buttons().size(), 3u);
  depot_->SelectSRV(2);  // the hopper
  log_->entries.clear();
  Open();
  EXPECT_TRUE(panel_->Buttons().empty());
  EXPECT_EQ(panel_->targetLoco.get(), nullptr);
  EXPECT_EQ(Warnings(), 1);
  // The panel's other operations and its after-frame hook have nothing to act on.
  panel_->SelectHorn(0);
  panel_->SetHonkTest(true);
  Frames(5);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(Find("Horns/List")->transform()->children().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_LocoHorn_Hopr0001"));
}

}  // namespace
}  // namespace Ostrevan::Kestrune::testing
