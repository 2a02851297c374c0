// Scene data: every kind of field, references, templates with overrides,
// event bindings, and the errors a bad file gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/data/data.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "test_components.h"

using namespace engine;
using enginetest::Kind;
using enginetest::Passive;
using enginetest::Recorder;

namespace {

// Names templates every way a field can: typed, in a list, inside a record.
struct Spares {
  // Puts a template list one level down, so its errors and cycles must be traced through the
  // record: a bad first entry is reported as 'spares.kits[0]'.
  std::vector<Template<GameObject>> kits;
  static void Reflect(RecordBuilder<Spares>& r) { r.Field("kits", &Spares::kits); }
};

// Holds templates without using them itself. Naming one file through several of these fields lets
// a test compare the asset pointers and see whether the file was loaded once or several times.
class Depot : public Component {
  ENGINE_COMPONENT(Depot, Component, "Tests.Depot")
 public:
  // Typed by a component instead of GameObject, so the named file must have a Recorder on its
  // root; one without it is an error.
  Template<Recorder> recorder;
  std::vector<Template<GameObject>> stock;
  Spares spares;
};

ENGINE_REGISTER(Depot) {
  t.Field("recorder", &Depot::recorder).Field("stock", &Depot::stock).Field("spares", &Depot::spares);
}

class DataBinding : public enginetest::EngineTest {
 protected:
  // A car with two wheel instances, its Recorder naming the wheel template.
  void WriteCarAndWheel() {
    // The value 2 differs from Passive's default of 0, so a test can tell a wheel that was filled
    // from the file from one that an override changed.
    Write("t/wheel.json", R"({"name": "Wheel", "components": [{"type": "Tests.Passive", "fields": {"value": 2}}]})");
    Write("t/car.json", R"({"name": "Car", "components": [{"type": "Tests.Recorder", "fields": {"number": 3, "prefab": "t/wheel.json"}}],
      "children": [{"template": "t/wheel.json", "name": "W1"}, {"template": "t/wheel.json", "name": "W2", "position": [0, 0, 2]}]})");
  }
};

TEST_F(DataBinding, ReadsEveryKindOfField) {
  Write("t/spark.json", R"({"name": "Spark", "components": [{"type": "Tests.Passive", "fields": {"value": 3}}]})");
  // "main" refers to "other" and to "other/Child" before either appears in the file, so references
  // can only be resolved once the objects of the scene exist. The first step of a reference path
  // is an id here, and the rest are child names.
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
  // The comparison is exact: the decimal 0.1 must become the float nearest to it. Writing it back
  // further down must give "0.1" again and not the longer digits of that float seen as a double.
  EXPECT_EQ(r->speed, 0.1f);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->label, "x\ny");
  EXPECT_EQ(r->kind, Kind::Large);
  EXPECT_EQ(r->offset, (Vector3{1.5f, -2, 0.25f}));
  // The second byte pair of #FF800080 is 80 in hex, that is 128 out of 255, about 0.502.
  EXPECT_FLOAT_EQ(r->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(r->curve.Evaluate(0.5f), 0.75f);  // Hermite: 0.125 x 2 + 0.5 x 1
  ASSERT_EQ(r->values.size(), 3u);
  EXPECT_TRUE(std::isinf(r->values[2]));
  ASSERT_EQ(r->parts.size(), 2u);
  EXPECT_EQ(r->parts[0].owner.get(), FindGameObject("Other"));
  EXPECT_EQ(r->parts[1].weight, 1.0f);  // unset record fields keep their defaults
  EXPECT_EQ(r->other.get(), FindGameObject("Other"));
  // The file gives only an object for peer; the field's type, Ref<Recorder>, decides which
  // component on that object is meant.
  ASSERT_TRUE(r->peer);
  EXPECT_EQ(r->peer->name(), "Child");
  // Read from the number -1, whereas the Large above was read from its name; both forms are
  // accepted for an enum.
  EXPECT_EQ(r->peer->kind, Kind::Odd);
  ASSERT_TRUE(r->prefab);
  EXPECT_EQ(r->prefab->name(), "Spark");
  EXPECT_EQ(main->tag(), "Train");
  EXPECT_EQ(main->layer(), 8);
  // The angle has gone into the transform's rotation and back out, so it is compared with a
  // tolerance.
  EXPECT_NEAR(main->transform()->eulerAngles().y, 90, 1e-3);
  // Writing gives back what was read.
  const FieldInfo* speed = Recorder::StaticType().FindField("speed");
  EXPECT_EQ(speed->write(r).dump(), "0.1");
  EXPECT_EQ(Recorder::StaticType().FindField("kind")->write(r).dump(), "\"Large\"");
  // What is written is not the text that was read: the path starts with the object's name "Other"
  // where the file had the id "other", and the component is spelled out though the file left it to
  // the field's type.
  EXPECT_EQ(Recorder::StaticType().FindField("peer")->write(r).dump(),
            R"({"component":"Tests.Recorder","ref":"Other/Child"})");
}

