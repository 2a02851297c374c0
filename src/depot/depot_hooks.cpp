/*
 * Defines the depot's two static hooks, shared by all their callers.
 */
#include "depot/depot_hooks.h"

namespace Ostrevan::Kestrune {

TrackHook<void(SplineRailwayVehicle*)> DepotHooks::idleDrivingTarget;
TrackHook<void()> DepotHooks::resetLobbyCams;

}  // namespace Ostrevan::Kestrune
