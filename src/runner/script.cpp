/*
 * Turns a script's JSON text into a checked Script and plays it frame by frame. ReadScriptJson
 * finds and parses the bytes, ActionLines scans the same bytes for line numbers, and ParseScript
 * checks the actions and regroups them into chains. ScriptPlayer keeps a cursor per chain into the
 * shared action list: NextDue moves the cursors, while log lines arriving through a sink set a
 * flag on the chains waiting for them. A field wait stays unmet until CheckWaits has bound it to a
 * live component. Problems in a script or its waits surface as ActionError, with the file and
 * action named in the message.
 */
#include "runner/script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/type_info.h"
#include "platform/data/data.h"
#include "platform/store/files.h"
#include "platform/text/format.h"
#include "runner/command_line.h"
#include "runner/object_lookup.h"
#include "runner/quote.h"

namespace fs = std::filesystem;

namespace engine::runner {

namespace {

void Fail(const std::string& message) { throw ActionError(message); }

// The type test comes first because get<double> throws on a text or a list. Zero passes, so
// "timeout", which must be above zero, adds its own test.
bool IsSeconds(const nlohmann::json& v) {
  return v.is_number() && v.get<double>() >= 0 && std::isfinite(v.get<double>());
}

// The condition of an "until" action: {"object": ..., "field": ..., "above"
// | "below" | "equals": value} with an optional "component", or {"log":
// text}.
WaitCondition ParseCondition(const nlohmann::json& u, const std::string& where) {
  const std::string shape =
      "\"until\" is {\"object\": ..., \"field\": ..., \"above\"|\"below\"|\"equals\": value} or {\"log\": text}";
  if (!u.is_object()) Fail(where + ": " + shape + ", got " + JsonKind(u));
  WaitCondition w;
  if (u.contains("log")) {
    // The presence of "log" alone picks this form, so a field wait's keys beside it are refused
    // instead of being silently ignored.
    for (auto& [key, value] : u.items())
      if (key != "log") Fail(where + ": unknown key " + Quote(key) + " in a wait for a log line");
    const auto& text = u["log"];
    // An empty text would be found in whatever line is logged first, so the wait would end at
    // once.
    if (!text.is_string() || text.get_ref<const std::string&>().empty())
      Fail(where + ": \"until\" \"log\" must be a non-empty text, got " + text.dump());
    w.kind = WaitCondition::Kind::Log;
    w.text = text.get<std::string>();
    w.description = "a log line with " + Quote(w.text);
    return w;
  }
  // The order must match WaitCondition::Compare, because the index into this array is cast to it
  // below: "below" is at 1 and becomes Compare::Below.
  const char* compares[] = {"above", "below", "equals"};
  int given = 0;
  for (auto& [key, value] : u.items()) {
    const bool known = key == "object" || key == "component" || key == "field" ||
                       std::find(std::begin(compares), std::end(compares), key) != std::end(compares);
    if (!known) Fail(where + ": unknown key " + Quote(key) + " in \"until\"; " + shape);
  }
  // "component" may be missing, but when given it must pass the same type check as the other two;
  // the typed reads below would throw a JSON error on a number.
  for (const char* key : {"object", "field", "component"}) {
    if (!u.contains(key)) {
      if (std::string_view(key) != "component") Fail(where + ": \"until\" needs \"" + key + "\"; " + shape);
      continue;
    }
    if (!u[key].is_string() || u[key].get_ref<const std::string&>().empty())
      Fail(where + ": \"until\" \"" + key + "\" must be a non-empty string, got " + u[key].dump());
  }
  w.object = u["object"].get<std::string>();
  w.field = u["field"].get<std::string>();
  w.component = u.value("component", std::string());
  // With two comparisons given, the later one overwrites the earlier, which does no harm because
  // the count is tested before either is used.
  for (int i = 0; i < 3; ++i) {
    if (!u.contains(compares[i])) continue;
    ++given;
    w.compare = static_cast<WaitCondition::Compare>(i);
    w.value = u[compares[i]];
  }
  if (given != 1) Fail(where + ": \"until\" needs exactly one of \"above\", \"below\" and \"equals\"");
  const char* word = compares[static_cast<int>(w.compare)];
  // Ordering is defined for numbers alone; Holds reads this value as a double without testing it
  // again.
  if (w.compare != WaitCondition::Compare::Equals && !(w.value.is_number() && std::isfinite(w.value.get<double>())))
    Fail(where + ": \"until\" \"" + word + "\" must be a number, got " + w.value.dump());
  // Null, lists and objects are refused here, which lets Holds treat whatever is neither a text
  // nor a boolean as a number.
  if (w.compare == WaitCondition::Compare::Equals && !w.value.is_number() && !w.value.is_boolean() &&
      !w.value.is_string())
    Fail(where + ": \"until\" \"equals\" must be a number, true or false, or a text, got " + w.value.dump());
  w.description = Quote(w.object) + " " + w.field + " " + word + " " + PrintValue(w.value);
  return w;
}

}  // namespace

std::vector<int> ActionLines(std::string_view text) {
  std::vector<int> lines;
  int depth = 0, line = 1;
  bool inString = false, escape = false, inActions = false, seenActions = false, expectValue = false;
  for (char c : text) {
    // Counted before the whitespace skip below, which would otherwise swallow the line break.
    if (c == '\n') ++line;
    if (inString) {
      if (escape) escape = false;
      else if (c == '\\') escape = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The first visible character after the opening bracket or a comma starts an element. This
    // runs before the switch, while an opening brace has not yet raised the depth to 3. Excluding
    // the closing bracket keeps an empty list from yielding a line.
    if (inActions && depth == 2 && expectValue && c != ']') {
      lines.push_back(line);
      expectValue = false;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '{':
      case '[':
        ++depth;
        // The only list directly inside the top object is "actions".
        if (c == '[' && depth == 2 && !seenActions) inActions = seenActions = expectValue = true;
        break;
      case '}':
      case ']':
        // Depth 2 here means the list itself is closing; the brace that ends an action is met at
        // depth 3.
        if (depth == 2) inActions = false;
        --depth;
        break;
      // Commas between an action's own keys are at depth 3 or more and do not announce a new
      // element.
      case ',':
        if (inActions && depth == 2) expectValue = true;
        break;
      default:
        break;
    }
  }
  return lines;
}

// Works in two passes: the first checks the actions in file order, so the first mistake in the
// file is the one reported, and the second regroups them into chains sorted by start time.
Script ParseScript(const nlohmann::json& data, const std::string& file, const std::vector<int>& lines) {
  // The presence test must precede data["actions"], since indexing a const JSON object with a
  // missing key is undefined.
  if (!data.is_object() || !data.contains("actions"))
    Fail(file + ": a script is {\"actions\": [...]}, got " + JsonKind(data));
  for (auto& [key, value] : data.items())
    if (key != "actions") Fail(file + ": unknown key " + Quote(key) + " (a script holds only \"actions\")");
  const auto& list = data["actions"];
  if (!list.is_array()) Fail(file + ": \"actions\" must be a list, got " + JsonKind(list));

  Script script;
  script.file = file;
  std::vector<Action> inFileOrder;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& a = list[i];
    Action action;
    action.index = static_cast<int>(i) + 1;
    // 0 stands for an unknown line and leaves the line out of the label, so a caller without line
    // numbers can pass an empty list.
    action.line = i < lines.size() ? lines[i] : 0;
    // The label grows as more is learned: messages before the timing is read say "action 3", later
    // ones "action 3 (at 2 s)".
    action.where = file + ": action " + std::to_string(action.index);
    if (!a.is_object()) Fail(action.where + ": expected an action {\"at\": seconds, ...}, got " + JsonKind(a));
    const char* const timings[] = {"at", "after", "until"};
    std::vector<std::string> given;
    for (const char* t : timings)
      if (a.contains(t)) given.push_back(t);
    if (given.empty())
      Fail(action.where + ": needs \"at\" (seconds from the start), \"after\" (seconds after the action before it) "
                          "or \"until\" (a condition)");
    if (given.size() > 1)
      Fail(action.where + ": give one of \"at\", \"after\" and \"until\", not both " + Quote(given[0]) + " and " +
           Quote(given[1]));
    const std::string line = action.line > 0 ? "line " + std::to_string(action.line) + ", " : "";
    if (a.contains("timeout") && !a.contains("until"))
      Fail(action.where + ": \"timeout\" goes with \"until\" (the longest wait, in seconds)");
    if (a.contains("at")) {
      const auto& at = a["at"];
      if (!at.is_number()) Fail(action.where + ": \"at\" must be a number of seconds, got " + JsonKind(at));
      action.at = at.get<double>();
      // Written as a negated comparison so that NaN, for which every comparison is false, is
      // refused too.
      if (!(action.at >= 0) || !std::isfinite(action.at)) Fail(action.where + ": \"at\" must be 0 or more");
      action.where += " (at " + at.dump() + " s)";
    } else if (a.contains("after")) {
      const auto& after = a["after"];
      if (!IsSeconds(after)) Fail(action.where + ": \"after\" must be 0 or more seconds, got " + after.dump());
      action.timing = Action::Timing::After;
      action.after = after.get<double>();
      action.where += " (" + line + "after " + after.dump() + " s)";
    } else {
      WaitCondition w = ParseCondition(a["until"], action.where);
      if (a.contains("timeout")) {
        const auto& t = a["timeout"];
        // Zero is refused; having no limit is expressed by leaving the key out, which keeps the
        // negative default that NextDue tests for.
        if (!IsSeconds(t) || t.get<double>() == 0)
          Fail(action.where + ": \"timeout\" must be a number of seconds above 0, got " + t.dump());
        w.timeout = t.get<double>();
      }
      action.timing = Action::Timing::Until;
      // Taken before the push below, so it is the index the condition will have. It stays valid
      // when the actions are reordered, because the waits are not moved.
      action.wait = static_cast<int>(script.waits.size());
      action.where += " (" + line + "until " + w.description + ")";
      script.waits.push_back(std::move(w));
    }

    // Timing keys are set aside and the rest split by whether the action table knows the word.
    // Items come in key order, not file order, so kinds[0] in a message is the alphabetically
    // first.
    std::vector<std::string> kinds, others;
    for (auto& [key, value] : a.items()) {
      if (key == "at" || key == "after" || key == "until" || key == "timeout") continue;
      (FindAction(key) ? kinds : others).push_back(key);
    }
    // A wait or a pause may stand alone, to hold back the actions below it.
    const bool bare = kinds.empty() && others.empty() && action.timing != Action::Timing::At;
    if (kinds.empty() && !bare) {
      std::string msg = action.where + ": no action kind";
      std::string unknown;
      // "object" and "component" are left out of the list because they are ordinary keys, not
      // misspelled kinds.
      for (auto& k : others)
        if (k != "object" && k != "component") unknown += (unknown.empty() ? "" : ", ") + Quote(k);
      if (!unknown.empty()) msg += " among its keys (" + unknown + ")";
      Fail(msg + "; the kinds are " + ActionKindList());
    }
    if (kinds.size() > 1) {
      // A kind word may also be another kind's key ("key" beside "press"):
      // the action is of the one kind that takes all the other words.
      std::vector<std::string> fitting;
      // For "press" beside "key", "press" fits if its handler takes "key". If the handler of "key"
      // does not take "press", one candidate is left and it wins. No candidate or two both count
      // as ambiguous.
      for (auto& k : kinds) {
        const ActionHandler& h = *FindAction(k);
        bool all = std::all_of(kinds.begin(), kinds.end(),
                               [&](const std::string& other) { return other == k || h.Takes(other); });
        if (all) fitting.push_back(k);
      }
      if (fitting.size() != 1)
        Fail(action.where + ": more than one action kind (" + Quote(kinds[0]) + " and " + Quote(kinds[1]) + ")");
      // The losing words become ordinary keys, which the check against the handler below then
      // covers.
      for (auto& k : kinds)
        if (k != fitting[0]) others.push_back(k);
      kinds = fitting;
    }
    // Copied for bare waits and pauses as well, whose kind stays empty; NextDue relies on that
    // empty kind to pass over them.
    action.data = a;
    if (!bare) {
      action.kind = kinds[0];
      const ActionHandler& handler = *FindAction(action.kind);
      for (auto& key : others)
        if (!handler.Takes(key))
          Fail(action.where + ": unknown key " + Quote(key) + " in a " + Quote(action.kind) + " action");
      for (auto& key : handler.requiredKeys)
        if (!a.contains(key)) Fail(action.where + ": a " + Quote(action.kind) + " action needs \"" + key + "\"");
      // Must come before the value() calls below, which throw a JSON error without the action's
      // label if the key holds another type.
      for (const char* key : {"object", "component"}) {
        if (!a.contains(key)) continue;
        if (!a[key].is_string() || a[key].get_ref<const std::string&>().empty())
          Fail(action.where + ": \"" + key + "\" must be a non-empty string, got " + a[key].dump());
      }
      action.object = a.value("object", std::string());
      action.component = a.value("component", std::string());
      // Runs last, when kind, object, component and data are all filled in for it to read. Its
      // message knows nothing of the file, so the label is put in front here.
      if (handler.check) {
        try {
          handler.check(action);
        } catch (const ActionError& e) {
          Fail(action.where + ": " + e.what());
        }
      }
    }
    inFileOrder.push_back(std::move(action));
  }

  // Each "at" action starts a chain; the actions below it follow it. Actions
  // above the first "at" form a chain that starts with the run.
  struct Span {
    double start;  // s from the start of the run
    size_t first, end;  // indices in file order; no unit
  };
  // For actions "after 1", "at 5", "after 2", "at 3" the spans are [0,1) at 0 s, [1,3) at 5 s and
  // [3,4) at 3 s. Sorted, the actions run as 1, 4, 2, 3 and the chains start at 0, 1 and 2.
  std::vector<Span> spans;
  for (size_t i = 0; i < inFileOrder.size(); ++i) {
    if (spans.empty() || inFileOrder[i].timing == Action::Timing::At)
      spans.push_back({inFileOrder[i].timing == Action::Timing::At ? inFileOrder[i].at : 0.0, i, i});
    spans.back().end = i + 1;
  }
  // The sort must be stable: NextDue serves chains in this order, so those with equal start times
  // run in file order.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.start < y.start; });
  for (const Span& s : spans) {
    // The size before the chain's actions are appended is the index of its first one. A span holds
    // at least one action, so no chain is empty.
    script.chains.push_back(script.actions.size());
    for (size_t i = s.first; i < s.end; ++i) script.actions.push_back(std::move(inFileOrder[i]));
  }
  return script;
}

namespace {

// Why `path` gives no script, in a few words.
std::string WhyUnreadable(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A folder is not a regular file either, so it has to be tested first to get its own wording.
  if (!fs::exists(status)) return "no such file";
  if (fs::is_directory(status)) return "a folder, not a file";
  if (!fs::is_regular_file(status)) return "not a regular file";
  return "cannot be opened for reading";
}

// "tried '/here/x.json' (no such file) and, in the data root,
// '/data/x.json' (no such file)": every place ReadScript looked.
std::string PlacesTried(const std::string& file) {
  std::error_code ec;
  const std::string given = fs::absolute(file, ec).string();
  std::string s = "tried " + Quote(given) + " (" + WhyUnreadable(file) + ")";
  // An absolute path is not looked up in the data root, so there is just one place to report.
  if (fs::path(file).is_relative()) {
    const std::string inRoot = Data::Resolve(file);
    s += " and, in the data root, " + Quote(inRoot) + " (" + WhyUnreadable(inRoot) + ")";
  }
  return s;
}

}  // namespace

Script ReadScript(const std::string& file) {
  std::vector<int> lines;
  nlohmann::json data = ReadScriptJson(file, &lines);
  return ParseScript(data, file, lines);
}

nlohmann::json ReadScriptJson(const std::string& file, std::vector<int>* lines) {
  std::string path = file;
  // The path as given wins over the data root. If neither exists the given path is kept, the read
  // fails and the message lists both places.
  if (!Files::Exists(path) && fs::path(file).is_relative() && Files::Exists(Data::Resolve(file)))
    path = Data::Resolve(file);
  auto bytes = Files::ReadAllBytes(path);
  if (!bytes) throw ActionError(file + ": cannot read the script: " + PlacesTried(file));
  nlohmann::json data;
  // An action and its values are copied and written out whole, which
  // recurses into them: a script deeper than a field value may be is refused
  // while it is read.
  auto limit = [&file](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    // The outermost object is reported at depth 0, so exactly kMaxValueDepth levels pass and the
    // next one is refused as it opens.
    if ((event == Event::object_start || event == Event::array_start) && depth >= Data::kMaxValueDepth)
      throw ActionError(file + ": lists and objects nested deeper than " + std::to_string(Data::kMaxValueDepth) +
                        " levels");
    // Returning false would make the parser drop the value instead of keeping it.
    return true;
  };
  try {
    data = nlohmann::json::parse(*bytes, limit);
  } catch (const nlohmann::json::exception& e) {  // parse_error, or out_of_range for 1e310
    throw ActionError(file + ": not valid JSON: " + e.what());
  }
  // Done after parsing succeeded, because the scan relies on valid JSON.
  if (lines) *lines = ActionLines(*bytes);
  return data;
}

// ---- playing ----

class ScriptPlayer::LogWatch : public LogSink {
 public:
  explicit LogWatch(ScriptPlayer* player) : player_(player) {}
  void Write(const LogEntry& entry) override { player_->OnLog(entry.message, entry.context); }

