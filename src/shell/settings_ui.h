#pragma once
// The settings screen: sliders and dropdowns store their value and save at
// once (the settings applier re-applies quality, render distance, units and
// frame rate); the two switches only store theirs, for the next scene.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

class SettingsUI : public engine::Component {
  ENGINE_COMPONENT(SettingsUI, engine::Component, "SettingsUI")
 public:
  // The frame-rate slider's range: from kMinFPS to the screen's refresh
  // rate, rounded up and kept within kLowestMaxFPS..kHighestMaxFPS.
  static constexpr int kMinFPS = 20;  // frames per second
  static constexpr int kLowestMaxFPS = 60;  // frames per second; also for an unknown refresh rate
  static constexpr int kHighestMaxFPS = 200;  // frames per second

  engine::Ref<engine::Slider> renderDistanceSlider;  // no unit; its value is metres, its range scene data
  engine::Ref<engine::Text> renderDistanceValueText;  // no unit
  engine::Ref<engine::Slider> qualityLevelSlider;  // no unit; its value is a quality level index
  engine::Ref<engine::Text> qualityLevelValueText;  // no unit
  engine::Ref<engine::Dropdown> unitSystemDropDown;  // no unit: option 0 metric, 1 imperial
  engine::Ref<engine::Dropdown> unitDefaultWeather;  // no unit: option 0 random, n weather profile n - 1
  engine::Ref<engine::Slider> sldMaxFPS;  // no unit; its value is frames per second
  engine::Ref<engine::Text> txtMaxFPS;  // no unit
  engine::Ref<engine::Slider> sldFreeCamSpeed;  // no unit; its value is the free camera's speed setting
  engine::Ref<engine::Text> txtFreeCamSpeed;  // no unit
  engine::Ref<engine::Toggle> tgl_enableCars;  // no unit
  engine::Ref<engine::Toggle> tgl_enableLocoSmoke;  // no unit

  // Fills every control from the store, then listens to them; filling
  // writes nothing.
  void Start() override;

  // Stores the road-traffic switch's state; no flush.
  void SaveData();

  // The frame-rate slider's top for a refresh rate in Hz.
  static int MaxFPSLimit(double refreshRateHz);

 private:
  void OnRenderDistanceChanged(float value);
  void OnQualityLevelChanged(float value);
  void OnMaxFPSChanged(float value);
  void OnFreeCamSpeedChanged(float value);
  // The name of quality level `level`; empty for a level with no name.
  std::string QualityName(int level) const;

  std::vector<std::string> qualityLevelNames;  // no unit: the engine's quality level names, read at start
};
