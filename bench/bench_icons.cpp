// The world icons' per-frame pass: every icon projected by the registry's
// camera and checked against its show distance, at 100, 1,000 and 10,000
// icons on a field around the camera (a grid 5 m apart, so about a third
// of them are in range). "moving" turns and moves the camera every frame,
// so icons cross their show distance and go behind the camera all the
// time; otherwise it stands still.
#include <benchmark/benchmark.h>

#include <cmath>

#include "driving/ui_3d_icons_manager.h"
#include "freight/cargo_filler.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"

namespace {

using namespace Ostrevan::Kestrune;

constexpr float kFrame = 1.0f / 60;  // s

struct Field {
  UI3DIconsManager* icons = nullptr;
  engine::Transform* eye = nullptr;
};

Field Build(int count) {
  engine::Engine::Get().Reset();
  Field f;
  engine::GameObject* cam = engine::CreateGameObject("Main Camera");
  cam->AddComponent<engine::Camera>();
  f.eye = cam->transform();
  f.icons = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
  f.icons->mainCam = cam->GetComponent<engine::Camera>();
  f.icons->ui_parent = engine::CreateGameObject("World Icons")->transform();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    engine::Transform* point = engine::CreateGameObject("Point")->transform();
    point->SetPosition({5.0f * static_cast<float>(i % side - side / 2), 1, 5.0f * static_cast<float>(i / side - side / 2)});
    f.icons->RegisterIndustryButton(point, nullptr, static_cast<CargoFiller*>(nullptr));
  }
  engine::Engine::Get().Step(kFrame);  // the icons start
  engine::Engine::Get().Step(kFrame);
  return f;
}

void BM_IconsPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  Field f = Build(count);
  int frame = 0;
  for (auto _ : state) {
    if (moving) {
      const float t = static_cast<float>(frame++ % 600) * kFrame;  // a ten-second round
      f.eye->SetPosition({60 * std::sin(t), 3, 60 * std::cos(t)});
      f.eye->SetEulerAngles({10, t * 36, 0});
    }
    f.icons->Update();
  }
  state.counters["per_icon"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_IconsPass)
    ->ArgNames({"icons", "moving"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
