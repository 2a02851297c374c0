// The per-frame cost of running trains: the trains manager's integration
// and every vehicle, bogie and wheel of the shipped templates, on a ring of
// straight and curved sections with trains of ten coupled vehicles running
// under throttle. Counters give the set-up time and the heap memory per
// vehicle; the "Logic" runs switch every collider off, so that they show the
// game's own work apart from the physics. The benchmark library calls a
// benchmark several times while it settles on an iteration count; the
// scene is built and warmed up once per benchmark and kept for those calls,
// so that a profile of the run is a profile of the frames measured.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "driving/spline_trains_input.h"
#include "driving/ui_train_info.h"
#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/template_ref.h"
#include "platform/physics/physics.h"
#include "platform/spline/spline.h"
#include "track/engine_designation_manager.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_trains_manager.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector3;

constexpr int kTrainLength = 10;           // one locomotive and nine railcars
constexpr float kStraight = 200;           // metres
constexpr float kArc = 200;                // metres along each curve
constexpr float kRingPerTrain = 250;       // at least this much ring per train
constexpr float kFrame = 1.0f / 60;

SplineReference* MakeSection(const std::string& name, std::vector<engine::BezierKnot> knots) {
  engine::GameObject* go = engine::CreateGameObject(name);
  go->SetActive(false);  // fields first, then it wakes and measures itself
  auto* spline = go->AddComponent<engine::SplineContainer>();
  spline->knots = std::move(knots);
  auto* section = go->AddComponent<SplineReference>();
  section->trackSpline = spline;
  go->SetActive(true);
  return section;
}

// A closed ring of `corners` straights, each followed by a curve that turns
// the track by a `corners`-th of a full turn, joined end to start.
std::vector<SplineReference*> BuildRing(int corners) {
  const float turn = 2 * engine::Mathf::PI / static_cast<float>(corners);
  const float radius = kArc / turn;
  const float handle = 4.0f / 3.0f * std::tan(turn / 4) * radius;
  std::vector<SplineReference*> ring;
  Vector3 at{0, 0, 0};
  float heading = 0;  // radians from +z towards +x
  auto dir = [](float h) { return Vector3{std::sin(h), 0, std::cos(h)}; };
  for (int i = 0; i < corners; ++i) {
    Vector3 d = dir(heading);
    Vector3 end = at + d * kStraight;
    engine::BezierKnot a{at, {}, d * (kStraight / 3), 0}, b{end, d * (-kStraight / 3), {}, 0};
    ring.push_back(MakeSection("Straight " + std::to_string(i), {a, b}));
    at = end;
    // The curve turns right about a centre beside the track.
    Vector3 centre = at + dir(heading + engine::Mathf::PI / 2) * radius;
    float next = heading + turn;
    Vector3 arcEnd = centre + dir(next - engine::Mathf::PI / 2) * radius;
    engine::BezierKnot c{at, {}, d * handle, 0}, e{arcEnd, dir(next) * -handle, {}, 0};
    ring.push_back(MakeSection("Curve " + std::to_string(i), {c, e}));
    at = arcEnd;
    heading = next;
  }
  for (size_t i = 0; i < ring.size(); ++i) {
    SplineReference* s = ring[i];
    SplineReference* n = ring[(i + 1) % ring.size()];
    s->NextSpline = n;
    n->PrevSpline = s;
  }
  return ring;
}

struct Network {
  std::vector<SplineReference*> ring;
  std::vector<SplineRailwayVehicle*> vehicles;
  double setupSeconds = 0;   // s of CPU, creating, placing and adding the vehicles
  double warmupSeconds = 0;  // s of CPU, the warm-up frames, in which the couplers couple
  double residentBytes = 0;  // bytes: growth of the resident size from the first vehicle on
  double heapBytes = 0;      // bytes: growth of the heap in use from the first vehicle on
};

// The scene of the benchmark that ran last, kept for its next call.
struct BuiltScene {
  int vehicles = 0;        // no unit
  bool wheels = false;     // no unit
  bool colliders = false;  // no unit
  bool ready = false;      // no unit
  Network net;             // no unit
};
BuiltScene built;

