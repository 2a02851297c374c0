/*
 * Holds the storage for the hooks through which freight calls the views above it.
 */
#include "freight/freight_hooks.h"

namespace Ostrevan::Kestrune {

TrackHook<void()> FreightHooks::trainListValues;
TrackHook<void(engine::Transform*, engine::GameObject*, CargoFiller*)> FreightHooks::registerIndustryButton;
TrackHook<void(engine::GameObject*)> FreightHooks::setCustomCamera;
TrackHook<void()> FreightHooks::activateNormalCameras;
TrackHook<void(bool)> FreightHooks::cargoLoaderPanel;
TrackHook<SplineRailwayVehicle*()> FreightHooks::drivenLocomotive;
TrackHook<void(IntermodalCrane*)> FreightHooks::openCranePanel;
// These two are plain function pointers, not TrackHooks; they start null, so a caller has to test
// them first, as the loader panel does with `liveryIcon`.
void (*FreightHooks::setUnloading)(SplineRailwayVehicle&, bool) = nullptr;
const engine::AssetRef* (*FreightHooks::liveryIcon)(const SplineRailwayVehicle&) = nullptr;

}  // namespace Ostrevan::Kestrune
