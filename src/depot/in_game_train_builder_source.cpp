#include "depot/in_game_train_builder_source.h"

#include "economy/economy_hooks.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

engine::Ref<InGameTrainBuilderSource> InGameTrainBuilderSource::Instance;

ENGINE_REGISTER(InGameTrainBuilderSource) { t.Method("SaveSRVsData", &InGameTrainBuilderSource::SaveSRVsData); }

void InGameTrainBuilderSource::Awake() {
  EconomyHooks::saveFleet.Install(this, [this] { SaveSRVsData(); });
}

void InGameTrainBuilderSource::Start() { Instance = this; }

void InGameTrainBuilderSource::SaveSRVsData() {
  ++saves;
  // The owned vehicles' fuel and repair flags and the inventory file join
  // this once the fleet is loaded here.
  for (SRV_HealthSystem* health : engine::FindObjectsOfType<SRV_HealthSystem>(true)) health->SaveHealthData();
}

}  // namespace Ostrevan::Kestrune
