#pragma once
// The JSON report of a run: {"final": STATE, "snapshots": [{"at": T,
// ...STATE}, ...]}, with "error" after a failed action. STATE is the live
// scene's objects and labels, what the engine stand-ins hold, the
// preference store and the log lines since the previous snapshot.
//
// The log is never held in memory: the report's sink streams each line to
// a scratch file beside the report (unlinked at once, so nothing is left
// behind), and each write of the report copies the lines from there through
// the one atomic write.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace engine::runner {

// The context of a log line with the object named by its label (the
// "Name#n" path scripts take): "Train/Railcar#2 (Ostrevan.Kestrune.X)";
// the entry's own context when it has no object.
std::string LogContextPath(const LogEntry& entry);
// LogContextPath where another object of the live scene has the context
// object's name, else empty: the plain name says enough.
std::string SharedNameContext(const LogEntry& entry);

// A time as the report writes it: the shortest decimal within half a
// frame (`frame` s) of `seconds`, so 90.00001 reads 90 at 60 frames a second.
double RoundToFrame(double seconds, double frame);

class Report {
 public:
  // `file` as named by --report, not empty; `frameTime` the run's frame, s.
  Report(std::string file, double frameTime);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Keeps the log for the report; add it to the log for the whole run.
  std::shared_ptr<LogSink> logSink() const;

  // Adds the state now as the snapshot taken at `at` s, with the log lines
  // since the previous snapshot.
  void AddSnapshot(double at);
  // Sets the final state to the state now, with the log lines since the last
  // snapshot.
  void SetFinal();
  // Records why the run stopped.
  void SetError(const std::string& message);
  // Writes the file through the atomic write, into a folder that must
  // exist; true when it is written.
  bool Write() const;

 private:
  // A state as text up to its "log" key, and its log lines: the bytes
  // logBegin..logEnd of the scratch file.
  struct Piece {
    std::string head;       // no unit
    uint64_t logBegin = 0;  // bytes into the scratch file
    uint64_t logEnd = 0;    // bytes into the scratch file
    int depth = 0;          // no unit: nesting of the state's object in the report
  };
  class Sink;

  Piece Take(double at, int depth);
  bool WritePiece(const Piece& p, const std::function<bool(std::string_view)>& write) const;

  std::string file_;              // as named by --report; no unit
  double frameTime_;              // s
  std::shared_ptr<Sink> sink_;    // no unit
  uint64_t taken_ = 0;            // bytes of the scratch file already in a snapshot
  std::vector<Piece> snapshots_;  // no unit: in time order
  std::unique_ptr<Piece> final_;  // no unit: null until SetFinal
  std::string error_;             // no unit: empty without one
};

}  // namespace engine::runner
