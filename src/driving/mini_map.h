#pragma once
// The region's mini-map: a top-down view drawn by an orthographic map camera
// into a screen-sized render texture. While open, the player pans it with a
// drag, zooms it with the wheel or a pinch, pins it to the driven
// locomotive, and flies it to an industry from that industry's button.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
class Text;
}  // namespace engine

class FactoryInfo;

class MiniMap : public engine::Component {
  ENGINE_COMPONENT(MiniMap, engine::Component, "MiniMap")
 public:
  static engine::Ref<MiniMap> Instance;  // no unit: the scene's map, set when it starts

  bool isActive = false;  // no unit: the map is open
  float zoomAmount = 0.5f;  // no unit: zoom position 0..1, 0 closest
  float zoomSpeed = 1;  // zoom positions per unit of wheel or pinch pixel per s
  float moveSpeed = 1;  // no unit: pan factor (metres per pixel of drag per s per metre of view)
  float touchMultipier = 1;  // no unit: extra factor of touch pans and pinches
  engine::Ref<engine::Transform> cameraPivot;  // no unit: carries the map camera over the ground
  engine::Ref<engine::Camera> minimapCamera;  // no unit: the orthographic map camera
  float cameraZoomMin = 50;  // m: orthographic size (half the view height) at zoom 0
  float cameraZoomMax = 1000;  // m: orthographic size at zoom 1
  bool isFocused = false;  // no unit: the map follows the driven locomotive
  engine::Ref<engine::RenderTexture> renderTexture;  // no unit: the map camera's target
  engine::Ref<engine::GameObject> mainCam;  // no unit: the world camera's object, off while the map is open
  engine::Ref<engine::GameObject> miniMapCam;  // no unit: the map camera's object, on while the map is open

  float factory_ZoomAmount = 0;  // no unit: zoom position a flight to an industry ends at
  engine::Vector3 factoryViewOffset;  // m from the industry's position to where the pivot flies
  float factoryZoomSmoothTime = 1;  // s: smoothing time of the flight

  engine::Ref<engine::GameObject> objFactoryInfoUI;  // no unit: the industry panel
  engine::Ref<engine::Text> txt_FactoryName;  // no unit
  engine::Ref<engine::Text> txt_FactoryDescription;  // no unit
  engine::Ref<engine::GameObject> obj_FactoryIn;  // no unit: the intake row
  engine::Ref<engine::Text> txt_Factory_InName;  // no unit: the intake cargo's name
  engine::Ref<engine::RawImage> img_Factory_InIcon;  // no unit: the intake cargo's icon
  engine::Ref<engine::Text> txt_ImportText;  // no unit: the intake row's caption
  engine::Ref<engine::GameObject> obj_FactoryOut;  // no unit: the output row
  engine::Ref<engine::Text> txt_Factory_OutName;  // no unit: the output cargo's name
  engine::Ref<engine::RawImage> img_Factory_OutIcon;  // no unit: the output cargo's icon
  engine::Ref<engine::Text> txt_ExportText;  // no unit: the output row's caption

  void Start() override;
  void Update() override;

  // The map's own controls (open, close, follow) call these.
  void SetMiniMapCameraActive(bool active);
  void ToggleFocus();
  // An industry button's tap: flies the map to the industry and fills and
  // shows its panel.
  void FocusOnFactory(FactoryInfo* factory);

  bool FocusingOnFactory() const { return focusingOnFactory; }
  float FactoryLerpValue() const { return factory_lerpValue; }

 private:
  void MouseInput(float dt, float size);
  void TouchInput(float dt, float size);
  // The player took the map over: the flight ends and the panel goes.
  void CancelFactoryFocus();
  void Pan(engine::Vector2 pixels, float factor);

  float factoryZoomSmoothRef = 0;  // no unit per s: the flight's smoothing state
  float factory_lerpValue = 0;  // no unit: the flight's progress 0..1
  engine::Vector3 factoryZoom_StartPos;  // m: the pivot's position when the flight began
  float factoryZoom_StartZoom = 0;  // no unit: the zoom position when the flight began
  bool focusingOnFactory = false;  // no unit: a flight under way or ended and not cancelled
  engine::Vector3 factoryFocusPos;  // m: where the pivot flies to
};
