/*
 * Builds a depot scene with the repair, fuel and horn panels and reads back what the repair panel
 * shows. SetUp writes the locomotive, row and button templates; a test may replace the locomotive
 * through WriteServiceTemplates before LoadService adds both panels to the scene. The static
 * readers then find the parts of a row by child name and reach the repair panel through its shared
 * instance, so they need a loaded scene.
 */
#pragma once
// The depot's service panels under test: the repair and fuel panel and
// the horn panel, with row and button templates of their own, on top of
// the owned-fleet fixture.
#include <string>

#include "depot/repair_shop_ui.h"
#include "depot/depot_fixture.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune::testing {

// The repair panel as a scene lays it out, its grade colours set.
inline constexpr const char* kRepairPanelObject = R"(
  {"name": "Panel", "components": [
    {"type": "Ostrevan.Kestrune.RepairShopUI", "fields": {
      "_Excellent": [0, 1, 0, 1], "_Good": [0.5, 0.25, 1, 0.999], "_Working": [1, 1, 0, 1],
      "_Poor": [1, 0.5, 0, 0.5], "_Critical": [1, 0, 0, 1],
      "repairFeaturePrefab": "templates/feature_row.json", "repairFeatureParent": {"ref": "Panel/Rows"},
      "objNoMoneyPanel": {"ref": "Panel/NoMoney"}, "txtFuelInfo": {"ref": "Panel/FuelInfo"},
      "txtFuelPrice": {"ref": "Panel/Refuel/Price"}, "objRefuelButton": {"ref": "Panel/Refuel"}}}],
   "children": [
     {"name": "Rows", "components": [{"type": "UI.RectTransform"}]},
     {"name": "NoMoney", "active": false},
     {"name": "FuelInfo", "components": [{"type": "UI.Text"}]},
     {"name": "Refuel", "components": [{"type": "UI.Button", "fields": {
       "onClick": [{"target": {"ref": "Panel"}, "method": "Fuel_Refuel"}]}}], "children": [
       {"name": "Price", "components": [{"type": "UI.Text"}]}]}]})";

// The horn panel as a scene lays it out.
inline constexpr const char* kHornPanelObject = R"(
  {"name": "Horns", "components": [
    {"type": "Ostrevan.Kestrune.LocoHornUI", "fields": {"uiButtonPrefab": "templates/horn_button.json",
      "uiButtonParent": {"ref": "Horns/List"}, "uiTick": {"ref": "Horns/Tick"}}}],
   "children": [
     {"name": "List", "components": [{"type": "UI.RectTransform"}]},
     {"name": "Tick", "components": [{"type": "UI.RectTransform"}]}]})";

// Health features of the locomotive model unless a test gives its own.
inline constexpr const char* kTwoFeatures =
    R"({"name": "Engine", "effectOnPower": true}, {"name": "Brakes", "effectOnBrakes": true})";