TEST_F(DataBinding, TemplateInstancesTakeOverridesAndCanBeReferredInto) {
  // Inside the template, peer uses the template's own root name, "Loco/Front". That must still
  // resolve in an instance which the scene renames, and it must lead to that instance's Front and
  // not to the one of its sibling.
  Write("t/loco.json", R"({"name": "Loco", "components": [{"type": "Tests.Recorder", "fields": {"number": 1, "peer": {"ref": "Loco/Front"}}}],
    "children": [{"name": "Front", "components": [{"type": "Tests.Recorder", "fields": {"label": "front"}}]}]})");
  // The first override has no path and so applies to the root; the second reaches the child Front.
  // Its reference to "track" leads out of the instance to a scene object listed later, while
  // Track's own peer leads back in through the instance's id.
  Write("s.json", R"({"objects": [
    {"template": "t/loco.json", "id": "loco1", "name": "Loco 1", "position": [5, 0, 0],
     "overrides": [{"component": "Tests.Recorder", "fields": {"number": 2}},
                   {"path": "Front", "component": "Tests.Recorder", "fields": {"other": {"ref": "track"}}}]},
    {"template": "t/loco.json", "id": "loco2"},
    {"id": "track", "name": "Track", "components": [{"type": "Tests.Recorder", "fields": {"peer": {"ref": "loco1/Front"}}}]}
  ]})");
  Load("s.json");
  auto locos = FindObjectsOfType<Recorder>();
  // Two Recorders in each of the two instances and one on Track make five.
  ASSERT_EQ(locos.size(), 5u);
  Recorder* loco1 = FindGameObject("Loco 1")->GetComponent<Recorder>();
  // The second instance is given no name and keeps the template's, so "Loco" finds it and not
  // "Loco 1".
  Recorder* loco2 = FindGameObject("Loco")->GetComponent<Recorder>();
  EXPECT_EQ(loco1->number, 2);
  EXPECT_EQ(loco2->number, 1);
  // Each instance's own references point into that instance.
  EXPECT_EQ(loco1->peer->transform()->parent(), loco1->transform());
  // Had the instances shared one resolved reference, the parent here would be the other instance's
  // root.
  EXPECT_EQ(loco2->peer->transform()->parent(), loco2->transform());
  EXPECT_EQ(loco1->peer->other.get(), FindGameObject("Track"));
  // The path "loco1/Front" from outside and the template's "Loco/Front" from inside must end at
  // the same component.
  EXPECT_EQ(FindGameObject("Track")->GetComponent<Recorder>()->peer.get(), loco1->peer.get());
  EXPECT_EQ(loco1->transform()->position(), (Vector3{5, 0, 0}));
}

TEST_F(DataBinding, EventListsCallOperationsWithFixedOrPassedValues) {
  // The two onPing entries name the target in both forms, the object alone and the object with a
  // component. Since onPing carries no value, SetValue has to get its 2.5 from "arg"; the onValue
  // entry has no "arg" and takes what the event passes.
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
  // One frame is run so that the destruction has taken effect before the event fires again. From
  // then on target is a stale raw pointer and must not be read, so the last Invoke has no
  // expectation: the test is that it returns.
  Destroy(target->gameObject());
  Frames(1);
  button->onPing.Invoke();  // a destroyed target is skipped
}

