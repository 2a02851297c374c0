/*
 * Has the region buttons recompute their progress, waits for their lock states to settle, then
 * takes the highest unlocked index as the current region. That index is compared with the one kept
 * in SettingsData, and only a higher one is stored and shown in the new-region panel. Start
 * launches this as a coroutine.
 */
#include "economy/qvr_current_unlocked_region.h"

#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "shell/settings_data.h"

ENGINE_REGISTER(QVR_CurrentUnlockedRegion) {
  t.Field("buttons", &QVR_CurrentUnlockedRegion::buttons)
      .Field("currentRegion", &QVR_CurrentUnlockedRegion::currentRegion)
      .Field("regionPreviews", &QVR_CurrentUnlockedRegion::regionPreviews)
      .Field("regionNames", &QVR_CurrentUnlockedRegion::regionNames)
      .Field("objPanel_NRU", &QVR_CurrentUnlockedRegion::objPanel_NRU)
      .Field("objPanel_NRU_Name", &QVR_CurrentUnlockedRegion::objPanel_NRU_Name)
      .Field("objPanel_NRU_Image", &QVR_CurrentUnlockedRegion::objPanel_NRU_Image);
}

void QVR_CurrentUnlockedRegion::Start() { StartCoroutine(FindCurrentRegion()); }

engine::Routine QVR_CurrentUnlockedRegion::FindCurrentRegion() {
  for (auto& button : buttons)
    if (QVR_LobbyRegionButton* b = button.get()) b->LoadUI();
  // LoadUI finishes its lock state in LockCheck at the end of the frame, so isLocked is read only
  // after this wait.
  co_await engine::WaitForSeconds{1};
  // The highest unlocked index; locked ones between do not matter.
  for (size_t index = 0; index < buttons.size(); ++index)
    if (QVR_LobbyRegionButton* b = buttons[index].get(); b && !b->isLocked) currentRegion = static_cast<int>(index);
  // With 0 stored and regions 0 to 2 unlocked, 0 >= 2 is false: region 2 is announced and region 1
  // is passed over. The next start finds 2 >= 2 and stops here.
  if (SettingsData::LastUnlockedRegion() >= currentRegion) co_return;
  // Flushed at once: a region announced once is not announced again
  // after the game is killed.
  SettingsData::SetLastUnlockedRegion(currentRegion);
  engine::PlayerPrefs::Save();
  if (engine::GameObject* panel = objPanel_NRU.get()) panel->SetActive(true);
  const size_t index = static_cast<size_t>(currentRegion);
  if (index >= regionNames.size() || index >= regionPreviews.size())
    engine::Log::Warning(engine::text::Composite("No region name or preview for region {0}: the new-region panel "
                                                 "shows it without them",
                                                 {currentRegion}),
                         this);
  if (engine::Text* name = objPanel_NRU_Name.get(); name && index < regionNames.size()) name->text = regionNames[index];
  if (engine::RawImage* image = objPanel_NRU_Image.get(); image && index < regionPreviews.size())
    image->texture = regionPreviews[index];
}
