#include "shell/lobby_scene.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "shell/interstitial_shower.h"
#include "shell/scene_transition.h"
#include "shell/ui_one_time_show.h"

ENGINE_REGISTER(LobbyScene) { t.Method("LoadScene", &LobbyScene::LoadScene); }

// Each panel decides by itself, once woken, whether it stays up.
void LobbyScene::Start() {
  for (UI_OneTimeShow* panel : engine::FindObjectsOfType<UI_OneTimeShow>(true)) panel->gameObject()->SetActive(true);
}

void LobbyScene::LoadScene(int sceneId) {
  StartCoroutine(DelayedLoad(sceneId));
  SceneTransition::FadeOutForLoad(this);
}

engine::Routine LobbyScene::DelayedLoad(int sceneId) {
  co_await engine::WaitForSeconds{1};
  // A lobby without the advertisement's entry point loads without one.
  if (sceneId >= 2)
    if (InterstitialShower* ads = InterstitialShower::instance.get()) ads->ShowInterstitialAd();
  co_await engine::WaitForEndOfFrame{};
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(sceneId);
}
