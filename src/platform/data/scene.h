#pragma once
// Scenes by build index. The build-index table is "scenes.json" in the data
// root: {"scenes": ["scenes/lobby.json", "scenes/region.json", ...]}.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace engine {

struct Scene {
  int buildIndex = -1;  // -1 for a scene loaded by file; no unit
  std::string name;  // no unit: the scene file's "name"
  std::string path;  // no unit: scene file, empty for no scene
  bool IsValid() const { return !path.empty(); }
};

class AsyncOperation {
 public:
  bool isDone = false;  // no unit: the load has completed
  float progress = 0;  // fraction 0..1 of the load done
  Event<> completed;  // no unit: raised once the load has completed
};

namespace SceneManager {

Scene GetActiveScene();
int sceneCountInBuildSettings();
// The scene file of a build index; empty when out of range.
std::string ScenePathByBuildIndex(int buildIndex);

// Replaces the current scene at the end of this frame. A scene that fails
// to load is logged and the current one stays.
void LoadScene(int buildIndex);
void LoadScene(const std::string& path);
// Completes at the end of the next frame.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

// Loads at once (outside the frame loop: runner start-up and tests).
// Returns false with the reason when the scene cannot be built; the
// current scene then stays.
bool LoadSceneNow(int buildIndex, std::string* error);
bool LoadSceneNow(const std::string& path, std::string* error);

// Raised after a scene's wake and enable hooks have run.
Event<Scene>& sceneLoaded();

}  // namespace SceneManager
}  // namespace engine
