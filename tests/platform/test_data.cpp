// Scene data: every kind of field, references, templates with overrides,
// event bindings, and the errors a bad file gives.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "test_components.h"

using namespace engine;
using enginetest::Kind;
using enginetest::Recorder;

namespace {

class DataBinding : public enginetest::EngineTest {};

TEST_F(DataBinding, ReadsEveryKindOfField) {
  Write("t/spark.json", R"({"name": "Spark", "components": [{"type": "Tests.Passive", "fields": {"value": 3}}]})");
  Write("s.json", R"({"objects": [
    {"id": "main", "name": "Main", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Train", "layer": 8,
     "components": [{"type": "Tests.Recorder", "fields": {
       "number": -4, "speed": 0.1, "flag": true, "label": "x\ny", "kind": "Large",
       "offset": [1.5, -2, 0.25], "tint": "#FF800080", "curve": [[0, 0, 0, 2], [1, 1, 0, 0]],
       "values": [1, 2.5, "Infinity"],
       "parts": [{"label": "a", "weight": 2, "owner": {"ref": "other"}}, {"label": "b"}],
       "other": {"ref": "other"}, "peer": {"ref": "other/Child"}, "prefab": "t/spark.json"}}]},
    {"id": "other", "name": "Other", "children": [{"name": "Child", "components": [{"type": "Tests.Recorder", "fields": {"kind": -1}}]}]}
  ]})");
  Load("s.json");
  GameObject* main = FindGameObject("Main");
  ASSERT_NE(main, nullptr);
  auto* r = main->GetComponent<Recorder>();
  EXPECT_EQ(r->number, -4);
  EXPECT_EQ(r->speed, 0.1f);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->label, "x\ny");
  EXPECT_EQ(r->kind, Kind::Large);
  EXPECT_EQ(r->offset, (Vector3{1.5f, -2, 0.25f}));
  EXPECT_FLOAT_EQ(r->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(r->curve.Evaluate(0.5f), 0.75f);  // Hermite: 0.125 x 2 + 0.5 x 1
  ASSERT_EQ(r->values.size(), 3u);
  EXPECT_TRUE(std::isinf(r->values[2]));
  ASSERT_EQ(r->parts.size(), 2u);
  EXPECT_EQ(r->parts[0].owner.get(), FindGameObject("Other"));
  EXPECT_EQ(r->parts[1].weight, 1.0f);  // unset record fields keep their defaults
  EXPECT_EQ(r->other.get(), FindGameObject("Other"));
  ASSERT_TRUE(r->peer);
  EXPECT_EQ(r->peer->name(), "Child");
  EXPECT_EQ(r->peer->kind, Kind::Odd);
  ASSERT_TRUE(r->prefab);
  EXPECT_EQ(r->prefab->name(), "Spark");
  EXPECT_EQ(main->tag(), "Train");
  EXPECT_EQ(main->layer(), 8);
  EXPECT_NEAR(main->transform()->eulerAngles().y, 90, 1e-3);
  // Writing gives back what was read.
  const FieldInfo* speed = Recorder::StaticType().FindField("speed");
  EXPECT_EQ(speed->write(r).dump(), "0.1");
  EXPECT_EQ(Recorder::StaticType().FindField("kind")->write(r).dump(), "\"Large\"");
  EXPECT_EQ(Recorder::StaticType().FindField("peer")->write(r).dump(),
            R"({"component":"Tests.Recorder","ref":"Other/Child"})");
}

TEST_F(DataBinding, TemplateInstancesTakeOverridesAndCanBeReferredInto) {
  Write("t/loco.json", R"({"name": "Loco", "components": [{"type": "Tests.Recorder", "fields": {"number": 1, "peer": {"ref": "Loco/Front"}}}],
    "children": [{"name": "Front", "components": [{"type": "Tests.Recorder", "fields": {"label": "front"}}]}]})");
  Write("s.json", R"({"objects": [
    {"template": "t/loco.json", "id": "loco1", "name": "Loco 1", "position": [5, 0, 0],
     "overrides": [{"component": "Tests.Recorder", "fields": {"number": 2}},
                   {"path": "Front", "component": "Tests.Recorder", "fields": {"other": {"ref": "track"}}}]},
    {"template": "t/loco.json", "id": "loco2"},
    {"id": "track", "name": "Track", "components": [{"type": "Tests.Recorder", "fields": {"peer": {"ref": "loco1/Front"}}}]}
  ]})");
  Load("s.json");
  auto locos = FindObjectsOfType<Recorder>();
  ASSERT_EQ(locos.size(), 5u);
  Recorder* loco1 = FindGameObject("Loco 1")->GetComponent<Recorder>();
  Recorder* loco2 = FindGameObject("Loco")->GetComponent<Recorder>();
  EXPECT_EQ(loco1->number, 2);
  EXPECT_EQ(loco2->number, 1);
  // Each instance's own references point into that instance.
  EXPECT_EQ(loco1->peer->transform()->parent(), loco1->transform());
  EXPECT_EQ(loco2->peer->transform()->parent(), loco2->transform());
  EXPECT_EQ(loco1->peer->other.get(), FindGameObject("Track"));
  EXPECT_EQ(FindGameObject("Track")->GetComponent<Recorder>()->peer.get(), loco1->peer.get());
  EXPECT_EQ(loco1->transform()->position(), (Vector3{5, 0, 0}));
}

