// The loader panel, the pipes it works, the whole-train checks that close
// it, and the loader trigger with its prompt.
#include <string>
#include <vector>

#include "depot/srv_paint_scheme.h"
#include "driving/cameras_manager.h"
#include "driving/ui_object_manager.h"
#include "economy/cargo_types_icons.h"
#include "freight/cargo_loader_trigger.h"
#include "freight/intermodal_crane.h"
#include "freight_fixture.h"

namespace freighttest {
namespace {

using engine::Vector3;

constexpr float kDt = 0.05f;  // s per frame

// Tests that use the panel, prompt or cameras call Scene first, because the pointers below are
// null until then. Loaders, cars and pipes can be built without it, as the pipe speed test does.
class PanelTest : public FreightTest {
 protected:
  engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    return engine::CreateGameObject(name, parent);
  }
  engine::Text* Label(const std::string& name, engine::Transform* parent) {
    return Child(name, parent)->AddComponent<engine::Text>();
  }

  // The panel with every control, the prompt, the camera rig and the alert
  // panels, all wired before they wake; and the scene's cargo icons.
  void Scene(bool icons = true) {
    engine::GameObject* ui = engine::CreateGameObject("Loader Panel");
    ui->SetActive(false);
    engine::Transform* t = ui->transform();
    panel_ = ui->AddComponent<CargoFillerUI>();
    panel_->objUI = Child("Root", t);
    engine::Transform* root = panel_->objUI->transform();
    panel_->fill = Child("Fill", root)->AddComponent<engine::Image>();
    panel_->txtName = Label("Name", root);
    panel_->txtCargoType = Label("Cargo", root);
    panel_->imgCargoType = Child("Cargo Icon", root)->AddComponent<engine::RawImage>();
    panel_->txt_Button = Label("Hold Caption", root);
    panel_->objUIJobDone = Child("Done", root);
    panel_->imgCarIcon = Child("Car Icon", root)->AddComponent<engine::RawImage>();
    panel_->objLoadButton = Child("Hold", root);
    panel_->objHasPipes = Child("Pipes", root);
    panel_->objConnectPipesButton = Child("Connect", panel_->objHasPipes->transform());
    panel_->txtConnectPipeText = Label("Connect Caption", panel_->objConnectPipesButton->transform());
    panel_->tglAuto = Child("Auto", root)->AddComponent<engine::Toggle>();
    // The toggle starts off, so a loader opened through the panel works in hold mode unless a test
    // switches it on.
    panel_->tglAuto->isOn = false;
    panel_->objUI->SetActive(false);

    engine::GameObject* promptObject = engine::CreateGameObject("Prompt");
    prompt_ = promptObject->AddComponent<CargoLoaderTriggerUI>();
    prompt_->objUI = Child("Prompt Root", promptObject->transform());
    prompt_->txtInfo = Label("Info", prompt_->objUI->transform());
    prompt_->objUI->SetActive(false);

    engine::GameObject* rig = engine::CreateGameObject("Cameras");
    rig->SetActive(false);
    cameras_ = rig->AddComponent<CamerasManager>();
    cameras_->camRoot = Child("Camera Root", rig->transform());
    // The orbit camera is left active and the cab camera is switched off below. Tests read
    // cameras[0] to tell whether the driving view is showing or a loader's camera has replaced it.
    cameras_->cameras = {Child("Orbit", cameras_->camRoot->transform()), Child("Cab", cameras_->camRoot->transform())};
    cameras_->cameras[1]->SetActive(false);
    cameras_->cabCam = 1;  // the second is the cab camera
    rig->SetActive(true);

    engine::GameObject* alerts = engine::CreateGameObject("Alerts");
    alerts->SetActive(false);
    alertPanels_ = alerts->AddComponent<UI_ObjectManager>();
    alertPanels_->obj_ui3DButtons = Child("World Icons", alerts->transform());
    alertPanels_->obj_cameraButton = Child("Camera Button", alerts->transform());
    alerts->SetActive(true);

    if (icons) {
      engine::GameObject* table = engine::CreateGameObject("Icons");
      table->SetActive(false);
      auto* cargoIcons = table->AddComponent<CargoTypesIcons>();
      // Both entries are for coal with different addresses, so a lookup that ran on to the last
      // match would show the wrong icon.
      cargoIcons->icons.resize(2);
      cargoIcons->icons[0].type = CargoType::Coal;
      cargoIcons->icons[0].icon.address = "icons/coal";
      cargoIcons->icons[1].type = CargoType::Coal;
      cargoIcons->icons[1].icon.address = "icons/coal-second";
      table->SetActive(true);
    }
    // The panel wakes last, when the prompt, the cameras, the alert panels and the icon table
    // already exist.
    ui->SetActive(true);
  }

