// The streaming form of the atomic write: the target changes only at
// Commit, and a writer dropped before then leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/files.h"
#include "platform/temp_dir.h"

namespace engine {
namespace {

// Exercises a writer that gathers appended text in a temporary file beside the target and puts it
// in place at `Commit`. Each test works in its own `TempDir` and lists that folder to see whether
// a temporary file is present; the names are sorted because directory order is unspecified. A
// writer goes through `Open`, its appends, then `Commit`, `Abandon` or destruction, and only
// `Commit` may change the target.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFileWriter, TheTargetChangesOnlyAtCommit) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/trace.csv";
  ASSERT_TRUE(Files::WriteAllBytesAtomic(path, "old"));
  Files::AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_TRUE(writer.Append("a,b\n"));
  ASSERT_TRUE(writer.Append("1,2\n"));
  EXPECT_EQ(*Files::ReadAllBytes(path), "old");
  EXPECT_EQ(Listing(dir.path()).size(), 2u);  // the target and the temporary file
  ASSERT_TRUE(writer.Commit());
  EXPECT_FALSE(writer.isOpen());
  EXPECT_EQ(*Files::ReadAllBytes(path), "a,b\n1,2\n");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"trace.csv"});
}

TEST(AtomicFileWriter, ADroppedOrAbandonedWriterLeavesTheOldFileAlone) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/trace.csv";
  ASSERT_TRUE(Files::WriteAllBytesAtomic(path, "old"));
  {
    // The scope ends with the writer still open, so its destructor has to remove the temporary
    // file; the listing at the end would show a leftover.
    Files::AtomicFileWriter dropped;
    ASSERT_TRUE(dropped.Open(path));
    ASSERT_TRUE(dropped.Append("new"));
  }
  Files::AtomicFileWriter abandoned;
  ASSERT_TRUE(abandoned.Open(path));
  abandoned.Abandon();
  // After `Abandon` the writer is closed, and further calls return false.
  EXPECT_FALSE(abandoned.Append("more"));
  EXPECT_FALSE(abandoned.Commit());
  EXPECT_EQ(*Files::ReadAllBytes(path), "old");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"trace.csv"});
}

TEST(AtomicFileWriter, RefusesWhatTheAtomicWriteRefuses) {
  testing::TempDir dir;
  auto log = std::make_shared<CaptureLogSink>();
  Log::AddSink(log);
  Files::AtomicFileWriter writer;
  // A directory as target, then a missing parent folder. Each logs one entry, in this order, which
  // the indexes below rely on.
  EXPECT_FALSE(writer.Open(dir.path()));
  EXPECT_FALSE(writer.Open(dir.path() + "/missing/t.csv"));
  // Removed before the `ASSERT`, which returns from the test on failure and would leave the sink
  // attached.
  Log::RemoveSink(log);
  ASSERT_EQ(log->entries.size(), 2u);
  EXPECT_NE(log->entries[0].message.find("it is a directory, not a regular file"), std::string::npos);
  EXPECT_NE(log->entries[1].message.find("create temporary file"), std::string::npos);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
