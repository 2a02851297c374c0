#pragma once
// Templates of scene objects as game code holds them: a reference to a
// loaded template, its inert copy, and building live instances of it.
// Template files are parsed and kept by the TemplateLibrary of the load
// that read them (template_library.h).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

class TemplateLibrary;

// A loaded template: one inert copy of its objects, whose component values
// can be read without creating anything in the scene. Instances are built
// from the file's tree in the library it was loaded with.
class TemplateAsset {
 public:
  std::string path;                                  // relative to the data root; no unit
  std::vector<std::unique_ptr<GameObject>> inert;    // the inert copy, parents before children; no unit
  GameObject* root = nullptr;                        // the inert copy's root; null while it is being built; no unit
  std::shared_ptr<TemplateLibrary> library;          // the parsed files it and its instances are built from; no unit
};

// Loads (once) a template by path relative to the data root, for code that
// names templates itself; throws LoadError. Data names templates in fields,
// which their load makes ready.
std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path);
// Forgets what LoadTemplate loaded.
void ClearTemplateCache();

// A reference to a template whose root carries a T (GameObject for any).
template <class T>
class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<TemplateAsset> a) : asset(std::move(a)) {}
  std::shared_ptr<TemplateAsset> asset;  // null for no template; no unit

  // The template's own T, for reading its values.
  T* get() const {
    if (!asset || !asset->root) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return asset->root;
    else
      return asset->root->GetComponent<T>();
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  std::string path() const { return asset ? asset->path : std::string(); }
};

// Builds a live instance of a template at a pose; wake and enable hooks run
// before it returns, so the creator can set it up before its start hook.
GameObject* InstantiateTemplate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
GameObject* InstantiateTemplate(const TemplateAsset& asset, Transform* parent, bool worldPositionStays = false);

template <class T>
T* Instantiate(const Template<T>& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  if (!t.asset) return nullptr;
  GameObject* go = InstantiateTemplate(*t.asset, position, rotation, parent);
  if constexpr (std::is_same_v<T, GameObject>)
    return go;
  else
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const Template<T>& t, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (!t.asset) return nullptr;
  GameObject* go = InstantiateTemplate(*t.asset, parent, worldPositionStays);
  if constexpr (std::is_same_v<T, GameObject>)
    return go;
  else
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine
