/*
 * Projects points between the world and the pixels of the camera's target, which is looked up on
 * each call, so a resize counts at once. Both projections and the ray build on HalfExtent, which
 * takes in the lens type; what is left to them is to divide or multiply by depth in perspective.
 * The clip planes cull nothing here: the near one only sets where a ray starts.
 */
#include "platform/media/camera.h"

#include "platform/data/reflect.h"
#include "platform/device/device.h"

namespace engine {

ENGINE_REGISTER(RenderTexture) {
  t.Field("width", &RenderTexture::width).Unit("pixels").Field("height", &RenderTexture::height).Unit("pixels");
  t.Method("MatchScreen", &RenderTexture::MatchScreen);
}

ENGINE_REGISTER(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView).Unit("degrees")
      .Field("nearClipPlane", &Camera::nearClipPlane).Unit("m")
      .Field("farClipPlane", &Camera::farClipPlane).Unit("m")
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize).Unit("m")
      .Field("targetTexture", &Camera::targetTexture);
}

void RenderTexture::SetSize(int w, int h) {
  width = Mathf::Max(w, 1);
  height = Mathf::Max(h, 1);
}

void RenderTexture::MatchScreen() { SetSize(Device().screenWidth, Device().screenHeight); }

int Camera::pixelWidth() const {
  if (const RenderTexture* target = targetTexture.get()) return Mathf::Max(target->width, 1);
  return Mathf::Max(Device().screenWidth, 1);
}

int Camera::pixelHeight() const {
  // The fields are public and can be set without SetSize, so the floor of one pixel is repeated
  // here; aspect() divides by this height.
  if (const RenderTexture* target = targetTexture.get()) return Mathf::Max(target->height, 1);
  return Mathf::Max(Device().screenHeight, 1);
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

namespace {
// Nearer than this to the eye's plane a depth counts as this, in front or
// behind, so a perspective division stays finite.
constexpr float kLeastDepth = 1e-6f;  // m
// Lenses beyond these would fold the projection over.
constexpr float kNarrowestView = 1e-3f;  // degrees
constexpr float kWidestView = 179.9f;    // degrees
}  // namespace

Vector2 Camera::HalfExtent() const {
  float halfHeight = orthographic
                         ? Mathf::Max(Mathf::Abs(orthographicSize), kLeastDepth)
                         : Mathf::Tan(Mathf::Clamp(fieldOfView, kNarrowestView, kWidestView) * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* eye = transform();
  Vector3 local = Quaternion::Inverse(eye->rotation()) * (world - eye->position());
  Vector2 half = HalfExtent();
  float x = local.x, y = local.y;
  if (!orthographic) {
    float depth = Mathf::Abs(local.z) < kLeastDepth ? (local.z < 0 ? -kLeastDepth : kLeastDepth) : local.z;
    x /= depth;
    y /= depth;
  }
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Offsets over the half extent run from -1 to 1 across the view and are mapped to 0..w and 0..h.
  // With a 60 degree lens half.y is about 0.577, so a point 10 m ahead and 5.77 m up gives 1 and
  // lands at y = h, the top edge. The returned z is the true depth, not the one adjusted for the
  // division.
  return {(x / half.x + 1) * 0.5f * w, (y / half.y + 1) * 0.5f * h, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector2 half = HalfExtent();
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  float x = (screen.x / w * 2 - 1) * half.x, y = (screen.y / h * 2 - 1) * half.y;
  if (!orthographic) {
    // Undoes the division by depth, as the view widens in step with z. At z 0 each pixel gives the
    // eye's own position.
    x *= screen.z;
    y *= screen.z;
  }
  const Transform* eye = transform();
  return eye->position() + eye->rotation() * Vector3{x, y, screen.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Parallel rays differ in their origin, not in their direction.
  if (orthographic) return {nearPoint, transform()->forward()};
  // Through the point at depth 1, so a near plane at the eye still gives a direction.
  Vector3 direction = (ScreenToWorldPoint({screen.x, screen.y, 1}) - transform()->position()).normalized();
  return {nearPoint, direction};
}

}  // namespace engine
