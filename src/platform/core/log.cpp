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
  return "info";
}

bool ParseLogLevel(std::string_view name, LogLevel& level) {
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
  if (n > 0) out.append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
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
      line_ += shown.empty() ? e.context : shown;
    } else {
      line_ += e.context;
    }
    line_ += '>';
  }
  // Filters look at the line as printed, without its time.
  for (const std::string& f : filters)
    if (line_.find(f, body) != std::string::npos) {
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
  for (auto& s : sinks) s->Write(e);
}

void Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }
void Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }
void RemoveSink(const std::shared_ptr<LogSink>& sink) { std::erase(Sinks(), sink); }
void ClearSinks() { Sinks().clear(); }
bool HasSinks() { return !Sinks().empty(); }
}  // namespace Log

}  // namespace engine
