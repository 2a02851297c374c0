#include "platform/data/data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/data/read_context.h"

namespace fs = std::filesystem;

namespace engine::Data {
namespace {
std::string& RootValue() {
  static std::string root;
  return root;
}

std::map<std::string, int>& Reads() {
  static std::map<std::string, int> reads;  // times read, by path as asked for; no unit
  return reads;
}

FileSource& Source() {
  static FileSource source;
  return source;
}

std::optional<std::string> ReadText(const std::string& path, const std::string& full) {
  if (Source()) return Source()(path);
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string FindDefaultRoot() {
  if (const char* env = std::getenv("KESTRUNE_DATA"); env && *env) return env;
  auto search = [](fs::path start) -> std::string {
    std::error_code ec;
    for (fs::path p = start; !p.empty(); p = p.parent_path()) {
      if (fs::exists(p / "data" / "scenes.json", ec)) return (p / "data").string();
      if (p == p.parent_path()) break;
    }
    return {};
  };
  std::error_code ec;
  if (auto r = search(fs::current_path(ec)); !r.empty()) return r;
  if (auto r = search(fs::read_symlink("/proc/self/exe", ec).parent_path()); !r.empty()) return r;
  return "data";
}
}  // namespace

const std::string& Root() {
  auto& r = RootValue();
  if (r.empty()) r = FindDefaultRoot();
  return r;
}

void SetRoot(std::string root) { RootValue() = std::move(root); }

void SetFileSource(FileSource source) { Source() = std::move(source); }

std::string Resolve(const std::string& relativePath) {
  fs::path p(relativePath);
  if (p.is_absolute()) return relativePath;
  return (fs::path(Root()) / p).string();
}

nlohmann::json ReadJsonFile(const std::string& path) {
  ++Reads()[path];
  const std::string full = Resolve(path);
  const std::optional<std::string> read = ReadText(path, full);
  if (!read) throw LoadError(path + ": cannot open " + full);
  const std::string& text = *read;
  // The parser takes a NUL for the end of its input and would drop the rest.
  if (size_t nul = text.find('\0'); nul != std::string::npos)
    throw LoadError(path + ": a NUL byte at offset " + std::to_string(nul));
  // The parser keeps the last of a key given twice; a second value is
  // almost always an edit gone wrong, so it is an error.
  std::vector<std::set<std::string, std::less<>>> keys;  // of each object open at the moment; no unit
  auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    // Copies and writes of a value recurse into it, so a file this deep is
    // refused while it is read.
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxFileDepth)
      throw LoadError(path + ": lists and objects nested deeper than " + std::to_string(kMaxFileDepth) + " levels");
    if (event == Event::object_start) {
      keys.emplace_back();
    } else if (event == Event::object_end) {
      keys.pop_back();
    } else if (event == Event::key) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!keys.back().insert(key).second) throw LoadError(path + ": key '" + key + "' given twice in one object");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, check);
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e310") is the parser's
    // out_of_range, not a parse_error; it is a bad file all the same.
    throw LoadError(path + ": not valid JSON: " + e.what());
  }
}

int Nesting(const nlohmann::json& j, int limit) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> open{{&j, 0}};  // values to visit, at their level; no unit
  while (!open.empty()) {
    auto [value, level] = open.back();
    open.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, level + 1);
    if (deepest > limit) return deepest;
    for (const auto& inner : *value) open.emplace_back(&inner, level + 1);
  }
  return deepest;
}

int TimesRead(const std::string& path) {
  auto it = Reads().find(path);
  return it == Reads().end() ? 0 : it->second;
}

}  // namespace engine::Data
