#pragma once
// The lobby's region panel: one second after the lobby starts it works out
// the last unlocked region (which the shop compares with a vehicle's
// region), and announces a newly unlocked region once.
#include <string>
#include <vector>

#include "economy/qvr_lobby_region_button.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/asset_ref.h"
#include "platform/ui/ui.h"

class QVR_CurrentUnlockedRegion : public engine::Component {
  ENGINE_COMPONENT(QVR_CurrentUnlockedRegion, engine::Component, "QVR_CurrentUnlockedRegion")
 public:
  std::vector<engine::Ref<QVR_LobbyRegionButton>> buttons;  // no unit: in region order, the first region first
  int currentRegion = 0;  // no unit: index in buttons of the last unlocked region, from 1 s after start
  std::vector<engine::AssetRef> regionPreviews;  // no unit: a picture per index of buttons
  std::vector<std::string> regionNames;  // no unit: a display name per index of buttons
  engine::Ref<engine::GameObject> objPanel_NRU;  // no unit: the new-region panel
  engine::Ref<engine::Text> objPanel_NRU_Name;  // no unit
  engine::Ref<engine::RawImage> objPanel_NRU_Image;  // no unit

  void Start() override;

 private:
  engine::Routine FindCurrentRegion();
};
