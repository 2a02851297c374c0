// Track sections: measuring, sampling, the editor's speed limit, builder
// icons, and the track pieces' mesh profiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driving/ui3dc_train_builder.h"
#include "driving/ui_3d_icons_manager.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "track/railway_piece.h"
#include "track_fixture.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector3;

// Builds track sections and pieces by code and checks what they compute: length, sampled poses,
// speed limit, builder icons and the meshes of a chosen profile. Section fields are set while the
// object is inactive, or before the first frame, because waking measures the spline and the first
// frame decides about the icon. Measuring, sampling and the speed limit are direct calls that need
// no frame. Failures are expected to show as log entries with the old values kept, so tests clear
// the log just before the step whose entries they count.
class Sections : public tracktest::TrackTest {
 protected:
  // The yaw is local to the parent while the position is in world space. For a nested piece the
  // two therefore refer to different frames.
  static RailwayPiece* Piece(engine::Transform* parent, const std::string& name, Vector3 worldPos,
                            float yaw) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    go->transform()->SetPosition(worldPos);
    return go->AddComponent<RailwayPiece>();
  }
  size_t CountLevel(engine::LogLevel level) const {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == level;
    return n;
  }
};

TEST_F(Sections, WakeMeasuresTheSplineAndCalculateLengthMeasuresAgain) {
  engine::GameObject* go = engine::CreateGameObject("Main Line");
  auto* spline = go->AddComponent<engine::SplineContainer>();
  spline->knots = engine::SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 100}});
  // Fields set before the component wakes, as a scene load does it.
  go->SetActive(false);
  auto* section = go->AddComponent<SplineReference>();
  section->trackSpline = spline;
  go->SetActive(true);
  EXPECT_NEAR(section->Length, 100, 1e-2);

  spline->knots = engine::SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 40}});
  // The knots were replaced in place, so the spline is told of it before it is measured again;
  // both the return value and `Length` must then follow.
  spline->Invalidate();
  EXPECT_NEAR(section->CalculateLength(), 40, 1e-2);
  EXPECT_NEAR(section->Length, 40, 1e-2);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(Sections, AFailedMeasurementKeepsTheLengthAndLogsTheSection) {
  struct Case {
    const char* name;
    int knots;  // -1: no spline at all
  } cases[] = {{"no spline", -1}, {"single knot", 1}, {"no knots", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineReference* section = Section("Siding", 10);
    if (c.knots < 0) {
      section->trackSpline = nullptr;
    } else {
      // Cuts the valid 10 m spline down to one knot or none, neither of which leaves a curve to
      // measure.
      section->trackSpline->knots.resize(static_cast<size_t>(c.knots));
      section->trackSpline->Invalidate();
    }
    // A value the section never measured, as it was built 10 long. Getting 42 back proves that the
    // old length was kept and not computed again or zeroed.
    section->Length = 42;
    log_->Clear();
    EXPECT_EQ(section->CalculateLength(), 42);
    EXPECT_EQ(section->Length, 42);
    ASSERT_EQ(log_->entries.size(), 1u);
    EXPECT_EQ(log_->entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log_->entries[0].context, "Siding (Ostrevan.Kestrune.SplineReference)");
  }
}

TEST_F(Sections, SamplesFollowTheSplineAndClampTheFraction) {
  SplineReference* section = Section("East", 100, {5, 0, 0}, {1, 0, 0});
  struct Case {
    float t;
    // The track starts at x = 5 and runs 100 along x, so x = 5 + 100 t: 0.25 gives 30. The
    // fraction 1.5 is held at 1 and gives 105, and -0.5 is held at 0 and gives 5.
    float x;
  } cases[] = {{0, 5}, {0.25f, 30}, {1, 105}, {1.5f, 105}, {-0.5f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    Vector3 p;
    engine::Quaternion q;
    section->GetPositionAndRotation(c.t, p, q);
    EXPECT_NEAR(p.x, c.x, 1e-2);
    EXPECT_NEAR(p.z, 0, 1e-3);
    // The pose turns the local forward axis onto the direction of travel, here +x, and must keep
    // up pointing up.
    Vector3 facing = q * Vector3::forward();
    EXPECT_NEAR(facing.x, 1, 1e-3);  // along growing fraction
    EXPECT_NEAR((q * Vector3::up()).y, 1, 1e-3);
    Vector3 only = section->GetPositionOnSpline(c.t);
    EXPECT_NEAR(only.x, p.x, 1e-4);
  }
}

// A search hint only saves work: stepped forward and back along a curve,
// across the ends and from stale or wild hints, every sample is the one an
// unhinted search gives, to the bit.
TEST_F(Sections, AHintedSampleIsTheSampleWithoutHint) {
  engine::GameObject* go = engine::CreateGameObject("Bend");
  go->SetActive(false);
  auto* spline = go->AddComponent<engine::SplineContainer>();
  spline->knots = engine::SplineContainer::ThroughPoints({{0, 0, 0}, {0, 1, 40}, {30, 0, 70}, {80, 2, 80}});
  auto* section = go->AddComponent<SplineReference>();
  section->trackSpline = spline;
  go->SetActive(true);
  // Compares bytes and not values within a tolerance, so even a last-digit difference between the
  // two searches fails. The hint is taken by reference, so each call starts from whatever the
  // previous one left in it.
  auto same = [&](float t, size_t& hint) {
    Vector3 p, ph;
    engine::Quaternion q, qh;
    section->GetPositionAndRotation(t, p, q);
    section->GetPositionAndRotation(t, ph, qh, &hint);
    return std::memcmp(&p, &ph, sizeof p) == 0 && std::memcmp(&q, &qh, sizeof q) == 0;
  };
  size_t hint = 0;
  for (int i = -20; i <= 1020; ++i) ASSERT_TRUE(same(static_cast<float>(i) / 1000, hint)) << i;
  // Goes back in steps of 0.007 instead of 0.001, so the hint is further off each time and lies
  // ahead of the sample.
  for (int i = 1020; i >= -20; i -= 7) ASSERT_TRUE(same(static_cast<float>(i) / 1000, hint)) << i;
  for (size_t wild : {size_t{0}, size_t{1}, size_t{5}, size_t{71}, size_t{72}, size_t{1000}, SIZE_MAX - 1})
    for (float t : {0.0f, 0.3f, 0.999f, 1.0f}) {
      // A fresh copy for every fraction; otherwise only the first sample would start from the wild
      // hint.
      size_t h = wild;
      ASSERT_TRUE(same(t, h)) << wild << " " << t;
    }
}

TEST_F(Sections, SpeedLimitFromTheCurvatureOfConsecutivePieces) {
  struct P {
    Vector3 pos;
    float yaw;
  };
  struct Case {
    const char* name;
    std::vector<P> pieces;
    // The values agree with sqrt(d / (2 sin(a / 2))), held between 5 and 60, for pieces d apart
    // whose yaws differ by a. For 2 degrees over 10 m the radius is 10 / 0.0349 = 286.5 and its
    // root 16.93. For 30 degrees over 2 m the root is 1.97, raised to 5, and for half a degree
    // over 50 m it is 75.7, lowered to 60.
    float expected;
  } cases[] = {
      {"no pieces", {}, 60},
      {"one piece", {{{0, 0, 0}, 30}}, 60},
      {"straight pair never lowers the limit", {{{0, 0, 0}, 45}, {{0, 0, 10}, 45}}, 60},
      {"yaws 350 and 10 are 20 degrees apart", {{{0, 0, 0}, 350}, {{0, 0, 10}, 10}}, 5.36599f},
      {"yaws 10 and 350", {{{0, 0, 0}, 10}, {{0, 0, 10}, 350}}, 5.36599f},
      {"2 degrees over 10 m", {{{0, 0, 0}, 0}, {{0, 0, 10}, 2}}, 16.92612f},
      {"tight curve raised to the minimum", {{{0, 0, 0}, 0}, {{0, 0, 2}, 30}}, 5},
      {"gentle curve held at the maximum", {{{0, 0, 0}, 0}, {{0, 0, 50}, 0.5f}}, 60},
      {"lowest pair wins", {{{0, 0, 0}, 0}, {{0, 0, 10}, 2}, {{0, 0, 30}, 12}}, 10.71154f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineReference* section = Section("Curve", 100);
    for (size_t i = 0; i < c.pieces.size(); ++i)
      Piece(section->transform(), "Piece " + std::to_string(i), c.pieces[i].pos, c.pieces[i].yaw);
    // Lies outside the range of 5 to 60, so the call has to write the limit itself, even for a
    // section with no pieces.
    section->speedLimit = -1;
    section->CalculateMaxSpeed();
    EXPECT_NEAR(section->speedLimit, c.expected, 1e-3);
  }
}

TEST_F(Sections, SpeedLimitWalksThePiecesDepthFirstAndSkipsInactiveOnes) {
  SplineReference* section = Section("Yard", 100);
  engine::Transform* root = section->transform();
  // The section's own piece comes first.
  section->gameObject()->AddComponent<RailwayPiece>();
  RailwayPiece* b = Piece(root, "B", {0, 0, 10}, 2);
  RailwayPiece* e = Piece(root, "E", {0, 0, 11}, 90);  // would give the minimum
  e->gameObject()->SetActive(false);
  // Created before C, yet it must be visited after it. Taken straight after B it would make a pair
  // of 10 degrees over 50 m, about 16.94, and the lowest pair would be 16.93 instead of 10.71.
  Piece(root, "D", {0, 0, 60}, 12);
  // C is B's child: it follows B before B's later siblings.
  RailwayPiece* c = Piece(b->transform(), "C", {0, 0, 30}, 0);
  // The expected limit rests on local yaws: C's 12 against B's 2 is 10 degrees over 20 m, or
  // 10.71. In world space C faces 14 degrees, and 12 degrees over 20 m would give about 9.78.
  c->transform()->SetLocalEulerAngles({0, 12, 0});
  c->transform()->SetPosition({0, 0, 30});
  // Own, B, C, D: pairs of 16.93, 10.71 and a straight one.
  section->CalculateMaxSpeed();
  EXPECT_NEAR(section->speedLimit, 10.71154f, 1e-3);
}

TEST_F(Sections, BuilderIconOnlyForABuilderPosition) {
  auto* icons = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
  struct Case {
    float pos;
    // Zero means that the section has no builder position. A negative one still counts as a
    // position and gets its icon.
    bool icon;
  } cases[] = {{0, false}, {12.5f, true}, {-3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    // Sections of earlier cases stay in the scene, so the list is emptied to count just the icon
    // of this case's section.
    icons->allIcons.clear();
    SplineReference* section = Section("Builder Track", 100);
    // Has to be set before the frame below, in which the new section starts and registers its
    // icon.
    section->trainBuilderPos = c.pos;
    Frames(1);
    ASSERT_EQ(icons->allIcons.size(), c.icon ? 1u : 0u);
    if (!c.icon) continue;
    auto* click = icons->allIcons[0]->GetComponent<UI3DC_TrainBuilder>();
    ASSERT_NE(click, nullptr);
    // The icon carries the section and the position, so a click on it knows where to build.
    EXPECT_EQ(click->rail.get(), section);
    EXPECT_EQ(click->pos, c.pos);
  }
}

// A section without length has nowhere to put the icon (its place is a
// fraction of the length) and no room for a train: it is left out, once
// said.
TEST_F(Sections, ABuilderSectionWithoutLengthGetsNoIcon) {
  auto* icons = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
  SplineReference* section = Section("Builder Track", 0);
  ASSERT_EQ(section->Length, 0);
  section->trainBuilderPos = 20;
  // Cleared after the set-up, so the one entry counted below comes from the frame in which the
  // section starts.
  log_->Clear();
  Frames(1);
  EXPECT_TRUE(icons->allIcons.empty());
  ASSERT_EQ(log_->entries.size(), 1u);
  EXPECT_EQ(log_->entries[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log_->entries[0].context, "Builder Track (Ostrevan.Kestrune.SplineReference)");
}

TEST_F(Sections, BuilderPositionWithoutAnIconRegistryIsQuiet) {
  SplineReference* section = Section("Builder Track", 100);
  section->trainBuilderPos = 20;
  log_->Clear();
  Frames(2);
  // Shows that the section really started, so the empty log is not just the result of nothing
  // having run.
  EXPECT_TRUE(section->started());
  EXPECT_TRUE(log_->entries.empty());
}

TEST_F(Sections, ApplyProfileCopiesMeshesAndSkipsWhatTheDataLacks) {
  struct Case {
    const char* name;
    int selected;
    std::vector<std::vector<std::string>> profiles;
    // Puts a null entry between the two filters. Meshes are matched by list position, so the null
    // uses up "a1" and the second filter gets "a2".
    bool missingFilter;
    std::vector<std::string> expected;  // the filters' meshes afterwards
    // A warning is due when the index selects no profile or a filter has no mesh to take. Surplus
    // meshes and null filters pass silently.
    bool warns;
  } cases[] = {
      {"second profile", 1, {{"a0", "a1"}, {"b0", "b1"}}, false, {"b0", "b1"}, false},
      {"more meshes than filters", 0, {{"a0", "a1", "a2"}}, false, {"a0", "a1"}, false},
      {"index past the list", 2, {{"a0", "a1"}, {"b0", "b1"}}, false, {"old0", "old1"}, true},
      {"negative index", -1, {{"a0", "a1"}}, false, {"old0", "old1"}, true},
      {"no profiles", 0, {}, false, {"old0", "old1"}, true},
      {"fewer meshes than filters", 0, {{"a0"}}, false, {"a0", "old1"}, true},
      {"absent mesh filter", 0, {{"a0", "a1", "a2"}}, true, {"a0", "a2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* piece = engine::CreateGameObject("Piece")->AddComponent<RailwayPiece>();
    std::vector<engine::MeshFilter*> filters;
    for (int i = 0; i < 2; ++i) {
      auto* f = engine::CreateGameObject("Mesh", piece->transform())->AddComponent<engine::MeshFilter>();
      // Marks the mesh from before the call, so a filter that was left alone can be told from one
      // that was given a profile's mesh.
      f->mesh.address = "old" + std::to_string(i);
      filters.push_back(f);
    }
    piece->meshFilters.emplace_back(filters[0]);
    if (c.missingFilter) piece->meshFilters.emplace_back(nullptr);
    piece->meshFilters.emplace_back(filters[1]);
    for (auto& names : c.profiles) {
      RailwayPiece::RailwayPieceProfile p;
      for (auto& n : names) p.meshes.push_back({n});
      piece->profileList.push_back(p);
    }
    piece->selectedProfile = c.selected;
    log_->Clear();
    piece->ApplyProfile();
    EXPECT_EQ(filters[0]->mesh.address, c.expected[0]);
    EXPECT_EQ(filters[1]->mesh.address, c.expected[1]);
    EXPECT_EQ(CountLevel(engine::LogLevel::Warning), c.warns ? 1u : 0u);
  }
}

}  // namespace
