/*
 * Picks one virtual camera, works out its pose and puts that pose and its lens on the brain's
 * object. CameraBrain::ManualUpdate drives the chain: it asks VirtualCamera::Live for the winner,
 * calls UpdateCameraState on it, then adds noise and impulse displacement. The shake is added to a
 * copy of the position, so it stays out of the virtual camera's state. The enabled cameras and the
 * running impulses are two unlocked lists shared by all objects. The brain updates only the live
 * camera, so the axes and noise of the others stand still meanwhile.
 */
#include "platform/media/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/media/camera.h"
#include "platform/ui/input.h"

namespace engine {

// Registers the enum names during static initialization. The && chain goes on only while each
// registration returns true.
static const bool kRigEnums =
    RegisterEnum<VirtualCameraBody>({{"DoNothing", VirtualCameraBody::DoNothing},
                                     {"Transposer", VirtualCameraBody::Transposer},
                                     {"OrbitalTransposer", VirtualCameraBody::OrbitalTransposer}}) &&
    RegisterEnum<VirtualCameraAim>({{"DoNothing", VirtualCameraAim::DoNothing},
                                    {"Composer", VirtualCameraAim::Composer},
                                    {"POV", VirtualCameraAim::POV}}) &&
    RegisterEnum<BrainUpdateMethod>(
        {{"LateUpdate", BrainUpdateMethod::LateUpdate}, {"ManualUpdate", BrainUpdateMethod::ManualUpdate}});

// ---- stages ----

void AxisState::Reflect(RecordBuilder<AxisState>& r) {
  r.Field("value", &AxisState::value)
      .Field("maxSpeed", &AxisState::maxSpeed)
      .Field("minValue", &AxisState::minValue)
      .Field("maxValue", &AxisState::maxValue)
      .Field("wrap", &AxisState::wrap)
      .Field("inputAxisName", &AxisState::inputAxisName);
}

// Moves the value by input times maxSpeed (units per second) and brings it back into range. With
// limits -180 and 180, a value of 170 turned by 30 reaches 200; Repeat(380, 360) is 20, which
// gives -160.
void AxisState::Turn(float input, float dt) {
  value += input * maxSpeed * dt;
  // NaN and infinity would survive the wrapping or stay in value for later frames, so the axis
  // restarts at its minimum.
  if (!std::isfinite(value)) value = minValue;
  const float range = maxValue - minValue;
  if (wrap && range > 0) {
    // A value exactly at maxValue is left alone, since Repeat would throw it back to minValue.
    if (value < minValue || value > maxValue) value = minValue + Mathf::Repeat(value - minValue, range);
  } else {
    value = Mathf::Clamp(value, minValue, maxValue);
  }
}

void AxisState::Update(float dt) {
  // Without an input axis name the value is left to whoever sets it, and it is not clamped here
  // either.
  if (!inputAxisName.empty()) Turn(Input::GetAxis(inputAxisName), dt);
}

void NoiseStage::Reflect(RecordBuilder<NoiseStage>& r) {
  // phase is left out of the fields: it is running state, not a setting.
  r.Field("amplitudeGain", &NoiseStage::amplitudeGain)
      .Field("frequencyGain", &NoiseStage::frequencyGain)
      .Field("amplitude", &NoiseStage::amplitude)
      .Field("frequency", &NoiseStage::frequency);
}

void NoiseStage::Advance(float dt) {
  // Keeps phase within one turn so it does not lose precision as it grows. Offset multiplies phase
  // by the whole number 2, so both sines continue without a jump at the wrap; a fractional factor
  // would make the camera jerk there.
  phase = Mathf::Repeat(phase + 2 * Mathf::PI * frequency * frequencyGain * dt, 2 * Mathf::PI);
}

Vector3 NoiseStage::Offset() const {
  // Two incommensurate wobbles, so the shake does not trace a line.
  const float size = amplitude * amplitudeGain;
  return {size * Mathf::Sin(phase), size * Mathf::Sin(phase * 2 + 1.3f), 0};
}

// ---- virtual cameras ----

void VirtualCamera::LensSettings::Reflect(RecordBuilder<LensSettings>& r) {
  r.Field("farClipPlane", &LensSettings::farClipPlane)
      .Field("nearClipPlane", &LensSettings::nearClipPlane)
      .Field("fieldOfView", &LensSettings::fieldOfView)
      .Field("orthographicSize", &LensSettings::orthographicSize);
}
void VirtualCamera::OrbitalFollow::Reflect(RecordBuilder<OrbitalFollow>& r) {
  r.Field("horizontalAxis", &OrbitalFollow::horizontalAxis);
}
void VirtualCamera::POVAim::Reflect(RecordBuilder<POVAim>& r) {
  r.Field("horizontalAxis", &POVAim::horizontalAxis).Field("verticalAxis", &POVAim::verticalAxis);
}

ENGINE_REGISTER(VirtualCamera) {
  t.Field("lens", &VirtualCamera::lens)
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("body", &VirtualCamera::body)
      .Field("aim", &VirtualCamera::aim)
      .Field("followOffset", &VirtualCamera::followOffset).Unit("m")
      .Field("orbitalFollow", &VirtualCamera::orbitalFollow)
      .Field("pov", &VirtualCamera::pov)
      .Field("noiseEnabled", &VirtualCamera::noiseEnabled)
      .Field("noise", &VirtualCamera::noise);
}

namespace {
uint64_t enablings = 0;  // no unit: cameras enabled so far
// The enabled cameras on active objects, in no order; kept by their enable
// and disable hooks.
std::vector<VirtualCamera*>& EnabledCameras() {
  static std::vector<VirtualCamera*> cameras;  // no unit
  return cameras;
}
}  // namespace

void VirtualCamera::OnEnable() {
  // A fresh number on each enabling makes the latest enabled camera win among equal priorities.
  enabledOrder_ = ++enablings;
  auto& cameras = EnabledCameras();
  // The list holds plain pointers, so a camera must pass through OnDisable before it is destroyed.
  // The search keeps a repeated enable from listing it twice.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
  auto& cameras = EnabledCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// The highest priority wins, and the later enabling breaks a tie. Enabling numbers differ, so the
// list's order does not affect the result; null means no camera is enabled.
VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* c : EnabledCameras()) {
    if (!live || c->priority > live->priority ||
        (c->priority == live->priority && c->enabledOrder_ > live->enabledOrder_))
      live = c;
  }
  return live;
}

