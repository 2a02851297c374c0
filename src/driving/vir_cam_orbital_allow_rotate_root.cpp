/*
 * Stores an on/off state and passes each setting of it to listeners.
 */
#include "driving/vir_cam_orbital_allow_rotate_root.h"

#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(VirCamOrbitalAllowRotateRoot) {
  t.Field("IsActive", &VirCamOrbitalAllowRotateRoot::IsActive)
      .Field("onActive", &VirCamOrbitalAllowRotateRoot::onActive);
  t.Method("SetActive", &VirCamOrbitalAllowRotateRoot::SetActive);
}

void VirCamOrbitalAllowRotateRoot::SetActive(bool active) {
  // Stored before the event, so listeners reading IsActive see the new state.
  IsActive = active;
  onActive.Invoke(active);
}
