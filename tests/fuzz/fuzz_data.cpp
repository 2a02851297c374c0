// The scene and template loader on data held in memory. An input is a data
// root in one text: the scene file, then any further files, each after a
// line "==> PATH" (a template "templates/x.json", the build-index table
// "scenes.json"):
//
//   {"objects": [{"template": "templates/car.json"}]}
//   ==> templates/car.json
//   {"name": "Car"}
//
// The scene is built and its references resolved, every other file is
// loaded as a template and the table is read. With KESTRUNE_FUZZ_PLAY set
// the scene is also loaded into the engine and played for three frames,
// which reaches the game's own hooks (about half as many runs a second). A bad file must end in a
// LoadError; any other exception (one of the JSON library included), a
// crash or a sanitizer report is a fault.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/read_context.h"
#include "platform/data/scene.h"
#include "platform/data/scene_builder.h"
#include "platform/data/template_library.h"
#include "platform/data/template_ref.h"

namespace {

constexpr std::string_view kScene = "scenes/fuzz.json";
constexpr std::string_view kTable = "scenes.json";
constexpr std::string_view kMarker = "\n==> ";

std::map<std::string, std::string, std::less<>>& Files() {
  static std::map<std::string, std::string, std::less<>> files;  // the input's files by path; no unit
  return files;
}

void Split(std::string_view input) {
  auto& files = Files();
  files.clear();
  std::string path(kScene);
  while (true) {
    size_t next = input.find(kMarker);
    // A path given twice keeps its first text, as a file has one.
    files.emplace(path, std::string(input.substr(0, next)));
    if (next == std::string_view::npos) return;
    input.remove_prefix(next + kMarker.size());
    size_t eol = input.find('\n');
    path = std::string(input.substr(0, eol));
    input = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
  }
}

void Setup() {
  engine::Data::SetRoot("/fuzz-data");
  engine::Data::SetFileSource([](const std::string& path) -> std::optional<std::string> {
    auto it = Files().find(path);
    if (it == Files().end()) return std::nullopt;
    return it->second;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  Split(std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Engine::Get().Reset();

  const std::string scene(kScene);
  try {
    engine::SceneBuilder builder(scene);
    // Not through ReadGuarded: the checked readers are to catch every bad
    // value themselves, so an error of the JSON library getting past them
    // is a fault here.
    builder.BuildScene(engine::Data::ReadJsonFile(scene));
    builder.Finish();
  } catch (const engine::LoadError&) {
  }
  for (const auto& [path, text] : Files()) {
    if (path == kScene || path == kTable) continue;
    try {
      engine::LoadTemplate(path);
    } catch (const engine::LoadError&) {
    }
  }
  if (std::getenv("KESTRUNE_FUZZ_PLAY")) {
    std::string error;
    if (engine::SceneManager::LoadSceneNow(scene, &error))
      for (int i = 0; i < 3; ++i) engine::Engine::Get().Step(1.0f / 60);
  }
  if (Files().count(kTable)) {
    int count = engine::SceneManager::sceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) engine::SceneManager::ScenePathByBuildIndex(i);
  }
  engine::ClearTemplateCache();
  engine::Engine::Get().Reset();
  return 0;
}
