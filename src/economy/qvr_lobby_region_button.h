#pragma once
// One region's button in the lobby: its transport statistics as bars
// against targets set in the scene, the overall progress that unlocks the
// next region once it passes a threshold, and the lock marker of a region
// whose previous region has not passed its own.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/ui/ui.h"

class QVR_LobbyRegionButton : public engine::Component {
  ENGINE_COMPONENT(QVR_LobbyRegionButton, engine::Component, "QVR_LobbyRegionButton")
 public:
  // One statistic of the region, read from "QVR_<regionName>_<prefID>".
  struct statObject {
    std::string prefID;  // no unit: the statistic's id within the region
    int maxTon = 1000;  // t, or passengers: the target; positive
    engine::Ref<engine::Slider> sldValue;  // no unit: the statistic's bar
    engine::Ref<engine::Text> txtTonsTransported;  // no unit
    bool passenger = false;  // no unit: the statistic counts passengers
    static void Reflect(engine::RecordBuilder<statObject>& r);
  };

  std::string regionName;  // no unit: letters, digits, blanks and underscores only
  int sceneID = 0;  // no unit: build index of the region's scene
  engine::Ref<engine::Slider> sldOverall;  // no unit: overall progress, 0..1
  float unlockNextRegionStat = 0.7f;  // fraction 0..1: the progress to exceed to unlock the next region
  std::vector<statObject> statObjects;  // no unit
  bool isLocked = false;  // no unit: the scene's value until computed
  engine::Ref<engine::GameObject> objLock;  // no unit: the lock marker over the button
  engine::Ref<QVR_LobbyRegionButton> prevRegion;  // no unit: unset for the first region
  // The overall progress as a whole percentage ("53%"); may be unset.
  engine::Ref<engine::Text> txtOverall;

  // The overall progress is above unlockNextRegionStat.
  bool NextRegionUnlocked() const { return nextRegionUnlocked_; }

  void Start() override;
  // Recomputes the bars, NextRegionUnlocked and the lock state.
  void LoadUI();
  // Enters the region unless its lock marker is shown.
  void ButtonClick();
  // The scene of `sceneId` replaces the lobby 1 s of scaled time from now,
  // behind the loading screen's end fade; no advertisement on this path.
  void LoadScene(int sceneId);

  // The mean of the clamped fractions amount / target as a whole
  // percentage, truncated, worked out exactly: 53,000 of 100,000 is 53,
  // where single precision gives 52.99999. Each entry is {amount, target}
  // with a positive target; no entries give 0.
  static int OverallPercent(const std::vector<std::pair<int, int>>& amounts);

 private:
  engine::Routine LockCheck();
  // 1 s of scaled time, then the region's load (the menu's delay).
  engine::Routine LoadAfterDelay(int sceneId);

  std::string prefPrefix = "QVR";  // no unit: first part of the statistic keys
  bool nextRegionUnlocked_ = false;  // no unit: set only by LoadUI
};
