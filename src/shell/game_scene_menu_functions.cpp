#include "shell/game_scene_menu_functions.h"

#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "shell/scene_transition.h"

ENGINE_REGISTER(GameSceneMenuFunctions) {
  t.Method("LoadScene", &GameSceneMenuFunctions::LoadScene);
  t.Method("GoToMainManu", &GameSceneMenuFunctions::GoToMainManu);
  t.Method("ReLoad", &GameSceneMenuFunctions::ReLoad);
}

// The load is started before the fade is asked for, so a scene without a
// loading screen still moves on.
void GameSceneMenuFunctions::LoadScene(int sceneId) {
  StartCoroutine(LoadAfterDelay(sceneId));
  SceneTransition::FadeOutForLoad(this);
}

engine::Routine GameSceneMenuFunctions::LoadAfterDelay(int sceneId) {
  co_await engine::WaitForSeconds{1};
  engine::SceneManager::LoadScene(sceneId);
}

void GameSceneMenuFunctions::GoToMainManu() { LoadScene(0); }

void GameSceneMenuFunctions::ReLoad() { LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }
