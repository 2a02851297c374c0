// The rail vehicle: placement on the network, the per-frame move with its
// roll and slope, derived driving values, wheel slip, fuel, lead engines,
// the bogie gap check and one step of the direction pass.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "driving/ui_3d_icons_manager.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

// NaN compares unequal to everything, itself included, so a row holding it has to be recognised
// with std::isnan and not with ==.
constexpr float kNoCheck = std::numeric_limits<float>::quiet_NaN();

// The difference of two angles in degrees, folded into -180..180.
float AngleDiff(float a, float b) {
  // fmod keeps the sign of its first operand and its result lies strictly between -360 and 360, so
  // one correction by a full turn is enough. For example 350 against -20 gives 370, then 10, and
  // 10 against 350 gives -340, then 20.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

class VehicleTest : public TrackTest {
 protected:
  // A straight level section along z whose curve is rolled by `roll`
  // degrees over its whole length.
  SplineReference* RolledSection(const std::string& name, float length, float startZ, float roll) {
    engine::GameObject* go = engine::CreateGameObject(name);
    // The object stays inactive until its spline has knots and rolls and the section points at it,
    // so activation finds the section fully set up. Activating earlier would show it a section
    // without a spline.
    go->SetActive(false);
    auto* spline = go->AddComponent<engine::SplineContainer>();
    spline->knots = engine::SplineContainer::ThroughPoints({{0, 0, startZ}, {0, 0, startZ + length}});
    for (auto& knot : spline->knots) knot.roll = roll;
    auto* section = go->AddComponent<SplineReference>();
    section->trackSpline = spline;
    go->SetActive(true);
    return section;
  }
};

// ---------------------------------------------------------------- placement

struct PlacementCase {
  // One row of the placement table. The expected positions are metres along the section each bogie
  // ends up on, counted from that section's own start, so on a reversed neighbour they run against
  // world z.
  const char* name;
  enum Layout { PrevThenThis, ThisThenNext, ReversedNext, ReversedPrev, Single } layout;
  // Metres from the start of section S, whatever the layout. A negative value lies before S and a
  // value above its length lies beyond it, which makes the placement walk to a neighbour.
  float physicalPos;
  bool reverse;
  const char* centre;  // `rail` after placement
  const char* frontSection;
  float frontPos;
  // Facing relative to the section the bogie is on, not to the world. The same world facing is
  // true on S and false on a neighbour that runs the other way.
  bool frontForward;
  const char* backSection;
  float backPos;
  bool backForward;
  float frontZ;  // world z of the sampled positions (NaN: not checked)
  float backZ;
};
// Test names and failure messages show the case, not its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name << " (at " << c.physicalPos << " m" << (c.reverse ? ", reversed" : "") << ", centre on " << c.centre
      << ")";
}

class PlacementTable : public VehicleTest, public ::testing::WithParamInterface<PlacementCase> {};