// Starts from the camera's own pose and replaces only what a body or aim stage drives. Position
// comes first because AimStateAt looks from statePosition; the moved and turned flags keep an
// undriven part of the transform as the game left it.
void VirtualCamera::UpdateCameraState(float dt) {
  Transform* own = transform();
  statePosition = own->position();
  stateRotation = own->rotation();
  const Transform* target = follow.get();
  bool moved = false;
  if (target && body != VirtualCameraBody::DoNothing) {
    float yaw = target->rotation().eulerY();
    if (body == VirtualCameraBody::OrbitalTransposer) {
      orbitalFollow.horizontalAxis.Update(dt);
      yaw += orbitalFollow.horizontalAxis.value;
    }
    // Only the target's yaw turns the offset, so the camera does not tip with a target that
    // pitches or rolls. A target heading of 90 with an orbit axis at 30 places the offset at yaw
    // 120.
    statePosition = target->position() + Quaternion::Euler(0, yaw, 0) * followOffset;
    moved = true;
  }
  bool turned = false;
  if (aim == VirtualCameraAim::POV) {
    pov.horizontalAxis.Update(dt);
    pov.verticalAxis.Update(dt);
    // The vertical axis is pitch and the horizontal one yaw, taken as they are and not added to
    // the target's heading.
    stateRotation = Quaternion::Euler(pov.verticalAxis.value, pov.horizontalAxis.value, 0);
    turned = true;
  } else if (aim == VirtualCameraAim::Composer) {
    turned = AimStateAt(lookAt.get());
  }
  if (noiseEnabled) noise.Advance(dt);
  ApplyStateToTransform(moved, turned);
}

bool VirtualCamera::AimStateAt(const Transform* target) {
  if (!target) return false;
  const Vector3 toTarget = target->position() - statePosition;
  // Written as a negated test so that NaN is refused along with a zero distance, neither of which
  // has a direction to look in. stateRotation then keeps the camera's own rotation.
  if (!(toTarget.sqrMagnitude() > 0)) return false;
  stateRotation = Quaternion::LookRotation(toTarget);
  return true;
}

