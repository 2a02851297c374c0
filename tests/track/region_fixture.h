#pragma once
// For tests of the shipped region scene: the bundled data root, and a
// preference store of the test's own, since the region's settings applier
// reads and sets the player's store (never the user's).
#include <string>

#include "../platform/engine_fixture.h"
#include "platform/data/data.h"
#include "platform/store/prefs.h"

namespace regiontest {

inline const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class RegionTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Data::SetRoot(kData);
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
};

}  // namespace regiontest
