// Bogies: crossing section ends through plain and reversed joins, dead
// ends, the hop limit, sampling and the drop-off after a derailment.
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

class BogieTest : public TrackTest {
 protected:
  // A bogie of its own, on no vehicle.
  SplineBogie* LooseBogie(bool forward = true) {
    auto* b = engine::CreateGameObject("Bogie")->AddComponent<SplineBogie>();
    b->directionForward = forward;
    return b;
  }
  // Sections joined end to start in a ring, each of length 0 (at the
  // origin, where the curve's sampling measures exactly 0).
  std::vector<SplineReference*> ZeroRing(int n) {
    std::vector<SplineReference*> ring;
    for (int i = 0; i < n; ++i) ring.push_back(Section("Z" + std::to_string(i), 0));
    for (int i = 0; i < n; ++i) Join(ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % n)]);
    return ring;
  }
};

// One crossing from a start distance on a section of a small network.
struct CrossingCase {
  const char* name;
  // Network: A (100 m) and B; `bLength` for B. How A and B are joined:
  enum Layout { EndToStart, EndToEnd, StartToStart, EndToEndThenC, EndToZeroToB } layout;
  float bLength;
  bool fromB;           // the bogie starts on B rather than A
  float startPos;
  bool startForward;
  const char* endSection;
  float endPos;
  bool endForward;
};
// Test names and failure messages show the case, not its bytes.
void PrintTo(const CrossingCase& c, std::ostream* os) {
  *os << c.name << " (from " << (c.fromB ? "B" : "A") << " at " << c.startPos << " m to " << c.endSection << " at "
      << c.endPos << " m)";
}

class CrossingTable : public BogieTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingTable, LandsWhereTheLinksLead) {
  const CrossingCase& c = GetParam();
  SplineReference* a = Section("A", 100);
  SplineReference* b = Section("B", c.bLength, {0, 0, 500});
  switch (c.layout) {
    case CrossingCase::EndToStart:
      Join(a, b);
      break;
    case CrossingCase::EndToEnd:
      Join(a, b, true);
      break;
    case CrossingCase::StartToStart:
      // B's start meets A's start.
      b->PrevSpline = a;
      b->PrevSplineReverse = true;
      a->PrevSpline = b;
      a->PrevSplineReverse = true;
      break;
    case CrossingCase::EndToEndThenC: {
      Join(a, b, true);
      SplineReference* cc = Section("C", 50, {0, 0, 900});
      b->NextSpline = cc;  // scene data that leads on from B's end
      b->NextSplineReverse = false;
      break;
    }
    case CrossingCase::EndToZeroToB: {
      SplineReference* z = Section("Z", 0);
      Join(a, z);
      Join(z, b);
      break;
    }
  }
  SplineBogie* bogie = LooseBogie(c.startForward);
  SplineReference* start = c.fromB ? b : a;
  bogie->SetupBogie(start, start->Length, c.startPos);

  ASSERT_TRUE(bogie->attachedSpline);
  EXPECT_EQ(bogie->attachedSpline->name(), c.endSection);
  EXPECT_FLOAT_EQ(bogie->pos, c.endPos);
  EXPECT_EQ(bogie->directionForward, c.endForward);
  EXPECT_FLOAT_EQ(bogie->splineLength, bogie->attachedSpline->Length);
  EXPECT_FALSE(log_->Contains("pos out of range"));
}

