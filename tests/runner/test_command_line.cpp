// The command line: bad arguments, --help and the program entry.
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

TEST_F(Runner, BadCommandLinesExitWithUsageOrLoadErrors) {
  Write("broken.json", R"({"objects": [{"name": "Loco", "components": [
    {"type": "Tests.Recorder", "fields": {"speed": "fast"}}]}]})");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> says;
  };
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
      {{"--scene", "4"}, 1, {"no scene with build index 4"}},
      {{"--scene", "nowhere.json"}, 1, {"nowhere.json", "cannot open"}},
      {{"--scene", "broken.json"}, 1, {"broken.json", "object 'Loco'", "Tests.Recorder", "field 'speed'"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    Result r = Play(c.args);
    EXPECT_EQ(r.code, c.code) << line << r.err;
    for (auto& text : c.says) EXPECT_NE(r.err.find(text), std::string::npos) << line << "\n" << r.err;
    EXPECT_TRUE(r.report.is_null()) << line;  // nothing was played
    EXPECT_EQ(r.out, "") << line;
  }
  // Asked without --report.
  std::ostringstream out, err;
  EXPECT_EQ(runner::Run({"--snapshot-at", "1"}, out, err), 2);
  EXPECT_NE(err.str().find("--snapshot-at needs --report"), std::string::npos) << err.str();
}

TEST_F(Runner, MainTakesArgvAndHelpExitsZero) {
  testing::internal::CaptureStdout();
  std::vector<std::string> words = {"kestrune", "--help"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  EXPECT_EQ(runner::Main(static_cast<int>(argv.size()), argv.data()), 0);
  std::string help = testing::internal::GetCapturedStdout();
  for (const char* option : {"--scene", "--seconds", "--frames", "--fps", "--seed", "--data-dir", "--data-root",
                             "--device", "--script", "--report", "--snapshot-at"})
    EXPECT_NE(help.find(option), std::string::npos) << option;

  std::string bogus = "--bogus";
  argv[1] = bogus.data();
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner::Main(2, argv.data()), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--bogus"), std::string::npos);
}

}  // namespace
