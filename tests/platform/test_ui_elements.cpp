// Interface elements as the depot's panels use them: buttons built from a
// template under a parent, whose rectangles follow that parent, a mirrored
// scale, and typed text made safe for rich-text labels.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/data/template_ref.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_text.h"

using namespace engine;

namespace {

class UiElements : public enginetest::EngineTest {};

TEST_F(UiElements, TemplatesBuiltUnderAParentTakeItsRectangleAndKeepTheirOwnValues) {
  Write("templates/row.json", R"({"id": "row", "name": "Row", "components": [
    {"type": "UI.RectTransform", "fields": {"sizeDelta": [0, 30], "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]}},
    {"type": "UI.Button"}],
    "children": [{"name": "Label", "components": [{"type": "UI.RectTransform", "fields": {"sizeDelta": [80, 20]}},
                 {"type": "UI.Text", "fields": {"text": "row"}}]}]})");
  Write("scenes/list.json", R"({"objects": [{"name": "List", "components": [
    {"type": "UI.RectTransform", "fields": {"sizeDelta": [240, 0]}}]}]})");
  Load("scenes/list.json");
  auto row = Template<GameObject>(LoadTemplate("templates/row.json"));
  GameObject* list = FindGameObject("List");
  GameObject* a = Instantiate(row, list->transform());
  GameObject* b = Instantiate(row, list->transform());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), list->transform());
  ASSERT_EQ(list->transform()->children().size(), 2u);
  EXPECT_EQ(a->GetComponent<RectTransform>()->rect(), (Rect{-120, -30, 240, 30}));
  EXPECT_EQ(a->GetComponentInChildren<Text>()->text, "row");
  // Each instance is its own: a change to one leaves the other and the template alone.
  a->GetComponentInChildren<Text>()->text = "changed";
  EXPECT_EQ(b->GetComponentInChildren<Text>()->text, "row");
  EXPECT_EQ(row.get()->GetComponentInChildren<Text>(true)->text, "row");

  // The list fitted to its rows keeps its width; its anchored position is its own value.
  auto* rect = list->GetComponent<RectTransform>();
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
  rect->anchoredPosition = {5, -7};
  EXPECT_EQ(rect->rect().size(), Vector2(240, 60));
  EXPECT_EQ(rect->anchoredPosition, Vector2(5, -7));
  EXPECT_EQ(list->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(UiElements, AMirroredScaleIsKeptAndLeavesTheRectangleAlone) {
  GameObject* icon = CreateGameObject("Icon");
  auto* rect = icon->AddComponent<RectTransform>();
  rect->sizeDelta = {64, 32};
  icon->transform()->SetLocalScale({-1, 1, 1});
  EXPECT_EQ(icon->transform()->localScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(icon->transform()->lossyScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(rect->rect(), (Rect{-32, -16, 64, 32}));
  // Mirrored twice along the hierarchy reads unmirrored.
  GameObject* child = CreateGameObject("Mark");
  child->transform()->SetParent(icon->transform(), false);
  child->transform()->SetLocalScale({-1, 1, 1});
  EXPECT_EQ(child->transform()->lossyScale(), Vector3(1, 1, 1));
  icon->transform()->SetLocalScale({1, 1, 1});
  EXPECT_EQ(icon->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(UiElements, TypedTextIsEscapedForRichTextLabels) {
  EXPECT_EQ(ui::EscapeRichText(""), "");
  EXPECT_EQ(ui::EscapeRichText("DR-20 7"), "DR-20 7");
  EXPECT_EQ(ui::EscapeRichText("<color=red>7</color>"),
            "<noparse><</noparse>color=red>7<noparse><</noparse>/color>");
  EXPECT_EQ(ui::EscapeRichText("a>b"), "a>b");
  EXPECT_EQ(ui::EscapeRichText("Zürich<"), "Zürich<noparse><</noparse>");
}

}  // namespace
