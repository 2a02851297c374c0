/*
 * Turns the words of a command line into an Options value, or throws UsageError with a message for
 * the user. ParseArgs walks the words once and offers each to ParseSeeingOption before its own
 * chain of names; both fetch an option's value through the same callback. Rules about a single
 * value are checked as it is read, while rules that join several options wait until the walk is
 * over, because options may come in any order. The help text doubles as data: OptionNames takes
 * from it the names suggested for an unknown option. OutputFileProblem finds out ahead of a run
 * why an output file could not be written.
 */
#include "runner/command_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "platform/store/files.h"
#include "platform/text/format.h"
#include "runner/object_lookup.h"
#include "runner/quote.h"

namespace engine::runner {

// OptionNames reads this text, so its layout matters: an option's line must start with exactly two
// spaces and "--", and continuation lines must be indented deeper. The limits quoted here are
// plain words, apart from the constants the parser checks (kMaxSeconds, kMaxFrames, kMinFps,
// kMaxFps), so a change to one needs the same change in the other.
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
                         screen-height, refresh-rate, quality-level; region
                         defaults to the locale's (LC_ALL, else LANG: en_GB.UTF-8
                         gives GB), else US
  --script FILE          timed actions to run, or a session: scripts per scene
                         visit (as given, else relative to the data root)
  --report FILE          write a JSON report at the end and at each snapshot
  --snapshot-at T1,T2    times in seconds at which to add a snapshot to the
                         report; repeatable (needs --report)
  --log-level LEVEL      debug, info, warning or error: print only lines of
                         that level and above (default: debug, every line)
  --log-filter TEXT      do not print lines that contain TEXT (in the level,
                         message or context as printed; "{number}" in TEXT
                         stands for any number); repeatable. Hidden lines
                         stay in the report; the end of the run says how
                         many were hidden
  --trace FILE.csv       write a CSV trace: one row per traced object every
                         --trace-every seconds, with its world position and the
                         --trace-fields (units in the header)
  --trace-fields F1,F2   fields to trace, each from the first component of the
                         object that has it; repeatable (needs --trace)
  --trace-every S        seconds between rows, more than 0 (default: 0.5)
  --trace-objects A,B    objects to trace, named as scripts name them;
                         repeatable (default: every rail vehicle, spawned ones
                         included)
  --picture FILE.svg     draw the scene from above at the end of the run: track
                         sections, switch routes, buffer stops, vehicles, the
                         locomotives' paths, couplings and derailments
  --list INDEX|FILE      print the scene's objects, components and fields and
                         the interface elements a script can use, and exit
                         (the scene is named as --scene names it)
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
  has it, or from "component") and the simulation time:
  "Loco at 4 s: velocity 4.25, fuel 0.998". Numbers take their shortest form,
  texts are quoted, references show the referred object's path ("none" when
  absent); the line starts with the object's path, or with its "Name#n" form
  when an earlier object has the same path. The field "position" is the
  object's world position [x, y, z] in m, unless a component has a field of
  that name.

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
    {"at": 8, "keys": ["W", "E"], "hold": 2}      hold several keys together
    {"at": 9, "drag": [100, 500, 300, 500], "frames": 10}
                                                  a finger (and the mouse, left
                                                  button down) drawn from x0, y0
                                                  to x1, y1 pixels over 10 frames
                                                  (default 10), then lifted
    {"at": 10, "pinch": [960, 540, 100, 400], "frames": 10}
                                                  two fingers about x, y moved
                                                  from 100 to 400 pixels apart
    {"at": 11, "wheel": 2}                        the mouse wheel turned by 2
                                                  away (or [x, y]) for one frame
  Keys: A-Z, 0-9, Space, Return, Escape, Tab, Backspace, Delete, LeftShift,
  RightShift, LeftControl, RightControl, LeftAlt, RightAlt, UpArrow,
  DownArrow, LeftArrow, RightArrow, F1-F12, Mouse0-Mouse2. A missing or
  inactive element, one without a slider, dropdown or toggle for those
  actions, one with nothing that takes a touch, or a dropdown entry that does
  not exist stops the run. A touch on an element that is not interactable,
  or under a canvas group that lets touches pass, does nothing and logs a
  warning.

