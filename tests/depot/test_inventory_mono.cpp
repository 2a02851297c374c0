// Our inventory files against Mono's own binary formatter: the C# peer in
// mono/FleetPeer.cs declares the file's classes in an assembly of our
// library's name, reads our files and writes its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "depot/inventory_format.h"
#include "depot/fleet_table.h"
#include "depot/mono/fleet_text.h"
#include "depot/nrbf_bytes.h"
#include "platform/store/files.h"
#include "platform/temp_dir.h"

namespace Ostrevan::Kestrune {
namespace {

using Ref = InventoryData::SRVObjectReference;
using testing::FleetCase;
using testing::FleetCases;
using testing::FleetFromText;
using testing::FleetText;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the peer; its standard output, and whether it exited with 0.
bool RunPeer(const std::string& args, std::string& out) {
  const std::string command = Quoted(KESTRUNE_MONO) + " " + Quoted(KESTRUNE_FLEET_PEER) + " " + args;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t n = 0;
  out.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class InventoryMono : public ::testing::Test {
 protected:
  engine::testing::TempDir dir_;
};

// Mono's formatter lets a repeated string's reference use up an object id
// of its own, so after the first repeat its string ids run ahead of ours
// (we number strings by the ids the file holds, with no gaps); only fleets
// without a repeated text give the same bytes.
bool RepeatsAText(const InventoryData& data) {
  std::set<std::string> texts;
  for (const Ref& r : data.sRVObjects.value_or(std::vector<Ref>{})) {
    if (r.prefabId && !texts.insert(*r.prefabId).second) return true;
    if (!texts.insert(r.uniqePrefID).second) return true;
  }
  return false;
}

// Our bytes, read by Mono, give the same fleet.
TEST_F(InventoryMono, MonoReadsOurFiles) {
  for (const FleetCase& c : FleetCases()) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_ / (std::string(c.name) + ".kv2dt");
    ASSERT_TRUE(engine::Files::WriteAllBytesAtomic(file, EncodeInventory(c.fleet)));
    std::string out;
    ASSERT_TRUE(RunPeer("read " + Quoted(file), out)) << out;
    EXPECT_EQ(FleetFromText(out), c.fleet) << out;
  }
}

// Mono's bytes, read by us, give the same fleet, with its strings shared or
// each its own object; a fleet without repeated texts gives our bytes.
TEST_F(InventoryMono, WeReadMonosFiles) {
  for (const FleetCase& c : FleetCases()) {
    for (const bool shared : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (shared ? " shared" : " separate"));
      const std::string text = dir_ / "fleet.txt";
      const std::string file = dir_ / "mono.kv2dt";
      ASSERT_TRUE(engine::Files::WriteAllBytesAtomic(text, FleetText(c.fleet, shared)));
      std::string out;
      ASSERT_TRUE(RunPeer("write " + Quoted(text) + " " + Quoted(file), out)) << out;
      const std::optional<std::string> bytes = engine::Files::ReadAllBytes(file);
      ASSERT_TRUE(bytes);
      const InventoryReadResult read = DecodeInventory(*bytes);
      ASSERT_TRUE(read.ok()) << read.Message();
      EXPECT_EQ(read.data, c.fleet);
      if (shared && !RepeatsAText(c.fleet)) {
        EXPECT_EQ(*bytes, EncodeInventory(c.fleet));
      }
    }
  }
}

// What Mono writes but no fleet of ours may hold is refused.
TEST_F(InventoryMono, RefusesMonosFilesWithBadIds) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"vehicle DL-300 ~\n", "a vehicle without a uniqePrefID"},
      {"vehicle DL-300 =\n", "uniqePrefID \"\" is not 8 letters or digits"},
      {"vehicle DL-300 AAAA-AAA\n", "uniqePrefID \"AAAA-AAA\" is not 8 letters or digits"},
      {"vehicle DL-300 AAAAAAAA\nvehicle HOP-2 AAAAAAAA\n", "uniqePrefID \"AAAAAAAA\" of vehicle 2 repeats vehicle 1's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = dir_ / "fleet.txt";
    const std::string file = dir_ / "mono.kv2dt";
    ASSERT_TRUE(engine::Files::WriteAllBytesAtomic(text, std::string("list present\ncapacity 4\n") + c.text));
    std::string out;
    ASSERT_TRUE(RunPeer("write " + Quoted(text) + " " + Quoted(file), out)) << out;
    const InventoryReadResult read = ReadInventoryFile(file);
    EXPECT_EQ(read.status, InventoryReadResult::Status::Invalid);
    EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.Message();
  }
}

}  // namespace
}  // namespace Ostrevan::Kestrune
