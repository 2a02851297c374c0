/*
 * Drives up to three optional observers of a run: a tracer, a picture and a progress display. Each
 * is created only when asked for, so a null pointer means it is off, and Start, AfterFrame and
 * Finish pass the call on to those that exist.
 */
#include "runner/seeing.h"

#include <ostream>

#include "platform/store/files.h"
#include "runner/command_line.h"
#include "runner/picture.h"
#include "runner/progress.h"
#include "runner/quote.h"
#include "runner/trace.h"

namespace engine::runner {

// Quotes are doubled inside a quoted cell: a"b becomes "a""b".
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
  // Length in seconds: 600 frames at 60 per second give 10.
  const double length = static_cast<double>(o.FrameCount()) / o.fps;
  if (showProgress) progress_ = std::make_unique<Progress>(length, err);
}

Watchers::~Watchers() = default;

std::string Watchers::CheckPaths() const {
  const std::pair<const char*, const std::string*> files[] = {{"--trace", &options_.trace},
                                                              {"--picture", &options_.picture}};
  for (auto [option, file] : files) {
    if (file->empty()) continue;
    const std::string why = OutputFileProblem(*file);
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
    // A tracer that cannot start ends the call before the picture and the progress display have
    // begun.
    std::string error = tracer_->Start();
    if (!error.empty()) return error;
    // Records the state before the first frame, at time 0.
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
  // A repeated call does nothing and returns true, so a failed write is reported by the first call
  // alone.
  if (finished_) return true;
  finished_ = true;
  bool ok = true;
  if (progress_) progress_->Finish();
  if (tracer_ && !tracer_->Finish()) {
    err_ << "kestrune: cannot write the trace " << Quote(options_.trace) << "\n";
    ok = false;
  }
  // Tried even when the trace failed, so one bad file does not cost the other.
  if (picture_ && !picture_->Write()) {
    err_ << "kestrune: cannot write the picture " << Quote(options_.picture) << "\n";
    ok = false;
  }
  return ok;
}

}  // namespace engine::runner
