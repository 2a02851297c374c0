// Wheels: spin per physics step and sparks while the locomotive slips.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/media/rendering.h"
#include "track/spline_train_wheel.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

class WheelTest : public TrackTest {
 protected:
  // A locomotive whose front bogie carries one wheel with two spark emitters.
  void Build() {
    loco_ = Vehicle("Loco", true);
    engine::GameObject* w = engine::CreateGameObject("Wheel", loco_->bogieF->transform());
    wheel_ = w->AddComponent<SplineTrainWheel>();
    wheel_->bogie = loco_->bogieF;
    wheel_->multiplier = 2;
    for (const char* n : {"SparksL", "SparksR"})
      wheel_->sparks.emplace_back(engine::CreateGameObject(n, w->transform())->AddComponent<engine::ParticleSystem>());
  }
  engine::ParticleSystem* Spark(size_t i) const { return wheel_->sparks[i].get(); }

  SplineRailwayVehicle* loco_ = nullptr;
  SplineTrainWheel* wheel_ = nullptr;
};

TEST_F(WheelTest, EachWheelDrawsItsOwnFriction) {
  std::vector<SplineTrainWheel*> wheels;
  for (int i = 0; i < 20; ++i) wheels.push_back(engine::CreateGameObject("W")->AddComponent<SplineTrainWheel>());
  Frames(1);
  float lo = 10, hi = 0;
  for (SplineTrainWheel* w : wheels) {
    lo = std::min(lo, w->RandomFriction());
    hi = std::max(hi, w->RandomFriction());
  }
  EXPECT_GE(lo, 0.1f);
  EXPECT_LE(hi, 2.0f);
  EXPECT_LT(lo, hi);
}

TEST_F(WheelTest, SpinsAboutItsOwnAxisEveryFixedStep) {
  Build();
  engine::Transform* t = wheel_->transform();
  t->SetLocalEulerAngles({0, 0, 0});
  // The vehicle keeps its bogies at its own velocity.
  loco_->velocity = 5;
  loco_->bogieF->velocity = 5;
  // One frame of 0.05 s holds two fixed steps of 0.02 s: 2 x 5 m/s x 2.
  Frames(1, 0.05f);
  EXPECT_LT(engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::Euler(20, 0, 0)), 1e-3f);

  // Slipping at a standstill it spins by the applied power instead.
  loco_->velocity = 0;
  loco_->bogieF->velocity = 0;
  loco_->motorForce = 100;
  loco_->throttle = 0.25f;
  loco_->isSlipping = true;
  t->SetLocalEulerAngles({0, 0, 0});
  wheel_->FixedUpdate();
  wheel_->FixedUpdate();
  EXPECT_LT(engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::Euler(50, 0, 0)), 1e-3f);

  // Turned about its own axis, not the world's.
  t->SetLocalEulerAngles({0, 90, 0});
  loco_->isSlipping = false;
  loco_->bogieF->velocity = 5;
  wheel_->FixedUpdate();
  EXPECT_LT(engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::Euler(0, 90, 0) *
                                                             engine::Quaternion::Euler(10, 0, 0)),
            1e-3f);
}

TEST_F(WheelTest, SparksFromTheWheelsOwnThreshold) {
  Build();
  Frames(1);
  const float rf = wheel_->RandomFriction();
  const float threshold = rf * 10000;
  struct Case {
    const char* name;
    bool slipping;
    float slipPower;
    bool forward;
    bool emits;
    float yaw;  // of the emitters afterwards
  };
  const Case cases[] = {
      {"at the threshold, forward", true, threshold, true, true, 180},
      {"just below", true, std::nextafter(threshold, 0.0f), false, false, 0},
      {"far above, backward", true, 1e6f, false, true, 0},
      {"far above, forward", true, 1e6f, true, true, 180},
      {"not slipping keeps the facing", false, 1e6f, false, false, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loco_->isSlipping = c.slipping;
    loco_->slipPower = c.slipPower;
    loco_->slippingDirectionForward = c.forward;
    wheel_->LateUpdate();
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Spark(i)->emissionEnabled, c.emits);
      EXPECT_FLOAT_EQ(Spark(i)->rateOverTime, std::clamp(c.slipPower * rf, 0.0f, 500.0f));
      EXPECT_NEAR(Spark(i)->transform()->localEulerAngles().y, c.yaw, 1e-3);
    }
  }
}

TEST_F(WheelTest, ARemovedOrMissingEmitterIsLeftAlone) {
  Build();
  wheel_->sparks.emplace_back(nullptr);  // an empty slot in the template
  Frames(1);
  engine::Destroy(Spark(1)->gameObject());
  Frames(1);
  ASSERT_FALSE(wheel_->sparks[1]);
  loco_->isSlipping = true;
  loco_->slipPower = 1e6f;
  loco_->slippingDirectionForward = true;
  wheel_->LateUpdate();
  EXPECT_TRUE(Spark(0)->emissionEnabled);
  EXPECT_FLOAT_EQ(Spark(0)->rateOverTime, 500);
}

}  // namespace
}  // namespace tracktest
