#include "runner/object_lookup.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/data/reflect.h"

namespace engine::runner {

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

}  // namespace engine::runner
