// Costs of the engine core that grow with the size of a scene: dispatching
// the per-frame hooks, loading a scene file, and searching by type.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/data/scene_builder.h"
#include "platform/data/reflect.h"

namespace bench {

// Overrides every per-frame hook with the least work the compiler must keep.
class Mover : public engine::Component {
  ENGINE_COMPONENT(Mover, engine::Component, "Bench.Mover")
 public:
  float step = 0.5f;
  float travelled = 0;
  int calls = 0;
  void FixedUpdate() override {
    travelled += step;
    ++calls;
  }
  void Update() override {
    travelled += step;
    ++calls;
  }
  void LateUpdate() override {
    travelled -= step * 0.5f;
    ++calls;
  }
};

// No per-frame hooks: it should never be visited during a frame.
class Passive : public engine::Component {
  ENGINE_COMPONENT(Passive, engine::Component, "Bench.Passive")
 public:
  float value = 0;
};

// What a typical scene component carries: a handful of plain fields and,
// on some objects, a reference to another object.
class Loadable : public engine::Component {
  ENGINE_COMPONENT(Loadable, engine::Component, "Bench.Loadable")
 public:
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string label;
  engine::Vector3 offset;
  engine::Ref<engine::GameObject> target;
};

ENGINE_REGISTER(Mover) { t.Field("step", &Mover::step); }
ENGINE_REGISTER(Passive) { t.Field("value", &Passive::value); }
ENGINE_REGISTER(Loadable) {
  t.Field("speed", &Loadable::speed)
      .Field("count", &Loadable::count)
      .Field("flag", &Loadable::flag)
      .Field("label", &Loadable::label)
      .Field("offset", &Loadable::offset)
      .Field("target", &Loadable::target);
}

namespace {

std::string g_root;  // temporary data root, made in main

// n objects, each with one Mover and `passives` Passive components.
void BuildDispatchScene(int n, int passives) {
  engine::Engine::Get().Reset();
  for (int i = 0; i < n; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Obj" + std::to_string(i));
    go->AddComponent<Mover>();
    for (int p = 0; p < passives; ++p) go->AddComponent<Passive>();
  }
  engine::Engine::Get().Step(0.02f);  // runs the start hooks
}

void BM_HookDispatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int passives = static_cast<int>(state.range(1));
  BuildDispatchScene(n, passives);
  engine::Engine& engine = engine::Engine::Get();
  const int before = engine.clock.frameCount;
  for (auto _ : state) engine.Step(0.02f);  // exactly one fixed step per frame
  const int frames = engine.clock.frameCount - before;

  // Every hook ran once per frame on every Mover (the set-up frame too).
  auto movers = engine::FindObjectsOfType<Mover>();
  const int expected = 3 * (frames + 1);
  if (movers.size() != static_cast<size_t>(n) || movers.front()->calls != expected || movers.back()->calls != expected)
    state.SkipWithError("hooks did not run once per frame");
  benchmark::DoNotOptimize(movers.back()->travelled);

