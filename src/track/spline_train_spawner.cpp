/*
 * Builds a train from a list of vehicle templates and places it on one track section, the first
 * vehicle at the configured distance and the others behind it towards the section's start.
 * Spawning runs from the start hook or by a call by name. The finished list goes to the trains
 * manager in one piece, and only then may one of its locomotives receive the driving controls.
 */
#include "track/spline_train_spawner.h"

#include <string>

#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/math/math.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_trains_manager.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainSpawner) {
  t.Field("spline", &SplineTrainSpawner::spline)
      .Field("physicalPositionOnSpline", &SplineTrainSpawner::physicalPositionOnSpline)
      .Field("spawnOnStart", &SplineTrainSpawner::spawnOnStart)
      .Field("activateControls", &SplineTrainSpawner::activateControls)
      .Field("vehicles", &SplineTrainSpawner::vehicles)
      .Field("reverse", &SplineTrainSpawner::reverse);
  t.Method("Spawn", &SplineTrainSpawner::Spawn);
}

// Entries must not be null, since each one looked at is dereferenced.
SplineRailwayVehicle* ChooseLocomotiveToDrive(const std::vector<SplineRailwayVehicle*>& train) {
  if (train.empty()) return nullptr;
  if (train.front()->motor) return train.front();
  if (train.back()->motor) return train.back();
  // Reached only when neither end is a locomotive: railcar, locomotive, locomotive, railcar yields
  // index 1.
  for (SplineRailwayVehicle* v : train)
    if (v->motor) return v;
  return nullptr;
}

void SplineTrainSpawner::Start() {
  if (spawnOnStart) Spawn();
}

void SplineTrainSpawner::Spawn() {
  SplineReference* section = spline.get();
  if (!section) {
    engine::Log::Error("Train spawner has no spline to place its train on", this);
    return;
  }
  // Length is a cache, renewed here before any vehicle is placed; if measuring fails, the old
  // value stays and spawning goes on.
  section->CalculateLength();

  std::vector<SplineRailwayVehicle*> spawned;
  float s = 0;
  const SplineRailwayVehicle* previous = nullptr;  // template of the vehicle placed last
  for (size_t i = 0; i < vehicles.size(); ++i) {
    const SplineRailwayVehicle* source = vehicles[i].get();
    if (!source) {
      // The rest of the train closes up behind the gap, so that its
      // couplers still meet.
      engine::Log::Warning("Train spawner: vehicle template " + std::to_string(i) + " is missing; skipped", this);
      continue;
    }
    bool reversed = false;
    // Flags go by template index, so a skipped template does not shift the flags of those behind
    // it.
    if (i < reverse.size()) {
      reversed = reverse[i];
    } else if (!warnedShortReverse_) {
      warnedShortReverse_ = true;
      engine::Log::Warning("Train spawner has fewer reverse flags than vehicles; the missing ones are not reversed",
                           this);
    }
    // Centres lie half of each coupler length apart: lengths 20, 14 and 14 give s = 0, 17, 31, so
    // a start at 100 places them at 100, 83 and 69.
    const float at = previous ? s + (previous->CouplersDistance + source->CouplersDistance) / 2 : s;

    SplineRailwayVehicle* vehicle =
        engine::Instantiate(vehicles[i], engine::Vector3{}, engine::Quaternion::identity());
    if (!vehicle) {
      engine::Log::Warning("Train spawner: vehicle template " + std::to_string(i) + " could not be created", this);
      continue;
    }
    // s and previous advance only once the vehicle exists, so a failed creation leaves no gap
    // either.
    s = at;
    vehicle->SetupSRV(section, physicalPositionOnSpline - s, reversed);
    spawned.push_back(vehicle);
    previous = source;
  }

  if (SplineTrainsManager* manager = SplineTrainsManager::instance.get())
    manager->AddSRV(spawned);
  else {
    engine::Log::Error("Train spawner found no trains manager; its vehicles are not in any train", this);
    SplineTrainsManager::MissingToldOf();
  }

  if (!activateControls) return;
  SplineRailwayVehicle* chosen = ChooseLocomotiveToDrive(spawned);
  if (!chosen) return;
  if (TrackHooks::handOverControls)
    TrackHooks::handOverControls(chosen);
  else
    engine::Log::Error("Train spawner found no driving controls to hand its locomotive to", this);
}

}  // namespace Ostrevan::Kestrune
