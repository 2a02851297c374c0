#pragma once
// The engine's log: info, warning and error lines with an optional context
// object, delivered to any number of sinks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;  // no unit
  std::string message;  // no unit
  std::string context;  // no unit: the context object's text form, empty without one
  int frame = 0;        // frame count when the line was written; no unit
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[level] message (context)" to standard output.
class StdoutLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Keeps every line in memory, for tests and reports.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  void Clear() { entries.clear(); }
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  std::vector<LogEntry> entries;  // no unit: in the order written
};

namespace Log {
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
