#pragma once
// Shakes the orbit camera harder the faster the driven locomotive runs: the
// frequency gain of its three rigs' noise follows a curve of the speed.
#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/curve.h"

namespace engine {
class FreeLookCamera;
struct NoiseStage;
}  // namespace engine

namespace Ostrevan::Kestrune {

class CameraShakeOverSpeed : public engine::Component {
  ENGINE_COMPONENT(CameraShakeOverSpeed, engine::Component, "Ostrevan.Kestrune.CameraShakeOverSpeed")
 public:
  engine::AnimationCurve noiseOverVelocity;  // no unit: speed in m/s to frequency gain
  engine::Ref<engine::FreeLookCamera> virtualCamera;  // no unit: the orbit camera

  void Start() override;
  void Update() override;

 private:
  // The orbit camera's three noise stages, taken at start; they live in the
  // camera, so each is read through it while it is there.
  std::array<engine::NoiseStage*, 3> noise{};  // no unit
};

}  // namespace Ostrevan::Kestrune
