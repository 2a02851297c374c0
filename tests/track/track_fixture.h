#pragma once
// Builds small track networks and vehicles in code for the track tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "driving/spline_trains_input.h"
#include "driving/ui_train_info.h"
#include "platform/spline/spline.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"
#include "track/spline_trains_manager.h"

namespace tracktest {

using namespace Ostrevan::Kestrune;

class TrackTest : public enginetest::EngineTest {
 protected:
  // A straight section of `length` metres starting at `start`, running
  // along `direction` (level unless the direction says otherwise).
  SplineReference* Section(const std::string& name, float length, engine::Vector3 start = {},
                           engine::Vector3 direction = {0, 0, 1}) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetActive(false);  // set up before it wakes and measures itself
    auto* spline = go->AddComponent<engine::SplineContainer>();
    engine::Vector3 d = direction.normalized();
    spline->knots = engine::SplineContainer::ThroughPoints({start, start + d * length});
    auto* section = go->AddComponent<SplineReference>();
    section->trackSpline = spline;
    go->SetActive(true);
    return section;
  }

  // a's end joins b's start (or b's end when reversed); both directions.
  static void Join(SplineReference* a, SplineReference* b, bool bReversedEnd = false) {
    a->NextSpline = b;
    a->NextSplineReverse = bReversedEnd;
    if (bReversedEnd) {
      b->NextSpline = a;
      b->NextSplineReverse = true;
    } else {
      b->PrevSpline = a;
      b->PrevSplineReverse = false;
    }
  }

  // A vehicle with two bogies (children "BogieF" and "BogieB") and a
  // derailer, facing forward; not yet placed.
  SplineRailwayVehicle* Vehicle(const std::string& name, bool motor = false, float couplers = 20,
                                float bogieDistance = 7, float weight = 50) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetTag("Train");
    auto* v = go->AddComponent<SplineRailwayVehicle>();
    v->motor = motor;
    v->CouplersDistance = couplers;
    v->bogieDistance = bogieDistance;
    v->weight = weight;
    v->motorForce = motor ? 200000.0f : 0.0f;
    v->health = v->health_power = v->health_brakes = 1;
    for (const char* b : {"BogieF", "BogieB"}) {
      engine::GameObject* bogieObject = engine::CreateGameObject(b, go->transform());
      auto* bogie = bogieObject->AddComponent<SplineBogie>();
      bogie->directionForward = true;
      (std::string(b) == "BogieF" ? v->bogieF : v->bogieB) = bogie;
    }
    v->TrainDerailer = go->AddComponent<SplineTrainDerailer>();
    return v;
  }

  // The scene-wide components a region scene has next to its trains manager.
  SplineTrainsManager* Manager() {
    engine::GameObject* go = engine::CreateGameObject("Trains");
    go->AddComponent<SplineTrainsInput>();
    go->AddComponent<UITrainInfo>();
    return go->AddComponent<SplineTrainsManager>();
  }
};

}  // namespace tracktest
