/*
 * Lets a test repaint vehicles in a loaded depot scene. SetUp only puts liveries and templates on
 * disk; the test then calls LoadPaintShop, which builds the scene with the panel from PaintObjects
 * and fills paint_. After that ShownTexture tells which livery the current preview wears, by
 * reading its material and not the panel.
 */
#pragma once
// The depot of the depot tests with a paint panel, livery textures, and
// schemes with prices on the locomotive (three) and the hopper (one).
#include <string>

#include "depot/depot_fixture.h"
#include "depot/paint_scheme_ui.h"
#include "depot/srv_paint_scheme.h"

namespace Ostrevan::Kestrune::testing {

class PaintShopTest : public DepotTest {
 protected:
  void SetUp() override {
    // The base goes first, so that the templates written below replace any of the same name that
    // it wrote.
    DepotTest::SetUp();
    // The schemes name these files without the assets/ prefix and the .json ending: liveries/red
    // is assets/liveries/red.json.
    for (const char* name : {"red", "blue", "green", "grey"})
      Write(std::string("assets/liveries/") + name + ".json", R"({"width": 4, "height": 4})");
    // The refs all name loco itself, because the paint scheme, engine ID and mesh renderer are
    // components beside the vehicle.
    Write("templates/loco.json",
          Vehicle("loco", R"("motor": true, "srvID": "loco", "buyPrice": 100000, "sellPrice": 10000,
            "health": 1, "PaintScheme": {"ref": "loco"}, "EngineID": {"ref": "loco"})",
                  R"(, {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"parentSRV": {"ref": "loco"},
              "materialPrefab": {"name": "Loco Body"}, "meshRenderers": [{"ref": "loco"}],
              "profiles": [
              {"name": "Red", "price": 800, "texture": "liveries/red", "ui": "swatch/red"},
              {"name": "Blue", "price": 2500, "texture": "liveries/blue", "ui": "swatch/blue"},
              {"name": "Green", "price": 4000, "texture": "liveries/green", "ui": "swatch/green"}]}},
            {"type": "Ostrevan.Kestrune.EngineID", "fields": {"engineModel": "GM-12"}},
            {"type": "Rendering.MeshRenderer"})"));
    // Grey and Black share one texture, so ShownTexture cannot tell them apart; go by name, price
    // (300 or 600) or swatch.
    Write("templates/hopper.json",
          Vehicle("hopper", R"("srvID": "hopper", "buyPrice": 12000, "sellPrice": 5000, "unlockWithRegion": 1,
            "PaintScheme": {"ref": "hopper"})",
                  R"(, {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"parentSRV": {"ref": "hopper"},
              "profiles": [{"name": "Grey", "price": 300, "texture": "liveries/grey", "ui": "swatch/grey"},
                           {"name": "Black", "price": 600, "texture": "liveries/grey", "ui": "swatch/black"}]}})"));
    Write("templates/paint_entry.json", R"({"name": "Paint Entry", "components": [
      {"type": "UI.RectTransform", "fields": {"sizeDelta": [120, 80]}}, {"type": "UI.Button"}],
      "children": [{"name": "Swatch", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]}]})");
  }

  // The leading comma lets this text follow objects already in a scene's list. Buy and Not Enough
  // Money start inactive, so finding one active means that code switched it on.
  static std::string PaintObjects() {
    return R"(, {"name": "Paint", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Canvas"},
        {"type": "Ostrevan.Kestrune.PaintSchemeUI", "fields": {
          "uiSRVList_Prefab": "templates/paint_entry.json", "uiSRVList_Parent": {"ref": "Paint/List"},
          "uiSRVList_ParentSize": {"ref": "Paint/List"}, "currentPaintSchemeTick": {"ref": "Paint/Tick"},
          "objPanelBuy": {"ref": "Paint/Buy"}, "objMsgNotEnoughMoney": {"ref": "Paint/Not Enough Money"},
          "txtBuyInfo": {"ref": "Paint/Buy/Info"}, "txtBuyPrice": {"ref": "Paint/Buy/Price"}}}],
      "children": [
        {"name": "List", "components": [{"type": "UI.RectTransform", "fields": {"sizeDelta": [300, 0],
          "anchoredPosition": [5, -40]}}]},
        {"name": "Tick", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Buy", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
          {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Price", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]},
        {"name": "Not Enough Money", "active": false, "components": [{"type": "UI.RectTransform"}]}]})";
  }

  // The depot over this fleet with the paint panel; the selected vehicle's
  // preview has had its livery loaded.
  void LoadPaintShop() {
    LoadDepot(PaintObjects());
    paint_ = Find("Paint")->GetComponent<PaintSchemeUI>();
    // Without these frames ShownTexture could be asked before the livery is on the preview.
    Frames(2);
  }

  // The texture on the body of the preview on show.
  std::string ShownTexture() const {
    // No vehicle on show, no paint scheme and no material each give an empty string, so an empty
    // result does not say which was absent.
    SplineRailwayVehicle* shown = depot_->GetCurrentSceneSRV();
    const SRV_PaintScheme* livery = shown ? shown->PaintScheme.get() : nullptr;
    const engine::Material* m = livery ? livery->currentMaterial().get() : nullptr;
    return m ? m->mainTextureAddress.address : "";
  }

  // Null until LoadPaintShop has run; calling LoadDepot directly leaves it unset.
  PaintSchemeUI* paint_ = nullptr;
};

}  // namespace Ostrevan::Kestrune::testing
