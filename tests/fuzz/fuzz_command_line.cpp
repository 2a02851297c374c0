// The command-line parser on any arguments: the input is the arguments
// separated by NUL bytes. A bad command line must end in a UsageError; a
// command line it takes must keep the run inside its documented bounds, and
// its --device settings are applied as the runner applies them.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "runner/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace r = engine::runner;
  std::vector<std::string> args;  // no unit
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    size_t nul = input.find('\0');
    args.emplace_back(input.substr(0, nul));
    input = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  }
  try {
    r::Options o = r::ParseArgs(args);
    if (o.help) return 0;
    const long long frames = o.FrameCount();
    if (frames < 0 || frames > r::kMaxFrames) std::abort();
    if (!(o.fps >= r::kMinFps && o.fps <= r::kMaxFps)) std::abort();
    if (o.seconds && !(*o.seconds >= 0 && *o.seconds <= r::kMaxSeconds)) std::abort();
    for (size_t i = 0; i < o.snapshots.size(); ++i) {
      if (!std::isfinite(o.snapshots[i]) || o.snapshots[i] < 0) std::abort();
      if (i > 0 && !(o.snapshots[i - 1] < o.snapshots[i])) std::abort();
    }
    if (!o.snapshots.empty() && o.report.empty()) std::abort();
    const engine::DeviceInfo before = engine::Device();
    for (const std::string& kv : o.devices) {
      const size_t eq = kv.find('=');
      std::string error;
      if (!engine::SetDeviceSetting(std::string_view(kv).substr(0, eq), std::string_view(kv).substr(eq + 1), &error) &&
          error.empty())
        std::abort();
    }
    engine::Device() = before;
  } catch (const r::UsageError&) {
  }
  return 0;
}
