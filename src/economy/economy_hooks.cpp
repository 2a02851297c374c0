/*
 * Gives the hooks their storage; stationName starts null, so callers test it first.
 */
#include "economy/economy_hooks.h"

namespace Ostrevan::Kestrune {

TrackHook<void()> EconomyHooks::saveFleet;
TrackHook<void(FactoryInfo*)> EconomyHooks::registerFactoryButton;
std::string (*EconomyHooks::stationName)(const PassengerStation&) = nullptr;

}  // namespace Ostrevan::Kestrune
