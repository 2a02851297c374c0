#include "shell/settings_applier.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/media/camera_rig.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "shell/settings_data.h"
#include "shell/unit_system.h"

ENGINE_REGISTER(SettingsApplier) { t.Method("ApplySettings", &SettingsApplier::ApplySettings); }

void SettingsApplier::Awake() {
  ApplySettings();
  // Owned by this applier: once the scene that holds it unloads, the
  // static event stops calling it and does not grow with every scene.
  SettingsData::EnsureSettingsUpdatedEvent().AddListener(this, [this] { ApplySettings(); });
}

void SettingsApplier::ApplySettings() {
  engine::QualitySettings::SetQualityLevel(SettingsData::QualityLevel());
  SetCameraFarClipPlane(static_cast<float>(SettingsData::RenderDistance()));

  // First run: no stored choice yet, so follow the device's region. The
  // choice is only set here; it reaches the disk with the next flush.
  if (!engine::PlayerPrefs::HasKey(SettingsData::kUseImperialSystemKey)) {
    if (engine::Device().regionCode == "US") {
      engine::Log::Info("Setting units to Imperial", this);
      SettingsData::SetUseImperialSystem(true);
    } else {
      engine::Log::Info("Setting units to Metric", this);
      SettingsData::SetUseImperialSystem(false);
    }
  }
  UnitSystem::SetUseImperialSystem(SettingsData::UseImperialSystem());

  engine::Application::SetTargetFrameRate(SettingsData::MaxFPS());
}

void SettingsApplier::SetCameraFarClipPlane(float farClipPlaneValue) {
  engine::RenderSettings::SetFogStartDistance(farClipPlaneValue * 0.5f);
  engine::RenderSettings::SetFogEndDistance(farClipPlaneValue);
  for (engine::VirtualCamera* camera : engine::FindObjectsOfType<engine::VirtualCamera>()) {
    camera->lens.farClipPlane = farClipPlaneValue;
    engine::Log::Info(engine::text::Composite("Set FarClipPlane for {0} to {1}",
                                              {camera->gameObject()->name(), farClipPlaneValue}),
                      this);
  }
}
