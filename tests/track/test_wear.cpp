// The wear model: the four driving terms, clamping, the averages copied into
// the vehicle, repair, and the stored healths.
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "track/srv_health_system.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

using Feature = SRV_HealthSystem::HealthFeature;

// The expected losses below are multiples of this: health lost per second for a rate of 1 and a
// driving term of 1. At 20 m/s with a velocity rate of 1 that is 20 * 0.00003 = 0.0006 per second.
constexpr float kWear = 0.00003f;

// Leaves health at the default of Feature. By default the feature belongs to both groups, so a
// vehicle with this single feature shows the same value in all three averages.
Feature MakeFeature(const std::string& name, float throttle, float velocity, float struggle, float brakes,
                    bool power = true, bool brakeGroup = true) {
  Feature f;
  f.name = name;
  f.reductionOverThrottle = throttle;
  f.reductionOverVelocity = velocity;
  f.reductionOverStruggle = struggle;
  f.reductionOverBrakes = brakes;
  f.effectOnPower = power;
  f.effectOnBrakes = brakeGroup;
  return f;
}

class WearTest : public TrackTest {
 protected:
  // The prefs file lies under root_, so the base fixture is set up before the store opens and torn
  // down after it closes.
  void SetUp() override {
    TrackTest::SetUp();
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    TrackTest::TearDown();
  }

  // A vehicle whose own hooks stay still, so that only the wear model acts
  // on its driving values.
  SplineRailwayVehicle* StillVehicle(const std::string& id) {
    engine::GameObject* go = engine::CreateGameObject("Loco");
    auto* v = go->AddComponent<SplineRailwayVehicle>();
    v->SetEnabled(false);
    v->uniqePrefID = id;
    return v;
  }

  // AddComponent already looks up the vehicle, but the stored healths come in with the first
  // frame. The features can therefore be assigned afterwards, while a test that sets a health by
  // hand runs a frame first, or the load would replace its value.
  SRV_HealthSystem* Health(SplineRailwayVehicle* v, std::vector<Feature> features) {
    auto* h = v->gameObject()->AddComponent<SRV_HealthSystem>();
    h->healthFeatures = std::move(features);
    return h;
  }
};

TEST_F(WearTest, DrivingTermsWearByTheirRates) {
  struct Case {
    const char* what;
    float velocity, throttle, brake;
    Feature feature;
    float lossPerSecond;
  };
  const Case cases[] = {
      {"standing with the brake on does not wear", 0, 0, 1, MakeFeature("F", 1, 1, 1, 1), 0},
      {"standing at full throttle wears by throttle only", 0, 1, 0, MakeFeature("F", 1, 1, 1, 1), 1 * kWear},
      {"10 m/s at full throttle: struggle", 10, 1, 0, MakeFeature("F", 0, 0, 1, 0), 0.1f * kWear},
      {"a crawl under throttle struggles ten times the throttle term", 0.1f, 1, 0, MakeFeature("F", 0, 0, 1, 0),
       10 * kWear},
      {"braking at speed", 5, 0, 0.5f, MakeFeature("F", 0, 0, 0, 2), 0.5f * 5 * 2 * kWear},
      {"speed counts in both directions", -20, 0, 0, MakeFeature("F", 0, 1, 0, 0), 20 * kWear},
      {"reverse throttle counts as its size", 3, -0.5f, 0, MakeFeature("F", 1, 0, 0, 0), 0.5f * kWear},
      {"rates of 0 switch every term off", 12, 1, 1, MakeFeature("F", 0, 0, 0, 0), 0},
      {"all four terms add up", 4, 0.5f, 0.25f, MakeFeature("F", 1, 1, 1, 1),
       (0.25f * 4 + 0.5f / 4 + 0.5f + 4) * kWear},
  };
  // A long frame makes each term's share stand well above the float spacing
  // near 1.
  const float dt = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's objects. The prefs outlive a reset, but this loop saves nothing,
    // so every case starts from a health of 1.
    engine::Engine::Get().Reset();
    SplineRailwayVehicle* v = StillVehicle("OWN1");
    v->velocity = c.velocity;
    v->throttle = c.throttle;
    v->brake = c.brake;
    SRV_HealthSystem* h = Health(v, {c.feature});
    Frames(1, dt);
    const float health = h->healthFeatures[0].health;
    // A case without wear must leave health at exactly 1. The others may be off by about two float
    // steps below 1; the smallest loss in the table, 0.1 * kWear * 4 s = 0.000012, is still a
    // hundred times that tolerance.
    if (c.lossPerSecond == 0)
      EXPECT_EQ(health, 1.0f);
    else
      EXPECT_NEAR(1.0f - health, c.lossPerSecond * dt, 1.2e-7f);
    EXPECT_FLOAT_EQ(v->health, health);
    EXPECT_FLOAT_EQ(v->health_power, health);
    EXPECT_FLOAT_EQ(v->health_brakes, health);
    // The driving values are only read.
    EXPECT_EQ(v->velocity, c.velocity);
    EXPECT_EQ(v->throttle, c.throttle);
  }
}