void VirtualCamera::ApplyStateToTransform(bool moved, bool turned) {
  if (moved && turned)
    transform()->SetPositionAndRotation(statePosition, stateRotation);
  else if (moved)
    transform()->SetPosition(statePosition);
  else if (turned)
    transform()->SetRotation(stateRotation);
}

Vector3 VirtualCamera::NoiseOffset() const { return noiseEnabled ? noise.Offset() : Vector3::zero(); }

// ---- the orbit camera ----

void FreeLookCamera::Orbit::Reflect(RecordBuilder<Orbit>& r) {
  r.Field("height", &Orbit::height).Field("radius", &Orbit::radius).Field("noise", &Orbit::noise);
}

ENGINE_REGISTER(FreeLookCamera) {
  t.Field("topRig", &FreeLookCamera::topRig)
      .Field("middleRig", &FreeLookCamera::middleRig)
      .Field("bottomRig", &FreeLookCamera::bottomRig)
      .Field("xAxis", &FreeLookCamera::xAxis)
      .Field("yAxis", &FreeLookCamera::yAxis);
}

// The numbering matches the order of RigWeights, which the loops below rely on when they pair
// index and orbit. A caller with another number gets null.
FreeLookCamera::Orbit* FreeLookCamera::GetRig(int rig) {
  switch (rig) {
    case 0: return &topRig;
    case 1: return &middleRig;
    case 2: return &bottomRig;
    default: return nullptr;
  }
}

// Blends two neighbouring orbits, with weights that add up to 1. A y of 0.75 gives {0.5, 0.5, 0},
// 0.5 gives the middle rig alone and 0.25 gives {0, 0.5, 0.5}. The clamp matters because the y
// axis can have limits outside 0..1.
std::array<float, 3> FreeLookCamera::RigWeights() const {
  const float y = Mathf::Clamp01(yAxis.value);
  if (y >= 0.5f) return {(y - 0.5f) * 2, 1 - (y - 0.5f) * 2, 0};
  return {0, y * 2, 1 - y * 2};
}

void FreeLookCamera::UpdateCameraState(float dt) {
  Transform* own = transform();
  statePosition = own->position();
  stateRotation = own->rotation();
  xAxis.Update(dt);
  yAxis.Update(dt);
  // Read after the axes have moved, so height and radius fit this frame's input.
  const std::array<float, 3> w = RigWeights();
  float height = 0, radius = 0;
  for (int i = 0; i < 3; ++i) {
    Orbit& orbit = *GetRig(i);
    height += w[static_cast<size_t>(i)] * orbit.height;
    radius += w[static_cast<size_t>(i)] * orbit.radius;
    // Advances all three noises, also at weight 0, so a rig blended in later does not resume from
    // a stale phase.
    orbit.noise.Advance(dt);
  }
  bool moved = false;
  if (const Transform* target = follow.get()) {
    // The orbit angle is a world yaw, so a target that turns on the spot does not swing the camera
    // round. At angle 0 the camera sits radius metres toward -z of the target.
    statePosition = target->position() + Quaternion::Euler(0, xAxis.value, 0) * Vector3{0, height, -radius};
    moved = true;
  }
  const bool turned = AimStateAt(lookAt.get());
  ApplyStateToTransform(moved, turned);
}

// Uses the same weights as the orbit, so the shake fades between rigs along with the position.
// noiseEnabled is not consulted here; a rig with zero amplitude or gain adds nothing.
Vector3 FreeLookCamera::NoiseOffset() const {
  const std::array<float, 3> w = RigWeights();
  Vector3 offset;
  for (int i = 0; i < 3; ++i) offset += GetRig(i)->noise.Offset() * w[static_cast<size_t>(i)];
  return offset;
}

// ---- impulses ----

namespace {
struct Impulse {
  Vector3 velocity;  // m/s, with the source's gain
  float start = 0;   // s of game time when emitted
  float duration = 0;  // s
};
// The impulses emitted and not yet over; emptied of finished ones as they
// are read and emitted.
std::vector<Impulse>& Impulses() {
  // Room for a burst of couplings, so a kick in play allocates nothing.
  static std::vector<Impulse> impulses = [] {
    std::vector<Impulse> v;
    v.reserve(16);
    return v;
  }();  // no unit
  return impulses;
}
// Runs when an impulse is emitted, which keeps the list from growing with finished ones.
void DropFinished(float now) {
  auto& all = Impulses();
  // One emitted after now belongs to a run the engine has since reset.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [now](const Impulse& i) { return now - i.start >= i.duration || i.start > now; }),
            all.end());
}
}  // namespace

