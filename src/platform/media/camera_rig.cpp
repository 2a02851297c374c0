#include "platform/media/camera_rig.h"

#include "platform/core/engine.h"
#include "platform/data/reflect.h"

namespace engine {

void VirtualCamera::LensSettings::Reflect(RecordBuilder<LensSettings>& r) {
  r.Field("farClipPlane", &LensSettings::farClipPlane).Field("fieldOfView", &LensSettings::fieldOfView);
}

ENGINE_REGISTER(VirtualCamera) {
  t.Field("lens", &VirtualCamera::lens)
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt);
}

namespace {
uint64_t enablings = 0;  // no unit: cameras enabled so far
}  // namespace

void VirtualCamera::OnEnable() { enabledOrder_ = ++enablings; }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* c : FindObjectsOfType<VirtualCamera>()) {
    if (!c->enabled()) continue;
    if (!live || c->priority > live->priority ||
        (c->priority == live->priority && c->enabledOrder_ > live->enabledOrder_))
      live = c;
  }
  return live;
}

}  // namespace engine
