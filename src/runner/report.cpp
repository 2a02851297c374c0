#include "runner/report.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/data/codec.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "platform/device/device.h"
#include "platform/media/audio.h"
#include "platform/media/camera_rig.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"

namespace fs = std::filesystem;

namespace engine::runner {

using ordered_json = nlohmann::ordered_json;

namespace {

const GameObject* ContextObject(const Object* o) {
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject();
  return nullptr;
}

std::string Dump(const ordered_json& v) { return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

// An array of numbers (a position, a colour), or a few short scalars (a
// reference), reads better on one line.
bool OnOneLine(const ordered_json& v) {
  size_t length = 0;
  bool numbers = v.is_array();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->is_structured()) return false;
    numbers = numbers && it->is_number();
    length += Dump(*it).size() + 2 + (v.is_object() ? it.key().size() + 4 : 0);
  }
  return numbers || length <= 80;
}

// A time in the report's JSON: a whole number of seconds without ".0".
ordered_json TimeJson(double seconds) {
  if (seconds == std::floor(seconds) && std::abs(seconds) < 1e15) return static_cast<long long>(seconds);
  return seconds;
}

// The report's text: two spaces a level, like the JSON library's own
// indented form, but short arrays of scalars on one line.
void Print(std::string& out, const ordered_json& v, int depth) {
  if (v.is_object() && !v.empty()) {
    if (OnOneLine(v)) {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        out += (first ? "" : ", ") + Dump(it.key()) + ": " + Dump(*it);
        first = false;
      }
      out += '}';
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      Indent(out, depth + 1);
      out += Dump(it.key());
      out += ": ";
      Print(out, it.value(), depth + 1);
    }
    out += '\n';
    Indent(out, depth);
    out += '}';
  } else if (v.is_array() && !v.empty()) {
    if (OnOneLine(v)) {
      out += '[';
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Dump(v[i]);
      out += ']';
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",\n";
      Indent(out, depth + 1);
      Print(out, v[i], depth + 1);
    }
    out += '\n';
    Indent(out, depth);
    out += ']';
  } else {
    out += Dump(v);
  }
}

// References and object entries name objects the way scripts do. While a
// state is taken, the names of the live objects are counted once: an object
// whose own name and every ancestor's is the only one of its kind is named
// by its path, and only shared names pay for the full lookup.
const std::unordered_map<std::string_view, int>* nameCounts = nullptr;  // no unit: null outside State

std::string ReportName(const GameObject* go) {
  if (!go) return {};
  if (nameCounts) {
    bool unique = true;
    for (const Transform* t = go->transform(); t && unique; t = t->parent()) {
      auto it = nameCounts->find(t->gameObject()->name());
      unique = it != nameCounts->end() && it->second == 1;
    }
    if (unique) return ObjectPath(go);
  }
  return ObjectLabel(go);
}

class ScopedReferenceNamer {
 public:
  ScopedReferenceNamer() : previous_(SetReferenceNamer(ReportName)) {
    for (const GameObject* go : Engine::Get().AllObjects()) ++counts_[go->name()];
    nameCounts = &counts_;
  }
  ~ScopedReferenceNamer() {
    SetReferenceNamer(previous_);
    nameCounts = nullptr;
  }
  ScopedReferenceNamer(const ScopedReferenceNamer&) = delete;
  ScopedReferenceNamer& operator=(const ScopedReferenceNamer&) = delete;

 private:
  ReferenceNamer previous_;                             // no unit
  std::unordered_map<std::string_view, int> counts_;  // no unit: objects per name
};

