/*
 * Shows one page at a time and enlarges or shrinks the matching button, with pages and buttons
 * paired by index. Start applies the preset tab through the same SelectTab the buttons can call.
 */
#include "shell/ui_tabs.h"

#include <string>

#include "platform/core/log.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(UI_Tabs) {
  t.Field("selectedTab", &UI_Tabs::selectedTab)
      .Field("tabs", &UI_Tabs::tabs)
      .Field("buttons", &UI_Tabs::buttons)
      .Field("scaleSelected", &UI_Tabs::scaleSelected)
      .Field("scaleUnselected", &UI_Tabs::scaleUnselected);
  t.Method("SelectTab", &UI_Tabs::SelectTab);
}

void UI_Tabs::Start() { SelectTab(selectedTab); }

void UI_Tabs::SelectTab(int _tab) {
  selectedTab = _tab;
  // All pages are hidden before the index is checked, so tab 3 of 3 pages leaves none shown and
  // logs a warning.
  for (auto& page : tabs)
    if (engine::GameObject* object = page.get()) object->SetActive(false);
  const bool hasPage = _tab >= 0 && static_cast<size_t>(_tab) < tabs.size();
  if (!hasPage)
    engine::Log::Warning("Tab " + std::to_string(_tab) + " does not exist (" + std::to_string(tabs.size()) + " pages)",
                         this);
  else if (engine::GameObject* object = tabs[_tab].get())
    object->SetActive(true);

  if (buttons.empty()) return;
  for (auto& button : buttons)
    if (engine::RectTransform* rect = button.get()) rect->transform()->SetLocalScale(scaleUnselected);
  // Checked separately from the pages, since the two lists may differ in length.
  if (_tab >= 0 && static_cast<size_t>(_tab) < buttons.size())
    if (engine::RectTransform* rect = buttons[_tab].get()) rect->transform()->SetLocalScale(scaleSelected);
}
