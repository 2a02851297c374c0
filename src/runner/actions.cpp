// The built-in action kinds ("call", "set", "log", "print"), the table that
// holds them beside the kinds other files register, and the helpers the
// handlers share.
#include "runner/actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/text/format.h"
#include "runner/object_lookup.h"
#include "runner/quote.h"

namespace engine::runner {

namespace {

// The key must be present, because looking up a missing key in const json is undefined behaviour.
// The run functions take string references without a further test and rely on this check having
// passed.
void CheckString(const Action& a, const char* key, bool allowEmpty) {
  const auto& v = a.data[key];
  if (!v.is_string()) throw ActionError(std::string("\"") + key + "\" must be a string, got " + JsonKind(v));
  if (!allowEmpty && v.get_ref<const std::string&>().empty())
    throw ActionError(std::string("\"") + key + "\" must not be empty");
}

void RunCall(const Action& a) {
  GameObject* go = RequireObject(a);
  const std::string& name = a.data["call"].get_ref<const std::string&>();
  Component* target = RequireMember(a, go, MemberKind::Operation, name);
  // Not null, as RequireMember returns a component only when its type has this operation.
  const MethodInfo* method = target->GetType().FindMethod(name);
  // An "arg" that is present counts as given even when its value is null, so an operation without
  // parameters refuses that too.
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
  Component* target = RequireMember(a, go, MemberKind::Field, name);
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
  // A list is checked item by item because PrintTargets later converts the items without testing
  // them; anything that is not a list must be a non-empty string.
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

}  // namespace

// A float field's value shows as the float shows it.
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
      // Keeps the float's text if it reads back as the same double, so a field holding 0.1f shows
      // 0.1. A value that needs more digits, such as 0.3333333333333333, fails the test and is
      // printed as a double.
      return std::strtod(asFloat.c_str(), nullptr) == d ? asFloat : text::General(d);
    }
    case nlohmann::json::value_t::string: {
      const std::string& s = v.get_ref<const std::string&>();
      // How float fields write their special values.
      if (s == "Infinity" || s == "-Infinity" || s == "NaN") return s;
      // Other strings get quotes and JSON escapes. The replace handler puts a substitute character
      // where the bytes are not valid UTF-8; the default handler would throw.
      return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    case nlohmann::json::value_t::array: {
      std::string out = "[";
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + PrintValue(v[i]);
      return out + "]";
    }
    case nlohmann::json::value_t::object: {
      // An object with a string "ref" shows as that text alone, without quotes. Other objects
      // print with bare keys and nested values in the same style, as in {x: 1, y: 2}.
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

namespace {

// The simulation time a print line carries: the scaled time the frames so
// far have run, to the millisecond.
std::string PrintTime() { return text::Format(Engine::Get().clock.time, "0.###") + " s"; }

// "position" is the object's world position, unless one of its components
// (or the one the action names) has a field of that name.
bool IsWorldPosition(const Action& a, GameObject* go, const std::string& name) {
  if (name != "position") return false;
  // With a component named, a type that is unknown or not on the object gives false, so RunPrint
  // goes on to RequireMember, which throws the fitting message. True would print a position and
  // hide the mistake.
  if (!a.component.empty()) {
    const TypeInfo* type = TypeRegistry::Find(a.component);
    const Component* c = type ? go->GetComponent(*type) : nullptr;
    return c && !c->GetType().FindField(name);
  }
  for (auto& c : go->components())
    if (c->GetType().FindField(name)) return false;
  return true;
}

void RunPrint(const Action& a) {
  // Every object is looked up before anything is written, so a bad name
  // leaves no half-printed action behind.
  std::vector<GameObject*> objects;
  for (const std::string& target : PrintTargets(a)) {
    GameObject* go = FindObject(target);
    if (!go) throw ActionError(NoObjectMessage(target));
    objects.push_back(go);
  }
  // Lines are collected and logged after the loop, because RequireMember can still throw at a
  // later object or field. The time is read once, so they all carry the same one. Fields hp and
  // speed give a line ending in "at 1.5 s: hp 3, speed 2".
  std::vector<std::string> lines;
  const std::string at = PrintTime();
  for (GameObject* go : objects) {
    std::string line = ObjectLabel(go) + " at " + at + ":";
    bool first = true;
    for (const auto& f : a.data["fields"]) {
      const std::string& name = f.get_ref<const std::string&>();
      line += (first ? " " : ", ") + name + " ";
      first = false;
      if (IsWorldPosition(a, go, name)) {
        line += PrintValue(Codec<Vector3>::Write(go->transform()->position()));
        continue;
      }
      Component* c = RequireMember(a, go, MemberKind::Field, name);
      const FieldInfo* field = c->GetType().FindField(name);
      line += PrintValue(field->write(static_cast<const void*>(c)));
    }
    lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) Log::Info(line);
}

// ---- "timescale" ----

// The engine's time scale from now on: 0 stops game time (frames still run),
// 1 is normal speed.
void CheckTimeScale(const Action& a) {
  const auto& v = a.data["timescale"];
  // The type is tested first, since reading a non-number as a double throws. The upper bound is
  // there because RunTimeScale reads a float, and converting a double beyond the float range, such
  // as 1e39, is undefined.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
      v.get<double>() > std::numeric_limits<float>::max())
    throw ActionError("\"timescale\" must be a number, 0 or more, got " + v.dump());
}

void RunTimeScale(const Action& a) { Time::SetTimeScale(a.data["timescale"].get<float>()); }

std::map<std::string, ActionHandler, std::less<>>& Kinds() {
  // A static inside the function is built on first use, so RegisterAction works even when called
  // during another file's static initialisation. The built-in kinds go in at that moment, ahead of
  // the registered ones.
  static std::map<std::string, ActionHandler, std::less<>> kinds = [] {
    std::map<std::string, ActionHandler, std::less<>> k;
    // An entry gives the required keys, the optional keys, the check and the function that runs
    // the action. The key that names the kind, here "call", is in neither list, so Takes("call")
    // is false for it.
    k["call"] = ActionHandler{{"object"}, {"component", "arg"},
                              [](const Action& a) { CheckString(a, "call", false); }, RunCall};
    k["set"] = ActionHandler{{"object", "value"}, {"component"},
                             [](const Action& a) { CheckString(a, "set", false); }, RunSet};
    k["log"] = ActionHandler{{}, {}, [](const Action& a) { CheckString(a, "log", true); },
                             [](const Action& a) { Log::Info(a.data["log"].get_ref<const std::string&>()); }};
    k["print"] = ActionHandler{{"fields"}, {"component"}, CheckPrint, RunPrint};
    k["timescale"] = ActionHandler{{}, {}, CheckTimeScale, RunTimeScale};
    return k;
  }();
  return kinds;
}


}  // namespace

bool ActionHandler::Takes(const std::string& key) const {
  return std::count(requiredKeys.begin(), requiredKeys.end(), key) > 0 ||
         std::count(optionalKeys.begin(), optionalKeys.end(), key) > 0;
}

// Registering a name that exists replaces its handler, built-in kinds included.
void RegisterAction(std::string kind, ActionHandler handler) { Kinds()[std::move(kind)] = std::move(handler); }

// The pointer leads into the table. std::map keeps its entries in place, so the pointer outlasts
// later registrations, but registering the same kind again changes the handler it points to. The
// transparent std::less lets a string_view be looked up without building a string.
const ActionHandler* FindAction(std::string_view kind) {
  auto& kinds = Kinds();
  auto it = kinds.find(kind);
  return it == kinds.end() ? nullptr : &it->second;
}

// The map is sorted by name, so the built-in kinds alone give "call, log, print, set, timescale".
std::string ActionKindList() {
  std::string s;
  for (auto& [name, handler] : Kinds()) s += (s.empty() ? "" : ", ") + name;
  return s;
}

// ---- helpers for handlers ----


GameObject* RequireObject(const Action& action) {
  if (action.object.empty()) throw ActionError("needs \"object\"");
  GameObject* go = FindObject(action.object);
  if (!go) throw ActionError(NoObjectMessage(action.object));
  return go;
}

// With a component named, one component of that type is looked at and has to pass; without a name,
// the first in the object's order that passes is taken. Failure throws, so the result is not null.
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

// Runs RequireComponent and, when it fails, throws its message again with the nearest existing
// names added. The kind decides whether fields or operations are searched, so the two can share a
// name.
Component* RequireMember(const Action& action, GameObject* go, MemberKind kind, const std::string& name) {
  const bool field = kind == MemberKind::Field;
  try {
    return RequireComponent(
        action, go,
        [&](const TypeInfo& t) { return field ? t.FindField(name) != nullptr : t.FindMethod(name) != nullptr; },
        (field ? "field " : "operation ") + Quote(name));
  } catch (const ActionError& e) {
    // Point the miss at what the object does have: its component types for
    // an unknown one, else the fields or operations of the components looked
    // at.
    const TypeInfo* only = action.component.empty() ? nullptr : TypeRegistry::Find(action.component);
    std::vector<std::string> names;
    for (auto& c : go->components()) {
      const TypeInfo& t = c->GetType();
      // Here "only" is null although a component was named, so the type is unknown and the
      // candidates are type names. Both forms are offered, full and short.
      if (!action.component.empty() && !only) {
        names.push_back(t.fullName);
        names.push_back(t.shortName);
      } else if (!only || t.IsA(*only)) {
        // A type's lists hold what it registers itself, so the bases are walked to collect
        // inherited names as well; a Button, for example, brings in interactable from Selectable.
        for (const TypeInfo* b = &t; b; b = b->base) {
          if (field)
            for (const FieldInfo& f : b->fields) names.push_back(f.name);
          else
            for (const MethodInfo& m : b->methods) names.push_back(m.name);
        }
      }
    }
    const std::string wanted = !action.component.empty() && !only ? action.component : name;
    throw ActionError(e.what() + DidYouMean(NearestNames(wanted, names)));
  }
}

ReadContext ActionContext(const Action& action, const Component* target, std::string field) {
  ReadContext ctx;
  ctx.file = action.where;
  // A null target leaves the object and component names unset.
  if (target) {
    ctx.object = ObjectPath(target->gameObject());
    ctx.component = target->GetType().fullName;
  }
  ctx.field = std::move(field);
  // The lambda captures nothing, so the lookup does not depend on the action or the target staying
  // alive.
  ctx.resolve = [](const std::string& path) { return FindObject(path); };
  ctx.deferred = nullptr;
  return ctx;
}

}  // namespace engine::runner
