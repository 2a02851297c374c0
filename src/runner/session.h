#pragma once
// Sessions: one run across scene loads. A session file names, for each
// scene the run visits in turn, the scripts to play there, so that the
// scripts of different scenes stay in files of their own:
//
//   {"session": [
//     {"scene": 0, "script": "scripts/lobby.json"},
//     {"scene": "Kestrune Valley", "scripts": ["scripts/a.json", "scripts/b.json"]},
//     {"scene": 0, "scripts": [{"script": "scripts/c.json", "from": 12}]}
//   ]}
//
// "scene" is a build index or a scene name. A visit starts once its scene
// has loaded (the first with the run), and its scripts' times count from
// then (or from "from" s into the visit); they play side by side. The next scene load ends the visit: a chain
// still waiting is a warning, and the new scene must be the next visit's.
// A plain script ({"actions": [...]}) is a session of one visit in whatever
// scene the run starts, which goes on across loads.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/scene.h"
#include "runner/script.h"

namespace engine::runner {

struct Visit {
  int index = 0;           // position in the session, from 1; no unit
  int buildIndex = -1;     // the scene by build index, -1 when named or for any scene; no unit
  std::string sceneName;   // the scene by name, empty when by build index; no unit
  bool anyScene = false;   // a plain script's one visit; no unit
  std::vector<Script> scripts;  // played side by side; no unit
  std::string where;       // "session.json: visit 2", for messages; no unit

  // "build index 1" or "scene 'Lobby'".
  std::string SceneText() const;
  bool Matches(const Scene& scene) const;
};

struct Plan {
  std::string file;            // as named on the command line; no unit
  bool session = false;        // a session file, not a plain script; no unit
  std::vector<Visit> visits;   // no unit: empty without a script
};

// Reads a session or a plain script (as given, else relative to the data
// root) and every script a session names; throws ActionError with the full
// message.
Plan ReadPlan(const std::string& file);
// A parsed session file's visits, reading the scripts they name.
Plan ParseSession(const nlohmann::json& data, const std::string& file);

// Plays a plan against the live scenes, one visit after the other.
class SessionPlayer {
 public:
  explicit SessionPlayer(const Plan& plan);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  // Starts the first visit in the scene loaded now, at `now` s of real
  // time; throws ActionError when that scene is not the visit's.
  void Begin(double now);
  // ScriptPlayer::CheckWaits for the current visit's scripts.
  void CheckWaits(bool final);
  bool WaitsUnchecked() const;
  // The next action of the current visit due at `now` s of real time.
  const Action* NextDue(double now);
  // After each frame: when a load has replaced the scene since the last
  // call, the visit ends (its unfinished chains are added to `warnings`)
  // and the next visit starts at `now`. Returns true when a visit started.
  // Throws ActionError when the new scene is not the next visit's.
  bool AfterFrame(double now, std::vector<std::string>& warnings);
  // At the end of the run: the current visit's unfinished chains and the
  // visits not reached.
  std::vector<std::string> Unfinished() const;

 private:
  void StartVisit(size_t visit, double now);

  const Plan& plan_;  // no unit
  size_t visit_ = 0;  // the current visit; plan_.visits.size() once past the last; no unit
  double origin_ = 0;  // s of real time at which the current visit started
  int sceneSerial_ = 0;  // no unit: the engine's load serial of the visit's scene
  bool past_ = false;  // no unit: a load came after the last visit
  std::vector<std::unique_ptr<ScriptPlayer>> players_;  // no unit: one per script of the visit
};

}  // namespace engine::runner
