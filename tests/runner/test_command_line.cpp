// The command line: bad arguments, --help and the program entry.
#include "runner/command_line.h"

#include <algorithm>

#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Drives the runner's command line at three depths: complete calls through Play, argument parsing
// alone through ParseArgs, and the program entry through Main. The failing calls come from one
// table that pairs an argument list with an exit code and pieces of the error text; code 2 marks a
// command line that is refused, code 1 a scene that cannot be opened or loaded. The later tests
// check the other side: listed options are known, and values on the limits pass.
TEST_F(Runner, BadCommandLinesExitWithUsageOrLoadErrors) {
  // This is valid JSON, so it is the text in the field 'speed' that fails the load; the last row
  // expects the error to name file, object, component and field.
  Write("broken.json", R"({"objects": [{"name": "Loco", "components": [
    {"type": "Tests.Recorder", "fields": {"speed": "fast"}}]}]})");
  // A link can be made without its target. The row that reports to link.json must complain of the
  // target's folder, not of root_, which exists.
  std::filesystem::create_symlink("/nonexistent/kestrune/r.json", root_ + "/link.json");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> says;
  };
  // Rows use root_, so the table is built inside the test, after the fixture's setup. Limits also
  // apply in combination: 100000 s and 1000 frames per second each pass alone, but their product,
  // 100000000 frames, is ten times the most allowed. 9223372036854775808 is one more than a signed
  // 64-bit integer holds. A line break ending an expected text pins that nothing follows, such as
  // a suggestion after '--colour'.
  const Case cases[] = {
      {{"--bogus"}, 2, {"unknown option '--bogus'", "--help"}},
      {{"--frames"}, 2, {"--frames: needs a value"}},
      {{"--frames", "ten"}, 2, {"--frames: expected a whole number", "'ten'"}},
      {{"--fps", "0"}, 2, {"--fps: must be greater than 0"}},
      {{"--fps=-5"}, 2, {"--fps: must be greater than 0"}},
      {{"--seconds", "1", "--frames", "5"}, 2, {"not both"}},
      {{"--seed", "-1"}, 2, {"--seed"}},
      {{"--device", "region=XYZ"}, 2, {"--device region=XYZ", "two-letter"}},
      {{"--device", "colour"}, 2, {"KEY=VALUE"}},
      {{"--seconds", "1", "--snapshot-at", "0.5,2"}, 2, {"--snapshot-at 2", "after the end of the run (1 s)"}},
      {{"--data-root", "/nonexistent/kestrune"}, 2, {"--data-root", "/nonexistent/kestrune"}},
      // Rates and lengths outside their bounds: an overflowing frame count,
      // a frame longer than any run, a run too long to finish.
      {{"--fps", "1e300"}, 2, {"--fps: must be from 1 to 1000, got '1e300'"}},
      {{"--fps", "1e-300"}, 2, {"--fps: must be from 1 to 1000, got '1e-300'"}},
      {{"--fps", "4.9e-324"}, 2, {"--fps: ", "'4.9e-324'"}},
      {{"--fps", "0.5"}, 2, {"--fps: must be from 1 to 1000, got '0.5'"}},
      {{"--fps", "-1"}, 2, {"--fps: must be greater than 0", "from 1 to 1000", "'-1'"}},
      {{"--fps", "nan"}, 2, {"--fps: expected a number, got 'nan'"}},
      {{"--fps=inf"}, 2, {"--fps: expected a number, got 'inf'"}},
      {{"--fps", "1e9"}, 2, {"--fps: must be from 1 to 1000, got '1e9'"}},
      {{"--fps", "1000.5"}, 2, {"--fps: must be from 1 to 1000"}},
      {{"--frames", "10000001"}, 2, {"--frames: expected a whole number from 0 to 10000000, got '10000001'"}},
      {{"--frames", "9223372036854775808"}, 2, {"--frames: expected a whole number from 0 to 10000000"}},
      {{"--seconds", "1000001"}, 2, {"--seconds: must be at most 1000000, got '1000001'"}},
      {{"--seconds", "1e300"}, 2, {"--seconds: must be at most 1000000, got '1e300'"}},
      {{"--seconds", "inf"}, 2, {"--seconds: expected a number, got 'inf'"}},
      {{"--seconds", "100000", "--fps", "1000"},
       2,
       {"--seconds 100000 at --fps 1000: too long a run (100000000 frames, at most 10000000)"}},
      // A value that is the next option; written inline it is a value.
      {{"--scene", "--frames", "3"}, 2, {"--scene: needs a value, got the option '--frames'", "--scene=VALUE"}},
      {{"--script", "-h"}, 2, {"--script: needs a value, got the option '-h'"}},
      {{"--scene=--frames"}, 1, {"--frames", "cannot open"}},
      // Unknown options name the nearest documented ones.
      {{"--scen", "1"}, 2, {"unknown option '--scen'; did you mean '--scene' or '--seed'?"}},
      {{"--snapshot=1"}, 2, {"unknown option '--snapshot=1'; did you mean '--snapshot-at'?"}},
      {{"seconds", "1"}, 2, {"unknown option 'seconds'; did you mean '--seconds'?"}},
      {{"--colour"}, 2, {"unknown option '--colour'\n"}},
      // Output files go into folders that exist; none is made.
      {{"--report", "/nonexistent/kestrune/r.json"},
       2,
       {"--report /nonexistent/kestrune/r.json: the folder '/nonexistent/kestrune' does not exist"}},
      {{"--report", root_ + "/scenes.json/r.json"}, 2, {"--report " + root_ + "/scenes.json/r.json: '" + root_ + "/scenes.json' is not a folder"}},
      {{"--report", root_}, 2, {"--report " + root_ + ": it is a directory, not a regular file"}},
      // A link is followed: the folder it leads into must exist too.
      {{"--report", root_ + "/link.json"},
       2,
       {"--report " + root_ + "/link.json: the folder '/nonexistent/kestrune' does not exist"}},
      // A script that cannot be read says why, wherever it was looked for.
      {{"--script", "nosuch.json"},
       2,
       {"nosuch.json: cannot read the script: tried '" + std::filesystem::current_path().string() +
        "/nosuch.json' (no such file) and, in the data root, '" + root_ + "/nosuch.json' (no such file)"}},
      {{"--script", root_}, 2, {root_ + ": cannot read the script: tried '" + root_ + "' (a folder, not a file)\n"}},
      {{"--scene", "4"}, 1, {"no scene with build index 4"}},
      {{"--scene", "nowhere.json"}, 1, {"nowhere.json", "cannot open"}},
      {{"--scene", "broken.json"}, 1, {"broken.json", "object 'Loco'", "Tests.Recorder", "field 'speed'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::string line;
    // Many rows start with the same option, so the trace alone cannot tell them apart; the joined
    // arguments can.
    for (auto& a : c.args) line += a + " ";
    Result r = Play(c.args);
    EXPECT_EQ(r.code, c.code) << line << r.err;
    for (auto& text : c.says) EXPECT_NE(r.err.find(text), std::string::npos) << line << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << line;  // nothing was played
    EXPECT_EQ(r.out, "") << line;
  }
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/kestrune"));  // no folder was made
  // Asked without --report.
  std::ostringstream out, err;
  EXPECT_EQ(runner::Run({"--snapshot-at", "1"}, out, err), 2);
  EXPECT_NE(err.str().find("--snapshot-at needs --report"), std::string::npos) << err.str();
}

// Compares both ways: the options written here must be among OptionNames, and each name found
// there must be recognised by ParseArgs.
TEST(CommandLine, EveryOptionTheHelpListsIsKnownToTheParser) {
  const std::vector<std::string> names = runner::OptionNames();
  for (const char* option : {"--scene", "--seconds", "--frames", "--fps", "--seed", "--data-dir", "--data-root",
                             "--device", "--script", "--report", "--snapshot-at", "--help"})
    EXPECT_NE(std::find(names.begin(), names.end(), option), names.end()) << option;
  for (const std::string& name : names) {
    try {
      // The name is passed without a value, so a UsageError such as 'needs a value' is acceptable;
      // the handler looks just for 'unknown option'. An exception of another type escapes and
      // fails the test.
      runner::ParseArgs({name});
    } catch (const runner::UsageError& e) {
      EXPECT_EQ(std::string(e.what()).find("unknown option"), std::string::npos) << e.what();
    }
  }
}

// Rows sit on the limits themselves, so a bound that turns from inclusive to exclusive shows up
// here. For example, 10000 s at 1000 frames per second is 10000000 frames, the most allowed, and 0
// s is a valid run of 0 frames.
TEST(CommandLine, RunsAtTheBoundsAreAccepted) {
  struct Case {
    std::vector<std::string> args;
    double fps;         // frames per s
    long long frames;  // frames
  };
  const Case cases[] = {
      {{"--fps", "1"}, 1, 10},
      {{"--fps", "1000"}, 1000, 10000},  // the default 10 s
      {{"--fps", "1000", "--seconds", "10000"}, 1000, 10000000},
      {{"--fps", "10", "--seconds", "1000000"}, 10, 10000000},
      {{"--fps", "1", "--frames", "10000000"}, 1, 10000000},
      {{"--seconds", "0"}, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    runner::Options o = runner::ParseArgs(c.args);
    EXPECT_EQ(o.fps, c.fps);
    EXPECT_EQ(o.FrameCount(), c.frames);
  }
}

TEST_F(Runner, MainTakesArgvAndHelpExitsZero) {
  testing::internal::CaptureStdout();
  std::vector<std::string> words = {"kestrune", "--help"};
  std::vector<char*> argv;
  // The pointers lead into the strings held by words, so that vector must not grow or change its
  // strings while argv is in use.
  for (auto& w : words) argv.push_back(w.data());
  EXPECT_EQ(runner::Main(static_cast<int>(argv.size()), argv.data()), 0);
  std::string help = testing::internal::GetCapturedStdout();
  for (const char* option : {"--scene", "--seconds", "--frames", "--fps", "--seed", "--data-dir", "--data-root",
                             "--device", "--script", "--report", "--snapshot-at"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The last text spans a line break and its indentation, so rewrapping the help fails the test
  // even if the words stay.
  for (const char* range : {"1 to 1000", "0 to 10000000", "0 to 1000000", "at most\n                         10000000 frames"})
    EXPECT_NE(help.find(range), std::string::npos) << range;

  std::string bogus = "--bogus";
  // The program name stays in argv[0], so the count is still 2. The named string keeps the pointer
  // valid through the call.
  argv[1] = bogus.data();
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner::Main(2, argv.data()), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--bogus"), std::string::npos);
}

}  // namespace