// Builds the layout, places the vehicle relative to S, then checks the section found for the
// centre and for each bogie separately, since a bogie may cross a joint that the centre has not
// crossed.
TEST_P(PlacementTable, PutsTheBogiesWhereTheCentreLies) {
  const PlacementCase& c = GetParam();
  SplineReference* on = nullptr;
  switch (c.layout) {
    case PlacementCase::PrevThenThis: {
      SplineReference* p = Section("P", 100);
      on = Section("S", 200, {0, 0, 100});
      Join(p, on);
      break;
    }
    case PlacementCase::ThisThenNext: {
      on = Section("S", 100);
      Join(on, Section("N", 200, {0, 0, 100}));
      break;
    }
    case PlacementCase::ReversedNext: {
      // With this N, position p lies at world z 300 - p. A centre 30 m past the end of S is
      // therefore at 200 - 30 = 170 on N, which is z 130.
      on = Section("S", 100);
      // N runs back from z 300 to S's end at z 100.
      Join(on, Section("N", 200, {0, 0, 300}, {0, 0, -1}), true);
      break;
    }
    case PlacementCase::ReversedPrev: {
      // P runs from S's start at z 50 back to z 0: the two starts meet.
      SplineReference* p = Section("P", 50, {0, 0, 50}, {0, 0, -1});
      on = Section("S", 100, {0, 0, 50});
      // Both sections name each other as the previous one, and both links carry the reverse flag,
      // because two starts meet here. Setting one side alone would leave the walk back from the
      // other without a link.
      on->PrevSpline = p;
      on->PrevSplineReverse = true;
      p->PrevSpline = on;
      p->PrevSplineReverse = true;
      break;
    }
    case PlacementCase::Single:
      on = Section("S", 100);
      break;
  }
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(on, c.physicalPos, c.reverse);

  // A fatal check, because the next line reads the name through rail.
  ASSERT_TRUE(v->rail);
  EXPECT_EQ(v->rail->name(), c.centre);
  SplineBogie* f = v->bogieF;
  SplineBogie* b = v->bogieB;
  EXPECT_EQ(f->attachedSpline->name(), c.frontSection);
  EXPECT_FLOAT_EQ(f->pos, c.frontPos);
  EXPECT_EQ(f->directionForward, c.frontForward);
  EXPECT_EQ(b->attachedSpline->name(), c.backSection);
  EXPECT_FLOAT_EQ(b->pos, c.backPos);
  EXPECT_EQ(b->directionForward, c.backForward);
  // One test guards both world positions, so a row that leaves out frontZ leaves out backZ too.
  if (!std::isnan(c.frontZ)) {
    EXPECT_NEAR(f->position.z, c.frontZ, 1e-3);
    EXPECT_NEAR(b->position.z, c.backZ, 1e-3);
  }
  // The walk must end because it arrived or ran out of links, including in the dead end rows, and
  // not because it was cut off.
  EXPECT_FALSE(log_->Contains("hop limit"));
}

