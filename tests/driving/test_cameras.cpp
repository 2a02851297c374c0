// The camera rig: stepping through the cameras, the cab camera in the cab,
// industry cameras, the coupling shake and the speed shake, and the small
// switches that allow or stop turning the view.
#include <string>
#include <vector>

#include "../track/track_fixture.h"
#include "driving/cam_rotate_by_touch.h"
#include "driving/camera_obj_rotator.h"
#include "driving/camera_shake_over_speed.h"
#include "driving/camera_update.h"
#include "driving/cameras_manager.h"
#include "driving/free_move_camera.h"
#include "driving/locomotive_cab_view.h"
#include "driving/snow_cam_follower.h"
#include "driving/vir_cam_orbital_allow_rotate.h"
#include "driving/vir_cam_orbital_allow_rotate_root.h"
#include "driving/vir_cam_pov_allow_rotate.h"
#include "platform/media/camera_rig.h"
#include "platform/ui/input.h"

namespace tracktest {
namespace {

// Builds camera rigs and view switches in code and checks which cameras are on, what they follow
// and how they shake. Rig makes the driving controls first and then a CamerasManager whose lists
// are filled by hand; Loco puts a locomotive on a line, with or without a cab. The rig tests hand
// the locomotive to the controls, through targetLocomotive or SetupLoco, and read the outcome from
// Shown, which gives one flag per camera in list order. The remaining tests create just the
// component they need and a camera for it to act on.
class Cameras : public TrackTest {
 protected:
  // A rig of `count` cameras under a root, the cab camera at `cabIndex`,
  // and the driving controls with no locomotive yet.
  void Rig(int count, int cabIndex) {
    Manager();
    input_ = SplineTrainsInput::Instance.get();
    engine::GameObject* go = engine::CreateGameObject("Cameras");
    root_ = engine::CreateGameObject("Root", go->transform());
    for (int i = 0; i < count; ++i) {
      engine::GameObject* cam = engine::CreateGameObject("Cam " + std::to_string(i), root_->transform());
      virtuals_.push_back(cam->AddComponent<engine::VirtualCamera>());
    }
    // The cab camera is one of the numbered cameras, and its transform is kept because the rig
    // moves it into the cab. objCabCam_ is a separate object that goes on and off with it.
    cabVirCam_ = virtuals_[static_cast<size_t>(cabIndex)]->transform();
    objCabCam_ = engine::CreateGameObject("Cab Camera Object", root_->transform());
    rig_ = go->AddComponent<CamerasManager>();
    rig_->camRoot = root_;
    // Both lists are filled in the same order, so that one index names the same camera in each;
    // cabCam and selectedCamera are such indices.
    for (auto* v : virtuals_) rig_->cameras.push_back(v->gameObject());
    for (auto* v : virtuals_) rig_->virtualCameras.push_back(v);
    rig_->cabCam = cabIndex;
    rig_->objCabCam = objCabCam_;
    rig_->objCabVirCam = cabVirCam_;
  }
  // A locomotive, with a cab (switched off, its camera point 2 m up) when asked.
  SplineRailwayVehicle* Loco(const std::string& name, bool withCab) {
    // The line is made once and shared by the locomotives of a test. After an engine reset the
    // pointer must be cleared, or the next locomotive would be set on a section that is gone.
    if (!line_) line_ = Section("Line", 1000);
    SplineRailwayVehicle* loco = Vehicle(name, true);
    loco->SetupSRV(line_, 500, false);
    if (withCab) {
      engine::GameObject* cab = engine::CreateGameObject("Cab", loco->transform());
      auto* view = cab->AddComponent<LocomotiveCabView>();
      engine::GameObject* point = engine::CreateGameObject("Cam Pos", cab->transform());
      point->transform()->SetLocalPosition({0, 2, 0});
      view->camPos = point->transform();
      // The cab starts switched off, so that entering it is seen as a change.
      cab->SetActive(false);
      loco->cabView = view;
    }
    return loco;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> on;
    // This reads the camera's own switch and not its parent's, so the root object does not
    // influence the flags.
    for (auto* v : virtuals_) on.push_back(v->gameObject()->activeSelf());
    return on;
  }

