#include "runner/script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/data/data.h"
#include "platform/store/files.h"
#include "runner/quote.h"

namespace fs = std::filesystem;

namespace engine::runner {

Script ParseScript(const nlohmann::json& data, const std::string& file) {
  auto fail = [](const std::string& message) -> void { throw ActionError(message); };
  if (!data.is_object() || !data.contains("actions"))
    fail(file + ": a script is {\"actions\": [...]}, got " + JsonKind(data));
  for (auto& [key, value] : data.items())
    if (key != "actions") fail(file + ": unknown key " + Quote(key) + " (a script holds only \"actions\")");
  const auto& list = data["actions"];
  if (!list.is_array()) fail(file + ": \"actions\" must be a list, got " + JsonKind(list));

  Script script;
  script.file = file;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& a = list[i];
    Action action;
    action.index = static_cast<int>(i) + 1;
    action.where = file + ": action " + std::to_string(action.index);
    if (!a.is_object()) fail(action.where + ": expected an action {\"at\": seconds, ...}, got " + JsonKind(a));
    if (!a.contains("at")) fail(action.where + ": needs \"at\" (seconds from the start)");
    const auto& at = a["at"];
    if (!at.is_number()) fail(action.where + ": \"at\" must be a number of seconds, got " + JsonKind(at));
    action.at = at.get<double>();
    if (!(action.at >= 0) || !std::isfinite(action.at)) fail(action.where + ": \"at\" must be 0 or more");
    action.where += " (at " + at.dump() + " s)";

    std::vector<std::string> kinds, others;
    for (auto& [key, value] : a.items()) {
      if (key == "at") continue;
      (FindAction(key) ? kinds : others).push_back(key);
    }
    if (kinds.empty()) {
      std::string msg = action.where + ": no action kind";
      std::string unknown;
      for (auto& k : others)
        if (k != "object" && k != "component") unknown += (unknown.empty() ? "" : ", ") + Quote(k);
      if (!unknown.empty()) msg += " among its keys (" + unknown + ")";
      fail(msg + "; the kinds are " + ActionKindList());
    }
    if (kinds.size() > 1) {
      // A kind word may also be another kind's key ("key" beside "press"):
      // the action is of the one kind that takes all the other words.
      std::vector<std::string> fitting;
      for (auto& k : kinds) {
        const ActionHandler& h = *FindAction(k);
        bool all = std::all_of(kinds.begin(), kinds.end(),
                               [&](const std::string& other) { return other == k || h.Takes(other); });
        if (all) fitting.push_back(k);
      }
      if (fitting.size() != 1)
        fail(action.where + ": more than one action kind (" + Quote(kinds[0]) + " and " + Quote(kinds[1]) + ")");
      for (auto& k : kinds)
        if (k != fitting[0]) others.push_back(k);
      kinds = fitting;
    }
    action.kind = kinds[0];
    const ActionHandler& handler = *FindAction(action.kind);
    for (auto& key : others)
      if (!handler.Takes(key))
        fail(action.where + ": unknown key " + Quote(key) + " in a " + Quote(action.kind) + " action");
    for (auto& key : handler.requiredKeys)
      if (!a.contains(key)) fail(action.where + ": a " + Quote(action.kind) + " action needs \"" + key + "\"");
    for (const char* key : {"object", "component"}) {
      if (!a.contains(key)) continue;
      if (!a[key].is_string() || a[key].get_ref<const std::string&>().empty())
        fail(action.where + ": \"" + key + "\" must be a non-empty string, got " + a[key].dump());
    }
    action.object = a.value("object", std::string());
    action.component = a.value("component", std::string());
    action.data = a;
    if (handler.check) {
      try {
        handler.check(action);
      } catch (const ActionError& e) {
        fail(action.where + ": " + e.what());
      }
    }
    script.actions.push_back(std::move(action));
  }
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const Action& x, const Action& y) { return x.at < y.at; });
  return script;
}

Script ReadScript(const std::string& file) {
  std::string path = file;
  if (!Files::Exists(path) && fs::path(file).is_relative() && Files::Exists(Data::Resolve(file)))
    path = Data::Resolve(file);
  auto bytes = Files::ReadAllBytes(path);
  if (!bytes) throw ActionError(file + ": cannot read the script");
  nlohmann::json data;
  // An action and its values are copied and written out whole, which
  // recurses into them: a script deeper than a field value may be is refused
  // while it is read.
  auto limit = [&file](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    if ((event == Event::object_start || event == Event::array_start) && depth >= Data::kMaxValueDepth)
      throw ActionError(file + ": lists and objects nested deeper than " + std::to_string(Data::kMaxValueDepth) +
                        " levels");
    return true;
  };
  try {
    data = nlohmann::json::parse(*bytes, limit);
  } catch (const nlohmann::json::exception& e) {  // parse_error, or out_of_range for 1e310
    throw ActionError(file + ": not valid JSON: " + e.what());
  }
  return ParseScript(data, file);
}

}  // namespace engine::runner