// The bogies sit 7 m either side of the centre. At -30 the centre moves to 100 - 30 = 70 on P,
// giving 77 and 63. At 102 with N reversed, the centre is at 198 on N and the front bogie at 191,
// but the back bogie would be at 205, 5 m past N's end, so it returns to S at 100 - 5 = 95 and
// faces forward there. Reversing the vehicle on a reversed section turns the facing twice, hence
// true.
INSTANTIATE_TEST_SUITE_P(
    Walks, PlacementTable,
    ::testing::Values(
        PlacementCase{"BackOntoThePreviousSection", PlacementCase::PrevThenThis, -30, false, "P", "P", 77, true, "P",
                      63, true, 77, 63},
        PlacementCase{"OnOntoTheNextSection", PlacementCase::ThisThenNext, 130, false, "N", "N", 37, true, "N", 23,
                      true, 137, 123},
        PlacementCase{"ThroughAReversedEnd", PlacementCase::ReversedNext, 130, false, "N", "N", 163, false, "N", 177,
                      false, 137, 123},
        PlacementCase{"ThroughAReversedStart", PlacementCase::ReversedPrev, -20, false, "P", "P", 13, false, "P", 27,
                      false, 37, 23},
        PlacementCase{"ReversedInvertsTheFacing", PlacementCase::Single, 50, true, "S", "S", 43, false, "S", 57, false,
                      43, 57},
        PlacementCase{"ReversedThroughAReversedEnd", PlacementCase::ReversedNext, 130, true, "N", "N", 177, true, "N",
                      163, true, 123, 137},
        PlacementCase{"CentreAtAReversedEndBogiesEitherSide", PlacementCase::ReversedNext, 102, false, "N", "N", 191,
                      false, "S", 95, true, 109, 95},
        // Without the link the walk needs, the vehicle stays on the last
        // section reached; its bogies' crossing reports the dead end.
        PlacementCase{"DeadEndBehind", PlacementCase::Single, -30, false, "S", "S", -23, true, "S", -37, true,
                      kNoCheck, kNoCheck},
        PlacementCase{"DeadEndAhead", PlacementCase::Single, 130, false, "S", "S", 137, true, "S", 123, true, kNoCheck,
                      kNoCheck}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Pins that the reverse flag does two separate things: it chooses which side of the centre each
// bogie goes to, afresh on each call, and it flips the facing left by earlier calls.
TEST_F(VehicleTest, ReplacementWithoutReverseKeepsTheFacing) {
  SplineReference* line = Section("Line", 200);
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(line, 100, true);
  EXPECT_FLOAT_EQ(v->bogieF->pos, 93);
  // The bogies' places follow the flag alone; their facing is only ever
  // turned by it.
  v->SetupSRV(line, 120, false);
  EXPECT_FALSE(v->bogieF->directionForward);
  EXPECT_FALSE(v->bogieB->directionForward);
  EXPECT_FLOAT_EQ(v->bogieF->pos, 127);
  EXPECT_FLOAT_EQ(v->bogieB->pos, 113);
  // The second call with true turns the facing back to forward, while the front bogie again goes
  // behind the centre at 120 - 7 = 113. Placing twice with true is therefore not the same as
  // placing once.
  v->SetupSRV(line, 120, true);
  EXPECT_TRUE(v->bogieF->directionForward);
  EXPECT_TRUE(v->bogieB->directionForward);
  EXPECT_FLOAT_EQ(v->bogieF->pos, 113);
}

TEST_F(VehicleTest, ADerailedVehicleIsNotPlaced) {
  SplineReference* line = Section("Line", 200);
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(line, 100, false);
  // Disabling the component is how the test puts the vehicle in the derailed state. The later call
  // must change neither position nor facing, so the front bogie stays at 100 + 7.
  v->SetEnabled(false);
  v->SetupSRV(line, 50, true);
  EXPECT_FLOAT_EQ(v->bogieF->pos, 107);
  EXPECT_TRUE(v->bogieF->directionForward);
}

// Crossing a section of length 0 takes nothing off the remaining distance, so without a limit on
// hops the walk would go round forever. The logged position is still the 5 that was passed in.
TEST_F(VehicleTest, PlacementRoundARingOfZeroLengthSectionsGivesUp) {
  std::vector<SplineReference*> ring;
  for (int i = 0; i < 3; ++i) ring.push_back(Section("Z" + std::to_string(i), 0));
  // The modulo joins the last section back to the first and closes the ring.
  for (int i = 0; i < 3; ++i) Join(ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % 3)]);
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(ring[0], 5, false);
  EXPECT_EQ(log_->Count("SetupSRV hop limit reached walking on | pos = 5"), 1u);
  // After n hops from ring[0] the walk stands on ring[n % 3], so 11 hops end on ring[2]. Changing
  // the hop limit can move this expectation.
  EXPECT_EQ(v->rail.get(), ring[11 % 3]);
  // Every sample stays finite on sections of length 0.
  EXPECT_TRUE(std::isfinite(v->bogieF->position.z));
  EXPECT_TRUE(std::isfinite(v->bogieB->position.z));

  // Emptied so that the next count covers the backward walk alone.
  log_->Clear();
  v->SetupSRV(ring[0], -5, false);
  EXPECT_EQ(log_->Count("SetupSRV hop limit reached walking back | pos = -5"), 1u);
}

// The centre lands at 1500 - 10 = 1490 on P. That is a valid place, so the message is
// informational and the bogies still go to 1497 and 1483.
TEST_F(VehicleTest, AStepBackOntoAVeryLongSectionIsLoggedButPlaced) {
  SplineReference* p = Section("P", 1500);
  SplineReference* s = Section("S", 100, {0, 0, 1500});
  Join(p, s);
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(s, -10, false);
  ASSERT_EQ(log_->Count("_physicalPos out of range"), 1u);
  for (const auto& e : log_->entries)
    if (e.message == "_physicalPos out of range") {
      EXPECT_EQ(e.level, engine::LogLevel::Info);
    }
  EXPECT_EQ(v->rail.get(), p);
  EXPECT_FLOAT_EQ(v->bogieF->pos, 1497);
  EXPECT_FLOAT_EQ(v->bogieB->pos, 1483);
}

TEST_F(VehicleTest, MissingSceneDataIsReportedNotFollowed) {
  SplineReference* line = Section("Line", 100);
  // Added directly instead of through the Vehicle helper, so this vehicle has no bogies.
  auto* bare = engine::CreateGameObject("Bare")->AddComponent<SplineRailwayVehicle>();
  bare->SetupSRV(line, 50, false);
  EXPECT_TRUE(log_->Contains("SetupSRV needs a section and both bogies"));
  EXPECT_FALSE(bare->rail);
  SplineRailwayVehicle* v = Vehicle("Car");
  // The next call must log the same text again. Without the clear, the message from the bare
  // vehicle would satisfy the check.
  log_->Clear();
  v->SetupSRV(nullptr, 50, false);
  EXPECT_TRUE(log_->Contains("SetupSRV needs a section and both bogies"));
  // Unplaced vehicles and vehicles without bogies run their frames quietly.
  v->TrainDerailer = nullptr;
  // A nonzero velocity makes the frames attempt a move, which is where an absent section or bogie
  // would be followed.
  bare->velocity = v->velocity = 3;
  Frames(3);
  EXPECT_EQ(v->slope, 0);
}

