// {"prefs": ["Settings-RenderDistance", ...]}: logs what the preference store
// holds under each key now, flushed or not, so that a story can show what a
// screen stored next to what the engine applied.
#include <string>
#include <variant>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "runner/actions.h"

namespace engine::runner {
namespace {

void CheckPrefs(const Action& a) {
  const auto& keys = a.data["prefs"];
  if (!keys.is_array() || keys.empty())
    throw ActionError("\"prefs\" must be a list of preference keys, got " + keys.dump());
  for (const auto& k : keys)
    if (!k.is_string() || k.get_ref<const std::string&>().empty())
      throw ActionError("\"prefs\" must hold preference keys (non-empty strings), got " + k.dump());
}

std::string StoredValue(const std::string& key) {
  for (const PlayerPrefs::Entry& e : PlayerPrefs::Snapshot()) {
    if (e.key != key) continue;
    if (const int* i = std::get_if<int>(&e.value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&e.value)) return text::General(*f);
    return PrintValue(nlohmann::json(std::get<std::string>(e.value)));
  }
  return "absent";
}

void RunPrefs(const Action& a) {
  std::string line = "Preferences at " + text::Format(Engine::Get().clock.time, "0.###") + " s:";
  bool first = true;
  for (const auto& k : a.data["prefs"]) {
    const std::string& key = k.get_ref<const std::string&>();
    line += (first ? " " : ", ") + key + " " + StoredValue(key);
    first = false;
  }
  Log::Info(line);
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterAction("prefs", {{}, {}, CheckPrefs, RunPrefs});
  return true;
}();

}  // namespace
}  // namespace engine::runner
