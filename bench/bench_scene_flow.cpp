// The loading screen's per-frame work: the shipped screen fading a scene
// out (the end fade runs every frame until the load replaces the scene),
// its three curves driving the master volume, the background's opacity and
// the loading bar. Counts the heap allocations of its frames, which must be
// none.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "runner/allocation_counter.h"
#include "shell/scene_transition.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // s

SceneTransition* Build() {
  engine::Data::SetRoot(KESTRUNE_SOURCE_DIR "/data");
  engine::Engine::Get().Reset();
  // The second region holds the shipped screen and little else.
  std::string error;
  if (!engine::SceneManager::LoadSceneNow(3, &error)) return nullptr;
  engine::Engine::Get().Step(kFrame);  // start hooks
  SceneTransition* screen = SceneTransition::instance.get();
  if (screen) screen->StartEndTransition();
  return screen;
}

void BM_LoadingScreenFadeOut(benchmark::State& state) {
  SceneTransition* screen = Build();
  if (!screen) {
    state.SkipWithError("no loading screen in scene 3");
    return;
  }
  const long before = runnertest::Allocations();
  for (auto _ : state) {
    screen->lerpValue = 0.25f;  // mid-fade, never reaching a load
    screen->Update();
  }
  state.counters["allocations"] = static_cast<double>(runnertest::Allocations() - before);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_LoadingScreenFadeOut)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
