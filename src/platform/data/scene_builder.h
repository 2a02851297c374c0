#pragma once
// Builds scene objects from data, detached from the engine: no hook runs and
// nothing is registered until the caller commits the objects, so a file with
// an error leaves nothing half-loaded behind.
//
// The load runs one way: data file -> builder -> field readers -> objects.
// The builder takes its files' trees from the template library, makes ready
// every template a component's fields name (building its inert copy with a
// builder of its own) before it hands those fields to the readers, and the
// readers find the templates in their read context. Nothing below the
// builder calls back into it.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/data/template_library.h"

namespace engine {

class SceneBuilder {
 public:
  // templates: the files and templates of the load this builder is part of;
  // a builder of a load of its own starts a library of its own.
  explicit SceneBuilder(std::string file,
                        std::shared_ptr<TemplateLibrary> templates = std::make_shared<TemplateLibrary>());

  // A scene file: {"name": ..., "objects": [...]}.
  void BuildScene(const nlohmann::json& scene);
  // A template file: one object, the template's root.
  GameObject* BuildTemplateRoot(const nlohmann::json& root, Transform* parent);
  // Resolves every reference; throws LoadError.
  void Finish();

  // Builds the inert copy of a template from its file's tree in the library
  // and adds it there; throws LoadError.
  static std::shared_ptr<TemplateAsset> BuildTemplate(const std::shared_ptr<TemplateLibrary>& templates,
                                                      const std::string& path);

  std::string sceneName;                              // the scene's "name"; no unit
  std::vector<std::unique_ptr<GameObject>> objects;  // parents before children; no unit

 private:
  struct Scope {
    std::string file;                                      // the file whose ids these are; no unit
    std::map<std::string, GameObject*, std::less<>> ids;   // object by id; no unit
    std::set<std::string, std::less<>> ambiguous;          // ids given to more than one object; no unit
    GameObject* Resolve(const std::string& path) const;
  };
  GameObject* BuildObject(const nlohmann::json& o, Transform* parent, Scope& scope, const std::string& where);
  GameObject* BuildInstance(const nlohmann::json& o, Transform* parent, Scope& scope, const std::string& where);
  void AddId(Scope& scope, const std::string& id, GameObject* go);
  void ApplyPose(const nlohmann::json& o, GameObject* go, const Scope& scope, const std::string& where);
  void ReadComponent(const nlohmann::json& c, GameObject* go, Scope& scope, const std::string& where);
  // Reads a component's fields, once the templates they name are ready.
  void ReadComponentFields(const TypeInfo& type, Component* comp, const nlohmann::json& fields, ReadContext& ctx);
  // Builds the template `path` names from `via` in file `from`, unless built.
  void PrepareTemplate(const std::string& path, const std::string& from, const std::string& via);
  // Builds the entries of an object's "children", one level below it.
  void BuildChildren(const nlohmann::json& o, Transform* parent, Scope& scope, const std::string& path);

  std::string file_;                                // the file being built; no unit
  std::shared_ptr<TemplateLibrary> templates_;      // no unit
  TemplateLibrary::LoadScope loadScope_;            // keeps what this builder made ready; no unit
  std::deque<Scope> scopes_;                        // one per file built, stable addresses; no unit
  std::vector<std::function<void()>> deferred_;     // reference fix-ups for Finish; no unit
  int depth_ = 0;                                   // template instances nested at this point; no unit
  int level_ = 0;                                   // levels of children below the outermost object built; no unit
};

}  // namespace engine