  SplineTrainsInput* input_ = nullptr;
  SplineReference* line_ = nullptr;
  CamerasManager* rig_ = nullptr;
  engine::GameObject* root_ = nullptr;
  engine::GameObject* objCabCam_ = nullptr;
  engine::Transform* cabVirCam_ = nullptr;
  std::vector<engine::VirtualCamera*> virtuals_;
};

TEST_F(Cameras, TheCameraButtonStepsRoundAndWraps) {
  Rig(3, 1);
  SplineRailwayVehicle* loco = Loco("Loco", true);
  Frames(1);
  rig_->ChangeCamera();  // no locomotive yet: nothing is switched
  // The index and the switches are separate things: the index reads 1 here while the three cameras
  // all stay on.
  EXPECT_EQ(rig_->selectedCamera, 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));

  input_->targetLocomotive = loco;
  // Setting the index and applying it gives a known start, from which the presses go 0, 1, 2 and
  // back to 0.
  rig_->selectedCamera = 0;
  rig_->ApplyCameras();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  rig_->ChangeCamera();  // the cab camera: into the cab
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(objCabCam_->activeSelf());
  EXPECT_TRUE(loco->cabView->gameObject()->activeSelf());
  // The cab camera becomes a child of the cab's camera point with no offset, so it sits at the
  // point and rides along with the locomotive.
  EXPECT_EQ(cabVirCam_->parent(), loco->cabView->camPos.get());
  EXPECT_EQ(cabVirCam_->localPosition(), engine::Vector3::zero());
  rig_->ChangeCamera();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(objCabCam_->activeSelf());
  EXPECT_FALSE(loco->cabView->gameObject()->activeSelf());
  rig_->ChangeCamera();  // past the last: the first
  EXPECT_EQ(rig_->selectedCamera, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

// Without a cab the cab camera is passed over: to the camera after it, or
// to camera 0 when it is the last.
TEST_F(Cameras, ALocomotiveWithoutACabSkipsTheCabCamera) {
  struct Case {
    int count, cab, from;
    int expected;
  };
  // From 0 the next camera is cab camera 1, so the step goes on to 2. From 1 the next is cab
  // camera 2, the last, so the step ends at 0. From 2 the wrap reaches cab camera 0 and goes on to
  // 1.
  for (const Case& c : {Case{3, 1, 0, 2}, Case{3, 2, 1, 0}, Case{3, 0, 2, 1}}) {
    SCOPED_TRACE("cab camera " + std::to_string(c.cab) + " from " + std::to_string(c.from));
    // The reset takes the previous case's objects away, so the pointers kept in the fixture are
    // cleared too. Rig appends to virtuals_, and old entries left there would end up in the new
    // rig's lists.
    engine::Engine::Get().Reset();
    virtuals_.clear();
    line_ = nullptr;
    Rig(c.count, c.cab);
    input_->targetLocomotive = Loco("Loco", false);
    rig_->selectedCamera = c.from;
    rig_->ChangeCamera();
    EXPECT_EQ(rig_->selectedCamera, c.expected);
    std::vector<bool> want(static_cast<size_t>(c.count), false);
    want[static_cast<size_t>(c.expected)] = true;
    EXPECT_EQ(Shown(), want);
  }
}

TEST_F(Cameras, HandingOverALocomotivePointsEveryCameraAtItAndSelectsTheFirst) {
  Rig(3, 0);  // with the cab camera first, a cabless locomotive gets camera 1
  auto* free = engine::CreateGameObject("Free")->AddComponent<FreeMoveCamera>();
  rig_->freeCam = free;
  SplineRailwayVehicle* cabless = Loco("Cabless", false);
  SplineRailwayVehicle* cabbed = Loco("Cabbed", true);
  Frames(1);
  // Starting from camera 2 shows that a hand-over chooses a camera anew and does not keep the
  // current one.
  rig_->selectedCamera = 2;
  input_->SetupLoco(cabless);
  EXPECT_EQ(rig_->selectedCamera, 1);
  EXPECT_EQ(free->targetLookAt.get(), cabless->transform());
  for (auto* v : virtuals_) {
    EXPECT_EQ(v->follow.get(), cabless->transform());
    EXPECT_EQ(v->lookAt.get(), cabless->transform());
  }
  // With a cab present camera 0 is allowed again, and the cab camera is hung on the new
  // locomotive's camera point.
  input_->SetupLoco(cabbed);
  EXPECT_EQ(rig_->selectedCamera, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(cabVirCam_->parent(), cabbed->cabView->camPos.get());
}

TEST_F(Cameras, AnIndustryCameraTakesTheViewAndGivesItBack) {
  Rig(2, 1);
  input_->targetLocomotive = Loco("Loco", true);
  engine::GameObject* eye = engine::CreateGameObject("Main Camera");
  auto* brain = eye->AddComponent<engine::CameraBrain>();
  auto industry = [](const char* name) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->AddComponent<engine::VirtualCamera>();
    // Industry cameras start switched off, so that the brain cannot pick one before the rig is
    // asked to show it.
    go->SetActive(false);
    return go;
  };
  engine::GameObject* mine = industry("Mine Camera");
  engine::GameObject* station = industry("Station Camera");
  Frames(1);
  rig_->ActivateNormalCameras();  // before any industry camera: nothing
  // The locomotive was set before the first frame, and camera 0 alone is on; in the button test,
  // without a locomotive, that first frame left every camera on.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));

  rig_->SetCustomCamera(mine);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(mine->activeSelf());
  // The brain chooses its camera when it updates, so a frame must pass between a switch and the
  // question which camera is live.
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), mine->GetComponent<engine::VirtualCamera>());
  // Another industry's camera: the first one is switched off, not left on.
  rig_->SetCustomCamera(station);
  EXPECT_FALSE(mine->activeSelf());
  EXPECT_TRUE(station->activeSelf());

