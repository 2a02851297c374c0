#pragma once
// Builds scene objects from data, detached from the engine: no hook runs and
// nothing is registered until the caller commits the objects, so a file with
// an error leaves nothing half-loaded behind.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace engine {

class SceneBuilder {
 public:
  explicit SceneBuilder(std::string file);

  // A scene file: {"name": ..., "objects": [...]}.
  void BuildScene(const nlohmann::json& scene);
  // A template file: one object, the template's root.
  GameObject* BuildTemplateRoot(const nlohmann::json& root, Transform* parent);
  // Resolves every reference; throws LoadError.
  void Finish();

  std::string sceneName;
  std::vector<std::unique_ptr<GameObject>> objects;  // parents before children

 private:
  struct Scope {
    std::string file;
    std::map<std::string, GameObject*, std::less<>> ids;
    std::set<std::string, std::less<>> ambiguous;
    GameObject* Resolve(const std::string& path) const;
  };
  GameObject* BuildObject(const nlohmann::json& o, Transform* parent, Scope& scope, const std::string& where);
  GameObject* BuildInstance(const nlohmann::json& o, Transform* parent, Scope& scope, const std::string& where);
  void AddId(Scope& scope, const std::string& id, GameObject* go);
  void ApplyPose(const nlohmann::json& o, GameObject* go, const Scope& scope, const std::string& where);
  void ReadComponent(const nlohmann::json& c, GameObject* go, Scope& scope, const std::string& where);

  std::string file_;
  std::deque<Scope> scopes_;
  std::vector<std::function<void()>> deferred_;
  int depth_ = 0;
};

}  // namespace engine
