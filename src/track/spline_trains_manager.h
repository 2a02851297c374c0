#pragma once
// The scene's trains manager: groups coupled vehicles into trains, gives
// each vehicle its facing within its train, integrates one velocity per
// train every frame and re-lays trains once a second.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainsManager : public engine::Component {
  ENGINE_COMPONENT(SplineTrainsManager, engine::Component, "Ostrevan.Kestrune.SplineTrainsManager")
 public:
  // One train: its velocity in the train frame and its vehicles in
  // grouping order; Vehicles[0] defines the train frame. Rebuilt at every
  // regrouping: look a train up again after one.
  class Train {
   public:
    float velocity = 0;  // m/s, in the train frame
    std::vector<engine::Ref<SplineRailwayVehicle>> Vehicles;  // no unit: grouping order; [0] is the frame

    void AddVehicle(SplineRailwayVehicle* vehicle);
    void SetVelocity(float _v);
    void SetAverageVelocity();

   private:
    friend class SplineTrainsManager;
    // `Vehicles` without the absent ones, as raw pointers, so that the
    // per-frame pass follows no weak reference. Resolved again when a
    // vehicle was destroyed somewhere or `Vehicles` changed size.
    const std::vector<SplineRailwayVehicle*>& Members();

    std::vector<SplineRailwayVehicle*> members_;  // cache: resolved `Vehicles`; no unit
    size_t resolvedSize_ = SIZE_MAX;       // size of `Vehicles` when resolved; no unit
    uint64_t resolvedAt_ = UINT64_MAX;     // vehicles destroyed so far when resolved; no unit
    // Cache of the train's total weight in metric tons: the sum of
    // memberWeights_ in member order, rebuilt at regrouping and whenever a
    // member's weight differs from the one summed.
    float weightSum_ = 0;
    std::vector<float> memberWeights_;     // t, each member's weight as summed into weightSum_
    bool weightsValid_ = false;            // weightSum_ matches the members; no unit
    size_t index_ = 0;                     // position in the manager's `trains`; no unit
    bool affected_ = false;                // working mark of an incremental regrouping; no unit
  };

  static engine::Ref<SplineTrainsManager> instance;  // no unit: the scene's manager, set at wake

  // 1/m: drag decelerates a train by DragCoefficient / 2 x v x |v| m/s², whatever its mass
  float DragCoefficient = 0.4f;
  float brakeMultipier = 2;  // no unit: factor on each frame's brake step (brakes / train kg, in m/s)
  bool saftyCheck = true;  // no unit: the once-a-second re-laying of trains is on
  // m/s² per t: factor on the mean of slope x weight over the vehicles, taken as an acceleration
  float slopeMultiplier = 1;
  std::vector<engine::Ref<SplineRailwayVehicle>> allSRVs;  // no unit: held vehicles, in order of arrival
  std::vector<std::shared_ptr<Train>> trains;  // no unit: replaced at every regrouping

  SplineTrainsManager();

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnSRVCoupled();
  void AddSRV(const std::vector<SplineRailwayVehicle*>& _srvs);
  void RemoveSRV(SplineRailwayVehicle* _srv);
  std::shared_ptr<Train> GetTrain(const SplineRailwayVehicle* _srv) const;
  int GetTrainID(const SplineRailwayVehicle* _srv) const;
  void ConfigureLeadEngine(SplineRailwayVehicle* _srv);
  std::vector<std::shared_ptr<Train>> OrganizeTrains(const std::vector<engine::Ref<SplineRailwayVehicle>>& allVehicles);
  void CheckTrainPosSafety();

  // A scene whose vehicles have no manager says so once: the first vehicle
  // that starts without one logs a warning, unless the scene has already
  // told (a spawner with nowhere to add its train calls MissingToldOf).
  // Both are forgotten at every scene load.
  static void WarnIfMissing(const SplineRailwayVehicle* vehicle);
  static void MissingToldOf();

 private:
  engine::Routine TrainSaftyCheck();

  bool Holds(const SplineRailwayVehicle* vehicle) const;
  void Integrate(Train& train, float dt);
  // Grouping over `list` (in list order), following only links to vehicles
  // for which `listed` holds. Links from listed vehicles to others are
  // noted in `unlisted` when it is given.
  template <class Listed>
  static std::vector<std::shared_ptr<Train>> Group(const std::vector<SplineRailwayVehicle*>& list, Listed listed,
                                                   std::unordered_map<const SplineRailwayVehicle*,
                                                                      std::vector<SplineRailwayVehicle*>>* unlisted);
  // The trains after this regrouping: all of them rebuilt, or only those
  // whose links or vehicles changed; returns the rebuilt ones.
  std::vector<std::shared_ptr<Train>> RegroupAll();
  std::vector<std::shared_ptr<Train>> RegroupChanged();
  void NotifyRegroupingObservers();
  // The train's vehicles from one end along their links; false when the
  // links do not form a single chain.
  static bool OrderByLinks(const Train& train, std::vector<SplineRailwayVehicle*>& chain, bool& leadInwardIsBack);

  bool duplicate_ = false;  // a later manager of the scene, destroyed at wake; no unit
  unsigned serial_;          // marks the vehicles this manager holds; no unit
  uint64_t nextArrival_ = 0;  // arrival number of the next vehicle added; no unit
  bool regroupAll_ = true;   // the next regrouping rebuilds every train; no unit
  uint64_t destroyedSeen_ = 0;  // vehicles destroyed so far at the last regrouping; no unit
  std::vector<SplineRailwayVehicle*> added_;  // held since the last regrouping; no unit
  std::vector<Train*> removedFrom_;  // trains that lost a vehicle since the last regrouping; no unit
  // Held vehicles whose link leads to a vehicle not held, by that vehicle:
  // adding it later must regroup their trains. No unit.
  std::unordered_map<const SplineRailwayVehicle*, std::vector<SplineRailwayVehicle*>> linksOut_;
  unsigned generation_ = 0;  // counts regroupings; no unit
  std::vector<std::shared_ptr<Train>> walk_;  // the integration's copy of `trains`, kept for its capacity; no unit
  bool warnedWeightless_ = false;  // no unit: the weightless-train warning was logged
  bool warnedUnordered_ = false;  // no unit: the unordered-train warning was logged
  bool warnedNoInput_ = false;  // no unit: the missing-driving-controls warning was logged
  bool warnedNoHud_ = false;  // no unit: the missing-HUD warning was logged
};

}  // namespace Ostrevan::Kestrune
