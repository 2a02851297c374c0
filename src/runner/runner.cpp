#include "runner/runner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/device/device.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "platform/ui/ui.h"

namespace fs = std::filesystem;

namespace engine::runner {

using ordered_json = nlohmann::ordered_json;

namespace {

// Times are compared with a little slack so that an action at 0.1 s is due
// on the frame that starts at 6/60 s even when the division rounds down.
constexpr double kTimeSlack = 1e-9;

bool IsDue(double at, double now) { return at <= now + kTimeSlack; }

std::string Quote(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '\'';
  q += s;
  q += '\'';
  return q;
}

// ---- the table of action kinds ----

void CheckString(const Action& a, const char* key, bool allowEmpty) {
  const auto& v = a.data[key];
  if (!v.is_string()) throw ActionError(std::string("\"") + key + "\" must be a string, got " + JsonKind(v));
  if (!allowEmpty && v.get_ref<const std::string&>().empty())
    throw ActionError(std::string("\"") + key + "\" must not be empty");
}

void RunCall(const Action& a) {
  GameObject* go = RequireObject(a);
  const std::string& name = a.data["call"].get_ref<const std::string&>();
  Component* target = RequireComponent(
      a, go, [&](const TypeInfo& t) { return t.FindMethod(name) != nullptr; }, "operation " + Quote(name));
  const MethodInfo* method = target->GetType().FindMethod(name);
  const nlohmann::json* arg = a.data.contains("arg") ? &a.data["arg"] : nullptr;
  if (arg && method->argCount == 0) throw ActionError("operation " + Quote(name) + " takes no \"arg\"");
  if (!arg && method->argCount > 0)
    throw ActionError("operation " + Quote(name) + " needs an \"arg\" (" + method->argTypeName + ")");
  ReadContext ctx = ActionContext(a, target, arg ? "arg" : "");
  method->invokeJson(target, arg, ctx);
}

void RunSet(const Action& a) {
  GameObject* go = RequireObject(a);
  const std::string& name = a.data["set"].get_ref<const std::string&>();
  Component* target = RequireComponent(
      a, go, [&](const TypeInfo& t) { return t.FindField(name) != nullptr; }, "field " + Quote(name));
  const FieldInfo* field = target->GetType().FindField(name);
  ReadContext ctx = ActionContext(a, target, name);
  // Field readers take the component's address as their owner, as the
  // scene loader passes it.
  field->read(static_cast<void*>(target), a.data["value"], ctx);
}

// ---- "print" ----

// The objects of a print action: one path or name, or a list of them.
std::vector<std::string> PrintTargets(const Action& a) {
  const auto& v = a.data["print"];
  if (v.is_string()) return {v.get<std::string>()};
  std::vector<std::string> targets;
  for (const auto& item : v) targets.push_back(item.get<std::string>());
  return targets;
}

void CheckPrint(const Action& a) {
  const auto& targets = a.data["print"];
  if (targets.is_array()) {
    if (targets.empty()) throw ActionError("\"print\" must name at least one object");
    for (const auto& t : targets)
      if (!t.is_string() || t.get_ref<const std::string&>().empty())
        throw ActionError("\"print\" must be an object or a list of objects (non-empty strings), got " + t.dump());
  } else {
    CheckString(a, "print", false);
  }
  const auto& fields = a.data["fields"];
  if (!fields.is_array() || fields.empty())
    throw ActionError("\"fields\" must be a list of field names, got " + fields.dump());
  for (const auto& f : fields)
    if (!f.is_string() || f.get_ref<const std::string&>().empty())
      throw ActionError("\"fields\" must hold field names (non-empty strings), got " + f.dump());
}

// A field value as it reads in a print line: numbers in their shortest form
// (a float field's value as the float shows it), texts in quotes, references
// as the referred object's path, absent ones as "none".
std::string PrintValue(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "none";
    case nlohmann::json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
      return std::to_string(v.get<long long>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(v.get<unsigned long long>());
    case nlohmann::json::value_t::number_float: {
      // Float fields are written as the double of their shortest text.
      const double d = v.get<double>();
      const std::string asFloat = text::General(static_cast<float>(d));
      return std::strtod(asFloat.c_str(), nullptr) == d ? asFloat : text::General(d);
    }
    case nlohmann::json::value_t::string: {
      const std::string& s = v.get_ref<const std::string&>();
      // How float fields write their special values.
      if (s == "Infinity" || s == "-Infinity" || s == "NaN") return s;
      return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    case nlohmann::json::value_t::array: {
      std::string out = "[";
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + PrintValue(v[i]);
      return out + "]";
    }
    case nlohmann::json::value_t::object: {
      if (v.contains("ref") && v["ref"].is_string()) return v["ref"].get<std::string>();
      std::string out = "{";
      bool first = true;
      for (auto& [key, value] : v.items()) {
        out += (first ? "" : ", ") + key + ": " + PrintValue(value);
        first = false;
      }
      return out + "}";
    }
    default:
      return v.dump();
  }
}

void RunPrint(const Action& a) {
  // Every object is looked up before anything is written, so a bad name
  // leaves no half-printed action behind.
  std::vector<GameObject*> objects;
  for (const std::string& target : PrintTargets(a)) {
    GameObject* go = FindObject(target);
    if (!go) throw ActionError("no object " + Quote(target));
    objects.push_back(go);
  }
  std::vector<std::string> lines;
  for (GameObject* go : objects) {
    std::string line = ObjectLabel(go) + ":";
    bool first = true;
    for (const auto& f : a.data["fields"]) {
      const std::string& name = f.get_ref<const std::string&>();
      Component* c = RequireComponent(
          a, go, [&](const TypeInfo& t) { return t.FindField(name) != nullptr; }, "field " + Quote(name));
      const FieldInfo* field = c->GetType().FindField(name);
      line += (first ? " " : ", ") + name + " " + PrintValue(field->write(static_cast<const void*>(c)));
      first = false;
    }
    lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) Log::Info(line);
}

std::map<std::string, ActionHandler, std::less<>>& Kinds() {
  static std::map<std::string, ActionHandler, std::less<>> kinds = [] {
    std::map<std::string, ActionHandler, std::less<>> k;
    k["call"] = ActionHandler{{"object"}, {"component", "arg"},
                              [](const Action& a) { CheckString(a, "call", false); }, RunCall};
    k["set"] = ActionHandler{{"object", "value"}, {"component"},
                             [](const Action& a) { CheckString(a, "set", false); }, RunSet};
    k["log"] = ActionHandler{{}, {}, [](const Action& a) { CheckString(a, "log", true); },
                             [](const Action& a) { Log::Info(a.data["log"].get_ref<const std::string&>()); }};
    k["print"] = ActionHandler{{"fields"}, {"component"}, CheckPrint, RunPrint};
    return k;
  }();
  return kinds;
}

bool Takes(const ActionHandler& h, const std::string& key) {
  return std::count(h.requiredKeys.begin(), h.requiredKeys.end(), key) > 0 ||
         std::count(h.optionalKeys.begin(), h.optionalKeys.end(), key) > 0;
}

std::string KindList() {
  std::string s;
  for (auto& [name, handler] : Kinds()) s += (s.empty() ? "" : ", ") + name;
  return s;
}

}  // namespace

void RegisterAction(std::string kind, ActionHandler handler) { Kinds()[std::move(kind)] = std::move(handler); }

const ActionHandler* FindAction(std::string_view kind) {
  auto& kinds = Kinds();
  auto it = kinds.find(kind);
  return it == kinds.end() ? nullptr : &it->second;
}

// ---- helpers for handlers ----

namespace {

GameObject* FindExact(std::string_view pathOrName) {
  Engine& engine = Engine::Get();
  size_t slash = pathOrName.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = pathOrName.substr(0, slash);
    std::string_view rest = pathOrName.substr(slash + 1);
    for (GameObject* root : engine.RootObjects()) {
      if (root->name() != head) continue;
      if (rest.empty()) return root;
      if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
    }
  }
  // A plain name; also a name that itself holds a '/'.
  for (GameObject* go : engine.AllObjects())
    if (go->name() == pathOrName) return go;
  return nullptr;
}

// "Railcar#2" is "Railcar" and 2; false when the text has no "#n" ending
// (n from 1, no leading zeros).
bool SplitOrdinal(std::string_view text, std::string_view& name, size_t& n) {
  size_t hash = text.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= text.size() || text[hash + 1] == '0') return false;
  std::string_view digits = text.substr(hash + 1);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  name = text.substr(0, hash);
  return true;
}

}  // namespace

