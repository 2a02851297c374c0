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

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;
class UI3DC_Decoupler;

// A Front coupler writes its vehicle's srv_F, a Back coupler its srv_B.
enum class CouplerType { Front = 1, Back = -1 };

class SplineCoupler : public engine::Component {
  ENGINE_COMPONENT(SplineCoupler, engine::Component, "Ostrevan.Kestrune.SplineCoupler")
 public:
  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the vehicle that owns the coupler
  CouplerType type = CouplerType::Front;  // no unit: the end the coupler sits at
  float activateDelay = 1;  // s; kept for the scene data; arming waits a fixed half second
  engine::Ref<SplineCoupler> otherCoupler;  // no unit: the partner while coupled
  engine::Vector3 localPosCoupled;  // m, local position of the coupler object while coupled
  engine::Vector3 localPosDeCoupled;  // m, local position of the coupler object while uncoupled
  UpperRef<UI3DC_Decoupler> decouplerButton;  // no unit: shared by both couplers of a pair
  engine::Ref<engine::AudioSource> couplingSFX;  // no unit: coupling sound, may be absent
  engine::Ref<SplineCoupler> detatchedCoupler;  // no unit: the former partner while cooling down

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

  bool isActive = false;  // no unit: armed, half a second after start
  float detachedDistance = 0;  // m between the two vehicles' origins at uncoupling; 0 when not cooling down
  float mmaxCouplingVel = 4;  // m/s, largest velocity difference that still couples
};

}  // namespace Ostrevan::Kestrune
