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
  SRVType srvType = SRVType::RailCar;  // no unit: vehicle kind, template data only
  std::string uniqePrefID;  // no unit: owned-vehicle id, "" if not owned
  int trainID = 0;  // no unit: scene data only, nothing reads it
  float CouplersDistance = 0;  // m, length over the couplers
  // no unit: height difference of the bogies (m) over bogieDistance (m), train frame, positive downhill
  float slope = 0;
  float velocity = 0;  // m/s, the train's, in the train frame
  float drag = 0;  // no unit: written by buffer stops, read by nothing
  bool reverseVelocity = false;  // no unit: faces against the train frame
  bool reverseVelocityPrev = false;  // no unit: reverseVelocity before the last direction pass
  float weight = 0;  // t; the manager multiplies by 1000 for kg
  bool motor = false;  // no unit: a locomotive
  // tractive value at full throttle, force-like: the manager divides the sum by 2 x train kg for m/s²
  float motorForce = 0;
  float throttle = 0;  // -1..1, signed notch / 8, own frame
  // brake value per unit of brake: each frame's speed step is the train's sum / train kg x brakeMultipier, m/s
  float brakePowerMultiplier = 1;
  float brake = 0;  // fraction 0..1
  float bogieDistance = 0;  // m from the centre to each bogie (half the bogie spacing)
  engine::Ref<SplineBogie> bogieF;  // no unit: front bogie
  engine::Ref<SplineBogie> bogieB;  // no unit: back bogie
  engine::Ref<SplineRailwayVehicle> leadEngine;  // no unit: the locomotive whose controls it copies, may be absent
  bool leadEngineReverse = false;  // no unit: the lead faces the other way, its throttle is negated
  bool isSlipping = false;  // no unit: the wheels slip this frame
  float slipPower = 0;  // motorForce units: applied power beyond what the speed allows, while slipping
  bool slippingDirectionForward = false;  // no unit: direction of the slip, while isSlipping
  VehicleLink srv_F{this};  // no unit: neighbour at the front coupler, may be absent
  VehicleLink srv_B{this};  // no unit: neighbour at the back coupler, may be absent
  std::string srvID;  // no unit: catalogue id of the template
  int buyPrice = 0;  // money units
  int sellPrice = 0;  // money units, at full health
  float fuel = 1;  // fraction of a full tank, 0..1
  float fuelBurnRate = 1;  // tank units per s, times |throttle| + 0.1
  float fuelTankCapacity = 1000;  // tank units; divides the burn
  float health = 0;  // fraction 0..1, written by the wear model
  float health_power = 0;  // fraction 0..1 on tractive force
  float health_brakes = 0;  // fraction 0..1 on braking
  int unlockWithRegion = 1;  // no unit: region index from which the shop sells it
  engine::Ref<SplineReference> rail;  // no unit: section of the centre at the last placement
  float pos = 0;  // m along the section; scene data only, nothing reads it
  float physicalPos = 0;  // m along the section; scene data only, nothing reads it
  UpperRef<::SRVDataManager> dataManager;  // no unit: custom-data store on the object, set at wake
  UpperRef<::LocomotiveLights> locomotiveLights;  // no unit
  UpperRef<::TrainHorn> trainHorn;  // no unit
  engine::Ref<SplineTrainDerailer> TrainDerailer;  // no unit
  UpperRef<SRV_PaintScheme> PaintScheme;  // no unit: liveries
  // Named like its type: the type is written qualified in this class.
  engine::Ref<::Ostrevan::Kestrune::EngineID> EngineID;  // no unit: number and model
  UpperRef<WagonCargo> wagonCargoReference;  // no unit: a railcar's cargo, may be absent
  engine::Ref<engine::Transform> view;  // no unit: visible body, rolled with the track
  UpperRef<SplineRailwayVehicleView> srvView;  // no unit: body sway view, set by the view
  UpperRef<LocomotiveCabView> cabView;  // no unit
  engine::Ref<SRV_HealthSystem> ref_healthSystem;  // no unit: wear model
  int info_horsePower = 0;  // hp, shown in lists and the shop only
  std::string info_builtYear;  // no unit: year as shown in the shop and depot
  float zrot = 0;  // degrees, roll last applied to view
  bool directionCalculated = false;  // no unit: working mark of the direction pass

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
  SplineTrainsManager::Train* train_ = nullptr;  // the train that holds it after the last regrouping; no unit
  bool linksChanged_ = false;     // listed in LinkChanges() and not yet taken by a regrouping; no unit
  // Caches: look-ups of the references that every frame reads, redone when
  // the reference changes or any object is destroyed; no unit.
  mutable engine::RefCache<SplineBogie> bogieFCache_, bogieBCache_;
  engine::RefCache<engine::Transform> viewCache_;
  engine::RefCache<SplineRailwayVehicle> leadEngineCache_;
};

}  // namespace Ostrevan::Kestrune
