#pragma once
// The in-game menu's operations, bound to its buttons: back to the lobby,
// reload the scene, or load any scene by build index, each behind the
// loading screen's end fade.
#include "platform/core/component.h"
#include "platform/core/routine.h"

class GameSceneMenuFunctions : public engine::Component {
  ENGINE_COMPONENT(GameSceneMenuFunctions, engine::Component, "GameSceneMenuFunctions")
 public:
  // The scene of `sceneId` replaces this one 1 s of scaled time from now.
  void LoadScene(int sceneId);
  void GoToMainManu();
  // The active scene again, by its build index.
  void ReLoad();

 private:
  // 1 s of scaled time, then the load. A routine of the component's own:
  // one without an object to run on does not build under the fuzzers'
  // compiler (clang 14 with coverage and the sanitizers).
  engine::Routine LoadAfterDelay(int sceneId);
};
