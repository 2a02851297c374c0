#include "track/engine_id.h"

#include "platform/data/reflect.h"
#include "platform/ui/ui_text.h"
#include "track/engine_designation_manager.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(EngineID) {
  t.Field("id", &EngineID::id).Field("engineModel", &EngineID::engineModel).Field("idTexts", &EngineID::idTexts);
  t.Method("SetID", &EngineID::SetID);
}

void EngineID::Start() { SetID(id); }

void EngineID::SetID(const std::string& _id) {
  // Without a registry in the scene the number is kept as asked.
  EngineDesignationManager* registry = EngineDesignationManager::Instance.get();
  id = registry ? registry->DesignateEngine(this, _id) : _id;
  for (const auto& label : idTexts)
    if (label) label->text = engine::ui::EscapeRichText(id);  // the number may be typed by the player
}

}  // namespace Ostrevan::Kestrune