// ----------------------------------------------------------- per-frame move

TEST_F(VehicleTest, MovesBothBogiesByTheOwnFrameVelocity) {
  // The two flags are independent: placedReversed turns the vehicle on the track, while
  // reverseVelocity says that it faces against its train, so the train's velocity changes sign in
  // its own frame.
  struct Case {
    bool placedReversed;
    bool reverseVelocity;
    float frontPos;  // after 0.5 s at 10 m/s in the train frame
    float centreZ;
  };
  // Each row covers 10 m/s * 0.5 s = 5 m. Placed forward, the front bogie starts at 107 and goes
  // to 112, or to 102 with the sign changed. Placed reversed, it starts at 93 and faces down the
  // line, so a positive velocity takes it to 88 and a negative one to 98.
  for (const Case& c : {Case{false, false, 112, 105}, Case{false, true, 102, 95}, Case{true, false, 88, 95},
                        Case{true, true, 98, 105}}) {
    SCOPED_TRACE(std::to_string(c.placedReversed) + std::to_string(c.reverseVelocity));
    // Each row starts from a reset engine, so the line and the vehicle are built again inside the
    // loop and no pointer is carried from one row to the next.
    engine::Engine::Get().Reset();
    SplineReference* line = Section("Line", 400);
    SplineRailwayVehicle* v = Vehicle("Car");
    v->SetupSRV(line, 100, c.placedReversed);
    v->reverseVelocity = c.reverseVelocity;
    v->velocity = 10;
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(v->bogieF->velocity, c.reverseVelocity ? -10 : 10);
    EXPECT_NEAR(v->bogieF->pos, c.frontPos, 1e-4);
    EXPECT_NEAR(v->transform()->position().z, c.centreZ, 1e-3);
    // The body looks at its front bogie.
    EXPECT_NEAR(v->transform()->forward().z, c.placedReversed ? -1 : 1, 1e-4);
  }
}

TEST_F(VehicleTest, RollOfTheBodyIsTheMeanOfTheBogieRolls) {
  // Rolls on either side of 0 are the awkward input. As unsigned angles -2 and 2 read 358 and 2,
  // whose plain mean is 180, upside down, where 0 is wanted. For -10 and -20 the angles 350 and
  // 340 average to 345, the same roll as -15.
  struct Case {
    float rollBehind, rollAhead;  // of the sections under the back and front bogie
    float zrot;
  };
  for (const Case& c : {Case{-2, 2, 0}, Case{2, -2, 0}, Case{2, 2, 2}, Case{10, 20, 15}, Case{-10, -20, 345},
                        Case{100, 120, -70}}) {
    SCOPED_TRACE(std::to_string(c.rollBehind) + " " + std::to_string(c.rollAhead));
    engine::Engine::Get().Reset();
    SplineReference* behind = RolledSection("Behind", 100, 0, c.rollBehind);
    SplineReference* ahead = RolledSection("Ahead", 100, 100, c.rollAhead);
    Join(behind, ahead);
    SplineRailwayVehicle* v = Vehicle("Car");
    engine::GameObject* view = engine::CreateGameObject("View", v->transform());
    v->view = view->transform();
    // Centred on the joint, so the back bogie is at 93 on the first section and the front one at 7
    // on the second, and each samples a different roll.
    v->SetupSRV(behind, 100, false);
    v->SetPositionOnSpline();
    EXPECT_NEAR(v->zrot, c.zrot, 1e-3);
    // Compared as a folded difference because the transform may report the same roll a full turn
    // away from zrot.
    EXPECT_NEAR(AngleDiff(view->transform()->localEulerAngles().z, c.zrot), 0, 1e-3);
    EXPECT_NEAR(view->transform()->localEulerAngles().x, 0, 1e-3);
  }
}

