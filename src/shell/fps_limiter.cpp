/*
 * On start, hands the component's maxFPS to the engine as the target frame rate.
 */
#include "shell/fps_limiter.h"

#include "platform/data/reflect.h"
#include "platform/media/quality.h"

ENGINE_REGISTER(FPSLimiter) { t.Field("maxFPS", &FPSLimiter::maxFPS); }

void FPSLimiter::Start() { engine::Application::SetTargetFrameRate(maxFPS); }