TEST_F(DataBinding, ATemplateUsedByManyInstancesIsReadFromDiskOncePerLoad) {
  WriteCarAndWheel();
  Write("s.json", R"({"objects": [
    {"template": "t/car.json", "id": "c1"}, {"template": "t/car.json", "id": "c2"},
    {"template": "t/car.json", "id": "c3"}, {"template": "t/car.json", "id": "c4"},
    {"name": "Depot", "components": [{"type": "Tests.Depot", "fields": {
      "recorder": "t/car.json", "stock": ["t/car.json", "t/wheel.json", "t/car.json"],
      "spares": {"kits": ["t/wheel.json"]}}}]}]})");
  // TimesRead is a running count and other tests use the same paths, so the test keeps the counts
  // from before the load and compares differences.
  const int cars = Data::TimesRead("t/car.json");
  const int wheels = Data::TimesRead("t/wheel.json");
  Load("s.json");
  EXPECT_EQ(Data::TimesRead("t/car.json"), cars + 1);
  EXPECT_EQ(Data::TimesRead("t/wheel.json"), wheels + 1);
  // The file t/car.json is named seven times in the scene, but only the four entries in "objects"
  // become cars. The recorder and stock fields hold templates, whose components must not turn up
  // in a search of the scene.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 4u);
  EXPECT_EQ(FindObjectsOfType<Passive>().size(), 8u);  // the inert copies are not in the scene

  // One template per file in a load, whoever names it.
  auto* depot = FindGameObject("Depot")->GetComponent<Depot>();
  ASSERT_TRUE(depot->recorder);
  EXPECT_EQ(depot->recorder->number, 3);
  ASSERT_EQ(depot->stock.size(), 3u);
  // Comparing asset pointers shows that one loaded template is shared, even between a field typed
  // by Recorder and a list typed by GameObject. Equal contents alone would not prove it.
  EXPECT_EQ(depot->stock[0].asset, depot->recorder.asset);
  EXPECT_EQ(depot->stock[2].asset, depot->recorder.asset);
  EXPECT_EQ(depot->spares.kits.at(0).asset, depot->stock[1].asset);
  EXPECT_EQ(depot->recorder->prefab.asset, depot->stock[1].asset);
  // The scene's cars are instances, yet their prefab fields still point at the one shared wheel
  // template instead of at copies.
  for (Recorder* car : FindObjectsOfType<Recorder>()) EXPECT_EQ(car->prefab.asset, depot->stock[1].asset);

  // Instances built during play come from the trees the load parsed.
  Recorder* extra = Instantiate(depot->recorder, Vector3{0, 0, 9}, Quaternion::identity());
  ASSERT_NE(extra, nullptr);
  // The car stands at z = 9, but the wheel's local position stays at the template's z = 2, so
  // placing the root must not leak into its children.
  EXPECT_EQ(extra->transform()->Find("W2")->localPosition(), (Vector3{0, 0, 2}));
  // The new car brings two wheels of its own, so 8 becomes 10, while the read counts below stay
  // where the load left them.
  EXPECT_EQ(FindObjectsOfType<Passive>().size(), 10u);
  EXPECT_EQ(Data::TimesRead("t/car.json"), cars + 1);
  EXPECT_EQ(Data::TimesRead("t/wheel.json"), wheels + 1);

  // The next load reads the files again: they may have changed.
  Load("s.json");
  EXPECT_EQ(Data::TimesRead("t/car.json"), cars + 2);
  EXPECT_EQ(Data::TimesRead("t/wheel.json"), wheels + 2);
}