  // A driven locomotive and cars of the given fills, one train on a track.
  std::vector<WagonCargo*> Train(const std::vector<float>& fills) {
    // Builds the train from front to back: the locomotive at 300, then cars at 280, 260 and so on.
    // Each new car is linked to the vehicle at the end of the list before it is added, so srv_B
    // leads towards the rear and srv_F towards the front.
    Manager();
    SplineReference* track = Section("Track", 400);
    SplineRailwayVehicle* loco = Vehicle("Loco", true);
    loco->SetupSRV(track, 300, false);
    std::vector<SplineRailwayVehicle*> all{loco};
    std::vector<WagonCargo*> cars;
    for (size_t i = 0; i < fills.size(); ++i) {
      WagonCargo* car = Car("Car " + std::to_string(i), {CargoType::Coal}, 100, fills[i]);
      VehicleOf(car)->SetupSRV(track, 280 - 20.0f * static_cast<float>(i), false);
      all.back()->srv_B = VehicleOf(car);
      VehicleOf(car)->srv_F = all.back();
      all.push_back(VehicleOf(car));
      cars.push_back(car);
    }
    SplineTrainsManager::instance->AddSRV(all);
    // The whole-train checks find the train through this locomotive; with it cleared they both
    // fail.
    SplineTrainsInput::Instance->targetLocomotive = loco;
    return cars;
  }

  // Adds a connector to the loader with one pipe for each given position. The object is inactive
  // until the pipes are placed and listed, so it wakes knowing them. These positions are also
  // where the pipes return when they disconnect. An empty list makes a connector that has nothing
  // to connect.
  CargoFiller_PipeConnector* Pipes(CargoFiller* loader, std::vector<Vector3> ends) {
    engine::GameObject* go = Child("Pipe Connector", loader->transform());
    go->SetActive(false);
    auto* pipes = go->AddComponent<CargoFiller_PipeConnector>();
    for (size_t i = 0; i < ends.size(); ++i) {
      engine::GameObject* end = Child("Pipe " + std::to_string(i), go->transform());
      end->transform()->SetPosition(ends[i]);
      pipes->pipes.emplace_back(end->transform());
    }
    go->SetActive(true);
    loader->pipeConnector = pipes;
    return pipes;
  }

  // The points are children of the car and so move with it. Their order matters, because points
  // choose pipes one after another and a pipe already taken is not free for the next.
  static void PipePoints(WagonCargo* car, std::vector<Vector3> points) {
    for (size_t i = 0; i < points.size(); ++i) {
      engine::GameObject* p = engine::CreateGameObject("Pipe Point " + std::to_string(i), car->transform());
      p->transform()->SetPosition(points[i]);
      car->unloadPipePoses.emplace_back(p->transform());
    }
  }

  // Reads the object's own switch and ignores its parents, so a button can count as shown while
  // the panel root around it is hidden.
  bool Shown(const engine::Ref<engine::GameObject>& go) const { return go->activeSelf(); }

  CargoFillerUI* panel_ = nullptr;
  CargoLoaderTriggerUI* prompt_ = nullptr;
  CamerasManager* cameras_ = nullptr;
  UI_ObjectManager* alertPanels_ = nullptr;
};

TEST_F(PanelTest, OpeningShowsTheIndustryTheCargoAndTheCarUnderTheLoader) {
  Scene();
  CargoFiller* unloader = Loader(false);
  unloader->virCam = Child("Station Camera", unloader->transform());
  unloader->virCam->SetActive(false);
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0.375f);
  auto* livery = car->gameObject()->AddComponent<SRV_PaintScheme>();
  livery->profiles.resize(1);
  livery->profiles[0].ui.address = "liveries/hopper";
  VehicleOf(car)->PaintScheme = livery;
  Frames(1, kDt);

