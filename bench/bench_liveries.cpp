// What a fleet's liveries cost per frame: every locomotive shades its body
// by its health every ten seconds from a routine that otherwise waits, so a
// frame of a region with many locomotives costs their waiting routines and,
// now and then, one float write each. Neither allocates.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "depot/srv_paint_scheme.h"
#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "track/spline_railway_vehicle.h"

namespace {

using Ostrevan::Kestrune::SplineRailwayVehicle;
using Ostrevan::Kestrune::SRV_PaintScheme;

// A data root of its own with one livery texture, removed at the end.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::create_directories(path_ + "/assets/liveries");
    std::ofstream(path_ + "/assets/liveries/red.json") << R"({"width": 4, "height": 4, "color": "#FF0000"})";
    engine::Data::SetRoot(path_);
  }
  ~BenchRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

// `count` locomotives with a loaded livery, their shading routines running.
std::vector<SRV_PaintScheme*> MakeLocomotives(int count) {
  engine::Engine::Get().Reset();
  std::vector<SRV_PaintScheme*> liveries;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* loco = engine::CreateGameObject("Loco");
    auto* vehicle = loco->AddComponent<SplineRailwayVehicle>();
    vehicle->motor = true;
    vehicle->health = 0.9f;
    auto* livery = loco->AddComponent<SRV_PaintScheme>();
    livery->parentSRV = vehicle;
    livery->materialPrefab.SetFloat(SRV_PaintScheme::kDamageProperty, 0);
    livery->profiles.push_back({"Red", 0, "liveries/red", engine::Color::white(), {}});
    engine::GameObject* body = engine::CreateGameObject("Body", loco->transform());
    livery->meshRenderers.emplace_back(body->AddComponent<engine::MeshRenderer>());
    liveries.push_back(livery);
  }
  for (int f = 0; f < 3; ++f) engine::Engine::Get().Step(1.0f / 60);
  return liveries;
}

// A frame of 60 fps with `range(0)` locomotives whose shading routines wait.
void BM_FrameWithShadedLocomotives(benchmark::State& state) {
  BenchRoot root;
  auto liveries = MakeLocomotives(static_cast<int>(state.range(0)));
  for (auto _ : state) engine::Engine::Get().Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_FrameWithShadedLocomotives)->Arg(10)->Arg(100)->Arg(1000);

// One shading of every locomotive, as their routines do every ten seconds.
void BM_ShadeEveryLocomotive(benchmark::State& state) {
  BenchRoot root;
  auto liveries = MakeLocomotives(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (SRV_PaintScheme* livery : liveries) livery->LoadDamageImmediately();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_ShadeEveryLocomotive)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
