/*
 * Moves bulk cargo into or out of the car standing in a trigger and has the receiver credited for
 * it. The trigger callbacks choose the target and open its bookkeeping, Update moves a fraction of
 * a car per frame and drives effects and sound, and Settle closes the account when the car leaves,
 * is replaced or is served afresh. The flag receivedCargo keeps one account from being paid twice.
 * The pipe connector is handed the same car, moves pipe ends to its pipe points, and gates
 * automatic filling through its connected flag.
 */
#include "freight/cargo_filler.h"

#include <algorithm>
#include <string>

#include "economy/cargo_tons.h"
#include "economy/factory_info.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "freight/cargo_filler_ui.h"
#include "freight/freight_hooks.h"
#include "freight/wagon_cargo.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/physics/physics.h"
#include "track/spline_railway_vehicle.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(CargoFiller) {
  using F = CargoFiller;
  t.Field("autoFill", &F::autoFill)
      .Field("isActive", &F::isActive)
      .Field("factoryInfo", &F::factoryInfo)
      .Field("targetWagon", &F::targetWagon)
      .Field("pipeConnector", &F::pipeConnector)
      .Field("ui3dcPos", &F::ui3dcPos)
      .Field("virCam", &F::virCam)
      .Field("isFilling", &F::isFilling)
      .Field("canFill", &F::canFill)
      .Field("load", &F::load)
      .Field("openCoveredHopperHatch", &F::openCoveredHopperHatch)
      .Field("cargoType", &F::cargoType)
      .Field("fillingSpeed", &F::fillingSpeed)
      .Field("leftOverSpeed", &F::leftOverSpeed)
      .Field("fillingFX", &F::fillingFX)
      .Field("fillingFXes", &F::fillingFXes)
      .Field("blowFX", &F::blowFX)
      .Field("leftOverAmount", &F::leftOverAmount)
      .Field("leftOver", &F::leftOver)
      .Field("cargoReciever", &F::cargoReciever)
      .Field("fillingSFX", &F::fillingSFX)
      .Field("conveyerBelt", &F::conveyerBelt)
      .Field("exitWhenLoaded", &F::exitWhenLoaded)
      .Field("exitWhenUnLoaded", &F::exitWhenUnLoaded)
      .Field("activateSrvViewUnloading", &F::activateSrvViewUnloading);
  t.Method("SetActive", &F::SetActive);
  t.Method("SetFilling", &F::SetFilling);
  t.Method("ConnectPipes", &F::ConnectPipes);
}

ENGINE_REGISTER(CargoFiller_PipeConnector) {
  using P = CargoFiller_PipeConnector;
  t.Field("maxVelocity", &P::maxVelocity)
      .Field("connected", &P::connected)
      .Field("wagon", &P::wagon)
      .Field("pipes", &P::pipes);
  t.Method("ConnectPipes", &P::ConnectPipes);
  t.Method("DisconnectPipes", &P::DisconnectPipes);
}

namespace {

// One bit per fault, so that a single unsigned remembers them all: after kNoReceiver and
// kUnknownCargo, warned is 1 | 4 = 5.
enum Fault : unsigned {
  kNoReceiver = 1u << 0,
  kNoCapacity = 1u << 1,
  kUnknownCargo = 1u << 2,
};

// The bounds rely on Coal being the lowest and Gravel the highest value; a type added outside them
// is refused by Pay until they are moved.
bool KnownCargo(CargoType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(CargoType::Coal) && v <= static_cast<int>(CargoType::Gravel);
}

// Effects are scene assets that may be missing; a missing one shows nothing.
void Emit(const engine::Ref<engine::ParticleSystem>& fx, bool on) {
  if (engine::ParticleSystem* system = fx.get()) system->emission().SetEnabled(on);
}

WagonCargo* CarOf(const engine::Collider* other) {
  return other ? other->gameObject()->GetComponent<WagonCargo>() : nullptr;
}

}  // namespace

// Update does nothing while the loader is inactive, so effects that the scene has switched on must
// be silenced here.
void CargoFiller::Start() {
  if (FreightHooks::registerIndustryButton)
    FreightHooks::registerIndustryButton(ui3dcPos.get(), virCam.get(), this);
  Emit(fillingFX, false);
  Emit(blowFX, false);
  if (engine::AudioSource* sound = fillingSFX.get()) sound->volume = 0;
  SetPipeEffects(false);
}

void CargoFiller::WarnOnce(unsigned fault, const char* text) {
  if (warned & fault) return;
  warned |= fault;
  engine::Log::Warning(text, this);
}

