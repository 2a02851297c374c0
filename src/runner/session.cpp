/*
 * Turns a script or session file into a Plan, then plays that plan against the scenes as they
 * load. ReadPlan tells the two kinds of file apart; ParseSession checks the visits and reads the
 * scripts they name, so a mistake in a late visit is reported before the first one can start.
 * SessionPlayer holds one ScriptPlayer per script of the current visit and needs Begin before its
 * other calls. AfterFrame notices a load by the engine's scene serial and moves to the next visit,
 * or throws ActionError when the scene is not the expected one.
 */
#include "runner/session.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/codec.h"
#include "runner/quote.h"

namespace engine::runner {

std::string Visit::SceneText() const {
  if (anyScene) return "any scene";
  if (buildIndex >= 0) return "build index " + std::to_string(buildIndex);
  return "scene " + Quote(sceneName);
}

// The order matters: a build index of -1 means the visit goes by name, and a plain script's visit
// has neither set.
bool Visit::Matches(const Scene& scene) const {
  if (anyScene) return true;
  if (buildIndex >= 0) return scene.buildIndex == buildIndex;
  return scene.name == sceneName;
}

Plan ParseSession(const nlohmann::json& data, const std::string& file) {
  // Unknown keys are errors here and in the visits below, so a misspelt key cannot be silently
  // ignored.
  for (auto& [key, value] : data.items())
    if (key != "session") throw ActionError(file + ": unknown key " + Quote(key) + " (a session holds only \"session\")");
  // The caller must have checked that the key exists: indexing a const JSON object with an absent
  // key is undefined.
  const auto& list = data["session"];
  if (!list.is_array() || list.empty())
    throw ActionError(file + ": \"session\" must be a list of visits {\"scene\": ..., \"script\": ...}, got " +
                      JsonKind(list));
  Plan plan;
  plan.file = file;
  plan.session = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& v = list[i];
    Visit visit;
    visit.index = static_cast<int>(i) + 1;
    visit.where = file + ": visit " + std::to_string(visit.index);
    if (!v.is_object()) throw ActionError(visit.where + ": expected {\"scene\": ..., \"script\": ...}, got " + JsonKind(v));
    for (auto& [key, value] : v.items())
      if (key != "scene" && key != "script" && key != "scripts")
        throw ActionError(visit.where + ": unknown key " + Quote(key) + " (a visit takes \"scene\", \"script\" or \"scripts\")");
    if (!v.contains("scene")) throw ActionError(visit.where + ": needs \"scene\", a build index or a scene name");
    const auto& scene = v["scene"];
    // The upper bound keeps the value within int for the narrower read below. A negative or
    // fractional number falls through to the error.
    if (scene.is_number_integer() && scene.get<long long>() >= 0 && scene.get<long long>() <= 1000000)
      visit.buildIndex = scene.get<int>();
    else if (scene.is_string() && !scene.get<std::string>().empty())
      visit.sceneName = scene.get<std::string>();
    else
      throw ActionError(visit.where + ": \"scene\" must be a build index (0 or more) or a scene name, got " +
                        scene.dump());
    // Giving neither is allowed: the visit then has no players and only waits for the next load.
    if (v.contains("script") && v.contains("scripts"))
      throw ActionError(visit.where + ": give \"script\" or \"scripts\", not both");
    struct Named {
      std::string file;  // no unit
      double from = 0;   // s from the visit's start
    };
    std::vector<Named> files;
    if (v.contains("script")) {
      if (!v["script"].is_string()) throw ActionError(visit.where + ": \"script\" must be a file name, got " + JsonKind(v["script"]));
      files.push_back({v["script"].get<std::string>()});
    }
    if (v.contains("scripts")) {
      const char* expected = ": \"scripts\" must be a list of file names or {\"script\": file, \"from\": seconds}";
      if (!v["scripts"].is_array()) throw ActionError(visit.where + expected);
      for (auto& f : v["scripts"]) {
        if (f.is_string()) {
          files.push_back({f.get<std::string>()});
          continue;
        }
        if (!f.is_object() || !f.contains("script") || !f["script"].is_string())
          throw ActionError(visit.where + expected + ", got " + JsonKind(f));
        for (auto& [key, value] : f.items())
          if (key != "script" && key != "from")
            throw ActionError(visit.where + ": unknown key " + Quote(key) + " (a script entry takes \"script\" and \"from\")");
        Named named{f["script"].get<std::string>()};
        if (f.contains("from")) {
          const auto& from = f["from"];
          // Written as a negated comparison so that a NaN would fail it too.
          if (!from.is_number() || !(from.get<double>() >= 0) || from.get<double>() > 1000000)
            throw ActionError(visit.where + ": " + named.file + ": \"from\" must be 0 to 1000000 s, got " + from.dump());
          // Added below only to actions timed At: with "from" 12, an action at 3 s moves to 15 s
          // into the visit. Other timings stay as written.
          named.from = from.get<double>();
        }
        files.push_back(named);
      }
    }
    for (const Named& f : files) {
      std::vector<int> lines;
      nlohmann::json script = ReadScriptJson(f.file, &lines);
      // Sessions do not nest; without this check the inner file would go to ParseScript as if it
      // were a script.
      if (script.is_object() && script.contains("session"))
        throw ActionError(visit.where + ": " + f.file + " is a session, not a script");
      Script parsed = ParseScript(script, f.file, lines);
      // A script that starts later in the visit keeps its own times: they
      // count from its start, as when it plays alone.
      for (Action& a : parsed.actions)
        if (a.timing == Action::Timing::At) a.at += f.from;
      visit.scripts.push_back(std::move(parsed));
    }
    plan.visits.push_back(std::move(visit));
  }
  return plan;
}

