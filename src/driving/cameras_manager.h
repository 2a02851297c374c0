#pragma once
// The region scene's camera rig: which camera shows the world, what the
// cameras follow, the cab camera in the driven locomotive's cab, an
// industry's own camera taking the view and giving it back, and the shake
// of a coupling.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

class FreeMoveCamera;
namespace engine {
class ImpulseSource;
class VirtualCamera;
}  // namespace engine

namespace Ostrevan::Kestrune {

class CamerasManager : public engine::Component {
  ENGINE_COMPONENT(CamerasManager, engine::Component, "Ostrevan.Kestrune.CamerasManager")
 public:
  static engine::Ref<CamerasManager> Instance;  // no unit: the scene's rig

  engine::Ref<engine::GameObject> camRoot;  // no unit: the cameras' root, switched on by ActivateNormalCameras
  engine::Ref<FreeMoveCamera> freeCam;  // no unit: the free camera, pointed at the driven locomotive
  int selectedCamera = 0;  // no unit: index of the camera in use within cameras
  std::vector<engine::Ref<engine::GameObject>> cameras;  // no unit: the switchable cameras, in the camera button's order
  std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;  // no unit: follow and look at the driven locomotive
  int cabCam = 0;  // no unit: index within cameras of the cab camera
  engine::Ref<engine::GameObject> objCabCam;  // no unit: the cab camera's object, on only while it is in use
  engine::Ref<engine::Transform> objCabVirCam;  // no unit: the cab camera's virtual camera, moved into the cab
  engine::Ref<engine::ImpulseSource> impulseSource;  // no unit: emits the coupling shake

  // The driven locomotive last handed to SetCamerasTarget.
  engine::Ref<engine::Transform> cameraTarget;  // no unit
  engine::Vector3 lastImpulse;  // m/s, the last kick's velocity as passed in (before it is limited)
  int impulseCount = 0;  // no unit: kicks so far

  void Awake() override;
  void Start() override;

  // A locomotive handed to the player: every camera follows it, camera 0.
  void SetCamerasTarget(engine::Transform* target);
  // The camera button: the next camera, after the last the first.
  void ChangeCamera();
  // Shows cameras[selectedCamera]; the cab camera goes into the driven
  // locomotive's cab, or is skipped when it has none.
  void ApplyCameras();
  // An industry's own camera takes the view; the normal cameras give way.
  void SetCustomCamera(engine::GameObject* customCamera);
  // The camera in use before the industry's takes the view back; nothing
  // before any industry camera was shown.
  void ActivateNormalCameras();
  // A kick of the cameras with the given velocity (a coupling), limited to
  // 0.4 m/s.
  void ImpulseCamera(engine::Vector3 _vel);

 private:
  // The next camera, after the last the first; ApplyCameras shows it.
  void StepCamera();

  engine::Ref<engine::GameObject> customCam;  // no unit: the industry camera last shown
  bool customCamRecorded_ = false;  // no unit: an industry camera was handed over (it may be gone since)
};

}  // namespace Ostrevan::Kestrune
