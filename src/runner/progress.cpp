#include "runner/progress.h"

#include <cstdio>
#include <ostream>

#include "platform/text/format.h"

namespace engine::runner {

namespace {
// The clock is read every few frames only: a frame of a small scene lasts
// microseconds.
constexpr int kFramesPerCheck = 16;  // no unit
}  // namespace

std::string ProgressLine(double done, double total) {
  return "kestrune: simulated " + text::Format(done, "N0") + " s of " + text::Format(total, "N0") + " s";
}

Progress::Progress(double total, std::ostream& out, Clock clock)
    : total_(total), out_(out), clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }) {}

void Progress::Start() { next_ = clock_() + kEvery; }

void Progress::AfterFrame(double now) {
  if (--framesToCheck_ > 0) return;
  framesToCheck_ = kFramesPerCheck;
  const auto wall = clock_();
  if (wall < next_) return;
  // The game's log goes to standard output; the line comes after it.
  std::fflush(stdout);
  out_ << ProgressLine(now, total_) << "\n";
  out_.flush();
  next_ = wall + kEvery;
}

}  // namespace engine::runner