// A climb in the vehicle's forward direction counts as negative slope, and the sign changes when
// the vehicle faces against its train, so that all vehicles of a train can be summed in one frame.
TEST_F(VehicleTest, SlopeIsCountedInTheTrainFrame) {
  // Rising by 0.1 per metre along z.
  SplineReference* hill = Section("Hill", 300, {}, {0, 0.1f, 1});
  SplineRailwayVehicle* v = Vehicle("Car");
  v->SetupSRV(hill, 100, false);
  v->SetPositionOnSpline();
  // The 14 m between the bogies are measured along the incline, so the direction (0, 0.1, 1) is
  // divided by its length, the root of 1.01. The rise is about 1.393 m and the slope about 0.199.
  const float rise = 14 * 0.1f / std::sqrt(1.01f);  // between the bogies
  EXPECT_NEAR(v->slope, -rise / 7, 1e-4);
  v->reverseVelocity = true;
  v->SetPositionOnSpline();
  EXPECT_NEAR(v->slope, rise / 7, 1e-4);

  // Bogies on one spot: no slope rather than a NaN for the train.
  SplineRailwayVehicle* stub = Vehicle("Stub", false, 5, 0);
  stub->SetupSRV(hill, 50, false);
  stub->SetPositionOnSpline();
  EXPECT_EQ(stub->slope, 0);
}

// ----------------------------------------------------------- driving values

TEST_F(VehicleTest, DerivedDrivingValues) {
  struct Case {
    float fuel, throttle;
    bool reverse;
    float healthPower, brake, healthBrakes;
    float power, rpm, brakes;
  };
  // Power is 200000 * throttle * health_power, with the sign changed by reverseVelocity, so -1 at
  // health 0.02 gives -4000. Brakes are brake * health_brakes * 3, so 0.2 at health 0.5 gives 0.3.
  // Fuel of 0 or slightly below counts as empty, since the last burn can overshoot.
  const Case cases[] = {
      {1, 0.5f, false, 1, 0, 1, 100000, 0.6f, 0},
      {1, 0.5f, true, 1, 0, 1, -100000, 0.6f, 0},  // facing against the train pulls it backward
      {1, 0, false, 1, 0, 1, 0, 0.2f, 0},
      {0, 1, false, 1, 0.5f, 1, 0, 0, 1.5f},  // no fuel: no power, no engine speed, still brakes
      {-0.01f, 1, true, 1, 1, 0.5f, 0, 0, 1.5f},
      {1, -1, false, 0.02f, 0.2f, 0.5f, -4000, 0.4f, 0.3f},
  };
  // One locomotive serves all rows. Each row sets all six inputs, so nothing is left over from the
  // row before; a new input needs a line in the loop as well.
  SplineRailwayVehicle* v = Vehicle("Loco", true);
  v->brakePowerMultiplier = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fuel) + " " + std::to_string(c.throttle));
    v->fuel = c.fuel;
    v->throttle = c.throttle;
    v->reverseVelocity = c.reverse;
    v->health_power = c.healthPower;
    v->brake = c.brake;
    v->health_brakes = c.healthBrakes;
    EXPECT_FLOAT_EQ(v->FinalAppliedPower(), c.power);
    EXPECT_FLOAT_EQ(v->NormalizedEngineRPM(), c.rpm);
    EXPECT_FLOAT_EQ(v->FinalAppliedBrakes(), c.brakes);
    EXPECT_FLOAT_EQ(v->PositiveThrottle(), std::fabs(c.throttle));
  }
  v->velocity = -3;
  EXPECT_FLOAT_EQ(v->PositiveVelocity(), 3);
}

