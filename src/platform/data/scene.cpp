/*
 * Replaces the current scene, at once or at the end of a frame, and answers questions about it and
 * the build-index table. A delayed load goes through Request, which fills the one pending slot in
 * the shared State; the end-of-frame phase that Hook adds to the engine calls RunPending, which
 * runs Load once the due frame has come. The immediate calls go to Load directly. Load builds the
 * new scene in full before it removes the old one. Build indexes become paths through a table that
 * LoadTable reads from scenes.json on first need.
 */
#include "platform/data/scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/data.h"
#include "platform/data/codec.h"
#include "platform/data/read_context.h"
#include "platform/data/scene_builder.h"
#include "platform/data/template_library.h"
#include "platform/data/template_ref.h"

namespace engine::SceneManager {
namespace {

struct State {
  Scene active;                      // no unit
  std::vector<std::string> table;    // scene files by build index; no unit
  bool tableLoaded = false;          // no unit
  std::string tableError;            // why the table could not be read; no unit
  // A requested load: by path, with its build index (-1 for by file).
  bool pending = false;              // no unit
  int pendingIndex = -1;             // no unit
  std::string pendingPath;           // no unit
  int dueFrame = 0;                  // the frame at whose end the load runs; frames
  std::shared_ptr<AsyncOperation> pendingOp;  // no unit
  Event<Scene> loaded;               // no unit
  bool hooked = false;               // the engine's phase and reset handlers are added; no unit
};

State& S() {
  static State s;
  return s;
}

void RunPending();

// The flag stays true through a reset, so the phase and the handler are added only once. A reset
// drops the waiting load and the table, while loaded keeps its subscribers.
void Hook() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine::Get().AddEndOfFramePhase([] { RunPending(); });
  Engine::Get().AddResetHandler([] {
    State& st = S();
    st.active = Scene{};
    st.pending = false;
    st.pendingOp.reset();
    st.tableLoaded = false;
    st.table.clear();
    ClearTemplateCache();
  });
}

void LoadTable() {
  State& s = S();
  if (s.tableLoaded) return;
  // Set before reading, so a table that fails to load is not read again on every call; the reason
  // stays in tableError for LoadSceneNow to report.
  s.tableLoaded = true;
  s.table.clear();
  s.tableError.clear();
  try {
    ReadGuarded("scenes.json", [&s] {
      json t = Data::ReadJsonFile("scenes.json");
      if (!t.is_object() || !t.contains("scenes") || !t["scenes"].is_array())
        throw LoadError("scenes.json: expected {\"scenes\": [\"scenes/file.json\", ...]}");
      for (auto& [k, v] : t.items())
        if (k != "scenes") throw LoadError("scenes.json: unknown key '" + k + "'");
      for (auto& p : t["scenes"]) {
        if (!p.is_string()) throw LoadError("scenes.json: every entry is a scene file path");
        s.table.push_back(p.get<std::string>());
      }
    });
  } catch (const LoadError& e) {
    s.tableError = e.what();
  }
}

bool Load(const std::string& path, int buildIndex, std::string* error) {
  Hook();
  // Every template file the scene names is parsed once for this load.
  SceneBuilder builder(path, std::make_shared<TemplateLibrary>());
  try {
    ReadGuarded(path, [&] {
      builder.BuildScene(Data::ReadJsonFile(path));
      builder.Finish();
    });
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    return false;
  }
  Engine& engine = Engine::Get();
  // The old scene is given up only here. A LoadError has returned above, while the new objects
  // still belonged to the builder, so a failed load leaves the current scene as it was.
  engine.DestroyScene();
  engine.NewSceneSerial();
  State& s = S();
  // Filled in before Commit, so that hooks run there already get the new scene from
  // GetActiveScene.
  s.active.buildIndex = buildIndex;
  s.active.path = path;
  s.active.name = builder.sceneName.empty() ? path : builder.sceneName;
  engine.Commit(std::move(builder.objects));
  s.loaded.Invoke(s.active);
  return true;
}

void RunPending() {
  State& s = S();
  if (!s.pending) return;
  if (Engine::Get().clock.frameCount < s.dueFrame) return;
  // Cleared before the load, with the operation taken out, so that a request made by a hook or a
  // loaded handler during the load stays pending instead of being wiped afterwards.
  s.pending = false;
  auto op = std::move(s.pendingOp);
  std::string error;
  if (!Load(s.pendingPath, s.pendingIndex, &error)) Log::Error("Scene load failed: " + error);
  if (op) {
    op->progress = 1;
    op->isDone = true;
    op->completed.Invoke();
  }
}

// There is one slot: a second request before the load runs replaces the path, index, due frame and
// operation of the first.
void Request(const std::string& path, int index, std::shared_ptr<AsyncOperation> op) {
  Hook();
  State& s = S();
  s.pending = true;
  s.pendingIndex = index;
  s.pendingPath = path;
  // A load asked for outside a frame belongs to the next one; an
  // asynchronous load completes one frame after that.
  Engine& e = Engine::Get();
  // With frameCount 10 inside a frame, a plain load is due at 10 and an asynchronous one at 11;
  // outside a frame they are due at 11 and 12.
  s.dueFrame = e.clock.frameCount + (e.inFrame() ? 0 : 1) + (op ? 1 : 0);
  s.pendingOp = std::move(op);
}

}  // namespace

Scene GetActiveScene() { return S().active; }

int sceneCountInBuildSettings() {
  LoadTable();
  return static_cast<int>(S().table.size());
}

std::string ScenePathByBuildIndex(int buildIndex) {
  LoadTable();
  auto& t = S().table;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(buildIndex)];
}

void LoadScene(int buildIndex) {
  std::string path = ScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build-index table");
    return;
  }
  Request(path, buildIndex, nullptr);
}

void LoadScene(const std::string& path) { Request(path, -1, nullptr); }

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  std::string path = ScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build-index table");
    return op;
  }
  Request(path, buildIndex, op);
  return op;
}

bool LoadSceneNow(int buildIndex, std::string* error) {
  std::string path = ScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    if (error) {
      *error = "no scene with build index " + std::to_string(buildIndex);
      // Without this, a scenes.json that could not be read would look like a wrong index.
      if (!S().tableError.empty()) *error += " (" + S().tableError + ")";
    }
    return false;
  }
  return Load(path, buildIndex, error);
}

bool LoadSceneNow(const std::string& path, std::string* error) { return Load(path, -1, error); }

Event<Scene>& sceneLoaded() { return S().loaded; }

}  // namespace engine::SceneManager