void AddObjectStates(GameObject* go, ordered_json& objects) {
  ordered_json o;
  const std::string path = ObjectPath(go);
  o["path"] = path;
  // Where another object shares the path, the name a script would use.
  if (std::string label = ReportName(go); label != path) o["label"] = std::move(label);
  o["active"] = go->activeSelf();
  o["activeInHierarchy"] = go->activeInHierarchy();
  o["position"] = Codec<Vector3>::Write(go->transform()->position());
  ordered_json components = ordered_json::array();
  for (auto& up : go->components()) {
    const Component* c = up.get();
    if (c == go->transform()) continue;
    ordered_json entry;
    entry["type"] = c->GetType().fullName;
    entry["enabled"] = c->enabled();
    ordered_json fields = ordered_json::object();
    for (const FieldInfo* f : c->GetType().AllFields()) fields[f->name] = f->write(static_cast<const void*>(c));
    entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  o["components"] = std::move(components);
  objects.push_back(std::move(o));
  for (Transform* child : go->transform()->children()) AddObjectStates(child->gameObject(), objects);
}

// What the engine stand-ins hold that no object's fields show.
ordered_json EngineState() {
  ordered_json s;
  s["render"] = {{"fog", RenderSettings::fog()},
                 {"fogColor", Codec<Color>::Write(RenderSettings::fogColor())},
                 {"fogStartDistance", FloatToJson(RenderSettings::fogStartDistance())},
                 {"fogEndDistance", FloatToJson(RenderSettings::fogEndDistance())},
                 {"ambientLight", Codec<Color>::Write(RenderSettings::ambientLight())}};
  const int level = QualitySettings::GetQualityLevel();
  const auto& names = QualitySettings::names();
  s["quality"] = {{"level", level},
                  {"name", level >= 0 && static_cast<size_t>(level) < names.size() ? names[level] : std::string()}};
  s["targetFrameRate"] = Application::targetFrameRate();
  s["timeScale"] = FloatToJson(Time::timeScale());
  ordered_json audio = ordered_json::array();
  for (const AudioSource* a : FindObjectsOfType<AudioSource>(true))
    audio.push_back({{"object", ReportName(a->gameObject())},
                     {"clip", a->clip.empty() ? ordered_json() : ordered_json(a->clip.address)},
                     {"volume", FloatToJson(a->volume)},
                     {"pitch", FloatToJson(a->pitch)},
                     {"playing", a->isPlaying()}});
  s["audio"] = std::move(audio);
  s["listenerVolume"] = FloatToJson(AudioListener::volume());
  const VirtualCamera* live = VirtualCamera::Live();
  ordered_json cameras = ordered_json::array();
  for (const VirtualCamera* c : FindObjectsOfType<VirtualCamera>(true))
    cameras.push_back({{"object", ReportName(c->gameObject())}, {"priority", c->priority}, {"live", c == live}});
  s["cameras"] = std::move(cameras);
  s["liveCamera"] = live ? ordered_json(ReportName(live->gameObject())) : ordered_json();
  return s;
}

// The state now, without its log.
ordered_json State(double frameTime) {
  ScopedReferenceNamer names;
  const Engine::Clock& clock = Engine::Get().clock;
  ordered_json s;
  // Slowed down, a frame advances game time by less than its own length.
  const double gameFrame = frameTime * (clock.timeScale > 0 && clock.timeScale < 1 ? clock.timeScale : 1);
  s["time"] = TimeJson(RoundToFrame(clock.time, gameFrame));
  s["realtime"] = TimeJson(RoundToFrame(clock.realtime, frameTime));
  s["frame"] = Time::frameCount();
  Scene scene = SceneManager::GetActiveScene();
  s["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}, {"path", scene.path}};
  ordered_json objects = ordered_json::array();
  for (GameObject* root : Engine::Get().RootObjects()) AddObjectStates(root, objects);
  s["objects"] = std::move(objects);
  // What the player would read, without digging through the objects. A
  // second label on one object gets " (2)" after the path.
  ordered_json labels = ordered_json::object();
  for (const Text* label : FindObjectsOfType<Text>(true)) {
    std::string key = ReportName(label->gameObject());
    for (int n = 2; labels.contains(key); ++n) key = ReportName(label->gameObject()) + " (" + std::to_string(n) + ")";
    labels[key] = label->text;
  }
  s["labels"] = std::move(labels);
  s["engine"] = EngineState();
  ordered_json prefs = ordered_json::object();
  for (auto& e : PlayerPrefs::Snapshot()) {
    if (const int* i = std::get_if<int>(&e.value))
      prefs[e.key] = *i;
    else if (const float* f = std::get_if<float>(&e.value))
      prefs[e.key] = FloatToJson(*f);
    else
      prefs[e.key] = std::get<std::string>(e.value);
  }
  s["prefs"] = std::move(prefs);
  return s;
}

// How log lines name an object, worked out once per object while the
// hierarchy stays as it is: the per-frame lines of a few objects would
// otherwise search the whole scene for every line.
struct SourceName {
  std::string label;    // no unit: as ObjectLabel gives it
  bool shared = false;  // no unit: another object has the same name
};

const SourceName& NameOf(const GameObject* go) {
  static std::unordered_map<int, SourceName> names;  // no unit: by instance id
  static uint64_t stamp = 0;                         // no unit: the hierarchy they were worked out for
  if (stamp != Object::hierarchyChanges() || names.empty()) {
    names.clear();
    stamp = Object::hierarchyChanges();
  }
  auto [it, fresh] = names.try_emplace(go->GetInstanceID());
  if (fresh) {
    it->second.label = ObjectLabel(go);
    int n = 0;
    for (const GameObject* other : Engine::Get().AllObjects())
      if (other->name() == go->name() && ++n > 1) break;
    it->second.shared = n > 1;
  }
  return it->second;
}

}  // namespace

std::string LogContextPath(const LogEntry& e) {
  const GameObject* go = ContextObject(e.source);
  if (!go) return e.context;
  const std::string& name = go->name();
  // The text form starts with the object's name; the label takes its place.
  if (e.context.compare(0, name.size(), name) != 0) return e.context;
  return NameOf(go).label + e.context.substr(name.size());
}

std::string SharedNameContext(const LogEntry& e) {
  const GameObject* go = ContextObject(e.source);
  return go && NameOf(go).shared ? LogContextPath(e) : std::string();
}

double RoundToFrame(double seconds, double frame) {
  if (!std::isfinite(seconds)) return seconds;
  const double tolerance = frame / 2;
  for (int decimals = 0; decimals <= 9; ++decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
    const double rounded = std::strtod(text, nullptr);
    if (std::abs(rounded - seconds) <= tolerance) return rounded == 0 ? 0.0 : rounded;
  }
  return seconds;
}

// ---- the log's scratch file ----

// One log line per text line of JSON; nothing of a line stays in memory.
class Report::Sink : public LogSink {
 public:
  Sink(const std::string& reportFile, double frameTime) : frameTime_(frameTime) {
    // Beside the report, where there is room for the report itself; in the
    // system's temporary folder while the report's folder does not exist.
    std::string why;
    std::string target = Files::WriteTarget(reportFile, why).value_or(reportFile);
    std::string pattern = target + ".log-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd >= 0) {
      // Unlinked at once: the lines are read back through the descriptor
      // and the file goes with the process, however it ends.
      ::unlink(name.data());
      file_ = ::fdopen(fd, "w+");
      if (!file_) ::close(fd);
    }
    if (!file_) file_ = std::tmpfile();
    failed_ = file_ == nullptr;
  }
  ~Sink() override {
    if (file_) std::fclose(file_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  void Write(const LogEntry& e) override {
    if (failed_) return;
    const Engine::Clock& clock = Engine::Get().clock;
    const double frame = clock.deltaTime > 0 && clock.deltaTime < frameTime_ ? clock.deltaTime : frameTime_;
    line_.clear();
    line_ += "{\"time\": ";
    line_ += Dump(TimeJson(RoundToFrame(e.time, frame)));
    line_ += ", \"frame\": ";
    line_ += std::to_string(e.frame);
    line_ += ", \"level\": \"";
    line_ += LogLevelName(e.level);
    line_ += "\", \"message\": ";
    line_ += Dump(e.message);
    line_ += ", \"context\": ";
    line_ += Dump(e.context);
    line_ += ", \"source\": ";
    line_ += Dump(LogContextPath(e));
    line_ += "}\n";
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
    size_ += line_.size();
  }

  uint64_t size() const { return size_; }
  bool failed() const { return failed_; }

  // Hands the lines in bytes begin..end to `write`, each on its own line
  // at `depth`, separated by commas.
  bool Copy(uint64_t begin, uint64_t end, int depth, const std::function<bool(std::string_view)>& write) const {
    if (failed_ || std::fflush(file_) != 0) return false;
    const int fd = ::fileno(file_);
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    std::string out = indent;
    char buffer[65536];
    for (uint64_t at = begin; at < end;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, end - at));
      const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      for (ssize_t i = 0; i < n; ++i) {
        // Newlines inside a line are escaped in its JSON, so each one ends a line.
        if (buffer[i] != '\n') {
          out += buffer[i];
        } else if (at + static_cast<uint64_t>(i) + 1 < end) {
          out += ",\n";
          out += indent;
        }
      }
      at += static_cast<uint64_t>(n);
      if (out.size() >= sizeof buffer) {
        if (!write(out)) return false;
        out.clear();
      }
    }
    return write(out);
  }

 private:
  std::FILE* file_ = nullptr;  // no unit: the scratch file, read and written
  double frameTime_;           // s
  uint64_t size_ = 0;          // bytes written so far
  bool failed_ = false;        // no unit: a line could not be kept; the report is not written
  std::string line_;           // no unit: the line being written, kept to reuse its buffer
};