// Overwrites the previous account, so an earlier target has to go through Settle first or its
// unpaid amount is lost.
void CargoFiller::ResetBookkeeping(const WagonCargo& car) {
  originalCargoAmount = car.cargoFill;
  currentCargoDelta = 0;
  receivedCargo = false;
}

void CargoFiller::Pay(const WagonCargo& car, float fraction) {
  if (!cargoReciever) {
    // A loader that fills cars is normally not paid; an unloader must be.
    if (!load) WarnOnce(kNoReceiver, "This unloader has no cargo reciever: its deliveries are not paid");
    return;
  }
  if (!KnownCargo(cargoType)) {
    WarnOnce(kUnknownCargo, "This loader's cargo type is not a known cargo type: nothing is paid");
    return;
  }
  const float capacity = car.Capacity();
  // Negated rather than written as capacity <= 0, because a NaN fails every ordered comparison and
  // would slip past that form.
  if (!(capacity > 0)) {
    WarnOnce(kNoCapacity, "A car with no capacity for this loader's cargo (0 t, negative or not a number): nothing is paid");
    return;
  }
  // A fill stored beyond 0..1 pays for a full or an empty car, as it weighs.
  const int tons = WholeTons(engine::Mathf::Clamp(fraction, 0.0f, 1.0f), capacity);
  cargoReciever->ReceiveCargo(cargoType, tons);
}

// Pays for a car that was only partly served: one drained from 0.8 to 0.5 pays for 0.3. The flag
// is set before the cargo check, so a car whose cargo no longer matches is closed unpaid and not
// tried again.
void CargoFiller::Settle(const WagonCargo& car) {
  if (receivedCargo) return;
  receivedCargo = true;
  const WagonCargo::CargoProfile* profile = car.CurrentProfile();
  if (profile && profile->type == cargoType && currentCargoDelta > 0) Pay(car, currentCargoDelta);
  currentCargoDelta = 0;
}

void CargoFiller::OnTriggerEnter(engine::Collider* other) {
  WagonCargo* car = CarOf(other);
  if (!car || !car->SetCargoType(cargoType)) return;
  WagonCargo* previous = targetWagon.get();
  if (previous == car) return;  // still the target: its bookkeeping goes on
  // The next car takes over before the last one left: the last one is done.
  if (previous) Settle(*previous);
  // The target and its account are set even while the loader is idle, so that SetActive can later
  // serve a car that is already standing here.
  targetWagon = car;
  ResetBookkeeping(*car);
  if (!isActive) return;
  canFill = true;
  fxEnabled = false;
  if (openCoveredHopperHatch) car->SetCoveredHoperHatch(true);
  if (CargoFiller_PipeConnector* pipes = pipeConnector.get()) pipes->wagon = car;
}

void CargoFiller::OnTriggerExit(engine::Collider* other) {
  WagonCargo* car = CarOf(other);
  // When the next car entered before this one left, OnTriggerEnter has already settled this one,
  // and its late exit must not clear the new target.
  if (!car || car != targetWagon.get()) return;
  targetWagon.reset();
  if (openCoveredHopperHatch) car->SetCoveredHoperHatch(false);
  if (isActive) {
    canFill = false;
    if (CargoFiller_PipeConnector* pipes = pipeConnector.get()) pipes->wagon.reset();
    // Calls the hook directly because SetUnloading works on targetWagon, which has just been
    // cleared.
    if (activateSrvViewUnloading && car->parentSRV && FreightHooks::setUnloading)
      FreightHooks::setUnloading(*car->parentSRV, false);
  }
  // Also a car that leaves while the loader is idle is paid for what it was
  // given or lost before.
  Settle(*car);
}

void CargoFiller::SetUnloading(bool unloading) {
  const WagonCargo* car = targetWagon.get();
  SplineRailwayVehicle* vehicle = car ? car->parentSRV.get() : nullptr;
  if (vehicle && FreightHooks::setUnloading) FreightHooks::setUnloading(*vehicle, unloading);
}

void CargoFiller::SetPipeEffects(bool emit) {
  for (const auto& fx : fillingFXes) Emit(fx, emit);
}

// Leaves blowFX alone; Update and Deactivate switch it themselves.
void CargoFiller::StopEffects() {
  Emit(fillingFX, false);
  SetPipeEffects(false);
  if (engine::AudioSource* sound = fillingSFX.get()) sound->volume = 0;
}

