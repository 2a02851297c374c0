#pragma once
// The player's settings: typed accessors over fixed keys of the preference
// store. Every read goes to the store, so a value set anywhere is seen by the
// next reader at once, flushed or not. Setters neither flush nor announce;
// SaveSettings does both.
#include <memory>

#include "platform/core/event.h"

class SettingsData {
 public:
  SettingsData() = delete;

  // Raised by SaveSettings. Absent (null) until the first SettingsApplier of
  // the run wakes and creates it; from then on it outlives scene loads.
  // Engine::Reset drops it again, so a fresh run starts without it.
  static std::unique_ptr<engine::Event<>> onSettingsUpdated;  // no unit

  // The one key whose absence means "first run": the applier then picks the
  // unit system from the device region.
  static constexpr const char* kUseImperialSystemKey = "Settings-UseImperialSystem";  // no unit: preference key

  static int RenderDistance();  // metres
  static void SetRenderDistance(int metres);
  static int QualityLevel();  // index of the engine's quality levels
  static void SetQualityLevel(int level);
  static int MaxFPS();  // frames per second
  static void SetMaxFPS(int framesPerSecond);
  // 0: a random weather profile at each scene start; n >= 1: profile n - 1.
  static int DefaultWeather();
  static void SetDefaultWeather(int option);
  static int FreeCamSpeed();  // no unit: the free camera's speed setting
  static void SetFreeCamSpeed(int speed);
  static int LastUnlockedRegion();  // no unit: index of the last region whose unlock was announced
  static void SetLastUnlockedRegion(int region);

  // Flags are stored as "YES" / "NO"; only the exact text "YES" reads true.
  static bool UseImperialSystem();
  static void SetUseImperialSystem(bool value);
  static bool EnableCarsOnTheRoad();
  static void SetEnableCarsOnTheRoad(bool value);
  static bool EnableLocomotiveSmoke();
  static void SetEnableLocomotiveSmoke(bool value);

  // Flushes the preference store, then raises onSettingsUpdated when it
  // exists (before any applier has woken this only flushes).
  static void SaveSettings();

  // Creates onSettingsUpdated when it is absent; returns it.
  static engine::Event<>& EnsureSettingsUpdatedEvent();
};
