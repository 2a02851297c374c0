/*
 * Overwrites the stored version with the running one at Start, so the earlier value is lost.
 */
#include "shell/version_tracker.h"

#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/store/prefs.h"

ENGINE_REGISTER(VersionTracker) {}

void VersionTracker::Start() {
  engine::PlayerPrefs::SetString(kPreviousVersionKey, engine::Device().applicationVersion);
}
