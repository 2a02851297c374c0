/*
 * Switches the depot between two cameras, with currentCam deciding which way ToggleCams goes. The
 * hook installed in Awake lets the depot force the normal view. The cab view is entered only for a
 * vehicle with a motor, and the cab camera is then seated in that vehicle's cab.
 */
#include "driving/lobby_cam_manager.h"

#include "depot/depot_hooks.h"
#include "depot/inventory_manager.h"
#include "driving/locomotive_cab_view.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"

engine::Ref<LobbyCamManager> LobbyCamManager::instance;

ENGINE_REGISTER(LobbyCamManager) {
  t.Field("cam_normal", &LobbyCamManager::cam_normal).Field("cam_Cab", &LobbyCamManager::cam_Cab);
  t.Method("ResetCams", &LobbyCamManager::ResetCams);
  t.Method("ToggleCams", &LobbyCamManager::ToggleCams);
}

namespace {
void Switch(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* go = object.get()) go->SetActive(on);
}
}  // namespace

// The depot selects before any start hook has run, so the hook is there from
// the wake on.
void LobbyCamManager::Awake() {
  Ostrevan::Kestrune::DepotHooks::resetLobbyCams.Install(this, [this] { ResetCams(); });
}

void LobbyCamManager::Start() { instance = this; }

void LobbyCamManager::ResetCams() {
  currentCam = 0;
  Switch(cam_normal, true);
  Switch(cam_Cab, false);
}

void LobbyCamManager::ToggleCams() {
  // Leaving the cab is handled before the vehicle is looked up, so it works whatever is on show,
  // even nothing.
  if (currentCam == 1) {
    ResetCams();
    return;
  }
  using Ostrevan::Kestrune::InventoryManager;
  InventoryManager* depot = InventoryManager::Instance.get();
  Ostrevan::Kestrune::SplineRailwayVehicle* shown = depot ? depot->GetCurrentSceneSRV() : nullptr;
  if (currentCam != 0 || !shown || !shown->motor) return;
  currentCam = 1;
  Switch(cam_normal, false);
  Switch(cam_Cab, true);
  engine::GameObject* cab = cam_Cab.get();
  if (!cab) return;
  // Parented here before the cab view is looked up, so a vehicle without one leaves the camera
  // under this manager.
  cab->transform()->SetParent(transform(), true);
  if (Ostrevan::Kestrune::LocomotiveCabView* view = shown->cabView.get()) {
    view->gameObject()->SetActive(true);
    view->SeatCamera(cab->transform());
  }
}