ENGINE_REGISTER(ImpulseSource) {
  t.Field("duration", &ImpulseSource::duration).Unit("s")
      .Field("amplitudeGain", &ImpulseSource::amplitudeGain)
      .Field("impulsesEmitted", &ImpulseSource::impulsesEmitted)
      .Field("lastVelocity", &ImpulseSource::lastVelocity).Unit("m/s");
  t.Method("GenerateImpulse", &ImpulseSource::GenerateImpulse);
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
  ++impulsesEmitted;
  // Records the velocity as given, before amplitudeGain.
  lastVelocity = velocity;
  const float now = Time::time();
  DropFinished(now);
  // A duration of zero or less is counted above but adds no motion, which also keeps Displacement
  // from dividing by zero.
  if (duration > 0) Impulses().push_back({velocity * amplitudeGain, now, duration});
}

ENGINE_REGISTER(ImpulseListener) { t.Field("gain", &ImpulseListener::gain); }

// Sums the impulses under way, each a half sine that leaves and returns to zero and starts at the
// impulse's velocity. At 1 m/s over 0.2 s the peak comes at 0.1 s and is 0.2 / pi, about 0.064 m.
// Distance from the source plays no part.
Vector3 ImpulseListener::Displacement() const {
  const float now = Time::time();
  Vector3 sum;
  for (const Impulse& i : Impulses()) {
    const float t = now - i.start;
    // The list can still hold finished impulses, since reading does not prune it; past its
    // duration the sine would pull the camera the opposite way.
    if (t < 0 || t >= i.duration) continue;
    sum += i.velocity * (i.duration / Mathf::PI * Mathf::Sin(Mathf::PI * t / i.duration));
  }
  return sum * gain;
}

// ---- the brain ----

ENGINE_REGISTER(CameraBrain) {
  t.Field("updateMethod", &CameraBrain::updateMethod)
      .Field("activeCamera", &CameraBrain::activeCamera)
      .Field("cuts", &CameraBrain::cuts);
  t.Method("ManualUpdate", &CameraBrain::ManualUpdate);
}

void CameraBrain::LateUpdate() {
  // With ManualUpdate chosen, the camera moves only when the game calls that method itself.
  if (updateMethod == BrainUpdateMethod::LateUpdate) ManualUpdate();
}

void CameraBrain::ManualUpdate() {
  const int frame = Time::frameCount();
  // A second call in the same frame gets a step of 0, so it follows a target moved since the first
  // call without advancing axes or noise twice.
  const float dt = frame == lastFrame_ ? 0.0f : Time::deltaTime();
  lastFrame_ = frame;
  VirtualCamera* live = VirtualCamera::Live();
  // A change to no camera counts as a cut too; the brain's object then keeps its last pose and
  // lens.
  if (live != activeCamera.get()) {
    activeCamera = live;
    ++cuts;
  }
  if (!live) return;
  live->UpdateCameraState(dt);
  // Noise is turned into the camera's own axes, so it shakes sideways and up in the picture, while
  // the impulse displacement below is added in world axes.
  Vector3 position = live->statePosition + live->stateRotation * live->NoiseOffset();
  // The listener is looked up on the live virtual camera's object, not on the brain's, so each
  // camera decides whether it feels impulses.
  if (const ImpulseListener* listener = live->GetComponent<ImpulseListener>()) position += listener->Displacement();
  transform()->SetPositionAndRotation(position, live->stateRotation);
  if (Camera* camera = GetComponent<Camera>()) {
    // Copied on each update, so lens values set directly on this Camera last only until the next
    // one. The orthographic switch is not copied and stays as set on the Camera.
    camera->fieldOfView = live->lens.fieldOfView;
    camera->nearClipPlane = live->lens.nearClipPlane;
    camera->farClipPlane = live->lens.farClipPlane;
    camera->orthographicSize = live->lens.orthographicSize;
  }
}

}  // namespace engine
