// Ten bulk unloaders draining the ten cars of the driven train, each car's
// change of load refreshing the HUD's train summary and rows: what one
// frame of that costs, per loader.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driving/spline_trains_input.h"
#include "driving/ui_train_info.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_filler_ui.h"
#include "freight/wagon_cargo.h"
#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/template_library.h"
#include "platform/physics/physics.h"
#include "platform/spline/spline.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_trains_manager.h"

namespace {

using namespace Ostrevan::Kestrune;

// Sets both the number of cars behind the locomotive and the number of unloaders, so loader i
// always has a car of its own, and it is the divisor of the per-loader figure.
constexpr int kLoaders = 10;
constexpr float kFrame = 1.0f / 60;  // s

// Builds one vehicle centred at `pos` along the track. The object stays inactive while its
// components and fields are filled in, so that nothing wakes half set up, and is placed on the
// track only once active. Only cars get cargo and a collider, so the locomotive must never be
// handed to an unloader.
SplineRailwayVehicle* Vehicle(const std::string& name, bool motor, SplineReference* track, float pos) {
  engine::GameObject* go = engine::CreateGameObject(name);
  go->SetActive(false);
  go->SetTag("Train");
  auto* v = go->AddComponent<SplineRailwayVehicle>();
  v->motor = motor;
  v->CouplersDistance = 20;
  v->bogieDistance = 7;
  v->weight = motor ? 80.0f : 20.0f;
  v->health = v->health_power = v->health_brakes = 1;
  for (const char* b : {"BogieF", "BogieB"}) {
    auto* bogie = engine::CreateGameObject(b, go->transform())->AddComponent<SplineBogie>();
    bogie->directionForward = true;
    (std::string(b) == "BogieF" ? v->bogieF : v->bogieB) = bogie;
  }
  if (!motor) {
    auto* cargo = go->AddComponent<WagonCargo>();
    cargo->wagonType = "Hopper";
    cargo->cargoProfiles.resize(1);
    cargo->cargoFill = 1;
    cargo->cargoMesh = engine::CreateGameObject("Load", go->transform())->transform();
    // Both curves run linearly up to 1 at a full load but start above zero: at a fill of 0.5 this
    // one gives 0.6 and the next 0.75.
    cargo->cargoYoverFill = engine::AnimationCurve::Linear(0, 0.2f, 1, 1);
    cargo->cargoZoverFill = engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    v->wagonCargoReference = cargo;
    go->AddComponent<engine::BoxCollider>()->size = {3, 3, 12};
  }
  go->SetActive(true);
  v->SetupSRV(track, pos, false);
  return v;
}

// The driven train of a locomotive and ten cars, the HUD with its rows, and
// one unloader over each car, all draining; `hud` false leaves the HUD out.
void Build(bool hud) {
  // The data root has to be set before the row template is loaded further down.
  engine::Data::SetRoot(KESTRUNE_SOURCE_DIR "/data");
  // The benchmark library may call a benchmark several times, so each build starts from an empty
  // world with full cars.
  engine::Engine::Get().Reset();
  engine::GameObject* track = engine::CreateGameObject("Track");
  track->SetActive(false);
  auto* spline = track->AddComponent<engine::SplineContainer>();
  spline->knots = engine::SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 1000}});
  auto* section = track->AddComponent<SplineReference>();
  section->trackSpline = spline;
  track->SetActive(true);

  engine::CreateGameObject("Controls")->AddComponent<SplineTrainsInput>();
  auto* manager = engine::CreateGameObject("Trains")->AddComponent<SplineTrainsManager>();
  UITrainInfo* info = nullptr;
  // Without the HUD `info` stays null, and the train is not handed to it below.
  if (hud) {
    engine::GameObject* canvas = engine::CreateGameObject("HUD");
    canvas->SetActive(false);
    info = canvas->AddComponent<UITrainInfo>();
    info->txtNumOfCars = engine::CreateGameObject("Cars", canvas->transform())->AddComponent<engine::Text>();
    info->txtMenu_trainInfo = engine::CreateGameObject("Summary", canvas->transform())->AddComponent<engine::Text>();
    info->tl_parent = engine::CreateGameObject("Rows", canvas->transform())->AddComponent<engine::RectTransform>();
    info->tl_prefab = engine::Template<UITrainListSRV>(engine::LoadTemplate("templates/ui_train_row.json"));
    canvas->SetActive(true);
  }
  engine::CreateGameObject("Panel")->AddComponent<CargoFillerUI>();

  std::vector<SplineRailwayVehicle*> train{Vehicle("Loco", true, section, 900)};
  for (int i = 0; i < kLoaders; ++i) {
    // Centres lie 20 apart, matching CouplersDistance: the locomotive stands at 900, car 0 at 880
    // and car 9 at 700, all within the 1000 of track.
    SplineRailwayVehicle* car = Vehicle("Car " + std::to_string(i), false, section, 880 - 20.0f * static_cast<float>(i));
    // `train.back()` is still the vehicle in front here, so both links must be made before the car
    // is pushed.
    train.back()->srv_B = car;
    car->srv_F = train.back();
    train.push_back(car);
  }
  manager->AddSRV(train);
  SplineTrainsInput::Instance->targetLocomotive = train.front();
  if (info) info->Setup(train.front());

  for (int i = 0; i < kLoaders; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Unloader " + std::to_string(i));
    auto* loader = go->AddComponent<CargoFiller>();
    loader->load = false;
    loader->fillingSpeed = 1e-4f;  // never empty while measured
    loader->cargoReciever = go->AddComponent<InGameFinancialsCargoReciever>();
    loader->fillingFX = engine::CreateGameObject("FX", go->transform())->AddComponent<engine::ParticleSystem>();
    loader->blowFX = engine::CreateGameObject("Blow", go->transform())->AddComponent<engine::ParticleSystem>();
    loader->SetActive(true);
    // The trigger handler is called directly, so the pairing does not wait for the physics to
    // report an overlap. The +1 skips the locomotive: loader 0 gets train[1], which is car 0.
    loader->OnTriggerEnter(train[static_cast<size_t>(i) + 1]->GetComponent<engine::Collider>());
    loader->autoFill = true;
  }
  engine::Engine::Get().Step(kFrame);  // start hooks
  // With the step above this makes 61 frames, about one second of game time, before anything is
  // measured.
  for (int i = 0; i < 60; ++i) engine::Engine::Get().Step(kFrame);
}