Time scale (a number, 0 or more):
    {"at": 3, "timescale": 0}                     game time and fixed steps stop;
                                                  frames go on (1: normal speed)

Session file (--script): one run across the scene loads the game makes,
  with scripts of their own in each scene it visits, in turn:
  {"session": [
    {"scene": 0, "script": "scripts/lobby.json"},
    {"scene": "Region", "scripts": ["scripts/region.json", "scripts/more.json"]},
    {"scene": 0}]}
  "scene" is a build index or a scene name. A visit starts with the first
  frame after its scene loaded (the first with the run); its scripts play
  side by side, their times counted from the visit's start. The next load
  ends the visit: another scene than the next visit's stops the run (exit 1);
  a chain left waiting, a visit not reached and a load after the last visit
  are warnings. Every script a session names is read before the first frame.

Report file:
  {"final": STATE, "snapshots": [{"at": T, ...STATE}, ...]} where STATE holds
  "time", "realtime" (s, to the frame), "frame", "scene", "objects" (in
  hierarchy order, with their components' fields; "label" where a script
  names the object otherwise than by its path), "labels" (every text label's
  object path and text, inactive ones included, in creation order),
  "engine" (render settings, quality level, target frame rate, time scale,
  audio sources, virtual cameras with their poses, the live one and the
  world cameras, renderers drawing a material instance with its texture and
  damage value), "prefs" (the preference store) and "log": the lines since
  the previous snapshot (the final state:
  since the last one), each with "time", "frame", "level", "message",
  "context" (as the component wrote it) and "source" (the context with the
  object's script name). References read {"ref": "Name#n/Child"}, as
  scripts write them. After a failed action it also holds "error".

Trace file (--trace): a header line, then one row per traced object and
  sample: "time (s),object,x (m),y (m),z (m),velocity (m/s),..." where time
  is the run's time (frames / fps) at the end of the frame that reached the
  sample, object the object's path as scripts name it (at its first row), x,
  y, z its world position and then each field's value (empty when the object
  has none). Without --trace-objects every rail vehicle is traced, including
  those spawned during the run. A trace field that no traced object has, an
  object that does not exist or a trace or picture file that cannot be
  written (a missing folder, a directory) stops before the first frame with
  exit status 2, and nothing is written. The trace and the picture are also
  written when an action stops the run.

Exit status: 0 when the run completes, 2 for a bad command line or script
file (a wait on an unknown object or field included), 1 for a scene that
does not load, an action that cannot be done, a wait that timed out or a
report that cannot be written.
)";

namespace {

// Reads the whole of `text` as a finite decimal number and leaves range checks to the caller.
// std::from_chars ignores the locale, so the decimal sign is a point everywhere, and it takes
// neither leading spaces nor a leading "+".
double ParseNumber(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // `ptr != end` refuses trailing characters: "10s" parses as 10 but stops at the "s". The
  // isfinite test is needed because from_chars accepts "inf" and "nan", and a NaN would slip
  // through comparisons such as `s < 0` or `s > kMaxSeconds`.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
    throw UsageError(option + ": expected a number, got " + Quote(text));
  return v;
}

// Both bounds are inclusive. They are checked on the long long, so a caller that casts the result
// to a narrower type is covered as long as it passes that type's limits.
long long ParseWhole(const std::string& option, const std::string& text, long long min, long long max) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // "1.5" and "1e3" fail here because parsing stops at the "." or the "e", short of the end. A
  // number too large for long long sets `ec` and gets the same message as one outside min to max.
  if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max)
    throw UsageError(option + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got " + Quote(text));
  return v;
}