  // This one call activates the loader, fills in the captions, and swaps the driving camera and
  // the world buttons for the station camera. ExitFiller below has to undo all of it.
  panel_->SetTargetFiller(unloader);
  EXPECT_TRUE(unloader->isActive);
  EXPECT_TRUE(Shown(panel_->objUI));
  EXPECT_EQ(panel_->txtName->text, "Power Station");
  EXPECT_EQ(panel_->txtCargoType->text, "Coal");
  EXPECT_EQ(panel_->imgCargoType->texture.address, "icons/coal");  // the first entry for the type
  EXPECT_EQ(panel_->txt_Button->text, "Hold To Unload");
  EXPECT_FALSE(Shown(panel_->objHasPipes));
  EXPECT_TRUE(unloader->virCam->activeSelf());
  EXPECT_FALSE(cameras_->cameras[0]->activeSelf());
  EXPECT_FALSE(Shown(alertPanels_->obj_ui3DButtons));
  EXPECT_FALSE(Shown(alertPanels_->obj_cameraButton));

  // The cargo name set on opening lasts until the panel's first update, which turns the same label
  // into the fill readout, a dash when there is no car.
  Frames(1, kDt);  // no car yet
  EXPECT_EQ(panel_->txtCargoType->text, " - ");
  EXPECT_EQ(panel_->fill->fillAmount, 0);
  EXPECT_FALSE(panel_->imgCarIcon->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(panel_->objLoadButton));

  Enter(unloader, car);
  Frames(1, kDt);
  // The percentage is cut, not rounded: 0.375 gives 37.5 and shows 37%, and 0.999 below shows 99%.
  // The bar takes the fill itself, and 0.375 is exact in binary, so it can be compared with plain
  // equality.
  EXPECT_EQ(panel_->txtCargoType->text, "37%");
  EXPECT_EQ(panel_->fill->fillAmount, 0.375f);
  EXPECT_EQ(panel_->imgCarIcon->texture.address, "liveries/hopper");
  EXPECT_TRUE(panel_->imgCarIcon->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(panel_->objLoadButton));
  EXPECT_FALSE(Shown(panel_->objUIJobDone));

  car->SetCargoAmount(0.999f);
  Frames(1, kDt);
  EXPECT_EQ(panel_->txtCargoType->text, "99%");
  car->SetCargoAmount(0);
  Frames(2, kDt);  // the panel may run before the loader sees it in a frame
  EXPECT_TRUE(Shown(panel_->objUIJobDone));
  EXPECT_FALSE(Shown(panel_->objLoadButton));  // nothing left to drain

  panel_->ExitFiller();
  EXPECT_FALSE(Shown(panel_->objUI));
  EXPECT_FALSE(panel_->targetFiller);
  EXPECT_FALSE(unloader->isActive);
  EXPECT_FALSE(unloader->virCam->activeSelf());
  EXPECT_TRUE(cameras_->cameras[0]->activeSelf());
  EXPECT_TRUE(Shown(alertPanels_->obj_ui3DButtons));
  panel_->ExitFiller();  // closed already: nothing
}

TEST_F(PanelTest, WithoutACargoIconTableThePanelWarnsOnceAndShowsNoIcon) {
  Scene(false);
  CargoFiller* a = Loader(true, CargoType::Coal, false);
  CargoFiller* b = Loader(false, static_cast<CargoType>(12));
  Frames(1, kDt);
  panel_->SetTargetFiller(a);
  // Closing and opening again asks for an icon a second time, now for another cargo type. The
  // single warning at the end covers both requests.
  panel_->ExitFiller();
  panel_->SetTargetFiller(b);
  EXPECT_TRUE(panel_->imgCargoType->texture.empty());
  EXPECT_EQ(panel_->txtCargoType->text, "12");  // an unknown type shows its number
  EXPECT_EQ(Warnings("no cargo icons"), 1u);
}

