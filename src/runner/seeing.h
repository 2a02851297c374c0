#pragma once
// What shows a run to the people who play it: the trace (--trace), the
// picture (--picture) and the progress line on a terminal. The runner makes
// one Watchers per run and calls it before the load, after the load and
// after every frame; nothing here changes what the scene does.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine::runner {

struct Options;
class Tracer;
class Picture;
class Progress;

// `text` as one CSV cell: quoted when it holds a comma, quote or line break.
std::string CsvCell(const std::string& text);

class Watchers {
 public:
  // `showProgress`: standard error is a terminal, so a progress line helps.
  Watchers(const Options& o, bool showProgress, std::ostream& err);
  ~Watchers();
  Watchers(const Watchers&) = delete;
  Watchers& operator=(const Watchers&) = delete;

  // Before the scene loads: the output files can be written. The message
  // (naming the option) or empty.
  std::string CheckPaths() const;
  // After the load, before the first frame: the trace's objects and fields.
  // The message or empty; nothing is written on failure.
  std::string Start();
  // After each frame; `now` is s of the run at its end.
  void AfterFrame(double now);
  // Writes the trace and the picture; false, with a message on `err`, when
  // one cannot be written.
  bool Finish();

 private:
  const Options& options_;              // no unit
  std::ostream& err_;                   // no unit
  std::unique_ptr<Tracer> tracer_;      // null without --trace; no unit
  std::unique_ptr<Picture> picture_;    // null without --picture; no unit
  std::unique_ptr<Progress> progress_;  // null when not shown; no unit
  bool finished_ = false;               // no unit
};

}  // namespace engine::runner