// Decides by form alone whether a scene is named by index. "-1" and "007" count as numbers; "",
// "-", "+3" and "3.json" do not. A number too large for an int still counts, so SetScene reports
// it as out of range instead of looking on it as a file name.
bool IsWholeNumber(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  // The size must exceed `start` because all_of is true for an empty range; without the test, ""
  // and "-" would pass as numbers.
  return s.size() > start && std::all_of(s.begin() + static_cast<long>(start), s.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

// ---- parse errors ----

// What a value looks like that is really the next option: "--scene --frames
// 3" lost the scene. A value that starts with "--" is written inline
// ("--script=--odd.json").
bool IsOptionWord(const std::string& word) { return word.rfind("--", 0) == 0 || word == "-h"; }

// `arg` is the word as typed, quoted in the message; `name` is the same word without its "=value"
// part, so that the value does not disturb the search for similar names.
std::string UnknownOption(const std::string& arg, const std::string& name) {
  // The names from OptionNames start with "--", so a bare word gets the dashes before the
  // comparison: "frames" is looked up as "--frames". A word that already starts with a dash, such
  // as "-fps", is compared as it stands.
  const std::string asOption = name.rfind("-", 0) == 0 ? name : "--" + name;
  return "unknown option " + Quote(arg) + DidYouMean(NearestNames(asOption, OptionNames()));
}

// --scene and --list name a scene the same way.
void SetScene(Options& o, const std::string& option, const std::string& v) {
  // This flag tells which of sceneIndex and scenePath counts. When the option is repeated the last
  // one wins, and the other field may keep an earlier value, so readers must go by the flag. A
  // scene file whose name is all digits can be given as "./12", which is not a whole number.
  o.sceneByIndex = IsWholeNumber(v);
  if (o.sceneByIndex)
    o.sceneIndex = static_cast<int>(ParseWhole(option, v, INT_MIN, INT_MAX));
  else if (v.empty())
    throw UsageError(option + ": needs a build index or a scene file");
  else
    o.scenePath = v;
}

// "a,b,c" as its items; an empty item is an error.
void AddList(const std::string& option, const std::string& list, std::vector<std::string>& items) {
  // Items are added to what `items` already holds, so repeating the option extends the list.
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    // After a trailing comma `start` equals the list's length, for which substr gives an empty
    // string and does not throw. "a," therefore ends in the error below, just as "a,,b" does.
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) throw UsageError(option + ": expected a comma-separated list, got " + Quote(list));
    // A repeated item is dropped and the first one keeps its place: "b,a,b" gives b, a. This also
    // holds across repeated options, as the search covers the whole of `items`.
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// The options that show a run; false when `name` is none of them.
bool ParseSeeingOption(Options& o, const std::string& name, const std::function<std::string()>& value,
                       bool& sceneGiven) {
  // `value` is a callback, not a string, because calling it may consume the next word of the
  // command line. It is called inside a matching branch, so when this function returns false the
  // word is still there for ParseArgs to read.
  if (name == "--trace") {
    o.trace = value();
    // An empty value can arrive as "--trace=". It must be refused, because CheckSeeingOptions
    // takes an empty `o.trace` to mean that the option was not given.
    if (o.trace.empty()) throw UsageError("--trace: needs a file");
  } else if (name == "--trace-fields") {
    AddList(name, value(), o.traceFields);
  } else if (name == "--trace-every") {
    std::string text = value();
    // The text is kept in a variable because the error below quotes it, and a second call of
    // value() could take another word.
    o.traceEvery = ParseNumber(name, text);
    if (!(o.traceEvery > 0)) throw UsageError("--trace-every: must be more than 0 seconds, got " + Quote(text));
  } else if (name == "--trace-objects") {
    AddList(name, value(), o.traceObjects);
  } else if (name == "--picture") {
    o.picture = value();
    if (o.picture.empty()) throw UsageError("--picture: needs a file");
  } else if (name == "--list") {
    // Catches --scene before --list; the opposite order is caught in the --scene branch of
    // ParseArgs. Both options write the same scene fields, so the later one would otherwise
    // silently replace the earlier.
    if (sceneGiven) throw UsageError("--list names the scene itself; give --list or --scene, not both");
    SetScene(o, name, value());
    o.list = true;
  } else {
    return false;
  }
  return true;
}

// Runs after all words are read, so "--trace-fields speed --trace t.csv" is accepted although the
// dependent option comes first.
void CheckSeeingOptions(const Options& o) {
  if (o.trace.empty() && !o.traceFields.empty()) throw UsageError("--trace-fields needs --trace");
  if (o.trace.empty() && !o.traceObjects.empty()) throw UsageError("--trace-objects needs --trace");
}

}  // namespace

std::vector<std::string> OptionNames() {
  // Read from the help text, so that an option is offered as soon as it is
  // documented.
  std::vector<std::string> names;
  const std::string help = kHelp;
  // The pattern begins with the line break, so it matches an option name in the help text's left
  // column and not one mentioned inside a description, such as "--fps" in the text of --seconds.
  for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
    // Skips the line break and the two spaces, so that the name keeps its dashes.
    const size_t start = at + 3;
    // The name ends at the space before its value word: "  --seed N" gives "--seed".
    const size_t end = help.find_first_of(" \n=", start);
    std::string name = help.substr(start, end - start);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

// Returns the reason why `file` cannot be written, or an empty string when none was found. It
// looks without creating anything, and the answer describes the moment of the call, so the later
// write can still fail and needs its own error handling.
std::string OutputFileProblem(const std::string& file) {
  // Output folders are not made on the quiet: a typo in one would scatter
  // reports over new folders. The folder named, and the one a link leads
  // to, must exist and take the file.
  auto folderProblem = [](const std::string& path) -> std::string {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "report.json" has an empty parent path, which stands for the
    // working directory; the filesystem calls below need it spelled as ".".
    const std::filesystem::path existing = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code ec;
    // The error_code overloads do not throw. A path that cannot be examined counts as no directory
    // and falls through to the messages below.
    if (std::filesystem::is_directory(existing, ec)) {
      if (::access(existing.c_str(), W_OK) != 0) return "the folder " + Quote(existing.string()) + " is not writable";
      return "";
    }
    const bool exists = std::filesystem::exists(existing, ec);
    return exists ? Quote(existing.string()) + " is not a folder"
                  : "the folder " + Quote(existing.string()) + " does not exist";
  };
  // The folder as typed is checked first, so a mistyped one is reported in the user's own words
  // before any link is followed.
  if (std::string why = folderProblem(file); !why.empty()) return why;
  std::string why;
  // Without a target, `why` holds the reason and becomes the answer. With one, the folder of that
  // target gets the same check, as it can differ from the folder in `file`.
  const std::optional<std::string> target = Files::WriteTarget(file, why);
  if (!target) return why;
  return folderProblem(*target);
}

// Puts the option and the file in front of the reason, as in "--report out/r.json: the folder ...
// does not exist".
void CheckOutputFile(const std::string& option, const std::string& file) {
  if (const std::string why = OutputFileProblem(file); !why.empty()) throw UsageError(option + " " + file + ": " + why);
}

// `args` must not contain the program's name, since the first word is already treated as an
// option. A repeated option with a single value keeps the last one, while the list options,
// --device, --log-filter and --snapshot-at collect theirs.
Options ParseArgs(const std::vector<std::string>& args) {
  Options o;
  bool sceneGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first "=", so later ones stay in the value: "--device=region=GB" gives the
      // name "--device" and the value "region=GB".
      if (size_t eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    // Returns at once, so later words are not read and the checks after the loop are skipped. An
    // error in a word before --help is still thrown.
    if (name == "--help" || name == "-h") {
      o.help = true;
      return o;
    }
    // Without an inline value, each call moves `i` on by one word, so a branch may call it once at
    // most. An inline value is returned even when empty, as in "--report=", which is why the
    // branches test for empty text themselves.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError(name + ": needs a value");
      // "-5" is not an option word, so "--seconds -5" reaches the range check and its clearer
      // message.
      if (IsOptionWord(args[i + 1]))
        throw UsageError(name + ": needs a value, got the option " + Quote(args[i + 1]) + " (a value that starts with " +
                         "-- is written " + name + "=VALUE)");
      return args[++i];
    };
    if (ParseSeeingOption(o, name, value, sceneGiven)) continue;
    if (name == "--scene") {
      if (o.list) throw UsageError("--list names the scene itself; give --list or --scene, not both");
      // Remembered separately because Options holds the same scene fields for --scene and --list;
      // ParseSeeingOption needs to know which option set them.
      sceneGiven = true;
      SetScene(o, name, value());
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
      // Zero and negative rates get a message of their own. The check also matters further down,
      // where the run's length is found by dividing by `o.fps`.
      if (!(o.fps > 0)) throw UsageError("--fps: must be greater than 0 (" + range + "), got " + Quote(text));
      if (o.fps < kMinFps || o.fps > kMaxFps) throw UsageError("--fps: must be " + range + ", got " + Quote(text));
    } else if (name == "--seed") {
      // The range passed to ParseWhole is that of uint32_t, so the cast loses nothing.
      o.seed = static_cast<uint32_t>(ParseWhole(name, value(), 0, UINT32_MAX));
    } else if (name == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir.empty()) throw UsageError("--data-dir: needs a directory");
    } else if (name == "--data-root") {
      o.dataRoot = value();
      if (o.dataRoot.empty()) throw UsageError("--data-root: needs a directory");
    } else if (name == "--device") {
      std::string v = value();
      // The order of the two tests matters: an empty value has no "=", so front() is not called on
      // an empty string. "=GB" is refused for its missing key, while "region=" passes with an
      // empty value.
      if (v.find('=') == std::string::npos || v.front() == '=')
        throw UsageError("--device: expected KEY=VALUE, got " + Quote(v));
      o.devices.push_back(v);
    } else if (name == "--script") {
      o.script = value();
      if (o.script.empty()) throw UsageError("--script: needs a file");
    } else if (name == "--report") {
      o.report = value();
      if (o.report.empty()) throw UsageError("--report: needs a file");
      // Checked while parsing, so a bad report folder is known before a run of perhaps many
      // minutes, not at its end.
      CheckOutputFile(name, o.report);
    } else if (name == "--snapshot-at") {
      std::string list = value();
      size_t start = 0;
      while (true) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty item, as in "1,,2", needs no test here because ParseNumber refuses empty text.
        double t = ParseNumber("--snapshot-at", item);
        if (t < 0) throw UsageError("--snapshot-at: times must be 0 or more, got " + Quote(item));
        o.snapshots.push_back(t);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (name == "--log-level") {
      std::string v = value();
      if (!ParseLogLevel(v, o.logLevel))
        throw UsageError("--log-level: expected debug, info, warning or error, got " + Quote(v));
    } else if (name == "--log-filter") {
      o.logFilters.push_back(value());
      // An empty text is contained in every line and would hide the whole log.
      if (o.logFilters.back().empty()) throw UsageError("--log-filter: needs a text");
    } else {
      // No branch has called value() on this path, so `args[i]` is still the unknown word itself.
      // Words without dashes end up here too, as there are no positional arguments.
      throw UsageError(UnknownOption(args[i], name));
    }
  }
  CheckSeeingOptions(o);
  // `o.seconds` tests whether the option was given, not its value, so "--seconds 0" counts as
  // given.
  if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
  // Both bounds hold, so the product cannot overflow the count.
  if (o.seconds && o.FrameCount() > kMaxFrames)
    throw UsageError("--seconds " + text::General(*o.seconds) + " at --fps " + text::General(o.fps) +
                     ": too long a run (" + std::to_string(o.FrameCount()) + " frames, at most " +
                     std::to_string(kMaxFrames) + ")");
  if (!o.snapshots.empty() && o.report.empty()) throw UsageError("--snapshot-at needs --report");
  // std::unique removes equal neighbours only, so the times must be sorted first: "5,2" and then
  // "5" become 2, 5, 5 and finally 2, 5.
  std::sort(o.snapshots.begin(), o.snapshots.end());
  o.snapshots.erase(std::unique(o.snapshots.begin(), o.snapshots.end()), o.snapshots.end());
  // Worked out from the frame count, so it serves --seconds, --frames and the default alike, and
  // after the loop, because --fps may follow --snapshot-at. With --frames 90 at 60 fps the run
  // lasts 1.5 s, and a snapshot at 2 is refused, as the run would end without taking it.
  const double length = static_cast<double>(o.FrameCount()) / o.fps;
  for (double t : o.snapshots)
    if (!IsDue(t, length))
      throw UsageError("--snapshot-at " + text::General(t) + ": after the end of the run (" + text::General(length) +
                       " s)");
  return o;
}

}  // namespace engine::runner
