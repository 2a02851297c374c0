#pragma once
// The table of script action kinds and what their handlers share. Each
// action names exactly one kind word; the kinds are a table so that more can
// be added (RegisterAction) without touching the runner.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/codec.h"

namespace engine::runner {

// One action of a script as read from the file.
struct Action {
  // When it runs: at a time from the start, a time after the action before
  // it, or once a condition holds (Script::waits).
  enum class Timing { At, After, Until };

  int index = 0;          // position in the file's list, counted from 1; no unit
  int line = 0;           // line of the file where the action starts, from 1; 0 when not read from a file
  Timing timing = Timing::At;  // no unit
  double at = 0;          // s of real time since the start of the run (Timing::At)
  double after = 0;       // s of real time after the action before it ran (Timing::After)
  int wait = -1;          // its condition's index in Script::waits (Timing::Until), else -1; no unit
  std::string kind;       // its kind word: "call", "set", "log", ...; empty for a bare wait; no unit
  nlohmann::json data;    // the whole action object; no unit
  std::string object;     // "object" when given, else empty; no unit
  std::string component;  // "component" when given, else empty; no unit
  std::string where;      // "script.json: action 3 (at 2.5 s)", for messages; no unit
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
  std::vector<std::string> requiredKeys;  // no unit
  std::vector<std::string> optionalKeys;  // no unit
  // Checks the types of the action's values when the script is read, before
  // the first frame; throws ActionError. May be empty. No unit.
  std::function<void(const Action&)> check;
  // Does the action at its time; throws ActionError, or LoadError from a
  // codec reading through ActionContext (whose message carries the place).
  // No unit.
  std::function<void(const Action&)> run;

  // Whether `key` is one of the required or optional keys.
  bool Takes(const std::string& key) const;
};

// Adds or replaces the action kind `kind` ("call", "set", "log" and "print"
// are built in).
void RegisterAction(std::string kind, ActionHandler handler);
const ActionHandler* FindAction(std::string_view kind);
// The registered kind words in name order, comma-separated, for messages.
std::string ActionKindList();

// ---- helpers for action handlers ----

// The object named by the action's "object"; throws ActionError.
GameObject* RequireObject(const Action& action);
// The component of `go` named by the action's "component" (full or short type
// name); without one, the first component for which `has` holds. `what`
// ("operation 'Spawn'", "field 'speed'") names the missing thing in errors.
// Throws ActionError.
Component* RequireComponent(const Action& action, GameObject* go,
                            const std::function<bool(const TypeInfo&)>& has, std::string_view what);
// Whether RequireMember looks for a field or an operation.
enum class MemberKind { Field, Operation };
// RequireComponent for the component that has the field or operation
// `name`; a miss names the nearest ones the object has (or, for an unknown
// "component", the nearest of its component types). Throws ActionError.
Component* RequireMember(const Action& action, GameObject* go, MemberKind kind, const std::string& name);
// A field value as a print line shows it: numbers in their shortest form,
// texts in quotes, references as the referred object's path, absent ones as
// "none".
std::string PrintValue(const nlohmann::json& v);

// A read context for values in the action: references resolve against the
// live scene (FindObject), at once; errors name the action, object,
// component and `field`.
ReadContext ActionContext(const Action& action, const Component* target, std::string field);

}  // namespace engine::runner