void CargoFiller::Update() {
  if (!isActive) return;
  CargoFiller_PipeConnector* pipes = pipeConnector.get();
  // Reads canFill as the last frame or trigger callback left it. The frame that first finds the
  // car full therefore still counts as filling, and the one after it switches off.
  if (autoFill) isFilling = canFill && (!pipes || pipes->connected);
  WagonCargo* car = targetWagon.get();
  // A true canFill implies a target, which the branches below rely on when they use car without a
  // check.
  canFill = car && (load ? car->cargoFill < 1 : car->cargoFill > 0);

  if (isFilling) {
    fxEnabled = canFill;
    if (fillingFX) {
      Emit(fillingFX, fxEnabled);
    } else if (fxEnabled) {
      // Effects and pipe points are paired by index, and the surplus of the longer list is left
      // out. An effect whose point is missing still emits, from where it stands.
      const size_t n = std::min(car->unloadPipePoses.size(), fillingFXes.size());
      for (size_t i = 0; i < n; ++i) {
        engine::ParticleSystem* fx = fillingFXes[i].get();
        const engine::Transform* point = car->unloadPipePoses[i].get();
        if (!fx) continue;
        if (point) fx->transform()->SetPosition(point->position());
        fx->emission().SetEnabled(true);
      }
    } else {
      SetPipeEffects(false);
    }

    const float dt = engine::Time::deltaTime();
    if (canFill) {
      // At 0.4 cars per second a frame of 0.05 s moves 0.02, so a whole car takes 2.5 s.
      const float step = fillingSpeed * dt;  // fraction of a full car
      float fill = car->cargoFill;
      if (load) {
        fill += step;
        if (fill > 1) fill = 1;
        else currentCargoDelta += step;
      } else {
        fill -= step;
        if (fill <= 0) {
          if (!receivedCargo) {
            receivedCargo = true;
            // Pays the fill at entry instead of the summed steps, since the last step can
            // overshoot. From 0.5 with steps of 0.2, the third step reaches -0.1: 0.5 is paid, not
            // 0.6. Setting receivedCargo keeps Settle from paying again on exit.
            Pay(*car, originalCargoAmount);
          }
          fill = 0;
          if (activateSrvViewUnloading) SetUnloading(false);
        } else {
          currentCargoDelta += step;
          if (activateSrvViewUnloading) SetUnloading(true);
        }
      }
      // Reached by loading and draining alike, after fill has been held within its limit.
      car->SetCargoAmount(fill);
    } else if (engine::Transform* pile = leftOver.get()) {
      // Filling is switched on but no car can take part, so the spill pile grows instead, by 0.2
      // in half a second at the default speed.
      leftOverAmount += leftOverSpeed * dt;
      pile->SetLocalScale({1, leftOverAmount, 1});
    }
    if (engine::AudioSource* sound = fillingSFX.get()) sound->volume = 1;
  } else {
    fxEnabled = false;
    StopEffects();
    if (car && activateSrvViewUnloading) SetUnloading(false);
  }

  Emit(blowFX, fxEnabled);
  // Follows isFilling, not canFill, so the belt keeps running while cargo spills.
  if (engine::Component* conveyor = conveyerBelt.component()) conveyor->SetEnabled(isFilling);
  if (engine::AudioSource* sound = fillingSFX.get()) {
    // Play is called only on a silent source; calling it each frame would keep restarting the
    // clip.
    if (isFilling && !sound->isPlaying()) sound->Play();
    else if (!isFilling && sound->isPlaying()) sound->Stop();
  }
}

void CargoFiller::SetFilling(bool _enable) {
  if (_enable) {
    const WagonCargo* car = targetWagon.get();
    const WagonCargo::CargoProfile* profile = car ? car->CurrentProfile() : nullptr;
    // A press without a car, or with a car set to another cargo, leaves isFilling as it was. With
    // autoFill on, Update overwrites the value anyway.
    if (profile && profile->type == cargoType) isFilling = true;
  } else {
    isFilling = false;
  }
  // Press and release both ask for a check, but requests made while one is pending share it. The
  // train is examined after the wait, so it is judged by its state at that time.
  if (!checkingForAllTrain) {
    checkingForAllTrain = true;
    StartCoroutine(CheckAllTrain());
  }
}

engine::Routine CargoFiller::CheckAllTrain() {
  co_await engine::WaitForSeconds{1};
  CargoFillerUI* panel = CargoFillerUI::Instance.get();
  const char* done = nullptr;
  // If both exit flags are set, only the loaded check is made.
  if (exitWhenLoaded) {
    if (panel && panel->CheckIfTrainIsFull(true)) done = "Train Fully Loaded";
  } else if (exitWhenUnLoaded) {
    if (panel && panel->CheckIfTrainIsEmpty(true)) done = "Train Fully UnLoaded";
  }
  if (done) {
    SetPipeEffects(false);
    engine::Log::Info(done, this);
    isFilling = false;
    if (engine::AudioSource* sound = fillingSFX.get()) sound->volume = 0;
  }
  // Cleared whatever the outcome, or SetFilling could never start another check.
  checkingForAllTrain = false;
}

