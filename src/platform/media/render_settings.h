#pragma once
// The scene-wide render settings the game sets: distance fog and ambient
// light. Nothing is drawn headless; the values are held so that game code,
// tests and reports can read back what was set. Engine::Reset returns them to
// the defaults below.
#include "platform/math/math.h"

namespace engine::RenderSettings {

inline constexpr bool kDefaultFog = false;  // no unit
inline constexpr float kDefaultFogStartDistance = 0;  // m
inline constexpr float kDefaultFogEndDistance = 300;  // m
inline constexpr Color kDefaultFogColor{0.5f, 0.5f, 0.5f, 1};  // no unit: RGBA, each 0..1
inline constexpr Color kDefaultAmbientLight{0.2f, 0.2f, 0.2f, 1};  // no unit: RGBA, each 0..1

bool fog();
void SetFog(bool on);
// Linear fog: none nearer than the start distance, full at the end distance.
float fogStartDistance();
void SetFogStartDistance(float metres);
float fogEndDistance();
void SetFogEndDistance(float metres);
Color fogColor();
void SetFogColor(Color color);
Color ambientLight();
void SetAmbientLight(Color color);

}  // namespace engine::RenderSettings
