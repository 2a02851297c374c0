// The script reader and its checks on any file text: a bad script must end
// in an ActionError; any other exception, a crash or a sanitizer report is a
// fault. The reader takes a file, so each input is written to one file in a
// folder of this process's own (a write to the temporary file system costs
// far less than the parse).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runner/script.h"

namespace {

const std::string& ScriptFile() {
  static const std::string file = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrune-fuzz-script-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string dir = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return dir + "/script.json";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = ScriptFile();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  try {
    engine::runner::Script script = engine::runner::ReadScript(file);
    // The runner relies on the order and the times it is handed.
    double last = 0;
    for (const auto& action : script.actions) {
      if (!(action.at >= last)) std::abort();
      last = action.at;
    }
  } catch (const engine::runner::ActionError&) {
  }
  return 0;
}
