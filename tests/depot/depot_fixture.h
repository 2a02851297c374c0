/*
 * Builds a complete depot scene from JSON text, so that tests can drive the depot, the shop and
 * the rename panel without game data. SetUp writes the vehicle and button templates; a test then
 * calls LoadDepot, which joins SceneObjects and DepotObject into one scene file, loads it and
 * keeps the depot in depot_. The static helpers at the end read the loaded scene by object path.
 * The templates, the scene and the depot's fields refer to one another by file name and path, so a
 * rename in one place has to be made in the others as well.
 */
#pragma once
// A lobby depot of the tests' own: a catalogue of a locomotive, a hopper and
// a flat car (each with bogies, wear, and the locomotive with liveries and a
// number), a depot track, the fleet buttons' templates and the depot's
// panels, on the fleet fixture's data directory and preference store.
#include <string>
#include <vector>

#include "depot/fleet_fixture.h"
#include "depot/fleet_table.h"
#include "depot/inventory_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"

namespace Ostrevan::Kestrune::testing {

// SetUp leaves the scene unloaded, so a test can still prepare its fleet file and preferences
// before it calls LoadDepot.
class DepotTest : public FleetTest {
 protected:
  void SetUp() override {
    // The base goes first, since the templates are written into the data directory it provides.
    FleetTest::SetUp();
    WriteTemplates();
  }

