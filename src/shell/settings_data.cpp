/*
 * Typed reads and writes go straight to the preference store, and nothing is cached here. A change
 * takes two steps: a setter puts the value in the store, then SaveSettings flushes it and raises
 * the shared event. Listeners get no arguments and read the values back through the getters, so
 * the setter has to run first.
 */
#include "shell/settings_data.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/store/prefs.h"

namespace {

using engine::PlayerPrefs;

// The default goes through the same comparison, so an absent key with default "YES" reads true.
bool ReadFlag(const char* key, const char* defaultText) { return PlayerPrefs::GetString(key, defaultText) == "YES"; }
void WriteFlag(const char* key, bool value) { PlayerPrefs::SetString(key, value ? "YES" : "NO"); }

}  // namespace

std::unique_ptr<engine::Event<>> SettingsData::onSettingsUpdated;

int SettingsData::RenderDistance() { return PlayerPrefs::GetInt("Settings-RenderDistance", 1000); }
void SettingsData::SetRenderDistance(int metres) { PlayerPrefs::SetInt("Settings-RenderDistance", metres); }
int SettingsData::QualityLevel() { return PlayerPrefs::GetInt("Settings-QualityLevel", 3); }
void SettingsData::SetQualityLevel(int level) { PlayerPrefs::SetInt("Settings-QualityLevel", level); }
int SettingsData::MaxFPS() { return PlayerPrefs::GetInt("Settings-MaxFPS", 60); }
void SettingsData::SetMaxFPS(int framesPerSecond) { PlayerPrefs::SetInt("Settings-MaxFPS", framesPerSecond); }
int SettingsData::DefaultWeather() { return PlayerPrefs::GetInt("Settings-DefaultWeather", 0); }
void SettingsData::SetDefaultWeather(int option) { PlayerPrefs::SetInt("Settings-DefaultWeather", option); }
int SettingsData::FreeCamSpeed() { return PlayerPrefs::GetInt("Settings-FreeCamSpeed", 50); }
void SettingsData::SetFreeCamSpeed(int speed) { PlayerPrefs::SetInt("Settings-FreeCamSpeed", speed); }
int SettingsData::LastUnlockedRegion() { return PlayerPrefs::GetInt("QVR_LastUnlockedRegion", 0); }
void SettingsData::SetLastUnlockedRegion(int region) { PlayerPrefs::SetInt("QVR_LastUnlockedRegion", region); }

// An absent key reads as metric here, just like a stored "NO"; telling the two apart takes HasKey,
// as the applier does.
bool SettingsData::UseImperialSystem() { return ReadFlag(kUseImperialSystemKey, "NO"); }
void SettingsData::SetUseImperialSystem(bool value) { WriteFlag(kUseImperialSystemKey, value); }
bool SettingsData::EnableCarsOnTheRoad() { return ReadFlag("Settings-EnableCarsOnTheRoad", "YES"); }
void SettingsData::SetEnableCarsOnTheRoad(bool value) { WriteFlag("Settings-EnableCarsOnTheRoad", value); }
bool SettingsData::EnableLocomotiveSmoke() { return ReadFlag("Settings-EnableLocomotiveSmoke", "YES"); }
void SettingsData::SetEnableLocomotiveSmoke(bool value) { WriteFlag("Settings-EnableLocomotiveSmoke", value); }

void SettingsData::SaveSettings() {
  // The flush precedes the listeners, so a value one of them sets, such as the applier's first-run
  // unit choice, waits for a later flush.
  PlayerPrefs::Save();
  if (onSettingsUpdated) onSettingsUpdated->Invoke();
}

engine::Event<>& SettingsData::EnsureSettingsUpdatedEvent() {
  if (!onSettingsUpdated) {
    // A new run (Engine::Reset) starts as a fresh process would: no event
    // until its first applier wakes.
    static const bool hooked = [] {
      // The static initialiser runs once per process, so creating the event again after a reset
      // adds no second handler.
      engine::Engine::Get().AddResetHandler([] { onSettingsUpdated.reset(); });
      return true;
    }();
    (void)hooked;
    onSettingsUpdated = std::make_unique<engine::Event<>>();
  }
  // The reference is valid until a reset destroys the event, so fetch it again rather than keep
  // it.
  return *onSettingsUpdated;
}
