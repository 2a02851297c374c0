#include "track/spline_trains_manager.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "driving/spline_trains_input.h"
#include "driving/ui_train_info.h"
#include "freight/passenger_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/math/math.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"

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

// ---- Train ----

void SplineTrainsManager::Train::AddVehicle(SplineRailwayVehicle* vehicle) { Vehicles.emplace_back(vehicle); }

void SplineTrainsManager::Train::SetVelocity(float _v) {
  velocity = _v;
  for (const auto& vehicle : Vehicles)
    if (vehicle) vehicle->velocity = _v;
}

void SplineTrainsManager::Train::SetAverageVelocity() {
  float sum = 0;
  int count = 0;
  bool allEqual = true;
  float first = 0;
  for (const auto& ref : Vehicles) {
    SplineRailwayVehicle* vehicle = ref.get();
    if (!vehicle) continue;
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
  for (SplineRailwayVehicle* vehicle : engine::FindObjectsOfType<SplineRailwayVehicle>())
    if (!Holds(vehicle)) allSRVs.emplace_back(vehicle);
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
  float P = 0, S = 0, W = 0, B = 0;
  int n = 0;
  for (const auto& ref : train.Vehicles) {
    const SplineRailwayVehicle* vehicle = ref.get();
    if (!vehicle) continue;
    if (vehicle->motor) P += vehicle->FinalAppliedPower();
    S += vehicle->slope * vehicle->weight;
    W += vehicle->weight;
    B += vehicle->FinalAppliedBrakes();
    ++n;
  }
  if (n == 0) return;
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
    // Once per frame, not scaled by dt, and free to overshoot zero: the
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
  for (const auto& held : allSRVs)
    if (held.get() == vehicle) return true;
  return false;
}

void SplineTrainsManager::OnSRVCoupled() {
  if (duplicate_) return;
  // Vehicles destroyed without leaving (scene code, the depot) read absent.
  std::erase_if(allSRVs, [](const engine::Ref<SplineRailwayVehicle>& v) { return v.absent(); });

  trains = OrganizeTrains(allSRVs);
  const unsigned generation = ++generation_;
  // Walk our own list: the calls below reach other components, which may
  // regroup again; that nested regrouping then has the last word.
  const std::vector<std::shared_ptr<Train>> current = trains;

  std::unordered_set<const SplineRailwayVehicle*> held;
  for (const auto& train : current)
    for (const auto& v : train->Vehicles) held.insert(v.get());

  for (const auto& train : current) {
    if (train->Vehicles.empty()) continue;
    for (const auto& v : train->Vehicles) {
      v->directionCalculated = false;
      // A link to a vehicle the manager does not hold (a one-sided link
      // left pointing at a derailed vehicle) must not be walked: marking
      // it done keeps the direction walk inside the train.
      for (SplineRailwayVehicle* neighbour : {v->srv_F.get(), v->srv_B.get()})
        if (neighbour && !held.count(neighbour)) neighbour->directionCalculated = true;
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
      for (const auto& ref : train->Vehicles) {
        SplineRailwayVehicle* v = ref.get();
        if (v->directionCalculated) continue;
        for (SplineRailwayVehicle* n : {v->srv_F.get(), v->srv_B.get()})
          if (n && n->directionCalculated && held.count(n)) {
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
    for (const auto& v : train->Vehicles) {
      if (v && v->motor) v->CheckLeadEngine(*train);
      if (generation_ != generation) return;
    }
  }

  if (SplineTrainsInput* input = SplineTrainsInput::Instance.get()) {
    input->CheckEngine();
  } else if (!warnedNoInput_) {
    warnedNoInput_ = true;
    engine::Log::Warning("No SplineTrainsInput in the scene: the driving controls are not told of new trains", this);
  }
  if (UITrainInfo* hud = UITrainInfo::Instance.get()) {
    hud->UpdateTrainList();
  } else if (!warnedNoHud_) {
    warnedNoHud_ = true;
    engine::Log::Warning("No UITrainInfo in the scene: the train summary is not refreshed", this);
  }
  if (PassengerSystem* passengers = PassengerSystem::Instance.get(); passengers && passengers->isActive)
    passengers->CheckTrain();
}

std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::OrganizeTrains(
    const std::vector<engine::Ref<SplineRailwayVehicle>>& allVehicles) {
  // Only listed vehicles are grouped: a link that leads outside the list
  // (a vehicle that derailed, or that was never added) is not followed, so
  // a vehicle the manager does not hold is in no train.
  std::unordered_map<const SplineRailwayVehicle*, size_t> component;  // listed vehicle -> its connected set
  for (const auto& v : allVehicles)
    if (v) component.emplace(v.get(), SIZE_MAX);
  auto listed = [&](const SplineRailwayVehicle* v) { return v && component.count(v) > 0; };

  // A link counts in the direction it is stored, so a one-sided link joins
  // its two vehicles whichever of them comes first in the list: the train
  // of a vehicle is its connected set, links taken both ways.
  std::unordered_map<const SplineRailwayVehicle*, std::vector<const SplineRailwayVehicle*>> linked;
  for (const auto& entry : component) {
    const SplineRailwayVehicle* v = entry.first;
    for (const SplineRailwayVehicle* n : {v->srv_F.get(), v->srv_B.get()})
      if (listed(n) && n != v) {
        linked[v].push_back(n);
        linked[n].push_back(v);
      }
  }
  size_t components = 0;
  for (const auto& ref : allVehicles) {
    if (!ref || component[ref.get()] != SIZE_MAX) continue;
    std::vector<const SplineRailwayVehicle*> pending{ref.get()};
    component[ref.get()] = components;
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
      if (listed(front) && !visited.count(front)) self(self, train, front);
      SplineRailwayVehicle* back = x->srv_B.get();
      x = listed(back) && !visited.count(back) ? back : nullptr;
    }
  };

  // A walk from the vehicle held longest reaches its whole set unless a
  // one-sided link points at it from behind; the vehicles such a link
  // leaves out are walked from in list order and join the same train.
  std::vector<std::shared_ptr<Train>> result;
  std::vector<std::shared_ptr<Train>> byComponent(components);
  for (const auto& ref : allVehicles) {
    SplineRailwayVehicle* vehicle = ref.get();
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

void SplineTrainsManager::AddSRV(const std::vector<SplineRailwayVehicle*>& _srvs) {
  if (duplicate_) return;
  for (SplineRailwayVehicle* vehicle : _srvs)
    if (vehicle && !Holds(vehicle)) allSRVs.emplace_back(vehicle);
  OnSRVCoupled();
}

void SplineTrainsManager::RemoveSRV(SplineRailwayVehicle* _srv) {
  if (duplicate_) return;
  std::erase_if(allSRVs, [&](const engine::Ref<SplineRailwayVehicle>& v) { return _srv && v.get() == _srv; });
  OnSRVCoupled();
}

std::shared_ptr<SplineTrainsManager::Train> SplineTrainsManager::GetTrain(const SplineRailwayVehicle* _srv) const {
  if (!_srv) return nullptr;
  for (const auto& train : trains)
    for (const auto& v : train->Vehicles)
      if (v.get() == _srv) return train;
  return nullptr;
}

int SplineTrainsManager::GetTrainID(const SplineRailwayVehicle* _srv) const {
  if (!_srv) return -1;
  for (size_t i = 0; i < trains.size(); ++i)
    for (const auto& v : trains[i]->Vehicles)
      if (v.get() == _srv) return static_cast<int>(i);
  return -1;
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
