/*
 * Start copies the stored settings into the controls and then attaches the change listeners. From
 * there a slider or dropdown change runs one path: store the value, then call SaveSettings, whose
 * event makes a listening applier read the store again. Control references are tested before use,
 * so a scene may leave some out and the rest still work.
 */
#include "shell/settings_ui.h"

#include <cmath>
#include <string>

#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/math/math.h"
#include "platform/media/quality.h"
#include "platform/text/format.h"
#include "shell/settings_data.h"

// The names given here are text, separate from the members they point to; renaming a member does
// not rename its entry.
ENGINE_REGISTER(SettingsUI) {
  using S = SettingsUI;
  t.Field("renderDistanceSlider", &S::renderDistanceSlider)
      .Field("renderDistanceValueText", &S::renderDistanceValueText)
      .Field("qualityLevelSlider", &S::qualityLevelSlider)
      .Field("qualityLevelValueText", &S::qualityLevelValueText)
      .Field("unitSystemDropDown", &S::unitSystemDropDown)
      .Field("unitDefaultWeather", &S::unitDefaultWeather)
      .Field("sldMaxFPS", &S::sldMaxFPS)
      .Field("txtMaxFPS", &S::txtMaxFPS)
      .Field("sldFreeCamSpeed", &S::sldFreeCamSpeed)
      .Field("txtFreeCamSpeed", &S::txtFreeCamSpeed)
      .Field("tgl_enableCars", &S::tgl_enableCars)
      .Field("tgl_enableLocoSmoke", &S::tgl_enableLocoSmoke);
  t.Method("SaveData", &S::SaveData);
}

namespace {
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* l = label.get()) l->text = text;
}
// Truncated toward zero, kept within int for a slider range beyond it; NaN
// gives 0 (the engine's whole-number conversions saturate).
int Truncate(float value) { return value < 0 ? engine::Mathf::CeilToInt(value) : engine::Mathf::FloorToInt(value); }
}  // namespace

int SettingsUI::MaxFPSLimit(double refreshRateHz) {
  // Written as a negated comparison so that NaN, which fails every comparison, ends here together
  // with zero and negative rates.
  if (!(refreshRateHz > 0)) return kLowestMaxFPS;
  // Rounding up keeps a fractional rate reachable: 143.9 gives 144. The bounds then turn 50 into
  // 60 and 240 into 200, and they run before the cast so that a huge rate never reaches int.
  const double up = std::ceil(refreshRateHz);
  if (up < kLowestMaxFPS) return kLowestMaxFPS;
  if (up > kHighestMaxFPS) return kHighestMaxFPS;
  return static_cast<int>(up);
}

std::string SettingsUI::QualityName(int level) const {
  // A stored level may lie outside the current name list, so both ends are checked before
  // indexing.
  if (level < 0 || static_cast<size_t>(level) >= qualityLevelNames.size()) return {};
  return qualityLevelNames[level];
}

