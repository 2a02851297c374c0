#pragma once
// The engine's log: debug, info, warning and error lines with an optional
// context object, delivered to any number of sinks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);
// "debug", "info", "warning" or "error" to its level; false for any other text.
bool ParseLogLevel(std::string_view name, LogLevel& level);

struct LogEntry {
  LogLevel level = LogLevel::Info;  // no unit
  std::string message;  // no unit
  std::string context;  // no unit: the context object's text form, empty without one
  int frame = 0;        // frame count when the line was written; no unit
  double time = 0;      // s of scaled game time when the line was written (the clock's time)
  // The context object itself, for sinks that name it in a form of their
  // own. Good only while the entry is being written; null in kept copies.
  const Object* source = nullptr;  // no unit
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Whether a terminal filter hides `line`: the line contains `filter`, where
// each "{number}" in the filter stands for one decimal number ("-1.5e-3").
// Lines that are only a number (a per-frame distance) are told apart from
// the story by it.
bool LogFilterMatches(std::string_view line, std::string_view filter);

// Writes "[12.34 s] [level] message  <context>" to standard output. Lines
// below `minLevel` or matching one of `filters` (LogFilterMatches, on the
// level, message and context as shown) are not printed, only counted.
class StdoutLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;

  LogLevel minLevel = LogLevel::Debug;  // no unit: lines below it are hidden
  std::vector<std::string> filters;     // no unit: a line containing any of these is hidden
  // The context as shown; empty to show the entry's context. Given the
  // entry (its source set) and its context text. No unit.
  std::function<std::string(const LogEntry&)> contextName;
  // Lines not printed because of `minLevel` or `filters`; no unit.
  uint64_t hidden() const { return hidden_; }

 private:
  std::string line_;     // no unit: the line being printed, kept to reuse its buffer
  uint64_t hidden_ = 0;  // no unit
};

// Keeps every line in memory, for tests.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  void Clear() { entries.clear(); }
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  std::vector<LogEntry> entries;  // no unit: in the order written
};

// "[12.34 s] ": a line's time as the terminal shows it.
void AppendLogTime(std::string& out, double seconds);

namespace Log {
void Debug(std::string_view message, const Object* context = nullptr);
void Info(std::string_view message, const Object* context = nullptr);
void Warning(std::string_view message, const Object* context = nullptr);
void Error(std::string_view message, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

// Sinks are shared: the log holds them until they are removed.
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
void ClearSinks();
bool HasSinks();
}  // namespace Log

}  // namespace engine