TEST_F(PanelTest, OpeningAnotherLoaderClosesThePreviousFirst) {
  Scene();
  CargoFiller* mine = Loader(true, CargoType::Coal, false);
  CargoFiller* station = Loader(false);
  Frames(1, kDt);
  panel_->SetTargetFiller(mine);
  panel_->SetTargetFiller(station);
  EXPECT_FALSE(mine->isActive);
  EXPECT_TRUE(station->isActive);
  EXPECT_EQ(panel_->targetFiller.get(), station);
  // Ten frames are 0.5 s, well past the 0.2 s after which a closed loader clears itself, so a late
  // effect on the second loader would show here.
  Frames(10, kDt);  // the first one's deactivation must not touch the second
  EXPECT_TRUE(station->isActive);
  panel_->SetTargetFiller(station);  // the same again: it stays open
  EXPECT_TRUE(station->isActive);
  // A null loader is ignored and does not close the panel; closing goes through ExitFiller.
  panel_->SetTargetFiller(nullptr);
  EXPECT_EQ(panel_->targetFiller.get(), station);
}

TEST_F(PanelTest, TheAutomaticToggleDrivesTheLoader) {
  Scene();
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  Frames(1, kDt);
  // The toggle is switched on before the panel has a loader, so opening must pass its state on.
  // Switching it off afterwards tests the other path, a change that reaches the loader while the
  // panel is open.
  panel_->tglAuto->SetIsOn(true);
  panel_->SetTargetFiller(loader);
  EXPECT_TRUE(loader->autoFill);
  panel_->tglAuto->SetIsOn(false);
  EXPECT_FALSE(loader->autoFill);
}

TEST_F(PanelTest, WholeTrainChecks) {
  Scene();
  // One car at 0.99 is enough to make the train neither full nor empty. The locomotive belongs to
  // the train as well and does not keep the full check from passing once the third car reaches 1.
  std::vector<WagonCargo*> cars = Train({1, 1, 0.99f});
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  Frames(1, kDt);
  panel_->SetTargetFiller(loader);
  EXPECT_FALSE(panel_->CheckIfTrainIsFull(true));
  EXPECT_FALSE(panel_->CheckIfTrainIsEmpty(true));
  EXPECT_TRUE(panel_->targetFiller);
  cars[2]->SetCargoAmount(1);
  // The argument says whether a passed check also closes the panel: false just gives the answer,
  // true closes it and brings the driving camera back. A failed check leaves the panel open either
  // way.
  EXPECT_TRUE(panel_->CheckIfTrainIsFull(false));
  EXPECT_TRUE(panel_->targetFiller);
  EXPECT_TRUE(panel_->CheckIfTrainIsFull(true));
  EXPECT_FALSE(panel_->targetFiller);
  EXPECT_TRUE(cameras_->cameras[0]->activeSelf());

  // Without a driven locomotive both checks fail and the panel stays.
  panel_->SetTargetFiller(loader);
  SplineTrainsInput::Instance->targetLocomotive = nullptr;
  EXPECT_FALSE(panel_->CheckIfTrainIsFull(true));
  EXPECT_FALSE(panel_->CheckIfTrainIsEmpty(true));
  EXPECT_TRUE(panel_->targetFiller);
}

TEST_F(PanelTest, TheHoldButtonChecksTheTrainOnceASecondAndClosesTheDonePanel) {
  Scene();
  std::vector<WagonCargo*> cars = Train({1, 1});
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  loader->exitWhenLoaded = true;
  loader->exitWhenUnLoaded = true;  // only the full-train check is made
  Frames(1, kDt);
  panel_->SetTargetFiller(loader);
  Enter(loader, cars[1]);
  // The train is already full, so the outcome hangs on the timing alone. Three quick presses must
  // share one pending check, and a check for each press would log the message more than once.
  for (int i = 0; i < 3; ++i) {
    panel_->SetFilling(true);
    panel_->SetFilling(false);
  }
  Frames(2, kDt);
  EXPECT_TRUE(panel_->targetFiller);  // the check waits a second
  // With the two frames before, this makes 22 frames or 1.1 s, just past the one second wait.
  Frames(20, kDt);
  EXPECT_FALSE(panel_->targetFiller);
  EXPECT_EQ(Infos("Train Fully Loaded"), 1u);
  EXPECT_EQ(Infos("Train Fully UnLoaded"), 0u);
  // The prompt's zone, had there been one, is left disarmed.
}

