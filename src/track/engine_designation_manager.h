#pragma once
// The scene's registry of locomotive numbers: grants each locomotive the
// number it asks for when free, otherwise a free random one.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/registration.h"

namespace Ostrevan::Kestrune {

class EngineID;

class EngineDesignationManager : public engine::Component {
  ENGINE_COMPONENT(EngineDesignationManager, engine::Component, "Ostrevan.Kestrune.EngineDesignationManager")
 public:
  struct EngineDesignation {
    std::string id;  // no unit: the granted locomotive number
    engine::Ref<EngineID> engine;  // no unit: the locomotive holding the number
    static void Reflect(engine::RecordBuilder<EngineDesignation>& r);
  };

  static engine::Ref<EngineDesignationManager> Instance;  // no unit: the scene's registry

  bool allowAny = false;  // no unit: grant every asked number as is, record nothing
  std::vector<EngineDesignation> engineDesignation;  // no unit: one record per numbered locomotive, in numbering order

  void Awake() override;
  std::string DesignateEngine(EngineID* _engine, const std::string& _prefered);
  bool ContainsID(const std::string& _id) const;
  void Clear();
};

}  // namespace Ostrevan::Kestrune
