#include "shell/fps_limiter.h"

#include "platform/quality.h"
#include "platform/serialize.h"

ENGINE_REGISTER(FPSLimiter) { t.Field("maxFPS", &FPSLimiter::maxFPS); }

void FPSLimiter::Start() { engine::Application::SetTargetFrameRate(maxFPS); }
