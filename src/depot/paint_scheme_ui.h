#pragma once
// The depot's paint panel: the schemes of the selected owned vehicle's
// model as a list, a preview of a tapped scheme on the vehicle on show, and
// the purchase of it through the money ledger, stored for that vehicle.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class SRV_PaintScheme;
class SRVObject;

class PaintSchemeUI : public engine::Component {
  ENGINE_COMPONENT(PaintSchemeUI, engine::Component, "Ostrevan.Kestrune.PaintSchemeUI")
 public:
  static constexpr float kEntrySpacing = 10;  // canvas units between two entries of the list

  // no unit: livery of the selected vehicle's catalogue template, set when the list is built
  engine::Ref<SRV_PaintScheme> currentPaintScheme;
  engine::Template<engine::RectTransform> uiSRVList_Prefab;  // no unit: one entry, a button with a raw image child
  engine::Ref<engine::RectTransform> uiSRVList_Parent;  // no unit: holds the entries
  engine::Ref<engine::RectTransform> uiSRVList_ParentSize;  // no unit: scrolled content fitted to the list
  engine::Ref<engine::RectTransform> currentPaintSchemeTick;  // no unit: marks the entry on preview
  engine::Ref<engine::GameObject> objPanelBuy;  // no unit: the buy box
  engine::Ref<engine::GameObject> objMsgNotEnoughMoney;  // no unit
  engine::Ref<engine::Text> txtBuyInfo;  // no unit: the buy box's caption
  engine::Ref<engine::Text> txtBuyPrice;  // no unit
  engine::Event<> onPaintSchemeBought;  // no unit: after a purchase; bound in the scene

  void LateUpdate() override;

  // Fills the panel for the depot's selected vehicle.
  void LoadCurrentPaintSchemesUI();
  // Pays for the tapped scheme and stores it for the vehicle the list was
  // built for; refused (nothing paid) when the list belongs to another
  // vehicle, the scheme is the one the vehicle wears or the money is short.
  void BuySelectedPaintScheme();
  // An entry's click: offers scheme `sr` and previews it on the vehicle on show.
  void SelectSRVPaintScheme(int sr);

  // The scheme the buy button pays for; the entry the tick marks.
  int selectedScheme() const { return selectedPaintScheme; }
  int draftScheme() const { return selectedDraftPS; }
  const std::vector<engine::Ref<engine::RectTransform>>& entries() const { return addedUI; }

 private:
  // The depot's selected vehicle when it is the one the list was built for.
  SRVObject* ListedVehicle() const;

  int selectedPaintScheme = 0;  // no unit: the scheme last tapped
  std::vector<engine::Ref<engine::RectTransform>> addedUI;  // no unit: entries of the last list
  int selectedDraftPS = 0;  // no unit: the entry the tick marks
  std::string listedID_;  // no unit: id of the vehicle the list was built for
};

}  // namespace Ostrevan::Kestrune
