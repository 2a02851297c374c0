#pragma once
// The scene's trains manager: groups coupled vehicles into trains, gives
// each vehicle its facing within its train, integrates one velocity per
// train every frame and re-lays trains once a second.
#include <memory>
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
    float velocity = 0;
    std::vector<engine::Ref<SplineRailwayVehicle>> Vehicles;

    void AddVehicle(SplineRailwayVehicle* vehicle);
    void SetVelocity(float _v);
    void SetAverageVelocity();
  };

  static engine::Ref<SplineTrainsManager> instance;

  float DragCoefficient = 0.4f;
  float brakeMultipier = 2;
  bool saftyCheck = true;
  float slopeMultiplier = 1;
  std::vector<engine::Ref<SplineRailwayVehicle>> allSRVs;
  std::vector<std::shared_ptr<Train>> trains;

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

 private:
  engine::Routine TrainSaftyCheck();

  bool Holds(const SplineRailwayVehicle* vehicle) const;
  void Integrate(Train& train, float dt);
  // The train's vehicles from one end along their links; false when the
  // links do not form a single chain.
  static bool OrderByLinks(const Train& train, std::vector<SplineRailwayVehicle*>& chain, bool& leadInwardIsBack);

  bool duplicate_ = false;  // a later manager of the scene, destroyed at wake
  unsigned generation_ = 0;  // counts regroupings
  std::vector<std::shared_ptr<Train>> walk_;  // the integration's copy of `trains`
  bool warnedWeightless_ = false;
  bool warnedUnordered_ = false;
  bool warnedNoInput_ = false;
  bool warnedNoHud_ = false;
};

}  // namespace Ostrevan::Kestrune
