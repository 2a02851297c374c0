#include "depot/in_game_train_builder_source.h"

#include "depot/inventory_system.h"
#include "economy/economy_hooks.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

engine::Ref<InGameTrainBuilderSource> InGameTrainBuilderSource::Instance;

ENGINE_REGISTER(InGameTrainBuilderSource) { t.Method("SaveSRVsData", &InGameTrainBuilderSource::SaveSRVsData); }

void InGameTrainBuilderSource::Awake() {
  EconomyHooks::saveFleet.Install(this, [this] { SaveSRVsData(); });
}

void InGameTrainBuilderSource::Start() {
  Instance = this;
  srvPrefabs.clear();
  // A run started in a region has no catalogue (the lobby holds it), so
  // no fleet: the region plays as without one, silently, as it did before
  // the fleet existed.
  InventorySystem* catalogue = InventorySystem::instance.get();
  if (!catalogue) return;
  srvPrefabs = catalogue->GetSRVObjects(true);
  fleetLoaded = true;
}

void InGameTrainBuilderSource::SaveSRVsData() {
  ++saves;
  for (SRVObject& owned : srvPrefabs) {
    engine::GameObject* placed = owned.objInScene.get();
    auto* vehicle = placed ? placed->GetComponent<SplineRailwayVehicle>() : nullptr;
    if (!vehicle) continue;
    if (const SRV_HealthSystem* health = vehicle->ref_healthSystem.get()) owned.NeedRepair(health->DoesNeedRepair());
    owned.fuel(vehicle->fuel);
  }
  InventorySystem* catalogue = InventorySystem::instance.get();
  if (fleetLoaded && catalogue) catalogue->SetAllSRVObjects(srvPrefabs);
  for (SRV_HealthSystem* health : engine::FindObjectsOfType<SRV_HealthSystem>(true)) health->SaveHealthData();
}

}  // namespace Ostrevan::Kestrune
