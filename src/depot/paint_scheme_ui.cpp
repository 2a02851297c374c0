/*
 * Lists the paint schemes of the depot's selected vehicle, previews a tapped one and sells it.
 * LoadCurrentPaintSchemesUI has to run first: it records the vehicle's id, and a tap or a purchase
 * goes ahead only while the depot's selection still has that id. A tap sets both the scheme to pay
 * for and the draft index, and repaints the vehicle in the scene. The purchase charges the ledger,
 * then stores the scheme and saves. LateUpdate moves the tick to the entry of the draft index.
 */
#include "depot/paint_scheme_ui.h"

#include "depot/inventory_manager.h"
#include "depot/srv_object.h"
#include "depot/srv_paint_scheme.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_ui.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/store/prefs.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(PaintSchemeUI) {
  using P = PaintSchemeUI;
  t.Field("currentPaintScheme", &P::currentPaintScheme)
      .Field("uiSRVList_Prefab", &P::uiSRVList_Prefab)
      .Field("uiSRVList_Parent", &P::uiSRVList_Parent)
      .Field("uiSRVList_ParentSize", &P::uiSRVList_ParentSize)
      .Field("currentPaintSchemeTick", &P::currentPaintSchemeTick)
      .Field("objPanelBuy", &P::objPanelBuy)
      .Field("objMsgNotEnoughMoney", &P::objMsgNotEnoughMoney)
      .Field("txtBuyInfo", &P::txtBuyInfo)
      .Field("txtBuyPrice", &P::txtBuyPrice)
      .Field("onPaintSchemeBought", &P::onPaintSchemeBought);
  t.Method("LoadCurrentPaintSchemesUI", &P::LoadCurrentPaintSchemesUI)
      .Method("BuySelectedPaintScheme", &P::BuySelectedPaintScheme)
      .Method("SelectSRVPaintScheme", &P::SelectSRVPaintScheme);
}

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The vehicle belongs to the depot. It is asked for again on each use rather than kept, because
// the selection can change between building the list and a tap on it.
SRVObject* SelectedVehicle() {
  InventoryManager* depot = InventoryManager::Instance.get();
  return depot ? depot->CurrentSRVObject() : nullptr;
}

}  // namespace

// An empty recorded id matches nothing, so the result is null before the first load and after a
// load without a selected vehicle.
SRVObject* PaintSchemeUI::ListedVehicle() const {
  SRVObject* vehicle = SelectedVehicle();
  return vehicle && !listedID_.empty() && vehicle->uniqePrefID == listedID_ ? vehicle : nullptr;
}

void PaintSchemeUI::LoadCurrentPaintSchemesUI() {
  for (const auto& entry : addedUI)
    if (engine::RectTransform* e = entry.get()) engine::Destroy(e->gameObject());
  // Clearing the vector only drops the handles, which is why the entries' objects are destroyed in
  // the loop before it.
  addedUI.clear();

  SRVObject* vehicle = SelectedVehicle();
  currentPaintScheme = vehicle ? vehicle->PaintScheme() : nullptr;
  listedID_ = vehicle ? vehicle->uniqePrefID : std::string();
  // A tap on the list of another vehicle must not be paid for on this one.
  ShowObject(objPanelBuy, false);
  SRV_PaintScheme* schemes = currentPaintScheme.get();
  // Both indices are set ahead of the early return, so a model without profiles keeps none from
  // the previous list. Mind the spelling: paintScheme() is the index the vehicle wears,
  // PaintScheme() the set of liveries.
  selectedPaintScheme = vehicle ? vehicle->paintScheme() : 0;
  selectedDraftPS = schemes ? schemes->selectedPaintScheme : 0;
  if (!schemes || !schemes->HasProfilesOrWarnOnce()) return;

  engine::RectTransform* parent = uiSRVList_Parent.get();
  const int count = static_cast<int>(schemes->profiles.size());
  for (int i = 0; i < count; ++i) {
    engine::RectTransform* entry = engine::Instantiate(uiSRVList_Prefab, parent ? parent->transform() : nullptr);
    if (!entry) continue;
    // The index is captured by value, so each button keeps its own scheme number after the loop
    // has moved on.
    if (auto* click = entry->GetComponent<engine::Button>())
      click->onClick.AddListener(this, [this, i] { SelectSRVPaintScheme(i); });
    if (auto* image = entry->GetComponentInChildren<engine::RawImage>(true))
      image->texture = schemes->profiles[static_cast<size_t>(i)].ui;
    addedUI.emplace_back(entry);
  }

  if (engine::RectTransform* content = uiSRVList_ParentSize.get()) {
    const engine::RectTransform* prefab = uiSRVList_Prefab.get();
    const float entryHeight = prefab ? prefab->rect().height : 0.0f;
    // The height allows for one entry more than the list has, which leaves space at the end: 4
    // schemes with entries 90 high give (90 + 10) x 5 = 500.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                       (entryHeight + kEntrySpacing) * static_cast<float>(count + 1));
    content->anchoredPosition = engine::Vector2{0, 0};
  }
}

