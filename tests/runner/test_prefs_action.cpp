// The "prefs" action: what the preference store holds, logged at its time.
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Writes preferences to the store, runs a script whose "prefs" action logs them, and checks the
// logged line. Malformed actions of this kind are then shown to fail with code 2 and a message
// naming the action.
TEST_F(Runner, PrefsLogsTheStoredValuesOfItsKeys) {
  std::filesystem::create_directories(UserDir());
  PlayerPrefs::Open(UserDir() + "/prefs.sqlite");
  PlayerPrefs::SetString("Greeting", "hi \"there\"");
  PlayerPrefs::SetInt("Count", 3);
  PlayerPrefs::SetFloat("Ratio", 0.25f);
  // Closed before the run, so the values logged are those the run reads back from the file.
  PlayerPrefs::Close();
  Result r = PlayScript(R"({"actions": [
      {"at": 0.5, "prefs": ["Greeting", "Count", "Ratio", "Missing"]}]})",
                        {"--seconds", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  for (auto& e : r.report["final"]["log"]) lines.push_back(e["message"]);
  // Strings appear quoted and escaped, numbers bare, and a key that is not stored reads "absent"
  // without failing the run.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"(Preferences at 0.5 s: Greeting "hi \"there\"", Count 3, Ratio 0.25, Missing absent)"}));
}

TEST_F(Runner, MalformedPrefsActionsAreRejectedWhenTheScriptIsRead) {
  const std::pair<const char*, std::string> cases[] = {
      {R"({"at": 1, "prefs": []})", "\"prefs\" must be a list of preference keys"},
      {R"({"at": 1, "prefs": "Count"})", "\"prefs\" must be a list of preference keys"},
      {R"({"at": 1, "prefs": ["Count", ""]})", "\"prefs\" must hold preference keys"},
      {R"({"at": 1, "prefs": ["Count", 2]})", "\"prefs\" must hold preference keys"},
      {R"({"at": 1, "prefs": ["Count"], "object": "A"})", "unknown key 'object' in a 'prefs' action"},
  };
  for (const auto& [action, says] : cases) {
    // The run would end after three frames, before the action's time of 1 s, so the rejection
    // comes from reading the script.
    Result r = PlayScript(std::string(R"({"actions": [)") + action + "]}", {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << action;
    EXPECT_NE(r.err.find("script.json: action 1 (at 1 s): " + says), std::string::npos) << action << "\n" << r.err;
  }
}

}  // namespace
