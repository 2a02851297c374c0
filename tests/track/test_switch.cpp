// Track switches: routes applied to the entry section, back links from every
// branch, the lever and the icon, and scene data a switch must survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/ui3dc_switch.h"
#include "driving/ui_3d_icons_manager.h"
#include "platform/core/engine.h"
#include "track/spline_rail_switch.h"
#include "track_fixture.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector3;

class Switches : public tracktest::TrackTest {
 protected:
  SplineRailSwitch* MakeSwitch(SplineReference* entry, bool entryStart,
                               std::vector<SplineRailSwitch::SwitchCondition> routes, int current = 0) {
    auto* sw = engine::CreateGameObject("Switch")->AddComponent<SplineRailSwitch>();
    sw->railEnter = entry;
    sw->railEnterStart = entryStart;
    sw->switchConditions = std::move(routes);
    sw->currentCondition = current;
    return sw;
  }
  static SplineRailSwitch::SwitchCondition Route(SplineReference* rail, bool railStart, float z = 0,
                                                 const std::string& icon = "") {
    SplineRailSwitch::SwitchCondition c;
    c.rail = rail;
    c.railStart = railStart;
    c.handleZRot = z;
    c.icon.address = icon;
    return c;
  }
  size_t Warnings(const std::string& message = "") const {
    size_t n = 0;
    for (auto& e : log_->entries)
      n += e.level == engine::LogLevel::Warning && (message.empty() || e.message == message);
    return n;
  }
  static float AngleTo(const engine::Transform* t, float z) {
    return engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::Euler(0, 0, z));
  }
};

// Which link of the entry and of the branch the switch writes, and the
// reverse flags, for every way the two sections can meet.
TEST_F(Switches, EntryLinkAndBackLinkForEveryKindOfJoin) {
  struct Case {
    bool entryStart, branchStart;
    bool entryReverse;    // the entry's switched link
    bool branchUsesPrev;  // which link of the branch points back
    bool branchReverse;
    bool otherReverse;   // branch B meets the entry the other way round
  } cases[] = {
      // Entry's end to branch's start: a plain join both ways.
      {false, true, false, true, false, true},
      // Entry's end to branch's end: reversed both ways.
      {false, false, true, false, true, false},
      // Entry's start to branch's start: reversed both ways.
      {true, true, true, true, true, false},
      // Entry's start to branch's end: plain both ways.
      {true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entryStart " << c.entryStart << " branchStart " << c.branchStart);
    SplineReference* entry = Section("Entry", 50);
    SplineReference* outer = Section("Outer", 50);  // the entry's other end, not the switch's
    SplineReference* a = Section("A", 50);
    SplineReference* b = Section("B", 50);
    (c.entryStart ? entry->NextSpline : entry->PrevSpline) = outer;
    // Route 1 meets the entry the other way round, so one throw checks the
    // opposite case of the branch flag too.
    SplineRailSwitch* sw =
        MakeSwitch(entry, c.entryStart, {Route(a, c.branchStart), Route(b, !c.branchStart)});
    log_->Clear();
    Frames(1);
    ASSERT_TRUE(sw->started());
    EXPECT_EQ(Warnings(), 0u);

    auto switched = [&]() { return c.entryStart ? entry->PrevSpline.get() : entry->NextSpline.get(); };
    auto switchedReverse = [&]() {
      return c.entryStart ? entry->PrevSplineReverse : entry->NextSplineReverse;
    };
    EXPECT_EQ(switched(), a);
    EXPECT_EQ(switchedReverse(), c.entryReverse);
    EXPECT_EQ(c.entryStart ? entry->NextSpline.get() : entry->PrevSpline.get(), outer);

    // Every branch points back at the entry, the current route or not.
    SplineReference* back = c.branchUsesPrev ? a->PrevSpline.get() : a->NextSpline.get();
    EXPECT_EQ(back, entry);
    EXPECT_EQ(c.branchUsesPrev ? a->PrevSplineReverse : a->NextSplineReverse, c.branchReverse);
    EXPECT_EQ(c.branchUsesPrev ? b->NextSpline.get() : b->PrevSpline.get(), entry);
    EXPECT_EQ(c.branchUsesPrev ? b->NextSplineReverse : b->PrevSplineReverse, c.otherReverse);

    sw->Switch();
    EXPECT_EQ(switched(), b);
    EXPECT_EQ(switchedReverse(), !c.entryReverse);
  }
}

TEST_F(Switches, ThreeRoutesCycleWithLeverAndIcon) {
  auto* icons = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
  SplineReference* entry = Section("Entry", 50);
  SplineReference* r0 = Section("R0", 50);
  SplineReference* r1 = Section("R1", 50);
  SplineReference* r2 = Section("R2", 50);
  SplineRailSwitch* sw = MakeSwitch(entry, false,
                                    {Route(r0, true, 15, "icons/left"), Route(r1, true, 0, "icons/straight"),
                                     Route(r2, false, -15, "icons/right")});
  engine::Transform* lever = engine::CreateGameObject("Lever", sw->transform())->transform();
  lever->SetPosition({3, 1, 4});
  engine::Transform* point = engine::CreateGameObject("Icon Point")->transform();
  sw->handle = lever;
  sw->iconPos = point;
  Frames(1);

  ASSERT_EQ(icons->allIcons.size(), 1u);
  EXPECT_EQ(icons->allIcons[0]->target.get(), point);
  auto* click = icons->allIcons[0]->GetComponent<UI3DC_Switch>();
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->railSwitch.get(), sw);
  Vector3 p = point->position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.y, 3.5f, 1e-5);
  EXPECT_NEAR(p.z, 4, 1e-5);

  struct Step {
    int route;
    SplineReference* rail;
    bool reverse;
    float z;
    const char* icon;
  } steps[] = {{0, r0, false, 15, "icons/left"},
               {1, r1, false, 0, "icons/straight"},
               {2, r2, true, -15, "icons/right"},
               {0, r0, false, 15, "icons/left"}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    if (i > 0) click->Click();
    EXPECT_EQ(sw->currentCondition, s.route);
    EXPECT_EQ(entry->NextSpline.get(), s.rail);
    EXPECT_EQ(entry->NextSplineReverse, s.reverse);
    EXPECT_LT(AngleTo(lever, s.z), 0.01f);
    EXPECT_EQ(sw->CurrentConditionIcon().address, s.icon);
  }
}

