// The log on the terminal: the time of each line, objects named by path
// where their name is shared, the level and the filters, and what the
// report keeps of the lines the terminal hides.
#include "runner/command_line.h"
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Plays scripts that write log lines and compares three places where the log shows up: the lines
// printed to standard output, the summary in the runner's own output stream, and the lines kept in
// the report. PlayPrinted captures the first while the result carries the other two. Most tests
// share one script of five lines and vary the level and filter options, which may hide lines from
// the terminal but must leave the report whole.
class TerminalLog : public Runner {
 protected:
  // Plays with the script, the log printed to a captured standard output.
  Result PlayPrinted(const std::string& script, std::vector<std::string> args, std::string& printed) {
    // The log goes to the process's standard output and not to the stream behind r.out, so it has
    // to be captured around the run. The capture ends before the checks, which lets a later call
    // start a new one.
    testing::internal::CaptureStdout();
    Result r = PlayScript(script, std::move(args));
    printed = testing::internal::GetCapturedStdout();
    return r;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // No empty entry follows the final line break, and empty text gives an empty list, which is
    // what a case with all lines hidden compares with.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static size_t LinesInReport(const json& report) {
    size_t n = report["final"]["log"].size();
    // A line is stored either in a snapshot or in the final part, so the sum counts it once.
    for (auto& s : report["snapshots"]) n += s["log"].size();
    return n;
  }
};

// Five log lines result: three from the 'log' actions, at info level, and one warning from each of
// the two spawns. The counts of hidden lines below rest on this.
const char* const kStory = R"({"actions": [
    {"at": 0, "log": "the story begins"},
    {"at": 0.5, "object": "A", "spawn": "Late"},
    {"at": 0.5, "object": "B", "spawn": "Kid"},
    {"at": 0.75, "log": "noise 1"},
    {"at": 1.25, "log": "noise 2"}]})";

TEST_F(TerminalLog, LinesStartWithTheTimeAndNameSharedObjectsByPath) {
  std::string printed;
  Result r = PlayPrinted(kStory, {"--seconds", "2", "--fps", "20"}, printed);
  ASSERT_EQ(r.code, 0) << r.err;
  // "Kid" names three objects now: that one is shown by its path; "Late"
  // is the only one of its name. The component's own text is unchanged
  // in the report, beside the path.
  EXPECT_EQ(Lines(printed), (std::vector<std::string>{"[0.00 s] [info] the story begins",
                                                     "[0.50 s] [warning] spawned  <Late (Transform)>",
                                                     "[0.50 s] [warning] spawned  <B/Kid (Transform)>",
                                                     "[0.75 s] [info] noise 1", "[1.25 s] [info] noise 2"}));
  const json& log = r.report["final"]["log"];
  // Stops the test here if the count is wrong, because the checks below index into the list.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2]["context"], "Kid (Transform)");
  EXPECT_EQ(log[2]["source"], "B/Kid (Transform)");
  EXPECT_EQ(r.out, "Ran 40 frames (2 s) of scene 'Yard'\n");  // nothing hidden, nothing said
}

TEST_F(TerminalLog, LevelAndFiltersHideLinesFromTheTerminalOnly) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> shown;
    const char* summary;
  };
  // A filter hides the lines that contain its text, and the match is made on the line as printed,
  // so '[warning]' hides both spawns. Level and filters add up: level warning hides three info
  // lines and the filter 'Late' one more, which gives 4. The summary has a singular form for 1 and
  // is left out when nothing is hidden.
  const Case cases[] = {
      {{"--log-filter", "noise"},
       {"[0.00 s] [info] the story begins", "[0.50 s] [warning] spawned  <Late (Transform)>",
        "[0.50 s] [warning] spawned  <B/Kid (Transform)>"},
       "2 lines hidden by filters\n"},
      // Two filters; the context and level as printed count too.
      {{"--log-filter", "noise 2", "--log-filter=<B/Kid"},
       {"[0.00 s] [info] the story begins", "[0.50 s] [warning] spawned  <Late (Transform)>",
        "[0.75 s] [info] noise 1"},
       "2 lines hidden by filters\n"},
      {{"--log-filter", "[warning]"},
       {"[0.00 s] [info] the story begins", "[0.75 s] [info] noise 1", "[1.25 s] [info] noise 2"},
       "2 lines hidden by filters\n"},
      {{"--log-level", "warning"},
       {"[0.50 s] [warning] spawned  <Late (Transform)>", "[0.50 s] [warning] spawned  <B/Kid (Transform)>"},
       "3 lines hidden by filters\n"},
      {{"--log-level", "error"}, {}, "5 lines hidden by filters\n"},
      {{"--log-level", "warning", "--log-filter", "Late"},
       {"[0.50 s] [warning] spawned  <B/Kid (Transform)>"},
       "4 lines hidden by filters\n"},
      {{"--log-level", "info", "--log-filter", "story"},
       {"[0.50 s] [warning] spawned  <Late (Transform)>", "[0.50 s] [warning] spawned  <B/Kid (Transform)>",
        "[0.75 s] [info] noise 1", "[1.25 s] [info] noise 2"},
       "1 line hidden by filters\n"},
      {{"--log-level", "debug", "--log-filter", "no such text"},
       {"[0.00 s] [info] the story begins", "[0.50 s] [warning] spawned  <Late (Transform)>",
        "[0.50 s] [warning] spawned  <B/Kid (Transform)>", "[0.75 s] [info] noise 1", "[1.25 s] [info] noise 2"},
       ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto& o : c.options) name += o + " ";
    SCOPED_TRACE(name);
    // The snapshot at 1 s splits the log: four lines come before it and the one at 1.25 s after,
    // so the count of 5 covers both parts of the report.
    std::vector<std::string> args = {"--seconds", "2", "--fps", "20", "--snapshot-at", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string printed;
    Result r = PlayPrinted(kStory, args, printed);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Lines(printed), c.shown);
    EXPECT_EQ(r.out, std::string("Ran 40 frames (2 s) of scene 'Yard'\n") + c.summary);
    EXPECT_EQ(LinesInReport(r.report), 5u);  // the report keeps them all
  }
}