// 0.0006 per second over 60 s gives 0.036. The tolerance is far smaller than one frame's loss, so
// the first frame has to wear like the rest.
TEST_F(WearTest, OneMinuteAtTwentyMetresPerSecondWearsThirtySixThousandths) {
  SplineRailwayVehicle* v = StillVehicle("OWN1");
  v->velocity = 20;
  SRV_HealthSystem* h = Health(v, {MakeFeature("Engine", 0, 1, 0, 0)});
  // Whole-second frames: at 60 frames a second each frame's loss is only
  // ~168 float steps below 1, and their rounding would add up to 0.1 %.
  Frames(60, 1);
  EXPECT_NEAR(1.0f - h->healthFeatures[0].health, 0.036f, 5e-6f);
  EXPECT_NEAR(v->health, 1.0f - 0.036f, 5e-6f);
}

TEST_F(WearTest, HealthStaysWithinZeroAndOne) {
  SplineRailwayVehicle* v = StillVehicle("OWN1");
  // Over and Under have rates of 0, so clamping alone can move them. Worn loses 100 * 1000 * kWear
  // = 3 per second, which takes it far below 0 within the first frame.
  engine::PlayerPrefs::SetFloat("SRV_Health_OWN1_Over", 1.5f);
  engine::PlayerPrefs::SetFloat("SRV_Health_OWN1_Under", -0.2f);
  engine::PlayerPrefs::SetFloat("SRV_Health_OWN1_Worn", 0.00001f);
  SRV_HealthSystem* h = Health(v, {MakeFeature("Over", 0, 0, 0, 0), MakeFeature("Under", 0, 0, 0, 0),
                                   MakeFeature("Worn", 0, 1000, 0, 0)});
  h->LoadHealthData();
  // A load takes the stored values as they are; the next wear clamps them.
  EXPECT_EQ(h->healthFeatures[0].health, 1.5f);
  EXPECT_EQ(h->healthFeatures[1].health, -0.2f);
  v->velocity = 100;
  Frames(3, 1);
  EXPECT_EQ(h->healthFeatures[0].health, 1.0f);
  EXPECT_EQ(h->healthFeatures[1].health, 0.0f);
  EXPECT_EQ(h->healthFeatures[2].health, 0.0f);
  // The average is taken from the clamped values: (1 + 0 + 0) / 3.
  EXPECT_FLOAT_EQ(v->health, 1.0f / 3);
}

TEST_F(WearTest, AveragesCountOnlyTheirGroups) {
  SplineRailwayVehicle* v = StillVehicle("OWN1");
  struct Stored {
    const char* name;
    float health;
    bool power, brakes;
  };
  // Bogies counts in both groups and Cab in neither, though Cab still counts in the overall
  // average. Expected are 2.2 / 4 = 0.55 overall, 0.6 / 2 = 0.3 for power and 1.0 / 2 = 0.5 for
  // brakes.
  const Stored stored[] = {{"Engine", 0.2f, true, false},
                           {"Brakes", 0.6f, false, true},
                           {"Bogies", 0.4f, true, true},
                           {"Cab", 1.0f, false, false}};
  std::vector<Feature> features;
  for (const Stored& s : stored) {
    engine::PlayerPrefs::SetFloat(std::string("SRV_Health_OWN1_") + s.name, s.health);
    features.push_back(MakeFeature(s.name, 0, 0, 0, 0, s.power, s.brakes));
  }
  SRV_HealthSystem* h = Health(v, features);
  Frames(1);
  EXPECT_FLOAT_EQ(h->helth, (0.2f + 0.6f + 0.4f + 1.0f) / 4);
  EXPECT_FLOAT_EQ(h->helth_power, (0.2f + 0.4f) / 2);
  EXPECT_FLOAT_EQ(h->helth_brakes, (0.6f + 0.4f) / 2);
  // Compared exactly, because the vehicle receives copies of the averages and not a second
  // calculation.
  EXPECT_EQ(v->health, h->helth);
  EXPECT_EQ(v->health_power, h->helth_power);
  EXPECT_EQ(v->health_brakes, h->helth_brakes);
}

