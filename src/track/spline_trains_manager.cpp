#include "track/spline_trains_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "platform/math/math.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<SplineTrainsManager> SplineTrainsManager::instance;

ENGINE_REGISTER(SplineTrainsManager) {
  t.Field("DragCoefficient", &SplineTrainsManager::DragCoefficient)
      .Field("brakeMultipier", &SplineTrainsManager::brakeMultipier)
      .Field("saftyCheck", &SplineTrainsManager::saftyCheck)
      .Field("slopeMultiplier", &SplineTrainsManager::slopeMultiplier)
      .Field("allSRVs", &SplineTrainsManager::allSRVs);
  t.Method("OnSRVCoupled", &SplineTrainsManager::OnSRVCoupled);
  t.Method("CheckTrainPosSafety", &SplineTrainsManager::CheckTrainPosSafety);
  t.Method("ConfigureLeadEngine", &SplineTrainsManager::ConfigureLeadEngine);
}

namespace {

// The name of a train's first vehicle that still exists, for log lines.
std::string TrainName(const SplineTrainsManager::Train& train) {
  for (const auto& v : train.Vehicles)
    if (v) return v->name();
  return "?";
}

}  // namespace

// ---- a scene without a manager ----

namespace {

bool missingToldOf = false;  // no unit: this scene's lack of a manager has been logged

void ForgetMissingAtEachScene() {
  static const bool hooked = [] {
    engine::Engine::Get().AddResetHandler([] { missingToldOf = false; });
    engine::SceneManager::sceneLoaded().AddListener(nullptr, [](engine::Scene) { missingToldOf = false; });
    return true;
  }();
  (void)hooked;
}

}  // namespace

void SplineTrainsManager::MissingToldOf() {
  ForgetMissingAtEachScene();
  missingToldOf = true;
}

void SplineTrainsManager::WarnIfMissing(const SplineRailwayVehicle* vehicle) {
  ForgetMissingAtEachScene();
  // A vehicle off the track (a depot preview) would not run anyway.
  const SplineBogie* front = vehicle->FrontBogie();
  if (missingToldOf || instance || !front || !front->attachedSpline) return;
  missingToldOf = true;
  // Every vehicle of the scene load has woken by now, so the count is the
  // scene's.
  const size_t count = engine::FindObjectsOfType<SplineRailwayVehicle>().size();
  const std::string what = count == 1 ? "its vehicle forms no train, so power and brakes do not move it"
                                       : "its " + std::to_string(count) +
                                             " vehicles form no trains, so power and brakes do not move them";
  engine::Log::Warning("No SplineTrainsManager in the scene: " + what +
                           " and couplings join nothing (add an object with an Ostrevan.Kestrune.SplineTrainsManager)",
                       vehicle);
}

// ---- Train ----

void SplineTrainsManager::Train::AddVehicle(SplineRailwayVehicle* vehicle) { Vehicles.emplace_back(vehicle); }

const std::vector<SplineRailwayVehicle*>& SplineTrainsManager::Train::Members() {
  const uint64_t destroyed = SplineRailwayVehicle::DestroyedCount();
  if (resolvedSize_ != Vehicles.size() || resolvedAt_ != destroyed) {
    members_.clear();
    for (const auto& ref : Vehicles)
      if (SplineRailwayVehicle* v = ref.get()) members_.push_back(v);
    resolvedSize_ = Vehicles.size();
    resolvedAt_ = destroyed;
    weightsValid_ = false;
  }
  return members_;
}

void SplineTrainsManager::Train::SetVelocity(float _v) {
  velocity = _v;
  for (SplineRailwayVehicle* vehicle : Members()) vehicle->velocity = _v;
}

void SplineTrainsManager::Train::SetAverageVelocity() {
  float sum = 0;
  int count = 0;
  bool allEqual = true;
  float first = 0;
  for (SplineRailwayVehicle* vehicle : Members()) {
    // A vehicle whose facing flipped at the last direction pass still holds
    // its velocity in its old train's frame.
    if (vehicle->reverseVelocityPrev != vehicle->reverseVelocity) {
      vehicle->velocity = -vehicle->velocity;
      vehicle->reverseVelocityPrev = vehicle->reverseVelocity;
    }
    if (count == 0) first = vehicle->velocity;
    allEqual = allEqual && vehicle->velocity == first;
    sum += vehicle->velocity;
    ++count;
  }
  if (count == 0) return;
  // Every frame all vehicles already share one value; the sum of n equal
  // floats divided by n may come back an ulp off, and that drift must not
  // accumulate into a creeping train.
  SetVelocity(allEqual ? first : sum / static_cast<float>(count));
}