// The 1234 ticks at 0 s are all filtered out, then the call on a missing object at 0.5 s fails the
// run with code 1. The 'Ran' line is then absent, but the hidden count is still given and the
// report still holds the ticks and the error.
TEST_F(TerminalLog, TheSummaryGroupsThousandsAndComesAfterAFailedRunToo) {
  std::string actions;
  // Each entry ends with a comma, so the list needs the failing action after it to be valid JSON.
  for (int i = 0; i < 1234; ++i) actions += R"({"at": 0, "log": "tick"}, )";
  std::string printed;
  Result r = PlayPrinted(R"({"actions": [)" + actions + R"({"at": 0.5, "object": "Nobody", "call": "Ping"}]})",
                         {"--seconds", "1", "--log-filter", "tick"}, printed);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(r.out, "1,234 lines hidden by filters\n");
  EXPECT_EQ(r.report["final"]["log"].size(), 1234u);
  EXPECT_NE(r.report["error"].get<std::string>().find("no object 'Nobody'"), std::string::npos);
}

// Level names are matched by case, so 'INFO' is refused. An empty filter is refused too; as a
// piece of text it would be found in every line.
TEST_F(TerminalLog, BadLevelsAndEmptyFiltersAreUsageErrors) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--log-level", "verbose"}, "--log-level: expected debug, info, warning or error, got 'verbose'"},
      {{"--log-level", "INFO"}, "--log-level: expected debug, info, warning or error, got 'INFO'"},
      {{"--log-level"}, "--log-level: needs a value"},
      {{"--log-filter="}, "--log-filter: needs a text"},
  };
  for (const auto& [args, says] : cases) {
    Result r = Play(args);
    EXPECT_EQ(r.code, 2) << says;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_TRUE(r.report.is_null()) << says;
  }
}

TEST(TerminalLogHelp, NamesTheLogOptionsAndTheTimeScaleAction) {
  for (const char* text : {"--log-level LEVEL", "debug, info, warning or error", "--log-filter TEXT",
                           "Hidden lines\n                         stay in the report", "\"timescale\": 0",
                           "\"source\""})
    EXPECT_NE(std::string(runner::kHelp).find(text), std::string::npos) << text;
}

// Without --report nothing of the log is kept: a long run's lines leave no
// trace in memory (the long-run test measures it), and the terminal still
// shows them all.
TEST_F(TerminalLog, WithoutAReportTheRunStillPrintsEveryLine) {
  std::ostringstream out, err;
  Write("script.json", kStory);
  testing::internal::CaptureStdout();
  // Run is called directly, so the script is written and passed by hand. The filter hides two of
  // the five lines, which leaves three printed, and the hidden count does not depend on a report.
  const int code = runner::Run({"--data-root", root_, "--data-dir", UserDir(), "--script", root_ + "/script.json",
                                "--seconds", "2", "--fps", "20", "--log-filter", "noise"},
                               out, err);
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(Lines(printed).size(), 3u) << printed;
  EXPECT_EQ(out.str(), "Ran 40 frames (2 s) of scene 'Yard'\n2 lines hidden by filters\n");
}

}  // namespace