class ServiceTest : public DepotTest {
 protected:
  void SetUp() override {
    DepotTest::SetUp();
    // Comes after the base's SetUp so that this locomotive is the one left on disk. A test that
    // needs other features calls WriteServiceTemplates again before LoadService.
    WriteServiceTemplates(kTwoFeatures);
    // kHornPanelObject names this path as its uiButtonPrefab. The caption is on the child Label,
    // not on the button object itself.
    Write("templates/horn_button.json", R"({"name": "Horn Button", "components": [
      {"type": "UI.RectTransform"}, {"type": "UI.Button"}],
      "children": [{"name": "Label", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]})");
    // The child names are a contract with the readers below: RowTitle looks for txtTitle, RowBar
    // for Bar, RowButton for Repair and RowCost for Repair/txtCost. A name changed here alone
    // makes its reader follow a null pointer.
    Write("templates/feature_row.json", R"({"name": "Row", "components": [{"type": "UI.RectTransform"}],
      "children": [
        {"name": "txtTitle", "components": [{"type": "UI.Text"}]},
        {"name": "Bar", "components": [{"type": "UI.Slider"}]},
        {"name": "Repair", "components": [{"type": "UI.Button"}], "children": [
          {"name": "txtCost", "components": [{"type": "UI.Text"}]}]}]})");
  }

  // The depot's locomotive model with these health features (JSON list
  // items), a 5000-litre tank and three horns, the third the default.
  void WriteServiceTemplates(const std::string& features) {
    // The features text is pasted unchanged between the brackets of healthFeatures, so it must be
    // objects separated by commas, with no brackets around them, as in kTwoFeatures. defaultHorn
    // counts from zero, so 2 selects High. The horn's audio source starts at volume 0 and does not
    // play on awake, so it is silent until something raises it.
    Write("templates/loco.json", R"({"id": "loco", "name": "loco", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"bogieF": {"ref": "loco/BogieF"},
        "bogieB": {"ref": "loco/BogieB"}, "bogieDistance": 4, "ref_healthSystem": {"ref": "loco"}, "motor": true,
        "srvID": "loco", "buyPrice": 100000, "sellPrice": 10000, "fuelTankCapacity": 5000,
        "PaintScheme": {"ref": "loco"}, "EngineID": {"ref": "loco"}, "trainHorn": {"ref": "loco"}}},
      {"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {"parentSRV": {"ref": "loco"},
        "healthFeatures": [)" + features + R"(]}},
      {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"profiles": [{"name": "Red", "ui": "swatch/red"}]}},
      {"type": "Ostrevan.Kestrune.EngineID", "fields": {"engineModel": "GM-12"}},
      {"type": "TrainHorn", "fields": {"parentSRV": {"ref": "loco"}, "defaultHorn": 2, "hornLoop": {"ref": "loco/Horn"},
        "hornList": [{"name": "Low", "audioClip": "horns/low"}, {"name": "Mid", "audioClip": "horns/mid"},
                     {"name": "High", "audioClip": "horns/high"}],
        "speedUp": 0.2, "speedDown": 0.5, "pitch_On": 1, "volume_On": 1, "pitch_Off": 0.8, "volume_Off": 0}}],
      "children": [
        {"name": "BogieF", "components": [{"type": "Ostrevan.Kestrune.SplineBogie", "fields": {"directionForward": true}}]},
        {"name": "BogieB", "components": [{"type": "Ostrevan.Kestrune.SplineBogie", "fields": {"directionForward": true}}]},
        {"name": "Horn", "components": [{"type": "Audio.AudioSource", "fields": {
          "loop": true, "playOnAwake": false, "volume": 0}}]}]})");
  }

  // The depot with both service panels, over the fleet file written before.
  void LoadService() { LoadDepot(std::string(",") + kRepairPanelObject + "," + kHornPanelObject); }

  // Finds a text by its path below the object, such as Repair/txtCost. A null object, an unknown
  // path or a child without a Text gives null, so a test can also check that a label is absent.
  static engine::Text* Label(engine::GameObject* object, const char* path) {
    engine::Transform* t = object ? object->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  }
  // This and RowCost use the label unchecked, so they suit only rows that have it; call Label
  // where it may be absent.
  static std::string RowTitle(engine::GameObject* row) { return Label(row, "txtTitle")->text; }
  static std::string RowCost(engine::GameObject* row) { return Label(row, "Repair/txtCost")->text; }
  // The template sets no range on the slider, so this value is on the slider's default scale.
  static float RowBar(engine::GameObject* row) {
    return row->transform()->Find("Bar")->gameObject()->GetComponent<engine::Slider>()->value();
  }
  // Returns the object that carries the button, not the component, so a test can check its active
  // flag or fetch the Button from it.
  static engine::GameObject* RowButton(engine::GameObject* row) { return row->transform()->Find("Repair")->gameObject(); }

  // Looked up afresh on each call, so no pointer is kept from an earlier scene. The readers below
  // dereference it at once and need a repair panel in the scene.
  static RepairShopUI* Panel() { return RepairShopUI::instance.get(); }
  static std::string FuelInfo() { return Panel()->txtFuelInfo->text; }
  // The price label is a child of the refuel button and its text can be read even while the button
  // is hidden; pair it with RefuelShown.
  static std::string FuelPrice() { return Panel()->txtFuelPrice->text; }
  static bool RefuelShown() { return Panel()->objRefuelButton->activeSelf(); }
  // The layout starts NoMoney inactive, so true means that it was switched on after loading.
  static bool NoMoneyShown() { return Panel()->objNoMoneyPanel->activeSelf(); }
};

}  // namespace Ostrevan::Kestrune::testing