void Report(benchmark::State& state) {
  // The inverted rate is time divided by iterations and by ten: an iteration of 50 us reports 5 us
  // per loader. In the whole-frame benchmark that share includes the train, the HUD and the
  // physics.
  state.counters["per_loader"] =
      benchmark::Counter(kLoaders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The ten loaders' own per-frame hooks, with the HUD refresh that each
// change of load brings.
void BM_LoadersDraining(benchmark::State& state) {
  Build(state.range(0) != 0);
  // Gathered once, outside the timed loop, so the search is not measured. The pointers hold only
  // until the engine is reset.
  std::vector<CargoFiller*> loaders = engine::FindObjectsOfType<CargoFiller>();
  // Update is called directly without stepping the engine, so the physics step and the other
  // objects' own frame hooks stay out of the time. Comparing the runs with hud 0 and 1 shows what
  // the HUD adds.
  for (auto _ : state)
    for (CargoFiller* loader : loaders) loader->Update();
  // Cars start at a fill of exactly 1, so a first car still at 1 means nothing was unloaded and
  // the timing would be meaningless.
  if (loaders.front()->targetWagon->cargoFill >= 1) state.SkipWithError("the loaders did not drain");
  Report(state);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_LoadersDraining)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole engine frame of that scene: the train's own work, the loaders,
// the HUD and the physics step.
void BM_LoadersFrame(benchmark::State& state) {
  Build(true);
  for (auto _ : state) engine::Engine::Get().Step(kFrame);
  Report(state);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_LoadersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