TEST_F(Switches, WithoutALeverTheIconPointStaysWhereTheSceneHasIt) {
  SplineReference* entry = Section("Entry", 50);
  SplineReference* a = Section("A", 50);
  SplineReference* b = Section("B", 50);
  SplineRailSwitch* sw = MakeSwitch(entry, false, {Route(a, true), Route(b, true)}, 1);
  engine::Transform* point = engine::CreateGameObject("Icon Point")->transform();
  point->SetPosition({7, 2, -1});
  sw->iconPos = point;
  Frames(1);  // and no icon registry in this scene
  EXPECT_EQ(point->position().x, 7);
  EXPECT_EQ(point->position().y, 2);
  EXPECT_EQ(entry->NextSpline.get(), b);
  sw->Switch();
  EXPECT_EQ(entry->NextSpline.get(), a);
}

// Vehicles placed by other components' start hooks must already see the
// scene's route: the links are set while the scene wakes.
TEST_F(Switches, LinksAreSetBeforeAnyStartHookRuns) {
  Write("yard.json", R"({"objects": [
    {"name": "Entry", "components": [{"type": "Ostrevan.Kestrune.SplineReference",
      "fields": {"NextSpline": {"ref": "A"}, "NextSplineReverse": true}}]},
    {"name": "A", "components": [{"type": "Ostrevan.Kestrune.SplineReference"}]},
    {"name": "B", "components": [{"type": "Ostrevan.Kestrune.SplineReference"}]},
    {"name": "Switch", "components": [{"type": "Ostrevan.Kestrune.SplineRailSwitch", "fields": {
      "railEnter": {"ref": "Entry"}, "currentCondition": 1, "handle": {"ref": "Switch/Lever"},
      "switchConditions": [{"rail": {"ref": "A"}, "railStart": true, "handleZRot": 10},
                           {"rail": {"ref": "B"}, "railStart": false, "handleZRot": 20}]}}],
     "children": [{"name": "Lever"}]}
  ]})");
  Load("yard.json");
  auto* sw = engine::FindObjectOfType<SplineRailSwitch>();
  ASSERT_NE(sw, nullptr);
  ASSERT_FALSE(sw->started());
  auto* entry = engine::FindGameObject("Entry")->GetComponent<SplineReference>();
  auto* a = engine::FindGameObject("A")->GetComponent<SplineReference>();
  auto* b = engine::FindGameObject("B")->GetComponent<SplineReference>();
  EXPECT_EQ(entry->NextSpline.get(), b);
  EXPECT_TRUE(entry->NextSplineReverse);
  EXPECT_EQ(a->PrevSpline.get(), entry);
  EXPECT_FALSE(a->PrevSplineReverse);
  EXPECT_EQ(b->NextSpline.get(), entry);
  EXPECT_TRUE(b->NextSplineReverse);
  EXPECT_LT(AngleTo(sw->handle, 20), 0.01f);

  // The start hook applies the same again.
  Frames(1);
  EXPECT_TRUE(sw->started());
  EXPECT_EQ(entry->NextSpline.get(), b);
  EXPECT_TRUE(entry->NextSplineReverse);
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(Switches, FewerThanTwoRoutesOnlyWarnWhenThrown) {
  for (int routes : {0, 1}) {
    SCOPED_TRACE(routes);
    SplineReference* entry = Section("Entry", 50);
    SplineReference* a = Section("A", 50);
    SplineReference* old = Section("Old", 50);
    entry->NextSpline = old;
    std::vector<SplineRailSwitch::SwitchCondition> list;
    if (routes == 1) list.push_back(Route(a, true));
    SplineRailSwitch* sw = MakeSwitch(entry, false, list);
    Frames(1);
    // The single route is applied at start; with none the link stays.
    EXPECT_EQ(entry->NextSpline.get(), routes == 1 ? a : old);
    log_->Clear();
    sw->Switch();
    EXPECT_EQ(Warnings("Switch Conditions are less than 2"), 1u);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(sw->currentCondition, 0);
    EXPECT_EQ(entry->NextSpline.get(), routes == 1 ? a : old);
    EXPECT_TRUE(sw->CurrentConditionIcon().empty() || routes == 1);
  }
}

