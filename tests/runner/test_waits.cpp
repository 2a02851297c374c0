// Actions timed after the one before them, and waits until a field or the
// log says so.
#include <algorithm>

#include "runner/allocation_counter.h"
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

TEST_F(Runner, WaitsAndPausesRunTheActionsBelowThemWhenTheyAreDue) {
  // At 10 frames a second. The actions at fixed times set what the waits
  // wait for; the chain that starts at 1 s follows them one by one.
  Result r = PlayScript(R"({"actions": [
      {"at": 1, "mark": "start"},
      {"after": 0.5, "mark": "half a second later"},
      {"until": {"object": "A", "field": "number", "above": 5}, "mark": "number above 5"},
      {"until": {"object": "A", "field": "label", "equals": "second"}, "mark": "label"},
      {"until": {"object": "A", "field": "flag", "equals": true}},
      {"after": 0, "mark": "flag"},
      {"until": {"log": "hello"}, "mark": "log"},
      {"until": {"object": "A", "component": "Tests.Passive", "field": "value", "below": 1}, "timeout": 10,
       "mark": "value below 1"},
      {"until": {"object": "A", "field": "speed", "equals": 1.5}, "mark": "speed"},
      {"at": 0.2, "log": "hello there"},
      {"at": 2, "object": "A", "set": "number", "value": 7},
      {"at": 3, "object": "A", "set": "label", "value": "second"},
      {"at": 3.5, "object": "A", "set": "flag", "value": true},
      {"at": 4, "log": "well, hello"},
      {"at": 4.5, "object": "A", "component": "Tests.Passive", "set": "value", "value": 0.5},
      {"at": 0, "mark": "at zero"}]})",
                        {"--seconds", "6", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The wait with a timeout of 10 s is met long before, so not even a warning is expected.
  EXPECT_EQ(r.err, "");
  // A chain runs as soon as what it waits for holds, in the same frame; the
  // line "hello there" came before the log wait began and does not count.
  const std::pair<const char*, int> expected[] = {
      {"at zero", 0}, {"start", 10}, {"half a second later", 15}, {"number above 5", 20}, {"label", 30},
      {"flag", 35},   {"log", 40},   {"value below 1", 45},       {"speed", 45}};
  // The count is settled first, because the loop indexes the marks by the expected positions.
  ASSERT_EQ(Marks().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Marks()[i].label, expected[i].first);
    // Frames are compared instead of seconds, which keeps the check in whole numbers: 1.5 s at 10
    // frames a second is frame 15. "speed" shares frame 45 with the mark before it, since speed is
    // 1.5 all along and its wait is met at once.
    EXPECT_EQ(Marks()[i].frame, expected[i].second) << Marks()[i].label;
  }
  // The help text must mention every key a wait can use, so a new key belongs in this list too.
  std::ostringstream out, err;
  ASSERT_EQ(runner::Run({"--help"}, out, err), 0);
  for (const char* word : {"\"after\"", "\"until\"", "\"timeout\"", "\"above\"", "\"below\"", "\"equals\""})
    EXPECT_NE(out.str().find(word), std::string::npos) << word;
}