TEST_F(PanelTest, PipesConnectOnlyToAStandingCarAndFillingWaitsForThem) {
  Scene();
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  CargoFiller_PipeConnector* pipes = Pipes(loader, {{0, 5, -3}, {0, 5, 3}, {0, 5, 9}});
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
  // The points are listed in the opposite order to their pipes. Point (0, 3, 2) is 1 along z from
  // pipe 1, 5 from pipe 0 and 7 from pipe 2, so it takes pipe 1. Point (0, 3, -4) is then 1 from
  // pipe 0. Pairing by index would swap the two.
  PipePoints(car, {{0, 3, 2}, {0, 3, -4}});
  Frames(1, kDt);
  panel_->tglAuto->SetIsOn(true);
  panel_->SetTargetFiller(loader);
  EXPECT_TRUE(Shown(panel_->objHasPipes));
  Enter(loader, car);
  // A creeping car still counts as standing, as 0.05 m/s is below the 0.1 m/s limit for
  // connecting.
  VehicleOf(car)->velocity = 0.05f;
  Frames(3, kDt);
  EXPECT_EQ(car->cargoFill, 0);  // automatic, but the pipes are not on
  EXPECT_FALSE(Shown(panel_->objLoadButton));
  EXPECT_TRUE(Shown(panel_->objConnectPipesButton));

  panel_->ConnectPipes();
  EXPECT_TRUE(pipes->connected);
  EXPECT_EQ(panel_->txtConnectPipeText->text, "Disconnect Pipes");
  // Each point takes its nearest free pipe; the third stays where it was.
  EXPECT_EQ(pipes->pipes[1]->position(), (Vector3{0, 3, 2}));
  EXPECT_EQ(pipes->pipes[0]->position(), (Vector3{0, 3, -4}));
  EXPECT_EQ(pipes->pipes[2]->position(), (Vector3{0, 5, 9}));
  // Nobody holds the button here. The automatic mode set before opening starts to fill as soon as
  // the pipes are on.
  Frames(2, kDt);
  EXPECT_GT(car->cargoFill, 0);

  // Moving off at 0.11 m/s: pipes off at the end of that frame, both
  // buttons hidden, filling stopped.
  VehicleOf(car)->velocity = -0.11f;
  Frames(1, kDt);
  EXPECT_FALSE(pipes->connected);
  // The pipe goes back to the place it had when the connector woke and does not stay at the car's
  // point.
  EXPECT_EQ(pipes->pipes[1]->position(), (Vector3{0, 5, 3}));
  EXPECT_FALSE(Shown(panel_->objLoadButton));
  EXPECT_FALSE(Shown(panel_->objConnectPipesButton));
}

