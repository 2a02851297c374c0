#pragma once
// Script files: {"actions": [{"at": seconds, <kind>: ..., ...}, ...]}, read
// and checked whole before the first frame, and the player that hands the
// runner each action when it is due.
//
// An action runs "at" a time from the start, "after" a time since the action
// before it in the file ran, or "until" a condition holds (a field of an
// object above, below or equal to a value, or a log line with a text) since
// the action before it ran. An "at" action starts a chain of its own; the
// "after" and "until" actions below it follow it one by one, so a story
// told with them keeps its order when the physics runs a little faster or
// slower. Chains run side by side.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/core/type_info.h"
#include "runner/actions.h"

namespace engine {
class Component;
}

namespace engine::runner {

// What an "until" action waits for.
struct WaitCondition {
  enum class Kind { Field, Log };
  enum class Compare { Above, Below, Equals };

  Kind kind = Kind::Field;          // no unit
  std::string object;               // the object's path or name (Kind::Field); no unit
  std::string component;            // full or short type name, empty for the first with the field; no unit
  std::string field;                // the field's name (Kind::Field); no unit
  Compare compare = Compare::Equals;  // no unit
  nlohmann::json value;             // the number, true/false or text compared with; the field's unit
  std::string text;                 // the text a log line contains (Kind::Log); no unit
  double timeout = -1;              // s of real time from the start of the wait; negative for none
  std::string description;          // "'Diesel Locomotive' velocity above 5", for messages; no unit
};

struct Script {
  std::string file;             // as named on the command line; no unit
  // In run order: the chains by their start time (equal times in file
  // order), each chain's actions in file order. No unit.
  std::vector<Action> actions;
  // Where each chain starts in `actions`, ascending; no unit.
  std::vector<size_t> chains;
  std::vector<WaitCondition> waits;  // the conditions of the "until" actions; no unit
};

// Checks the structure of a parsed script (kinds, keys and their types);
// throws ActionError with the full message ("file: action 3 (at 2 s): ...").
// `lines` gives each action's line in the file, when known.
Script ParseScript(const nlohmann::json& data, const std::string& file, const std::vector<int>& lines = {});
// Reads the file (as given, else relative to the data root) and parses it;
// throws ActionError with the full message.
Script ReadScript(const std::string& file);
// The parsed JSON of a script file (as given, else relative to the data
// root), refused past the value depth; `lines` (may be null) gets each
// top-level action's line. Throws ActionError with the full message.
nlohmann::json ReadScriptJson(const std::string& file, std::vector<int>* lines);
// The line (from 1) on which each element of the top-level "actions" list
// of a JSON text starts; the text is valid JSON.
std::vector<int> ActionLines(std::string_view text);

// Plays a script against the live scene: before each frame the runner asks
// for the actions that are due. Listens to the log while it lives, for the
// waits on log lines. Nothing it does per frame allocates once the waits'
// objects are found.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const Script& script);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Finds every wait's object, component and field in the live scene and
  // checks that the field can be compared as asked; throws ActionError with
  // the full message. Objects not there yet are left for a later call
  // unless `final` (start hooks create some: a spawner's train).
  void CheckWaits(bool final);
  // Whether some wait's object has not been found yet.
  bool WaitsUnchecked() const { return unchecked_ > 0; }
  // The next action due at `now` s of real time, taken as run then; null
  // when none is due. Throws ActionError with the full message when a wait
  // ran out of time.
  const Action* NextDue(double now);
  // One line for each chain that started and did not finish: the action it
  // is held at, what it waits for and the value seen, and `when` it was
  // left, for a warning.
  std::vector<std::string> Unfinished(const std::string& when = "after the last frame of the run") const;

 private:
  class LogWatch;
  struct Chain {
    size_t next = 0;      // index in Script::actions of the action it waits at; no unit
    size_t end = 0;       // one past its last action; no unit
    double since = 0;     // s of real time when its previous action ran
    bool started = false;  // its first action ran (or it starts with a wait); no unit
    bool logSeen = false;  // a log line with the wait's text came since `since`; no unit
  };
  struct Target {
    Ref<Component> component;       // where the field lives, once found; no unit
    const FieldInfo* field = nullptr;  // no unit
    bool checked = false;           // found and checked; no unit
  };

  bool IsLogWait(const Action& a) const;
  // Whether the wait of `a`, the action `c` is held at, is over; throws
  // ActionError when its object is gone.
  bool Holds(const Action& a, const Chain& c) const;
  // What the wait of `a` saw last, for messages.
  std::string Seen(const Action& a) const;
  // Takes the action `c` is held at as run at `now` s.
  void Advance(Chain& c, double now);
  void OnLog(std::string_view message, std::string_view context);

  const Script& script_;           // no unit
  std::vector<Chain> chains_;      // one per chain of the script; no unit
  std::vector<Target> targets_;    // one per wait; no unit
  int unchecked_ = 0;              // field waits whose object was not found yet; no unit
  int logWaits_ = 0;               // chains now waiting for a log line; no unit
  std::shared_ptr<LogWatch> watch_;  // no unit
};

}  // namespace engine::runner
