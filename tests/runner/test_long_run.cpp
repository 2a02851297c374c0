// Long runs keep their memory flat: the region demo played for an hour of
// game time peaks where ten minutes do, report and all. The program runs as
// a child process (an optimised build, see tests/CMakeLists.txt), so its
// peak resident memory is its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/files.h"
#include "temp_dir.h"

namespace {

using engine::testing::StartChild;
using engine::testing::TempDir;

struct Played {
  int status = -1;      // the child's wait status; no unit
  long peakKiB = 0;     // peak resident memory, KiB
  std::string errors;   // what it wrote to standard error; no unit
};

// The region demo with its script for `seconds` s of game time, a fresh
// data directory and a report.
Played PlayRegion(const TempDir& dir, const std::string& seconds) {
  const std::string data = dir / ("data-" + seconds);
  const std::string errors = dir / ("stderr-" + seconds);
  const std::string source = KESTRUNE_SOURCE_DIR;
  std::vector<std::string> args = {KESTRUNE_LONG_RUN_APP, "--data-root", source + "/data", "--scene", "1",
                                   "--script", source + "/data/scripts/region.json", "--seed", "1",
                                   "--data-dir", data, "--seconds", seconds,
                                   "--report", dir / ("report-" + seconds + ".json")};
  pid_t pid = StartChild([&] {
    int quiet = ::open("/dev/null", O_WRONLY);
    int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quiet < 0 || err < 0 || ::dup2(quiet, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(101);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(102);
  });
  Played p;
  struct rusage usage {};
  if (::wait4(pid, &p.status, 0, &usage) == pid) p.peakKiB = usage.ru_maxrss;
  p.errors = engine::Files::ReadAllBytes(errors).value_or("");
  return p;
}

TEST(LongRun, AnHourOfTheRegionDemoPeaksWhereTenMinutesDo) {
  TempDir dir;
  const Played tenMinutes = PlayRegion(dir, "600");
  ASSERT_TRUE(WIFEXITED(tenMinutes.status) && WEXITSTATUS(tenMinutes.status) == 0)
      << tenMinutes.status << " " << tenMinutes.errors;
  const Played hour = PlayRegion(dir, "3600");
  ASSERT_TRUE(WIFEXITED(hour.status) && WEXITSTATUS(hour.status) == 0) << hour.status << " " << hour.errors;
  ASSERT_GT(tenMinutes.peakKiB, 0);
  EXPECT_LE(hour.peakKiB, tenMinutes.peakKiB * 12 / 10)
      << "peak resident memory: " << tenMinutes.peakKiB << " KiB after 600 s, " << hour.peakKiB << " KiB after 3600 s";
  // The report holds the hour's log all the same: the couplers' per-frame lines.
  const auto size = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0LL;
  };
  EXPECT_GT(size(dir / "report-3600.json"), 5 * size(dir / "report-600.json"));
}

}  // namespace
