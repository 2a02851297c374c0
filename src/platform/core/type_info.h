#pragma once
// Run-time type information of component types: their full names, base
// types, serialisable fields and public operations, by which scene data,
// scripts and reports reach them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class ReadContext;

// Which per-frame hooks a type overrides; only those types are put on the
// engine's dispatch lists, so a scene of passive components costs nothing.
// The physics world hands its reports only to the types with those hooks.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookTriggerEnter = 1u << 3,
  kHookTriggerStay = 1u << 4,
  kHookTriggerExit = 1u << 5,
  kHookCollisionEnter = 1u << 6,
};

struct FieldInfo {
  std::string name;  // the key in data; no unit
  std::string type;  // what the value is, for listings: "float", "list of int", "reference to T"; no unit
  std::string unit;  // the value's unit for listings and traces ("m/s", "t", "fraction"); empty when none is given
  std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;  // no unit
  std::function<nlohmann::json(const void* owner)> write;  // no unit
  // Adds the template paths a value names, so that the builder can make
  // them ready before the value is read; null when the field's type holds
  // no template.
  void (*templates)(const nlohmann::json& value, std::vector<std::string>& paths) = nullptr;  // no unit
  // Whether a text field holds exactly `text`, without copying the field out
  // (a script's wait asks every frame); null for fields that hold no text.
  std::function<bool(const void* owner, std::string_view text)> holdsText;  // no unit
};

struct MethodInfo {
  std::string name;  // no unit: the operation's name
  int argCount = 0;  // no unit: 0 or 1
  std::type_index argType = typeid(void);  // decayed argument type when argCount == 1; no unit
  std::string argTypeName;                 // for messages: "float", "bool", ...; no unit
  // Calls the operation now with an argument read from data (scripts).
  std::function<void(Component* target, const nlohmann::json* arg, ReadContext& ctx)> invokeJson;  // no unit
  // Binds the operation to a fixed argument read from data; references in
  // the argument resolve when the whole scene is built. No unit.
  std::function<std::function<void()>(Component* target, const nlohmann::json* arg, ReadContext& ctx)> bind;
  // Calls the operation with an argument of exactly argType (event values).
  std::function<void(Component* target, const void* arg)> invokeRaw;  // no unit
};

struct TypeInfo {
  std::string fullName;   // "Ostrevan.Kestrune.SplineTrainDerailer"; no unit
  std::string shortName;  // "SplineTrainDerailer"; no unit
  const TypeInfo* base = nullptr;  // no unit: absent for the root type
  std::type_index cppType = typeid(void);  // no unit
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types; no unit
  std::vector<FieldInfo> fields;   // own fields, in registration order; no unit
  std::vector<MethodInfo> methods; // own operations; no unit
  unsigned hooks = 0;  // no unit: HookBits of the overridden hooks

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // Looks in this type and then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  // Every field of the type, bases first.
  std::vector<const FieldInfo*> AllFields() const;

  // Live instances of this type and its subtypes, in creation order. Kept
  // here so that searches never walk the scene.
  mutable std::vector<Component*> instances;  // no unit
  mutable bool instancesDirty = false;  // no unit
};

namespace TypeRegistry {
void Add(TypeInfo* info);
// By full name, or by short name when that is unambiguous.
const TypeInfo* Find(std::string_view name);
const std::vector<TypeInfo*>& All();
}  // namespace TypeRegistry

}  // namespace engine