TEST_F(VehicleTest, WheelSlip) {
  // With fuel and no brake, the wheels slip while the velocity in the direction of pull is below
  // half of throttle * health_power. The worn row has 0.5 * 0.5 = 0.25 and so a limit of 0.125:
  // 0.12 slips and 0.13 does not. The slip power is 200000 times the full product less that
  // velocity, here (0.25 - 0.12) * 200000 = 26000, and it grows when rolling against the pull.
  struct Case {
    const char* name;
    float throttle, velocity;
    bool reverse;
    float healthPower, brake, fuel;
    bool slipping;
    float slipPower;  // 123 is the value before
    bool forward;
  };
  const Case cases[] = {
      {"brake", 1, 0, false, 1, 0.1f, 1, false, 0, false},
      {"standing", 1, 0, false, 1, 0, 1, true, 200000, true},
      {"below half a metre per second", 1, 0.49f, false, 1, 0, 1, true, 102000, true},
      {"at half a metre per second", 1, 0.5f, false, 1, 0, 1, false, 123, false},
      {"rolling back", 1, -1, false, 1, 0, 1, true, 400000, true},
      {"pulling backward", -1, 0, false, 1, 0, 1, true, 200000, false},
      {"facing against the train", 1, 0, true, 1, 0, 1, true, 200000, true},
      {"facing against the train, slow", 1, -0.49f, true, 1, 0, 1, true, 102000, true},
      {"facing against the train, fast enough", 1, -0.5f, true, 1, 0, 1, false, 123, false},
      {"no fuel", 1, 0, false, 1, 0, 0, false, 123, false},
      {"worn, half throttle, slow", 0.5f, 0.12f, false, 0.5f, 0, 1, true, 26000, true},
      {"worn, half throttle, fast enough", 0.5f, 0.13f, false, 0.5f, 0, 1, false, 123, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineRailwayVehicle* v = Vehicle(c.name, true);
    v->throttle = c.throttle;
    v->velocity = c.velocity;
    v->reverseVelocity = c.reverse;
    v->health_power = c.healthPower;
    v->brake = c.brake;
    v->fuel = c.fuel;
    // Starts as the opposite of the expected result, so the row passes only if LateUpdate writes
    // the flag.
    v->isSlipping = !c.slipping;
    // A value no calculation here yields. It tells braking, which resets the slip power to 0, from
    // the other rows without slip, which leave it untouched.
    v->slipPower = 123;
    v->LateUpdate();
    EXPECT_EQ(v->isSlipping, c.slipping);
    EXPECT_FLOAT_EQ(v->slipPower, c.slipPower);
    // The direction has a meaning only during slip, so the false in the other rows is a filler and
    // not an expectation.
    if (c.slipping) {
      EXPECT_EQ(v->slippingDirectionForward, c.forward);
    }
  }
  // A railcar has no slip state.
  SplineRailwayVehicle* car = Vehicle("Car");
  car->throttle = 1;
  car->LateUpdate();
  EXPECT_FALSE(car->isSlipping);
}

TEST_F(VehicleTest, ALocomotiveBurnsFuelEveryFrame) {
  SplineRailwayVehicle* loco = Vehicle("Loco", true);
  loco->throttle = 0.5f;
  loco->fuelBurnRate = 2;
  SplineRailwayVehicle* car = Vehicle("Car");
  car->throttle = 0.5f;
  Frames(1, 0.1f);
  // The burn is time * rate * (throttle + 0.1) / 1000, so an engine at zero throttle would still
  // use fuel. Here it is 0.1 * 2 * 0.6 / 1000 = 0.00012.
  EXPECT_FLOAT_EQ(loco->fuel, 1.0f - 0.1f * 2.0f * (0.5f + 0.1f) / 1000.0f);
  EXPECT_EQ(car->fuel, 1);

  // The last burn may go below 0; then it stops.
  loco->fuel = 1e-6f;
  // One frame burns 0.00012, far more than the 0.000001 left, so the fuel ends just below 0. Later
  // frames must leave exactly that value, hence the exact comparison further down.
  Frames(1, 0.1f);
  const float left = loco->fuel;
  EXPECT_LT(left, 0);
  Frames(3, 0.1f);
  EXPECT_EQ(loco->fuel, left);
  EXPECT_EQ(loco->FinalAppliedPower(), 0);
}

// The throttle changes sign when the follower is coupled the other way round, because the same
// pull then points backward for it. The brake has no direction and is copied as it is.
TEST_F(VehicleTest, AFollowerCopiesItsLeadEngine) {
  for (bool reverse : {false, true}) {
    SplineRailwayVehicle* lead = Vehicle("Lead", true);
    SplineRailwayVehicle* follower = Vehicle("Follower", true);
    lead->throttle = 0.8f;
    lead->brake = 0.3f;
    follower->leadEngine = lead;
    follower->leadEngineReverse = reverse;
    // Called directly, without a frame, so the copied controls are seen on their own.
    follower->Update();
    EXPECT_FLOAT_EQ(follower->throttle, reverse ? -0.8f : 0.8f);
    EXPECT_FLOAT_EQ(follower->brake, 0.3f);
  }
}

// The per-frame move reads its references as they are now: a lead engine
// set again is followed at once, and a destroyed lead or bogie reads as
// absent, so the vehicle keeps its controls or stops moving.
TEST_F(VehicleTest, TheMoveFollowsReferencesAsTheyChange) {
  SplineReference* line = Section("Line", 400);
  SplineRailwayVehicle* first = Vehicle("First", true);
  SplineRailwayVehicle* second = Vehicle("Second", true);
  SplineRailwayVehicle* v = Vehicle("Follower", true);
  v->SetupSRV(line, 100, false);
  v->velocity = 10;
  first->throttle = 0.5f;
  second->throttle = -0.25f;
  v->leadEngine = first;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(v->throttle, 0.5f);
  v->leadEngine = second;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(v->throttle, -0.25f);
  engine::Destroy(second->gameObject());
  Frames(1, 0.5f);
  // The raw pointer dangles once the object is gone, whereas the follower's own reference then
  // reads as empty.
  second = nullptr;
  // The earlier lead changes its throttle to show that the follower does not fall back to it: it
  // keeps the last value copied from the destroyed one.
  first->throttle = 1;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(v->throttle, -0.25f);

  const float back = v->bogieB->pos;
  EXPECT_GT(back, 100);
  engine::Destroy(v->bogieF.get());
  Frames(1, 0.5f);
  ASSERT_FALSE(v->bogieF);
  // Read after the frame in which the front bogie goes, so a move still made in that frame does
  // not count. From here on the remaining bogie must stand still, though the velocity is still 10.
  const float stopped = v->bogieB->pos;
  Frames(2, 0.5f);
  EXPECT_EQ(v->bogieB->pos, stopped);
}

// Being listed in the train's Vehicles is what keeps a lead; outside that list the follower drops
// its reference and is free of the old controls.
TEST_F(VehicleTest, CheckLeadEngineDropsALeadOutsideTheTrain) {
  SplineRailwayVehicle* lead = Vehicle("Lead", true);
  SplineRailwayVehicle* follower = Vehicle("Follower", true);
  follower->leadEngine = lead;
  SplineTrainsManager::Train together;
  together.Vehicles = {lead, follower};
  follower->CheckLeadEngine(together);
  EXPECT_EQ(follower->leadEngine.get(), lead);
  SplineTrainsManager::Train alone;
  alone.Vehicles = {follower};
  follower->CheckLeadEngine(alone);
  EXPECT_FALSE(follower->leadEngine);
}

TEST_F(VehicleTest, ALocomotiveRegistersItsIconWhenTheSceneHasARegistry) {
  Frames(1);  // without a registry the start hook just goes on
  auto* icons = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
  SplineRailwayVehicle* loco = Vehicle("Loco", true);
  Vehicle("Car");
  Frames(1);
  // A fatal check, since the next line indexes the list. A size of 1 also shows that the railcar
  // added no icon.
  ASSERT_EQ(icons->allIcons.size(), 1u);
  EXPECT_EQ(icons->allIcons[0]->target.get(), loco->transform());
}

// --------------------------------------------------------------- bogie gap

TEST_F(VehicleTest, BogiesTooFarApartDerailTheVehicle) {
  struct Case {
    float gap;
    bool derails;
  };
  SplineReference* line = Section("Line", 400);
  int n = 0;
  // Placement puts the bogies 14 m apart, and the check allows up to 15 m inclusive. Bogies too
  // close together, as at 3 m, do not derail the vehicle.
  for (const Case& c : {Case{15, false}, Case{15.01f, true}, Case{3, false}}) {
    SCOPED_TRACE(c.gap);
    log_->Clear();
    const std::string name = "Car" + std::to_string(n++);
    SplineRailwayVehicle* v = Vehicle(name);  // bogies 2 x 7 m apart
    // The short delay lets the derailer become active within the 12 frames below. The gap is
    // tested only after that has been asserted.
    v->TrainDerailer->activateDelay = 0.1f;
    v->SetupSRV(line, 100, false);
    Frames(12);
    ASSERT_TRUE(v->TrainDerailer->isActive);
    // The positions are overwritten after the frames and LateUpdate is called by hand, because a
    // full frame would move the vehicle and sample the bogies from the track again.
    v->bogieF->position = {0, 0, c.gap};
    v->bogieB->position = {0, 0, 0};
    v->LateUpdate();
    const std::string expected = name + " (Ostrevan.Kestrune.SplineRailwayVehicle) Derailed By Bogies Seperated";
    EXPECT_EQ(log_->Contains(expected), c.derails);
    EXPECT_EQ(v->TrainDerailer->Derailed, c.derails);
    if (c.derails) {
      EXPECT_EQ(v->TrainDerailer->reason(), "Bogies Seperated");
    }
  }
}

// ----------------------------------------------------------- direction pass

TEST_F(VehicleTest, DirectionStepFollowsHowTheCouplersMeet) {
  // Unlike ends meeting means both vehicles face the same way, so B takes over A's
  // reverseVelocity. Like ends meeting means they face opposite ways, so B gets the inverse.
  struct Case {
    const char* name;
    bool aBackToB, bFrontToA, aFrontToB, bBackToA;
    bool bReversed;  // with A's reverseVelocity true
  };
  const Case cases[] = {
      {"front to back keeps", true, true, false, false, true},
      {"back to back turns", true, false, false, true, false},
      {"front to front turns", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineRailwayVehicle* a = Vehicle("A");
    SplineRailwayVehicle* b = Vehicle("B");
    if (c.aBackToB) a->srv_B = b;
    if (c.aFrontToB) a->srv_F = b;
    if (c.bFrontToA) b->srv_F = a;
    if (c.bBackToA) b->srv_B = a;
    a->reverseVelocity = true;
    // The step spreads outward from a vehicle whose direction is already settled, so A is marked
    // as done before the call.
    a->directionCalculated = true;
    // B starts with the opposite of the expected value, so the step has to write it. The previous
    // value starts the same and must survive, which leaves the old direction available for
    // comparison.
    b->reverseVelocity = !c.bReversed;
    b->reverseVelocityPrev = !c.bReversed;
    a->CalculateVelocityDirection(nullptr);
    EXPECT_TRUE(a->reverseVelocity);
    EXPECT_TRUE(b->directionCalculated);
    EXPECT_EQ(b->reverseVelocity, c.bReversed);
    EXPECT_EQ(b->reverseVelocityPrev, !c.bReversed);
  }
}

TEST_F(VehicleTest, DirectionStepWalksBothWaysFromTheMiddle) {
  // F <-front- M -back-> B1 -back-> B2, where B2 is turned round (back to back).
  SplineRailwayVehicle* m = Vehicle("M");
  SplineRailwayVehicle* f = Vehicle("F");
  SplineRailwayVehicle* b1 = Vehicle("B1");
  SplineRailwayVehicle* b2 = Vehicle("B2");
  m->srv_F = f;
  // Each coupling is set on both vehicles, since the turn depends on which end of the neighbour
  // points back.
  f->srv_B = m;
  m->srv_B = b1;
  b1->srv_F = m;
  b1->srv_B = b2;
  b2->srv_B = b1;
  m->directionCalculated = true;
  // One call reaches the whole train. M is at false, F and B1 meet it with unlike ends and stay
  // false, and B2 meets B1 back to back and becomes true.
  m->CalculateVelocityDirection(nullptr);
  for (SplineRailwayVehicle* v : {f, b1, b2}) EXPECT_TRUE(v->directionCalculated) << v->name();
  EXPECT_FALSE(f->reverseVelocity);
  EXPECT_FALSE(b1->reverseVelocity);
  EXPECT_TRUE(b2->reverseVelocity);

  // A vehicle already done is left alone.
  b2->reverseVelocity = false;
  // B2 now holds a value that contradicts its coupling. It must stay, because directionCalculated
  // is still set; that flag is also what stops the walk from running back and forth between
  // neighbours.
  b1->CalculateVelocityDirection(m);
  EXPECT_FALSE(b2->reverseVelocity);
}

}  // namespace
}  // namespace tracktest