void CargoFiller::SetActive(bool active) {
  isActive = active;
  WagonCargo* car = targetWagon.get();
  if (!active) {
    // Update stops at once because isActive is already false, while effects and pipes stay as they
    // are until Deactivate runs 0.2 s later.
    deactivation = StartCoroutine(Deactivate());
    if (activateSrvViewUnloading && car) SetUnloading(false);
  } else {
    // A new activation overtakes a pending deactivation rather than being
    // undone by it 0.2 s later.
    if (deactivation) StopCoroutine(deactivation);
    deactivation = {};
    if (car) {
      // A car already standing under the loader is served from its fill
      // now: what it was given before is settled first.
      Settle(*car);
      ResetBookkeeping(*car);
      canFill = true;
      fxEnabled = false;
      if (CargoFiller_PipeConnector* pipes = pipeConnector.get()) pipes->wagon = car;
    }
    if (virCam && FreightHooks::setCustomCamera) FreightHooks::setCustomCamera(virCam.get());
  }
  if (openCoveredHopperHatch && car) car->SetCoveredHoperHatch(active);
}

engine::Routine CargoFiller::Deactivate() {
  co_await engine::WaitForSeconds{0.2f};
  isActive = isFilling = canFill = fxEnabled = false;
  Emit(blowFX, false);
  StopEffects();
  if (CargoFiller_PipeConnector* pipes = pipeConnector.get()) pipes->DisconnectPipes();
  // Forgets the finished routine so that the next activation does not try to stop it.
  deactivation = {};
}

void CargoFiller::ConnectPipes() {
  if (CargoFiller_PipeConnector* pipes = pipeConnector.get()) pipes->ConnectPipes();
}

// The pipe connector.

void CargoFiller_PipeConnector::Start() {
  originalPoses.clear();
  // A missing pipe still gets an entry, which keeps the indices of originalPoses in step with
  // pipes.
  for (const auto& pipe : pipes) originalPoses.push_back(pipe ? pipe->position() : engine::Vector3{});
  occipied.assign(pipes.size(), false);
}

float CargoFiller_PipeConnector::WagonSpeed() const {
  const WagonCargo* car = wagon.get();
  const SplineRailwayVehicle* vehicle = car ? car->parentSRV.get() : nullptr;
  // A car without a vehicle counts as standing, so pipes can connect to it.
  return vehicle ? engine::Mathf::Abs(vehicle->velocity) : 0.0f;
}

void CargoFiller_PipeConnector::ConnectPipes() {
  const WagonCargo* car = wagon.get();
  if (!car || WagonSpeed() >= maxVelocity) return;
  if (pipes.empty()) {
    if (!warnedNoPipes) engine::Log::Warning("This pipe connector has no pipes: nothing connects", this);
    warnedNoPipes = true;
    return;
  }
  // Covers a pipe list whose size has changed since Start; the loop below indexes both lists
  // alike.
  if (occipied.size() != pipes.size()) occipied.assign(pipes.size(), false);
  // Points choose in list order, each taking the nearest free pipe, so the total distance need not
  // be the shortest. With pipes at 0 m and 3 m and points at 2 m and 3 m, the first point takes
  // the pipe at 3 m and the second is left with the one at 0 m.
  for (const auto& pointRef : car->unloadPipePoses) {
    const engine::Transform* point = pointRef.get();
    if (!point) continue;
    const engine::Vector3 target = point->position();
    size_t best = 0;
    float bestDistance = 2000;  // m
    for (size_t i = 0; i < pipes.size(); ++i) {
      if (occipied[i] || !pipes[i]) continue;
      const float d = engine::Vector3::Distance(pipes[i]->position(), target);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    occipied[best] = true;
    if (engine::Transform* pipe = pipes[best].get()) pipe->SetPosition(target);
  }
  connected = true;
}

void CargoFiller_PipeConnector::LateUpdate() {
  // Strictly above the limit, whereas ConnectPipes refuses at the limit itself: at exactly 0.1 m/s
  // connected pipes stay on, but new ones do not connect.
  if (connected && wagon && WagonSpeed() > maxVelocity) DisconnectPipes();
}

// Returns the pipes to their positions at Start, not to where they were before connecting.
// Deactivate also calls this when nothing is connected, which just sets the same positions again.
void CargoFiller_PipeConnector::DisconnectPipes() {
  connected = false;
  for (size_t i = 0; i < pipes.size(); ++i) {
    if (engine::Transform* pipe = pipes[i].get())
      if (i < originalPoses.size()) pipe->SetPosition(originalPoses[i]);
    if (i < occipied.size()) occipied[i] = false;
  }
}

}  // namespace Ostrevan::Kestrune
