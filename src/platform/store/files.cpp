#include "platform/store/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace engine::Files {
namespace {

struct DataPath {
  std::string dir;
  bool resolved = false;
  bool created = false;
};

DataPath& State() {
  static DataPath state;
  return state;
}

std::string DefaultDataPath() {
  // XDG says a relative value must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kestrune";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/kestrune";
  return "./kestrune-data";
}

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void LogFailure(const std::string& path, const char* step, int error) {
  Log::Error("Files: could not write \"" + path + "\" (" + step + ": " + std::strerror(error) +
             "); the previous file is unchanged");
}

const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown kind";
}

// Where a dangling symbolic link points, following a chain of links; the
// name may then be created there.
std::optional<std::string> DanglingLinkEnd(std::string path, std::string& why) {
  // The kernel's own limit on links in one lookup.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      why = std::strerror(errno);
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
      // Appeared meanwhile; the caller's check saw it missing.
      why = "it changed while it was inspected";
      return std::nullopt;
    }
    std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) {
      why = n < 0 ? std::strerror(errno) : "it changed while it was inspected";
      return std::nullopt;
    }
    std::string next(link.data(), static_cast<size_t>(n));
    // A relative link is relative to the directory that holds it.
    path = !next.empty() && next[0] == '/' ? next : ParentDirectory(path) + "/" + next;
  }
  why = std::strerror(ELOOP);
  return std::nullopt;
}

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int FsyncRetrying(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

const std::string& PersistentDataPath() {
  DataPath& state = State();
  if (!state.resolved) {
    state.dir = DefaultDataPath();
    state.resolved = true;
  }
  if (!state.created) {
    state.created = true;
    if (!CreateDirectories(state.dir))
      Log::Error("Files: could not create the persistent data directory \"" + state.dir + "\"");
  }
  return state.dir;
}

void SetPersistentDataPath(std::string dir) {
  DataPath& state = State();
  // An empty path goes back to the default, read again from the environment.
  state.resolved = !dir.empty();
  state.dir = std::move(dir);
  state.created = false;
}

std::optional<std::string> WriteTarget(const std::string& path, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      why = std::string("it is ") + KindName(info.st_mode) + ", not a regular file";
      return std::nullopt;
    }
    // Renaming over a link would replace the link; the file it leads to is
    // the one to replace.
    std::vector<char> resolved(PATH_MAX + 1);
    if (::realpath(path.c_str(), resolved.data()) == nullptr) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    return std::string(resolved.data());
  }
  if (errno != ENOENT) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return DanglingLinkEnd(path, why);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Fail(const char* step, int error) {
  Abandon();
  LogFailure(path_, step, error);
  return false;
}

bool AtomicFileWriter::Open(const std::string& path) {
  Abandon();
  path_ = path;
  std::string why;
  const std::optional<std::string> target = WriteTarget(path, why);
  if (!target) {
    Log::Error("Files: refused to write \"" + path + "\" (" + why + "); it is unchanged");
    return false;
  }
  target_ = *target;
  // The temporary file must live in the target's directory: rename is only
  // atomic within one file system. Between the check above and the rename
  // another process could put something else there; the game's own files
  // are not raced for.
  std::string pattern = target_ + ".tmp-XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    LogFailure(path, "create temporary file", errno);
    return false;
  }
  fd_ = fd;
  temp_ = tempName.data();
  // mkstemp makes the file private to the owner; a data file is ordinary.
  if (::fchmod(fd_, 0644) != 0) return Fail("chmod", errno);
  return true;
}

bool AtomicFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!WriteFully(fd_, bytes)) return Fail("write", errno);
  return true;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (FsyncRetrying(fd_) != 0) return Fail("fsync", errno);
  int closeResult = ::close(fd_);
  fd_ = -1;
  auto fail = [&](const char* step, int error) {
    ::unlink(temp_.c_str());
    LogFailure(path_, step, error);
    return false;
  };
  if (closeResult != 0) return fail("close", errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail("rename", errno);

  // Without this the rename itself may be lost on power failure.
  const std::string dir = ParentDirectory(target_);
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    Log::Error("Files: wrote \"" + path_ + "\" but could not open its directory to sync it (" +
               std::strerror(errno) + ")");
    return false;
  }
  int syncResult = FsyncRetrying(dirFd);
  int syncError = errno;
  ::close(dirFd);
  // Some file systems cannot sync a directory at all; the rename is then as
  // durable as they allow.
  if (syncResult != 0 && syncError != EINVAL && syncError != ENOTSUP) {
    Log::Error("Files: wrote \"" + path_ + "\" but could not sync its directory (" +
               std::strerror(syncError) + ")");
    return false;
  }
  return true;
}

bool WriteAllBytesAtomic(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer;
  return writer.Open(path) && writer.Append(bytes) && writer.Commit();
}

bool WriteAtomicStreamed(const std::string& path,
                         const std::function<bool(const std::function<bool(std::string_view)>& write)>& produce) {
  AtomicFileWriter writer;
  if (!writer.Open(path)) return false;
  bool writeFailed = false;
  const bool produced = produce([&](std::string_view piece) {
    if (writer.Append(piece)) return true;
    writeFailed = true;
    return false;
  });
  if (!produced) {
    // The producer could not read its part; a failed write was logged already.
    if (!writeFailed) writer.Fail("write", EIO);
    return false;
  }
  return writer.Commit();
}

std::optional<std::string> ReadAllBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string contents;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) contents.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return contents;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool CreateDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

}  // namespace engine::Files