void SettingsUI::Start() {
  // Must come first: the quality slider's range and QualityName both depend on this list.
  qualityLevelNames = engine::QualitySettings::names();

  if (engine::Slider* slider = renderDistanceSlider.get()) {
    // The value is set before the listener is attached, here and for the controls below, so
    // filling the screen cannot call back into the setters and trigger a save.
    slider->SetValue(static_cast<float>(SettingsData::RenderDistance()));
    slider->onValueChanged.AddListener(this, [this](float v) { OnRenderDistanceChanged(v); });
  }
  SetText(renderDistanceValueText, std::to_string(SettingsData::RenderDistance()));

  if (engine::Slider* slider = qualityLevelSlider.get()) {
    // Levels count from 0, so six names give a top value of 5.
    slider->maxValue = static_cast<float>(qualityLevelNames.size()) - 1;
    slider->SetValue(static_cast<float>(SettingsData::QualityLevel()));
    slider->onValueChanged.AddListener(this, [this](float v) { OnQualityLevelChanged(v); });
  }
  SetText(qualityLevelValueText, QualityName(SettingsData::QualityLevel()));

  if (engine::Toggle* toggle = tgl_enableCars.get()) {
    toggle->SetIsOn(SettingsData::EnableCarsOnTheRoad());
    // No SaveSettings here: the new state is readable from the store at once but is flushed only
    // with a later save.
    toggle->onValueChanged.AddListener(this, [](bool on) { SettingsData::SetEnableCarsOnTheRoad(on); });
  }
  if (engine::Toggle* toggle = tgl_enableLocoSmoke.get()) {
    toggle->SetIsOn(SettingsData::EnableLocomotiveSmoke());
    toggle->onValueChanged.AddListener(this, [](bool on) { SettingsData::SetEnableLocomotiveSmoke(on); });
  }

  if (engine::Slider* slider = sldMaxFPS.get()) {
    // The range is set before the value, so the slider already has its final limits when the
    // stored rate arrives.
    slider->maxValue = static_cast<float>(MaxFPSLimit(engine::RefreshRateHz(engine::Device())));
    slider->minValue = static_cast<float>(kMinFPS);
    slider->SetValue(static_cast<float>(SettingsData::MaxFPS()));
    slider->onValueChanged.AddListener(this, [this](float v) { OnMaxFPSChanged(v); });
  }
  SetText(txtMaxFPS, std::to_string(SettingsData::MaxFPS()));

  if (engine::Dropdown* dropdown = unitSystemDropDown.get()) {
    dropdown->SetValue(SettingsData::UseImperialSystem() ? 1 : 0);
    dropdown->onValueChanged.AddListener(this, [](int option) {
      // Stored before saving, because the applier reads the unit system back while SaveSettings
      // runs.
      SettingsData::SetUseImperialSystem(option == 1);
      SettingsData::SaveSettings();
    });
  }
  if (engine::Dropdown* dropdown = unitDefaultWeather.get()) {
    dropdown->SetValue(SettingsData::DefaultWeather());
    dropdown->onValueChanged.AddListener(this, [](int option) {
      SettingsData::SetDefaultWeather(option);
      // The event does not say what changed, so a weather choice also makes the applier reapply
      // quality, distance, units and frame rate.
      SettingsData::SaveSettings();
    });
  }

  if (engine::Slider* slider = sldFreeCamSpeed.get()) {
    slider->SetValue(static_cast<float>(SettingsData::FreeCamSpeed()));
    slider->onValueChanged.AddListener(this, [this](float v) { OnFreeCamSpeedChanged(v); });
  }
  SetText(txtFreeCamSpeed, std::to_string(SettingsData::FreeCamSpeed()));
}

void SettingsUI::SaveData() {
  // Writes the same key as the toggle's own listener; without a toggle the stored flag is left
  // alone.
  if (engine::Toggle* toggle = tgl_enableCars.get()) SettingsData::SetEnableCarsOnTheRoad(toggle->isOn);
}

void SettingsUI::OnRenderDistanceChanged(float value) {
  // Rounded to the nearest metre, so 749.6 is stored and shown as 750.
  const int n = engine::Mathf::RoundToInt(value);
  SettingsData::SetRenderDistance(n);
  SetText(renderDistanceValueText, std::to_string(n));
  SettingsData::SaveSettings();
}

void SettingsUI::OnQualityLevelChanged(float value) {
  const int n = engine::Mathf::RoundToInt(value);
  SettingsData::SetQualityLevel(n);
  SetText(qualityLevelValueText, QualityName(n));
  SettingsData::SaveSettings();
}

void SettingsUI::OnMaxFPSChanged(float value) {
  // The fraction is dropped rather than rounded: 59.9 is stored as 59.
  SettingsData::SetMaxFPS(Truncate(value));
  SettingsData::SaveSettings();
  SetText(txtMaxFPS, engine::text::General(value));
}

void SettingsUI::OnFreeCamSpeedChanged(float value) {
  SettingsData::SetFreeCamSpeed(Truncate(value));
  SettingsData::SaveSettings();
  SetText(txtFreeCamSpeed, engine::text::General(value));
}
