#pragma once
// The JSON report of a run: {"final": STATE, "snapshots": [{"at": T,
// ...STATE}, ...]}, with "error" after a failed action. STATE is the live
// scene's objects and labels, the preference store and the log so far.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class CaptureLogSink;
}

namespace engine::runner {

class Report {
 public:
  // `file` as named by --report; empty when no report is wanted.
  explicit Report(std::string file);

  // Adds the state now as the snapshot taken at `at` s.
  void AddSnapshot(double at, const CaptureLogSink& log);
  // Sets the final state to the state now.
  void SetFinal(const CaptureLogSink& log);
  // Records why the run stopped.
  void SetError(const std::string& message);
  // Writes the file through the atomic write, into a folder that must
  // exist; true when it is written or no report is wanted.
  bool Write() const;

 private:
  std::string file_;             // as named by --report, empty for none; no unit
  nlohmann::ordered_json json_;  // the report as it stands; no unit
};

}  // namespace engine::runner