TEST_F(PanelTest, PipeSpeedLimits) {
  struct Case {
    float speed;  // m/s
    bool connects;
    bool staysAfterMoving;  // connected, then moving at this speed
  };
  // The sign of the speed does not matter, and the two limits meet at 0.1 m/s. Connecting needs
  // less than 0.1 and a connected pipe comes off above 0.1, so at exactly 0.1 a car cannot be
  // connected but stays connected. At 0.05 both hold, at 0.11 and 0.2 neither does.
  const Case cases[] = {{-0.05f, true, true}, {-0.2f, false, false}, {0.1f, false, true}, {0.11f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::Engine::Get().Reset();
    CargoFiller* loader = Loader(true, CargoType::Coal, false);
    CargoFiller_PipeConnector* pipes = Pipes(loader, {{0, 5, 0}});
    WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
    PipePoints(car, {{0, 3, 0}});
    Frames(1, kDt);
    // There is no panel in this test and no car enters the loader, so the connector is given its
    // car by hand.
    pipes->wagon = car;
    VehicleOf(car)->velocity = c.speed;
    pipes->ConnectPipes();
    EXPECT_EQ(pipes->connected, c.connects);
    // The car is stopped so that the pipes can go on whatever the first attempt gave. In the 0.05
    // case they are on already, and the second call must leave them on, not toggle them.
    VehicleOf(car)->velocity = 0;
    pipes->ConnectPipes();
    ASSERT_TRUE(pipes->connected);
    VehicleOf(car)->velocity = c.speed;
    Frames(1, kDt);
    EXPECT_EQ(pipes->connected, c.staysAfterMoving);
  }
}

TEST_F(PanelTest, APipeConnectorWithoutPipesConnectsNothingAndSaysSoOnce) {
  Scene();
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  CargoFiller_PipeConnector* pipes = Pipes(loader, {});
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
  PipePoints(car, {{0, 3, 0}});
  Frames(1, kDt);
  panel_->SetTargetFiller(loader);
  Enter(loader, car);
  // The request is made through the panel and again through the loader. Both must come to nothing,
  // and together with the frames that follow they may log just one warning.
  panel_->ConnectPipes();
  loader->ConnectPipes();
  EXPECT_FALSE(pipes->connected);
  Frames(3, kDt);
  // Holding the button does not get round the missing pipes: a loader with a connector moves no
  // cargo until it is connected.
  panel_->SetFilling(true);
  Frames(3, kDt);
  EXPECT_EQ(car->cargoFill, 0);
  EXPECT_EQ(Warnings("no pipes"), 1u);
  panel_->ExitFiller();
  // Six frames are 0.3 s, so the loader's delayed clearing after 0.2 s also runs with an empty
  // pipe list.
  Frames(6, kDt);
}

TEST_F(PanelTest, AFullCarUnderConnectedPipesDisconnectsThem) {
  Scene();
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  CargoFiller_PipeConnector* pipes = Pipes(loader, {{0, 5, 0}});
  // One step moves 0.02, so 0.99 would become 1.01 and is cut to exactly 1 in the first filling
  // frame. The remaining frames let the loader see the full car and take the pipes off.
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0.99f);
  PipePoints(car, {{0, 3, 0}});
  Frames(1, kDt);
  panel_->SetTargetFiller(loader);
  Enter(loader, car);
  panel_->ConnectPipes();
  panel_->SetFilling(true);
  Frames(3, kDt);
  EXPECT_EQ(car->cargoFill, 1);
  EXPECT_FALSE(pipes->connected);
  EXPECT_EQ(panel_->txtConnectPipeText->text, "Connect Pipes");
}

class TriggerTest : public PanelTest {
 protected:
  // A zone on a track, tied to `loader`, with a camera and a marker; the
  // car stands on the same track further back.
  CargoLoaderTrigger* Zone(CargoFiller* loader) {
    engine::GameObject* go = engine::CreateGameObject("Zone");
    go->SetActive(false);
    // The box is 30 long and stands at z 100, so a car at z 0 is well outside it and one moved to
    // z 100 is inside.
    go->transform()->SetPosition({0, 0, 100});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 6, 30};
    go->AddComponent<engine::MeshRenderer>();
    auto* zone = go->AddComponent<CargoLoaderTrigger>();
    zone->targetCargoFiller = loader;
    zone->virCam = Child("Zone Camera", go->transform());
    zone->virCam->SetActive(false);
    go->SetActive(true);
    return zone;
  }
  // A frozen body that the game moves, as the trains' cars are.
  WagonCargo* MovableCar(Vector3 at) {
    WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 1);
    // The car is taken out of the scene while it gets its body and its place, and comes back with
    // its vehicle component already disabled. Otherwise that component could act on a car that has
    // no track.
    car->gameObject()->SetActive(false);
    car->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
    car->transform()->SetPosition(at);
    VehicleOf(car)->SetEnabled(false);  // off the track: the test moves it
    car->gameObject()->SetActive(true);
    return car;
  }
};

