// The loading screen's per-frame work: the shipped screen fading a scene
// out (the end fade runs every frame until the load replaces the scene),
// its three curves driving the master volume, the background's opacity and
// the loading bar. Counts the heap allocations of its frames, which must be
// none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "shell/scene_transition.h"

namespace {

std::atomic<long long> gAllocations{0};  // no unit: heap allocations since start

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
  const long long before = gAllocations.load();
  for (auto _ : state) {
    screen->lerpValue = 0.25f;  // mid-fade, never reaching a load
    screen->Update();
  }
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_LoadingScreenFadeOut)->Unit(benchmark::kNanosecond);

}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
