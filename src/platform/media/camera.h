#pragma once
// The camera that shows the world, headless: nothing is drawn, but the lens
// (field of view, clip planes, orthographic size), the target it would draw
// into and the projection between the world and the screen are all here, so
// the game can place icons over world objects and pick world points under a
// touch exactly as a drawn frame would.
#include "platform/core/component.h"
#include "platform/data/registration.h"
#include "platform/math/math.h"

namespace engine {

// A half-line in the world: from origin along direction (unit length).
struct Ray {
  Vector3 origin;     // m, world
  Vector3 direction;  // no unit: world direction, unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An image a camera draws into in place of the screen. Its size is its own:
// MatchScreen takes the screen's size once, later changes of the screen are
// not followed.
class RenderTexture : public Component {
  ENGINE_COMPONENT(RenderTexture, Component, "Rendering.RenderTexture")
 public:
  int width = 256;   // pixels
  int height = 256;  // pixels

  // Sizes below one pixel are taken as one pixel.
  void SetSize(int width, int height);
  // The size of the device's screen (Device().screenWidth, screenHeight).
  void MatchScreen();
};

// The world camera: its object's transform is the eye (looking along its
// forward, +z); scale plays no part.
class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component, "Rendering.Camera")
 public:
  float fieldOfView = 60;        // degrees, vertical, for the perspective projection
  float nearClipPlane = 0.3f;    // m, in front of the eye
  float farClipPlane = 1000;     // m, in front of the eye
  bool orthographic = false;     // no unit: parallel projection in place of perspective
  float orthographicSize = 5;    // m: half the view's height in the parallel projection
  Ref<RenderTexture> targetTexture;  // no unit: drawn into this in place of the screen when set

  // The size of what the camera draws into: the target texture's, else the
  // screen's (Device()); never below one pixel.
  int pixelWidth() const;   // pixels
  int pixelHeight() const;  // pixels
  float aspect() const;     // no unit: width / height

  // A world point in pixels, (0, 0) at the lower left of the target, and z
  // its depth along the camera's forward in metres: negative behind the
  // camera, where x and y come out mirrored as a projection gives them. A
  // point in the eye's plane (depth 0) is projected as if a micrometre in
  // front, so the result stays finite.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: the world point at screen pixel (x, y) and depth z metres.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The ray from the near plane through screen pixel (x, y) (z is ignored):
  // from the eye outward in perspective, along forward in the parallel
  // projection.
  Ray ScreenPointToRay(Vector3 screen) const;

 private:
  // Half the view's width and height at depth 1 (perspective) or in metres
  // (orthographic).
  Vector2 HalfExtent() const;
};

}  // namespace engine
