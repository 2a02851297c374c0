#include "platform/media/render_settings.h"

#include "platform/core/engine.h"

namespace engine::RenderSettings {
namespace {

struct State {
  bool fog = kDefaultFog;
  float fogStart = kDefaultFogStartDistance;
  float fogEnd = kDefaultFogEndDistance;
  Color fogColor = kDefaultFogColor;
  Color ambient = kDefaultAmbientLight;
};

// Hooked into the engine's reset on first use, so a test or a runner run
// that starts from Engine::Reset sees the defaults again.
State& S() {
  static State state;
  static const bool hooked = [] {
    Engine::Get().AddResetHandler([] { state = State{}; });
    return true;
  }();
  (void)hooked;
  return state;
}

}  // namespace

bool fog() { return S().fog; }
void SetFog(bool on) { S().fog = on; }
float fogStartDistance() { return S().fogStart; }
void SetFogStartDistance(float metres) { S().fogStart = metres; }
float fogEndDistance() { return S().fogEnd; }
void SetFogEndDistance(float metres) { S().fogEnd = metres; }
Color fogColor() { return S().fogColor; }
void SetFogColor(Color color) { S().fogColor = color; }
Color ambientLight() { return S().ambient; }
void SetAmbientLight(Color color) { S().ambient = color; }

}  // namespace engine::RenderSettings