// Resident memory of the process in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Bytes the allocator has handed out and not yet taken back. Unlike the
// resident size it does not hide memory reused from an earlier run.
double HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// Thread CPU time in seconds, as the benchmark's own CPU figures, so that
// other work on the machine does not count.
double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// `trains` trains of ten, spread evenly round the ring, coupled front to
// back, moving at 10 m/s with the throttle that holds about that speed.
Network BuildNetwork(int trains) {
  engine::Engine::Get().Reset();
  const double start = CpuSeconds();
  engine::CreateGameObject("Trains Manager")->AddComponent<SplineTrainsManager>()->DragCoefficient = 0.002f;
  engine::CreateGameObject("Driving Controls")->AddComponent<SplineTrainsInput>();
  engine::CreateGameObject("Train Info")->AddComponent<UITrainInfo>();
  engine::CreateGameObject("Engine Designations")->AddComponent<EngineDesignationManager>();

  Network net;
  const int corners = std::max(2, static_cast<int>(std::ceil(trains * kRingPerTrain / (kStraight + kArc))));
  net.ring = BuildRing(corners);
  const float ringLength = static_cast<float>(corners) * (kStraight + kArc);
  const float spacing = ringLength / static_cast<float>(trains);

  engine::Template<SplineRailwayVehicle> loco(engine::LoadTemplate("templates/diesel_locomotive.json"));
  engine::Template<SplineRailwayVehicle> car(engine::LoadTemplate("templates/railcar.json"));
  // Memory is counted from here: the vehicles, their physics and what the
  // warm-up adds, not the templates, the track or the first run's caches.
  const double residentBefore = ResidentBytes();
  const double heapBefore = HeapBytesInUse();
  for (int t = 0; t < trains; ++t) {
    // The locomotive's centre, as a section and a distance on it.
    const float along = spacing * static_cast<float>(t) + 160;
    SplineReference* section = net.ring[static_cast<size_t>(along / kStraight) % net.ring.size()];
    float pos = std::fmod(along, kStraight);
    const float length = section->CalculateLength();
    const Vector3 spot = section->GetPositionOnSpline(length > 0 ? std::clamp(pos / length, 0.0f, 1.0f) : 0.0f);
    SplineRailwayVehicle* previous = nullptr;
    float behind = 0;
    for (int i = 0; i < kTrainLength; ++i) {
      // Created where its train will stand: created all at one spot, every
      // new collider would overlap every earlier one.
      SplineRailwayVehicle* v = engine::Instantiate(i == 0 ? loco : car, spot, engine::Quaternion::identity());
      if (previous) {
        behind += (previous->CouplersDistance + v->CouplersDistance) / 2;
        previous->srv_B = v;
        v->srv_F = previous;
      }
      v->SetupSRV(section, pos - behind, false);
      v->velocity = 10;
      if (v->motor) v->throttle = 0.58f;
      net.vehicles.push_back(v);
      previous = v;
    }
  }
  SplineTrainsManager::instance->AddSRV(net.vehicles);
  net.setupSeconds = CpuSeconds() - start;
  // Past the start hooks, the couplings and the derailers' arming, so that
  // the frames measured are those of ordinary running.
  const double warmup = CpuSeconds();
  for (int i = 0; i < 240; ++i) engine::Engine::Get().Step(kFrame);
  net.warmupSeconds = CpuSeconds() - warmup;
  net.residentBytes = ResidentBytes() - residentBefore;
  net.heapBytes = HeapBytesInUse() - heapBefore;
  return net;
}

// With `wheels` false the wheelsets are switched off, which shows what the
// wheels cost apart from the bogies and vehicles; with `colliders` false
// every collider is, after the couplings are made.
void RunTrains(benchmark::State& state, bool wheels, bool colliders = true) {
  const int vehicles = static_cast<int>(state.range(0));
  if (!built.ready || built.vehicles != vehicles || built.wheels != wheels || built.colliders != colliders) {
    built.ready = false;
    built.net = BuildNetwork(vehicles / kTrainLength);
    if (!colliders) {
      for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) c->SetEnabled(false);
      for (engine::Rigidbody* b : engine::FindObjectsOfType<engine::Rigidbody>()) b->SetEnabled(false);
    }
    if (!wheels)
      for (SplineRailwayVehicle* v : built.net.vehicles)
        for (SplineBogie* b : {v->bogieF.get(), v->bogieB.get()})
          if (engine::Transform* w = b->transform()->Find("Wheelset")) w->gameObject()->SetActive(false);
    built.vehicles = vehicles;
    built.wheels = wheels;
    built.colliders = colliders;
    built.ready = true;
  }
  const Network& net = built.net;
  if (SplineTrainsManager::instance->trains.size() != static_cast<size_t>(vehicles / kTrainLength)) {
    state.SkipWithError("the trains did not group");
    return;
  }
  for (auto _ : state) engine::Engine::Get().Step(kFrame);
  // A derailed vehicle would leave its train and split it.
  if (SplineTrainsManager::instance->trains.size() != static_cast<size_t>(vehicles / kTrainLength))
    state.SkipWithError("a vehicle derailed");
  float slowest = 1e9f;
  for (const auto& train : SplineTrainsManager::instance->trains) slowest = std::min(slowest, train->velocity);
  if (!(slowest > 5)) state.SkipWithError("a train stopped");
  state.counters["vehicles"] = vehicles;
  state.counters["sections"] = static_cast<double>(net.ring.size());
  state.counters["setup_s"] = net.setupSeconds;
  state.counters["warmup_s"] = net.warmupSeconds;
  state.counters["rss_per_vehicle_KB"] = net.residentBytes / 1024 / vehicles;
  state.counters["heap_per_vehicle_KB"] = net.heapBytes / 1024 / vehicles;
  state.counters["per_vehicle"] =
      benchmark::Counter(vehicles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TrainsFrame(benchmark::State& state) { RunTrains(state, true); }
void BM_TrainsFrameWithoutWheels(benchmark::State& state) { RunTrains(state, false); }
void BM_TrainsLogic(benchmark::State& state) { RunTrains(state, true, false); }
BENCHMARK(BM_TrainsFrame)->ArgName("vehicles")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainsLogic)->ArgName("vehicles")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainsFrameWithoutWheels)->ArgName("vehicles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Data::SetRoot(KESTRUNE_SOURCE_DIR "/data");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
