/*
 * Finds fields, operations and types by name. Member searches climb from a type through its bases,
 * so a derived entry hides a base entry of the same name. The registry keeps pointers it does not
 * own, and a type must be added before Find can see it.
 */
#include "platform/core/type_info.h"

#include <algorithm>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == name) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  // Collected from derived to root, then walked in reverse to put base fields first. Fields
  // sharing a name are all kept.
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace TypeRegistry {
namespace {
std::vector<TypeInfo*>& Types() {
  static std::vector<TypeInfo*> types;
  return types;
}
}  // namespace

void Add(TypeInfo* info) {
  auto& types = Types();
  if (std::find(types.begin(), types.end(), info) == types.end()) types.push_back(info);
}

const TypeInfo* Find(std::string_view name) {
  const TypeInfo* byShort = nullptr;
  int shortMatches = 0;
  for (TypeInfo* t : Types()) {
    if (t->fullName == name) return t;
    if (t->shortName == name) {
      byShort = t;
      ++shortMatches;
    }
  }
  // A full name returns at once above; a short name shared by two types gives null instead of the
  // first match.
  return shortMatches == 1 ? byShort : nullptr;
}

const std::vector<TypeInfo*>& All() { return Types(); }
}  // namespace TypeRegistry

}  // namespace engine
