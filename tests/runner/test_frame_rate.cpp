// The runner's fixed frame time against a frame-rate cap the game asks for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/media/quality.h"
#include "runner/runner.h"

namespace qualitytest {

// Asks for a frame-rate cap when it starts, as a scene's limiter would.
class FrameCap : public engine::Component {
  ENGINE_COMPONENT(FrameCap, engine::Component, "Tests.FrameCap")
 public:
  int fps = 0;
  void Start() override { engine::Application::SetTargetFrameRate(fps); }
};
ENGINE_REGISTER(FrameCap) { t.Field("fps", &FrameCap::fps); }

}  // namespace qualitytest

namespace {

using namespace engine;

class RunnerFrameRate : public enginetest::DeviceTest {};

TEST_F(RunnerFrameRate, TheHeadlessRunnerStepsAtItsOwnRateWhateverCapTheGameAsks) {
  Write("scenes.json", R"({"scenes": ["capped.json"]})");
  Write("capped.json", R"({"name": "Capped", "objects": [
    {"name": "Limiter", "components": [{"type": "Tests.FrameCap", "fields": {"fps": 10}}]}]})");
  for (const char* fps : {"60", "25"}) {
    SCOPED_TRACE(fps);
    std::ostringstream out, err;
    int code = runner::Run({"--data-root", root_, "--data-dir", root_ + "/user", "--frames", "30", "--fps", fps},
                           out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(Application::targetFrameRate(), 10) << "recorded";
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / std::stof(fps)) << "not enforced";
  }
}

}  // namespace
