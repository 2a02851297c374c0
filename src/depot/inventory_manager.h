#pragma once
// The lobby's depot: one hidden preview of every catalogue model standing on
// the depot track, the owned fleet as buttons (one per locomotive, one per
// model of railcar), the selected vehicle's data with its preview on show,
// sales for in-game money and the ids of new vehicles. The shop, the repair
// and fuel panel, the horn and paint panels and the lobby's cameras read the
// selected vehicle and the preview on show from here.
#include <string>
#include <vector>

#include "depot/srv_object.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"
#include "shell/ui_count.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

class SplineReference;

class InventoryManager : public engine::Component {
  ENGINE_COMPONENT(InventoryManager, engine::Component, "Ostrevan.Kestrune.InventoryManager")
 public:
  // One railcar group: every owned railcar of one model.
  class ListSRVObject {
   public:
    engine::Template<SplineRailwayVehicle> prefabReference;  // no unit: the group's model
    std::vector<int> vehiclesID;  // no unit: indices into allOwnedSRVs, in fleet order
  };

  static engine::Ref<InventoryManager> Instance;  // no unit: the lobby's depot, set at wake
  // no unit: the alphabet of vehicle ids (62 characters)
  static constexpr const char* rcharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

  int trainDepotRailcarCount = 0;  // no unit: owned railcars, counted by BuildUI
  int trainDepotRailcarLimit = 100;  // no unit: most railcars the depot may hold
  int currentSRV = 0;  // no unit: index of the selected vehicle in allOwnedSRVs
  engine::Ref<SplineReference> rail;  // no unit: the depot track the previews stand on
  float posOnRail = 0;  // m along rail
  engine::Template<engine::GameObject> engineUI_prefab;  // no unit: a locomotive button
  engine::Ref<engine::RectTransform> engineUI_parent;  // no unit: holds the locomotive buttons
  engine::Ref<engine::RectTransform> engineUI_parentSize;  // no unit: content fitted to those buttons
  engine::Template<engine::GameObject> carUI_prefab;  // no unit: a railcar group button
  engine::Ref<engine::RectTransform> carUI_parent;  // no unit: holds the group buttons
  engine::Ref<engine::Text> txtTrainDepotCarLimit;  // no unit: railcars against the limit
  engine::Ref<engine::GameObject> objNeedRepairAny;  // no unit: shown when a locomotive needs repair
  engine::Event<> onSrvSelected;  // no unit: after every selection
  engine::Ref<engine::Text> txtTitle;  // no unit
  engine::Ref<engine::GameObject> uiPreview;  // no unit: the selected-vehicle panel
  engine::Ref<engine::RawImage> imgC_srv;  // no unit: swatch of the selected vehicle
  engine::Ref<engine::Text> txtC_info;  // no unit: locomotive data
  engine::Ref<engine::Text> txtCar_Info;  // no unit: railcar data
  std::vector<engine::Ref<engine::RawImage>> imgCar_cargo;  // no unit: one slot per cargo type
  engine::Ref<engine::GameObject> objPanel_Engine;  // no unit
  engine::Ref<engine::GameObject> objPanel_Car;  // no unit
  engine::Ref<engine::Text> txtSell_info;  // no unit
  engine::Ref<engine::Text> txtSell_refund;  // no unit
  engine::Ref<::UICount> sell_carCounter;  // no unit: railcars to sell, at least 1
  engine::Ref<engine::RawImage> imgSellPreview;  // no unit
  engine::Ref<engine::GameObject> objOneSRVLimit;  // no unit: the vehicle may not be sold
  engine::Ref<engine::GameObject> objSellPanel;  // no unit
  std::vector<SRVObject> allOwnedSRVs;  // no unit: the owned fleet in file order
  std::vector<ListSRVObject> carSRVObjects;  // no unit: railcar groups of the last BuildUI
  // no unit: sceneSRVs[i] is the preview of catalogue template i
  std::vector<engine::Ref<SplineRailwayVehicle>> sceneSRVs;
  engine::Template<SplineRailwayVehicle> selectedSRVtoSellPrefab;  // no unit: model in the sale panel
  int selectedSRVtoSellPrefabSellPrice = 0;  // money units: the sale panel's refund

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // allOwnedSRVs[currentSRV]; null while the fleet is empty or the index
  // points past it.
  SRVObject* CurrentSRVObject();
  const SRVObject* CurrentSRVObject() const;

  void BuildSceneSRVs();
  void BuildUI();
  void SelectSRV(int _srvID);
  void ReloadCurrentSRV();
  void SelectSceneSRV(const SRVObject& _object);
  // The first preview, in catalogue order, whose object is active.
  SplineRailwayVehicle* GetCurrentSceneSRV() const;

  void LoadSRVSellPanel();
  void SellSelectedSRV();
  void BuyMoreOfTheSelectedSRV();
  // Rewrites the inventory file from allOwnedSRVs.
  void SaveData();

  std::string GetUniqePrefID() const;
  static std::string GenerateRandomString(int length);
  // AddSRVBack: clears the flag of that vehicle (nothing reads the flags).
  void AddSRVBack(const SRVObject& srvObj);

  // The vehicles the confirmed sale will remove (the sale panel's set).
  const std::vector<SRVObject>& SaleSet() const { return selectedSRVsToSell; }
  // Whether the sale panel holds a sale not yet confirmed.
  bool SalePending() const { return salePending_; }

 private:
  // The catalogue index of a model; -1 when the catalogue lacks it.
  int CatalogueIndex(const SplineRailwayVehicle* model) const;
  // The depot preview of a model; null when the catalogue lacks the model
  // or made no preview of it.
  SplineRailwayVehicle* PreviewOf(const SplineRailwayVehicle* model) const;
  void ShowEngine(const SRVObject& vehicle, const SplineRailwayVehicle& model);
  void ShowRailcar(const SplineRailwayVehicle& model);
  // After a sale: the fleet list rebuilt and a vehicle that still exists
  // selected, or nothing on show when none is left.
  void AfterSale();

  std::vector<engine::Ref<engine::GameObject>> addedUI;  // no unit: fleet buttons of the last BuildUI
  std::vector<bool> added;  // no unit: one per owned vehicle
  std::vector<SRVObject> selectedSRVsToSell;  // no unit
  // A sale is confirmed once: the panel's set is spent by its first
  // confirmation and only a new load of the panel arms it again.
  bool salePending_ = false;  // no unit
};

}  // namespace Ostrevan::Kestrune
