// The camera rig's frame allocates nothing: the brain with its live camera,
// noise and a kick, and the free camera with its rays.
#include <gtest/gtest.h>

#include "driving/free_move_camera.h"
#include "platform/core/engine.h"
#include "platform/engine_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/camera_rig.h"
#include "platform/physics/physics.h"
#include "runner/allocation_counter.h"

namespace {

// Sets up a camera brain with five virtual cameras, a kick source and a free camera above a ground
// box, then runs 30 rounds by hand and expects no allocation in them. Creating objects and running
// the first frames comes before the count is taken. The last checks show that both cameras did
// real work.
class CameraHotPath : public enginetest::EngineTest {};

TEST_F(CameraHotPath, BrainAndFreeCameraFramesAllocateNothing) {
  engine::GameObject* eye = engine::CreateGameObject("Main Camera");
  eye->AddComponent<engine::Camera>();
  auto* brain = eye->AddComponent<engine::CameraBrain>();
  // In manual mode the loop calls the brain itself, so the count covers the rig and not a whole
  // engine frame.
  brain->updateMethod = engine::BrainUpdateMethod::ManualUpdate;
  engine::Transform* loco = engine::CreateGameObject("Loco")->transform();
  for (int i = 0; i < 4; ++i) engine::CreateGameObject("Idle")->AddComponent<engine::VirtualCamera>()->priority = 5;
  engine::GameObject* orbit = engine::CreateGameObject("Orbit");
  auto* freeLook = orbit->AddComponent<engine::FreeLookCamera>();
  freeLook->follow = loco;
  freeLook->lookAt = loco;
  orbit->AddComponent<engine::ImpulseListener>();
  auto* impulse = engine::CreateGameObject("Impulse")->AddComponent<engine::ImpulseSource>();

  engine::CreateGameObject("Ground")->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
  engine::GameObject* cam = engine::CreateGameObject("Free Camera");
  cam->transform()->SetPosition({0, 3, 0});
  auto* free = cam->AddComponent<FreeMoveCamera>();
  free->camTransform = cam->transform();
  free->allowRotate = false;
  Frames(1);
  free->Speed = 1;
  impulse->GenerateImpulse({0, 0.4f, 0});  // still under way while measured
  Frames(1);

  const long before = runnertest::Allocations();
  for (int i = 0; i < 30; ++i) {
    loco->SetPosition({0, 0, 0.2f * static_cast<float>(i)});
    if (i == 10) impulse->GenerateImpulse({0, 0.4f, 0});
    brain->ManualUpdate();
    // The flag alternates, so the measured rounds cover both settings; the second kick at round 10
    // likewise puts the start of an impulse inside the count.
    free->SetUp(i % 2 == 0);
    free->Update();
  }
  EXPECT_EQ(runnertest::Allocations() - before, 0);
  EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);
  EXPECT_NE(free->ridden(), nullptr) << "riding on the ground";
}

}  // namespace
