#pragma once
// What the depot tells the views above it: the driving controls and the
// lobby's cameras. The depot never includes them; each answers a hook here,
// installed from its wake like the track's hooks (track/track_hooks.h): a
// later one takes over, a destroyed one leaves the hook empty, and the depot
// then behaves as without that singleton in the scene.
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

struct DepotHooks {
  // The driving controls take the locomotive on show as their target and
  // switch themselves off, so the cab view can show it without driving it.
  static TrackHook<void(SplineRailwayVehicle* preview)> idleDrivingTarget;  // no unit
  // The lobby's cameras return to their normal views after a selection.
  static TrackHook<void()> resetLobbyCams;  // no unit
};

}  // namespace Ostrevan::Kestrune
