#pragma once
// The shop's paint-scheme picker: one entry per livery of the model on show,
// a tick on the picked one, and the preview repainted as the player picks.
// The purchase reads the pick.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {
class SRV_PaintScheme;
}

class PaintSchemeUI_Shop : public engine::Component {
  ENGINE_COMPONENT(PaintSchemeUI_Shop, engine::Component, "PaintSchemeUI_Shop")
 public:
  // no unit: the liveries of the preview on show
  engine::Ref<Ostrevan::Kestrune::SRV_PaintScheme> currentPaintScheme;
  int selectedPaintScheme = 0;  // no unit: index of the picked scheme
  engine::Ref<engine::GameObject> uiPanel;  // no unit: the picker
  engine::Template<engine::GameObject> uiSRVList_Prefab;  // no unit: an entry (a button with a raw image)
  engine::Ref<engine::RectTransform> uiSRVList_Parent;  // no unit: holds the entries
  engine::Ref<engine::RectTransform> uiSRVList_ParentSize;  // no unit: content fitted to the entries
  engine::Ref<engine::RectTransform> currentPaintSchemeTick;  // no unit: marks the picked entry

  void LateUpdate() override;

  void LoadCurrentPaintSchemesUI();
  // The entries built by the last LoadCurrentPaintSchemesUI, in scheme order.
  const std::vector<engine::Ref<engine::GameObject>>& Entries() const { return addedUI; }

 private:
  void SelectSRVPaintScheme(int sr);

  std::vector<engine::Ref<engine::GameObject>> addedUI;  // no unit: the entries
};