TEST_F(DataBinding, ASceneWhoseObjectsReferToTemplatesLoadsAsBefore) {
  WriteCarAndWheel();
  // Car 1 combines what an instance can add to its template: a name, a position, an override and
  // an extra child. The id "c1" is used from within the instance, by Lamp, and from a separate
  // object, by Depot.
  Write("s.json", R"({"objects": [
    {"template": "t/car.json", "id": "c1", "name": "Car 1", "position": [1, 0, 0],
     "overrides": [{"path": "W1", "component": "Tests.Passive", "fields": {"value": 5}}],
     "children": [{"name": "Lamp", "components": [{"type": "Tests.Recorder", "fields": {"peer": {"ref": "c1"}}}]}]},
    {"name": "Depot", "components": [{"type": "Tests.Depot", "fields": {"recorder": "t/car.json"}},
                                     {"type": "Tests.Recorder", "fields": {"prefab": "t/wheel.json", "peer": {"ref": "c1"}}}]}]})");
  Load("s.json");
  GameObject* car = FindGameObject("Car 1");
  ASSERT_NE(car, nullptr);
  std::vector<std::string> children;
  for (Transform* c : car->transform()->children()) children.push_back(c->gameObject()->name());
  // The template's children come first and in their order; children added by the scene follow
  // them.
  EXPECT_EQ(children, (std::vector<std::string>{"W1", "W2", "Lamp"}));
  EXPECT_EQ(car->transform()->Find("W1")->GetComponent<Passive>()->value, 5);
  // An override belongs to the child its path names, so W2, made from the same wheel file, keeps
  // 2.
  EXPECT_EQ(car->transform()->Find("W2")->GetComponent<Passive>()->value, 2);
  EXPECT_EQ(car->transform()->Find("Lamp")->GetComponent<Recorder>()->peer.get(), car->GetComponent<Recorder>());
  auto* depot = FindGameObject("Depot")->GetComponent<Depot>();
  EXPECT_EQ(depot->recorder.path(), "t/car.json");
  // A template is a fully built tree, with its two children, that is not live; this is why it can
  // be read like an ordinary object without taking part in the scene.
  EXPECT_FALSE(depot->recorder->gameObject()->live());
  EXPECT_EQ(depot->recorder->gameObject()->transform()->childCount(), 2);
  EXPECT_EQ(FindGameObject("Depot")->GetComponent<Recorder>()->prefab->name(), "Wheel");
  // The writer is given the Recorder inside the car template, and its prefab field comes out as
  // the path of the wheel file, the same form that data uses to name it.
  EXPECT_EQ(Recorder::StaticType().FindField("prefab")->write(depot->recorder.get()).dump(), "\"t/wheel.json\"");
  // Code that loads a template itself shares the templates it names.
  auto loaded = LoadTemplate("t/car.json");
  // Asking twice gives the same template, and its wheel is the very one that a direct load of the
  // wheel file returns.
  EXPECT_EQ(LoadTemplate("t/car.json"), loaded);
  EXPECT_EQ(LoadTemplate("t/wheel.json"), loaded->root->GetComponent<Recorder>()->prefab.asset);
}

// One row of the table below: what the Depot's fields say and the message that must result,
// compared in full and not by fragments.
struct TemplateErrorCase {
  const char* name;
  const char* depotFields;  // the fields of a Tests.Depot on object 'A'
  const char* message;      // after "bad.json: "; {root} is the data root
};
// Test names and failure messages show the case, not its bytes.
void PrintTo(const TemplateErrorCase& c, std::ostream* os) { *os << c.name; }

// Joins the file helpers of DataBinding with a parameter, so each row runs as a test of its own
// with a fresh fixture object.
class TemplateErrors : public DataBinding, public ::testing::WithParamInterface<TemplateErrorCase> {};

// Both template files are written for every row, and a row picks the ones it needs. The broken one
// has the number 1 where a bool belongs, so it parses as JSON and fails only when its field is
// read.
TEST_P(TemplateErrors, AreReportedWhereTheFieldNamesThem) {
  Write("t/plain.json", R"({"name": "Plain", "components": [{"type": "Tests.Passive"}]})");
  Write("t/broken.json", R"({"name": "B", "components": [{"type": "Tests.Recorder", "fields": {"flag": 1}}]})");
  Write("bad.json", std::string(R"({"objects": [{"name": "A", "components": [{"type": "Tests.Depot", "fields": )") +
                        GetParam().depotFields + "}]}]}");
  std::string expected = std::string("bad.json: ") + GetParam().message;
  // The data root is known only at run time, so the static table holds a mark in its place. The
  // mark is 6 characters long, and the loop runs until none is left.
  for (size_t at; (at = expected.find("{root}")) != std::string::npos;) expected.replace(at, 6, root_);
  EXPECT_EQ(LoadError("bad.json"), expected);
  // The error arises after object 'A' has been started, so this checks that a failed load leaves
  // no half-built object behind.
  EXPECT_TRUE(FindObjectsOfType<Component>(true).empty());
}

