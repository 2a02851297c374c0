// The camera rig: which virtual camera is live, how the stages place it,
// how noise and impulses shake it, and how the brain moves the world camera.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "expect_near.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/media/camera_rig.h"
#include "platform/ui/input.h"

using namespace engine;

namespace {

// Runs the rig from virtual cameras to the world camera. `VirtualCamera::Live` picks one camera by
// priority and order of activation; its body, aim and noise stages work out a pose in
// `UpdateCameraState`, and the `CameraBrain` copies that pose and the lens to the `Camera` on its
// own object, each frame or when asked. Impulses reach the picture through a listener on the live
// camera. The live choice is shared by all cameras in the engine, so the order in which a test
// creates and activates them decides what it sees.
class CameraRig : public enginetest::EngineTest {
 protected:
  VirtualCamera* Virtual(const char* name, int priority) {
    auto* c = CreateGameObject(name)->AddComponent<VirtualCamera>();
    c->priority = priority;
    return c;
  }
};

using enginetest::ExpectNear;

TEST_F(CameraRig, HighestPriorityIsLiveAndAmongEqualsTheLastActivated) {
  VirtualCamera* a = Virtual("A", 10);
  VirtualCamera* b = Virtual("B", 10);
  VirtualCamera* high = Virtual("High", 20);
  EXPECT_EQ(VirtualCamera::Live(), high);
  high->gameObject()->SetActive(false);
  EXPECT_EQ(VirtualCamera::Live(), b);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);  // activated again: now the newest of the equals
  EXPECT_EQ(VirtualCamera::Live(), a);
  // Disabling the component takes the camera out just as switching off its object does.
  a->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(), b);
  // With High inactive, A disabled and B gone after the frame, no camera is left and `Live` gives
  // null.
  Destroy(b->gameObject());
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(), nullptr);
}

TEST_F(CameraRig, BrainPlacesTheWorldCameraAtTheLiveCameraWithItsLens) {
  GameObject* eye = CreateGameObject("Main Camera");
  auto* camera = eye->AddComponent<Camera>();
  auto* brain = eye->AddComponent<CameraBrain>();
  GameObject* target = CreateGameObject("Loco");
  target->transform()->SetPosition({100, 0, 50});
  target->transform()->SetEulerAngles({0, 90, 0});  // heading +x

  VirtualCamera* chase = Virtual("Chase", 10);
  chase->body = VirtualCameraBody::Transposer;
  // The offset turns with the target: a heading of 90 degrees takes (0, 5, -10) to (-10, 5, 0),
  // and adding (100, 0, 50) gives the (90, 5, 50) expected below.
  chase->followOffset = {0, 5, -10};
  chase->follow = target->transform();
  chase->lookAt = target->transform();
  chase->lens.fieldOfView = 45;
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), chase);
  ExpectNear(eye->transform()->position(), {90, 5, 50});  // behind the heading, turned with it
  // From (90, 5, 50) to the target at (100, 0, 50) is (10, -5, 0).
  ExpectNear(eye->transform()->forward(), (Vector3{10, -5, 0}).normalized());
  EXPECT_EQ(camera->fieldOfView, 45);

  // A cut is instant: the newly live camera's pose in the same frame.
  VirtualCamera* still = Virtual("Still", 10);
  // Still has Chase's priority and wins as the newer. With no aim stage it keeps its own rotation.
  still->aim = VirtualCameraAim::DoNothing;
  still->transform()->SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), still);
  ExpectNear(eye->transform()->position(), {1, 2, 3});
  // The first camera to go live counts as a cut too: nothing to Chase, then Chase to Still.
  EXPECT_EQ(brain->cuts, 2);

  // Set to update by hand, it waits to be asked.
  brain->updateMethod = BrainUpdateMethod::ManualUpdate;
  still->transform()->SetPosition({7, 7, 7});
  Frames(1);
  ExpectNear(eye->transform()->position(), {1, 2, 3});
  brain->ManualUpdate();
  ExpectNear(eye->transform()->position(), {7, 7, 7});
}

