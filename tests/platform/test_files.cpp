/*
 * Runs the Files helpers against a real temporary directory: whole-file replacement, streamed
 * writes, a writer killed in mid-work, refused targets and the choice of the persistent data
 * directory. The FilesTest fixture supplies a directory and a sink that captures the log, so a
 * case can compare the returned result, the bytes on disk and the messages. A successful write
 * must log nothing, a refused one exactly one entry. Directory listings show whether a temporary
 * file was left behind. The data path case changes the environment and the working directory of
 * the whole process and restores both at its end.
 */
#include "platform/store/files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/temp_dir.h"

namespace engine {
namespace {

using engine::testing::CharacterDevice;
using engine::testing::StartChild;
using engine::testing::TempDir;
using engine::testing::WaitForChild;

// gtest builds a new fixture for each test, so every test starts with its own directory and an
// empty list of captured entries.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::AddSink(log_); }
  // Undoes SetUp, so that messages of later tests no longer go to this fixture's sink.
  void TearDown() override { Log::RemoveSink(log_); }

  // Names in the directory, to see that no temporary file stays behind.
  static std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    // directory_iterator throws when the directory does not exist, so callers must check for it
    // first. It doesn't descend into subdirectories.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // The iteration order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  std::shared_ptr<CaptureLogSink> log_ = std::make_shared<CaptureLogSink>();
};

TEST_F(FilesTest, WritesReplaceTheWholeFile) {
  const std::string path = dir_ / "data.bin";
  const char binaryBytes[] = "\0\x01\xff\n\r binary\0tail";
  // The size is passed because the bytes start with a zero: built from the pointer alone, the
  // string would be empty. The minus one drops the literal's closing zero and leaves 17 bytes.
  const std::string binary(binaryBytes, sizeof binaryBytes - 1);
  // The contents go from longest to empty, so every pass after the first puts a shorter file in
  // place of a longer one.
  const std::string contents[] = {std::string(100000, 'x'), binary, "short", ""};
  for (const std::string& bytes : contents) {
    ASSERT_TRUE(Files::WriteAllBytesAtomic(path, bytes));
    auto read = Files::ReadAllBytes(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bytes);  // a shorter write leaves no tail of the longer one
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"data.bin"});
  }
  EXPECT_TRUE(log_->entries.empty());
  // A missing file reads as no value, unlike the empty file of the last pass, which reads as a
  // value of length zero.
  EXPECT_FALSE(Files::ReadAllBytes(dir_ / "missing").has_value());
  EXPECT_FALSE(Files::Exists(dir_ / "missing"));
}

// Contents handed over piece by piece land whole; a producer that gives up
// leaves the old file and no temporary one.
TEST_F(FilesTest, StreamedWritesLandWholeOrNotAtAll) {
  const std::string path = dir_ / "report.json";
  ASSERT_TRUE(Files::WriteAllBytesAtomic(path, "old"));
  // Builds a producer that hands over 1000 pieces of 100 bytes and then returns finish. It stops
  // early if write reports a failure.
  auto pieces = [](bool finish) {
    return [finish](const std::function<bool(std::string_view)>& write) {
      for (int i = 0; i < 1000; ++i)
        if (!write(std::string(100, static_cast<char>('a' + i % 26)))) return false;
      return finish;
    };
  };
  // With false, the producer gives up only after all 100000 bytes were handed over, so a complete
  // set of pieces alone must not replace the file.
  ASSERT_FALSE(Files::WriteAtomicStreamed(path, pieces(false)));
  EXPECT_EQ(*Files::ReadAllBytes(path), "old");
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"report.json"});
  ASSERT_EQ(log_->entries.size(), 1u);
  EXPECT_NE(log_->entries[0].message.find("the previous file is unchanged"), std::string::npos);
  // Drops the error of the refused write; otherwise the check for an empty log at the end would
  // fail.
  log_->Clear();
  ASSERT_TRUE(Files::WriteAtomicStreamed(path, pieces(true)));
  const std::string written = *Files::ReadAllBytes(path);
  ASSERT_EQ(written.size(), 100000u);
  EXPECT_EQ(written.substr(0, 3), "aaa");
  EXPECT_EQ(written.substr(99997), "lll");  // piece 999 is 'a' + 11
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"report.json"});
  EXPECT_TRUE(log_->entries.empty());
}

