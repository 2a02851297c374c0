#pragma once
// The camera-rig package, headless: virtual cameras that say where the view
// should be (following and aiming at targets, turned by the player within
// set speeds, shaken by noise and impulses), and the brain that picks the
// live one and places the world camera there. Blends are instant: the brain
// cuts to the newly live camera in the frame it becomes live.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/registration.h"
#include "platform/math/math.h"

namespace engine {

class Camera;

// One axis of a stage the player may turn: its value, how fast input turns
// it and its range.
struct AxisState {
  float value = 0;         // degrees; for the orbit camera's vertical axis no unit: 0 bottom rig .. 1 top rig
  float maxSpeed = 300;    // value's unit per s at full input; 0 stops the player turning it
  float minValue = -180;   // value's unit
  float maxValue = 180;    // value's unit
  bool wrap = true;        // no unit: past one end continues from the other, else clamped
  std::string inputAxisName;  // no unit: Input axis read each frame ("Mouse X"); empty: none
  static void Reflect(RecordBuilder<AxisState>& r);

  // Turns by input (-1..1 and beyond, as the axis reads) times maxSpeed
  // times dt, then wraps or clamps.
  void Turn(float input, float dt);
  // Reads inputAxisName (nothing when empty) and turns by it.
  void Update(float dt);
};

// A shake: a position wobble whose size and speed the game scales.
struct NoiseStage {
  float amplitudeGain = 1;   // no unit: scales amplitude
  float frequencyGain = 1;   // no unit: scales frequency
  float amplitude = 0.05f;   // m, at gain 1
  float frequency = 1;       // Hz, at gain 1
  float phase = 0;           // rad: where the wobble is, advanced by the frequency each update
  static void Reflect(RecordBuilder<NoiseStage>& r);

  // Advances the phase by dt at the current frequency (so a change of gain
  // changes the speed, never jumps the wobble).
  void Advance(float dt);
  // The wobble now, in the view's own frame (x right, y up).
  Vector3 Offset() const;
};

// How a virtual camera's position follows its follow target.
enum class VirtualCameraBody {
  DoNothing = 0,          // the camera's own transform decides
  Transposer = 1,         // follow's position plus followOffset turned by follow's yaw
  OrbitalTransposer = 2,  // as Transposer, turned further by the orbital horizontal axis
};
// How a virtual camera aims.
enum class VirtualCameraAim {
  DoNothing = 0,  // the camera's own transform decides
  Composer = 1,   // at the look-at target; with none, the transform decides
  POV = 2,        // by the point-of-view aim's two axes, in world angles
};

class VirtualCamera : public Component {
  ENGINE_COMPONENT(VirtualCamera, Component, "Cameras.VirtualCamera")
 public:
  struct LensSettings {
    float farClipPlane = 5000;    // metres
    float nearClipPlane = 0.3f;   // metres
    float fieldOfView = 60;       // vertical, degrees
    float orthographicSize = 5;   // metres: half the view's height, for an orthographic world camera
    static void Reflect(RecordBuilder<LensSettings>& r);
  };
  // The orbital follow stage: the offset turned about the target.
  struct OrbitalFollow {
    AxisState horizontalAxis;  // degrees about the world's up, added to the target's yaw
    static void Reflect(RecordBuilder<OrbitalFollow>& r);
  };
  // The point-of-view aim stage: yaw and pitch turned by the player.
  struct POVAim {
    AxisState horizontalAxis;  // degrees of yaw
    AxisState verticalAxis{0, 300, -70, 70, false, ""};  // degrees of pitch, down positive
    static void Reflect(RecordBuilder<POVAim>& r);
  };

  LensSettings lens;  // no unit
  int priority = 10;  // no unit: rank among virtual cameras, higher wins
  Ref<Transform> follow;  // no unit: what the camera moves with
  Ref<Transform> lookAt;  // no unit: what the camera aims at
  VirtualCameraBody body = VirtualCameraBody::DoNothing;  // no unit
  VirtualCameraAim aim = VirtualCameraAim::Composer;      // no unit
  Vector3 followOffset{0, 5, -10};  // m, from the follow target, in its yaw's frame
  OrbitalFollow orbitalFollow;      // no unit: used with the orbital body
  POVAim pov;                       // no unit: used with the point-of-view aim
  bool noiseEnabled = false;        // no unit: whether the noise stage shakes the view
  NoiseStage noise;                 // no unit

  // The pose the rig works out for this camera at its last update; the
  // transform is moved there too, unless body and aim both do nothing.
  Vector3 statePosition;     // m, world
  Quaternion stateRotation;  // no unit: world rotation

