#include "runner/command_line.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/text/format.h"
#include "runner/quote.h"

namespace engine::runner {

const char* const kHelp = R"(Usage: kestrune [options]

Plays a scene headless with a fixed frame time, optionally runs a script of
timed actions against it and writes a JSON report of the scene's state.

Options:
  --scene INDEX|FILE     a whole number is a build index of the data root's
                         "scenes.json"; anything else a scene file, relative to
                         the data root or an existing path (default: 0)
  --seconds S            play S seconds, 0 to 1000000 (default: 10); at most
                         10000000 frames at the chosen --fps
  --frames N             play N frames, 0 to 10000000 (instead of --seconds)
  --fps F                frames per second, 1 to 1000; each frame lasts 1/F s
                         (default: 60); below 3 fps scaled time advances by
                         the engine's maximum frame time, 1/3 s, per frame
  --seed N               seed of the random generator, 0 to 4294967295 (default: 0)
  --data-dir DIR         persistent data directory; the preference store is
                         DIR/prefs.sqlite (default: the user's data directory)
  --data-root DIR        the game-data folder (default: the "data" folder found
                         above the working directory or the program, or
                         $KESTRUNE_DATA)
  --device KEY=VALUE     a device setting; repeatable. Keys: region, version,
                         platform (editor|desktop|android|ios), screen-width,
                         screen-height, refresh-rate, quality-level
  --script FILE          timed actions to run (as given, else relative to the
                         data root)
  --report FILE          write a JSON report at the end and at each snapshot
  --snapshot-at T1,T2    times in seconds at which to add a snapshot to the
                         report; repeatable (needs --report)
  --help                 show this text and exit

Each option also takes the form --name=value. Frame loop: before each frame
the script actions that are due run (actions at 0 before the first frame, in
file order); after each frame the snapshots that are due are taken.

Script file:
  {"actions": [
    {"at": 1, "object": "Spawner", "call": "Spawn"},
    {"at": 1.5, "object": "Spawner", "component": "Full.Type.Name", "call": "Op",
     "arg": 3},
    {"at": 2, "object": "Loco", "set": "throttle", "value": 0.5},
    {"at": 3, "log": "any text"},
    {"at": 4, "print": "Loco", "fields": ["velocity", "fuel"]},
    {"at": 4, "print": ["Loco/BogieF", "Car#2/BogieF"], "fields": ["pos"],
     "component": "Full.Type.Name"}]}
  "at" is seconds from the start. "object" is a path from the roots
  ("Root/Child") or the name of the first object with that name; when no
  object has that exact path or name, "Name#n" is the n-th object named Name
  in creation order (from 1) and "Name#n/Child" a child of the n-th root of
  that name. "component" is a full or short type name; without it, the first
  component that has the operation or field is used. References in "arg" and
  "value" are written {"ref": "Object/Child"} and found in the live scene.
  "print" names an object or a list of objects and logs one info line per
  object with the values of its "fields" (each from the first component that
  has it, or from "component"): "Loco: velocity 4.25, fuel 0.998". Numbers
  take their shortest form, texts are quoted, references show the referred
  object's path ("none" when absent); the line starts with the object's path,
  or with its "Name#n" form when an earlier object has the same path.

Waits and pauses: instead of "at", an action may have "after" (seconds after
the action above it in the file ran) or "until" (a condition, checked before
each frame from the time the action above it ran):
    {"after": 2, "log": "two seconds later"}
    {"until": {"object": "Loco", "field": "velocity", "above": 5}, "timeout": 30}
    {"until": {"object": "HUD/Speed", "field": "text", "equals": "55"}}
    {"until": {"log": "Coupling"}, "log": "a log line holds 'Coupling'"}
  "above" and "below" take a number field, "equals" a number, true or false,
  or a text; "component" picks the component as for "set". An "at" action
  starts a chain; the "after" and "until" actions below it follow it one by
  one, and chains run side by side. A wait or a pause may stand alone.
  "timeout" (seconds) stops the run when the condition has not held by then
  (exit 1); a wait's object and field are checked before the first frame, or
  after it for objects a start hook creates (exit 2 when unknown or not
  comparable). A chain still waiting at the end of the run is a warning.

Player actions (each names its element as "object" does):
    {"at": 1, "click": "HUD/Bell"}                a tap: pointer down, up, click
    {"at": 2, "press": "HUD/Horn"}                pointer down, held until...
    {"at": 3, "release": "HUD/Horn"}              ...pointer up
    {"at": 4, "slider": "HUD/Notch", "value": 3}  a drag (clamped, rounded)
    {"at": 5, "dropdown": "Units", "value": 1}    pick option 1 (from 0)
    {"at": 5, "dropdown": "Units", "option": "Imperial"}
                                                  or pick an option by its text
    {"at": 6, "toggle": "Smoke", "value": false}  set it (without "value": flip)
    {"at": 7, "key": "W", "hold": 0.5}            press W, release it 0.5 s
                                                  later (default: one frame)
  Keys: A-Z, 0-9, Space, Return, Escape, Tab, Backspace, Delete, LeftShift,
  RightShift, LeftControl, RightControl, LeftAlt, RightAlt, UpArrow,
  DownArrow, LeftArrow, RightArrow, F1-F12, Mouse0-Mouse2. A missing or
  inactive element, one without a slider, dropdown or toggle for those
  actions, one with nothing that takes a touch, or a dropdown entry that does
  not exist stops the run. A touch on an element that is not interactable,
  or under a canvas group that lets touches pass, does nothing and logs a
  warning.

Report file:
  {"final": STATE, "snapshots": [{"at": T, ...STATE}, ...]} where STATE holds
  "time", "realtime", "frame", "scene", "objects" (in hierarchy order, with
  their components' fields), "labels" (every text label's object path and
  text, inactive ones included, in creation order), "prefs" (the preference
  store) and "log" (every line logged so far). After a failed action it also
  holds "error".

Exit status: 0 when the run completes, 2 for a bad command line or script
file (a wait on an unknown object or field included), 1 for a scene that
does not load, an action that cannot be done, a wait that timed out or a
report that cannot be written.
)";

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
    throw UsageError(option + ": expected a number, got " + Quote(text));
  return v;
}

