/*
 * Fills the shop's picker from the liveries in currentPaintScheme and repaints that preview on a
 * tap. currentPaintScheme has to be set before LoadCurrentPaintSchemesUI is called, which drops
 * the old entries, returns the pick to 0 and builds the new buttons. A tap changes
 * selectedPaintScheme, and LateUpdate places the tick by it.
 */
#include "depot/paint_scheme_ui_shop.h"

#include "depot/srv_paint_scheme.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"

ENGINE_REGISTER(PaintSchemeUI_Shop) {
  using P = PaintSchemeUI_Shop;
  t.Field("currentPaintScheme", &P::currentPaintScheme)
      .Field("selectedPaintScheme", &P::selectedPaintScheme)
      .Field("uiPanel", &P::uiPanel)
      .Field("uiSRVList_Prefab", &P::uiSRVList_Prefab)
      .Field("uiSRVList_Parent", &P::uiSRVList_Parent)
      .Field("uiSRVList_ParentSize", &P::uiSRVList_ParentSize)
      .Field("currentPaintSchemeTick", &P::currentPaintSchemeTick);
  t.Method("LoadCurrentPaintSchemesUI", &P::LoadCurrentPaintSchemesUI);
}

void PaintSchemeUI_Shop::LoadCurrentPaintSchemesUI() {
  for (const auto& entry : addedUI)
    if (engine::GameObject* e = entry.get()) engine::Destroy(e);
  addedUI.clear();
  // Reset ahead of the early return, so a model with a single livery is read as scheme 0 and not
  // as an index left over from a model with more.
  selectedPaintScheme = 0;
  const Ostrevan::Kestrune::SRV_PaintScheme* schemes = currentPaintScheme.get();
  const size_t profiles = schemes ? schemes->profiles.size() : 0;
  // A single livery offers no choice, so the panel is hidden for 0 and 1. Past this point schemes
  // cannot be null, since a null one counts as 0 profiles.
  if (profiles <= 1) {
    if (engine::GameObject* panel = uiPanel.get()) panel->SetActive(false);
    return;
  }
  if (engine::GameObject* panel = uiPanel.get()) panel->SetActive(true);
  engine::RectTransform* parent = uiSRVList_Parent.get();
  for (size_t i = 0; i < profiles; ++i) {
    engine::GameObject* entry = engine::Instantiate(uiSRVList_Prefab, parent ? parent->transform() : nullptr);
    if (!entry) continue;
    const int index = static_cast<int>(i);
    if (auto* click = entry->GetComponent<engine::Button>())
      click->onClick.AddListener(this, [this, index] { SelectSRVPaintScheme(index); });
    if (auto* image = entry->GetComponentInChildren<engine::RawImage>(true)) image->texture = schemes->profiles[i].ui;
    addedUI.emplace_back(entry);
  }
  if (engine::RectTransform* content = uiSRVList_ParentSize.get()) {
    const engine::GameObject* prefab = uiSRVList_Prefab.get();
    const engine::RectTransform* entryRect = prefab ? prefab->GetComponent<engine::RectTransform>() : nullptr;
    const float entryWidth = entryRect ? entryRect->rect().width : 0.0f;
    // One entry's width is added beyond the list: 3 schemes with entries 150 wide give (150 + 10)
    // x 4 = 640.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                       (entryWidth + 10.0f) * static_cast<float>(profiles + 1));
    content->anchoredPosition = {0, 0};
  }
}

void PaintSchemeUI_Shop::SelectSRVPaintScheme(int sr) {
  selectedPaintScheme = sr;
  // Only the preview is repainted; the choice is stored by a purchase.
  if (Ostrevan::Kestrune::SRV_PaintScheme* livery = currentPaintScheme.get()) livery->SetPaintScheme(sr);
}

void PaintSchemeUI_Shop::LateUpdate() {
  engine::RectTransform* tick = currentPaintSchemeTick.get();
  if (!tick || !tick->gameObject()->activeInHierarchy()) return;
  if (selectedPaintScheme < 0 || static_cast<size_t>(selectedPaintScheme) >= addedUI.size()) return;
  const engine::GameObject* entry = addedUI[static_cast<size_t>(selectedPaintScheme)].get();
  if (!entry) return;
  // Set again every frame, so the tick follows a new pick and entries that are moved after they
  // were built.
  tick->transform()->SetPosition(entry->transform()->position());
}