Plan ReadPlan(const std::string& file) {
  Plan plan;
  plan.file = file;
  // No file gives a plan without visits, which Begin accepts and which plays nothing.
  if (file.empty()) return plan;
  std::vector<int> lines;
  nlohmann::json data = ReadScriptJson(file, &lines);
  if (data.is_object() && data.contains("session")) return ParseSession(data, file);
  // A plain script becomes one visit that matches whatever scene is active. Since plan.session
  // stays false, AfterFrame never ends it.
  Visit only;
  only.index = 1;
  only.anyScene = true;
  only.where = file;
  only.scripts.push_back(ParseScript(data, file, lines));
  plan.visits.push_back(std::move(only));
  return plan;
}

// Only a reference is kept, so the plan must outlive the player.
SessionPlayer::SessionPlayer(const Plan& plan) : plan_(plan) {}

SessionPlayer::~SessionPlayer() = default;

void SessionPlayer::StartVisit(size_t visit, double now) {
  // The old players go first and the serial is recorded before the scene check, so after a throw
  // no script of the previous visit is left to play.
  players_.clear();
  visit_ = visit;
  origin_ = now;
  sceneSerial_ = Engine::Get().currentSceneSerial();
  if (visit_ >= plan_.visits.size()) return;
  const Visit& v = plan_.visits[visit_];
  const Scene scene = SceneManager::GetActiveScene();
  if (!v.Matches(scene))
    throw ActionError(v.where + ": expects " + v.SceneText() + ", but the scene is " + Quote(scene.name) +
                      " (build index " + std::to_string(scene.buildIndex) + ")");
  if (plan_.session) {
    std::string names;
    for (const Script& s : v.scripts) names += (names.empty() ? "" : ", ") + s.file;
    Log::Info("Session visit " + std::to_string(v.index) + " of " + std::to_string(plan_.visits.size()) + ": " +
              Quote(scene.name) + (names.empty() ? " without a script" : " plays " + names));
  }
  for (const Script& s : v.scripts) players_.push_back(std::make_unique<ScriptPlayer>(s));
}

void SessionPlayer::Begin(double now) {
  if (plan_.visits.empty()) {
    visit_ = 0;
    sceneSerial_ = Engine::Get().currentSceneSerial();
    return;
  }
  StartVisit(0, now);
}

// Every player is asked, while WaitsUnchecked stops at the first that says yes.
void SessionPlayer::CheckWaits(bool final) {
  for (auto& p : players_) p->CheckWaits(final);
}

bool SessionPlayer::WaitsUnchecked() const {
  for (auto& p : players_)
    if (p->WaitsUnchecked()) return true;
  return false;
}

const Action* SessionPlayer::NextDue(double now) {
  // Players are asked in the order the visit lists its scripts, so an earlier script's due action
  // comes before a later script's. Times are relative to the visit: at 40 s of a run whose visit
  // began at 28 s, the players see 12 s.
  for (auto& p : players_)
    if (const Action* a = p->NextDue(now - origin_)) return a;
  return nullptr;
}

bool SessionPlayer::AfterFrame(double now, std::vector<std::string>& warnings) {
  if (!plan_.session) return false;
  // The serial is compared rather than the name or index, so two visits in a row to the same scene
  // count as two.
  if (Engine::Get().currentSceneSerial() == sceneSerial_) return false;
  const Scene scene = SceneManager::GetActiveScene();
  // Must run before StartVisit or the clear below, which destroy the players that know what was
  // left undone.
  for (auto& p : players_)
    for (std::string& left : p->Unfinished("when " + Quote(scene.name) + " replaced the scene"))
      warnings.push_back(std::move(left));
  // With three visits, a load during the last has visit_ 2, and 2 + 1 >= 3 leads here. visit_
  // becomes 3, and further loads come back here without a second warning because past_ is set.
  if (visit_ + 1 >= plan_.visits.size()) {
    if (!past_) warnings.push_back(plan_.file + ": " + Quote(scene.name) + " loaded after the last visit; it plays without a script");
    past_ = true;
    players_.clear();
    visit_ = plan_.visits.size();
    sceneSerial_ = Engine::Get().currentSceneSerial();
    return false;
  }
  StartVisit(visit_ + 1, now);
  return true;
}

std::vector<std::string> SessionPlayer::Unfinished() const {
  std::vector<std::string> left;
  for (auto& p : players_)
    for (std::string& l : p->Unfinished()) left.push_back(std::move(l));
  // Starts after the current visit, whose own leftovers were added above. Once past the last visit
  // the loop has nothing to add.
  if (plan_.session)
    for (size_t i = visit_ + 1; i < plan_.visits.size(); ++i)
      left.push_back(plan_.visits[i].where + " (" + plan_.visits[i].SceneText() + "): not reached");
  return left;
}

}  // namespace engine::runner
