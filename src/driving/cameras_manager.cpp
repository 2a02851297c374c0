#include "driving/cameras_manager.h"

#include "platform/serialize.h"

namespace Ostrevan::Kestrune {

engine::Ref<CamerasManager> CamerasManager::Instance;

ENGINE_REGISTER(CamerasManager) {
  t.Field("cameraTarget", &CamerasManager::cameraTarget);
  t.Method("SetCamerasTarget", &CamerasManager::SetCamerasTarget);
}

void CamerasManager::Awake() { Instance = this; }

void CamerasManager::SetCamerasTarget(engine::Transform* target) { cameraTarget = target; }

}  // namespace Ostrevan::Kestrune
