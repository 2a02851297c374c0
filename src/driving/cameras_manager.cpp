#include "driving/cameras_manager.h"

#include "freight/freight_hooks.h"
#include "platform/data/reflect.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<CamerasManager> CamerasManager::Instance;

ENGINE_REGISTER(CamerasManager) {
  t.Field("cameraTarget", &CamerasManager::cameraTarget)
      .Field("camRoot", &CamerasManager::camRoot)
      .Field("selectedCamera", &CamerasManager::selectedCamera)
      .Field("cameras", &CamerasManager::cameras);
  t.Method("SetCustomCamera", &CamerasManager::SetCustomCamera);
  t.Method("ActivateNormalCameras", &CamerasManager::ActivateNormalCameras);
  t.Method("SetCamerasTarget", &CamerasManager::SetCamerasTarget);
  t.Method("ImpulseCamera", &CamerasManager::ImpulseCamera);
}

void CamerasManager::Awake() {
  Instance = this;
  TrackHooks::couplingImpulse.Install(this, [this](engine::Vector3 velocity) { ImpulseCamera(velocity); });
  FreightHooks::setCustomCamera.Install(this, [this](engine::GameObject* camera) { SetCustomCamera(camera); });
  FreightHooks::activateNormalCameras.Install(this, [this] { ActivateNormalCameras(); });
}

void CamerasManager::SetCamerasTarget(engine::Transform* target) { cameraTarget = target; }

void CamerasManager::ImpulseCamera(engine::Vector3 _vel) {
  lastImpulse = _vel;
  ++impulseCount;
}

void CamerasManager::SetCustomCamera(engine::GameObject* customCamera) {
  for (const auto& camera : cameras)
    if (engine::GameObject* go = camera.get()) go->SetActive(false);
  customCam = customCamera;
  if (customCamera) customCamera->SetActive(true);
}

void CamerasManager::ActivateNormalCameras() {
  if (!customCam) return;
  customCam->SetActive(false);
  if (engine::GameObject* root = camRoot.get()) root->SetActive(true);
  if (selectedCamera >= 0 && static_cast<size_t>(selectedCamera) < cameras.size())
    if (engine::GameObject* go = cameras[static_cast<size_t>(selectedCamera)].get()) go->SetActive(true);
}

}  // namespace Ostrevan::Kestrune