TEST_F(CameraRig, AxesTurnByInputWithinTheirMaximumSpeed) {
  VirtualCamera* pov = Virtual("Cab", 10);
  pov->aim = VirtualCameraAim::POV;
  ASSERT_EQ(pov->GetPOV(), &pov->pov);
  EXPECT_EQ(pov->GetOrbitalFollow(), nullptr);  // not its body
  pov->pov.horizontalAxis.inputAxisName = "Mouse X";
  pov->pov.horizontalAxis.maxSpeed = 20;
  pov->pov.verticalAxis.inputAxisName = "Mouse Y";
  pov->pov.verticalAxis.maxSpeed = 100;
  // The turn is input x speed x time: across 5 x 20 x 0.5 = 50, up 100 x 100 x 0.5 = 5000, which
  // the range cuts to 70.
  Input::MoveMouse({50, 1000});  // axis values 5 and 100 for this frame
  pov->UpdateCameraState(0.5f);
  EXPECT_NEAR(pov->pov.horizontalAxis.value, 50, 1e-3f);
  EXPECT_EQ(pov->pov.verticalAxis.value, 70);  // clamped to its range

  // No frame has been stepped since the mouse moved, so the input is still there; it is the speed
  // of 0 that holds the value at 50.
  pov->pov.horizontalAxis.maxSpeed = 0;  // the player may no longer turn it
  pov->UpdateCameraState(0.5f);
  EXPECT_NEAR(pov->pov.horizontalAxis.value, 50, 1e-3f);

  AxisState yaw;  // wraps round -180..180
  yaw.Turn(1, 0.7f);
  // -150 is a turn of 210 carried past the top of the range: 210 - 360.
  EXPECT_NEAR(yaw.value, -150, 1e-3f);
}

TEST_F(CameraRig, OrbitCameraBlendsItsRigsAndShakesByTheirNoise) {
  auto* orbit = CreateGameObject("Orbit")->AddComponent<FreeLookCamera>();
  GameObject* target = CreateGameObject("Loco");
  orbit->follow = target->transform();
  orbit->lookAt = target->transform();
  EXPECT_EQ(orbit->xAxis.maxSpeed, 300);
  EXPECT_EQ(orbit->yAxis.maxSpeed, 2);
  orbit->yAxis.value = 0.5f;  // the middle rig alone
  orbit->xAxis.value = 90;    // a quarter round: from behind (-z) to the target's -x side
  // A step of 0 s places the camera from the axis values just set, with no time for input to turn
  // them.
  orbit->UpdateCameraState(0);
  // The target stands at the origin unturned, so behind it is (0, height, -radius); 90 degrees
  // about y takes that to (-radius, height, 0).
  ExpectNear(orbit->statePosition, {-orbit->middleRig.radius, orbit->middleRig.height, 0});
  // 0.5 is the middle rig and 1 the top one, so at 0.75 the height is the mean of the two.
  orbit->yAxis.value = 0.75f;  // halfway to the top rig
  orbit->UpdateCameraState(0);
  EXPECT_NEAR(orbit->statePosition.y, (orbit->middleRig.height + orbit->topRig.height) / 2, 1e-3f);

  // The rigs are numbered 0 to 2, and an index past them gives null.
  ASSERT_NE(orbit->GetRigNoise(2), nullptr);
  EXPECT_EQ(orbit->GetRigNoise(3), nullptr);
  for (int i = 0; i < 3; ++i) orbit->GetRigNoise(i)->amplitudeGain = 0;
  orbit->UpdateCameraState(0.1f);
  // Zero tolerance: a gain of 0 must remove the noise entirely, not just make it small.
  ExpectNear(orbit->NoiseOffset(), {0, 0, 0}, 0);
  for (int i = 0; i < 3; ++i) orbit->GetRigNoise(i)->amplitudeGain = 1;
  orbit->UpdateCameraState(0.1f);
  EXPECT_GT(orbit->NoiseOffset().magnitude(), 0);
  // The frequency gain is how fast the wobble runs.
  NoiseStage slow, fast;
  fast.frequencyGain = 3;
  slow.Advance(0.05f);
  fast.Advance(0.05f);
  EXPECT_NEAR(fast.phase, 3 * slow.phase, 1e-4f);
}

