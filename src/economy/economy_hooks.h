#pragma once
// What the money side asks of the subsystems above it: the depot stores the
// owned fleet after every payment, the mini-map gives each industry its
// button, and the passenger service names the station a fare was earned at.
// The money side never includes those; they answer here, with the same
// rules as the track's hooks (track/track_hooks.h): a singleton installs
// itself from its wake, a later one takes over, and a destroyed one leaves
// the hook empty, which reads as that singleton being absent.
#include <string>

#include "track/track_hooks.h"

class FactoryInfo;
class PassengerStation;

namespace Ostrevan::Kestrune {

struct EconomyHooks {
  // The region's owned-fleet source stores the fleet's fuel, repair flags and
  // wear (the train builder's source, from its wake).
  static TrackHook<void()> saveFleet;  // no unit
  // The mini-map creates an industry's button.
  static TrackHook<void(FactoryInfo*)> registerFactoryButton;  // no unit
  // A station's name, for the card of a fare; installed by the passenger
  // service when it registers. Empty while it is not linked in.
  static std::string (*stationName)(const PassengerStation& station);  // no unit
};

}  // namespace Ostrevan::Kestrune