// A writer killed at any moment leaves the old or the new contents, never a
// mix or a short file.
TEST_F(FilesTest, KilledWriterLeavesOneCompleteVersion) {
  const std::string path = dir_ / "inventory.bin";
  // Each version is one letter repeated over 256 KiB, so any mixture or truncation differs from
  // both.
  const size_t size = 256 * 1024;
  const std::string versionA(size, 'A');
  const std::string versionB(size, 'B');
  // A complete file exists before the first child starts, so there are old contents to fall back
  // on at every kill.
  ASSERT_TRUE(Files::WriteAllBytesAtomic(path, versionA));

  // Different delays make the kills land at different points of the write loop.
  const int sleepsMs[] = {5, 20, 50, 50, 80};
  for (int sleepMs : sleepsMs) {
    // The child sends one byte through this pipe after its first write, so the delay counts from a
    // loop that is known to be running.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = StartChild([&] {
      ::close(ready[0]);
      for (long round = 0;; ++round) {
        // Even rounds write B and odd rounds A, so successive rounds change the contents. _exit
        // ends the child without running the exit handlers it shares with the test process.
        if (!Files::WriteAllBytesAtomic(path, round % 2 ? versionA : versionB)) ::_exit(1);
        if (round == 0 && ::write(ready[1], "x", 1) != 1) ::_exit(2);
      }
    });
    ASSERT_GT(child, 0);
    ::close(ready[1]);
    // The parent has closed its own write end, so if the child dies early, read returns 0 instead
    // of blocking.
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the writer failed before its first write";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    ::kill(child, SIGKILL);
    int status = WaitForChild(child);
    // A child that left through _exit has a normal exit status, not a signal; then the kill tested
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    // The child has been waited for, so nothing writes any more. The listing isn't compared here,
    // since SIGKILL leaves a process no chance to clean up.
    auto read = Files::ReadAllBytes(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), size);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings.
    EXPECT_TRUE(*read == versionA || *read == versionB) << "mixed contents after a kill at " << sleepMs << " ms";
  }
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndLogs) {
  struct Case {
    const char* name;
    std::string path;
    // Runs just before the state is recorded, so what it creates counts as the old state.
    std::function<void()> prepare;
    bool needsNonRoot;
  };
  const std::string readOnlyDir = dir_ / "read-only";
  const std::string targetDir = dir_ / "target-is-a-dir";
  const Case cases[] = {
      {"missing directory", dir_ / "missing/sub/file.bin", [] {}, false},
      // Refused before any temporary file is made.
      {"target is a directory", targetDir,
       [&] { ASSERT_TRUE(Files::CreateDirectories(targetDir + "/keep")); }, false},
      {"directory not writable", readOnlyDir + "/file.bin",
       [&] {
         // A failed ASSERT in this lambda leaves only the lambda, not the test.
         ASSERT_TRUE(Files::CreateDirectories(readOnlyDir));
         ASSERT_TRUE(Files::WriteAllBytesAtomic(readOnlyDir + "/file.bin", "old contents"));
         // Comes after the file is written, because a directory without write permission takes no
         // new entries. The mode goes back to 0755 after the loop, so the contents can be deleted
         // again.
         ASSERT_EQ(::chmod(readOnlyDir.c_str(), 0555), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes anywhere
    c.prepare();
    // Kept as an optional: a target with no readable contents must stay that way, and one with
    // contents must keep them.
    auto before = Files::ReadAllBytes(c.path);
    const std::string parent = std::filesystem::path(c.path).parent_path();
    // The parent of the first case doesn't exist, and Listing would throw on it.
    auto listingBefore = Files::Exists(parent) ? Listing(parent) : std::vector<std::string>{};
    log_->Clear();

    EXPECT_FALSE(Files::WriteAllBytesAtomic(c.path, "new contents"));
    EXPECT_EQ(Files::ReadAllBytes(c.path), before);
    if (Files::Exists(parent)) {
      EXPECT_EQ(Listing(parent), listingBefore);  // no temporary file left
    }
    ASSERT_EQ(log_->entries.size(), 1u);
    EXPECT_EQ(log_->entries[0].level, LogLevel::Error);
    EXPECT_NE(log_->entries[0].message.find(c.path), std::string::npos);
  }
  ::chmod(readOnlyDir.c_str(), 0755);
}

// stat follows links, so a link to a device counts as a device here.
bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// lstat looks at the path itself, so a link is reported as a link. Zero means that nothing is
// there.
mode_t KindOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Only a regular file is replaced; a link is followed and stays a link; any
// other kind of target is refused and left exactly as it was.
TEST_F(FilesTest, ReplacesOnlyRegularFilesAndFollowsLinks) {
  struct Case {
    const char* name;
    std::function<std::string()> make;  // returns the path written to
    bool writes;
    const char* why;  // in the error of a refused write
  };
  const std::string elsewhere = dir_ / "elsewhere";
  ASSERT_TRUE(Files::CreateDirectories(elsewhere));
  // A relative target is resolved from the link's own directory, so "elsewhere/linked" leads to
  // the subdirectory of dir_. EXPECT is used because ASSERT can't return from a lambda with a
  // result.
  auto link = [&](const std::string& target, const std::string& name) {
    EXPECT_EQ(::symlink(target.c_str(), (dir_ / name).c_str()), 0);
    return dir_ / name;
  };
  auto fifo = [&](const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
    return path;
  };
  const Case cases[] = {
      {"regular file",
       [&] {
         EXPECT_TRUE(Files::WriteAllBytesAtomic(dir_ / "regular", "old"));
         return dir_ / "regular";
       },
       true, ""},
      {"missing file", [&] { return dir_ / "missing"; }, true, ""},
      {"relative link to a regular file",
       [&] {
         EXPECT_TRUE(Files::WriteAllBytesAtomic(elsewhere + "/linked", "old"));
         return link("elsewhere/linked", "relative-link");
       },
       true, ""},
      {"chain of links to a regular file",
       [&] {
         EXPECT_TRUE(Files::WriteAllBytesAtomic(elsewhere + "/chained", "old"));
         return link(link(elsewhere + "/chained", "chain-end"), "chain-start");
       },
       true, ""},
      {"dangling link", [&] { return link("elsewhere/not-yet", "dangling-link"); }, true, ""},
      {"directory",
       [&] {
         EXPECT_TRUE(Files::CreateDirectories(dir_ / "directory"));
         return dir_ / "directory";
       },
       false, "a directory"},
      {"FIFO", [&] { return fifo(dir_ / "fifo"); }, false, "a FIFO"},
      {"link to a FIFO", [&] { return link(fifo(elsewhere + "/fifo"), "fifo-link"); }, false, "a FIFO"},
      {"character device", [&] { return CharacterDevice(dir_, "device"); }, false, "a character device"},
      {"link to a character device",
       [&] {
         // An empty string means that no node could be made. It is passed on without a link, so
         // that the loop skips the case.
         const std::string device = CharacterDevice(dir_, "linked-device");
         return device.empty() ? device : link(device, "device-link");
       },
       false, "a character device"},
      {"link loop",
       [&] {
         // symlink doesn't require its target to exist, so the two links can point at each other.
         // "many levels" is part of the system's message for such a loop.
         link(dir_ / "loop-b", "loop-a");
         return link(dir_ / "loop-a", "loop-b");
       },
       false, "many levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    if (path.empty()) continue;  // no device node could be made
    // Zeroed, as is the later one, so the comparisons also hold where stat fails both times, as
    // for the link loop.
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // Zero for the missing file, which must then become a regular one; a dangling link already
    // counts as a link.
    const mode_t kindBefore = KindOf(path);
    log_->Clear();

    EXPECT_EQ(Files::WriteAllBytesAtomic(path, "new contents"), c.writes);
    if (c.writes) {
      EXPECT_EQ(Files::ReadAllBytes(path), "new contents");
      EXPECT_TRUE(log_->entries.empty());
      // A link stays a link; the file behind it is a regular file.
      EXPECT_EQ(KindOf(path), kindBefore ? kindBefore : S_IFREG);
      EXPECT_TRUE(std::filesystem::is_regular_file(path));
    } else {
      EXPECT_EQ(KindOf(path), kindBefore);
      struct stat after {};
      EXPECT_EQ(::stat(path.c_str(), &after) == 0, existed);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      // An unchanged inode number shows that the target wasn't swapped for a new node of the same
      // kind.
      EXPECT_EQ(after.st_ino, before.st_ino);
      ASSERT_EQ(log_->entries.size(), 1u);
      EXPECT_EQ(log_->entries[0].level, LogLevel::Error);
      // The message must quote the path the caller passed, even where that is a link to the
      // refused target.
      EXPECT_NE(log_->entries[0].message.find("\"" + path + "\""), std::string::npos);
      EXPECT_NE(log_->entries[0].message.find(c.why), std::string::npos) << log_->entries[0].message;
    }
  }
  // Recursive, because files behind links lie in the subdirectory and a temporary file could be
  // left there.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  EXPECT_TRUE(IsCharacterDevice("/dev/full"));
  EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

TEST_F(FilesTest, PersistentDataPathFollowsTheEnvironment) {
  struct Saved {
    const char* name;
    // Empty when the variable was unset, so that restoring can tell unset from set to an empty
    // string.
    std::optional<std::string> value;
  };
  Saved saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
  for (Saved& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());  // the last fallback is relative

  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // The table keeps pointers into these two strings, so they must outlive it.
  const std::string xdg = dir_ / "xdg";
  const std::string home = dir_ / "home";
  // An absolute XDG_DATA_HOME wins, a relative one is passed over in favour of HOME, and with
  // neither set the path is relative to the working directory.
  const Case table[] = {
      {xdg.c_str(), home.c_str(), xdg + "/kestrune"},
      {"relative/xdg", home.c_str(), home + "/.local/share/kestrune"},
      {nullptr, home.c_str(), home + "/.local/share/kestrune"},
      {nullptr, nullptr, "./kestrune-data"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.expected);
    c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    // An empty path drops the earlier choice, so the next query follows the variables just set.
    Files::SetPersistentDataPath("");
    EXPECT_EQ(Files::PersistentDataPath(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));  // created on first use
  }

  // Neither level of this path exists yet, so both must be created.
  const std::string chosen = dir_ / "chosen/data";
  Files::SetPersistentDataPath(chosen);
  EXPECT_EQ(Files::PersistentDataPath(), chosen);
  EXPECT_TRUE(std::filesystem::is_directory(chosen));

  // Leaves the temporary directory before the fixture goes away.
  std::filesystem::current_path(cwd);
  for (const Saved& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
  Files::SetPersistentDataPath("");
}

}  // namespace
}  // namespace engine