TEST_F(CameraRig, AnImpulseShakesListeningCamerasAndDiesAway) {
  GameObject* eye = CreateGameObject("Main Camera");
  eye->AddComponent<CameraBrain>();
  VirtualCamera* still = Virtual("Still", 10);
  still->aim = VirtualCameraAim::DoNothing;
  auto* listener = still->gameObject()->AddComponent<ImpulseListener>();
  auto* source = CreateGameObject("Impulse")->AddComponent<ImpulseSource>();
  // One frame before the impulse shows the resting position that the later offsets are measured
  // from.
  Frames(1);
  ExpectNear(eye->transform()->position(), {0, 0, 0});

  source->GenerateImpulse({0.4f, 0, 0});
  EXPECT_EQ(source->impulsesEmitted, 1);
  ExpectNear(source->lastVelocity, {0.4f, 0, 0});
  // 15 frames of 1/60 s make 0.25 s; the peak is 0.4 x 0.5 / 3.1416, about 0.064.
  Frames(15);  // 0.25 s of the 0.5 s: the furthest out, velocity x duration / pi
  ExpectNear(eye->transform()->position(), {0.4f * 0.5f / Mathf::PI, 0, 0}, 2e-3f);
  // The gain is read anew as the camera is placed, so 0 hides a shake that is still under way.
  listener->gain = 0;
  Frames(1);
  ExpectNear(eye->transform()->position(), {0, 0, 0});
  listener->gain = 1;
  // 15 + 1 + 30 frames come to about 0.77 s, past the 0.5 s duration, and the displacement must
  // then be exactly zero.
  Frames(30);  // over
  ExpectNear(listener->Displacement(), {0, 0, 0}, 0);
}

TEST_F(CameraRig, StagesComeFromSceneData) {
  Write("s.json", R"({"objects": [
    {"name": "Loco"},
    {"name": "Orbit", "components": [{"type": "Cameras.FreeLookCamera", "fields": {
      "priority": 12, "follow": {"ref": "Loco"}, "lookAt": {"ref": "Loco"},
      "topRig": {"height": 20, "radius": 5, "noise": {"frequencyGain": 2}},
      "xAxis": {"maxSpeed": 0, "inputAxisName": "Mouse X"}, "yAxis": {"value": 1}}},
      {"type": "Cameras.ImpulseListener", "fields": {"gain": 2}}]},
    {"name": "Yard", "components": [{"type": "Cameras.VirtualCamera", "fields": {
      "body": "OrbitalTransposer", "orbitalFollow": {"horizontalAxis": {"maxSpeed": 30}},
      "lens": {"fieldOfView": 35, "nearClipPlane": 0.1}}}]},
    {"name": "Main Camera", "components": [{"type": "Rendering.Camera"},
      {"type": "Cameras.CameraBrain", "fields": {"updateMethod": "ManualUpdate"}}]},
    {"name": "Impulse", "components": [{"type": "Cameras.ImpulseSource", "fields": {"duration": 0.2}}]}
  ]})");
  Load("s.json");
  auto* orbit = FindGameObject("Orbit")->GetComponent<FreeLookCamera>();
  EXPECT_EQ(orbit->topRig.height, 20);
  // Index 0 is the top rig, whose nested `noise` object set this gain.
  EXPECT_EQ(orbit->GetRigNoise(0)->frequencyGain, 2);
  EXPECT_EQ(orbit->xAxis.inputAxisName, "Mouse X");
  auto* yard = FindGameObject("Yard")->GetComponent<VirtualCamera>();
  // The stage is handed out because the data chose `OrbitalTransposer` as the body; with another
  // body the getter gives null.
  ASSERT_NE(yard->GetOrbitalFollow(), nullptr);
  EXPECT_EQ(yard->GetOrbitalFollow()->horizontalAxis.maxSpeed, 30);
  EXPECT_EQ(yard->lens.nearClipPlane, 0.1f);
  // Yard comes later in the scene and would win a tie, so Orbit is live by its priority of 12.
  EXPECT_EQ(VirtualCamera::Live(), orbit);
  auto* brain = FindGameObject("Main Camera")->GetComponent<CameraBrain>();
  EXPECT_EQ(brain->updateMethod, BrainUpdateMethod::ManualUpdate);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);  // not asked yet
  brain->ManualUpdate();
  // A `yAxis` value of 1 is the top rig alone: height 20 and radius 5 behind Loco at the origin.
  // The tolerance is wide because this rig's noise is left on.
  ExpectNear(FindGameObject("Main Camera")->transform()->position(), {0, 20, -5}, 0.2f);
}

}  // namespace
