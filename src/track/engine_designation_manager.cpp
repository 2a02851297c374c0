#include "track/engine_designation_manager.h"

#include "track/engine_id.h"

namespace Ostrevan::Kestrune {

engine::Ref<EngineDesignationManager> EngineDesignationManager::Instance;

void EngineDesignationManager::EngineDesignation::Reflect(engine::RecordBuilder<EngineDesignation>& r) {
  r.Field("id", &EngineDesignation::id).Field("engine", &EngineDesignation::engine);
}

ENGINE_REGISTER(EngineDesignationManager) {
  t.Field("allowAny", &EngineDesignationManager::allowAny)
      .Field("engineDesignation", &EngineDesignationManager::engineDesignation);
  t.Method("Clear", &EngineDesignationManager::Clear);
}

void EngineDesignationManager::Awake() {}
std::string EngineDesignationManager::DesignateEngine(EngineID*, const std::string& _prefered) { return _prefered; }
bool EngineDesignationManager::ContainsID(const std::string&) const { return false; }
void EngineDesignationManager::Clear() {}

}  // namespace Ostrevan::Kestrune
