#pragma once
// The data root: the folder holding scenes, templates, the build-index table
// and assets. Paths in data are relative to it.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::Data {

// Depth limits, checked before the readers recurse so that deep data is an
// error, not a stack overflow: levels of lists and objects in one file,
// levels of children below an object, and levels of lists and objects in
// one field value (or script action).
constexpr int kMaxFileDepth = 1024;
constexpr int kMaxChildDepth = 256;
constexpr int kMaxValueDepth = 64;

// By default the "data" folder found above the working directory or the
// program; KESTRUNE_DATA overrides it.
const std::string& Root();
void SetRoot(std::string root);
std::string Resolve(const std::string& relativePath);
// Where ReadJsonFile takes a file's text from: the data root on disk unless a
// source is set. A source gets the path as ReadJsonFile was given it and
// answers nullopt for a file it does not hold; the fuzz targets and tests
// load data from memory this way. An empty source is the disk again.
using FileSource = std::function<std::optional<std::string>(const std::string& path)>;
void SetFileSource(FileSource source);
// Reads and parses a JSON file (relative to the root, or absolute); throws
// LoadError naming the file and the parse error, or that the file nests
// deeper than kMaxFileDepth.
nlohmann::json ReadJsonFile(const std::string& path);
// The levels of lists and objects in j (0 for a number or a string),
// counted without recursing; stops counting past `limit`.
int Nesting(const nlohmann::json& j, int limit);
// How many times ReadJsonFile has read a path (as given) since start-up;
// tests check with it that a load reads each file once.
int TimesRead(const std::string& path);

}  // namespace engine::Data
