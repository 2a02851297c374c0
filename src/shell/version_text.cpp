/*
 * Writes the application version into a label once, at Start, and does nothing when no label is
 * set.
 */
#include "shell/version_text.h"

#include "platform/data/reflect.h"
#include "platform/device/device.h"

ENGINE_REGISTER(VersionText) { t.Field("txtVersion", &VersionText::txtVersion); }

void VersionText::Start() {
  if (engine::Text* label = txtVersion.get()) label->text = "Version: " + engine::Device().applicationVersion;
}
