#include "driving/cameras_manager.h"

#include "platform/data/reflect.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<CamerasManager> CamerasManager::Instance;

ENGINE_REGISTER(CamerasManager) {
  t.Field("cameraTarget", &CamerasManager::cameraTarget);
  t.Method("SetCamerasTarget", &CamerasManager::SetCamerasTarget);
  t.Method("ImpulseCamera", &CamerasManager::ImpulseCamera);
}

void CamerasManager::Awake() {
  Instance = this;
  TrackHooks::couplingImpulse.Install(this, [this](engine::Vector3 velocity) { ImpulseCamera(velocity); });
}

void CamerasManager::SetCamerasTarget(engine::Transform* target) { cameraTarget = target; }

void CamerasManager::ImpulseCamera(engine::Vector3 _vel) {
  lastImpulse = _vel;
  ++impulseCount;
}

}  // namespace Ostrevan::Kestrune
