#pragma once
// The depot's repair and fuel panel: the selected owned vehicle's wear
// features with a coloured grade, a bar and a paid repair for each worn
// one, and its fuel tank with a full tank for sale at a price per litre.
// It works on the depot preview on show, and acts only on the vehicle on
// show: a click that arrives after the selection changed works on the
// vehicle shown now, at its own price.
#include <string>
#include <vector>

#include "depot/srv_object.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/data/template_ref.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"
#include "track/spline_railway_vehicle.h"
#include "track/srv_health_system.h"

namespace Ostrevan::Kestrune {

class RepairShopUI : public engine::Component {
  ENGINE_COMPONENT(RepairShopUI, engine::Component, "Ostrevan.Kestrune.RepairShopUI")
 public:
  static engine::Ref<RepairShopUI> instance;  // no unit: the lobby's panel, set at wake

  engine::Ref<SplineRailwayVehicle> targetVehicle;  // no unit: the depot preview of the selected vehicle
  engine::Ref<SRV_HealthSystem> targetHealthSystem;  // no unit: the preview's wear model, may be absent
  engine::Color _Excellent{0, 0, 0, 0};  // no unit: RGBA 0..1 of the grade above 0.8
  engine::Color _Good{0, 0, 0, 0};  // no unit: RGBA 0..1 of the grade above 0.6
  engine::Color _Working{0, 0, 0, 0};  // no unit: RGBA 0..1 of the grade above 0.4
  engine::Color _Poor{0, 0, 0, 0};  // no unit: RGBA 0..1 of the grade above 0.2
  engine::Color _Critical{0, 0, 0, 0};  // no unit: RGBA 0..1 of the lowest grade
  // no unit: one feature row: a child "txtTitle" with a text, perhaps a
  // slider, and a button with a child "txtCost" holding a text
  engine::Template<engine::RectTransform> repairFeaturePrefab;
  engine::Ref<engine::RectTransform> repairFeatureParent;  // no unit: parent of the rows
  engine::Ref<engine::GameObject> objNoMoneyPanel;  // no unit: shown when a payment is refused
  float price_FuelPerLiter = 1;  // money units per litre
  engine::Ref<engine::Text> txtFuelInfo;  // no unit: capacity, content and percentage
  engine::Ref<engine::Text> txtFuelPrice;  // no unit: price of a full tank
  float fuelNeedAmount = 0;  // litres missing to a full tank, from the last Fuel_LoadInfo
  engine::Ref<engine::GameObject> objRefuelButton;  // no unit: the refuel button

  void Awake() override;

  // Shows the depot's selected vehicle again and loads the panel for its preview.
  void LoadCurrentSRV();
  // Rebuilds the feature rows.
  void UpdateHealthInfo();
  // The grade of a health (0..1) as rich text in the grade's colour.
  std::string GetHealthString(float _health) const;
  // Pays for and repairs feature `_id` of the vehicle on show.
  void RepairSelectedHealthFeature(int _id);
  // Refreshes the fuel texts and the refuel button.
  void Fuel_LoadInfo();
  // Pays for and fills the tank of the vehicle on show.
  void Fuel_Refuel();
  void Repair_Engine() {}
  void Repair_Brakes() {}
  void Repair_Turbo() {}
  void Repair_Fuel() {}

  // The rows of the last UpdateHealthInfo, in feature order.
  const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return spawnedUI; }

 private:
  // Points the panel at `vehicle` and loads its healths, rows and fuel.
  void Target(SplineRailwayVehicle* vehicle);
  // Whether a payment may act now: the selected owned vehicle is on show
  // and the panel holds its values (reloaded first when the preview on show
  // or its vehicle changed). When another vehicle, or none, is on show, the
  // panel is loaded for the selected vehicle again and nothing is paid.
  bool TargetOnShow();
  void ShowNoMoney() const;
  // After 0.1 s and the end of that frame: RefreshDamage.
  engine::Routine DamageRefresh(std::string vehicleID);
  // Shades the vehicle's damage and stores its need-repair mark, while the
  // wear model still holds the healths of `vehicleID`.
  void RefreshDamage(const std::string& vehicleID) const;
  // Shades the wear model's vehicle now.
  void ShadeDamage() const;

  std::vector<engine::Ref<engine::GameObject>> spawnedUI;  // no unit: the rows of the last UpdateHealthInfo
  // no unit: cache of the id the panel's healths and fuel were loaded
  // under; reloaded when the preview's id differs
  std::string loadedFor_;
};

}  // namespace Ostrevan::Kestrune
