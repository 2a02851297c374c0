#pragma once
// A locomotive's number, shown on its plates, and its model name.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace Ostrevan::Kestrune {

class EngineID : public engine::Component {
  ENGINE_COMPONENT(EngineID, engine::Component, "Ostrevan.Kestrune.EngineID")
 public:
  std::string id;  // no unit: the number asked for at start, then the granted one
  std::string engineModel;  // no unit: model name shown in lists and panels
  std::vector<engine::Ref<engine::Text>> idTexts;  // no unit: the number plates

  void Start() override;
  void SetID(const std::string& _id);
};

}  // namespace Ostrevan::Kestrune