INSTANTIATE_TEST_SUITE_P(
    Joins, CrossingTable,
    ::testing::Values(
        CrossingCase{"ForwardPlain", CrossingCase::EndToStart, 200, false, 110, true, "B", 10, true},
        CrossingCase{"ForwardPlainTwoSections", CrossingCase::EndToStart, 200, false, 100, true, "A", 100, true},
        CrossingCase{"BackwardPlain", CrossingCase::EndToStart, 200, true, -10, true, "A", 90, true},
        CrossingCase{"StartIsOnTheSection", CrossingCase::EndToStart, 200, true, 0, false, "B", 0, false},
        CrossingCase{"ForwardReversedMirrors", CrossingCase::EndToEnd, 200, false, 110, true, "B", 190, false},
        CrossingCase{"ForwardReversedFromBackwardFacing", CrossingCase::EndToEnd, 200, false, 104, false, "B", 196,
                     true},
        CrossingCase{"BackFromBAcrossReversedEnd", CrossingCase::EndToEnd, 200, true, 230, false, "A", 70, true},
        CrossingCase{"BackwardReversedMirrors", CrossingCase::StartToStart, 200, true, -10, true, "A", 10, false},
        // The mirror needs the landing point strictly inside the neighbour.
        CrossingCase{"OvershootToFarEndNotMirrored", CrossingCase::EndToEnd, 20, false, 120, true, "B", 20, true},
        CrossingCase{"OvershootLongerThanNeighbourNotMirrored", CrossingCase::EndToEndThenC, 20, false, 130, true,
                     "C", 10, true},
        CrossingCase{"HopsThroughZeroLengthSection", CrossingCase::EndToZeroToB, 200, false, 110, true, "B", 10,
                     true}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST_F(BogieTest, RunningForwardOffAReversedJoinKeepsMovingAwayFromIt) {
  SplineReference* a = Section("A", 100);
  SplineReference* b = Section("B", 200, {0, 0, 300}, {0, 0, -1});  // B's end meets A's end
  Join(a, b, true);
  SplineBogie* bogie = LooseBogie();
  bogie->velocity = 10;
  bogie->SetupBogie(a, 100, 95);
  Frames(1, 1.0f);  // deltaTime 1 s from here on
  bogie->CalculatePositionOnSpline();
  EXPECT_EQ(bogie->attachedSpline.get(), b);
  EXPECT_FLOAT_EQ(bogie->pos, 195);
  EXPECT_FALSE(bogie->directionForward);
  bogie->CalculatePositionOnSpline();
  EXPECT_FLOAT_EQ(bogie->pos, 185);
  bogie->SetBogiePosition();
  // In the world it went on the way it was going.
  EXPECT_NEAR(bogie->position.z, 115, 1e-3);
  EXPECT_NEAR(bogie->transform()->forward().z, 1, 1e-4);
}

TEST_F(BogieTest, ADeadEndAsksForOutOfTrackAndKeepsTheDistanceBeyondTheEnd) {
  SplineReference* line = Section("Line", 100);
  SplineRailwayVehicle* v = Vehicle("Car");
  v->TrainDerailer->activateDelay = 1;
  v->velocity = 5;
  v->SetupSRV(line, 95, false);  // front bogie at 102 m
  Frames(30);                    // 0.5 s, the derailer not armed yet
  EXPECT_TRUE(v->enabled());
  EXPECT_FALSE(v->TrainDerailer->Derailed);
  EXPECT_EQ(v->bogieF->attachedSpline.get(), line);
  EXPECT_GT(v->bogieF->pos, 104);  // waits beyond the end
  Frames(40);
  EXPECT_TRUE(v->TrainDerailer->Derailed);
  EXPECT_EQ(v->TrainDerailer->reason(), "Out Of Track");
  EXPECT_FALSE(v->enabled());
}

TEST_F(BogieTest, PlacementBeforeStartAlreadyKnowsTheVehicle) {
  SplineReference* line = Section("Line", 100);
  SplineRailwayVehicle* v = Vehicle("Car");
  // No frame yet: the bogies have woken but not started.
  EXPECT_EQ(v->bogieF->parentSRV.get(), v);
  EXPECT_EQ(v->bogieB->parentSRV.get(), v);
  v->SetupSRV(line, 50, false);
  EXPECT_EQ(v->bogieF->parentSRV.get(), v);
}

TEST_F(BogieTest, ADerailmentRequestFindsAVehicleAddedAfterTheBogieWoke) {
  SplineReference* line = Section("Line", 100);
  engine::GameObject* body = engine::CreateGameObject("Late");
  auto* bogie = engine::CreateGameObject("BogieF", body->transform())->AddComponent<SplineBogie>();
  bogie->directionForward = true;
  EXPECT_FALSE(bogie->parentSRV);
  auto* v = body->AddComponent<SplineRailwayVehicle>();
  bogie->SetupBogie(line, 100, 120);
  EXPECT_EQ(bogie->parentSRV.get(), v);
  EXPECT_FLOAT_EQ(bogie->pos, 120);
}

TEST_F(BogieTest, ARingOfZeroLengthSectionsStopsAfterElevenHops) {
  struct Case {
    float start;
    const char* error;
  };
  for (const Case& c : {Case{5, "pos out of range from > 0 | pos = 5"}, Case{-5, "pos out of range from < 0 | pos = -5"}}) {
    SCOPED_TRACE(c.error);
    log_->Clear();
    std::vector<SplineReference*> ring = ZeroRing(3);
    ASSERT_EQ(ring[0]->Length, 0);
    SplineBogie* bogie = LooseBogie();
    bogie->SetupBogie(ring[0], 0, c.start);
    EXPECT_EQ(log_->Count(c.error), 1u);
    for (const auto& e : log_->entries)
      if (e.message == c.error) {
        EXPECT_EQ(e.level, engine::LogLevel::Error);
      }
    // Eleven hops round a ring of three from Z0.
    const size_t expected = c.start > 0 ? 11 % 3 : (3 - 11 % 3) % 3;
    EXPECT_EQ(bogie->attachedSpline.get(), ring[expected]);
    EXPECT_FLOAT_EQ(bogie->pos, c.start);
    // Sampling a section of length 0 gives its one point, not a NaN.
    bogie->SetBogiePosition();
    EXPECT_TRUE(std::isfinite(bogie->position.x) && std::isfinite(bogie->position.y) &&
                std::isfinite(bogie->position.z));
    EXPECT_EQ(bogie->position.z, 0);
  }
}

TEST_F(BogieTest, SamplesItsDistanceAndFacesAlongItsDirection) {
  SplineReference* line = Section("Line", 100, {10, 0, 0}, {1, 0, 0});
  for (bool forward : {true, false}) {
    SplineBogie* bogie = LooseBogie(forward);
    bogie->SetupBogie(line, line->Length, 25);
    bogie->SetBogiePosition();
    EXPECT_NEAR(bogie->position.x, 35, 1e-3);
    const engine::Vector3 f = bogie->transform()->forward();
    EXPECT_NEAR(f.x, forward ? 1 : -1, 1e-4);
    EXPECT_NEAR(bogie->transform()->up().y, 1, 1e-4);
  }
}

TEST_F(BogieTest, DropsOffTheBodyOneSecondAfterTheDerailment) {
  SplineRailwayVehicle* v = Vehicle("Car");
  engine::Transform* bodyT = v->transform();
  bodyT->SetPosition({3, 1, 4});
  SplineBogie* bogie = v->bogieF;
  bogie->transform()->SetLocalPosition({0, -0.5f, 7});
  auto* collider = bogie->gameObject()->AddComponent<engine::BoxCollider>();
  collider->SetEnabled(false);
  auto* rb = bogie->gameObject()->AddComponent<engine::Rigidbody>();
  rb->constraints = engine::RigidbodyConstraints::FreezeAll;
  bogie->derailedCollider = collider;
  bogie->derailRB = rb;
  auto* bodyRB = v->gameObject()->AddComponent<engine::Rigidbody>();
  bodyRB->velocity = {1, 2, 3};
  v->SetEnabled(false);  // as the derailer leaves it

  Frames(1);
  bogie->DerailBogie(bodyRB);
  Frames(55);
  EXPECT_EQ(bogie->transform()->parent(), bodyT);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints::FreezeAll);

  // Checked in the frame it drops: from the next fixed step on the
  // dynamics carry it (and gravity pulls it).
  for (int i = 0; i < 10 && bogie->transform()->parent(); ++i) Frames(1);
  EXPECT_EQ(bogie->transform()->parent(), nullptr);
  EXPECT_NEAR(bogie->transform()->position().x, 3, 1e-4);
  EXPECT_NEAR(bogie->transform()->position().y, 0.5f, 1e-4);
  EXPECT_NEAR(bogie->transform()->position().z, 11, 1e-4);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints::None);
  EXPECT_FLOAT_EQ(rb->velocity.x, 1);
  EXPECT_FLOAT_EQ(rb->velocity.y, 2);
  EXPECT_FLOAT_EQ(rb->velocity.z, 3);
}

}  // namespace
}  // namespace tracktest
