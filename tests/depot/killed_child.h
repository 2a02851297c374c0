#pragma once
// Runs a child that works until it is killed: it says once that it is ready
// and once after each completed step, on two pipes; the parent kills it
// after a delay (or lets it kill itself) and counts the steps it heard of.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "../platform/temp_dir.h"

namespace Ostrevan::Kestrune::testing {

struct KilledChild {
  bool finished = false;  // no unit: the child ran to its end before the kill
  int completed = 0;  // no unit: steps the child said it completed
};

inline int ReadAllBytes(int fd) {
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

// `start(readyFd, doneFd)` forks the child and returns its pid. With a
// delay the parent kills the child that long after it is ready (µs);
// without one the child must end itself by a SIGKILL.
template <class Start>
KilledChild RunKilled(Start start, long delayMicros) {
  KilledChild result;
  int ready[2], done[2];
  EXPECT_EQ(::pipe(ready), 0);
  EXPECT_EQ(::pipe(done), 0);
  const pid_t child = start(ready[1], done[1]);
  ::close(ready[1]);
  ::close(done[1]);
  char byte = 0;
  EXPECT_EQ(::read(ready[0], &byte, 1), 1);
  if (delayMicros >= 0) {
    ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
  }
  const int status = engine::testing::WaitForChild(child);
  result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(killed || (delayMicros >= 0 && result.finished)) << status;
  result.completed = ReadAllBytes(done[0]);
  ::close(ready[0]);
  ::close(done[0]);
  return result;
}

}  // namespace Ostrevan::Kestrune::testing
