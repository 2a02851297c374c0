// The frame loop: when actions run, what stops a run, and a fresh state for each run.
#include "runner/runner_fixture.h"

#include <fstream>

#include "platform/device/device.h"

using namespace runnertest;

namespace {

// Plays scripts in the default Yard scene and checks when actions run, how one that cannot be done
// ends the run, and that nothing is carried from one run to the next. A failing action gives code
// 1, its message in the error text and, with the state reached so far, in the report. Device state
// and marks are read after the run has returned, so they show what the last run left.
TEST_F(Runner, ActionThatCannotBeDoneStopsTheRunAtItsTime) {
  struct Case {
    const char* action;
    std::string says;
  };
  const Case cases[] = {
      {R"({"at": 0.5, "object": "Spawner", "call": "Spawn"})", "no object 'Spawner'"},
      {R"({"at": 0.5, "object": "A", "call": "Pong"})", "no component of 'A' has operation 'Pong'"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Nope", "call": "Ping"})",
       "unknown component type 'Tests.Nope'"},
      {R"({"at": 0.5, "object": "B", "component": "Tests.Recorder", "call": "Ping"})",
       "object 'B' has no Tests.Recorder"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Passive", "call": "Ping"})",
       "Tests.Passive on 'A' has no operation 'Ping'"},
      {R"({"at": 0.5, "object": "A", "call": "Ping", "arg": 1})", "operation 'Ping' takes no \"arg\""},
      {R"({"at": 0.5, "object": "A", "call": "SetValue"})", "operation 'SetValue' needs an \"arg\" (number)"},
      {R"({"at": 0.5, "object": "A", "call": "SetValue", "arg": "high"})",
       "object 'A', component Tests.Recorder, field 'arg': expected a number, got a string"},
      {R"({"at": 0.5, "object": "A", "set": "nope", "value": 1})", "no component of 'A' has field 'nope'"},
      {R"({"at": 0.5, "object": "A", "set": "number", "value": 1.5})",
       "object 'A', component Tests.Recorder, field 'number': expected a whole number"},
      {R"({"at": 0.5, "object": "A", "set": "other", "value": {"ref": "Ghost"}})", "object 'A', component Tests.Recorder, field 'other': no object 'Ghost' to refer to"},
  };
  for (const Case& c : cases) {
    // The log action at 0 makes the tested one number 2 and leaves a line that must still be in
    // the report after the stop.
    std::string script = std::string(R"({"actions": [{"at": 0, "log": "before"}, )") + c.action + "]}";
    Result r = PlayScript(script, {"--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    std::string expected = "script.json: action 2 (at 0.5 s): " + c.says;
    EXPECT_NE(r.err.find(expected), std::string::npos) << c.action << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.action;  // no summary
    // Stopped before frame 31, with what had happened so far in the report.
    ASSERT_TRUE(r.report.is_object()) << c.action;
    EXPECT_EQ(r.report["final"]["frame"], 30) << c.action;
    // The report carries the same message as the error stream, so a reader of the report alone can
    // tell why the run ended.
    EXPECT_NE(r.report["error"].get<std::string>().find(expected), std::string::npos) << c.action;
    EXPECT_EQ(r.report["final"]["log"][0]["message"], "before") << c.action;
  }
}

TEST_F(Runner, AMisspeltNameInAnActionNamesTheNearestOnes) {
  struct Case {
    const char* action;
    const char* says;
  };
  // Two objects are called Kid, so the suggestions use names that tell them apart: the path A/Kid
  // for one and Kid#2 for the one at the root.
  const Case cases[] = {
      {R"({"at": 0.5, "object": "Kidd", "call": "Ping"})", "no object 'Kidd'; did you mean 'A/Kid' or 'Kid#2'?"},
      {R"({"at": 0.5, "click": "Kdi"})", "no object 'Kdi'; did you mean 'A/Kid' or 'Kid#2'?"},
      {R"({"at": 0.5, "print": ["A", "B/D"], "fields": ["number"]})", "no object 'B/D'; did you mean 'B/C'?"},
      {R"({"at": 0.5, "object": "A", "call": "Pong"})", "no component of 'A' has operation 'Pong'; did you mean 'Ping'?"},
      {R"({"at": 0.5, "object": "A", "set": "numbr", "value": 1})",
       "no component of 'A' has field 'numbr'; did you mean 'number'?"},
      {R"({"at": 0.5, "print": "A", "fields": ["lable"]})", "no component of 'A' has field 'lable'; did you mean 'label'?"},
      // Only the named component's own fields are offered.
      {R"({"at": 0.5, "object": "A", "component": "Tests.Passive", "set": "numbr", "value": 1})",
       "Tests.Passive on 'A' has no field 'numbr'"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Recorder", "set": "speeed", "value": 1})",
       "Tests.Recorder on 'A' has no field 'speeed'; did you mean 'speed'?"},
      {R"({"at": 0.5, "object": "A", "component": "Tests.Recordr", "call": "Ping"})",
       "unknown component type 'Tests.Recordr'; did you mean 'Tests.Recorder'?"},
      {R"({"at": 0.5, "object": "A", "set": "colour", "value": 1})", "no component of 'A' has field 'colour'"},
  };
  for (const Case& c : cases) {
    Result r = PlayScript(std::string(R"({"actions": [)") + c.action + "]}", {"--seconds", "1"});
    EXPECT_EQ(r.code, 1) << c.action;
    // The line break is part of the search, so the message must end there. This is what proves
    // that 'colour', which is near no field, gets no suggestion.
    EXPECT_NE(r.err.find(std::string("script.json: action 1 (at 0.5 s): ") + c.says + "\n"), std::string::npos)
        << c.action << "\n" << r.err;
  }
}

TEST_F(Runner, ActionsRunBeforeTheFrameThatStartsAtOrAfterTheirTime) {
  // Out of time order in the file; equal times keep file order.
  Result r = PlayScript(R"({"actions": [
      {"at": 1, "mark": "one-a"},
      {"at": 0, "mark": "zero-a"},
      {"at": 0.01, "mark": "early"},
      {"at": 1, "mark": "one-b"},
      {"at": 0, "mark": "zero-b"},
      {"at": 1.5, "tap": "tap", "mark": "key"},
      {"at": 5, "mark": "never"}]})",
                        {"--seconds", "2", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Six of the seven actions run. The count is asserted first because the loop below indexes that
  // many marks.
  ASSERT_EQ(Marks().size(), 6u);
  // At 10 frames a second, 0.01 s is past the start of frame 0, so "early" waits for frame 1 at
  // 0.1 s; 1 s falls on frame 10 and 1.5 s on frame 15.
  const std::pair<const char*, int> expected[] = {{"zero-a", 0}, {"zero-b", 0}, {"early", 1},
                                                  {"one-a", 10}, {"one-b", 10}, {"tap+key", 15}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Marks()[i].label, expected[i].first);
    EXPECT_EQ(Marks()[i].frame, expected[i].second) << Marks()[i].label;
  }
  // An action due after the end is only mentioned in the error text, and the code stays 0. It is
  // number 7 by its place in the file, not by its time.
  EXPECT_NE(r.err.find("action 7 (at 5 s): after the last frame"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "Ran 20 frames (2 s) of scene 'Yard'\n");
}

TEST_F(Runner, EachRunStartsFromAFreshState) {
  // A scene file outside the data root, given by its path.
  std::string elsewhere = root_ + "/elsewhere";
  // The folder has to exist first, as ofstream does not create one.
  std::filesystem::create_directories(elsewhere);
  // The stream is a temporary, so the file is closed at the end of this statement and complete
  // before the run reads it.
  std::ofstream(elsewhere + "/solo.json") << R"({"name": "Solo", "objects": [{"name": "Only"}]})";
  Result first = Play({"--scene", elsewhere + "/solo.json", "--frames", "3", "--device", "region=gb"});
  ASSERT_EQ(first.code, 0) << first.err;
  // The region was given in lower case and is held in capitals.
  EXPECT_EQ(Device().regionCode, "GB");
  EXPECT_EQ(first.report["final"]["scene"]["name"], "Solo");
  // A scene given by a path outside the data root has the build index -1.
  EXPECT_EQ(first.report["final"]["scene"]["buildIndex"], -1);

  Result second = Play({"--frames", "2"});
  ASSERT_EQ(second.code, 0) << second.err;
  // The region given to the first run does not reach the second, which was given none.
  EXPECT_EQ(Device().regionCode, "US");
  EXPECT_EQ(second.report["final"]["frame"], 2);
  // The five are A, A/Kid, B, B/C and the Kid at the root.
  EXPECT_EQ(second.report["final"]["objects"].size(), 5u);  // nothing left of the first run
  // Two frames at the default 60 a second last 2/60 s, shown as 0.033.
  EXPECT_EQ(second.out, "Ran 2 frames (0.033 s) of scene 'Yard'\n");
}

// Without --device region= a run takes the machine's locale for the
// device's region, as a phone knows its own.
TEST_F(Runner, TheDeviceRegionDefaultsToTheLocale) {
  struct Case {
    const char* lcAll;  // null: not set
    const char* lang;   // null: not set
    std::vector<std::string> args;
    const char* region;
  };
  // The region is the part between the underscore and the dot, so de_DE.UTF-8 gives DE. LC_ALL
  // goes before LANG even when it names no region: "C" with a British LANG gives US. An explicit
  // --device region goes before both.
  const Case cases[] = {
      {nullptr, "en_GB.UTF-8", {}, "GB"},
      {"de_DE.UTF-8", "en_GB.UTF-8", {}, "DE"},
      {"C", "en_GB.UTF-8", {}, "US"},
      {nullptr, "POSIX", {}, "US"},
      {nullptr, nullptr, {}, "US"},
      {nullptr, "en_GB.UTF-8", {"--device", "region=fr"}, "FR"},
  };
  for (const Case& c : cases) {
    // Adds the pair of settings to any failure message, with "-" for one that is not set.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
    // Both variables are set on every pass, null included, because the environment would otherwise
    // keep the values of the case before.
    enginetest::LocaleGuard::Set("LC_ALL", c.lcAll);
    enginetest::LocaleGuard::Set("LANG", c.lang);
    std::vector<std::string> args = {"--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Play(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Device().regionCode, c.region);
  }
}

}  // namespace