TEST_F(TriggerTest, AVehicleBringsUpThePromptAndTheZoneCameraAndThePanelDisarmsTheZone) {
  Scene();
  CargoFiller* loader = Loader(false);
  CargoLoaderTrigger* zone = Zone(loader);
  WagonCargo* car = MovableCar({0, 0, 0});
  Frames(1, kDt);
  EXPECT_TRUE(zone->isActive);
  car->transform()->SetPosition({0, 0, 100});
  // Moving the transform does not raise the prompt by itself; frames have to run for the zone to
  // notice the car.
  Frames(2, kDt);
  EXPECT_TRUE(Shown(prompt_->objUI));
  EXPECT_EQ(prompt_->txtInfo->text, "Power Station");
  EXPECT_TRUE(zone->virCam->activeSelf());

  // The button hands over from prompt to panel: the prompt hides and marks itself as loading, the
  // zone's object is switched off, and the panel opens on the zone's loader.
  prompt_->BtnActivate();
  EXPECT_TRUE(prompt_->isLoading);
  EXPECT_FALSE(Shown(prompt_->objUI));
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  EXPECT_EQ(panel_->targetFiller.get(), loader);

  panel_->ExitFiller();  // the train still stands in the zone
  EXPECT_FALSE(prompt_->isLoading);
  // The zone's object is back but stays disarmed with its marker hidden. If it came back armed,
  // the train still standing in it would bring the prompt up again straight after the panel
  // closed.
  EXPECT_TRUE(zone->gameObject()->activeSelf());
  EXPECT_FALSE(zone->isActive);
  EXPECT_FALSE(zone->GetComponent<engine::MeshRenderer>()->enabled());
  // Eighty frames are 4 s, longer than the 3 s wait. The zone is still disarmed, so the wait runs
  // from the car's leaving and not from the closing of the panel.
  Frames(80, kDt);
  EXPECT_FALSE(zone->isActive);

  car->transform()->SetPosition({0, 0, 0});
  // One second after leaving is too early. The 50 frames below bring it to 3.5 s, past the wait,
  // and the zone arms again and shows its marker.
  Frames(20, kDt);
  EXPECT_FALSE(zone->isActive);  // 3 s after it left
  Frames(50, kDt);
  EXPECT_TRUE(zone->isActive);
  EXPECT_TRUE(zone->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(TriggerTest, NoPromptOrCameraWhileAPanelFromThePromptIsOpen) {
  Scene();
  CargoFiller* loader = Loader(false);
  CargoLoaderTrigger* zone = Zone(loader);
  WagonCargo* car = MovableCar({0, 0, 0});
  Frames(1, kDt);
  // The flag is set by hand in place of pressing the prompt's button, which would also switch the
  // zone off. The zone is therefore still there when the car enters, and the flag alone must hold
  // back both prompt and camera.
  prompt_->isLoading = true;
  car->transform()->SetPosition({0, 0, 100});
  Frames(2, kDt);
  EXPECT_FALSE(Shown(prompt_->objUI));
  EXPECT_FALSE(zone->virCam->activeSelf());
}

TEST_F(TriggerTest, AZoneOffersItsLoaderBeforeItsCrane) {
  Scene();
  engine::GameObject* ui = engine::CreateGameObject("Crane Panel");
  auto* cranePanel = ui->AddComponent<IntermodalCraneUI>();
  engine::GameObject* terminal = engine::CreateGameObject("Terminal");
  auto* industry = terminal->AddComponent<FactoryInfo>();
  industry->factoryName = "Container Terminal";
  auto* crane = terminal->AddComponent<IntermodalCrane>();
  crane->factoryInfo = industry;
  CargoFiller* loader = Loader(false);
  CargoLoaderTrigger* zone = Zone(loader);
  // Both targets are set from here on. The description and the activation must agree on the
  // loader, or the player would read one industry's name and open the other's panel.
  zone->targetIntermodalCrane = crane;
  Frames(1, kDt);
  EXPECT_EQ(zone->GetDescription(), "Power Station");
  zone->Activate();
  EXPECT_EQ(panel_->targetFiller.get(), loader);
  EXPECT_FALSE(cranePanel->targetIntermodalCrane);

  // Clearing the targets one at a time walks down the order: first the loader, then the crane, and
  // with neither left an empty description.
  zone->targetCargoFiller = nullptr;
  EXPECT_EQ(zone->GetDescription(), "Container Terminal");
  zone->Activate();
  EXPECT_EQ(cranePanel->targetIntermodalCrane.get(), crane);
  zone->targetIntermodalCrane = nullptr;
  EXPECT_EQ(zone->GetDescription(), "");
}

}  // namespace
}  // namespace freighttest