// A template's path can appear twice in a message: first from the field that names it, then as the
// file in which the error lies. In the two "First" rows both fields are bad, and the one that
// comes first must be reported, even when its fault lies inside another file and the later one's
// file is missing.
INSTANTIATE_TEST_SUITE_P(
    Errors, TemplateErrors,
    ::testing::Values(
        TemplateErrorCase{"MissingFile", R"({"recorder": "t/none.json"})",
                          "object 'A', component Tests.Depot, field 'recorder': template t/none.json: t/none.json: "
                          "cannot open {root}/t/none.json"},
        TemplateErrorCase{"RootWithoutTheType", R"({"recorder": "t/plain.json"})",
                          "object 'A', component Tests.Depot, field 'recorder': template t/plain.json has no "
                          "Tests.Recorder on its root"},
        TemplateErrorCase{"ErrorInsideTheTemplate", R"({"stock": ["t/plain.json", "t/broken.json"]})",
                          "object 'A', component Tests.Depot, field 'stock[1]': template t/broken.json: t/broken.json: "
                          "object 'B', component Tests.Recorder, field 'flag': expected true or false, got a number"},
        TemplateErrorCase{"InARecord", R"({"spares": {"kits": ["t/none.json"]}})",
                          "object 'A', component Tests.Depot, field 'spares.kits[0]': template t/none.json: "
                          "t/none.json: cannot open {root}/t/none.json"},
        TemplateErrorCase{"EarlierFieldFirst", R"({"recorder": 5, "stock": ["t/none.json"]})",
                          "object 'A', component Tests.Depot, field 'recorder': expected a template path, got a number"},
        TemplateErrorCase{"EarlierTemplateFirst", R"({"recorder": "t/broken.json", "stock": ["t/none.json"]})",
                          "object 'A', component Tests.Depot, field 'recorder': template t/broken.json: t/broken.json: "
                          "object 'B', component Tests.Recorder, field 'flag': expected true or false, got a number"}),
    [](const ::testing::TestParamInfo<TemplateErrorCase>& info) { return info.param.name; });

TEST_F(DataBinding, AnInstanceOfAMissingTemplateNamesTheSceneAndTheTemplate) {
  Write("bad.json", R"({"objects": [{"template": "t/none.json"}]})");
  // No component field is involved here, so the message goes straight from the scene file to the
  // word "template" and then to the template's own error.
  EXPECT_EQ(LoadError("bad.json"), "bad.json: template: t/none.json: cannot open " + root_ + "/t/none.json");
}

// Two template files and the chain they form. Rows in which t/a.json alone makes the cycle give
// "{}" for the second file, which is then not part of the chain.
struct CycleCase {
  const char* name;
  const char* a;      // t/a.json
  const char* b;      // t/b.json
  const char* chain;  // the whole message
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class TemplateCycles : public DataBinding, public ::testing::WithParamInterface<CycleCase> {};

// The cycle is entered twice, through a scene and by a direct LoadTemplate, and both must give the
// same text. That is why the expected message starts at t/a.json and has no "bad.json: " in front.
TEST_P(TemplateCycles, AreErrorsNamingTheChain) {
  Write("t/a.json", GetParam().a);
  Write("t/b.json", GetParam().b);
  Write("bad.json", R"({"objects": [{"name": "S", "components": [{"type": "Tests.Depot", "fields": {"stock": ["t/a.json"]}}]}]})");
  EXPECT_EQ(LoadError("bad.json"), GetParam().chain);
  EXPECT_TRUE(FindObjectsOfType<Component>(true).empty());
  try {
    LoadTemplate("t/a.json");
    // Reached only when nothing was thrown; without it a cycle that loaded would let the test pass
    // unnoticed.
    ADD_FAILURE() << "a template cycle loaded";
  } catch (const TemplateCycle& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().chain);
  }
}

// Each step of a chain says how a file leads to the next: by a field, by the children of an
// object, or by its root being an instance. A field step gives just the outer field, 'spares' and
// not 'spares.kits[0]', while a children step gives the path of the parent, such as 'A/Mid'. The
// rows mix these kinds because a check that followed only one of them would recurse without end on
// the others.
INSTANTIATE_TEST_SUITE_P(
    Errors, TemplateCycles,
    ::testing::Values(
        CycleCase{"FieldNamingItsOwnTemplate",
                  R"({"name": "A", "components": [{"type": "Tests.Depot", "fields": {"stock": ["t/a.json"]}}]})", "{}",
                  "t/a.json: field 'stock' → t/a.json: a template cycle"},
        CycleCase{"TypedFieldNamingItsOwnTemplate",
                  R"({"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"prefab": "t/a.json"}}]})", "{}",
                  "t/a.json: field 'prefab' → t/a.json: a template cycle"},
        CycleCase{"ThroughTwoFilesFields",
                  R"({"name": "A", "components": [{"type": "Tests.Depot", "fields": {"stock": ["t/b.json"]}}]})",
                  R"({"name": "B", "components": [{"type": "Tests.Depot", "fields": {"spares": {"kits": ["t/a.json"]}}}]})",
                  "t/a.json: field 'stock' → t/b.json: field 'spares' → t/a.json: a template cycle"},
        CycleCase{"ThroughChildren",
                  R"({"name": "A", "children": [{"name": "Mid", "children": [{"template": "t/b.json"}]}]})",
                  R"({"name": "B", "children": [{"template": "t/a.json"}]})",
                  "t/a.json: children of 'A/Mid' → t/b.json: children of 'B' → t/a.json: a template cycle"},
        CycleCase{"RootAnInstanceOfItself", R"({"template": "t/a.json"})", "{}",
                  "t/a.json: the root → t/a.json: a template cycle"},
        CycleCase{"FieldThenChildren",
                  R"({"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"prefab": "t/b.json"}}]})",
                  R"({"name": "B", "children": [{"name": "C", "children": [{"template": "t/a.json"}]}]})",
                  "t/a.json: field 'prefab' → t/b.json: children of 'B/C' → t/a.json: a template cycle"}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