  state.counters["components"] = n;
  state.counters["passive"] = static_cast<double>(n) * passives;
  state.counters["per_component"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  engine.Reset();
}
BENCHMARK(BM_HookDispatch)
    ->ArgNames({"objects", "passive_each"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({10000, 4})
    ->Unit(benchmark::kMicrosecond);

// A scene of `objects` objects: roots of 99 children each. Every object has
// a pose and a Loadable; every tenth child refers to a child of the next
// root. Returns the path relative to the data root.
std::string WriteLoadScene(int objects) {
  const int perRoot = 100;
  const int roots = objects / perRoot;
  std::string rel = "scenes/load_" + std::to_string(objects) + ".json";
  auto full = std::filesystem::path(g_root) / rel;
  if (std::filesystem::exists(full)) return rel;

  using engine::json;
  auto component = [](int r, int c, bool withRef, int roots) {
    json fields = {{"speed", 1.25f + static_cast<float>(c)},
                   {"count", r * 100 + c},
                   {"flag", (c & 1) == 0},
                   {"label", "wagon-" + std::to_string(r) + "-" + std::to_string(c)},
                   {"offset", {0.5f * static_cast<float>(c), 1.0f, -2.0f}}};
    if (withRef) fields["target"] = {{"ref", "Root" + std::to_string((r + 1) % roots) + "/Child" + std::to_string(c)}};
    return json::array({json{{"type", "Bench.Loadable"}, {"fields", fields}}});
  };
  json list = json::array();
  for (int r = 0; r < roots; ++r) {
    json children = json::array();
    for (int c = 0; c < perRoot - 1; ++c) {
      children.push_back({{"name", "Child" + std::to_string(c)},
                          {"position", {static_cast<float>(c), 0.0f, 0.25f}},
                          {"rotation", {0.0f, static_cast<float>(c % 360), 0.0f}},
                          {"components", component(r, c, c % 10 == 0, roots)}});
    }
    list.push_back({{"name", "Root" + std::to_string(r)},
                    {"position", {static_cast<float>(r) * 10.0f, 0.0f, 0.0f}},
                    {"rotation", {0.0f, 90.0f, 0.0f}},
                    {"components", component(r, perRoot - 1, false, roots)},
                    {"children", std::move(children)}});
  }
  json scene = {{"name", "Load" + std::to_string(objects)}, {"objects", std::move(list)}};
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full) << scene.dump(1);
  return rel;
}

void LoadOrFail(benchmark::State& state, const std::string& rel) {
  std::string error;
  if (!engine::SceneManager::LoadSceneNow(rel, &error)) state.SkipWithError(error.c_str());
}

void SetLoadCounters(benchmark::State& state, int objects) {
  state.counters["objects"] = objects;
  state.counters["per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool CheckLoaded(benchmark::State& state, int objects) {
  auto loaded = engine::FindObjectsOfType<Loadable>();
  size_t refs = 0;
  for (Loadable* l : loaded) refs += l->target ? 1 : 0;
  if (loaded.size() != static_cast<size_t>(objects) || refs != static_cast<size_t>(objects / 100 * 10)) {
    state.SkipWithError("the scene did not load as written");
    return false;
  }
  return true;
}

// Into an empty engine: reading, parsing, building, resolving, committing.
// The reset between loads is not timed, and with it goes some allocator work
// the freed parse tree leaves behind; BM_SceneReload is the full cost.
void BM_SceneLoad(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string rel = WriteLoadScene(objects);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Get().Reset();
    state.ResumeTiming();
    LoadOrFail(state, rel);
  }
  CheckLoaded(state, objects);
  SetLoadCounters(state, objects);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_SceneLoad)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Replacing a loaded scene by another of the same size: the load plus the
// destruction of everything it replaces.
void BM_SceneReload(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string rel = WriteLoadScene(objects);
  engine::Engine::Get().Reset();
  LoadOrFail(state, rel);
  for (auto _ : state) LoadOrFail(state, rel);
  CheckLoaded(state, objects);
  SetLoadCounters(state, objects);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_SceneReload)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Unloading a loaded scene: disable and destroy hooks, unregistering, and
// freeing every object.
void BM_SceneUnload(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string rel = WriteLoadScene(objects);
  engine::Engine::Get().Reset();
  for (auto _ : state) {
    state.PauseTiming();
    LoadOrFail(state, rel);
    state.ResumeTiming();
    engine::Engine::Get().DestroyScene();
  }
  if (!engine::Engine::Get().AllObjects().empty()) state.SkipWithError("objects survived the unload");
  SetLoadCounters(state, objects);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_SceneUnload)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The share of a load that is only reading and parsing the file.
void BM_SceneParseOnly(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string rel = WriteLoadScene(objects);
  for (auto _ : state) {
    engine::json j = engine::Data::ReadJsonFile(rel);
    benchmark::DoNotOptimize(j);
  }
  auto bytes = std::filesystem::file_size(std::filesystem::path(g_root) / rel);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  SetLoadCounters(state, objects);
}
BENCHMARK(BM_SceneParseOnly)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The share that is building the objects from parsed data and resolving
// references, without handing them to the engine.
void BM_SceneBuildOnly(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string rel = WriteLoadScene(objects);
  const engine::json data = engine::Data::ReadJsonFile(rel);
  for (auto _ : state) {
    auto builder = std::make_unique<engine::SceneBuilder>(rel);
    builder->BuildScene(data);
    builder->Finish();
    state.PauseTiming();
    if (builder->objects.size() != static_cast<size_t>(objects)) state.SkipWithError("built too few objects");
    builder.reset();
    state.ResumeTiming();
  }
  SetLoadCounters(state, objects);
}
BENCHMARK(BM_SceneBuildOnly)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindObjectsOfType(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildDispatchScene(n, 1);
  size_t found = 0;
  for (auto _ : state) {
    auto list = engine::FindObjectsOfType<Passive>();
    found = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  if (found != static_cast<size_t>(n)) state.SkipWithError("search missed components");
  state.counters["per_component"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_FindObjectsOfType)->ArgName("components")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  bench::g_root = pattern;
  engine::Data::SetRoot(bench::g_root);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::remove_all(bench::g_root, ignored);
  return 0;
}
