#pragma once
// What freight tells the views above it: the camera rig, the HUD, the world
// icons, the alert panels and the crane panel. Freight never includes them;
// each answers a hook here, installed from its wake like the track's hooks
// (track/track_hooks.h): a later one takes over, a destroyed one leaves the
// hook empty, and freight then behaves as without that singleton.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/asset_ref.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

class CargoFiller;
class IntermodalCrane;

struct FreightHooks {
  // The HUD rewrites its train summary and rows after a change of load.
  static TrackHook<void()> trainListValues;  // no unit
  // The icons registry creates an industry's icon at `pos`, switching to
  // `virCam` (may be null) and opening the loader's panel when tapped.
  static TrackHook<void(engine::Transform* pos, engine::GameObject* virCam, CargoFiller* loader)>
      registerIndustryButton;  // no unit
  // The camera rig shows an industry's own camera, and gives the view back.
  static TrackHook<void(engine::GameObject* camera)> setCustomCamera;  // no unit
  static TrackHook<void()> activateNormalCameras;  // no unit
  // The alert panels hide (true) or show again (false) the world buttons and
  // the camera button while a loader or crane panel is open.
  static TrackHook<void(bool open)> cargoLoaderPanel;  // no unit
  // The driving controls' driven locomotive, or null.
  static TrackHook<SplineRailwayVehicle*()> drivenLocomotive;  // no unit
  // The crane panel opens for a crane.
  static TrackHook<void(IntermodalCrane* crane)> openCranePanel;  // no unit

  // Calls on components a vehicle references through an UpperRef; each is
  // installed by the subsystem that defines the component and is empty
  // while it is not linked in.
  // The vehicle's view rocks as it is drained (true) or stops (false).
  static void (*setUnloading)(SplineRailwayVehicle& vehicle, bool unloading);  // no unit
  // The picture of the vehicle's current livery; null without one.
  static const engine::AssetRef* (*liveryIcon)(const SplineRailwayVehicle& vehicle);  // no unit
};

}  // namespace Ostrevan::Kestrune
