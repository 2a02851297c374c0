#pragma once
// The depot's horn panel: one button per horn of the selected locomotive's
// model, a tick on the chosen one and a test button that sounds the horn
// while held. It works on the horn of the depot preview on show, so a
// choice is stored for whichever owned vehicle that preview carries.
#include <string>
#include <vector>

#include "driving/train_horn.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/template_ref.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class LocoHornUI : public engine::Component {
  ENGINE_COMPONENT(LocoHornUI, engine::Component, "Ostrevan.Kestrune.LocoHornUI")
 public:
  engine::Ref<::TrainHorn> targetLoco;  // no unit: the horn of the preview on show, set by Setuo
  engine::Template<engine::Button> uiButtonPrefab;  // no unit: one horn button, a button with a text
  engine::Ref<engine::RectTransform> uiButtonParent;  // no unit: parent of the horn buttons
  engine::Ref<engine::RectTransform> uiTick;  // no unit: the tick on the chosen horn's button

  void LateUpdate() override;

  // Points the panel at the horn of the depot's selected vehicle's preview
  // and builds its buttons; a vehicle without a horn (a railcar) gets none.
  void Setuo();
  void BuildUI();
  void SelectHorn(int _id);
  // Sounds the horn while the test button is held.
  void SetHonkTest(bool _enabled);

  // The buttons of the last BuildUI, in horn order.
  const std::vector<engine::Ref<engine::Button>>& Buttons() const { return spawnedUI; }

 private:
  std::vector<engine::Ref<engine::Button>> spawnedUI;  // no unit: the buttons of the last BuildUI, in horn order
};

}  // namespace Ostrevan::Kestrune
