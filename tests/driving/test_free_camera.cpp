// The free camera: looking by drag, flying by joystick, buttons and keys,
// sliding along walls, riding on what lies below it.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/free_move_camera.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/engine_fixture.h"
#include "platform/expect_near.h"
#include "platform/media/camera_rig.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

class FreeCamera : public enginetest::DeviceTest {
 protected:
  // The camera 20 m up, looking north, with a joystick; nothing started yet.
  void Make(PlatformKind platform = PlatformKind::Android) {
    Device().platform = platform;
    GameObject* go = CreateGameObject("Free Camera");
    go->transform()->SetPosition({0, 20, 0});
    virtualCamera_ = go->AddComponent<VirtualCamera>();
    stick_ = CreateGameObject("Joystick")->AddComponent<Joystick>();
    free_ = go->AddComponent<FreeMoveCamera>();
    free_->cam = virtualCamera_;
    free_->camTransform = go->transform();
    free_->objJoystick = stick_->gameObject();
    free_->joystick = stick_;
    free_->allowRotate = false;
  }
  GameObject* Box(const char* name, Vector3 position, Vector3 size) {
    GameObject* go = CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  Vector3 Position() const { return free_->camTransform->position(); }

  VirtualCamera* virtualCamera_ = nullptr;
  Joystick* stick_ = nullptr;
  FreeMoveCamera* free_ = nullptr;
};

using enginetest::ExpectNear;

TEST_F(FreeCamera, FliesAtTheStoredSpeedWithTheJoystick) {
  PlayerPrefs::SetInt("Settings-FreeCamSpeed", 100);
  Make();
  stick_->SetAxes(0, 1);
  Frames(1);  // starts, then flies a frame
  EXPECT_EQ(free_->Speed, 100);
  Vector3 start = Position();
  Frames(30);
  EXPECT_NEAR(Position().z - start.z, 50, 0.01f);  // 100 m/s for half a second
  EXPECT_NEAR(Position().y, 20, 1e-4f);

  // Up and down held together go down.
  stick_->SetAxes(0, 0);
  free_->SetUp(true);
  free_->SetDown(true);
  start = Position();
  Frames(6);
  EXPECT_NEAR(Position().y - start.y, -10, 0.01f);
  // Switched off, the joystick goes with it; on again, back.
  free_->gameObject()->SetActive(false);
  EXPECT_FALSE(stick_->gameObject()->activeSelf());
  free_->gameObject()->SetActive(true);
  EXPECT_TRUE(stick_->gameObject()->activeSelf());
}

TEST_F(FreeCamera, EditorKeysFlyAndEOutweighsQ) {
  Make(PlatformKind::Editor);
  Frames(1);
  free_->Speed = 10;
  Input::PressKey(KeyCode::D);
  Input::PressKey(KeyCode::E);
  Input::PressKey(KeyCode::Q);
  Vector3 start = Position();
  Frames(60);
  ExpectNear(Position() - start, {10, 10, 0}, 0.05f);
}

TEST_F(FreeCamera, SlidesAlongAWallAndStopsInACorner) {
  Make();
  Box("Wall", {0, 20, 6}, {40, 40, 2});  // faces south at z = 5
  free_->camTransform->SetPosition({0, 20, 3});
  Frames(1);
  free_->Speed = 6;
  free_->camTransform->SetRotation(Quaternion::Euler(0, 45, 0));  // north-east, into the wall
  stick_->SetAxes(0, 1);
  Frames(30);
  EXPECT_NEAR(Position().z, 3, 1e-3f) << "the part into the wall is gone";
  EXPECT_NEAR(Position().x, 3 * std::sqrt(0.5f), 0.01f) << "the part along it stays";

  Box("Side", {6, 20, 0}, {2, 40, 40});  // faces west at x = 5
  free_->camTransform->SetPosition({3, 20, 3});
  Frames(120);
  const Vector3 cornered = Position();
  EXPECT_LT(cornered.x, 5);
  EXPECT_LT(cornered.z, 5);
  Frames(30);
  ExpectNear(Position(), cornered, 1e-4f);
}

TEST_F(FreeCamera, RidesAMovingRoofLeavesItAndNeverGoesWithIt) {
  Make();
  GameObject* train = Box("Train", {0, 17, 0}, {3, 2, 20});  // roof at 18 m, 2 m below
  Frames(1);
  EXPECT_EQ(free_->ridden(), train->transform());
  EXPECT_EQ(free_->camTransform->parent(), nullptr) << "riding does not parent";
  for (int i = 0; i < 30; ++i) {
    train->transform()->SetPosition(train->transform()->position() + Vector3{0, 0, 0.5f});
    Frames(1);
  }
  EXPECT_NEAR(Position().z, 15, 1e-3f);

  // Locked, it keeps riding wherever it flies.
  free_->ToggleTargetLock();
  free_->camTransform->SetPosition({100, 20, 0});
  Frames(1);
  EXPECT_EQ(free_->ridden(), train->transform());
  free_->ToggleTargetLock();
  Frames(1);
  EXPECT_EQ(free_->ridden(), nullptr) << "nothing within 6 m below";

  // Back on the roof, the roof goes (a wreck cleared away): the camera stays.
  free_->camTransform->SetPosition(train->transform()->position() + Vector3{0, 3, 0});
  Frames(1);
  ASSERT_EQ(free_->ridden(), train->transform());
  const Vector3 before = Position();
  Destroy(train);
  Frames(2);
  ASSERT_TRUE(free_->camTransform) << "the free camera went with the ridden object";
  EXPECT_EQ(free_->ridden(), nullptr);
  ExpectNear(Position(), before);
}

TEST_F(FreeCamera, ATriggerBelowStartsNoRide) {
  Make();
  GameObject* zone = Box("Zone", {0, 17, 0}, {10, 2, 10});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Frames(2);
  EXPECT_EQ(free_->ridden(), nullptr);
}

TEST_F(FreeCamera, TurnsByTheDragInPixelsWhateverTheFrameTime) {
  Make();
  free_->mouseSensitivity = 0.002f;
  virtualCamera_->lens.fieldOfView = 60;
  Frames(1);
  Input::TouchDown(0, {500, 500});
  free_->AllowRotate(true);
  Input::MoveTouch(0, {510, 500});
  Frames(1, 1.0f / 10);
  EXPECT_NEAR(free_->camTransform->eulerAngles().y, 1.2f, 1e-3f);
  Input::MoveTouch(0, {520, 500});
  Frames(1, 1.0f / 120);
  EXPECT_NEAR(free_->camTransform->eulerAngles().y, 2.4f, 1e-3f);
  // Looking with a finger that has gone is skipped; flying goes on.
  Input::TouchUp(0);
  Frames(2);
  stick_->SetAxes(0, 1);
  Frames(1);
  EXPECT_NEAR(free_->camTransform->eulerAngles().y, 2.4f, 1e-3f);
  EXPECT_GT(free_->direction.magnitude(), 0.9f);
}

TEST_F(FreeCamera, LookingByHandEndsTheLookAtAndTheToggleBringsItBack) {
  Make(PlatformKind::DesktopPlayer);
  GameObject* loco = CreateGameObject("Loco");
  free_->targetLookAt = loco->transform();
  free_->ToggleTargetLookAt(true);
  EXPECT_EQ(virtualCamera_->lookAt.get(), loco->transform());
  free_->AllowRotate(true);
  EXPECT_EQ(virtualCamera_->lookAt.get(), nullptr);
  free_->ToggleTargetLookAt();
  EXPECT_EQ(virtualCamera_->lookAt.get(), loco->transform());
  free_->ToggleTargetLookAt();
  EXPECT_EQ(virtualCamera_->lookAt.get(), nullptr);
  // On a desktop the mouse looks.
  free_->mouseSensitivity = 0.01f;
  Frames(1);
  Input::SetMousePosition({0, 10});  // up 10 pixels: pitch up by 10 x 0.01 x 60 degrees
  Frames(1);
  EXPECT_NEAR(free_->camTransform->eulerAngles().x, 354, 1e-3f);
}

}  // namespace