// ---- the report ----

Report::Report(std::string file, double frameTime)
    : file_(std::move(file)), frameTime_(frameTime), sink_(std::make_shared<Sink>(file_, frameTime)) {}

Report::~Report() = default;

std::shared_ptr<LogSink> Report::logSink() const { return sink_; }

Report::Piece Report::Take(double at, int depth) {
  ordered_json state;
  if (at >= 0) state["at"] = TimeJson(at);
  state.update(State(frameTime_));
  Piece p;
  Print(p.head, state, depth);
  // The log goes last: its lines are copied from the scratch file.
  p.head.resize(p.head.size() - 1 - static_cast<size_t>(depth) * 2 - 1);  // "\n" + indent + "}"
  p.head += ",\n";
  Indent(p.head, depth + 1);
  p.head += "\"log\": ";
  p.logBegin = taken_;
  p.logEnd = taken_ = sink_->size();
  p.depth = depth;
  return p;
}

void Report::AddSnapshot(double at) { snapshots_.push_back(Take(at, 2)); }

void Report::SetFinal() { final_ = std::make_unique<Piece>(Take(-1, 1)); }

void Report::SetError(const std::string& message) { error_ = message; }

bool Report::WritePiece(const Piece& p, const std::function<bool(std::string_view)>& write) const {
  if (!write(p.head)) return false;
  std::string close;
  if (p.logBegin == p.logEnd) {
    close = "[]";
  } else {
    if (!write("[\n") || !sink_->Copy(p.logBegin, p.logEnd, p.depth + 2, write)) return false;
    close = "\n";
    Indent(close, p.depth + 1);
    close += ']';
  }
  close += '\n';
  Indent(close, p.depth);
  close += '}';
  return write(close);
}

bool Report::Write() const {
  if (sink_->failed()) return false;
  // Game text need not be valid UTF-8; a report is better than none.
  // The folder was checked with the command line; it is never made here.
  return Files::WriteAtomicStreamed(file_, [&](const std::function<bool(std::string_view)>& write) {
    if (!write("{\n  \"final\": ")) return false;
    if (final_ ? !WritePiece(*final_, write) : !write("null")) return false;
    if (!write(",\n  \"snapshots\": ")) return false;
    if (snapshots_.empty()) {
      if (!write("[]")) return false;
    } else {
      if (!write("[\n")) return false;
      for (size_t i = 0; i < snapshots_.size(); ++i) {
        if (!write(i ? ",\n    " : "    ") || !WritePiece(snapshots_[i], write)) return false;
      }
      if (!write("\n  ]")) return false;
    }
    if (!error_.empty() && !write(",\n  \"error\": " + Dump(error_))) return false;
    return write("\n}\n");
  });
}

}  // namespace engine::runner
