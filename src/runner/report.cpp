#include "runner/report.h"

#include <filesystem>
#include <utility>
#include <variant>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"

namespace fs = std::filesystem;

namespace engine::runner {

using ordered_json = nlohmann::ordered_json;

namespace {

void AddObjectStates(GameObject* go, ordered_json& objects) {
  ordered_json o;
  o["path"] = ObjectPath(go);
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

ordered_json State(const CaptureLogSink& log) {
  ordered_json s;
  s["time"] = FloatToJson(Time::time());
  s["realtime"] = FloatToJson(Time::realtimeSinceStartup());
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
    std::string key = ObjectLabel(label->gameObject());
    for (int n = 2; labels.contains(key); ++n) key = ObjectLabel(label->gameObject()) + " (" + std::to_string(n) + ")";
    labels[key] = label->text;
  }
  s["labels"] = std::move(labels);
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
  ordered_json lines = ordered_json::array();
  for (auto& e : log.entries)
    lines.push_back({{"level", LogLevelName(e.level)}, {"message", e.message}, {"context", e.context}, {"frame", e.frame}});
  s["log"] = std::move(lines);
  return s;
}

bool WriteReport(const std::string& file, const ordered_json& report) {
  // Game text need not be valid UTF-8; a report is better than none.
  std::string text = report.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
  // The folder was checked with the command line; it is never made here.
  return Files::WriteAllBytesAtomic(file, text);
}

}  // namespace

Report::Report(std::string file)
    : file_(std::move(file)), json_{{"final", nullptr}, {"snapshots", ordered_json::array()}} {}

void Report::AddSnapshot(double at, const CaptureLogSink& log) {
  ordered_json snap = {{"at", at}};
  snap.update(State(log));
  json_["snapshots"].push_back(std::move(snap));
}

void Report::SetFinal(const CaptureLogSink& log) { json_["final"] = State(log); }

void Report::SetError(const std::string& message) { json_["error"] = message; }

bool Report::Write() const { return file_.empty() || WriteReport(file_, json_); }

}  // namespace engine::runner
