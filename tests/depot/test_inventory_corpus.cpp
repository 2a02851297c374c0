// The inventory reader's fuzz corpus is the writer's output for the table of
// fleets. KESTRUNE_UPDATE_CORPUS=1 rewrites it after a change of the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "depot/fleet_table.h"
#include "depot/inventory_format.h"
#include "platform/store/files.h"

namespace Ostrevan::Kestrune {
namespace {

TEST(InventoryCorpus, SeedsAreTheWritersOutputForTheTableOfFleets) {
  const std::string dir = std::string(KESTRUNE_SOURCE_DIR) + "/tests/fuzz/corpus/inventory_reader";
  const bool update = std::getenv("KESTRUNE_UPDATE_CORPUS") != nullptr;
  if (update) {
    ASSERT_TRUE(engine::Files::CreateDirectories(dir));
  }
  for (const testing::FleetCase& c : testing::FleetCases()) {
    const std::string path = dir + "/" + c.name + ".kv2dt";
    const std::string bytes = EncodeInventory(c.fleet);
    if (update) {
      ASSERT_TRUE(engine::Files::WriteAllBytesAtomic(path, bytes));
    }
    EXPECT_EQ(engine::Files::ReadAllBytes(path), bytes) << path << ": KESTRUNE_UPDATE_CORPUS=1 rewrites it";
  }
}

}  // namespace
}  // namespace Ostrevan::Kestrune
