/*
 * Starts a delayed load and the fade together, asking for an advertisement first when the scene
 * index is 2 or more.
 */
#include "shell/lobby_scene.h"

#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "shell/interstitial_shower.h"
#include "shell/scene_transition.h"

ENGINE_REGISTER(LobbyScene) { t.Method("LoadScene", &LobbyScene::LoadScene); }

void LobbyScene::Start() {}

void LobbyScene::LoadScene(int sceneId) {
  StartCoroutine(DelayedLoad(sceneId));
  SceneTransition::FadeOutForLoad(this);
}

engine::Routine LobbyScene::DelayedLoad(int sceneId) {
  // Scaled time: at a time scale of 0.5 this takes 2 s of real time.
  co_await engine::WaitForSeconds{1};
  // A lobby without the advertisement's entry point loads without one.
  if (sceneId >= 2)
    if (InterstitialShower* ads = InterstitialShower::instance.get()) ads->ShowInterstitialAd();
  co_await engine::WaitForEndOfFrame{};
  // The reset comes after the scaled wait, so it does not alter that delay.
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(sceneId);
}
