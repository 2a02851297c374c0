// The world camera: projection to screen pixels, rays from the screen, the
// size it draws at.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "expect_near.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"

using namespace engine;

namespace {

class CameraProjection : public enginetest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Device().screenWidth = 1920;
    Device().screenHeight = 1080;
    camera_ = CreateGameObject("Eye")->AddComponent<Camera>();
  }
  Camera* camera_ = nullptr;
};

using enginetest::ExpectNear;

TEST_F(CameraProjection, PerspectivePutsTheViewsEdgesOnTheScreensEdges) {
  camera_->fieldOfView = 90;  // at depth d the view reaches d up and d * 16/9 across
  ExpectNear(camera_->WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
  ExpectNear(camera_->WorldToScreenPoint({0, 10, 10}), {960, 1080, 10});
  ExpectNear(camera_->WorldToScreenPoint({-10 * 16.0f / 9, -10, 10}), {0, 0, 10});
  // Twice as far, the same offset lands half as far from the centre.
  ExpectNear(camera_->WorldToScreenPoint({0, 10, 20}), {960, 810, 20});
}

TEST_F(CameraProjection, BehindTheCameraTheDepthIsNegative) {
  camera_->transform()->SetPosition({5, 0, 5});
  camera_->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
  EXPECT_NEAR(camera_->WorldToScreenPoint({15, 0, 5}).z, 10, 1e-4f);
  EXPECT_NEAR(camera_->WorldToScreenPoint({-5, 0, 5}).z, -10, 1e-4f);
  // In the eye's own plane the pixels stay finite.
  Vector3 side = camera_->WorldToScreenPoint({5, 0, 10});
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
  EXPECT_NEAR(side.z, 0, 1e-5f);
}

TEST_F(CameraProjection, OrthographicIgnoresDepthAndSpansTwiceItsSize) {
  camera_->orthographic = true;
  camera_->orthographicSize = 100;
  camera_->transform()->SetPosition({0, 500, 0});
  camera_->transform()->SetEulerAngles({90, 0, 0});  // straight down, +z of the world up the screen
  ExpectNear(camera_->WorldToScreenPoint({0, 0, 0}), {960, 540, 500});
  ExpectNear(camera_->WorldToScreenPoint({0, 0, 100}), {960, 1080, 500});
  ExpectNear(camera_->WorldToScreenPoint({-100 * 16.0f / 9, 200, -100}), {0, 0, 300});
  Ray down = camera_->ScreenPointToRay({960, 1080, 0});
  ExpectNear(down.direction, {0, -1, 0}, 1e-5f);
  ExpectNear(down.origin, {0, 500 - camera_->nearClipPlane, 100}, 1e-3f);
}

TEST_F(CameraProjection, RaysAndScreenPointsInvertTheProjection) {
  camera_->fieldOfView = 50;
  camera_->transform()->SetPosition({3, 7, -20});
  camera_->transform()->SetEulerAngles({20, 35, 0});
  for (Vector3 world : {Vector3{4, 2, 5}, Vector3{-6, 0, 0}, Vector3{10, 12, -3}}) {
    Vector3 screen = camera_->WorldToScreenPoint(world);
    ASSERT_GT(screen.z, 0);
    ExpectNear(camera_->ScreenToWorldPoint(screen), world, 1e-3f);
    Ray ray = camera_->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
    float along = Vector3::Dot(world - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), world, 1e-3f);
  }
  // A near plane at the eye still gives the direction through the pixel.
  camera_->nearClipPlane = 0;
  Ray centre = camera_->ScreenPointToRay({960, 540, 0});
  ExpectNear(centre.direction, camera_->transform()->forward(), 1e-5f);
}

TEST_F(CameraProjection, DrawsAtTheScreensSizeOrItsTargetsSize) {
  Device().screenWidth = 800;
  Device().screenHeight = 600;
  EXPECT_EQ(camera_->pixelWidth(), 800);
  EXPECT_EQ(camera_->pixelHeight(), 600);
  ExpectNear(camera_->WorldToScreenPoint({0, 0, 10}), {400, 300, 10});

  auto* texture = CreateGameObject("Map")->AddComponent<RenderTexture>();
  texture->SetSize(0, -5);  // never below a pixel
  EXPECT_EQ(texture->width, 1);
  EXPECT_EQ(texture->height, 1);
  texture->MatchScreen();
  Device().screenWidth = 1024;  // a later change of the screen is not followed
  camera_->targetTexture = texture;
  EXPECT_EQ(camera_->pixelWidth(), 800);
  EXPECT_EQ(camera_->pixelHeight(), 600);

  Destroy(texture->gameObject());
  Frames(1);
  EXPECT_EQ(camera_->pixelWidth(), 1024);  // back to the screen once the target is gone
}

TEST_F(CameraProjection, ComesFromSceneData) {
  Write("s.json", R"({"objects": [
    {"name": "Map Texture", "components": [{"type": "Rendering.RenderTexture", "fields": {"width": 64, "height": 32}}]},
    {"name": "Map Camera", "components": [{"type": "Rendering.Camera", "fields": {
      "orthographic": true, "orthographicSize": 50, "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 2000,
      "targetTexture": {"ref": "Map Texture"}}}]}
  ]})");
  Load("s.json");
  auto* camera = FindGameObject("Map Camera")->GetComponent<Camera>();
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->orthographicSize, 50);
  EXPECT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(camera->nearClipPlane, 1);
  EXPECT_EQ(camera->farClipPlane, 2000);
  EXPECT_EQ(camera->pixelWidth(), 64);
  EXPECT_EQ(camera->pixelHeight(), 32);
  EXPECT_FLOAT_EQ(camera->aspect(), 2);
}

}  // namespace
