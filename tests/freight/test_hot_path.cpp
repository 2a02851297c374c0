// A loader draining a car sets its fill, weight and load mesh and has the
// HUD rewrite its train summary and rows every frame: none of it may
// allocate.
#include <fstream>
#include <sstream>
#include <string>

#include "driving/ui_train_info.h"
#include "driving/ui_train_list_srv.h"
#include "economy/cargo_types_icons.h"
#include "freight_fixture.h"
#include "platform/data/template_library.h"
#include "runner/allocation_counter.h"
#include "shell/unit_system.h"

namespace freighttest {
namespace {

// The shipped row template, as the region scene uses it.
std::string ShippedRowTemplate() {
  // The path is built from the source tree, so the result does not depend on the working
  // directory. A file that cannot be opened gives an empty string here, not an error.
  std::ifstream in(std::string(KESTRUNE_SOURCE_DIR) + "/data/templates/ui_train_row.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HotPathTest : public FreightTest {};

TEST_F(HotPathTest, DrainingACarWithTheHudAndPanelOpenAllocatesNothing) {
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial);
    engine::Engine::Get().Reset();
    UnitSystem::SetUseImperialSystem(imperial);
    Write("templates/row.json", ShippedRowTemplate());
    engine::GameObject* canvas = engine::CreateGameObject("HUD");
    // The canvas stays inactive until its labels, row parent and row template are set, so the HUD
    // wakes with all of them in place.
    canvas->SetActive(false);
    engine::Transform* t = canvas->transform();
    auto* hud = canvas->AddComponent<UITrainInfo>();
    auto label = [&](const char* name) { return engine::CreateGameObject(name, t)->AddComponent<engine::Text>(); };
    hud->txtNumOfCars = label("Cars");
    hud->txtMenu_trainInfo = label("Summary");
    hud->tl_parent = engine::CreateGameObject("Rows", t)->AddComponent<engine::RectTransform>();
    hud->tl_prefab = engine::Template<UITrainListSRV>(engine::LoadTemplate("templates/row.json"));
    canvas->SetActive(true);
    engine::CreateGameObject("Controls")->AddComponent<SplineTrainsInput>();
    auto* manager = engine::CreateGameObject("Trains")->AddComponent<SplineTrainsManager>();

    engine::GameObject* panelObject = engine::CreateGameObject("Panel");
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<CargoFillerUI>();
    panel->txtCargoType = engine::CreateGameObject("Cargo", panelObject->transform())->AddComponent<engine::Text>();
    panel->fill = engine::CreateGameObject("Fill", panelObject->transform())->AddComponent<engine::Image>();
    panel->imgCarIcon = engine::CreateGameObject("Car", panelObject->transform())->AddComponent<engine::RawImage>();
    panelObject->SetActive(true);

    SplineReference* track = Section("Track", 400);
    SplineRailwayVehicle* loco = Vehicle("Loco", true);
    loco->SetupSRV(track, 300, false);
    std::vector<SplineRailwayVehicle*> all{loco};
    std::vector<WagonCargo*> cars;
    for (int i = 0; i < 3; ++i) {
      WagonCargo* car = Car("Hopper Car Number " + std::to_string(i), {CargoType::Coal}, 100, 1);
      VehicleOf(car)->SetupSRV(track, 280 - 20.0f * static_cast<float>(i), false);
      // The last vehicle in the list is the one ahead, so both links are made before the new car
      // is pushed. The cars stand at 280, 260 and 240 behind the locomotive at 300.
      all.back()->srv_B = VehicleOf(car);
      VehicleOf(car)->srv_F = all.back();
      all.push_back(VehicleOf(car));
      cars.push_back(car);
    }
    manager->AddSRV(all);
    hud->Setup(loco);
    ASSERT_EQ(hud->spawnedUISRVList.size(), 4u);

    CargoFiller* unloader = Loader(false);
    unloader->fillingFX = engine::CreateGameObject("FX")->AddComponent<engine::ParticleSystem>();
    Frames(1, 0.02f);
    panel->SetTargetFiller(unloader);
    Enter(unloader, cars[1]);
    unloader->SetFilling(true);
    Frames(2, 0.02f);  // every text has been written once at its full length

    // The two updates are called directly, so engine work in a whole frame is not counted. The
    // loader goes first and the panel then reads the fill it has just set. At 0.4 of a car per
    // second a 0.02 s step moves 0.008, so 32 steps drain about a quarter and the car does not run
    // empty on the way.
    const long before = runnertest::Allocations();
    for (int i = 0; i < 30; ++i) {
      unloader->Update();
      panel->Update();
    }
    EXPECT_EQ(runnertest::Allocations() - before, 0);
    EXPECT_LT(cars[1]->cargoFill, 1);
    EXPECT_GT(cars[1]->cargoFill, 0);
    // Row 0 is the locomotive, so row 2 belongs to cars[1], the car being drained. Finding its
    // cargo text shows that the zero above was not reached by rows that stayed blank.
    EXPECT_NE(hud->spawnedUISRVList[2]->txtInfo->text.find("Cargo: Coal"), std::string::npos);
  }
}

}  // namespace
}  // namespace freighttest
