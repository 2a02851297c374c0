// The region scene's freight: a hopper from the shipped template stands
// under the coal mine's loader and then under the power station's
// unloader; the player works both through the prompt, the industry icon
// and the loader panel, and the station pays the tons and counts them.
#include <string>

#include "economy/cargo_types_icons.h"
#include "economy/in_game_financials_manager.h"
#include "freight/cargo_loader_trigger.h"
#include "freight_fixture.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"

namespace freighttest {
namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class RegionFreight : public FreightTest {
 protected:
  void SetUp() override {
    FreightTest::SetUp();
    engine::Data::SetRoot(kData);
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
    Frames(2);
  }
  static engine::GameObject* Object(const std::string& path) {
    engine::GameObject* go = engine::runner::FindObject(path);
    EXPECT_TRUE(go) << path;
    return go;
  }
  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* go = Object(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static SplineReference* Section(const std::string& name) { return Get<SplineReference>("Track/" + name); }
  static std::string Text(const std::string& path) {
    const engine::Text* t = Get<engine::Text>(path);
    return t ? t->text : "(none)";
  }
};

TEST_F(RegionFreight, AHopperIsFilledAtTheMineAndPaidForAtThePowerStation) {
  CargoFiller* mine = Get<CargoFiller>("Coal Mine/Loader");
  CargoFiller* station = Get<CargoFiller>("Power Station/Loader");
  ASSERT_TRUE(mine && station);
  ASSERT_TRUE(CargoFillerUI::Instance && CargoLoaderTriggerUI::instance && CargoTypesIcons::instance);
  // Both loaders registered their industry icons at start.
  EXPECT_TRUE(engine::runner::FindObject("Industry Icon"));
  EXPECT_TRUE(engine::runner::FindObject("Industry Icon#2"));
  EXPECT_TRUE(mine->isActive == false && station->isActive == false);

  auto hopperTemplate = engine::LoadTemplate("templates/hopper.json");
  ASSERT_TRUE(hopperTemplate);
  engine::GameObject* go = engine::InstantiateTemplate(*hopperTemplate, {}, engine::Quaternion::identity());
  auto* hopper = go->GetComponent<SplineRailwayVehicle>();
  auto* cargo = go->GetComponent<WagonCargo>();
  ASSERT_TRUE(hopper && cargo);
  EXPECT_EQ(hopper->wagonCargoReference.get(), cargo);
  EXPECT_EQ(cargo->parentSRV.get(), hopper);
  EXPECT_FLOAT_EQ(hopper->weight, 30);
  Frames(1);
  SplineTrainsManager::instance->AddSRV({hopper});

  // Under the mine (140 m along the north straight): the prompt names it
  // and its zone's camera shows.
  hopper->SetupSRV(Section("Loop North"), 140, false);
  Frames(3);
  EXPECT_EQ(mine->targetWagon.get(), cargo);
  EXPECT_TRUE(Object("Freight UI/Loader Prompt/Prompt")->activeSelf());
  EXPECT_EQ(Text("Freight UI/Loader Prompt/Prompt/Info"), "Coal Mine");
  EXPECT_TRUE(Object("Coal Mine/Loader/Camera")->activeSelf());

  ASSERT_TRUE(engine::ui::Tap(Object("Freight UI/Loader Prompt/Prompt/Open")));
  EXPECT_EQ(CargoFillerUI::Instance->targetFiller.get(), mine);
  EXPECT_EQ(Text("Freight UI/Loader Panel/Panel/Name"), "Coal Mine");
  EXPECT_EQ(Text("Freight UI/Loader Panel/Panel/Hold/Caption"), "Hold To Load");
  EXPECT_EQ(Get<engine::RawImage>("Freight UI/Loader Panel/Panel/Cargo Icon")->texture.address, "Icons/Cargo_Coal");
  EXPECT_FALSE(Object("HUD/World Icons")->activeSelf());
  EXPECT_NEAR(Object("Coal Mine/Loader")->transform()->position().x - hopper->transform()->position().x, 0, 6);
  ASSERT_TRUE(engine::ui::Tap(Object("Freight UI/Loader Panel/Panel/Auto")));
  Frames(200);
  EXPECT_EQ(cargo->cargoFill, 1);
  EXPECT_FLOAT_EQ(hopper->weight, 100);
  EXPECT_EQ(Text("Freight UI/Loader Panel/Panel/Cargo"), "100%");
  EXPECT_TRUE(Object("Freight UI/Loader Panel/Panel/Done")->activeSelf());
  ASSERT_TRUE(engine::ui::Tap(Object("Freight UI/Loader Panel/Panel/Close")));
  EXPECT_FALSE(CargoFillerUI::Instance->targetFiller);
  EXPECT_TRUE(Object("HUD/World Icons")->activeSelf());

  // To the power station (100 m along the east straight), opened from its
  // icon this time; automatic mode is still on.
  const int balance = InGameFinancialsManager::BankBalance();
  hopper->SetupSRV(Section("Loop East"), 100, false);
  Frames(3);
  EXPECT_EQ(station->targetWagon.get(), cargo);
  ASSERT_TRUE(engine::ui::Tap(Object("Industry Icon#2")));
  EXPECT_EQ(CargoFillerUI::Instance->targetFiller.get(), station);
  EXPECT_EQ(Text("Freight UI/Loader Panel/Panel/Hold/Caption"), "Hold To Unload");
  Frames(200);
  EXPECT_EQ(cargo->cargoFill, 0);
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance + 70 * 100);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QVR_Kestrune Valley_Coal"), 70);
  // Leaving pays nothing more.
  hopper->SetupSRV(Section("Loop East"), 20, false);
  Frames(5);
  EXPECT_EQ(InGameFinancialsManager::BankBalance(), balance + 70 * 100);
  for (const auto& e : log_->entries) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace
}  // namespace freighttest