  // Two bogies, wear of two features, the vehicle's own fields as given.
  static std::string Vehicle(const std::string& id, const std::string& fields, const std::string& more) {
    // The id serves as object id, as name and as root of the bogie references: "loco" leads to
    // "loco/BogieF". `fields` is spliced in after a comma, so it must hold at least one field and
    // start without a comma. `more` follows a finished component, so it starts with a comma or is
    // empty. The two health features set a name alone, which leaves them at health 1 with wear
    // rates of 0: driving does not wear them until a test sets a rate.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"bogieF": {"ref": ")" + id +
           R"(/BogieF"}, "bogieB": {"ref": ")" + id + R"(/BogieB"}, "bogieDistance": 4,
        "ref_healthSystem": {"ref": ")" + id + R"("}, )" + fields + R"(}},
      {"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {"parentSRV": {"ref": ")" + id + R"("},
        "healthFeatures": [{"name": "Engine"}, {"name": "Brakes"}]}})" + more + R"(],
      "children": [
        {"name": "BogieF", "components": [{"type": "Ostrevan.Kestrune.SplineBogie", "fields": {"directionForward": true}}]},
        {"name": "BogieB", "components": [{"type": "Ostrevan.Kestrune.SplineBogie", "fields": {"directionForward": true}}]}]})";
  }

  // These file names are repeated in SceneObjects and DepotObject, which name the vehicles and
  // buttons by path.
  void WriteTemplates() {
    // The one template with a motor, liveries and an engine number. PaintScheme and EngineID refer
    // back to "loco" itself, because `more` puts those components on the same object. The liveries
    // count from 0: Red, Blue, Green. Buying at 100000 and selling at 10000 keeps the two prices
    // easy to tell apart in an expected text.
    Write("templates/loco.json",
          Vehicle("loco", R"("motor": true, "srvID": "loco", "buyPrice": 100000, "sellPrice": 10000,
            "info_horsePower": 1500, "info_builtYear": "1962", "fuelTankCapacity": 4000,
            "motorForce": 12.5, "unlockWithRegion": 0, "PaintScheme": {"ref": "loco"}, "EngineID": {"ref": "loco"})",
                  R"(, {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"profiles": [
              {"name": "Red", "ui": "swatch/red"}, {"name": "Blue", "ui": "swatch/blue"}, {"name": "Green", "ui": "swatch/green"}]}},
            {"type": "Ostrevan.Kestrune.EngineID", "fields": {"engineModel": "GM-12"}})"));
    // Two cargo profiles, Coal and Ore, against three cargo images in the depot's preview and two
    // in the shop's: the depot has one image to spare, the shop none.
    Write("templates/hopper.json",
          Vehicle("hopper", R"("srvID": "hopper", "buyPrice": 12000, "sellPrice": 5000, "unlockWithRegion": 0,
            "wagonCargoReference": {"ref": "hopper"})",
                  R"(, {"type": "Ostrevan.Kestrune.WagonCargo", "fields": {"wagonType": "Hopper", "emptyWeight": 30,
              "cargoProfiles": [{"type": "Coal", "totalAddedWeight": 70}, {"type": "Ore", "totalAddedWeight": 60}]}})"));
    // The odd one out of the catalogue: unlockWithRegion 2 lies above the scene's currentRegion 1,
    // while the other two vehicles ask for 0. It is also absent from the initial vehicles, and has
    // a single cargo profile.
    Write("templates/flat.json",
          Vehicle("flat", R"("srvID": "flat", "buyPrice": 9000, "sellPrice": 3000, "unlockWithRegion": 2,
            "wagonCargoReference": {"ref": "flat"})",
                  R"(, {"type": "Ostrevan.Kestrune.WagonCargo", "fields": {"wagonType": "Flat", "emptyWeight": 20,
              "cargoProfiles": [{"type": "Container", "totalAddedWeight": 40}]}})"));
    // The REPAIR child starts inactive, so a test that finds it active knows that the code under
    // test switched it on. The car button below has no such child.
    Write("templates/engine_button.json", R"({"id": "b", "name": "Engine Button", "components": [
      {"type": "UI.RectTransform", "fields": {"sizeDelta": [200, 30]}}, {"type": "UI.Button"}],
      "children": [{"name": "Icon", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
                   {"name": "Label", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
                   {"name": "REPAIR", "active": false, "components": [{"type": "UI.RectTransform"}]}]})");
    // The image sits on the button itself and there is no label, so ButtonText gives an empty
    // string for a swatch.
    Write("templates/swatch_button.json", R"({"name": "Swatch Button", "components": [
      {"type": "UI.RectTransform", "fields": {"sizeDelta": [60, 60]}}, {"type": "UI.Button"}, {"type": "UI.RawImage"}]})");
    // Shared by the depot's car list and by the shop, whose single uiSRVPrefab serves both its
    // engine and its car list.
    Write("templates/car_button.json", R"({"id": "b", "name": "Car Button", "components": [
      {"type": "UI.RectTransform", "fields": {"sizeDelta": [100, 30]}}, {"type": "UI.Button"}],
      "children": [{"name": "Icon", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
                   {"name": "Label", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]})");
  }

  // The scene's objects besides the depot: catalogue, track, panels.
  static std::string SceneObjects(const std::string& extraObjects) {
    // Gives a bare list of objects without brackets, which LoadDepot adds; extraObjects is
    // appended straight after the last one, so it starts with a comma or is empty. The track is
    // straight, 60 long on z. Its tangents of 20 put the curve's control points at 0, 20, 40 and
    // 60, evenly spaced, so distance grows evenly along the curve. References are paths from a
    // root object, such as Canvas/Preview/Car/Info. Preview, Sell and the message panels start
    // inactive, so that a test can see them being opened.
    return R"({"name": "Catalogue", "components": [{"type": "Ostrevan.Kestrune.InventorySystem", "fields": {
        "prefabsReference": ["templates/loco.json", "templates/hopper.json", "templates/flat.json"],
        "initialVehicles": [{"prefab": "templates/loco.json"}, {"prefab": "templates/hopper.json"}]}}]},
      {"name": "Regions", "components": [{"type": "QVR_CurrentUnlockedRegion", "fields": {"currentRegion": 1}}]},
      {"name": "Depot Track", "components": [
        {"type": "Splines.SplineContainer", "fields": {"knots": [
          {"position": [0, 0, 0], "tangentIn": [0, 0, 0], "tangentOut": [0, 0, 20]},
          {"position": [0, 0, 60], "tangentIn": [0, 0, -20], "tangentOut": [0, 0, 0]}]}},
        {"type": "Ostrevan.Kestrune.SplineReference", "fields": {"trackSpline": {"ref": "Depot Track"}}}]},
      {"name": "Canvas", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Canvas"}], "children": [
        {"name": "Engines", "components": [{"type": "UI.RectTransform", "fields": {"sizeDelta": [200, 0]}}]},
        {"name": "Cars", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Limit", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
        {"name": "Need Repair", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Preview", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
          {"name": "Title", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Swatch", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
          {"name": "Engine", "components": [{"type": "UI.RectTransform"}], "children": [
            {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]},
          {"name": "Car", "components": [{"type": "UI.RectTransform"}], "children": [
            {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
            {"name": "Cargo 0", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
            {"name": "Cargo 1", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
            {"name": "Cargo 2", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]}]}]},
        {"name": "Sell", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
          {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Refund", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Swatch", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]}]},
        {"name": "Counter", "components": [{"type": "UI.RectTransform"},
          {"type": "UICount", "fields": {"count": 1, "min": 1, "max": 10, "txtCount": {"ref": "Canvas/Counter/Count"}}}],
          "children": [{"name": "Count", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]},
        {"name": "One Limit", "active": false, "components": [{"type": "UI.RectTransform"}]},
        {"name": "Rename", "components": [{"type": "UI.RectTransform"},
          {"type": "Ostrevan.Kestrune.InventoryDesignationChanger", "fields": {"inputNewID": {"ref": "Canvas/Rename/Input"},
            "txtOriginal": {"ref": "Canvas/Rename/Original"}, "txtNotAvailable": {"ref": "Canvas/Rename/Taken"},
            "objButtonOK": {"ref": "Canvas/Rename/OK"}}}], "children": [
          {"name": "Input", "components": [{"type": "UI.RectTransform"}, {"type": "UI.InputField"}]},
          {"name": "Original", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Taken", "active": false, "components": [{"type": "UI.RectTransform"},
            {"type": "UI.Text", "fields": {"text": "This designation is already used."}}]},
          {"name": "OK", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Button", "fields": {"onClick": [
            {"target": {"ref": "Canvas/Rename"}, "method": "ChangeDesignation"}]}}]}]},
        {"name": "Shop", "components": [{"type": "UI.RectTransform"},
          {"type": "Ostrevan.Kestrune.InventoryShop", "fields": {
            "paintSchemeUI": {"ref": "Canvas/Shop/Picker"}, "currentUnlockedRegion": {"ref": "Regions"}, "uiSRVPrefab": "templates/car_button.json",
            "uiSRVParent_Engine": {"ref": "Canvas/Shop/Engines"}, "uiSRVParent_Car": {"ref": "Canvas/Shop/Cars"},
            "objPanel_Preview": {"ref": "Canvas/Shop/Model"}, "objPanel_Engine": {"ref": "Canvas/Shop/Model/Engine"},
            "objPanel_Car": {"ref": "Canvas/Shop/Model/Car"}, "objPanel_NoMoneyMSG": {"ref": "Canvas/Shop/No Money"},
            "objPanel_RailCarLimitReached": {"ref": "Canvas/Shop/Limit Reached"},
            "objPanel_UnlockRegionX": {"ref": "Canvas/Shop/Locked"}, "countCars": {"ref": "Canvas/Shop/Count"},
            "imgC_srv": {"ref": "Canvas/Shop/Model/Swatch"}, "txtC_info": {"ref": "Canvas/Shop/Model/Info"},
            "txt_Price": {"ref": "Canvas/Shop/Model/Price"}, "input_Designation": {"ref": "Canvas/Shop/Model/Designation"},
            "imgCar_cargo": [{"ref": "Canvas/Shop/Model/Cargo 0"}, {"ref": "Canvas/Shop/Model/Cargo 1"}]}}],
          "children": [
          {"name": "Engines", "components": [{"type": "UI.RectTransform"}]},
          {"name": "Cars", "components": [{"type": "UI.RectTransform"}]},
          {"name": "No Money", "active": false, "components": [{"type": "UI.RectTransform"}]},
          {"name": "Limit Reached", "active": false, "components": [{"type": "UI.RectTransform"}]},
          {"name": "Locked", "active": false, "components": [{"type": "UI.RectTransform"}]},
          {"name": "Count", "components": [{"type": "UI.RectTransform"},
            {"type": "UICount", "fields": {"count": 1, "min": 1, "max": 10}}]},
          {"name": "Picker", "components": [{"type": "UI.RectTransform"},
            {"type": "PaintSchemeUI_Shop", "fields": {"uiPanel": {"ref": "Canvas/Shop/Picker/Schemes"},
              "uiSRVList_Prefab": "templates/swatch_button.json", "uiSRVList_Parent": {"ref": "Canvas/Shop/Picker/Schemes/Content"},
              "uiSRVList_ParentSize": {"ref": "Canvas/Shop/Picker/Schemes/Content"},
              "currentPaintSchemeTick": {"ref": "Canvas/Shop/Picker/Schemes/Tick"}}}], "children": [
            {"name": "Schemes", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
              {"name": "Content", "components": [{"type": "UI.RectTransform", "fields": {"sizeDelta": [10, 80], "anchoredPosition": [5, 5]}}]},
              {"name": "Tick", "components": [{"type": "UI.RectTransform"}]}]}]},
          {"name": "Model", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
            {"name": "Engine", "components": [{"type": "UI.RectTransform"}]},
            {"name": "Car", "components": [{"type": "UI.RectTransform"}]},
            {"name": "Swatch", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
            {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
            {"name": "Price", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
            {"name": "Designation", "components": [{"type": "UI.RectTransform"}, {"type": "UI.InputField"},
              {"type": "Ostrevan.Kestrune.InventoryShopDesignationInput", "fields": {
                "inputField": {"ref": "Canvas/Shop/Model/Designation"}, "txtResult": {"ref": "Canvas/Shop/Model/Result"},
                "btnBuy": {"ref": "Canvas/Shop/Model/Buy"}}}]},
            {"name": "Result", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
            {"name": "Buy", "components": [{"type": "UI.RectTransform"}]},
            {"name": "Cargo 0", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
            {"name": "Cargo 1", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]}]}]}]})" +
           extraObjects;
  }

  // extraFields lands behind the last field of the depot, so it starts with a comma or is empty.
  static std::string DepotObject(const std::string& extraFields = "") {
    // Position 30 is the middle of the 60 long depot track, at z 30, which leaves equal room on
    // both sides. The panels named here are the depot's own under Canvas; the shop and the rename
    // panel carry their references in SceneObjects. Engines is given both as the parent of the
    // engine buttons and as the rectangle to be sized, so its height of 0 in the scene is a
    // starting value.
    return R"({"name": "Depot", "components": [{"type": "Ostrevan.Kestrune.InventoryManager", "fields": {
        "rail": {"ref": "Depot Track"}, "posOnRail": 30,
        "engineUI_prefab": "templates/engine_button.json", "engineUI_parent": {"ref": "Canvas/Engines"},
        "engineUI_parentSize": {"ref": "Canvas/Engines"},
        "carUI_prefab": "templates/car_button.json", "carUI_parent": {"ref": "Canvas/Cars"},
        "txtTrainDepotCarLimit": {"ref": "Canvas/Limit"}, "objNeedRepairAny": {"ref": "Canvas/Need Repair"},
        "txtTitle": {"ref": "Canvas/Preview/Title"}, "uiPreview": {"ref": "Canvas/Preview"},
        "imgC_srv": {"ref": "Canvas/Preview/Swatch"}, "txtC_info": {"ref": "Canvas/Preview/Engine/Info"},
        "txtCar_Info": {"ref": "Canvas/Preview/Car/Info"},
        "imgCar_cargo": [{"ref": "Canvas/Preview/Car/Cargo 0"}, {"ref": "Canvas/Preview/Car/Cargo 1"},
                         {"ref": "Canvas/Preview/Car/Cargo 2"}],
        "objPanel_Engine": {"ref": "Canvas/Preview/Engine"}, "objPanel_Car": {"ref": "Canvas/Preview/Car"},
        "txtSell_info": {"ref": "Canvas/Sell/Info"}, "txtSell_refund": {"ref": "Canvas/Sell/Refund"},
        "sell_carCounter": {"ref": "Canvas/Counter"}, "imgSellPreview": {"ref": "Canvas/Sell/Swatch"},
        "objOneSRVLimit": {"ref": "Canvas/One Limit"}, "objSellPanel": {"ref": "Canvas/Sell"})" +
           extraFields + "}}]}";
  }

  // Loads the depot scene over this fleet file (none: a first start) and
  // runs the start hooks.
  void LoadDepot(const std::string& extraObjects = "", const std::string& depotFields = "") {
    // Each call writes the scene file anew, so one test can load the depot again with other
    // objects or fields. The depot comes last in the list, after the objects it refers to.
    Write("scenes/depot.json", R"({"objects": [)" + SceneObjects(extraObjects) + "," + DepotObject(depotFields) + "]}");
    Load("scenes/depot.json");
    Frames(1);
    // Read after the frame, when the depot has woken and started. A further load replaces the
    // scene, and this line then fetches the new depot.
    depot_ = InventoryManager::Instance.get();
    // A fatal assertion leaves this function only, not the test that called it: after a failed
    // load the test goes on with depot_ null unless it checks for the failure.
    ASSERT_NE(depot_, nullptr);
  }

  // The path runs from a root object down, with slashes, as in the scene's own references. The
  // helpers below treat a null result as "no such object".
  static engine::GameObject* Find(const std::string& path) { return engine::runner::FindObject(path); }
  static std::string TextOf(const std::string& path) {
    engine::GameObject* go = Find(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    // A missing object or label gives a marker with the path instead of an empty string, so a
    // failed comparison names the path and an absent label cannot pass for an empty one.
    return text ? text->text : "<no label " + path + ">";
  }
  // False stands both for an object that is switched off and for one that does not exist; use Find
  // where the difference matters. It is the object's own switch that counts, so
  // Canvas/Preview/Title is active even while Preview is closed.
  static bool Active(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeSelf();
  }
  // The fleet buttons under a parent, in order.
  static std::vector<engine::GameObject*> Buttons(const std::string& parent) {
    // Takes the direct children whatever they are, so the parent must hold nothing but buttons for
    // the count to be that of the list. An unknown parent gives an empty list, the same as a
    // parent without buttons. The pointers are borrowed from the scene: fetch them again after an
    // action that rebuilds the list.
    std::vector<engine::GameObject*> out;
    engine::GameObject* go = Find(parent);
    if (!go) return out;
    for (engine::Transform* child : go->transform()->children()) out.push_back(child->gameObject());
    return out;
  }
  // The button must not be null, so check the size of the Buttons list before indexing it. The
  // label is searched for in the whole button, and without one the result is empty, with no marker
  // as in TextOf.
  static std::string ButtonText(engine::GameObject* button) {
    engine::Text* text = button->GetComponentInChildren<engine::Text>(true);
    return text ? text->text : "";
  }

  // Null until LoadDepot has run. The scene owns the depot; the fixture borrows it and never
  // deletes it.
  InventoryManager* depot_ = nullptr;
};

}  // namespace Ostrevan::Kestrune::testing
