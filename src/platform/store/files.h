#pragma once
// File helpers of the engine: the persistent data directory and whole-file
// reads and crash-safe whole-file writes. Linux/POSIX only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

// The directory where the game keeps its files between runs. By default
// $XDG_DATA_HOME/kestrune, else $HOME/.local/share/kestrune, else
// ./kestrune-data. The directory is created the first time it is asked for
// (a failure is logged; the path is returned anyway). Main thread only: the
// returned reference changes with SetPersistentDataPath.
const std::string& PersistentDataPath();
// Uses `dir` from now on (created at its first use); an empty `dir` returns
// to the default.
void SetPersistentDataPath(std::string dir);

// Replaces the file at `path` with `bytes` so that after a crash or power loss
// the file holds either the old or the new contents, never a mix: writes a
// temporary file next to it, syncs it, renames it over the target and syncs
// the directory. On failure logs an error, removes the temporary file and
// returns false; the old file is then untouched.
//
// Only a regular file is ever replaced. A symbolic link is followed (through
// a chain of links) and the file it leads to is replaced beside it, so the
// link stays a link; a dangling link gets its file created where it points.
// A target that exists and is not a regular file (a directory, FIFO, device
// such as /dev/null or /dev/stdout, socket) is refused with an error and
// left as it is: nothing is written through it.
bool WriteAllBytesAtomic(const std::string& path, std::string_view bytes);
// The same write for contents too large to hold at once: `produce` hands
// the contents piece by piece to `write` and returns true when it has
// handed them all. A false from `write` (the piece could not be written) or
// from `produce` abandons the write with an error; the old file stays.
bool WriteAtomicStreamed(const std::string& path,
                         const std::function<bool(const std::function<bool(std::string_view)>& write)>& produce);

// The same write for a file too long to hold in memory whole (a trace of a
// long run): Open makes the temporary file beside the target, Append adds
// to it, Commit syncs it and renames it over the target. Until Commit the
// target is untouched; a writer dropped or failing before then removes its
// temporary file. Every failure is logged as WriteAllBytesAtomic logs it.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False when the target is refused (see above) or no temporary file can
  // be made next to it.
  bool Open(const std::string& path);
  bool Append(std::string_view bytes);
  bool Commit();
  // Drops what was written; the target stays as it was.
  void Abandon();
  bool isOpen() const { return fd_ >= 0; }
  // Abandons the write and logs `step` and `error` (an errno) as the reason;
  // always false.
  bool Fail(const char* step, int error);

 private:
  std::string path_;    // as the caller named it, for messages; no unit
  std::string target_;  // the file that Commit replaces; no unit
  std::string temp_;    // the temporary file beside it; no unit
  int fd_ = -1;         // the temporary file's descriptor, -1 when closed; no unit
};

// The file a write to `path` replaces or creates under the rule above: the
// resolved name of an existing regular file, the end of a dangling link, or
// `path` itself when nothing is there. Nothing, with `why` set, when the
// target exists and is not a regular file or cannot be inspected.
std::optional<std::string> WriteTarget(const std::string& path, std::string& why);


// The whole contents, or nothing when the file cannot be opened or read.
// Does not log: a missing file is an ordinary answer.
std::optional<std::string> ReadAllBytes(const std::string& path);

bool Exists(const std::string& path);

// Creates the directory and its missing parents; true when it exists as a
// directory afterwards.
bool CreateDirectories(const std::string& path);

}  // namespace engine::Files
