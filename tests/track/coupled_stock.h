#pragma once
// Vehicles as the templates lay them out for the physics: a frozen rigid
// body with an 18 m body box, and a coupler child at each end whose 1 m
// trigger reaches just past the body, so that two vehicles standing 20 m
// apart (their CouplersDistance) touch with their couplers only.
#include <string>

#include "driving/cameras_manager.h"
#include "driving/ui3dc_decoupler.h"
#include "driving/ui_3d_icons_manager.h"
#include "platform/physics/physics.h"
#include "track/spline_coupler.h"
#include "track_fixture.h"

namespace tracktest {

struct Stock {
  SplineRailwayVehicle* v = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::BoxCollider* body = nullptr;
  SplineCoupler* front = nullptr;
  SplineCoupler* back = nullptr;
  engine::BoxCollider* frontTrigger = nullptr;
  engine::BoxCollider* backTrigger = nullptr;

  SplineCoupler* coupler(CouplerType t) const { return t == CouplerType::Front ? front : back; }
  engine::BoxCollider* trigger(CouplerType t) const { return t == CouplerType::Front ? frontTrigger : backTrigger; }
};

class StockTest : public TrackTest {
 protected:
  static constexpr float kCouplerUncoupled = 9.6f;  // local z of a coupler, either sign
  static constexpr float kCouplerCoupled = 9.7f;

  Stock Car(const std::string& name, bool motor = false) {
    Stock s;
    s.v = Vehicle(name, motor);
    engine::GameObject* go = s.v->gameObject();
    s.rb = go->AddComponent<engine::Rigidbody>();
    s.rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    s.rb->mass = 1000;
    s.body = go->AddComponent<engine::BoxCollider>();
    s.body->center = {0, 2, 0};
    s.body->size = {3, 4, 18};
    for (CouplerType type : {CouplerType::Front, CouplerType::Back}) {
      const float sign = type == CouplerType::Front ? 1.0f : -1.0f;
      engine::GameObject* c = engine::CreateGameObject(type == CouplerType::Front ? "CouplerF" : "CouplerB",
                                                       go->transform());
      c->SetTag("Train");
      c->transform()->SetLocalPosition({0, 1, sign * kCouplerUncoupled});
      auto* coupler = c->AddComponent<SplineCoupler>();
      coupler->parentSRV = s.v;
      coupler->type = type;
      coupler->localPosDeCoupled = {0, 1, sign * kCouplerUncoupled};
      coupler->localPosCoupled = {0, 1, sign * kCouplerCoupled};
      auto* trigger = c->AddComponent<engine::BoxCollider>();
      trigger->isTrigger = true;
      trigger->size = {1, 1, 1};
      (type == CouplerType::Front ? s.front : s.back) = coupler;
      (type == CouplerType::Front ? s.frontTrigger : s.backTrigger) = trigger;
    }
    return s;
  }

  // Puts the vehicle on the track at once, body included (the vehicle
  // itself would only move its body at its next frame).
  static void Place(const Stock& s, SplineReference* rail, float pos, bool reverse = false) {
    s.v->SetupSRV(rail, pos, reverse);
    s.v->SetPositionOnSpline();
  }

  // The scene-wide parts a region scene has around its couplers.
  SplineTrainsManager* Region() {
    SplineTrainsManager* m = Manager();
    icons_ = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
    cameras_ = engine::CreateGameObject("Cameras")->AddComponent<CamerasManager>();
    return m;
  }

  // Frames until `seconds` of scaled time have passed.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static bool Holds(const SplineTrainsManager* m, const SplineRailwayVehicle* v) {
    for (const auto& held : m->allSRVs)
      if (held.get() == v) return true;
    return false;
  }

  UI3DIconsManager* icons_ = nullptr;
  CamerasManager* cameras_ = nullptr;
};

}  // namespace tracktest
