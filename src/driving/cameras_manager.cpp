/*
 * Shows one camera of a list at a time by switching game objects on and off, with selectedCamera
 * as the state its methods share. Awake publishes the instance and installs the hooks through
 * which couplings and industries reach the rig. Changing the index shows nothing by itself:
 * ApplyCameras has to run afterwards to put it into effect. An industry's camera bypasses the
 * index, which therefore still names the camera that ActivateNormalCameras switches back on.
 */
#include "driving/cameras_manager.h"

#include "driving/free_move_camera.h"
#include "driving/locomotive_cab_view.h"
#include "driving/spline_trains_input.h"
#include "freight/freight_hooks.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"
#include "track/spline_railway_vehicle.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<CamerasManager> CamerasManager::Instance;

ENGINE_REGISTER(CamerasManager) {
  t.Field("camRoot", &CamerasManager::camRoot)
      .Field("freeCam", &CamerasManager::freeCam)
      .Field("selectedCamera", &CamerasManager::selectedCamera)
      .Field("cameras", &CamerasManager::cameras)
      .Field("virtualCameras", &CamerasManager::virtualCameras)
      .Field("cabCam", &CamerasManager::cabCam)
      .Field("objCabCam", &CamerasManager::objCabCam)
      .Field("objCabVirCam", &CamerasManager::objCabVirCam)
      .Field("impulseSource", &CamerasManager::impulseSource)
      .Field("cameraTarget", &CamerasManager::cameraTarget)
      .Field("lastImpulse", &CamerasManager::lastImpulse).Unit("m/s")
      .Field("impulseCount", &CamerasManager::impulseCount);
  t.Method("SetCustomCamera", &CamerasManager::SetCustomCamera);
  t.Method("ActivateNormalCameras", &CamerasManager::ActivateNormalCameras);
  t.Method("SetCamerasTarget", &CamerasManager::SetCamerasTarget);
  t.Method("ChangeCamera", &CamerasManager::ChangeCamera);
  t.Method("ApplyCameras", &CamerasManager::ApplyCameras);
  t.Method("ImpulseCamera", &CamerasManager::ImpulseCamera);
}

namespace {
SplineRailwayVehicle* DrivenLocomotive() {
  SplineTrainsInput* input = SplineTrainsInput::Instance.get();
  return input ? input->targetLocomotive.get() : nullptr;
}

void Switch(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* go = object.get()) go->SetActive(on);
}
}  // namespace

void CamerasManager::Awake() {
  Instance = this;
  TrackHooks::couplingImpulse.Install(this, [this](engine::Vector3 velocity) { ImpulseCamera(velocity); });
  FreightHooks::setCustomCamera.Install(this, [this](engine::GameObject* camera) { SetCustomCamera(camera); });
  FreightHooks::activateNormalCameras.Install(this, [this] { ActivateNormalCameras(); });
}

void CamerasManager::Start() { ApplyCameras(); }

void CamerasManager::SetCamerasTarget(engine::Transform* target) {
  cameraTarget = target;
  if (FreeMoveCamera* free = freeCam.get()) free->targetLookAt = target;
  for (const auto& camera : virtualCameras) {
    if (engine::VirtualCamera* c = camera.get()) {
      c->lookAt = target;
      c->follow = target;
    }
  }
  // Reset before ApplyCameras, which reads the index to decide what to show.
  selectedCamera = 0;
  ApplyCameras();
}

void CamerasManager::StepCamera() {
  ++selectedCamera;
  // With four cameras, index 3 steps to 4 and wraps to 0; an empty list gives 0 as well.
  if (selectedCamera >= static_cast<int>(cameras.size())) selectedCamera = 0;
}

void CamerasManager::ChangeCamera() {
  StepCamera();
  ApplyCameras();
}

void CamerasManager::ApplyCameras() {
  SplineRailwayVehicle* loco = DrivenLocomotive();
  // Without a driven locomotive the cameras stay as they are, even if the index has just changed.
  if (!loco) return;
  LocomotiveCabView* cab = loco->cabView.get();
  if (selectedCamera == cabCam) {
    if (cab) {
      Switch(objCabCam, true);
      cab->gameObject()->SetActive(true);
      if (engine::Transform* cabVirCam = objCabVirCam.get()) cab->SeatCamera(cabVirCam);
    } else {
      // Skipping is one more step: with cabCam 2 in a list of three, a locomotive without a cab
      // view ends up on camera 0.
      StepCamera();
    }
  } else if (cab) {
    Switch(objCabCam, false);
    cab->gameObject()->SetActive(false);
  }
  // The index is read only after the cab branch, which may have moved it. Switching the whole list
  // off first leaves at most one camera on; an index outside the list leaves them all off.
  for (const auto& camera : cameras) Switch(camera, false);
  if (selectedCamera >= 0 && static_cast<size_t>(selectedCamera) < cameras.size())
    Switch(cameras[static_cast<size_t>(selectedCamera)], true);
}

void CamerasManager::SetCustomCamera(engine::GameObject* customCamera) {
  for (const auto& camera : cameras) Switch(camera, false);
  // Nothing else ever switches the previous industry camera off; left on,
  // it would win the view back from a later camera of lower priority.
  if (engine::GameObject* previous = customCam.get(); previous && previous != customCamera) previous->SetActive(false);
  customCam = customCamera;
  // customCam reads as null both before the first hand-over and after its camera is destroyed. The
  // flag tells the two apart, so the normal view can still come back in the second case.
  customCamRecorded_ = true;
  if (customCamera) customCamera->SetActive(true);
}

void CamerasManager::ActivateNormalCameras() {
  if (!customCamRecorded_) return;
  Switch(customCam, false);
  Switch(camRoot, true);
  if (selectedCamera >= 0 && static_cast<size_t>(selectedCamera) < cameras.size())
    Switch(cameras[static_cast<size_t>(selectedCamera)], true);
}

void CamerasManager::ImpulseCamera(engine::Vector3 _vel) {
  engine::Log::Info("Camera Impulse", this);
  lastImpulse = _vel;
  ++impulseCount;
  constexpr float kStrongest = 0.4f;  // m/s
  // Only the length is limited, not the direction: (0, 0, 2) becomes (0, 0, 0.4), while a kick of
  // 0.3 m/s passes unchanged. lastImpulse keeps the full value.
  engine::Vector3 velocity = _vel.magnitude() > kStrongest ? _vel.normalized() * kStrongest : _vel;
  if (engine::ImpulseSource* source = impulseSource.get()) source->GenerateImpulse(velocity);
}

}  // namespace Ostrevan::Kestrune
