// The program: plays the scene frame by frame, runs the script's actions
// when they are due and takes the report's snapshots.
#include "runner/runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/device/device.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "runner/command_line.h"
#include "runner/listing.h"
#include "runner/quote.h"
#include "runner/report.h"
#include "runner/seeing.h"
#include "runner/session.h"

namespace fs = std::filesystem;

namespace engine::runner {

namespace {

// What one run holds for its whole length; undone on every way out. The
// terminal's sink hides what the options ask to hide; the report's sink,
// only with --report, keeps every line.
class Session {
 public:
  explicit Session(const Options& o) {
    stdout_->minLevel = o.logLevel;
    stdout_->filters = o.logFilters;
    // A name that two objects share says too little: those are shown by path.
    stdout_->contextName = SharedNameContext;
    Log::AddSink(stdout_);
    if (!o.report.empty()) {
      report_ = std::make_unique<Report>(o.report, 1.0 / o.fps);
      Log::AddSink(report_->logSink());
    }
  }
  ~Session() {
    PlayerPrefs::Close();  // flushes; its messages still reach the sinks
    if (report_) Log::RemoveSink(report_->logSink());
    Log::RemoveSink(stdout_);
    std::fflush(stdout);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Null without --report.
  Report* report() const { return report_.get(); }
  // "3,939 lines hidden by filters", or nothing when none was hidden.
  std::string HiddenSummary() const {
    const uint64_t n = stdout_->hidden();
    if (n == 0) return {};
    return text::Format(static_cast<double>(n), "N0") + (n == 1 ? " line" : " lines") + " hidden by filters\n";
  }

 private:
  std::shared_ptr<StdoutLogSink> stdout_ = std::make_shared<StdoutLogSink>();  // the log as it happens; no unit
  std::unique_ptr<Report> report_;  // no unit: null without --report
};

// Messages go after whatever the game has written so far.
std::ostream& Message(std::ostream& err) {
  std::fflush(stdout);
  return err << "kestrune: ";
}

std::string ActionFailure(const Action& a, const std::exception& e, bool fromCodec) {
  std::string what = e.what();
  if (fromCodec && what.rfind(a.where, 0) == 0) return what;  // the read context named the place
  return a.where + ": " + what;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  try {
    o = ParseArgs(args);
  } catch (const UsageError& e) {
    Message(err) << e.what() << "\nTry 'kestrune --help'.\n";
    return 2;
  }
  if (o.help) {
    out << kHelp;
    return 0;
  }

  // A fresh process state, so that runs in one process do not see each other.
  Engine::Get().Reset();
  Device() = DeviceInfo{};
  // A player's phone knows its region; here the machine's locale stands in
  // for it, and --device region= still wins.
  Device().regionCode = LocaleRegionCode();
  for (auto& kv : o.devices) {
    size_t eq = kv.find('=');
    std::string error;
    if (!SetDeviceSetting(kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      Message(err) << "--device " << kv << ": " << error << "\n";
      return 2;
    }
  }
  if (!o.dataRoot.empty()) {
    std::error_code ec;
    if (!fs::is_directory(o.dataRoot, ec)) {
      Message(err) << "--data-root: no directory " << Quote(o.dataRoot) << "\n";
      return 2;
    }
    Data::SetRoot(o.dataRoot);
  }
  Plan plan;
  try {
    plan = ReadPlan(o.script);
  } catch (const ActionError& e) {
    Message(err) << e.what() << "\n";
    return 2;
  }
  const long long frames = o.FrameCount();
  const double lastFrameStart = static_cast<double>(frames - 1) / o.fps;
  // Chains start in time order, so every action from the first late start on
  // is left out. Only the first visit's times count from the run's start.
  if (!plan.visits.empty())
    for (const Script& script : plan.visits.front().scripts) {
      auto late = std::find_if(script.actions.begin(), script.actions.end(), [&](const Action& a) {
        return frames == 0 || (a.timing == Action::Timing::At && !IsDue(a.at, lastFrameStart));
      });
      if (late != script.actions.end()) {
        auto count = script.actions.end() - late;
        Message(err) << "warning: " << late->where << (count > 1 ? " and " + std::to_string(count - 1) + " more" : "")
                     << ": after the last frame of the run; not run\n";
      }
    }

  // The trace, the picture and the progress line: their files are checked
  // before anything loads, so a bad one leaves nothing behind.
  Watchers watchers(o, &err == &std::cerr && ::isatty(STDERR_FILENO), err);
  if (std::string bad = watchers.CheckPaths(); !bad.empty()) {
    Message(err) << bad << "\n";
    return 2;
  }

  Session session(o);
  if (!o.dataDir.empty()) {
    Files::SetPersistentDataPath(o.dataDir);
    PlayerPrefs::Open(o.dataDir + "/prefs.sqlite");
  }
  Random::InitState(o.seed);

  std::string error;
  bool loaded = false;
  if (o.sceneByIndex) {
    loaded = SceneManager::LoadSceneNow(o.sceneIndex, &error);
  } else {
    std::string path = o.scenePath;
    std::error_code ec;
    if (!fs::exists(Data::Resolve(path), ec) && fs::exists(path, ec)) path = fs::absolute(path, ec).string();
    loaded = SceneManager::LoadSceneNow(path, &error);
  }
  if (!loaded) {
    Message(err) << "cannot load the scene: " << error << "\n";
    return 1;
  }
  if (o.list) {
    std::fflush(stdout);
    ListScene(out);
    out.flush();
    return 0;
  }
  if (std::string bad = watchers.Start(); !bad.empty()) {
    Message(err) << bad << "\n";
    return 2;
  }

  // The waits' objects and fields are checked before anything is written;
  // those a start hook creates, after the first frame.
  SessionPlayer player(plan);
  try {
    player.Begin(0);
  } catch (const ActionError& e) {
    Message(err) << e.what() << "\n";
    return 2;
  }
  auto checkWaits = [&](bool final) {
    try {
      player.CheckWaits(final);
    } catch (const ActionError& e) {
      Message(err) << e.what() << "\n";
      return false;
    }
    return true;
  };
  if (!checkWaits(false)) return 2;

  Report* report = session.report();
  auto write = [&]() {
    if (!report || report->Write()) return true;
    Message(err) << "cannot write the report " << Quote(o.report) << "\n";
    return false;
  };
  auto stop = [&](const std::string& message) {
    Message(err) << message << "\n";
    watchers.Finish();
    if (report) {
      report->SetFinal();
      report->SetError(message);
      write();
    }
    out << session.HiddenSummary();
    return 1;
  };

  size_t nextSnapshot = 0;
  auto takeSnapshots = [&](double now) {
    bool any = false;
    while (nextSnapshot < o.snapshots.size() && IsDue(o.snapshots[nextSnapshot], now)) {
      report->AddSnapshot(o.snapshots[nextSnapshot++]);
      any = true;
    }
    // Until every wait is checked the report is kept back: the next write
    // holds it.
    return !any || player.WaitsUnchecked() || write();
  };

  const float frameTime = static_cast<float>(1.0 / o.fps);
  long long frame = 0;
  long long visitFrame = 0;  // the first frame of the current visit
  if (!takeSnapshots(0)) return 1;
  for (; frame < frames; ++frame) {
    const double now = static_cast<double>(frame) / o.fps;
    while (true) {
      const Action* due = nullptr;
      try {
        due = player.NextDue(now);
      } catch (const ActionError& e) {  // a wait ran out of time
        return stop(e.what());
      }
      if (!due) break;
      const Action& a = *due;
      const ActionHandler* handler = FindAction(a.kind);
      try {
        if (!handler) throw ActionError("the action kind " + Quote(a.kind) + " is no longer registered");
        handler->run(a);
      } catch (const LoadError& e) {
        return stop(ActionFailure(a, e, true));
      } catch (const std::exception& e) {
        return stop(ActionFailure(a, e, false));
      }
    }
    try {
      Engine::Get().Step(frameTime);
    } catch (const std::exception& e) {
      return stop("frame " + std::to_string(frame + 1) + ": " + e.what());
    }
    watchers.AfterFrame(static_cast<double>(frame + 1) / o.fps);
    if (frame == visitFrame && player.WaitsUnchecked()) {
      if (frame == 0 && !checkWaits(true)) return 2;
      if (frame > 0) try {
          player.CheckWaits(true);
        } catch (const ActionError& e) {
          return stop(e.what());
        }
    }
    // A scene load ends the visit: the next one starts with the next frame.
    std::vector<std::string> warnings;
    try {
      if (player.AfterFrame(static_cast<double>(frame + 1) / o.fps, warnings)) {
        visitFrame = frame + 1;
        player.CheckWaits(false);
      }
    } catch (const ActionError& e) {
      for (const std::string& w : warnings) Message(err) << "warning: " << w << "\n";
      return stop(e.what());
    }
    for (const std::string& w : warnings) Message(err) << "warning: " << w << "\n";
    if (!takeSnapshots(static_cast<double>(frame + 1) / o.fps)) return 1;
  }

  // Without frames the warning before the run named every action already.
  if (frames > 0)
    for (const std::string& left : player.Unfinished()) Message(err) << "warning: " << left << "\n";
  if (report) report->SetFinal();
  if (!write()) return 1;
  if (!watchers.Finish()) return 1;
  PlayerPrefs::Close();
  std::fflush(stdout);
  out << "Ran " << frames << " frames (" << text::Format(static_cast<double>(frames) / o.fps, "0.###") << " s) of scene '"
      << SceneManager::GetActiveScene().name << "'\n";
  out << session.HiddenSummary();
  out.flush();
  return 0;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args, std::cout, std::cerr);
}

}  // namespace engine::runner