TEST_F(Switches, ARouteIndexOutsideTheListLeavesTheLinksAlone) {
  for (int current : {2, 7, -1}) {
    SCOPED_TRACE(current);
    SplineReference* entry = Section("Entry", 50);
    SplineReference* a = Section("A", 50);
    SplineReference* b = Section("B", 50);
    SplineReference* old = Section("Old", 50);
    entry->NextSpline = old;
    entry->NextSplineReverse = true;
    SplineRailSwitch* sw = MakeSwitch(entry, false, {Route(a, true), Route(b, true)}, current);
    log_->Clear();
    Frames(1);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(log_->entries.back().context, "Switch (Ostrevan.Kestrune.SplineRailSwitch)");
    EXPECT_EQ(entry->NextSpline.get(), old);
    EXPECT_TRUE(entry->NextSplineReverse);
    EXPECT_TRUE(sw->CurrentConditionIcon().empty());
    // The branches still lead back onto the entry.
    EXPECT_EQ(a->PrevSpline.get(), entry);
    EXPECT_EQ(b->PrevSpline.get(), entry);
    // A throw starts the cycle again at the first route.
    sw->Switch();
    EXPECT_EQ(sw->currentCondition, 0);
    EXPECT_EQ(entry->NextSpline.get(), a);
    EXPECT_FALSE(entry->NextSplineReverse);
  }
}

TEST_F(Switches, ARouteWithoutABranchIsReportedAndSkipped) {
  SplineReference* entry = Section("Entry", 50);
  SplineReference* b = Section("B", 50);
  SplineRailSwitch* sw = MakeSwitch(entry, false, {Route(nullptr, true), Route(b, false)});
  log_->Clear();
  Frames(1);
  EXPECT_EQ(Warnings(), 1u);
  EXPECT_EQ(entry->NextSpline.get(), nullptr);  // the bogie reports the missing track
  EXPECT_EQ(b->NextSpline.get(), entry);
  sw->Switch();
  EXPECT_EQ(entry->NextSpline.get(), b);
}

}  // namespace
