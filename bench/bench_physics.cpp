// Cost of one physics step in a region-sized world: frozen vehicles moved
// by the game (a body box and two coupler triggers each, coupled in
// trains), loader triggers and static scenery.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/physics/physics.h"

namespace bench {

// Counts trigger reports, as a coupler would look at them.
class CouplerProbe : public engine::Component {
  ENGINE_COMPONENT(CouplerProbe, engine::Component, "Bench.CouplerProbe")
 public:
  int reports = 0;
  void OnTriggerEnter(engine::Collider*) override { ++reports; }
  void OnTriggerStay(engine::Collider*) override { ++reports; }
  void OnTriggerExit(engine::Collider*) override { ++reports; }
};
ENGINE_REGISTER(CouplerProbe) {}

namespace {

using engine::Vector3;

engine::GameObject* Vehicle(Vector3 at) {
  engine::GameObject* go = engine::CreateGameObject("Wagon");
  go->transform()->SetPosition(at);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = {3, 3, 12};
  box->center = {0, 1.5f, 0};
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->mass = 40;
  rb->constraints = engine::RigidbodyConstraints::FreezeAll;
  for (float end : {-6.3f, 6.3f}) {
    engine::GameObject* coupler = engine::CreateGameObject("Coupler", go->transform());
    coupler->transform()->SetLocalPosition({0, 1, end});
    auto* trigger = coupler->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1, 1, 1};
    coupler->AddComponent<CouplerProbe>();
  }
  return go;
}

// state.range(0) vehicles in trains of ten on parallel tracks, as many
// static scenery boxes and a tenth as many loader triggers; the trains
// move every step.
void BM_PhysicsStep(benchmark::State& state) {
  engine::Engine& e = engine::Engine::Get();
  e.Reset();
  const int vehicles = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> moving;
  for (int i = 0; i < vehicles; ++i) {
    const float track = static_cast<float>(i / 10) * 8.0f;
    moving.push_back(Vehicle({track, 0, static_cast<float>(i % 10) * 12.6f})->transform());
  }
  for (int i = 0; i < vehicles; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Scenery");
    go->transform()->SetPosition({static_cast<float>(i / 10) * 8.0f + 4, 2, static_cast<float>(i % 10) * 12.6f});
    go->AddComponent<engine::BoxCollider>()->size = {1, 4, 10};
  }
  for (int i = 0; i < vehicles / 10; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Loader");
    go->transform()->SetPosition({static_cast<float>(i) * 8.0f, 3, 60});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 6, 20};
  }
  e.Step(0.02f);
  float z = 0;
  for (auto _ : state) {
    z += 0.05f;
    if (z > 12) z = -12;
    for (size_t i = 0; i < moving.size(); ++i) {
      Vector3 p = moving[i]->position();
      moving[i]->SetPosition({p.x, p.y, static_cast<float>(i % 10) * 12.6f + z});
    }
    e.Step(0.02f);
  }
  state.SetItemsProcessed(state.iterations() * vehicles * 3);
  e.Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(300)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A coupler as the trains have them: coupled, it hears every stay report
// and returns at once.
class CoupledProbe : public engine::Component {
  ENGINE_COMPONENT(CoupledProbe, engine::Component, "Bench.CoupledProbe")
 public:
  int reports = 0;
  void OnTriggerEnter(engine::Collider*) override { ++reports; }
  void OnTriggerStay(engine::Collider*) override {}
  void OnTriggerExit(engine::Collider*) override { ++reports; }
};
ENGINE_REGISTER(CoupledProbe) {}

// A vehicle as the shipped templates have it: a frozen body on the root,
// its box on a child and a coupler trigger at each end.
engine::Transform* TrackVehicle(Vector3 at) {
  engine::GameObject* go = engine::CreateGameObject("Railcar");
  go->transform()->SetPosition(at);
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->mass = 30000;
  rb->constraints = engine::RigidbodyConstraints::FreezeAll;
  engine::GameObject* body = engine::CreateGameObject("Body", go->transform());
  body->transform()->SetLocalPosition({0, 1.2f, 0});
  auto* box = body->AddComponent<engine::BoxCollider>();
  box->center = {0, 1, 0};
  box->size = {3, 2, 12};
  for (float end : {-7.2f, 7.2f}) {
    engine::GameObject* coupler = engine::CreateGameObject("Coupler", go->transform());
    coupler->transform()->SetLocalPosition({0, 1, end});
    coupler->AddComponent<CoupledProbe>();
    auto* trigger = coupler->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
  }
  return go->transform();
}

// state.range(0) vehicles in coupled trains of ten, ten trains to a track
// on parallel straight tracks, all running at 10 m/s: the physics side of
// bench_trains, one fixed step per iteration.
void BM_PhysicsTrains(benchmark::State& state) {
  engine::Engine& e = engine::Engine::Get();
  e.Reset();
  const int vehicles = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> moving;
  moving.reserve(static_cast<size_t>(vehicles));
  const size_t heapBefore = mallinfo2().uordblks;
  const auto setupStart = std::chrono::steady_clock::now();
  for (int i = 0; i < vehicles; ++i) {
    const int train = i / 10;
    const float track = static_cast<float>(train / 10) * 8.0f;
    const float along = static_cast<float>(train % 10) * 250.0f + static_cast<float>(i % 10) * 15.0f;
    moving.push_back(TrackVehicle({track, 0, along}));
  }
  e.Step(0.02f);
  // Creating the vehicles and the first step (ms, wall clock, once per run).
  state.counters["setup_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart).count();
  // Heap per vehicle with its objects, components, colliders and body, in
  // the world (bytes, none).
  state.counters["heap_per_vehicle"] =
      static_cast<double>(mallinfo2().uordblks - heapBefore) / static_cast<double>(vehicles);
  for (auto _ : state) {
    for (engine::Transform* t : moving) t->Translate({0, 0, 0.2f}, engine::Space::World);
    e.Step(0.02f);
  }
  state.counters["per_vehicle"] =
      benchmark::Counter(vehicles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Emptying the world again (ms, wall clock, once per run).
  const auto teardownStart = std::chrono::steady_clock::now();
  e.Reset();
  state.counters["teardown_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - teardownStart).count();
}
BENCHMARK(BM_PhysicsTrains)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