// Every wait here stands behind an action at 0.5 s and so begins then, not at 0. Timeouts of 1, 2
// and 0.5 s run out at 1.5, 2.5 and 1 s, which are frames 15, 25 and 10. The message gives the
// value last seen, or says that no such line was logged.
TEST_F(Runner, AWaitThatTimesOutStopsTheRunNamingTheActionItsLineAndTheValueSeen) {
  struct Case {
    const char* wait;
    int frame;  // the frame the run stopped before
    std::string says;
  };
  const Case cases[] = {
      {R"({"until": {"object": "A", "field": "speed", "above": 5}, "timeout": 1, "log": "fast"})", 15,
       "script.json: action 2 (line 3, until 'A' speed above 5): timed out after 1 s (waiting since 0.5 s); "
       "speed was 1.5"},
      {R"({"until": {"object": "A", "field": "label", "equals": "last"}, "timeout": 2})", 25,
       "script.json: action 2 (line 3, until 'A' label equals \"last\"): timed out after 2 s (waiting since 0.5 s); "
       "label was \"first\""},
      {R"({"until": {"log": "never"}, "timeout": 0.5})", 10,
       "script.json: action 2 (line 3, until a log line with 'never'): timed out after 0.5 s (waiting since 0.5 s); "
       "no line with 'never' was logged"},
  };
  for (const Case& c : cases) {
    Result r = PlayScript(std::string("{\"actions\": [\n  {\"at\": 0.5, \"log\": \"before\"},\n  ") + c.wait +
                              ",\n  {\"after\": 0, \"mark\": \"never\"}]}",
                          {"--seconds", "5", "--fps", "10"});
    // Time had already been simulated, so the status is 1 and the report is written with the error
    // in it, unlike a script refused at the start.
    EXPECT_EQ(r.code, 1) << c.wait;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.wait << "\n" << r.err;
    EXPECT_TRUE(Marks().empty()) << c.wait;
    // Stops the test if there is no report, since the next lines read entries from it.
    ASSERT_TRUE(r.report.is_object()) << c.wait;
    EXPECT_EQ(r.report["final"]["frame"], c.frame) << c.wait;
    EXPECT_NE(r.report["error"].get<std::string>().find(c.says), std::string::npos) << c.wait;
  }
}

TEST_F(Runner, AWaitOnAnObjectOrFieldThatCannotBeComparedIsAnErrorBeforeTheRun) {
  struct Case {
    const char* until;
    std::string says;
    int updates;  // frames played before the check: objects not there at load are looked for after the first
  };
  // Numbers, texts and true or false are kept apart: "equals": 1 does not fit a flag, nor true a
  // number. "above" and "below" need a number, so a text or the offset field is refused. Just
  // 'Nobody' expects one update, because an object could still appear while the scene starts.
  const Case cases[] = {
      {R"({"object": "Nobody", "field": "number", "above": 1})", "no object 'Nobody' once the scene has started", 1},
      {R"({"object": "A", "field": "nope", "above": 1})", "no component of 'A' has field 'nope'", 0},
      {R"({"object": "A", "field": "numbr", "above": 1})",
       "no component of 'A' has field 'numbr'; did you mean 'number'?", 0},
      {R"({"object": "A", "component": "Tests.Nope", "field": "number", "above": 1})",
       "unknown component type 'Tests.Nope'", 0},
      {R"({"object": "A", "field": "label", "above": 1})",
       "field 'label' of 'A' is not a number (it holds \"first\"); \"above\" and \"below\" compare numbers", 0},
      {R"({"object": "A", "field": "offset", "below": 1})", "field 'offset' of 'A' is not a number", 0},
      {R"({"object": "A", "field": "number", "equals": "one"})", "field 'number' of 'A' holds no text (it holds 1)", 0},
      {R"({"object": "A", "field": "number", "equals": true})", "field 'number' of 'A' is not true or false", 0},
      {R"({"object": "A", "field": "flag", "equals": 1})", "field 'flag' of 'A' is not a number (it holds false)", 0},
  };
  for (const Case& c : cases) {
    const std::string script = std::string(R"({"actions": [{"at": 0, "mark": "first"},
      {"until": )") + c.until + R"(, "timeout": 5, "mark": "waited"}]})";
    // The snapshot asked for at 0 s would give the report something to hold; it must be absent
    // even so.
    Result r = PlayScript(script, {"--seconds", "2", "--snapshot-at", "0,1"});
    EXPECT_EQ(r.code, 2) << c.until;
    EXPECT_NE(r.err.find("script.json: action 2 (line 2, until "), std::string::npos) << c.until << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.until << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << c.until;  // nothing written
    EXPECT_EQ(std::count(enginetest::Calls().begin(), enginetest::Calls().end(), "A:Update"), c.updates) << c.until;
    // The recorded calls pile up over the plays, and the count above is meant for one row.
    enginetest::Calls().clear();
  }
}

