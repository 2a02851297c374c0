// The shipped data as a whole: every scene of the build table is the game's,
// so this lives with the game's tests rather than the runner's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../platform/engine_fixture.h"
#include "platform/data/scene.h"
#include "runner/runner.h"

namespace {

class ShippedData : public enginetest::EngineTest {};

TEST_F(ShippedData, TheLobbyLoadsAndTheDemoScriptsAreWellFormed) {
  const std::string data = std::string(KESTRUNE_SOURCE_DIR) + "/data";
  std::ostringstream out, err;
  int code = engine::runner::Run({"--data-root", data, "--data-dir", root_ + "/user", "--scene", "0", "--frames", "1"},
                                 out, err);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
  EXPECT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 4);
  EXPECT_NO_THROW(engine::runner::ReadScript(data + "/scripts/demo.json"));
  EXPECT_NO_THROW(engine::runner::ReadScript(data + "/scripts/region.json"));
}

}  // namespace
