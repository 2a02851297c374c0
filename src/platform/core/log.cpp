#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StdoutLogSink::Write(const LogEntry& e) {
  // One buffered write per line; standard output is flushed by the runtime.
  std::string line;
  line.reserve(e.message.size() + e.context.size() + 16);
  line += '[';
  line += LogLevelName(e.level);
  line += "] ";
  line += e.message;
  if (!e.context.empty()) {
    line += "  <";
    line += e.context;
    line += '>';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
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
  e.frame = Engine::Get().clock.frameCount;
  for (auto& s : sinks) s->Write(e);
}

void Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }
void RemoveSink(const std::shared_ptr<LogSink>& sink) { std::erase(Sinks(), sink); }
void ClearSinks() { Sinks().clear(); }
bool HasSinks() { return !Sinks().empty(); }
}  // namespace Log

}  // namespace engine
