#pragma once
// One rail vehicle, locomotive or railcar: the shared type through which
// every subsystem reaches a vehicle. It applies its train's velocity to its
// bogies, sets its body between them, burns fuel and watches its bogie gap
// and wheel slip.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "track/spline_trains_manager.h"
#include "track/upper_ref.h"

class SRVDataManager;
class LocomotiveLights;
class TrainHorn;

namespace Ostrevan::Kestrune {

class SplineBogie;
class SplineReference;
class SplineTrainDerailer;
class SRV_PaintScheme;
class EngineID;
class WagonCargo;
class SplineRailwayVehicleView;
class LocomotiveCabView;
class SRV_HealthSystem;

enum class SRVType { RailCar = 0, DieselLocomotive = 1, SteamLocomotive = 3 };

class SplineRailwayVehicle;

// A neighbour link (`srv_F`, `srv_B`). Couplers, derailment and scene data
// write links directly and then ask for a regrouping; each write notes its
// vehicle, so that the regrouping revisits only the trains whose links
// changed instead of all of them.
class VehicleLink : public engine::Ref<SplineRailwayVehicle> {
 public:
  explicit VehicleLink(SplineRailwayVehicle* owner) : owner_(owner) {}
  VehicleLink(const VehicleLink&) = default;
  VehicleLink& operator=(SplineRailwayVehicle* target);
  VehicleLink& operator=(const VehicleLink& other) { return *this = other.get(); }
  // Notes the owner as changed without writing (a value that lands later).
  void Touch() const;

 private:
  SplineRailwayVehicle* owner_;  // the vehicle that holds this link; no unit
};

class SplineRailwayVehicle : public engine::Component {
  ENGINE_COMPONENT(SplineRailwayVehicle, engine::Component, "Ostrevan.Kestrune.SplineRailwayVehicle")
 public:
  SRVType srvType = SRVType::RailCar;
  std::string uniqePrefID;
  int trainID = 0;
  float CouplersDistance = 0;
  float slope = 0;
  float velocity = 0;
  float drag = 0;
  bool reverseVelocity = false;
  bool reverseVelocityPrev = false;
  float weight = 0;
  bool motor = false;
  float motorForce = 0;
  float throttle = 0;
  float brakePowerMultiplier = 1;
  float brake = 0;
  float bogieDistance = 0;
  engine::Ref<SplineBogie> bogieF;
  engine::Ref<SplineBogie> bogieB;
  engine::Ref<SplineRailwayVehicle> leadEngine;
  bool leadEngineReverse = false;
  bool isSlipping = false;
  float slipPower = 0;
  bool slippingDirectionForward = false;
  VehicleLink srv_F{this};
  VehicleLink srv_B{this};
  std::string srvID;
  int buyPrice = 0;
  int sellPrice = 0;
  float fuel = 1;
  float fuelBurnRate = 1;
  float fuelTankCapacity = 1000;
  float health = 0;
  float health_power = 0;
  float health_brakes = 0;
  int unlockWithRegion = 1;
  engine::Ref<SplineReference> rail;
  float pos = 0;
  float physicalPos = 0;
  UpperRef<::SRVDataManager> dataManager;
  UpperRef<::LocomotiveLights> locomotiveLights;
  UpperRef<::TrainHorn> trainHorn;
  engine::Ref<SplineTrainDerailer> TrainDerailer;
  UpperRef<SRV_PaintScheme> PaintScheme;
  // Named like its type: the type is written qualified in this class.
  engine::Ref<::Ostrevan::Kestrune::EngineID> EngineID;
  UpperRef<WagonCargo> wagonCargoReference;
  engine::Ref<engine::Transform> view;
  UpperRef<SplineRailwayVehicleView> srvView;
  UpperRef<LocomotiveCabView> cabView;
  engine::Ref<SRV_HealthSystem> ref_healthSystem;
  int info_horsePower = 0;
  std::string info_builtYear;
  float zrot = 0;
  bool directionCalculated = false;

  ~SplineRailwayVehicle() override;

  // Derived values.
  float PositiveVelocity() const;
  float PositiveThrottle() const;
  float FinalAppliedPower() const;
  float FinalAppliedBrakes() const;
  float NormalizedEngineRPM() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void SetupSRV(SplineReference* _spline, float _physicalPos, bool _reverse);
  void CheckLeadEngine(const SplineTrainsManager::Train& _train);
  void CalculateVelocityDirection(SplineRailwayVehicle* _compareTo);
  void SetPositionOnSpline();
  void OnDestroy() override;

  // bogieF and bogieB as they read now, without the trip through their
  // references' handles that the per-frame paths would pay.
  SplineBogie* FrontBogie() const;
  SplineBogie* BackBogie() const;

  // Vehicles whose links were written since the last regrouping took them.
  static std::vector<engine::Ref<SplineRailwayVehicle>>& LinkChanges();
  // Counts vehicles destroyed so far (no unit): a manager that holds raw
  // pointers to its vehicles sees from it when one may have gone.
  static uint64_t DestroyedCount();

 private:
  friend class SplineTrainsManager;
  friend class VehicleLink;
  void NoteLinkChange();

  // The trains manager's bookkeeping, written only by the manager.
  unsigned heldBy_ = 0;           // serial of the manager that holds this vehicle, 0 when none; no unit
  uint64_t arrival_ = 0;          // its place in that manager's `allSRVs` (ordered, not an index); no unit
  SplineTrainsManager::Train* train_ = nullptr;  // the train that holds it after the last regrouping
  bool linksChanged_ = false;     // listed in LinkChanges() and not yet taken by a regrouping
  // Look-ups of the references that every frame reads; no unit.
  mutable engine::RefCache<SplineBogie> bogieFCache_, bogieBCache_;
  engine::RefCache<engine::Transform> viewCache_;
  engine::RefCache<SplineRailwayVehicle> leadEngineCache_;
};

}  // namespace Ostrevan::Kestrune
