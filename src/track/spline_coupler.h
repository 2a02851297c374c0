#pragma once
// A vehicle's coupler at one of its ends: a trigger that links two
// vehicles as neighbours when they touch gently enough, derails both when
// they touch too fast, and shares one uncoupling icon with its partner.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "track/upper_ref.h"

class UI3DC_Decoupler;

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

// A Front coupler writes its vehicle's srv_F, a Back coupler its srv_B.
enum class CouplerType { Front = 1, Back = -1 };

class SplineCoupler : public engine::Component {
  ENGINE_COMPONENT(SplineCoupler, engine::Component, "Ostrevan.Kestrune.SplineCoupler")
 public:
  engine::Ref<SplineRailwayVehicle> parentSRV;
  CouplerType type = CouplerType::Front;
  float activateDelay = 1;  // kept for the scene data; arming waits a fixed half second
  engine::Ref<SplineCoupler> otherCoupler;  // the partner while coupled
  engine::Vector3 localPosCoupled;
  engine::Vector3 localPosDeCoupled;
  UpperRef<::UI3DC_Decoupler> decouplerButton;  // shared by both couplers of a pair
  engine::Ref<engine::AudioSource> couplingSFX;
  engine::Ref<SplineCoupler> detatchedCoupler;  // the former partner while cooling down

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void Decouple();
  void DecoupleFromOther();
  void UpdateLocalPos();

  bool IsActive() const { return isActive; }
  float DetachedDistance() const { return detachedDistance; }
  float MaxCouplingVel() const { return mmaxCouplingVel; }

 private:
  engine::Routine Activate();
  engine::Routine CoolDown();
  void CheckTrigger(engine::Collider* other);
  // Whether `partner` may be linked to: free, not cooling down, and on a
  // vehicle that is still on the track.
  bool AcceptsPartner(const SplineCoupler* partner) const;
  void ClearOwnLink();

  bool isActive = false;
  float detachedDistance = 0;
  float mmaxCouplingVel = 4;
};

}  // namespace Ostrevan::Kestrune
