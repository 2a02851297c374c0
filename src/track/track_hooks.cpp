/*
 * Gives the track's static hooks their single storage. The TrackHook objects start without owner
 * or answer, so they test false until a component installs itself.
 */
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

TrackHook<void()> TrackHooks::regroupedControls;
TrackHook<void()> TrackHooks::regroupedHud;
TrackHook<void()> TrackHooks::regroupedPassengers;
TrackHook<void(SplineRailwayVehicle*)> TrackHooks::handOverControls;
TrackHook<void(SplineRailSwitch*, engine::Transform*)> TrackHooks::registerSwitchIcon;
TrackHook<engine::Component*(SplineCoupler*)> TrackHooks::registerDecouplerIcon;
TrackHook<void(SplineRailwayVehicle*)> TrackHooks::registerLocoIcon;
TrackHook<void(SplineReference*, float)> TrackHooks::registerTrainBuilderIcon;
TrackHook<void(engine::Vector3)> TrackHooks::couplingImpulse;
TrackHook<void()> TrackHooks::derailStopsPassengers;
TrackHook<void(const std::string&)> TrackHooks::derailShown;
// Null by constant initialisation, before any static initialiser runs, so a subsystem that
// installs its call while registering is not overwritten afterwards.
void (*TrackHooks::derailCargo)(SplineRailwayVehicle&, engine::Vector3) = nullptr;
void (*TrackHooks::playCrashSound)(SplineTrainDerailer&) = nullptr;

}  // namespace Ostrevan::Kestrune
