#include "platform/media/camera_rig.h"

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

}  // namespace engine