// Objects nested `levels` deep below one named "N" in bad.json's scene.
std::string NestedChildren(int levels) {
  // The two halves grow together so the brackets match. One level gives an outer "N" with one "N"
  // inside it, so the scene holds levels + 1 objects.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + R"({"name": "N"})" + close + "]}";
}

TEST_F(DataBinding, ChildrenLoadToTheDepthLimitAndOnePastItIsAnError) {
  Write("s.json", NestedChildren(Data::kMaxChildDepth));
  Load("s.json");
  // The extra one is the top object, which is not itself a child and so does not count as a level.
  EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), static_cast<size_t>(Data::kMaxChildDepth) + 1);

  Write("bad.json", NestedChildren(Data::kMaxChildDepth + 1));
  // The path has kMaxChildDepth + 1 names and ends at the last object allowed. The error is put on
  // that object, since its children are the ones beyond the limit. The message spells out 256, so
  // changing the constant means changing this text too.
  std::string deepest = "N";
  for (int i = 0; i < Data::kMaxChildDepth; ++i) deepest += "/N";
  EXPECT_EQ(LoadError("bad.json"), "bad.json: object '" + deepest + "': children nested deeper than 256 levels");
}

TEST_F(DataBinding, DeepValuesAreErrorsBeforeAnythingRecursesIntoThem) {
  // For example, nested(2) is [[1]].
  auto nested = [](int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); };
  auto scene = [](const std::string& values) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"values": )" + values +
           "}}]}]}";
  };
  // Two limits are at work. This value breaks the one for a whole file, which is checked before
  // any object is looked at, so the message names no object or field. The next value is within
  // that limit but one level over the smaller one for a single field's value, and so its field can
  // be named.
  Write("bad.json", scene(nested(60000)));
  EXPECT_EQ(LoadError("bad.json"), "bad.json: lists and objects nested deeper than 1024 levels");
  Write("bad.json", scene(nested(Data::kMaxValueDepth + 1)));
  EXPECT_EQ(LoadError("bad.json"),
            "bad.json: object 'A', component Tests.Recorder, field 'values': a value nested deeper than 64 levels");
  Write("bad.json", scene(nested(Data::kMaxValueDepth)));  // within the limit: the reader says what is wrong
  EXPECT_EQ(LoadError("bad.json"),
            "bad.json: object 'A', component Tests.Recorder, field 'values[0]': expected a number, got a list");
  // The same file limit must hold for a template reached from a scene. The message names
  // t/deep.json and not the child 'E', because the file is refused before its objects are read.
  Write("t/deep.json", R"({"name": "D", "children": [{"name": "E", "position": )" + nested(60000) + "}]}");
  Write("bad.json", R"({"objects": [{"template": "t/deep.json"}]})");
  EXPECT_EQ(LoadError("bad.json"), "bad.json: template: t/deep.json: lists and objects nested deeper than 1024 levels");
}