long long ParseWhole(const std::string& option, const std::string& text, long long min, long long max) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max)
    throw UsageError(option + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got " + Quote(text));
  return v;
}

bool IsWholeNumber(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  return s.size() > start && std::all_of(s.begin() + static_cast<long>(start), s.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

}  // namespace

Options ParseArgs(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      if (size_t eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    if (name == "--help" || name == "-h") {
      o.help = true;
      return o;
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError(name + ": needs a value");
      return args[++i];
    };
    if (name == "--scene") {
      std::string v = value();
      o.sceneByIndex = IsWholeNumber(v);
      if (o.sceneByIndex)
        o.sceneIndex = static_cast<int>(ParseWhole(name, v, INT_MIN, INT_MAX));
      else if (v.empty())
        throw UsageError("--scene: needs a build index or a scene file");
      else
        o.scenePath = v;
    } else if (name == "--seconds") {
      std::string text = value();
      double s = ParseNumber(name, text);
      if (s < 0) throw UsageError("--seconds: must be 0 or more");
      if (s > kMaxSeconds)
        throw UsageError("--seconds: must be at most " + text::General(kMaxSeconds) + ", got " + Quote(text));
      o.seconds = s;
    } else if (name == "--frames") {
      o.frames = ParseWhole(name, value(), 0, kMaxFrames);
    } else if (name == "--fps") {
      std::string text = value();
      o.fps = ParseNumber(name, text);
      const std::string range = "from " + text::General(kMinFps) + " to " + text::General(kMaxFps);
      if (!(o.fps > 0)) throw UsageError("--fps: must be greater than 0 (" + range + "), got " + Quote(text));
      if (o.fps < kMinFps || o.fps > kMaxFps) throw UsageError("--fps: must be " + range + ", got " + Quote(text));
    } else if (name == "--seed") {
      o.seed = static_cast<uint32_t>(ParseWhole(name, value(), 0, UINT32_MAX));
    } else if (name == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir.empty()) throw UsageError("--data-dir: needs a directory");
    } else if (name == "--data-root") {
      o.dataRoot = value();
      if (o.dataRoot.empty()) throw UsageError("--data-root: needs a directory");
    } else if (name == "--device") {
      std::string v = value();
      if (v.find('=') == std::string::npos || v.front() == '=')
        throw UsageError("--device: expected KEY=VALUE, got " + Quote(v));
      o.devices.push_back(v);
    } else if (name == "--script") {
      o.script = value();
      if (o.script.empty()) throw UsageError("--script: needs a file");
    } else if (name == "--report") {
      o.report = value();
      if (o.report.empty()) throw UsageError("--report: needs a file");
    } else if (name == "--snapshot-at") {
      std::string list = value();
      size_t start = 0;
      while (true) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double t = ParseNumber("--snapshot-at", item);
        if (t < 0) throw UsageError("--snapshot-at: times must be 0 or more, got " + Quote(item));
        o.snapshots.push_back(t);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      throw UsageError("unknown option " + Quote(args[i]));
    }
  }
  if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
  // Both bounds hold, so the product cannot overflow the count.
  if (o.seconds && o.FrameCount() > kMaxFrames)
    throw UsageError("--seconds " + text::General(*o.seconds) + " at --fps " + text::General(o.fps) +
                     ": too long a run (" + std::to_string(o.FrameCount()) + " frames, at most " +
                     std::to_string(kMaxFrames) + ")");
  if (!o.snapshots.empty() && o.report.empty()) throw UsageError("--snapshot-at needs --report");
  std::sort(o.snapshots.begin(), o.snapshots.end());
  o.snapshots.erase(std::unique(o.snapshots.begin(), o.snapshots.end()), o.snapshots.end());
  const double length = static_cast<double>(o.FrameCount()) / o.fps;
  for (double t : o.snapshots)
    if (!IsDue(t, length))
      throw UsageError("--snapshot-at " + text::General(t) + ": after the end of the run (" + text::General(length) +
                       " s)");
  return o;
}

}  // namespace engine::runner