  // The stages, null when the camera has another body or aim or no noise.
  OrbitalFollow* GetOrbitalFollow() { return body == VirtualCameraBody::OrbitalTransposer ? &orbitalFollow : nullptr; }
  POVAim* GetPOV() { return aim == VirtualCameraAim::POV ? &pov : nullptr; }
  NoiseStage* GetNoise() { return noiseEnabled ? &noise : nullptr; }

  // Follows, aims and turns the stages by input for a frame of dt seconds;
  // the brain does this for the live camera.
  virtual void UpdateCameraState(float dt);
  // The shake on top of the state, in the view's own frame; the brain adds it.
  virtual Vector3 NoiseOffset() const;

  // The camera the rig shows: of the enabled cameras on active objects the
  // one of highest priority, of equals the one enabled last; null when there
  // is none. Kept in a list of its own, so asking costs no allocation.
  static VirtualCamera* Live();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Turns the state to look at target from the state position; false, the
  // state unturned, with no target or one at the camera itself.
  bool AimStateAt(const Transform* target);
  // Moves the transform to the state when a stage decides it.
  void ApplyStateToTransform(bool moved, bool turned);

 private:
  uint64_t enabledOrder_ = 0;  // no unit: when it was last enabled, counted over all cameras
};

// The orbit camera: three rigs (0 top, 1 middle, 2 bottom) at heights and
// radii about the follow target, blended by the vertical axis, turned about
// it by the horizontal axis, each with its own noise stage.
class FreeLookCamera : public VirtualCamera {
  ENGINE_COMPONENT(FreeLookCamera, VirtualCamera, "Cameras.FreeLookCamera")
 public:
  struct Orbit {
    float height = 4;   // m above the follow target
    float radius = 10;  // m from it
    NoiseStage noise;   // no unit
    static void Reflect(RecordBuilder<Orbit>& r);
  };
  Orbit topRig{12, 8, {}};       // no unit: rig 0
  Orbit middleRig{4, 14, {}};    // no unit: rig 1
  Orbit bottomRig{0.5f, 10, {}}; // no unit: rig 2
  AxisState xAxis;  // degrees about the world's up
  AxisState yAxis{0.5f, 2, 0, 1, false, ""};  // no unit: 0 bottom rig .. 1 top rig

  // Rig 0, 1 or 2; null for another index.
  Orbit* GetRig(int rig);
  const Orbit* GetRig(int rig) const { return const_cast<FreeLookCamera*>(this)->GetRig(rig); }
  // Rig 0, 1 or 2's noise stage; null for another index.
  NoiseStage* GetRigNoise(int rig) {
    Orbit* orbit = GetRig(rig);
    return orbit ? &orbit->noise : nullptr;
  }

  void UpdateCameraState(float dt) override;
  Vector3 NoiseOffset() const override;

 private:
  // The three rigs' weights for the vertical axis's value.
  std::array<float, 3> RigWeights() const;
};

// A kick the rig's listeners feel: emitted with a velocity, it displaces
// their view by velocity x (duration / pi) x sin(pi t / duration) over its
// duration (it leaves at that velocity and comes back).
class ImpulseSource : public Component {
  ENGINE_COMPONENT(ImpulseSource, Component, "Cameras.ImpulseSource")
 public:
  float duration = 0.5f;     // s
  float amplitudeGain = 1;   // no unit: scales every velocity emitted
  int impulsesEmitted = 0;   // no unit: kicks so far
  Vector3 lastVelocity;      // m/s, the last kick's velocity as emitted (before the gain)

  void GenerateImpulse(Vector3 velocity);
};

// Feels the impulses on the virtual camera's object it sits on.
class ImpulseListener : public Component {
  ENGINE_COMPONENT(ImpulseListener, Component, "Cameras.ImpulseListener")
 public:
  float gain = 1;  // no unit

  // The displacement now of every impulse still running, in the world.
  Vector3 Displacement() const;
};

enum class BrainUpdateMethod { LateUpdate = 0, ManualUpdate = 1 };

// Sits on the world camera: each update picks the live virtual camera,
// brings it up to date and places the world camera at its pose (plus its
// noise and the impulses its listener feels) with its lens.
class CameraBrain : public Component {
  ENGINE_COMPONENT(CameraBrain, Component, "Cameras.CameraBrain")
 public:
  BrainUpdateMethod updateMethod = BrainUpdateMethod::LateUpdate;  // no unit: ManualUpdate waits for ManualUpdate()
  Ref<VirtualCamera> activeCamera;  // no unit: the live camera at the last update
  int cuts = 0;  // no unit: how often the live camera changed

  VirtualCamera* ActiveVirtualCamera() const { return activeCamera.get(); }
  // Updates now, whatever updateMethod says.
  void ManualUpdate();

  void LateUpdate() override;

 private:
  int lastFrame_ = -1;  // no unit: the frame of the last update; a second update in one frame moves no time on
};

}  // namespace engine
