#pragma once
// Tab pages: one page shown at a time, its button scaled up.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

class UI_Tabs : public engine::Component {
  ENGINE_COMPONENT(UI_Tabs, engine::Component, "UI_Tabs")
 public:
  int selectedTab = 0;  // no unit: index of the shown page
  std::vector<engine::Ref<engine::GameObject>> tabs;  // no unit: the pages
  std::vector<engine::Ref<engine::RectTransform>> buttons;  // no unit: one per page, same order
  engine::Vector3 scaleSelected{1, 1, 1};  // no unit: local scale of the selected tab's button
  engine::Vector3 scaleUnselected{1, 1, 1};  // no unit: local scale of the other buttons

  void Start() override;

  // Hides every page, shows page _tab and scales the buttons. An index with
  // no page hides every page and warns; one with no button leaves every
  // button unselected.
  void SelectTab(int _tab);
};