void PaintSchemeUI::SelectSRVPaintScheme(int sr) {
  SRVObject* vehicle = ListedVehicle();
  const SRV_PaintScheme* schemes = currentPaintScheme.get();
  // Only the entries of the list on show exist to be tapped.
  if (!vehicle || !schemes || sr < 0 || static_cast<size_t>(sr) >= schemes->profiles.size()) return;
  selectedPaintScheme = sr;
  // The scheme already worn can be previewed but not bought, so tapping it closes a buy box opened
  // by an earlier tap.
  if (sr == vehicle->paintScheme()) {
    ShowObject(objPanelBuy, false);
  } else {
    ShowObject(objPanelBuy, true);
    const SRV_PaintScheme::PaintSchemeProfile& profile = schemes->profiles[static_cast<size_t>(sr)];
    const SplineRailwayVehicle* model = vehicle->prefab.get();
    engine::GameObject* shown = vehicle->objInScene.get();
    const SplineRailwayVehicle* shownVehicle = shown ? shown->GetComponent<SplineRailwayVehicle>() : nullptr;
    // The caption's engine model comes from the vehicle in the scene, not from the catalogue
    // template. Without a scene object or a number on it, that part of the caption stays empty.
    const EngineID* number = shownVehicle ? shownVehicle->EngineID.get() : nullptr;
    if (engine::Text* info = txtBuyInfo.get()) {
      if (model && model->motor)
        info->text = "Apply This Paint Scheme On " + (number ? number->engineModel : std::string()) + " ";
      else
        info->text = "Apply Paint Scheme " + profile.name;
    }
    if (engine::Text* price = txtBuyPrice.get()) price->text = InGameFinancialsUI::FormatNumber(profile.price, 1);
  }
  // Runs for the worn scheme as well, so tapping that one takes back the preview of another.
  vehicle->SetPaintSchemeOnlyObjInScene(sr);
  selectedDraftPS = sr;
}

void PaintSchemeUI::BuySelectedPaintScheme() {
  SRVObject* vehicle = ListedVehicle();
  const SRV_PaintScheme* schemes = currentPaintScheme.get();
  if (!vehicle || !schemes) {
    engine::Log::Warning("The paint list is not the selected vehicle's; nothing was bought", this);
    ShowObject(objPanelBuy, false);
    return;
  }
  // The range test protects the profile lookup below. If the vehicle wears scheme 2, loading sets
  // the pick to 2 and a press ends here; after a tap on 0 the press pays for 0, and once 0 is worn
  // the next press ends here again.
  if (selectedPaintScheme < 0 || static_cast<size_t>(selectedPaintScheme) >= schemes->profiles.size() ||
      selectedPaintScheme == vehicle->paintScheme()) {
    // A second press after the purchase, or nothing tapped: nothing to pay for.
    ShowObject(objPanelBuy, false);
    return;
  }
  const int price = schemes->profiles[static_cast<size_t>(selectedPaintScheme)].price;
  // The ledger is asked before the vehicle is changed, so a refusal leaves the stored scheme as it
  // was, with the buy box still open for another try.
  if (!InGameFinancialsManager::Buy_NewPaintScheme(price)) {
    ShowObject(objMsgNotEnoughMoney, true);
    return;
  }
  vehicle->SetPaintScheme(selectedPaintScheme);
  // The balance, the paint expenses and the vehicle's scheme land on disk
  // in one flush, so a kill never keeps the money without the paint or
  // the paint without the money.
  engine::PlayerPrefs::Save();
  if (InventoryManager* depot = InventoryManager::Instance.get()) depot->SaveData();
  ShowObject(objPanelBuy, false);
  // Raised last, so listeners find the new scheme on the vehicle; the refused paths return before
  // it.
  onPaintSchemeBought.Invoke();
}

void PaintSchemeUI::LateUpdate() {
  engine::RectTransform* tick = currentPaintSchemeTick.get();
  if (!tick || !tick->gameObject()->activeInHierarchy()) return;
  // This also covers a panel that has no list yet, where the draft index is 0 and addedUI is
  // empty.
  if (selectedDraftPS < 0 || static_cast<size_t>(selectedDraftPS) >= addedUI.size()) return;
  if (const engine::RectTransform* entry = addedUI[static_cast<size_t>(selectedDraftPS)].get())
    tick->anchoredPosition = entry->anchoredPosition;
}

}  // namespace Ostrevan::Kestrune