// A row gives fragments that the message must contain, the whole message, or both.
struct BadCase {
  const char* name;
  const char* scene;
  std::vector<const char*> mentions;
  // Rows that give only fragments leave this null, and the full comparison is then skipped.
  const char* exact = nullptr;  // the whole message, where the case gives it
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadScenes : public DataBinding, public ::testing::WithParamInterface<BadCase> {};

// The valid template is there for the override rows, which need an instance that loads before the
// override itself can fail.
TEST_P(BadScenes, NameFileObjectFieldAndReason) {
  Write("t/ok.json", R"({"name": "Ok", "components": [{"type": "Tests.Passive"}]})");
  Write("bad.json", GetParam().scene);
  std::string error = LoadError("bad.json");
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  for (const char* m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << "missing '" << m << "' in: " << error;
  if (GetParam().exact) {
    EXPECT_EQ(error, GetParam().exact);
  }
  // Many rows fail after their object was created, so this also checks that the partial scene is
  // removed.
  EXPECT_TRUE(FindObjectsOfType<Component>(true).empty());
}

// The numeric rows sit just where a careless conversion would give a plausible value: 4294967296
// is 2 to the 32nd and would wrap to 0, which is Small, and -3.5e38 lies a little below the lowest
// float. For the enum, 1 is in range but falls in the gap between Small and Large.
// OperationNeedsArgument fails because onPing passes no value that SetFlag could take. The rows
// with a key given twice matter because a parser may otherwise keep one of the values without a
// word.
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
        BadCase{"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})", {"object 'A'", "layer"}},
        BadCase{"SceneNameNotAString", R"({"name": [], "objects": []})", {}, R"(bad.json: "name" must be a string)"},
        BadCase{"ObjectNameNotAString", R"({"objects": [{"name": "A", "children": [{"name": []}]}]})", {},
                R"(bad.json: object 'A': "name" must be a string)"},
        BadCase{"OverridePathNotAString", R"({"objects": [{"template": "t/ok.json", "overrides": [{"path": 5, "component": "Tests.Passive"}]}]})",
                {}, R"(bad.json: object 'Ok': override: "path" must be a child path)"},
        BadCase{"FloatIntOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"number": 3000000000.0}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'number': number 3000000000.0 out of range"},
        BadCase{"FloatBelowIntRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"number": -1e300}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'number': number -1e+300 out of range"},
        BadCase{"FloatOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"speed": 1e300}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'speed': number 1e+300 out of range"},
        BadCase{"FloatInListOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"values": [1, -3.5e38]}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'values[1]': number -3.5e+38 out of range"},
        BadCase{"EnumNumberOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"kind": 4294967296}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'kind': number 4294967296 out of range"},
        BadCase{"ColourNotHex", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"tint": "#GGGGGG"}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'tint': expected a colour \"#RRGGBB\", "
                    "\"#RRGGBBAA\" or [r, g, b, a], got \"#GGGGGG\""},
        BadCase{"CurveKeyAtNanTime", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"curve": [[0, 1], ["NaN", 2]]}}]}]})",
                {}, "bad.json: object 'A', component Tests.Recorder, field 'curve': a curve key's time must be a number, got \"NaN\""},
        BadCase{"KeyGivenTwice", R"({"objects": [{"name": "A", "position": [0, 0, 0], "name": "B"}]})", {},
                "bad.json: key 'name' given twice in one object"},
        BadCase{"FieldGivenTwice", R"({"objects": [{"name": "A", "components": [{"type": "Tests.Recorder", "fields": {"number": 1, "speed": 2, "number": 3}}]}]})",
                {}, "bad.json: key 'number' given twice in one object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(DataBinding, AFileSourceServesEveryDataFileFromMemory) {
  // On disk a scene that would load differently: the source wins.
  Write("s.json", R"({"name": "On Disk", "objects": []})");
  // The keys are paths relative to the data root, in the form in which scenes and templates name
  // each other. The scene table is served as well, so build index 0 leads to the s.json held here.
  const std::map<std::string, std::string> files = {
      {"scenes.json", R"({"scenes": ["s.json"]})"},
      {"s.json", R"({"name": "In Memory", "objects": [{"template": "t/car.json", "id": "car"}]})"},
      {"t/car.json", R"({"name": "Car", "components": [{"type": "Tests.Recorder", "fields": {"number": 7}}]})"},
  };
  std::vector<std::string> asked;
  // An empty optional means that there is no such file. The lambda holds files and asked by
  // reference, so it must not stay installed after this test ends.
  Data::SetFileSource([&](const std::string& path) -> std::optional<std::string> {
    asked.push_back(path);
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  std::string error;
  const bool loaded = SceneManager::LoadSceneNow(0, &error);
  const std::string missing = LoadError("t/none.json");
  // Cleared before the first ASSERT, because a failing ASSERT leaves the test at once and would
  // keep a source that refers to dead locals.
  Data::SetFileSource({});
  ASSERT_TRUE(loaded) << error;
  // The failed load of t/none.json came in between, so this and the search for the car also need a
  // failed load to leave the current scene in place.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "In Memory");
  // The exact list shows both the order, table then scene then template, and that no file was
  // asked for twice. The missing file was put to the source too.
  EXPECT_EQ(asked, (std::vector<std::string>{"scenes.json", "s.json", "t/car.json", "t/none.json"}));
  GameObject* car = FindGameObject("Car");
  ASSERT_TRUE(car && car->GetComponent<Recorder>());
  EXPECT_EQ(car->GetComponent<Recorder>()->number, 7);
  // With a start position of 0, rfind matches only at the beginning, so this is a prefix test; the
  // rest of the message is left open.
  EXPECT_EQ(missing.rfind("t/none.json: cannot open ", 0), 0u) << missing;
  // The disk again once the source is cleared.
  Load("s.json");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "On Disk");
}

TEST_F(DataBinding, ANumberBeyondADoubleIsAnErrorOfTheFile) {
  // The JSON parser reports it as out of range, not as a parse error.
  Write("bad.json", R"({"objects": [{"name": "A", "layer": 1e310}]})");
  // The largest double is about 1.8e308, so 1e310 cannot be held even before the layer's own range
  // is checked. The file is blamed as a whole, and the message must still quote the number so that
  // it can be found.
  std::string error = LoadError("bad.json");
  EXPECT_EQ(error.rfind("bad.json: not valid JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("1e310"), std::string::npos) << error;
}

TEST_F(DataBinding, AByteOfZeroIsAnErrorAtItsOffset) {
  // The text before the zero byte is 15 characters long, at offsets 0 to 14, and is a complete
  // scene by itself. A reader that stopped at the zero would load it and drop the second half
  // silently. The pieces are joined as std::string because a plain literal would be cut off there.
  Write("bad.json", std::string(R"({"objects": []})") + '\0' + R"({"objects": [{"name": "Hidden"}]})");
  EXPECT_EQ(LoadError("bad.json"), "bad.json: a NUL byte at offset 15");
}

TEST_F(DataBinding, TheBuildIndexTableRejectsUnknownKeys) {
  Write("one.json", R"({"objects": []})");
  // The "scenes" list is valid and would give index 0 a scene, so the load can fail only because
  // of the misspelt second key. The reason is passed on in brackets behind the general message.
  Write("scenes.json", R"({"scenes": ["one.json"], "scene": ["two.json"]})");
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow(0, &error));
  EXPECT_EQ(error, "no scene with build index 0 (scenes.json: unknown key 'scene')");
}

TEST_F(DataBinding, NumbersAtTheEdgesOfTheirRangeAreKept) {
  // The counterpart to the out-of-range rows: values on the very edge must load. 3.4028235e38 is,
  // as a double, slightly above the largest float and reaches it only by rounding, so a range
  // check made before rounding would refuse it. Infinity is written as a string, as JSON has no
  // number for it.
  Write("s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Tests.Recorder", "fields": {
      "number": 3.0, "speed": 3.4028235e38, "values": [-3.4028235e38, "-Infinity", 1e-50], "tint": "#ff8000"}}]},
    {"name": "B", "components": [{"type": "Tests.Recorder", "fields": {"number": -2147483648.0, "kind": 2}}]},
    {"name": "C", "components": [{"type": "Tests.Recorder", "fields": {"number": 2147483647}}]}]})");
  Load("s.json");
  auto* a = FindGameObject("A")->GetComponent<Recorder>();
  // A number written with a fraction part is accepted for an int when that part is zero.
  EXPECT_EQ(a->number, 3);
  EXPECT_EQ(a->speed, std::numeric_limits<float>::max());
  ASSERT_EQ(a->values.size(), 3u);
  EXPECT_EQ(a->values[0], -std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isinf(a->values[1]));
  // 1e-50 is smaller than the smallest positive float, about 1.4e-45, and becomes zero; too small
  // is not an error, unlike too large.
  EXPECT_EQ(a->values[2], 0.0f);
  // Six digits in lower case are read like the eight in upper case used earlier.
  EXPECT_FLOAT_EQ(a->tint.g, 128 / 255.0f);
  EXPECT_EQ(Recorder::StaticType().FindField("speed")->write(a).dump(), "3.4028235e+38");
  auto* b = FindGameObject("B")->GetComponent<Recorder>();
  // -2147483648 is the lowest 32-bit int, here given in floating-point form, while C has the
  // highest as a plain integer. Together they check that the limits themselves count as in range
  // for both spellings.
  EXPECT_EQ(b->number, std::numeric_limits<int>::min());
  EXPECT_EQ(b->kind, Kind::Large);
  EXPECT_EQ(FindGameObject("C")->GetComponent<Recorder>()->number, std::numeric_limits<int>::max());
}

}  // namespace
