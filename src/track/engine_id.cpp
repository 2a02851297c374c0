#include "track/engine_id.h"

#include "platform/serialize.h"
#include "track/engine_designation_manager.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(EngineID) {
  t.Field("id", &EngineID::id).Field("engineModel", &EngineID::engineModel).Field("idTexts", &EngineID::idTexts);
  t.Method("SetID", &EngineID::SetID);
}

void EngineID::Start() {}
void EngineID::SetID(const std::string&) {}

}  // namespace Ostrevan::Kestrune
