#pragma once
// Test helpers: a private temporary directory per test, and running a piece
// of a test in a child process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Forks; the child runs `body`, which must end the child itself (exit, _exit
// or a signal). Returns the child's pid. Stdio is flushed first so that the
// child does not write the parent's buffered output a second time.
template <class Body>
pid_t StartChild(Body body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(100);  // the body forgot to end the child
  }
  return pid;
}

// A character device to write at. As root a write that replaced the target
// would replace the device node itself, so root gets a node of its own in the
// test's folder (the same device as /dev/full); anyone else gets /dev/full,
// which only root could replace. Empty when no node can be made.
inline std::string CharacterDevice(const TempDir& dir, const std::string& name) {
  if (::geteuid() != 0) return "/dev/full";
  const std::string node = dir / name;
  return ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0 ? node : std::string();
}

// Reads a pipe until its writers have closed it: the number of bytes read
// (a child writes one byte per step it completed).
inline int ReadAll(int fd) {
  int n = 0;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
      n += static_cast<int>(got);
    else if (got == 0 || errno != EINTR)
      return n;
  }
}

inline int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// What a child that reports its progress did before it ended: it writes
// one byte on `ready` once it is set up, then one on `done` after each step.
struct SteppedChild {
  bool ready = false;  // no unit: it said it was set up
  int status = -1;  // no unit: as waitpid gives it
  int completed = 0;  // no unit: steps it said it completed

  // It ran every step and exited cleanly.
  bool Finished() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// In the child: one byte on `fd` (ready, or a step done); a parent that no
// longer listens ends the child.
inline void Say(int fd) {
  const char byte = 1;
  if (::write(fd, &byte, 1) != 1) ::_exit(2);
}

// start(ready, done) forks the child with the two pipes' write ends and
// returns its pid; once the child is ready, whileRunning(pid) runs (a kill
// at some moment, say); then the child is waited for and its steps counted.
template <class Start, class WhileRunning>
SteppedChild RunSteppedChild(Start start, WhileRunning whileRunning) {
  SteppedChild result;
  int ready[2], done[2];
  if (::pipe(ready) != 0) return result;
  if (::pipe(done) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return result;
  }
  const pid_t child = start(ready[1], done[1]);
  ::close(ready[1]);
  ::close(done[1]);
  char byte = 0;
  result.ready = ::read(ready[0], &byte, 1) == 1;
  if (result.ready) whileRunning(child);
  result.status = WaitForChild(child);
  result.completed = ReadAll(done[0]);
  ::close(ready[0]);
  ::close(done[0]);
  return result;
}

// A child that ends itself (a kill of its own at a chosen point, say).
template <class Start>
SteppedChild RunSteppedChild(Start start) {
  return RunSteppedChild(start, [](pid_t) {});
}

// In a child: a callable that kills the child (SIGKILL) on its `victim`th
// call, 1 for the first. Its copies share one count, so that it may be
// handed to events that copy their listeners when they call them.
inline auto KillOnCall(int victim) {
  return [victim, calls = std::make_shared<int>(0)] {
    if (++*calls == victim) ::kill(::getpid(), SIGKILL);
  };
}

// Kills a stepped child `micros` after it said it was ready.
inline auto KillAfter(long micros) {
  return [micros](pid_t child) {
    ::usleep(static_cast<useconds_t>(micros));
    ::kill(child, SIGKILL);
  };
}

// Runs a stepped child `kills` times, each killed at a moment spread over
// the first `spreadMicros` after it is ready (the first at once), and checks
// after each that the disk holds the steps it said it completed, or one
// more: the one killed after its flush but before it said so. A child that
// finished first must have said every one of its `steps`. `begin()` runs
// before each child and returns what counts, after it, the whole steps the
// disk holds (checking them). Returns the steps the disks held, summed.
template <class Begin, class Start>
int KillAtSpreadMoments(int kills, long spreadMicros, int steps, Begin begin, Start start) {
  int seen = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    auto countOnDisk = begin();
    const SteppedChild run = RunSteppedChild(start, KillAfter((kill * 7919L) % spreadMicros));
    if (!run.ready) {
      ADD_FAILURE() << "the child never said it was ready";
      return seen;
    }
    if (!run.Finished() && !run.Killed()) {
      ADD_FAILURE() << "the child neither finished nor was killed: status " << run.status;
      return seen;
    }
    if (run.Finished()) {
      EXPECT_EQ(run.completed, steps);
    }
    const int k = countOnDisk();
    EXPECT_GE(k, run.completed);
    EXPECT_LE(k, run.completed + 1);
    seen += k;
  }
  return seen;
}

}  // namespace engine::testing
