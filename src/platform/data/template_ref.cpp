// Templates for code that names them itself: loading one outside a scene
// load, and building live instances. Both are top-level entries to the
// builder, as a scene load is.
#include "platform/data/template_ref.h"

#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/codec.h"
#include "platform/data/scene_builder.h"
#include "platform/data/template_library.h"

namespace engine {

namespace {
struct Loaded {
  // The files LoadTemplate read, and the templates built from them.
  std::shared_ptr<TemplateLibrary> library = std::make_shared<TemplateLibrary>();  // no unit
  std::map<std::string, std::shared_ptr<TemplateAsset>> byPath;  // kept until cleared; no unit
};

Loaded& L() {
  static Loaded loaded;
  return loaded;
}

// Builds a live instance; place() poses the root before it wakes.
GameObject* BuildInstance(const TemplateAsset& asset, Transform* parent, const std::function<void(GameObject*)>& place) {
  try {
    return ReadGuarded(asset.path, [&] {
      std::shared_ptr<TemplateLibrary> library = asset.library ? asset.library : std::make_shared<TemplateLibrary>();
      SceneBuilder builder(asset.path, library);
      GameObject* root = builder.BuildTemplateRoot(library->Tree(asset.path), parent);
      builder.Finish();
      place(root);
      Engine::Get().Commit(std::move(builder.objects));
      return root;
    });
  } catch (const LoadError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}
}  // namespace

std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path) {
  Loaded& l = L();
  if (auto it = l.byPath.find(path); it != l.byPath.end()) return it->second;
  std::shared_ptr<TemplateLibrary> library = l.library;
  TemplateLibrary::LoadScope scope(*library);
  std::shared_ptr<TemplateAsset> asset;
  if (library->Known(path)) {
    asset = library->Get(path);  // built for another template's field
  } else {
    try {
      asset = SceneBuilder::BuildTemplate(library, path);
    } catch (...) {
      library->Forget(path);  // read again next time: the file may be fixed
      throw;
    }
  }
  l.byPath[path] = asset;
  return asset;
}

void ClearTemplateCache() {
  Loaded& l = L();
  l.byPath.clear();
  l.library = std::make_shared<TemplateLibrary>();
}

GameObject* InstantiateTemplate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return BuildInstance(asset, parent,
                       [&](GameObject* root) { root->transform()->SetPositionAndRotation(position, rotation); });
}

GameObject* InstantiateTemplate(const TemplateAsset& asset, Transform* parent, bool worldPositionStays) {
  return BuildInstance(asset, nullptr, [&](GameObject* root) {
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
  });
}

}  // namespace engine
