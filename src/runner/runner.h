#pragma once
// The headless runner: loads a scene, plays it for a fixed number of frames
// of fixed length, runs a script of timed actions against the live scene and
// writes a JSON report of the scene's state. `kestrune --help` documents the
// command line; Main is the whole program, callable in-process by tests.
//
// Script file: {"actions": [{"at": seconds, <kind>: ..., ...}, ...]}. Each
// action names exactly one kind word; the kinds are a table so that more can
// be added (RegisterAction) without touching the runner.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/codec.h"

namespace engine::runner {

// One action of a script as read from the file.
struct Action {
  int index = 0;          // position in the file's list, counted from 1
  double at = 0;          // seconds of real time since the start of the run
  std::string kind;       // its kind word: "call", "set", "log", ...
  nlohmann::json data;    // the whole action object
  std::string object;     // "object" when given, else empty
  std::string component;  // "component" when given, else empty
  std::string where;      // "script.json: action 3 (at 2.5 s)", for messages
};

// What is wrong with an action, without its place; the runner puts
// Action::where in front.
class ActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ActionHandler {
  // Keys the kind takes besides "at" and its own kind word. A script whose
  // action lacks a required key or has any other key is rejected when read.
  std::vector<std::string> requiredKeys;
  std::vector<std::string> optionalKeys;
  // Checks the types of the action's values when the script is read, before
  // the first frame; throws ActionError. May be empty.
  std::function<void(const Action&)> check;
  // Does the action at its time; throws ActionError, or LoadError from a
  // codec reading through ActionContext (whose message carries the place).
  std::function<void(const Action&)> run;
};

// Adds or replaces the action kind `kind` ("call", "set" and "log" are built in).
void RegisterAction(std::string kind, ActionHandler handler);
const ActionHandler* FindAction(std::string_view kind);

// ---- helpers for action handlers ----

// An object of the live scene by path from the roots ("Root/Child"), or by
// plain name: the first object in creation order with that name, inactive
// ones included. When nothing has that exact path or name, a "#n" ending on
// its first part picks the n-th (from 1) of several: "Railcar#2" is the
// second object named "Railcar", "Railcar#2/BogieF" a child of the second
// root named "Railcar". Null when there is none.
GameObject* FindObject(std::string_view pathOrName);
// The text that names `go` in messages and print lines and that FindObject
// reads back as `go`: its path, with "#n" on the root's name when earlier
// objects share that path.
std::string ObjectLabel(const GameObject* go);
// The object named by the action's "object"; throws ActionError.
GameObject* RequireObject(const Action& action);
// The component of `go` named by the action's "component" (full or short type
// name); without one, the first component for which `has` holds. `what`
// ("operation 'Spawn'", "field 'speed'") names the missing thing in errors.
// Throws ActionError.
Component* RequireComponent(const Action& action, GameObject* go,
                            const std::function<bool(const TypeInfo&)>& has, std::string_view what);
// A read context for values in the action: references resolve against the
// live scene (FindObject), at once; errors name the action, object,
// component and `field`.
ReadContext ActionContext(const Action& action, const Component* target, std::string field);

// ---- scripts ----

struct Script {
  std::string file;             // as named on the command line
  std::vector<Action> actions;  // in time order; equal times in file order
};

// Checks the structure of a parsed script (kinds, keys and their types);
// throws ActionError with the full message ("file: action 3 (at 2 s): ...").
Script ParseScript(const nlohmann::json& data, const std::string& file);
// Reads the file (as given, else relative to the data root) and parses it;
// throws ActionError with the full message.
Script ReadScript(const std::string& file);

// ---- the program ----

// Runs a command line (without the program name). Game log lines go to
// standard output; the help text and the summary line go to `out`, messages
// about bad arguments, scenes and scripts to `err`. Returns 0 on success,
// 2 for bad usage (arguments, script structure), 1 for a scene that fails to
// load or an action that cannot be done. Resets the engine at its start;
// the played scene stays loaded afterwards and the preference store is
// closed.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The program's entry: Run with standard output and standard error.
int Main(int argc, char** argv);

}  // namespace engine::runner