// Two chains end differently. The first stands at a wait that speed 1.5 cannot meet, so "later"
// has no known time and is counted as "1 more" in that warning. The second runs at 0.2 and 0.7 s,
// and its last action would be due at 10.7 s, past the end, which gets a warning of its own.
// Neither makes the run fail.
TEST_F(Runner, AChainStillWaitingWhenTheRunEndsIsAWarning) {
  Result r = PlayScript(R"({"actions": [
      {"at": 0, "mark": "first"},
      {"until": {"object": "A", "field": "speed", "above": 5}, "mark": "fast"},
      {"after": 1, "mark": "later"},
      {"at": 0.2, "mark": "second chain"},
      {"after": 0.5, "mark": "in the run"},
      {"after": 10, "mark": "after the end"}]})",
                        {"--seconds", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("warning: " + root_ +
                       "/script.json: action 2 (line 3, until 'A' speed above 5) and 1 more: still waiting "
                       "(speed was 1.5) after the last frame of the run; not run"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("action 6 (line 7, after 10 s): after the last frame of the run; not run"), std::string::npos)
      << r.err;
  // The three marks are "first", "second chain" and "in the run".
  ASSERT_EQ(Marks().size(), 3u);
  EXPECT_EQ(Marks()[2].label, "in the run");
}

// Drives a ScriptPlayer directly, without the runner's loop, so that the count covers nothing but
// the search for due actions. Number, text and flag comparisons, a log wait, a timeout and a plain
// pause are all pending at once, each able to allocate in its own way.
TEST_F(Runner, WaitingAllocatesNothingPerFrame) {
  ASSERT_EQ(Play({"--frames", "1"}).code, 0);  // the yard stays loaded
  // A wait follows the action above it, so each "at": 0 entry starts a chain whose wait is pending
  // from the start. The first wait has nothing above it and is pending from the beginning too.
  runner::Script script = runner::ParseScript(json::parse(R"({"actions": [
      {"until": {"object": "A", "field": "number", "above": 5}, "log": "a"},
      {"at": 0, "log": "b"}, {"until": {"object": "A", "field": "speed", "below": 0}, "log": "c"},
      {"at": 0, "log": "d"}, {"until": {"object": "A", "field": "label", "equals": "no"}, "log": "e"},
      {"at": 0, "log": "f"}, {"until": {"object": "A", "field": "flag", "equals": true}, "timeout": 100, "log": "g"},
      {"at": 0, "log": "h"}, {"until": {"log": "never"}, "log": "i"},
      {"at": 0, "log": "j"}, {"after": 1000, "log": "k"}]})"),
                                                      "script.json");
  runner::ScriptPlayer player(script);
  player.CheckWaits(true);
  // NextDue hands out one due action at a time and null when there is none left, so it is called
  // until then. This plays the five actions at 0 and starts the waits below them.
  int ran = 0;
  while (player.NextDue(0)) ++ran;
  EXPECT_EQ(ran, 5);  // the actions at 0
  int due = 0;
  // Read after the loop above, so that allocations made while starting the waits do not count.
  const long before = Allocations();
  // 1000 frames at 60 a second reach about 16.7 s, short of the timeout of 100 s and the pause of
  // 1000 s. Nothing falls due, and the measurement is of waiting alone.
  for (int frame = 1; frame <= 1000; ++frame) due += player.NextDue(frame / 60.0) != nullptr;
  const long allocated = Allocations() - before;
  EXPECT_EQ(due, 0);
  EXPECT_EQ(allocated, 0);
}

TEST(ScriptLines, EachActionIsFoundOnTheLineWhereItStarts) {
  const char* text = R"({"actions": [
  {"at": 0, "log": "brackets [ ], { }, a comma, and an escaped \" quote"},
  {"after": 1,
   "log": "two lines"}, {"after": 2, "print": ["A", "B"], "fields": ["x"]},

  {"until": {"log": "x"}}
]})";
  EXPECT_EQ(runner::ActionLines(text), (std::vector<int>{2, 3, 4, 6}));
  EXPECT_TRUE(runner::ActionLines(R"({"actions": [ ]})").empty());
}

}  // namespace