TEST_F(DataBinding, EventListsCallOperationsWithFixedOrPassedValues) {
  Write("s.json", R"({"objects": [
    {"name": "Button", "components": [{"type": "Tests.Recorder", "fields": {
      "onPing": [{"target": {"ref": "Target"}, "method": "Ping"},
                 {"target": {"ref": "Target", "component": "Tests.Recorder"}, "method": "SetValue", "arg": 2.5}],
      "onValue": [{"target": {"ref": "Target"}, "method": "SetValue"}]}}]},
    {"name": "Target", "components": [{"type": "Tests.Recorder"}]}]})");
  Load("s.json");
  auto* button = FindGameObject("Button")->GetComponent<Recorder>();
  auto* target = FindGameObject("Target")->GetComponent<Recorder>();
  button->onPing.Invoke();
  EXPECT_EQ(target->pings, 1);
  EXPECT_EQ(target->lastValue, 2.5f);
  button->onValue.Invoke(7.0f);  // no fixed argument: the event's value is passed on
  EXPECT_EQ(target->lastValue, 7.0f);
  Destroy(target->gameObject());
  Frames(1);
  button->onPing.Invoke();  // a destroyed target is skipped
}

struct BadCase {
  const char* name;
  const char* scene;
  std::vector<const char*> mentions;
};

class BadScenes : public DataBinding, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, NameFileObjectFieldAndReason) {
  Write("t/ok.json", R"({"name": "Ok", "components": [{"type": "Tests.Passive"}]})");
  Write("bad.json", GetParam().scene);
  std::string error = LoadError("bad.json");
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  for (const char* m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << "missing '" << m << "' in: " << error;
  EXPECT_TRUE(FindObjectsOfType<Component>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadScenes,
    ::testing::Values(
        BadCase{"NotJson", R"({"objects": [)", {"not valid JSON"}},
        BadCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                {"object 'A'", "unknown component type 'Nope'"}},
        BadCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"sped": 1}}]}]})",
                {"object 'A'", "Tests.Recorder", "field 'sped'", "no such field"}},
        BadCase{"WrongType", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Tests.Recorder", "fields": {"flag": 1}}]}]}]})",
                {"object 'A/B'", "field 'flag'", "expected true or false"}},
        BadCase{"BadListEntry", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"values": [1, "x"]}}]}]})",
                {"field 'values[1]'", "expected a number"}},
        BadCase{"BadRecordField", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"parts": [{"weight": true}]}}]}]})",
                {"field 'parts[0].weight'"}},
        BadCase{"MissingReference", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"other": {"ref": "Ghost"}}}]}]})",
                {"field 'other'", "no object 'Ghost'"}},
        BadCase{"ReferenceWithoutComponent", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"peer": {"ref": "B"}}}]}, {"name": "B"}]})",
                {"field 'peer'", "has no Tests.Recorder"}},
        BadCase{"UnknownEnumValue", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"kind": "Huge"}}]}]})",
                {"field 'kind'", "unknown value \"Huge\""}},
        BadCase{"EnumNumberWithoutName", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"kind": 1}}]}]})",
                {"field 'kind'", "no value 1"}},
        BadCase{"IntOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"number": 5000000000}}]}]})",
                {"field 'number'", "out of range"}},
        BadCase{"MissingTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"prefab": "t/none.json"}}]}]})",
                {"field 'prefab'", "cannot open"}},
        BadCase{"UnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"onPing": [{"target": {"ref": "A"}, "method": "Jump"}]}}]}]})",
                {"field 'onPing[0]'", "no operation 'Jump'"}},
        BadCase{"ArgumentOfWrongType", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"onPing": [{"target": {"ref": "A"}, "method": "SetFlag", "arg": "yes"}]}}]}]})",
                {"field 'onPing[0]'", "expected true or false"}},
        BadCase{"OperationNeedsArgument", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"onPing": [{"target": {"ref": "A"}, "method": "SetFlag"}]}}]}]})",
                {"SetFlag takes a bool"}},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", {"object 'A'", "unknown key 'postion'"}},
        BadCase{"OverrideOfMissingChild", R"({"objects": [{"template": "t/ok.json", "overrides": [{"path": "Nope", "component": "Tests.Passive"}]}]})",
                {"no child 'Nope'"}},
        BadCase{"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})", {"object 'A'", "layer"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
