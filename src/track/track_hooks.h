#pragma once
// What the track's models tell the subsystems above them: the driving
// controls, the HUD, the icons, the cameras, the alert panels and the
// passenger service. The track never includes those; each answers a hook
// here instead.
//
// A TrackHook stands for a scene-wide singleton: the component that
// answers installs itself from its wake, a later one takes over, and once
// it is destroyed the hook is empty again, so a model that finds it empty
// behaves as it would without that singleton in the scene. Models raise
// hooks from their start hooks or later, after every wake of a load, so
// the answer does not depend on which wakes first.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

class SplineCoupler;
class SplineRailSwitch;
class SplineRailwayVehicle;
class SplineReference;
class SplineTrainDerailer;

template <class Signature>
class TrackHook;

template <class R, class... Args>
class TrackHook<R(Args...)> {
 public:
  void Install(engine::Component* owner, std::function<R(Args...)> answer) {
    owner_ = owner;
    answer_ = std::move(answer);
  }
  explicit operator bool() const { return owner_ && answer_; }
  // Only when set: callers check first, as they checked the singleton.
  R operator()(Args... args) const { return answer_(std::forward<Args>(args)...); }

 private:
  engine::Ref<engine::Component> owner_;  // no unit: the installing component; empty once it goes
  std::function<R(Args...)> answer_;  // no unit
};

struct TrackHooks {
  // After every regrouping of trains, in this order: the driving controls
  // check the lead engines, the HUD rebuilds its train summary, and an
  // active passenger service rereads the driven train's wagons.
  static TrackHook<void()> regroupedControls;  // no unit
  static TrackHook<void()> regroupedHud;  // no unit
  static TrackHook<void()> regroupedPassengers;  // no unit

  // A spawner hands its chosen locomotive to the driving controls.
  static TrackHook<void(SplineRailwayVehicle*)> handOverControls;  // no unit

  // Clickable world icons. The decoupler icon is returned so that the pair
  // of couplers can share and later remove it.
  static TrackHook<void(SplineRailSwitch*, engine::Transform*)> registerSwitchIcon;  // no unit
  static TrackHook<engine::Component*(SplineCoupler*)> registerDecouplerIcon;  // no unit
  static TrackHook<void(SplineRailwayVehicle*)> registerLocoIcon;  // no unit
  static TrackHook<void(SplineReference*, float)> registerTrainBuilderIcon;  // no unit

  // The camera kick of a coupling, by the coupling vehicle's world velocity
  // in m/s.
  static TrackHook<void(engine::Vector3)> couplingImpulse;  // no unit

  // A derailment: first the passenger service stops, and after the wreck is
  // out of its train the alert panel shows the reason.
  static TrackHook<void()> derailStopsPassengers;  // no unit
  static TrackHook<void(const std::string&)> derailShown;  // no unit

  // Calls on components a model references through an UpperRef: each
  // subsystem that defines the referenced type installs its call when it
  // registers. Empty while that subsystem is not linked in.
  // The wreck's cargo, thrown with the wreck's world velocity in m/s.
  static void (*derailCargo)(SplineRailwayVehicle& vehicle, engine::Vector3 throwVelocity);  // no unit
  // The derailer's crash sound, at every contact of the wreck.
  static void (*playCrashSound)(SplineTrainDerailer& derailer);  // no unit
};

}  // namespace Ostrevan::Kestrune