GameObject* FindObject(std::string_view pathOrName) {
  if (GameObject* go = FindExact(pathOrName)) return go;
  // Objects that share a name (three railcars of one template) are told
  // apart by their place in creation order: "Railcar#2" is the second object
  // named "Railcar", "Railcar#2/BogieF" a child of the second root of that
  // name.
  Engine& engine = Engine::Get();
  size_t slash = pathOrName.find('/');
  std::string_view name;
  size_t n = 0;
  if (!SplitOrdinal(pathOrName.substr(0, slash), name, n)) return nullptr;
  if (slash == std::string_view::npos) {
    for (GameObject* go : engine.AllObjects())
      if (go->name() == name && --n == 0) return go;
    return nullptr;
  }
  std::string_view rest = pathOrName.substr(slash + 1);
  for (GameObject* root : engine.RootObjects()) {
    if (root->name() != name || --n != 0) continue;
    if (rest.empty()) return root;
    Transform* t = root->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

std::string ObjectLabel(const GameObject* go) {
  const std::string path = ObjectPath(go);
  if (FindObject(path) == go) return path;
  Engine& engine = Engine::Get();
  const GameObject* root = go;
  while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
  const std::string rest = path.substr(root->name().size());  // "" or "/Child/..."
  // The same counting as FindObject: among all objects for a plain name,
  // among the roots for a path.
  size_t n = 0;
  for (GameObject* other : rest.empty() ? engine.AllObjects() : engine.RootObjects()) {
    if (other->name() == root->name()) ++n;
    if (other == root) break;
  }
  std::string label = root->name() + "#" + std::to_string(n) + rest;
  return FindObject(label) == go ? label : path;
}

GameObject* RequireObject(const Action& action) {
  if (action.object.empty()) throw ActionError("needs \"object\"");
  GameObject* go = FindObject(action.object);
  if (!go) throw ActionError("no object " + Quote(action.object));
  return go;
}

Component* RequireComponent(const Action& action, GameObject* go, const std::function<bool(const TypeInfo&)>& has,
                            std::string_view what) {
  const std::string path = ObjectPath(go);
  if (!action.component.empty()) {
    const TypeInfo* type = TypeRegistry::Find(action.component);
    if (!type) throw ActionError("unknown component type " + Quote(action.component));
    Component* c = go->GetComponent(*type);
    if (!c) throw ActionError("object " + Quote(path) + " has no " + type->fullName);
    if (!has(c->GetType()))
      throw ActionError(c->GetType().fullName + " on " + Quote(path) + " has no " + std::string(what));
    return c;
  }
  for (auto& c : go->components())
    if (has(c->GetType())) return c.get();
  throw ActionError("no component of " + Quote(path) + " has " + std::string(what));
}

ReadContext ActionContext(const Action& action, const Component* target, std::string field) {
  ReadContext ctx;
  ctx.file = action.where;
  if (target) {
    ctx.object = ObjectPath(target->gameObject());
    ctx.component = target->GetType().fullName;
  }
  ctx.field = std::move(field);
  ctx.resolve = [](const std::string& path) { return FindObject(path); };
  ctx.deferred = nullptr;
  return ctx;
}

// ---- scripts ----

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
      fail(msg + "; the kinds are " + KindList());
    }
    if (kinds.size() > 1) {
      // A kind word may also be another kind's key ("key" beside "press"):
      // the action is of the one kind that takes all the other words.
      std::vector<std::string> fitting;
      for (auto& k : kinds) {
        const ActionHandler& h = *FindAction(k);
        bool all = std::all_of(kinds.begin(), kinds.end(),
                               [&](const std::string& other) { return other == k || Takes(h, other); });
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
    auto takes = [&](const std::string& key) { return Takes(handler, key); };
    for (auto& key : others)
      if (!takes(key)) fail(action.where + ": unknown key " + Quote(key) + " in a " + Quote(action.kind) + " action");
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
  try {
    data = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::parse_error& e) {
    throw ActionError(file + ": not valid JSON: " + e.what());
  }
  return ParseScript(data, file);
}

// ---- the program ----

namespace {

const char* const kHelp = R"(Usage: kestrune [options]

Plays a scene headless with a fixed frame time, optionally runs a script of
timed actions against it and writes a JSON report of the scene's state.

Options:
  --scene INDEX|FILE     a whole number is a build index of the data root's
                         "scenes.json"; anything else a scene file, relative to
                         the data root or an existing path (default: 0)
  --seconds S            play S seconds (default: 10)
  --frames N             play N frames (instead of --seconds)
  --fps F                frames per second; each frame lasts 1/F s (default: 60)
  --seed N               seed of the random generator, 0 to 4294967295 (default: 0)
  --data-dir DIR         persistent data directory; the preference store is
                         DIR/prefs.sqlite (default: the user's data directory)
  --data-root DIR        the game-data folder (default: the "data" folder found
                         above the working directory or the program, or
                         $KESTRUNE_DATA)
  --device KEY=VALUE     a device setting; repeatable. Keys: region, version,
                         platform (editor|desktop|android|ios), screen-width,
                         screen-height, refresh-rate, quality-level
  --script FILE          timed actions to run (as given, else relative to the
                         data root)
  --report FILE          write a JSON report at the end and at each snapshot
  --snapshot-at T1,T2    times in seconds at which to add a snapshot to the
                         report; repeatable (needs --report)
  --help                 show this text and exit

Each option also takes the form --name=value. Frame loop: before each frame
the script actions that are due run (actions at 0 before the first frame, in
file order); after each frame the snapshots that are due are taken.

Script file:
  {"actions": [
    {"at": 1, "object": "Spawner", "call": "Spawn"},
    {"at": 1.5, "object": "Spawner", "component": "Full.Type.Name", "call": "Op",
     "arg": 3},
    {"at": 2, "object": "Loco", "set": "throttle", "value": 0.5},
    {"at": 3, "log": "any text"},
    {"at": 4, "print": "Loco", "fields": ["velocity", "fuel"]},
    {"at": 4, "print": ["Loco/BogieF", "Car#2/BogieF"], "fields": ["pos"],
     "component": "Full.Type.Name"}]}
  "at" is seconds from the start. "object" is a path from the roots
  ("Root/Child") or the name of the first object with that name; when no
  object has that exact path or name, "Name#n" is the n-th object named Name
  in creation order (from 1) and "Name#n/Child" a child of the n-th root of
  that name. "component" is a full or short type name; without it, the first
  component that has the operation or field is used. References in "arg" and
  "value" are written {"ref": "Object/Child"} and found in the live scene.
  "print" names an object or a list of objects and logs one info line per
  object with the values of its "fields" (each from the first component that
  has it, or from "component"): "Loco: velocity 4.25, fuel 0.998". Numbers
  take their shortest form, texts are quoted, references show the referred
  object's path ("none" when absent); the line starts with the object's path,
  or with its "Name#n" form when an earlier object has the same path.

Player actions (each names its element as "object" does):
    {"at": 1, "click": "HUD/Bell"}                a tap: pointer down, up, click
    {"at": 2, "press": "HUD/Horn"}                pointer down, held until...
    {"at": 3, "release": "HUD/Horn"}              ...pointer up
    {"at": 4, "slider": "HUD/Notch", "value": 3}  a drag (clamped, rounded)
    {"at": 5, "dropdown": "Units", "value": 1}    pick option 1 (from 0)
    {"at": 5, "dropdown": "Units", "option": "Imperial"}
                                                  or pick an option by its text
    {"at": 6, "toggle": "Smoke", "value": false}  set it (without "value": flip)
    {"at": 7, "key": "W", "hold": 0.5}            press W, release it 0.5 s
                                                  later (default: one frame)
  Keys: A-Z, 0-9, Space, Return, Escape, Tab, Backspace, Delete, LeftShift,
  RightShift, LeftControl, RightControl, LeftAlt, RightAlt, UpArrow,
  DownArrow, LeftArrow, RightArrow, F1-F12, Mouse0-Mouse2. A missing or
  inactive element, one without a slider, dropdown or toggle for those
  actions, one with nothing that takes a touch, or a dropdown entry that does
  not exist stops the run. A touch on an element that is not interactable,
  or under a canvas group that lets touches pass, does nothing and logs a
  warning.

Report file:
  {"final": STATE, "snapshots": [{"at": T, ...STATE}, ...]} where STATE holds
  "time", "realtime", "frame", "scene", "objects" (in hierarchy order, with
  their components' fields), "labels" (every text label's object path and
  text, inactive ones included, in creation order), "prefs" (the preference
  store) and "log" (every line logged so far). After a failed action it also
  holds "error".

Exit status: 0 when the run completes, 2 for a bad command line or script
file, 1 for a scene that does not load, an action that cannot be done or a
report that cannot be written.
)";

struct Options {
  bool help = false;
  bool sceneByIndex = true;
  int sceneIndex = 0;
  std::string scenePath;
  std::optional<double> seconds;
  std::optional<long long> frames;
  double fps = 60;
  uint32_t seed = 0;
  std::string dataDir, dataRoot, script, report;
  std::vector<std::string> devices;
  std::vector<double> snapshots;

  long long FrameCount() const {
    if (frames) return *frames;
    double s = seconds.value_or(10.0);
    return static_cast<long long>(std::ceil(s * fps - 1e-6));
  }
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double ParseNumber(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
    throw UsageError(option + ": expected a number, got " + Quote(text));
  return v;
}

long long ParseWhole(const std::string& option, const std::string& text, long long min, long long max) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max)
    throw UsageError(option + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got " + Quote(text));
  return v;
}

bool IsWholeNumber(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  return s.size() > start && std::all_of(s.begin() + static_cast<long>(start), s.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

Options ParseArgs(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      if (size_t eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    if (name == "--help" || name == "-h") {
      o.help = true;
      return o;
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError(name + ": needs a value");
      return args[++i];
    };
    if (name == "--scene") {
      std::string v = value();
      o.sceneByIndex = IsWholeNumber(v);
      if (o.sceneByIndex)
        o.sceneIndex = static_cast<int>(ParseWhole(name, v, INT_MIN, INT_MAX));
      else if (v.empty())
        throw UsageError("--scene: needs a build index or a scene file");
      else
        o.scenePath = v;
    } else if (name == "--seconds") {
      double s = ParseNumber(name, value());
      if (s < 0) throw UsageError("--seconds: must be 0 or more");
      o.seconds = s;
    } else if (name == "--frames") {
      o.frames = ParseWhole(name, value(), 0, INT_MAX);
    } else if (name == "--fps") {
      o.fps = ParseNumber(name, value());
      if (!(o.fps > 0)) throw UsageError("--fps: must be greater than 0");
    } else if (name == "--seed") {
      o.seed = static_cast<uint32_t>(ParseWhole(name, value(), 0, UINT32_MAX));
    } else if (name == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir.empty()) throw UsageError("--data-dir: needs a directory");
    } else if (name == "--data-root") {
      o.dataRoot = value();
      if (o.dataRoot.empty()) throw UsageError("--data-root: needs a directory");
    } else if (name == "--device") {
      std::string v = value();
      if (v.find('=') == std::string::npos || v.front() == '=')
        throw UsageError("--device: expected KEY=VALUE, got " + Quote(v));
      o.devices.push_back(v);
    } else if (name == "--script") {
      o.script = value();
      if (o.script.empty()) throw UsageError("--script: needs a file");
    } else if (name == "--report") {
      o.report = value();
      if (o.report.empty()) throw UsageError("--report: needs a file");
    } else if (name == "--snapshot-at") {
      std::string list = value();
      size_t start = 0;
      while (true) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double t = ParseNumber("--snapshot-at", item);
        if (t < 0) throw UsageError("--snapshot-at: times must be 0 or more, got " + Quote(item));
        o.snapshots.push_back(t);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      throw UsageError("unknown option " + Quote(args[i]));
    }
  }
  if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
  if (o.seconds && *o.seconds * o.fps > INT_MAX) throw UsageError("--seconds: too long a run");
  if (!o.snapshots.empty() && o.report.empty()) throw UsageError("--snapshot-at needs --report");
  std::sort(o.snapshots.begin(), o.snapshots.end());
  o.snapshots.erase(std::unique(o.snapshots.begin(), o.snapshots.end()), o.snapshots.end());
  const double length = static_cast<double>(o.FrameCount()) / o.fps;
  for (double t : o.snapshots)
    if (!IsDue(t, length))
      throw UsageError("--snapshot-at " + text::General(t) + ": after the end of the run (" + text::General(length) +
                       " s)");
  return o;
}

// ---- the report ----

void AddObjectStates(GameObject* go, ordered_json& objects) {
  ordered_json o;
  o["path"] = ObjectPath(go);
  o["active"] = go->activeSelf();
  o["activeInHierarchy"] = go->activeInHierarchy();
  o["position"] = Codec<Vector3>::Write(go->transform()->position());
  ordered_json components = ordered_json::array();
  for (auto& up : go->components()) {
    const Component* c = up.get();
    if (c == go->transform()) continue;
    ordered_json entry;
    entry["type"] = c->GetType().fullName;
    entry["enabled"] = c->enabled();
    ordered_json fields = ordered_json::object();
    for (const FieldInfo* f : c->GetType().AllFields()) fields[f->name] = f->write(static_cast<const void*>(c));
    entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  o["components"] = std::move(components);
  objects.push_back(std::move(o));
  for (Transform* child : go->transform()->children()) AddObjectStates(child->gameObject(), objects);
}

ordered_json State(const CaptureLogSink& log) {
  ordered_json s;
  s["time"] = FloatToJson(Time::time());
  s["realtime"] = FloatToJson(Time::realtimeSinceStartup());
  s["frame"] = Time::frameCount();
  Scene scene = SceneManager::GetActiveScene();
  s["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}, {"path", scene.path}};
  ordered_json objects = ordered_json::array();
  for (GameObject* root : Engine::Get().RootObjects()) AddObjectStates(root, objects);
  s["objects"] = std::move(objects);
  // What the player would read, without digging through the objects. A
  // second label on one object gets " (2)" after the path.
  ordered_json labels = ordered_json::object();
  for (const Text* label : FindObjectsOfType<Text>(true)) {
    std::string key = ObjectLabel(label->gameObject());
    for (int n = 2; labels.contains(key); ++n) key = ObjectLabel(label->gameObject()) + " (" + std::to_string(n) + ")";
    labels[key] = label->text;
  }
  s["labels"] = std::move(labels);
  ordered_json prefs = ordered_json::object();
  for (auto& e : PlayerPrefs::Snapshot()) {
    if (const int* i = std::get_if<int>(&e.value))
      prefs[e.key] = *i;
    else if (const float* f = std::get_if<float>(&e.value))
      prefs[e.key] = FloatToJson(*f);
    else
      prefs[e.key] = std::get<std::string>(e.value);
  }
  s["prefs"] = std::move(prefs);
  ordered_json lines = ordered_json::array();
  for (auto& e : log.entries)
    lines.push_back({{"level", LogLevelName(e.level)}, {"message", e.message}, {"context", e.context}, {"frame", e.frame}});
  s["log"] = std::move(lines);
  return s;
}

bool WriteReport(const std::string& file, const ordered_json& report) {
  // Game text need not be valid UTF-8; a report is better than none.
  std::string text = report.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
  fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) Files::CreateDirectories(parent.string());
  return Files::WriteAllBytesAtomic(file, text);
}

// What one run holds for its whole length; undone on every way out.
class Session {
 public:
  Session() {
    Log::AddSink(stdout_);
    Log::AddSink(capture_);
  }
  ~Session() {
    PlayerPrefs::Close();  // flushes; its messages still reach the sinks
    Log::RemoveSink(capture_);
    Log::RemoveSink(stdout_);
    std::fflush(stdout);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  const CaptureLogSink& log() const { return *capture_; }

 private:
  std::shared_ptr<StdoutLogSink> stdout_ = std::make_shared<StdoutLogSink>();
  std::shared_ptr<CaptureLogSink> capture_ = std::make_shared<CaptureLogSink>();
};

// Messages go after whatever the game has written so far.
std::ostream& Message(std::ostream& err) {
  std::fflush(stdout);
  return err << "kestrune: ";
}

std::string ActionFailure(const Action& a, const std::exception& e, bool fromCodec) {
  std::string what = e.what();
  if (fromCodec && what.rfind(a.where, 0) == 0) return what;  // the read context named the place
  return a.where + ": " + what;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  try {
    o = ParseArgs(args);
  } catch (const UsageError& e) {
    Message(err) << e.what() << "\nTry 'kestrune --help'.\n";
    return 2;
  }
  if (o.help) {
    out << kHelp;
    return 0;
  }

  // A fresh process state, so that runs in one process do not see each other.
  Engine::Get().Reset();
  Device() = DeviceInfo{};
  for (auto& kv : o.devices) {
    size_t eq = kv.find('=');
    std::string error;
    if (!SetDeviceSetting(kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      Message(err) << "--device " << kv << ": " << error << "\n";
      return 2;
    }
  }
  if (!o.dataRoot.empty()) {
    std::error_code ec;
    if (!fs::is_directory(o.dataRoot, ec)) {
      Message(err) << "--data-root: no directory " << Quote(o.dataRoot) << "\n";
      return 2;
    }
    Data::SetRoot(o.dataRoot);
  }
  Script script;
  if (!o.script.empty()) {
    try {
      script = ReadScript(o.script);
    } catch (const ActionError& e) {
      Message(err) << e.what() << "\n";
      return 2;
    }
  }
  const long long frames = o.FrameCount();
  const double lastFrameStart = static_cast<double>(frames - 1) / o.fps;
  auto late = std::find_if(script.actions.begin(), script.actions.end(),
                           [&](const Action& a) { return frames == 0 || !IsDue(a.at, lastFrameStart); });
  if (late != script.actions.end()) {
    auto count = script.actions.end() - late;
    Message(err) << "warning: " << late->where << (count > 1 ? " and " + std::to_string(count - 1) + " more" : "")
                 << ": after the last frame of the run; not run\n";
  }

  Session session;
  if (!o.dataDir.empty()) {
    Files::SetPersistentDataPath(o.dataDir);
    PlayerPrefs::Open(o.dataDir + "/prefs.sqlite");
  }
  Random::InitState(o.seed);

  std::string error;
  bool loaded = false;
  if (o.sceneByIndex) {
    loaded = SceneManager::LoadSceneNow(o.sceneIndex, &error);
  } else {
    std::string path = o.scenePath;
    std::error_code ec;
    if (!fs::exists(Data::Resolve(path), ec) && fs::exists(path, ec)) path = fs::absolute(path, ec).string();
    loaded = SceneManager::LoadSceneNow(path, &error);
  }
  if (!loaded) {
    Message(err) << "cannot load the scene: " << error << "\n";
    return 1;
  }

  ordered_json report = {{"final", nullptr}, {"snapshots", ordered_json::array()}};
  auto write = [&]() {
    if (o.report.empty() || WriteReport(o.report, report)) return true;
    Message(err) << "cannot write the report " << Quote(o.report) << "\n";
    return false;
  };
  auto stop = [&](const std::string& message) {
    Message(err) << message << "\n";
    if (!o.report.empty()) {
      report["final"] = State(session.log());
      report["error"] = message;
      write();
    }
    return 1;
  };

  size_t nextAction = 0, nextSnapshot = 0;
  auto takeSnapshots = [&](double now) {
    bool any = false;
    while (nextSnapshot < o.snapshots.size() && IsDue(o.snapshots[nextSnapshot], now)) {
      ordered_json snap = {{"at", o.snapshots[nextSnapshot++]}};
      snap.update(State(session.log()));
      report["snapshots"].push_back(std::move(snap));
      any = true;
    }
    return !any || write();
  };

  const float frameTime = static_cast<float>(1.0 / o.fps);
  long long frame = 0;
  if (!takeSnapshots(0)) return 1;
  for (; frame < frames; ++frame) {
    const double now = static_cast<double>(frame) / o.fps;
    for (; nextAction < script.actions.size() && IsDue(script.actions[nextAction].at, now); ++nextAction) {
      const Action& a = script.actions[nextAction];
      const ActionHandler* handler = FindAction(a.kind);
      try {
        if (!handler) throw ActionError("the action kind " + Quote(a.kind) + " is no longer registered");
        handler->run(a);
      } catch (const LoadError& e) {
        return stop(ActionFailure(a, e, true));
      } catch (const std::exception& e) {
        return stop(ActionFailure(a, e, false));
      }
    }
    try {
      Engine::Get().Step(frameTime);
    } catch (const std::exception& e) {
      return stop("frame " + std::to_string(frame + 1) + ": " + e.what());
    }
    if (!takeSnapshots(static_cast<double>(frame + 1) / o.fps)) return 1;
  }

  report["final"] = State(session.log());
  if (!write()) return 1;
  PlayerPrefs::Close();
  std::fflush(stdout);
  out << "Ran " << frames << " frames (" << text::Format(static_cast<double>(frames) / o.fps, "0.###") << " s) of scene '"
      << SceneManager::GetActiveScene().name << "'\n";
  out.flush();
  return 0;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args, std::cout, std::cerr);
}

}  // namespace engine::runner
