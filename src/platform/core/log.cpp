/*
 * Turns a message into a LogEntry stamped with the clock's frame and time, then hands it to each
 * registered sink in the order they were added. The standard output sink formats the entry as one
 * line, drops and counts it when it is below the sink's level or a filter matches, and prints it
 * otherwise; the capture sink keeps a copy. A filter is a plain substring unless it holds a number
 * slot, and then a match is tried from each position of the line.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "info";
}

bool ParseLogLevel(std::string_view name, LogLevel& level) {
  // Compares with LogLevelName so both directions share one spelling. Case matters, and on failure
  // `level` keeps its old value.
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}

void AppendLogTime(std::string& out, double seconds) {
  char text[48];
  int n = std::snprintf(text, sizeof text, "[%.2f s] ", seconds);
  // snprintf returns the length it wanted, not what fitted, so the count is capped at 47
  // characters; a negative result is an error and appends nothing.
  if (n > 0) out.append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

namespace {

constexpr std::string_view kNumberSlot = "{number}";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at `at` ("-1.5e-3"), 0 when none starts there.
size_t NumberAt(std::string_view s, size_t at) {
  size_t i = at;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digits = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]);) ++i;
  // At least one digit is needed beside the point: "-" and "." give 0, while "5." and ".5" count
  // as numbers.
  if (i == digits || (i == digits + 1 && s[digits] == '.')) return 0;
  // The exponent counts only when a digit follows it: "2e3" has length 3, but "2em" has length 1
  // and leaves "em" for the filter text.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
    if (e < s.size() && IsDigit(s[e])) {
      while (e < s.size() && IsDigit(s[e])) ++e;
      i = e;
    }
  }
  return i - at;
}

// Whether `filter` matches `s` starting exactly at `at`.
bool MatchesAt(std::string_view s, size_t at, std::string_view filter) {
  // Consumes the filter piece by piece while `at` moves through `s`. A slot takes the longest
  // number and never gives digits back, so "{number}5" does not match "125".
  while (!filter.empty()) {
    if (filter.substr(0, kNumberSlot.size()) == kNumberSlot) {
      const size_t n = NumberAt(s, at);
      if (n == 0) return false;
      at += n;
      filter.remove_prefix(kNumberSlot.size());
      continue;
    }
    // Without a further slot this is npos, and substr then takes the whole rest of the filter.
    const size_t slot = filter.find(kNumberSlot);
    const std::string_view text = filter.substr(0, slot);
    if (s.substr(at, text.size()) != text) return false;
    at += text.size();
    filter.remove_prefix(text.size());
  }
  return true;
}

}  // namespace

bool LogFilterMatches(std::string_view line, std::string_view filter) {
  // An empty filter is found at position 0, so it matches every line.
  if (filter.find(kNumberSlot) == std::string_view::npos) return line.find(filter) != std::string_view::npos;
  for (size_t at = 0; at <= line.size(); ++at)
    if (MatchesAt(line, at, filter)) return true;
  return false;
}

void StdoutLogSink::Write(const LogEntry& e) {
  if (e.level < minLevel) {
    ++hidden_;
    return;
  }
  // One buffered write per line, built in a buffer kept from line to line;
  // standard output is flushed by the runtime.
  line_.clear();
  AppendLogTime(line_, e.time);
  const size_t body = line_.size();
  line_ += '[';
  line_ += LogLevelName(e.level);
  line_ += "] ";
  line_ += e.message;
  if (!e.context.empty()) {
    line_ += "  <";
    if (contextName) {
      std::string shown = contextName(e);
      // An empty name from the callback falls back to the entry's own context text.
      line_ += shown.empty() ? e.context : shown;
    } else {
      line_ += e.context;
    }
    line_ += '>';
  }
  // Filters look at the line as printed, without its time.
  const std::string_view shown = std::string_view(line_).substr(body);
  for (const std::string& f : filters)
    if (LogFilterMatches(shown, f)) {
      ++hidden_;
      return;
    }
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), stdout);
}

void CaptureLogSink::Write(const LogEntry& entry) {
  entries.push_back(entry);
  entries.back().source = nullptr;  // the object may be gone before the copy is read
}

bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts entries, not occurrences: a message holding the text twice adds one.
size_t CaptureLogSink::Count(std::string_view text) const {
  size_t n = 0;
  for (auto& e : entries)
    if (e.message.find(text) != std::string::npos) ++n;
  return n;
}

namespace Log {
namespace {
std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}
}  // namespace

void Write(LogLevel level, std::string_view message, const Object* context) {
  auto& sinks = Sinks();
  if (sinks.empty()) return;  // nothing listens: building the entry is wasted work
  LogEntry e;
  e.level = level;
  e.message.assign(message);
  if (context) e.context = context->ToString();
  const Engine::Clock& clock = Engine::Get().clock;
  e.frame = clock.frameCount;
  e.time = clock.time;
  e.source = context;
  // The entry is shared by reference, so `source` is valid for each sink here. A sink must not add
  // or remove sinks from its Write, as that would change the list under this loop.
  for (auto& s : sinks) s->Write(e);
}

void Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }
void Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }
// Removes every occurrence; a sink added twice receives each line twice until then.
void RemoveSink(const std::shared_ptr<LogSink>& sink) { std::erase(Sinks(), sink); }
void ClearSinks() { Sinks().clear(); }
bool HasSinks() { return !Sinks().empty(); }
}  // namespace Log

}  // namespace engine
