#pragma once
// The progress line of a long run on a terminal: every 10 s of wall time,
// "kestrune: simulated 1,234 s of 36,000 s" on standard error. Runs shorter
// than that print nothing.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine::runner {

// The line for `done` s of `total` s, without the line break.
std::string ProgressLine(double done, double total);

class Progress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kEvery{10};  // wall time between lines

  // `clock` reads the wall time (the steady clock by default; tests pass
  // their own).
  Progress(double total, std::ostream& out, Clock clock = nullptr);
  void Start();
  void AfterFrame(double now);
  void Finish() {}

 private:
  double total_;                                // s of the run in all
  std::ostream& out_;                           // no unit
  Clock clock_;                                 // no unit
  std::chrono::steady_clock::time_point next_;  // wall time of the next line
  int framesToCheck_ = 0;                       // frames until the clock is read again; no unit
};

}  // namespace engine::runner
