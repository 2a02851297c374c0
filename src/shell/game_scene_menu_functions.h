#pragma once
// The in-game menu's operations, bound to its buttons: back to the lobby,
// reload the scene, or load any scene by build index, each behind the
// loading screen's end fade.
#include "platform/core/component.h"

class GameSceneMenuFunctions : public engine::Component {
  ENGINE_COMPONENT(GameSceneMenuFunctions, engine::Component, "GameSceneMenuFunctions")
 public:
  // The scene of `sceneId` replaces this one 1 s of scaled time from now.
  void LoadScene(int sceneId);
  void GoToMainManu();
  // The active scene again, by its build index.
  void ReLoad();
};
