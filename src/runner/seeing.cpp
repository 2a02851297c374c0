#include "runner/seeing.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "platform/store/files.h"
#include "runner/command_line.h"
#include "runner/picture.h"
#include "runner/progress.h"
#include "runner/quote.h"
#include "runner/trace.h"

namespace fs = std::filesystem;

namespace engine::runner {

std::string CheckOutputPath(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "no folder " + Quote(folder.string());
  std::string why;
  const auto target = Files::WriteTarget(path, why);
  if (!target) return why;
  fs::path targetFolder = fs::path(*target).parent_path();
  if (targetFolder.empty()) targetFolder = ".";
  if (!fs::is_directory(targetFolder, ec)) return "no folder " + Quote(targetFolder.string());
  if (::access(targetFolder.c_str(), W_OK) != 0)
    return "the folder " + Quote(targetFolder.string()) + " is not writable";
  return "";
}

std::string NearestName(const std::string& wanted, const std::vector<std::string>& names) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  const std::string a = lower(wanted);
  std::string best;
  size_t bestCost = std::max<size_t>(2, a.size() / 3) + 1;
  std::vector<size_t> row;
  for (const std::string& name : names) {
    const std::string b = lower(name);
    row.resize(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (row[b.size()] < bestCost) {
      bestCost = row[b.size()];
      best = name;
    }
  }
  return best;
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string cell = "\"";
  for (char c : text) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + "\"";
}

Watchers::Watchers(const Options& o, bool showProgress, std::ostream& err) : options_(o), err_(err) {
  if (!o.trace.empty()) tracer_ = std::make_unique<Tracer>(o.trace, o.traceFields, o.traceEvery, o.traceObjects);
  if (!o.picture.empty()) picture_ = std::make_unique<Picture>(o.picture);
  const double length = static_cast<double>(o.FrameCount()) / o.fps;
  if (showProgress) progress_ = std::make_unique<Progress>(length, err);
}

Watchers::~Watchers() = default;

std::string Watchers::CheckPaths() const {
  const std::pair<const char*, const std::string*> files[] = {{"--trace", &options_.trace},
                                                              {"--picture", &options_.picture}};
  for (auto [option, file] : files) {
    if (file->empty()) continue;
    const std::string why = CheckOutputPath(*file);
    if (!why.empty()) return std::string(option) + ": cannot write " + Quote(*file) + ": " + why;
  }
  if (!options_.trace.empty() && options_.trace == options_.picture)
    return "--trace and --picture name the same file " + Quote(options_.trace);
  for (auto [option, file] : files)
    if (!file->empty() && *file == options_.report)
      return std::string(option) + " and --report name the same file " + Quote(*file);
  return "";
}

std::string Watchers::Start() {
  if (tracer_) {
    std::string error = tracer_->Start();
    if (!error.empty()) return error;
    tracer_->Sample(0);
  }
  if (picture_) picture_->Start();
  if (progress_) progress_->Start();
  return "";
}

void Watchers::AfterFrame(double now) {
  if (tracer_) tracer_->Sample(now);
  if (picture_) picture_->AfterFrame(now);
  if (progress_) progress_->AfterFrame(now);
}

bool Watchers::Finish() {
  if (finished_) return true;
  finished_ = true;
  bool ok = true;
  if (progress_) progress_->Finish();
  if (tracer_ && !tracer_->Finish()) {
    err_ << "kestrune: cannot write the trace " << Quote(options_.trace) << "\n";
    ok = false;
  }
  if (picture_ && !picture_->Write()) {
    err_ << "kestrune: cannot write the picture " << Quote(options_.picture) << "\n";
    ok = false;
  }
  return ok;
}

}  // namespace engine::runner
