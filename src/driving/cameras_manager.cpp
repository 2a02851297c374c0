#include "driving/cameras_manager.h"

#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

engine::Ref<CamerasManager> CamerasManager::Instance;

ENGINE_REGISTER(CamerasManager) {
  t.Field("cameraTarget", &CamerasManager::cameraTarget);
  t.Method("SetCamerasTarget", &CamerasManager::SetCamerasTarget);
  t.Method("ImpulseCamera", &CamerasManager::ImpulseCamera);
}

void CamerasManager::Awake() { Instance = this; }

void CamerasManager::SetCamerasTarget(engine::Transform* target) { cameraTarget = target; }

void CamerasManager::ImpulseCamera(engine::Vector3 _vel) {
  lastImpulse = _vel;
  ++impulseCount;
}

}  // namespace Ostrevan::Kestrune