// An average over no features would be 0 / 0; the expected result is 1, so a vehicle lacking a
// group is not held back by it.
TEST_F(WearTest, AGroupWithoutFeaturesCountsAsHealthy) {
  struct Case {
    const char* what;
    std::vector<Feature> features;
    float helth, power, brakes;
  };
  Feature onlyPower = MakeFeature("Engine", 0, 0, 0, 0, true, false);
  Feature onlyBrakes = MakeFeature("Brakes", 0, 0, 0, 0, false, true);
  const Case cases[] = {
      {"no features at all", {}, 1, 1, 1},
      {"no brake feature", {onlyPower}, 0.5f, 0.5f, 1},
      {"no power feature", {onlyBrakes}, 0.5f, 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineRailwayVehicle* v = StillVehicle("OWN2");
    // Stored before the first frame, which loads them. 0.5 has an exact float form, so the
    // averages can be compared without a tolerance.
    for (const Feature& f : c.features) engine::PlayerPrefs::SetFloat("SRV_Health_OWN2_" + f.name, 0.5f);
    SRV_HealthSystem* h = Health(v, c.features);
    Frames(1);
    EXPECT_EQ(h->helth, c.helth);
    EXPECT_EQ(h->helth_power, c.power);
    EXPECT_EQ(h->helth_brakes, c.brakes);
    EXPECT_EQ(v->health_power, c.power);
    EXPECT_EQ(v->health_brakes, c.brakes);
  }
}

TEST_F(WearTest, AVehicleWithoutAnIdNeverWears) {
  SplineRailwayVehicle* v = StillVehicle("");
  // Starts away from 1, so the check at the end proves that the health system wrote to the
  // vehicle.
  v->health = v->health_power = v->health_brakes = 0.3f;
  SRV_HealthSystem* h = Health(v, {MakeFeature("Engine", 1, 1, 1, 1)});
  Frames(1);
  // Set after the first frame. With an empty id the feature keeps this 0.2, and the averages stay
  // at 1 instead of following it.
  h->healthFeatures[0].health = 0.2f;
  v->velocity = 30;
  v->throttle = 1;
  v->brake = 1;
  Frames(10);
  EXPECT_EQ(h->healthFeatures[0].health, 0.2f);
  for (float value : {h->helth, h->helth_power, h->helth_brakes, v->health, v->health_power, v->health_brakes})
    EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SRV_Health__Engine"));
}

TEST_F(WearTest, DoesNeedRepairBelowFourFifths) {
  struct Case {
    std::vector<float> healths;
    bool needsRepair;
  };
  // The limit itself passes: 0.8 needs no repair, 0.799 does. One worn feature is enough, whatever
  // the average: {1, 0.5, 1} averages 0.83 and still needs repair.
  const Case cases[] = {{{}, false}, {{0.8f}, false}, {{0.799f}, true}, {{1, 0.5f, 1}, true}, {{1, 0.9f}, false}};
  for (const Case& c : cases) {
    SRV_HealthSystem h;
    for (float value : c.healths) {
      Feature f;
      f.health = value;
      h.healthFeatures.push_back(f);
    }
    EXPECT_EQ(h.DoesNeedRepair(), c.needsRepair) << c.healths.size() << " features";
  }
}

TEST_F(WearTest, CurrentCostIsTheMissingShareOfTheFullCost) {
  struct Case {
    float fullCost, health, cost;
  };
  // The cost is fullCost * (1 - health), for example 200 * 0.75 = 150 at a health of 0.25.
  const Case cases[] = {{200, 0.25f, 150}, {200, 1, 0}, {200, 0, 200}, {1000, 0.5f, 500}};
  for (const Case& c : cases) {
    Feature f;
    f.fullCost = c.fullCost;
    f.health = c.health;
    EXPECT_FLOAT_EQ(f.currentCost(), c.cost) << c.fullCost << " at " << c.health;
  }
  EXPECT_EQ(Feature{}.fullCost, 200);
}

TEST_F(WearTest, HealthsRoundTripThroughTheirKeys) {
  SplineRailwayVehicle* v = StillVehicle("V7");
  SRV_HealthSystem* h = Health(v, {MakeFeature("Engine", 0, 0, 0, 0), MakeFeature("Brakes", 0, 0, 0, 0)});
  Frames(1);
  // A vehicle bought new has no keys: its features read as new.
  EXPECT_EQ(h->healthFeatures[0].health, 1.0f);
  h->healthFeatures[0].health = 0.35f;
  h->healthFeatures[1].health = 0.9f;
  h->SaveHealthData();
  // The fallback of -1 is no valid health, so a missing key cannot pass for a stored value.
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health_V7_Engine", -1), 0.35f);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health_V7_Brakes", -1), 0.9f);

  // Another scene's health system for the same vehicle starts with them.
  engine::Engine::Get().Reset();
  SplineRailwayVehicle* again = StillVehicle("V7");
  // The features are listed in the opposite order, which shows that a health is found by the
  // feature's name and not by its index.
  SRV_HealthSystem* loaded = Health(again, {MakeFeature("Brakes", 0, 0, 0, 0), MakeFeature("Engine", 0, 0, 0, 0)});
  Frames(1);
  EXPECT_EQ(loaded->healthFeatures[0].health, 0.9f);
  EXPECT_EQ(loaded->healthFeatures[1].health, 0.35f);
  EXPECT_TRUE(loaded->DoesNeedRepair());

  // Index 1 is Engine in this list. The repair writes its key at once, without a call to
  // SaveHealthData; Brakes at 0.9 is above the repair limit.
  loaded->RepairFeature(1);
  EXPECT_EQ(loaded->healthFeatures[1].health, 1.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health_V7_Engine", -1), 1.0f);
  EXPECT_FALSE(loaded->DoesNeedRepair());
}

