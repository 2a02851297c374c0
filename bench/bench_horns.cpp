// Every locomotive's horn loop is smoothed toward its on or off values each
// frame, and the depot's horn panel reads the stored choice for its tick
// each frame: what one horn's frame costs, and the panel's.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "driving/loco_horn_ui.h"
#include "driving/train_horn.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "track/spline_railway_vehicle.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // s

// `count` owned locomotives' horns, every other one held.
std::vector<TrainHorn*> Horns(int count) {
  engine::Engine::Get().Reset();
  std::vector<TrainHorn*> horns;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Loco " + std::to_string(i));
    go->SetActive(false);
    auto* vehicle = go->AddComponent<Ostrevan::Kestrune::SplineRailwayVehicle>();
    vehicle->uniqePrefID = "Loco" + std::to_string(1000 + i);
    auto* horn = go->AddComponent<TrainHorn>();
    horn->parentSRV = vehicle;
    horn->hornList = {{"Low", engine::AssetRef{"horns/low"}}, {"High", engine::AssetRef{"horns/high"}}};
    auto* loop = engine::CreateGameObject("Horn", go->transform())->AddComponent<engine::AudioSource>();
    loop->loop = true;
    loop->playOnAwake = false;
    horn->hornLoop = loop;
    horn->speedUp = 0.15f;
    horn->speedDown = 0.4f;
    horn->pitch_On = horn->volume_On = 1;
    horn->pitch_Off = 0.9f;
    horn->On = i % 2 == 0;
    go->SetActive(true);
    horns.push_back(horn);
  }
  engine::Engine::Get().Step(kFrame);  // start hooks: each loop plays its choice
  return horns;
}

// The horns' own per-frame hooks.
void BM_HornsFrame(benchmark::State& state) {
  const std::vector<TrainHorn*> horns = Horns(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (TrainHorn* horn : horns) horn->Update();
    benchmark::ClobberMemory();
  }
  state.counters["per_horn"] = benchmark::Counter(static_cast<double>(horns.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_HornsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The horn panel's after-frame hook with its tick shown over three buttons.
void BM_HornPanelTick(benchmark::State& state) {
  std::vector<TrainHorn*> horns = Horns(1);
  engine::GameObject* go = engine::CreateGameObject("Horn Panel");
  auto* panel = go->AddComponent<Ostrevan::Kestrune::LocoHornUI>();
  panel->uiTick = engine::CreateGameObject("Tick", go->transform())->AddComponent<engine::RectTransform>();
  panel->targetLoco = horns.front();
  engine::PlayerPrefs::SetInt("SRV_LocoHorn_Loco1000", 1);
  for (auto _ : state) panel->LateUpdate();
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_HornPanelTick)->Unit(benchmark::kNanosecond);

}  // namespace

// The horns' choices are read from a preference store of the run's own, in a
// temporary folder, never the player's.
int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  engine::Files::SetPersistentDataPath(pattern);
  engine::PlayerPrefs::Open(pattern + "/prefs.sqlite");

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  engine::PlayerPrefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return 0;
}