 private:
  ScriptPlayer* player_;  // no unit: outlives the watch's place among the sinks
};

// Keeps a reference to the script, which must therefore outlive the player and stay unchanged:
// chains and targets hold indices into its lists.
ScriptPlayer::ScriptPlayer(const Script& script)
    : script_(script), targets_(script.waits.size()), watch_(std::make_shared<LogWatch>(this)) {
  for (size_t i = 0; i < script.chains.size(); ++i) {
    Chain c;
    c.next = script.chains[i];
    c.end = i + 1 < script.chains.size() ? script.chains[i + 1] : script.actions.size();
    // A chain that starts with a wait or a pause starts with the run.
    c.started = script.actions[c.next].timing != Action::Timing::At;
    chains_.push_back(c);
    // The count must include waits that are open from the start, or OnLog would skip the lines
    // they are waiting for.
    if (c.started && IsLogWait(script.actions[c.next])) ++logWaits_;
  }
  for (const WaitCondition& w : script.waits) unchecked_ += w.kind == WaitCondition::Kind::Field;
  // Registered last, when the chains that OnLog walks are complete.
  Log::AddSink(watch_);
}

// The watch holds a bare pointer to this player, so it has to leave the log's sinks before the
// player is gone.
ScriptPlayer::~ScriptPlayer() { Log::RemoveSink(watch_); }

// The timing test guards the index: ParseScript sets `wait` for "until" actions only.
bool ScriptPlayer::IsLogWait(const Action& a) const {
  return a.timing == Action::Timing::Until &&
         script_.waits[static_cast<size_t>(a.wait)].kind == WaitCondition::Kind::Log;
}

// May be called repeatedly; waits already bound are skipped, so each call works on what is still
// missing. Waits are checked even when their chain has not reached them, which reports a wrong
// field name early.
void ScriptPlayer::CheckWaits(bool final) {
  for (const Action& a : script_.actions) {
    if (a.timing != Action::Timing::Until) continue;
    const WaitCondition& w = script_.waits[static_cast<size_t>(a.wait)];
    Target& t = targets_[static_cast<size_t>(a.wait)];
    if (w.kind != WaitCondition::Kind::Field || t.checked) continue;
    GameObject* go = FindObject(w.object);
    if (!go) {
      if (final) Fail(a.where + ": no object " + Quote(w.object) + " once the scene has started");
      continue;
    }
    // The component lookup of the actions, with the wait's own "component".
    Action probe;
    // RequireMember takes the component name from an action, so an otherwise empty one carries the
    // wait's name to it.
    probe.component = w.component;
    Component* c = nullptr;
    try {
      c = RequireMember(probe, go, MemberKind::Field, w.field);
    } catch (const ActionError& e) {
      Fail(a.where + ": " + e.what());
    }
    const FieldInfo* field = c->GetType().FindField(w.field);
    // The kind of the field is judged by the JSON it writes now, which also gives the message a
    // value to show.
    const nlohmann::json now = field->write(static_cast<const void*>(c));
    const std::string which = "field " + Quote(w.field) + " of " + Quote(ObjectLabel(go));
    const std::string holds = " (it holds " + PrintValue(now) + ")";
    if (w.compare != WaitCondition::Compare::Equals && !now.is_number())
      Fail(a.where + ": " + which + " is not a number" + holds + "; \"above\" and \"below\" compare numbers");
    if (w.compare == WaitCondition::Compare::Equals) {
      if (w.value.is_number() && !now.is_number()) Fail(a.where + ": " + which + " is not a number" + holds);
      if (w.value.is_boolean() && !now.is_boolean()) Fail(a.where + ": " + which + " is not true or false" + holds);
      // Holds compares texts through holdsText and calls it without a test, so a field lacking it
      // must be refused here.
      if (w.value.is_string() && !field->holdsText) Fail(a.where + ": " + which + " holds no text" + holds);
    }
    // Bound only after every check has passed; a throw above leaves the target unchecked and the
    // count as it was.
    t.component = c;
    t.field = field;
    t.checked = true;
    --unchecked_;
  }
}

// Log waits read a flag that OnLog has set, while field waits read the live value on each call, so
// a condition that was true only between two calls goes unnoticed.
bool ScriptPlayer::Holds(const Action& a, const Chain& c) const {
  const WaitCondition& w = script_.waits[static_cast<size_t>(a.wait)];
  if (w.kind == WaitCondition::Kind::Log) return c.logSeen;
  const Target& t = targets_[static_cast<size_t>(a.wait)];
  if (!t.checked) return false;  // its object comes with the first frame
  const Component* comp = t.component.get();
  // The reference yields null once the component is gone. The wait could then not end by itself,
  // so it fails at once instead of waiting for a timeout.
  if (!comp) Fail(a.where + ": " + Quote(w.object) + " was destroyed during the wait");
  if (w.compare == WaitCondition::Compare::Equals && w.value.is_string())
    return t.field->holdsText(comp, w.value.get_ref<const std::string&>());
  // Numbers and true or false are held inside the value: no allocation.
  const nlohmann::json v = t.field->write(static_cast<const void*>(comp));
  // A boolean matches a boolean only; true is not taken as 1.
  if (w.value.is_boolean()) return v.is_boolean() && v.get<bool>() == w.value.get<bool>();
  if (!v.is_number()) return false;
  const double x = v.get<double>(), limit = w.value.get<double>();
  switch (w.compare) {
    case WaitCondition::Compare::Above:
      return x > limit;
    case WaitCondition::Compare::Below:
      return x < limit;
    // A float field set to 0.1 reads back as about 0.1000000015, which differs from the script's
    // 0.1 as a double, yet both round to the same float. A double field holding 0.1 is not exactly
    // a float, so it needs plain equality.
    case WaitCondition::Compare::Equals:
      // A float field equals the number that rounds to its value.
      return x == limit || (static_cast<double>(static_cast<float>(x)) == x &&
                            static_cast<float>(limit) == static_cast<float>(x));
  }
  return false;
}

// Reads the field at the time of the call. Unlike Holds it describes a destroyed object instead of
// throwing, so Unfinished can use it for warnings.
std::string ScriptPlayer::Seen(const Action& a) const {
  const WaitCondition& w = script_.waits[static_cast<size_t>(a.wait)];
  if (w.kind == WaitCondition::Kind::Log) return "no line with " + Quote(w.text) + " was logged";
  const Target& t = targets_[static_cast<size_t>(a.wait)];
  if (!t.checked) return "no object " + Quote(w.object) + " yet";
  const Component* comp = t.component.get();
  if (!comp) return Quote(w.object) + " is gone";
  return w.field + " was " + PrintValue(t.field->write(static_cast<const void*>(comp)));
}

// The old wait leaves the log count before the cursor moves and the new one enters it after, which
// keeps logWaits_ exact. Clearing logSeen makes a following log wait need a fresh line. Time
// restarts at `now`, not at the nominal due time: an "after 1" following an action due at 2 s but
// taken at 2.02 s is due at 3.02 s.
void ScriptPlayer::Advance(Chain& c, double now) {
  if (c.started && IsLogWait(script_.actions[c.next])) --logWaits_;
  c.started = true;
  c.since = now;
  c.logSeen = false;
  if (++c.next < c.end && IsLogWait(script_.actions[c.next])) ++logWaits_;
}

// Hands out one action per call, so the caller repeats it with the same `now` until it returns
// null. The first chain with something due is served first, and may give several actions before
// the next chain gets its turn.
const Action* ScriptPlayer::NextDue(double now) {
  for (Chain& c : chains_) {
    while (c.next < c.end) {
      const Action& a = script_.actions[c.next];
      bool due = false;
      switch (a.timing) {
        case Action::Timing::At:
          due = IsDue(a.at, now);
          break;
        case Action::Timing::After:
          // For a chain that opens with a pause `since` is still 0, so the pause counts from the
          // start of the run.
          due = IsDue(c.since + a.after, now);
          break;
        case Action::Timing::Until: {
          // The condition is tested before the timeout, so one that comes true on the very frame
          // the time runs out still counts. A wait begun at 2 s with a timeout of 5 fails once 7 s
          // is due.
          due = Holds(a, c);
          const double timeout = script_.waits[static_cast<size_t>(a.wait)].timeout;
          if (!due && timeout >= 0 && IsDue(c.since + timeout, now))
            Fail(a.where + ": timed out after " + text::General(timeout) + " s (waiting since " +
                 text::Format(c.since, "0.###") + " s); " + Seen(a));
          break;
        }
      }
      // Leaves the while loop, since it stands outside the switch: a held chain blocks its own
      // later actions but not the other chains.
      if (!due) break;
      // The cursor moves before the action is handed out, so a later call cannot return it again.
      // `a` refers into the script, not the chain, and stays valid.
      Advance(c, now);
      // A bare wait or pause has nothing to run, so the loop goes on to the action below it, which
      // may be due in the same call.
      if (!a.kind.empty()) return &a;
    }
  }
  return nullptr;
}

std::vector<std::string> ScriptPlayer::Unfinished(const std::string& when) const {
  std::vector<std::string> left;
  for (const Chain& c : chains_) {
    // A chain whose "at" time has not come is left out as well as a finished one.
    if (!c.started || c.next >= c.end) continue;
    const Action& a = script_.actions[c.next];
    // Counts the actions behind the held one: next 2 and end 5 give "and 2 more".
    const size_t more = c.end - c.next - 1;
    std::string line = a.where + (more > 0 ? " and " + std::to_string(more) + " more" : "") + ": ";
    if (a.timing == Action::Timing::Until) line += "still waiting (" + Seen(a) + ") ";
    left.push_back(line + when + "; not run");
  }
  return left;
}

// Called for each log entry the sink receives, so it returns at once when no chain is waiting for
// a line.
void ScriptPlayer::OnLog(std::string_view message, std::string_view context) {
  if (logWaits_ == 0) return;
  for (Chain& c : chains_) {
    // Lines count only while the chain is held at the log wait. Once seen, the flag stays set
    // until Advance clears it, so NextDue finds it even if other lines follow.
    if (c.logSeen || !c.started || c.next >= c.end || !IsLogWait(script_.actions[c.next])) continue;
    const std::string& text = script_.waits[static_cast<size_t>(script_.actions[c.next].wait)].text;
    c.logSeen = message.find(text) != std::string_view::npos || context.find(text) != std::string_view::npos;
  }
}

}  // namespace engine::runner
