// The camera rig's frame: the brain picking the live camera among a
// region's worth of virtual cameras, bringing the orbit camera round a
// moving locomotive up to date with its noise and a coupling kick, and the
// free camera's frame with its wall and ground rays.
#include <benchmark/benchmark.h>

#include <string>

#include "driving/free_move_camera.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/media/camera_rig.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr int kIdleCameras = 8;  // no unit: industry and spare cameras switched on but outranked

struct Rig {
  engine::CameraBrain* brain = nullptr;
  engine::Transform* loco = nullptr;
  engine::ImpulseSource* impulse = nullptr;
};

Rig Build() {
  engine::Engine::Get().Reset();
  Rig rig;
  engine::GameObject* eye = engine::CreateGameObject("Main Camera");
  eye->AddComponent<engine::Camera>();
  rig.brain = eye->AddComponent<engine::CameraBrain>();
  rig.brain->updateMethod = engine::BrainUpdateMethod::ManualUpdate;
  rig.loco = engine::CreateGameObject("Loco")->transform();
  for (int i = 0; i < kIdleCameras; ++i)
    engine::CreateGameObject("Idle " + std::to_string(i))->AddComponent<engine::VirtualCamera>()->priority = 5;
  engine::GameObject* orbit = engine::CreateGameObject("Orbit");
  auto* freeLook = orbit->AddComponent<engine::FreeLookCamera>();
  freeLook->follow = rig.loco;
  freeLook->lookAt = rig.loco;
  orbit->AddComponent<engine::ImpulseListener>();
  rig.impulse = engine::CreateGameObject("Impulse")->AddComponent<engine::ImpulseSource>();
  engine::Engine::Get().Step(kFrame);
  return rig;
}

// One frame of the brain, per frame.
void BM_BrainFrame(benchmark::State& state) {
  Rig rig = Build();
  float z = 0;
  for (auto _ : state) {
    z += 0.2f;
    rig.loco->SetPosition({0, 0, z});
    if (static_cast<int>(z) % 50 == 0) rig.impulse->GenerateImpulse({0, 0.4f, 0});
    rig.brain->ManualUpdate();
    benchmark::DoNotOptimize(rig.brain->transform()->position());
  }
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_BrainFrame)->Unit(benchmark::kNanosecond);

// One frame of the free camera flying along a wall over the ground.
void BM_FreeCameraFrame(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::GameObject* ground = engine::CreateGameObject("Ground");
  ground->transform()->SetPosition({0, -1, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {2000, 2, 2000};
  engine::GameObject* wall = engine::CreateGameObject("Wall");
  wall->transform()->SetPosition({3, 2, 0});
  wall->AddComponent<engine::BoxCollider>()->size = {2, 10, 2000};
  engine::GameObject* go = engine::CreateGameObject("Free Camera");
  go->transform()->SetPosition({0, 3, -900});
  go->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
  auto* free = go->AddComponent<FreeMoveCamera>();
  free->camTransform = go->transform();
  free->allowRotate = false;
  free->SetUp(true);
  engine::Engine::Get().Step(kFrame);
  free->Speed = 1;
  free->SetUp(false);
  free->SetDown(false);
  for (auto _ : state) {
    free->Update();
    free->SetDown(go->transform()->position().y > 3);
    free->SetUp(go->transform()->position().y <= 3);
  }
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_FreeCameraFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
