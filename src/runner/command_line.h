#pragma once
// The command line: its options, their checks and the help text.
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine::runner {

// What `kestrune --help` prints.
extern const char* const kHelp;

struct Options {
  bool help = false;                 // --help or -h: print kHelp and exit; no unit
  bool sceneByIndex = true;          // --scene named a build index, not a file; no unit
  int sceneIndex = 0;                // build index in the data root's "scenes.json"; no unit
  std::string scenePath;             // the scene file when not by index; no unit
  std::optional<double> seconds;     // length of the run, s
  std::optional<long long> frames;   // length of the run, frames
  double fps = 60;                   // frames per s; each frame lasts 1/fps s
  uint32_t seed = 0;                 // seed of the random generator; no unit
  std::string dataDir;               // persistent data directory, empty for the default; no unit
  std::string dataRoot;              // the game-data folder, empty for the default; no unit
  std::string script;                // the script file, empty for none; no unit
  std::string report;                // the report file, empty for none; no unit
  std::vector<std::string> devices;  // "KEY=VALUE" device settings in command-line order; no unit
  std::vector<double> snapshots;     // snapshot times, s from the start, ascending, no repeats

  // What the terminal shows of the log; the report keeps every line.
  LogLevel logLevel = LogLevel::Debug;     // --log-level: lines below it are hidden; no unit
  std::vector<std::string> logFilters;     // --log-filter: lines containing one are hidden; no unit
  // Seeing a run: traces, the picture and the scene listing.
  std::string trace;                       // --trace: the CSV file, empty for none; no unit
  std::vector<std::string> traceFields;    // --trace-fields, in command-line order, no repeats; no unit
  double traceEvery = 0.5;                 // --trace-every: s between the rows of one object
  std::vector<std::string> traceObjects;   // --trace-objects as scripts name them; empty: every rail vehicle; no unit
  std::string picture;                     // --picture: the SVG file, empty for none; no unit
  bool list = false;                       // --list: print the scene's objects instead of playing it; no unit

  long long FrameCount() const {
    if (frames) return *frames;
    double s = seconds.value_or(10.0);
    return static_cast<long long>(std::ceil(s * fps - 1e-6));
  }
};

// The bounds of a run: they keep the frame count finite and far inside the
// engine's int, and a frame short enough that the run ends in frames, not
// hours. Below 3 fps a frame is longer than the engine's maximum frame time,
// so scaled time advances by that maximum only.
inline constexpr double kMinFps = 1;                // frames per s
inline constexpr double kMaxFps = 1000;             // frames per s
inline constexpr long long kMaxFrames = 10000000;   // frames
inline constexpr double kMaxSeconds = 1000000;      // s

// A bad command line; the message names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks the arguments (without the program name); throws
// UsageError. With --help the other arguments are not looked at.
Options ParseArgs(const std::vector<std::string>& args);

// The options the help text lists ("--scene", "--seconds", ...), in its
// order; unknown options are measured against them.
std::vector<std::string> OptionNames();

// Empty when the run can write `file`: one the atomic write may replace or
// create, in a folder that exists and is writable (the folder a link leads
// to too); else why not.
std::string OutputFileProblem(const std::string& file);
// Every option that names a file the run writes checks it with this when it
// is read. Throws UsageError naming the option, the file and why.
void CheckOutputFile(const std::string& option, const std::string& file);

// Times are compared with a little slack so that an action at 0.1 s is due
// on the frame that starts at 6/60 s even when the division rounds down.
inline constexpr double kTimeSlack = 1e-9;  // s

// Whether something at `at` s is due at `now` s.
inline bool IsDue(double at, double now) { return at <= now + kTimeSlack; }

}  // namespace engine::runner
