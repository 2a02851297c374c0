#include "track/spline_railway_vehicle.h"

#include "depot/srv_data_manager.h"
#include "depot/srv_paint_scheme.h"
#include "driving/locomotive_cab_view.h"
#include "driving/locomotive_lights.h"
#include "driving/spline_railway_vehicle_view.h"
#include "driving/train_horn.h"
#include "freight/wagon_cargo.h"
#include "platform/serialize.h"
#include "track/engine_id.h"
#include "track/spline_bogie.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

static const bool kSRVTypeNames = engine::RegisterEnum<SRVType>({{"RailCar", SRVType::RailCar},
                                                                  {"DieselLocomotive", SRVType::DieselLocomotive},
                                                                  {"SteamLocomotive", SRVType::SteamLocomotive}});

ENGINE_REGISTER(SplineRailwayVehicle) {
  using V = SplineRailwayVehicle;
  t.Field("srvType", &V::srvType)
      .Field("uniqePrefID", &V::uniqePrefID)
      .Field("trainID", &V::trainID)
      .Field("CouplersDistance", &V::CouplersDistance)
      .Field("slope", &V::slope)
      .Field("velocity", &V::velocity)
      .Field("drag", &V::drag)
      .Field("reverseVelocity", &V::reverseVelocity)
      .Field("reverseVelocityPrev", &V::reverseVelocityPrev)
      .Field("weight", &V::weight)
      .Field("motor", &V::motor)
      .Field("motorForce", &V::motorForce)
      .Field("throttle", &V::throttle)
      .Field("brakePowerMultiplier", &V::brakePowerMultiplier)
      .Field("brake", &V::brake)
      .Field("bogieDistance", &V::bogieDistance)
      .Field("bogieF", &V::bogieF)
      .Field("bogieB", &V::bogieB)
      .Field("leadEngine", &V::leadEngine)
      .Field("leadEngineReverse", &V::leadEngineReverse)
      .Field("isSlipping", &V::isSlipping)
      .Field("slipPower", &V::slipPower)
      .Field("slippingDirectionForward", &V::slippingDirectionForward)
      .Field("srv_F", &V::srv_F)
      .Field("srv_B", &V::srv_B)
      .Field("srvID", &V::srvID)
      .Field("buyPrice", &V::buyPrice)
      .Field("sellPrice", &V::sellPrice)
      .Field("fuel", &V::fuel)
      .Field("fuelBurnRate", &V::fuelBurnRate)
      .Field("fuelTankCapacity", &V::fuelTankCapacity)
      .Field("health", &V::health)
      .Field("health_power", &V::health_power)
      .Field("health_brakes", &V::health_brakes)
      .Field("unlockWithRegion", &V::unlockWithRegion)
      .Field("rail", &V::rail)
      .Field("pos", &V::pos)
      .Field("physicalPos", &V::physicalPos)
      .Field("dataManager", &V::dataManager)
      .Field("locomotiveLights", &V::locomotiveLights)
      .Field("trainHorn", &V::trainHorn)
      .Field("TrainDerailer", &V::TrainDerailer)
      .Field("PaintScheme", &V::PaintScheme)
      .Field("EngineID", &V::EngineID)
      .Field("wagonCargoReference", &V::wagonCargoReference)
      .Field("view", &V::view)
      .Field("srvView", &V::srvView)
      .Field("cabView", &V::cabView)
      .Field("ref_healthSystem", &V::ref_healthSystem)
      .Field("info_horsePower", &V::info_horsePower)
      .Field("info_builtYear", &V::info_builtYear)
      .Field("zrot", &V::zrot)
      .Field("directionCalculated", &V::directionCalculated);
}

float SplineRailwayVehicle::PositiveVelocity() const { return 0; }
float SplineRailwayVehicle::PositiveThrottle() const { return 0; }
float SplineRailwayVehicle::FinalAppliedPower() const { return 0; }
float SplineRailwayVehicle::FinalAppliedBrakes() const { return 0; }
float SplineRailwayVehicle::NormalizedEngineRPM() const { return 0; }
void SplineRailwayVehicle::Awake() {}
void SplineRailwayVehicle::Start() {}
void SplineRailwayVehicle::Update() {}
void SplineRailwayVehicle::LateUpdate() {}
void SplineRailwayVehicle::SetupSRV(SplineReference*, float, bool) {}
void SplineRailwayVehicle::CheckLeadEngine(const SplineTrainsManager::Train&) {}
void SplineRailwayVehicle::CalculateVelocityDirection(SplineRailwayVehicle*) {}
void SplineRailwayVehicle::SetPositionOnSpline() {}

}  // namespace Ostrevan::Kestrune
