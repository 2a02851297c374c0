/*
 * Fetches the rigs' noise stages once at start, then sets their frequency gain each frame from a
 * curve read at the driven locomotive's speed.
 */
#include "driving/camera_shake_over_speed.h"

#include "driving/spline_trains_input.h"
#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(CameraShakeOverSpeed) {
  t.Field("noiseOverVelocity", &CameraShakeOverSpeed::noiseOverVelocity)
      .Field("virtualCamera", &CameraShakeOverSpeed::virtualCamera);
}

void CameraShakeOverSpeed::Start() {
  engine::FreeLookCamera* orbit = virtualCamera.get();
  // With no camera set the entries are null, and Update passes over them.
  for (int i = 0; i < 3; ++i) noise[static_cast<size_t>(i)] = orbit ? orbit->GetRigNoise(i) : nullptr;
}

void CameraShakeOverSpeed::Update() {
  // The stages belong to the camera: once it is gone they are too.
  if (!virtualCamera) return;
  SplineTrainsInput* input = SplineTrainsInput::Instance.get();
  const SplineRailwayVehicle* loco = input ? input->targetLocomotive.get() : nullptr;
  // Without a driven locomotive the stages keep the gain last written.
  if (!loco) return;
  // The sign is dropped, so reversing at -5 m/s shakes as much as running forward at 5.
  const float gain = noiseOverVelocity.Evaluate(engine::Mathf::Abs(loco->velocity));
  for (engine::NoiseStage* stage : noise)
    if (stage) stage->frequencyGain = gain;
}

}  // namespace Ostrevan::Kestrune