TEST_F(WearTest, RepairOfAFeatureNotListedChangesNothing) {
  SplineRailwayVehicle* v = StillVehicle("V8");
  SRV_HealthSystem* h = Health(v, {MakeFeature("Engine", 0, 0, 0, 0)});
  Frames(1);
  h->healthFeatures[0].health = 0.5f;
  // With one feature, 0 is the sole valid index; 1 is the first past the end. Each refused call
  // logs once and stores nothing.
  for (int index : {-1, 1, 7}) h->RepairFeature(index);
  EXPECT_EQ(h->healthFeatures[0].health, 0.5f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SRV_Health_V8_Engine"));
  EXPECT_EQ(log_->Count("RepairFeature: no health feature"), 3u);
}

// Wear passes over a vehicle without an id, but an explicit save does not: the empty id leaves two
// underscores in a row in the key.
TEST_F(WearTest, AVehicleWithoutAnIdSavesUnderAnEmptyIdPart) {
  SplineRailwayVehicle* v = StillVehicle("");
  SRV_HealthSystem* h = Health(v, {MakeFeature("Engine", 0, 0, 0, 0)});
  Frames(1);
  h->healthFeatures[0].health = 0.4f;
  h->SaveHealthData();
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health__Engine", -1), 0.4f);
}

TEST_F(WearTest, FindsItsVehicleOnItsObjectOrAboveUnlessSet) {
  SplineRailwayVehicle* v = StillVehicle("OWN1");
  engine::GameObject* child = engine::CreateGameObject("Health", v->transform());
  auto* below = child->AddComponent<SRV_HealthSystem>();
  // No frame has run yet, so the lookup happens as the component is added.
  EXPECT_EQ(below->parentSRV.get(), v);

  SplineRailwayVehicle* other = StillVehicle("OWN2");
  engine::GameObject* pending = engine::CreateGameObject("Health2", v->transform());
  // While the object is inactive the lookup waits, which leaves time to set parentSRV. The object
  // sits below v, so a lookup that ignored the preset would find v and not other.
  pending->SetActive(false);
  auto* preset = pending->AddComponent<SRV_HealthSystem>();
  preset->parentSRV = other;
  pending->SetActive(true);
  EXPECT_EQ(preset->parentSRV.get(), other);
}

TEST_F(WearTest, WithoutAVehicleNothingWears) {
  engine::GameObject* go = engine::CreateGameObject("Loose");
  auto* h = go->AddComponent<SRV_HealthSystem>();
  h->healthFeatures = {MakeFeature("Engine", 1, 1, 1, 1)};
  Frames(2);
  // Called directly as well, so that the missing vehicle is met both in the frame loop and by an
  // outside caller.
  h->CalculateHealth();
  EXPECT_EQ(h->healthFeatures[0].health, 1.0f);
  EXPECT_EQ(h->helth, 1.0f);
}

}  // namespace
}  // namespace tracktest