// ---- hooks ----

namespace {

unsigned managerSerials = 0;

}  // namespace

SplineTrainsManager::SplineTrainsManager() : serial_(++managerSerials) {}

void SplineTrainsManager::Awake() {
  SplineTrainsManager* existing = instance.get();
  if (existing && existing != this && !existing->gameObject()->destroying()) {
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void SplineTrainsManager::Start() {
  if (duplicate_) return;
  // Scene data may have filled `allSRVs` itself: take its vehicles over,
  // and build every train afresh.
  for (const auto& ref : allSRVs)
    if (SplineRailwayVehicle* v = ref.get(); v && v->heldBy_ != serial_) {
      v->heldBy_ = serial_;
      v->train_ = nullptr;
    }
  for (SplineRailwayVehicle* vehicle : engine::FindObjectsOfType<SplineRailwayVehicle>())
    if (!Holds(vehicle)) {
      allSRVs.emplace_back(vehicle);
      vehicle->heldBy_ = serial_;
      vehicle->train_ = nullptr;
    }
  regroupAll_ = true;
  OnSRVCoupled();
  StartCoroutine(TrainSaftyCheck());
}

void SplineTrainsManager::Update() {
  if (duplicate_) return;
  const float dt = engine::Time::deltaTime();
  // Paused (time scale 0) nothing moves, so nothing may brake either: the
  // brake step is per frame and would stop every braked train meanwhile.
  if (dt <= 0) return;
  // A regrouping may replace `trains` while we walk (it runs inside other
  // components' code): walk a copy, kept in a member so that the per-frame
  // pass does not allocate.
  walk_.assign(trains.begin(), trains.end());
  const unsigned generation = generation_;
  for (const auto& train : walk_) {
    // The new trains were rebuilt from the vehicles' velocities; finishing
    // the old ones would write old-frame velocities into vehicles whose
    // frame may have changed. The remaining trains resume next frame.
    if (generation_ != generation) break;
    Integrate(*train, dt);
  }
  walk_.clear();
}

void SplineTrainsManager::Integrate(Train& train, float dt) {
  const std::vector<SplineRailwayVehicle*>& members = train.Members();
  const size_t n = members.size();
  if (n == 0) return;
  if (train.memberWeights_.size() != n) train.weightsValid_ = false;
  float P = 0, S = 0, B = 0;
  for (size_t i = 0; i < n; ++i) {
    const SplineRailwayVehicle* vehicle = members[i];
    if (vehicle->motor) P += vehicle->FinalAppliedPower();
    S += vehicle->slope * vehicle->weight;
    // Cargo changes a weight in place; the cached total follows it.
    if (train.weightsValid_ && !(vehicle->weight == train.memberWeights_[i])) train.weightsValid_ = false;
    B += vehicle->FinalAppliedBrakes();
  }
  if (!train.weightsValid_) {
    // Summed in member order, as the total would be summed every frame.
    train.memberWeights_.resize(n);
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
      train.memberWeights_[i] = members[i]->weight;
      sum += members[i]->weight;
    }
    train.weightSum_ = sum;
    // A NaN weight never compares equal: such a train sums again each frame.
    train.weightsValid_ = true;
  }
  const float W = train.weightSum_;
  if (!(W > 0)) {
    // Every term divides by the mass: a weightless train would turn its
    // velocity into NaN and carry that to every vehicle.
    if (!warnedWeightless_) {
      warnedWeightless_ = true;
      engine::Log::Warning("Train of " + TrainName(train) +
                               " has no weight; its velocity is left as it is",
                           this);
    }
    return;
  }

  const float m = 1000 * W;
  const float v = train.velocity;
  // The slope term is the mean of slope times tons, not divided by the
  // mass: the game's trains are tuned to it.
  const float slopeTerm = slopeMultiplier * S / static_cast<float>(n);
  const float dragForce = m * DragCoefficient * v * std::fabs(v);
  float next;
  if (DragCoefficient > 0 && dt * std::fabs(dragForce / (2 * m)) > std::fabs(v)) {
    // On a long frame the explicit drag step would overshoot zero and
    // reverse the train; drag alone can only bring it to a stop.
    next = dt * (slopeTerm + P / (2 * m));
  } else {
    const float a = slopeTerm + (P - dragForce) / (2 * m);
    next = v + dt * a;
  }

  if (B != 0) {
    // Kept once per frame, not scaled by dt, and free to overshoot zero: the
    // next frame brakes back until the speed falls inside the band.
    if (next >= -0.1f && next <= 0.1f)
      next = 0;
    else
      next = next - engine::Mathf::Sign(next) * (B / m) * brakeMultipier;
  }

  train.SetVelocity(next);
  train.SetAverageVelocity();
}

// ---- regrouping ----

bool SplineTrainsManager::Holds(const SplineRailwayVehicle* vehicle) const {
  return vehicle && vehicle->heldBy_ == serial_;
}

void SplineTrainsManager::OnSRVCoupled() {
  if (duplicate_) return;
  // A vehicle destroyed without leaving (scene code, the depot) leaves raw
  // pointers behind in the trains: every train is rebuilt then.
  if (SplineRailwayVehicle::DestroyedCount() != destroyedSeen_) regroupAll_ = true;
  const std::vector<std::shared_ptr<Train>> current = regroupAll_ ? RegroupAll() : RegroupChanged();
  const unsigned generation = ++generation_;
  // `current` holds only the rebuilt trains: the others keep their links,
  // their facings and their shared velocity, so the passes below would
  // leave them as they are. The calls below reach other components, which
  // may regroup again; that nested regrouping then has the last word.

  for (const auto& train : current) {
    if (train->Vehicles.empty()) continue;
    for (SplineRailwayVehicle* v : train->Members()) {
      v->directionCalculated = false;
      // A link to a vehicle the manager does not hold (a one-sided link
      // left pointing at a derailed vehicle) must not be walked: marking
      // it done keeps the direction walk inside the train.
      for (SplineRailwayVehicle* neighbour : {v->srv_F.get(), v->srv_B.get()})
        if (neighbour && !Holds(neighbour)) neighbour->directionCalculated = true;
    }
    SplineRailwayVehicle* first = train->Vehicles.front().get();
    first->directionCalculated = true;
    first->CalculateVelocityDirection(nullptr);
    if (generation_ != generation) return;
    // Vehicles joined only by a link of their own towards the rest (a
    // one-sided link) are not reached from the first vehicle: each takes
    // its facing from the marked neighbour it links to.
    for (bool progress = true; progress;) {
      progress = false;
      for (SplineRailwayVehicle* v : train->Members()) {
        if (v->directionCalculated) continue;
        for (SplineRailwayVehicle* n : {v->srv_F.get(), v->srv_B.get()})
          if (n && n->directionCalculated && Holds(n)) {
            v->CalculateVelocityDirection(n);
            if (generation_ != generation) return;
            progress = progress || v->directionCalculated;
            break;
          }
      }
    }
  }

  for (const auto& train : current) train->SetAverageVelocity();

  for (const auto& train : current) {
    for (SplineRailwayVehicle* v : train->Members()) {
      if (v->motor) v->CheckLeadEngine(*train);
      if (generation_ != generation) return;
    }
  }

  NotifyRegroupingObservers();
}

void SplineTrainsManager::NotifyRegroupingObservers() {
  if (TrackHooks::regroupedControls) {
    TrackHooks::regroupedControls();
  } else if (!warnedNoInput_) {
    warnedNoInput_ = true;
    engine::Log::Warning("No SplineTrainsInput in the scene: the driving controls are not told of new trains", this);
  }
  if (TrackHooks::regroupedHud) {
    TrackHooks::regroupedHud();
  } else if (!warnedNoHud_) {
    warnedNoHud_ = true;
    engine::Log::Warning("No UITrainInfo in the scene: the train summary is not refreshed", this);
  }
  if (TrackHooks::regroupedPassengers) TrackHooks::regroupedPassengers();
}

std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::RegroupAll() {
  // Vehicles destroyed without leaving (scene code, the depot) read absent.
  std::erase_if(allSRVs, [](const engine::Ref<SplineRailwayVehicle>& v) { return v.absent(); });
  std::vector<SplineRailwayVehicle*> list;
  list.reserve(allSRVs.size());
  const uint64_t firstArrival = nextArrival_;
  for (const auto& ref : allSRVs) {
    SplineRailwayVehicle* v = ref.get();
    // Listed twice (scene data may do so): its first place counts.
    if (!(Holds(v) && v->arrival_ >= firstArrival)) {
      v->heldBy_ = serial_;
      v->arrival_ = nextArrival_++;
    }
    list.push_back(v);
  }
  // Link changes noted so far are all covered by this rebuild.
  for (const auto& ref : SplineRailwayVehicle::LinkChanges())
    if (SplineRailwayVehicle* v = ref.get()) v->linksChanged_ = false;
  SplineRailwayVehicle::LinkChanges().clear();
  added_.clear();
  removedFrom_.clear();
  linksOut_.clear();
  regroupAll_ = false;
  destroyedSeen_ = SplineRailwayVehicle::DestroyedCount();

  std::vector<std::shared_ptr<Train>> rebuilt =
      Group(list, [this](const SplineRailwayVehicle* v) { return Holds(v); }, &linksOut_);
  trains = rebuilt;
  for (size_t i = 0; i < trains.size(); ++i) {
    trains[i]->index_ = i;
    for (SplineRailwayVehicle* v : trains[i]->Members()) v->train_ = trains[i].get();
  }
  return rebuilt;
}

std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::RegroupChanged() {
  // A train is rebuilt when one of its vehicles changed a link, gained one
  // towards it, joined or left; a vehicle new to the manager comes along.
  // Every link of an untouched train stays inside it, so the rebuilt
  // vehicles are linked to no others, and grouping them alone gives the
  // trains a full regrouping would give them.
  std::vector<Train*> touched;
  std::vector<SplineRailwayVehicle*> loose;  // held, in no train yet
  auto touch = [&](SplineRailwayVehicle* v) {
    if (!Holds(v)) return;
    if (Train* t = v->train_) {
      if (!t->affected_) {
        t->affected_ = true;
        touched.push_back(t);
      }
    } else {
      loose.push_back(v);  // duplicates go with the sort below
    }
  };
  auto touchWithLinks = [&](SplineRailwayVehicle* v) {
    touch(v);
    touch(v->srv_F.get());
    touch(v->srv_B.get());
  };
  std::vector<engine::Ref<SplineRailwayVehicle>>& changes = SplineRailwayVehicle::LinkChanges();
  for (const auto& ref : changes)
    if (SplineRailwayVehicle* v = ref.get()) {
      v->linksChanged_ = false;
      if (Holds(v)) touchWithLinks(v);
    }
  changes.clear();
  for (SplineRailwayVehicle* v : added_) {
    if (!Holds(v)) continue;
    touchWithLinks(v);
    if (auto it = linksOut_.find(v); it != linksOut_.end()) {
      for (SplineRailwayVehicle* from : it->second) touch(from);
      linksOut_.erase(it);
    }
  }
  added_.clear();
  for (Train* t : removedFrom_)
    if (!t->affected_) {
      t->affected_ = true;
      touched.push_back(t);
    }
  removedFrom_.clear();

  std::vector<SplineRailwayVehicle*> list = loose;
  for (Train* t : touched)
    for (SplineRailwayVehicle* v : t->Members())
      if (Holds(v)) list.push_back(v);
  std::sort(list.begin(), list.end(),
            [](const SplineRailwayVehicle* a, const SplineRailwayVehicle* b) { return a->arrival_ < b->arrival_; });
  list.erase(std::unique(list.begin(), list.end()), list.end());

  std::vector<std::shared_ptr<Train>> rebuilt =
      Group(list, [this](const SplineRailwayVehicle* v) { return Holds(v); }, &linksOut_);

  // Trains stay in the order of their first vehicles' arrival, as the full
  // grouping lists them.
  std::vector<std::shared_ptr<Train>> merged;
  merged.reserve(trains.size() + rebuilt.size());
  size_t r = 0;
  for (const auto& t : trains) {
    if (t->affected_) continue;
    const uint64_t at = t->Members().front()->arrival_;
    while (r < rebuilt.size() && rebuilt[r]->Members().front()->arrival_ < at) merged.push_back(rebuilt[r++]);
    merged.push_back(t);
  }
  while (r < rebuilt.size()) merged.push_back(rebuilt[r++]);
  for (Train* t : touched) t->affected_ = false;
  trains = std::move(merged);
  for (size_t i = 0; i < trains.size(); ++i) {
    trains[i]->index_ = i;
  }
  for (const auto& t : rebuilt)
    for (SplineRailwayVehicle* v : t->Members()) v->train_ = t.get();
  return rebuilt;
}

template <class Listed>
std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::Group(
    const std::vector<SplineRailwayVehicle*>& list, Listed listed,
    std::unordered_map<const SplineRailwayVehicle*, std::vector<SplineRailwayVehicle*>>* unlisted) {
  // Only listed vehicles are grouped: a link that leads outside the list
  // (a vehicle that derailed, or that was never added) is not followed, so
  // a vehicle the manager does not hold is in no train.
  std::unordered_map<const SplineRailwayVehicle*, size_t> component;  // listed vehicle -> its connected set
  component.reserve(list.size());
  for (SplineRailwayVehicle* v : list)
    if (v) component.emplace(v, SIZE_MAX);

  // A link counts in the direction it is stored, so a one-sided link joins
  // its two vehicles whichever of them comes first in the list: the train
  // of a vehicle is its connected set, links taken both ways.
  std::unordered_map<const SplineRailwayVehicle*, std::vector<const SplineRailwayVehicle*>> linked;
  for (const auto& entry : component) {
    const SplineRailwayVehicle* v = entry.first;
    for (SplineRailwayVehicle* n : {v->srv_F.get(), v->srv_B.get()})
      if (n && listed(n) && n != v) {
        linked[v].push_back(n);
        linked[n].push_back(v);
      } else if (n && !listed(n) && unlisted) {
        auto& from = (*unlisted)[n];
        if (std::find(from.begin(), from.end(), v) == from.end()) from.push_back(const_cast<SplineRailwayVehicle*>(v));
      }
  }
  size_t components = 0;
  for (SplineRailwayVehicle* first : list) {
    if (!first || component[first] != SIZE_MAX) continue;
    std::vector<const SplineRailwayVehicle*> pending{first};
    component[first] = components;
    while (!pending.empty()) {
      const SplineRailwayVehicle* v = pending.back();
      pending.pop_back();
      for (const SplineRailwayVehicle* n : linked[v])
        if (component[n] == SIZE_MAX) {
          component[n] = components;
          pending.push_back(n);
        }
    }
    ++components;
  }

  std::unordered_set<const SplineRailwayVehicle*> visited;
  // Each vehicle's front side before its back side; the back chain goes on
  // in the same frame.
  auto walk = [&](auto& self, Train& train, SplineRailwayVehicle* x) -> void {
    while (x) {
      visited.insert(x);
      train.AddVehicle(x);
      SplineRailwayVehicle* front = x->srv_F.get();
      if (front && listed(front) && !visited.count(front)) self(self, train, front);
      SplineRailwayVehicle* back = x->srv_B.get();
      x = back && listed(back) && !visited.count(back) ? back : nullptr;
    }
  };

  // A walk from the vehicle held longest reaches its whole set unless a
  // one-sided link points at it from behind; the vehicles such a link
  // leaves out are walked from in list order and join the same train.
  std::vector<std::shared_ptr<Train>> result;
  std::vector<std::shared_ptr<Train>> byComponent(components);
  for (SplineRailwayVehicle* vehicle : list) {
    if (!vehicle || visited.count(vehicle)) continue;
    std::shared_ptr<Train>& train = byComponent[component[vehicle]];
    if (!train) {
      train = std::make_shared<Train>();
      result.push_back(train);
    }
    walk(walk, *train, vehicle);
  }
  return result;
}

std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::OrganizeTrains(
    const std::vector<engine::Ref<SplineRailwayVehicle>>& allVehicles) {
  std::vector<SplineRailwayVehicle*> list;
  list.reserve(allVehicles.size());
  for (const auto& ref : allVehicles) list.push_back(ref.get());
  std::unordered_set<const SplineRailwayVehicle*> inList(list.begin(), list.end());
  return Group(list, [&](const SplineRailwayVehicle* v) { return inList.count(v) > 0; }, nullptr);
}

void SplineTrainsManager::AddSRV(const std::vector<SplineRailwayVehicle*>& _srvs) {
  if (duplicate_) return;
  for (SplineRailwayVehicle* vehicle : _srvs)
    if (vehicle && !Holds(vehicle)) {
      allSRVs.emplace_back(vehicle);
      vehicle->heldBy_ = serial_;
      vehicle->arrival_ = nextArrival_++;
      vehicle->train_ = nullptr;
      added_.push_back(vehicle);
    }
  OnSRVCoupled();
}

void SplineTrainsManager::RemoveSRV(SplineRailwayVehicle* _srv) {
  if (duplicate_) return;
  if (Holds(_srv)) {
    std::erase_if(allSRVs, [&](const engine::Ref<SplineRailwayVehicle>& v) { return v.get() == _srv; });
    if (_srv->train_) removedFrom_.push_back(_srv->train_);
    _srv->heldBy_ = 0;
    _srv->train_ = nullptr;
  }
  OnSRVCoupled();
}

std::shared_ptr<SplineTrainsManager::Train> SplineTrainsManager::GetTrain(const SplineRailwayVehicle* _srv) const {
  const int id = GetTrainID(_srv);
  return id < 0 ? nullptr : trains[static_cast<size_t>(id)];
}

int SplineTrainsManager::GetTrainID(const SplineRailwayVehicle* _srv) const {
  if (!Holds(_srv) || !_srv->train_) return -1;
  const size_t i = _srv->train_->index_;
  return i < trains.size() && trains[i].get() == _srv->train_ ? static_cast<int>(i) : -1;
}

void SplineTrainsManager::ConfigureLeadEngine(SplineRailwayVehicle* _srv) {
  std::shared_ptr<Train> train = GetTrain(_srv);
  if (!train) return;
  for (const auto& ref : train->Vehicles) {
    SplineRailwayVehicle* v = ref.get();
    if (!v || v == _srv || !v->motor) continue;
    v->leadEngine = _srv;
    v->leadEngineReverse = v->reverseVelocity != _srv->reverseVelocity;
  }
}

// ---- safety pass ----

bool SplineTrainsManager::OrderByLinks(const Train& train, std::vector<SplineRailwayVehicle*>& chain,
                                       bool& leadInwardIsBack) {
  std::vector<SplineRailwayVehicle*> members;
  std::unordered_set<const SplineRailwayVehicle*> inTrain;
  for (const auto& ref : train.Vehicles)
    if (ref && inTrain.insert(ref.get()).second) members.push_back(ref.get());
  if (members.empty()) return false;

  // Links count in the direction they are stored: a one-sided link still
  // makes the two vehicles neighbours.
  std::unordered_map<const SplineRailwayVehicle*, std::vector<SplineRailwayVehicle*>> neighbours;
  size_t edges = 0;
  auto connect = [&](SplineRailwayVehicle* a, SplineRailwayVehicle* b) {
    auto& na = neighbours[a];
    for (SplineRailwayVehicle* x : na)
      if (x == b) return;
    na.push_back(b);
    neighbours[b].push_back(a);
    ++edges;
  };
  for (SplineRailwayVehicle* v : members) {
    SplineRailwayVehicle* f = v->srv_F.get();
    SplineRailwayVehicle* b = v->srv_B.get();
    if (f == v || b == v) return false;
    if (f && f == b) return false;  // both couplers on one neighbour: no chain
    for (SplineRailwayVehicle* n : {f, b})
      if (n && inTrain.count(n)) connect(v, n);
  }
  if (edges != members.size() - 1) return false;  // a ring, or a link too many

  std::vector<SplineRailwayVehicle*> ends;
  for (SplineRailwayVehicle* v : members) {
    size_t degree = neighbours[v].size();
    if (degree > 2) return false;
    if (degree <= 1) ends.push_back(v);
  }
  if (members.size() == 1) ends = {members.front(), members.front()};
  if (ends.size() != 2) return false;

  // The lead is an end whose front coupler is the train's free end, as the
  // first vehicle of a spawned train; ends come in list order, so between
  // two such ends the one held longer leads.
  auto frontIsFree = [&](SplineRailwayVehicle* v) { return !(v->srv_F && inTrain.count(v->srv_F.get())); };
  SplineRailwayVehicle* lead = frontIsFree(ends[0]) || !frontIsFree(ends[1]) ? ends[0] : ends[1];

  chain.clear();
  chain.push_back(lead);
  SplineRailwayVehicle* previous = nullptr;
  SplineRailwayVehicle* current = lead;
  while (chain.size() < members.size()) {
    SplineRailwayVehicle* next = nullptr;
    for (SplineRailwayVehicle* n : neighbours[current])
      if (n != previous) next = n;
    if (!next) return false;
    chain.push_back(next);
    previous = current;
    current = next;
  }

  // The rest of the train lies on the lead's coupled side; a lead that
  // holds no link of its own (only its neighbour links to it) is taken to
  // pull the train behind it.
  leadInwardIsBack = !(lead->srv_F && inTrain.count(lead->srv_F.get()));
  return true;
}

void SplineTrainsManager::CheckTrainPosSafety() {
  if (duplicate_ || !saftyCheck) return;
  const std::vector<std::shared_ptr<Train>> current = trains;
  const unsigned generation = generation_;
  std::vector<SplineRailwayVehicle*> chain;
  std::vector<bool> facesForward;
  for (const auto& train : current) {
    // A placement that runs off the track derails its vehicle, and the
    // derailment regroups: the trains left in `current` are stale then.
    if (generation_ != generation) return;
    if (train->Vehicles.empty()) continue;
    bool leadInwardIsBack = true;
    if (!OrderByLinks(*train, chain, leadInwardIsBack)) {
      if (!warnedUnordered_) {
        warnedUnordered_ = true;
        engine::Log::Warning("Train of " + TrainName(*train) +
                                 " is not a chain of links; it is not re-laid",
                             this);
      }
      continue;
    }

    SplineRailwayVehicle* lead = chain.front();
    SplineBogie* f = lead->bogieF.get();
    if (!f || !f->attachedSpline) continue;
    SplineReference* r = f->attachedSpline.get();
    r->CalculateLength();
    const float p = f->pos;
    const bool facing = f->directionForward;
    const float d = lead->bogieDistance;

    // Each vehicle's facing on the lead's section, from its facing within
    // the train: a bogie's own flag counts on whatever section it stands,
    // which past a reversed join is the other way round.
    facesForward.assign(chain.size(), true);
    for (size_t i = 0; i < chain.size(); ++i)
      facesForward[i] = facing == (chain[i]->reverseVelocity == lead->reverseVelocity);

    // The lead's centre lies behind its front bogie in its own facing; the
    // train runs on from the lead's coupled side.
    const float centre = facing ? p - d : p + d;
    const bool towardsSmaller = facing == leadInwardIsBack;
    float s = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
      SplineRailwayVehicle* v = chain[i];
      const float at = towardsSmaller ? centre - s : centre + s;
      if (v->enabled() && v->bogieF && v->bogieB) {
        if (facesForward[i]) {
          v->SetupSRV(r, at, false);
        } else {
          // A plain re-placement would put the front bogie ahead in the
          // section's direction and so turn the vehicle round; a reversed
          // placement of the opposite facing lays it out as it stands.
          v->bogieF->directionForward = true;
          v->bogieB->directionForward = true;
          v->SetupSRV(r, at, true);
        }
      }
      if (i + 1 < chain.size()) s += (v->CouplersDistance + chain[i + 1]->CouplersDistance) / 2;
    }
  }
}

engine::Routine SplineTrainsManager::TrainSaftyCheck() {
  for (;;) {
    co_await engine::WaitForSeconds{1};
    CheckTrainPosSafety();
  }
}

}  // namespace Ostrevan::Kestrune