  // The root is switched off by hand to show that the way back turns it on as well as the selected
  // camera.
  root_->SetActive(false);
  rig_->ActivateNormalCameras();
  EXPECT_FALSE(station->activeSelf());
  EXPECT_TRUE(root_->activeSelf());
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), virtuals_[0]);
  rig_->ActivateNormalCameras();  // again: the same switches
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));

  // The camera button while an industry camera shows: the newly switched on
  // camera is the newest of equals, so the brain shows it.
  rig_->SetCustomCamera(mine);
  rig_->ChangeCamera();
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), virtuals_[1]);
}

TEST_F(Cameras, ACouplingKickIsLimitedAndLogged) {
  Rig(1, 0);
  auto* source = engine::CreateGameObject("Impulse")->AddComponent<engine::ImpulseSource>();
  rig_->impulseSource = source;
  struct Case {
    engine::Vector3 in, out;
  };
  // The length of a kick is capped at 0.4 and its direction kept: {0, 3, 4} has length 5, so it is
  // scaled by 0.08 to {0, 0.24, 0.32}. A kick of 0.3 is below the cap and passes unchanged, and a
  // zero kick stays zero.
  for (const Case& c : {Case{{1, 0, 0}, {0.4f, 0, 0}}, Case{{0.3f, 0, 0}, {0.3f, 0, 0}},
                        Case{{0, 3, 4}, {0, 0.24f, 0.32f}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
    rig_->ImpulseCamera(c.in);
    EXPECT_NEAR(source->lastVelocity.x, c.out.x, 1e-6f);
    EXPECT_NEAR(source->lastVelocity.y, c.out.y, 1e-6f);
    EXPECT_NEAR(source->lastVelocity.z, c.out.z, 1e-6f);
  }
  // The zero kick is emitted and logged like the others, which makes four of each.
  EXPECT_EQ(source->impulsesEmitted, 4);
  int logged = 0;
  for (const auto& e : log_->entries)
    if (e.message == "Camera Impulse" && e.level == engine::LogLevel::Info) ++logged;
  EXPECT_EQ(logged, 4);
  rig_->impulseSource = nullptr;
  rig_->ImpulseCamera({1, 0, 0});  // a rig without a source still takes the kick
  // The count goes up without a source too: four kicks before and this one make five.
  EXPECT_EQ(rig_->impulseCount, 5);
}

TEST_F(Cameras, TheOrbitShakesWithTheDrivenLocomotivesSpeed) {
  Manager();
  input_ = SplineTrainsInput::Instance.get();
  auto* orbit = engine::CreateGameObject("Orbit")->AddComponent<engine::FreeLookCamera>();
  auto* shake = engine::CreateGameObject("Shake")->AddComponent<CameraShakeOverSpeed>();
  shake->virtualCamera = orbit;
  // The tangents equal the slope between the two keys, (2.5 - 0.5) / 20 = 0.1, so the curve is a
  // straight line and a speed of 10 gives 0.5 + 10 * 0.1 = 1.5.
  shake->noiseOverVelocity = engine::AnimationCurve({{0, 0.5f, 0.1f, 0.1f}, {20, 2.5f, 0.1f, 0.1f}});
  Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(orbit->GetRigNoise(i)->frequencyGain, 1) << "no locomotive: unchanged";
  SplineRailwayVehicle* loco = Loco("Loco", false);
  input_->targetLocomotive = loco;
  loco->velocity = -10;  // backwards counts as fast
  Frames(1);
  // The velocity may change a little during the frame, so the expected gain is taken at the speed
  // as it stands now, and 1.5 is checked with some room.
  const float gain = shake->noiseOverVelocity.Evaluate(engine::Mathf::Abs(loco->velocity));
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(orbit->GetRigNoise(i)->frequencyGain, gain);
  EXPECT_NEAR(gain, 1.5f, 0.05f);
}

TEST_F(Cameras, TouchTurningIsAllowedAndStoppedBySwitches) {
  auto* orbit = engine::CreateGameObject("Orbit")->AddComponent<engine::FreeLookCamera>();
  auto* byTouch = engine::CreateGameObject("Touch")->AddComponent<CamRotateByTouch>();
  byTouch->virtualCamera = orbit;
  // Turning is stopped by a top speed of 0 on both axes, and allowed again by giving them 300 and
  // 2.
  byTouch->SetEnabled(false);
  EXPECT_EQ(orbit->xAxis.maxSpeed, 0);
  EXPECT_EQ(orbit->yAxis.maxSpeed, 0);
  byTouch->SetEnabled(true);
  EXPECT_EQ(orbit->xAxis.maxSpeed, 300);
  EXPECT_EQ(orbit->yAxis.maxSpeed, 2);

  auto* yard = engine::CreateGameObject("Yard")->AddComponent<engine::VirtualCamera>();
  yard->body = engine::VirtualCameraBody::OrbitalTransposer;
  auto* root = engine::CreateGameObject("Allow")->AddComponent<VirCamOrbitalAllowRotateRoot>();
  engine::GameObject* gate = engine::CreateGameObject("Gate");
  // Adding the component to a switched-off object holds back its wake until camera, root and speed
  // are set. Woken earlier, it would have no root to listen to.
  gate->SetActive(false);
  auto* orbital = gate->AddComponent<VirCamOrbitalAllowRotate>();
  orbital->VirtualCamera = yard;
  orbital->root = root;
  orbital->speed = 120;
  gate->SetActive(true);  // wakes and listens
  root->SetActive(false);
  // The root keeps the state and passes it on; the listener turns it into a top speed of 0 or of
  // its own 120.
  EXPECT_FALSE(root->IsActive);
  EXPECT_EQ(yard->orbitalFollow.horizontalAxis.maxSpeed, 0);
  root->SetActive(true);
  EXPECT_EQ(yard->orbitalFollow.horizontalAxis.maxSpeed, 120);

  auto* cab = engine::CreateGameObject("Cab")->AddComponent<engine::VirtualCamera>();
  cab->aim = engine::VirtualCameraAim::POV;
  auto* pov = engine::CreateGameObject("POV")->AddComponent<VirCamPOVAllowRotate>();
  pov->VirtualCamera = cab;
  pov->x_Speed = 90;
  pov->y_Speed = 45;
  Frames(1);
  pov->SetAllow(true);
  EXPECT_EQ(cab->pov.horizontalAxis.maxSpeed, 90);
  EXPECT_EQ(cab->pov.verticalAxis.maxSpeed, 45);
  pov->gameObject()->SetActive(false);
  pov->SetAllow(false);  // its object is off: nothing changes
  EXPECT_EQ(cab->pov.horizontalAxis.maxSpeed, 90);
  pov->gameObject()->SetActive(true);
  // The call refused while the object was off is made again, and now it stops both axes.
  pov->SetAllow(false);
  EXPECT_EQ(cab->pov.horizontalAxis.maxSpeed, 0);
  EXPECT_EQ(cab->pov.verticalAxis.maxSpeed, 0);
}

TEST_F(Cameras, TheObjectRotatorTurnsByOneFingerWithinItsTilt) {
  engine::GameObject* holder = engine::CreateGameObject("Holder");
  holder->transform()->SetLocalEulerAngles({-10, 30, 0});
  auto* rotator = holder->AddComponent<CameraObjRotator>();
  Frames(1);
  EXPECT_NEAR(holder->transform()->localEulerAngles().x, 350, 1e-3f) << "untouched while it may not turn";
  rotator->SetCanRotate(true);
  Frames(1);
  EXPECT_NEAR(holder->transform()->localEulerAngles().x, 45, 1e-3f) << "350 read as it is, clamped to maxX";
  engine::Input::TouchDown(0, {100, 100});
  // This frame lets the rotator see the finger go down at its first place, so that the next one
  // measures a move of 50 and 100.
  Frames(1);
  engine::Input::MoveTouch(0, {150, 200});  // 50 right, 100 up
  Frames(1, 0.5f);
  const engine::Vector3 angles = holder->transform()->localEulerAngles();
  // At a rate of 0.2 and a frame of half a second, 100 up takes 10 off the tilt, from 45 to 35,
  // and 50 to the right adds 5 to the turn, from 30 to 35.
  EXPECT_NEAR(angles.x, 45 - 100 * 0.2f * 0.5f, 1e-3f);
  EXPECT_NEAR(angles.y, 30 + 50 * 0.2f * 0.5f, 1e-3f);
}

TEST_F(Cameras, SnowStaysAtTheCameraAndTheBrainUpdatesWhenAsked) {
  engine::GameObject* eye = engine::CreateGameObject("Main Camera");
  auto* brain = eye->AddComponent<engine::CameraBrain>();
  // In manual mode the brain waits to be asked, so the eye reaches {4, 5, 6} through CameraUpdate.
  brain->updateMethod = engine::BrainUpdateMethod::ManualUpdate;
  auto* update = engine::CreateGameObject("Camera Update")->AddComponent<CameraUpdate>();
  update->brain = brain;
  auto* still = engine::CreateGameObject("Still")->AddComponent<engine::VirtualCamera>();
  still->transform()->SetPosition({4, 5, 6});
  auto* snow = engine::CreateGameObject("Snow")->AddComponent<SnowCamFollower>();
  snow->cam = eye->transform();
  // Two frames make the result independent of whether the snow or the camera updates first within
  // a frame.
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), still);
  EXPECT_EQ(eye->transform()->position(), (engine::Vector3{4, 5, 6}));
  EXPECT_EQ(snow->transform()->position(), (engine::Vector3{4, 5, 6}));
}

}  // namespace
}  // namespace tracktest
