/*
 * Keeps one fleet in memory and carries it to and from the inventory file. A load first finishes a
 * write left in the preference store, then reads the file; the outcome decides whether that fleet
 * is used, a first one is made, or the run starts empty with the bad file renamed. Edits change
 * the copy in memory and end in a write of the whole file. What a load learns about a bad file
 * stays in State until Reset and steers later loads and writes.
 */
#include "depot/inventory_data_storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "depot/inventory_format.h"
#include "depot/inventory_system.h"
#include "platform/core/log.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

namespace Ostrevan::Kestrune {

namespace {

constexpr const char* kFileName = "KV2Data.kv2dt";
// EarlierKeptAside finds files by this mark, so a changed mark would hide the ones kept under the
// old one and let a first fleet be made.
constexpr const char* kKeptAsideMark = ".unreadable-";
// Holds, between the flush that commits a purchase or sale and the file
// write that follows it, the file's new bytes in hex; empty otherwise.
constexpr const char* kPendingFileKey = "Inventory_PendingFile";

// Outlives a single load: a second Deserialize in the same run must still know that the file is
// gone because it was moved away.
struct StorageState {
  std::string keptAside;  // no unit: where this run's unreadable file went
  // no unit: an unreadable file that could not be moved aside; this run
  // never writes over it
  bool fileProtected = false;
};

StorageState& State() {
  static StorageState state;
  return state;
}

// Two lowercase digits per byte, so 0x1f becomes 1f. The store takes text, while the file's bytes
// include zeros.
std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

// Takes just the digits ToHex writes; an uppercase one gives -1, and FromHex then refuses the
// whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// lstat does not follow links, so a link that points nowhere counts as taken too.
bool PathTaken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Renames the file (whatever it is) to a name of its own with the time in
// UTC; the new name, or nothing with `why` set.
std::optional<std::string> KeepAside(const std::string& path, std::string& why) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + kKeptAsideMark + stamp;
  std::string target = base;
  // rename would replace an existing target, so a second file kept within the same second gets the
  // ending -2, the next one -3.
  for (int n = 2; PathTaken(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return target;
}

// A file an earlier run kept aside, if one lies in the directory.
std::optional<std::string> EarlierKeptAside(const std::string& dir) {
  const std::string prefix = std::string(kFileName) + kKeptAsideMark;
  std::error_code error;
  // With the error code a directory that cannot be opened gives an end iterator: the loop is
  // skipped and nothing is found.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) return entry.path().string();
  }
  return std::nullopt;
}

// Flushes at once: if the run were killed with the old bytes still on disk, the next load would
// write them over whatever the file had received since.
void ClearPending() {
  engine::PlayerPrefs::SetString(kPendingFileKey, "");
  engine::PlayerPrefs::Save();
}

// Finishes a purchase or sale whose run was killed after its flush and
// before its file was written.
void FinishPendingWrite(const std::string& path) {
  const std::string pending = engine::PlayerPrefs::GetString(kPendingFileKey);
  if (pending.empty()) return;
  const std::optional<std::string> bytes = FromHex(pending);
  const InventoryReadResult check = bytes ? DecodeInventory(*bytes) : InventoryReadResult{};
  if (!check.ok()) {
    engine::Log::Error(std::string("Inventory file ") + path + ": the stored unfinished write under \"" +
                       kPendingFileKey + "\" is not a fleet (" +
                       (bytes ? check.Message() : std::string("not hexadecimal")) + "); it is dropped");
    ClearPending();
    return;
  }
  // After a failed write the bytes stay in the store, so the next load tries again.
  if (!engine::Files::WriteAllBytesAtomic(path, *bytes)) return;
  engine::Log::Info("Inventory file " + path + " written from the last purchase or sale, which the previous run left unfinished");
  ClearPending();
}

}  // namespace

std::optional<InventoryData> InventoryDataStorage::data;

std::string InventoryDataStorage::Path() { return engine::Files::PersistentDataPath() + "/" + kFileName; }

const std::string& InventoryDataStorage::KeptAside() { return State().keptAside; }

// Leaves the preference store alone, so the next load still picks up an unfinished write.
void InventoryDataStorage::Reset() {
  data.reset();
  State() = StorageState{};
}

void InventoryDataStorage::Deserialize() {
  StorageState& state = State();
  const std::string path = Path();
  // The pending write would replace the very file that this run must leave as it is, so it waits
  // in the store.
  if (!state.fileProtected) FinishPendingWrite(path);
  InventoryReadResult read = ReadInventoryFile(path);
  switch (read.status) {
    case InventoryReadResult::Status::Ok:
      data = std::move(read.data);
      return;
    case InventoryReadResult::Status::Missing: {
      data = InventoryData{};
      // The file this run moved aside is not a first start.
      if (!state.keptAside.empty()) return;
      if (const std::optional<std::string> kept = EarlierKeptAside(engine::Files::PersistentDataPath())) {
        engine::Log::Error("Inventory file " + path + " is missing and an unreadable one was kept aside as " + *kept +
                           "; no new fleet is made over it (rename it back to restore it, or remove it to start "
                           "afresh); the fleet is empty for this run");
        state.keptAside = *kept;
        return;
      }
      InventorySystem* catalogue = InventorySystem::instance.get();
      if (!catalogue) {
        engine::Log::Error("Inventory file " + path +
                           " is missing and there is no vehicle catalogue to make the first fleet from");
        return;
      }
      // data already holds an empty fleet here, so a call back into this class while the vehicles
      // are made would not start another load.
      catalogue->SetInitialSRVs();
      Serialize();
      return;
    }
    case InventoryReadResult::Status::Invalid:
    case InventoryReadResult::Status::Unreadable: {
      data = InventoryData{};
      std::string why;
      if (const std::optional<std::string> kept = KeepAside(path, why)) {
        state.keptAside = *kept;
        engine::Log::Error("Inventory file cannot be read (" + read.Message() + "); kept aside as " + *kept +
                           " and the fleet is empty for this run");
      } else {
        state.fileProtected = true;
        engine::Log::Error("Inventory file cannot be read (" + read.Message() + ") nor kept aside (" + why +
                           "); it is left as it is and not written this run, and the fleet is empty");
      }
      return;
    }
  }
}

// Changes made straight through the returned vector pass by Add and Clear, so capacity and change
// counter do not follow them.
std::vector<InventoryDataStorage::SRVObjectReference>& InventoryDataStorage::GetSRVObjectReference(bool reload) {
  if (reload || !data) Deserialize();
  if (!data) data.emplace();
  if (!data->sRVObjects) data->sRVObjects.emplace();
  return *data->sRVObjects;
}

void InventoryDataStorage::AddSRVObjectReference(const SRVObjectReference* _obj) {
  if (!data) Deserialize();
  if (!_obj) {
    engine::Log::Error("Cannot Add Null SRVObjectReference to List");
    return;
  }
  GetSRVObjectReference(false);
  data->Add(*_obj);
  Serialize();
}

void InventoryDataStorage::SetSRVObjectReferences(const std::vector<SRVObjectReference>* _objs) {
  if (!data) Deserialize();
  if (!_objs) {
    engine::Log::Error("Cannot Add Null SRVObjectReferences to List");
    return;
  }
  GetSRVObjectReference(false);
  // _objs must not be the loaded list itself: this would empty it before the loop copies from it.
  data->Clear();
  for (const SRVObjectReference& reference : *_objs) data->Add(reference);
  Serialize();
}

bool InventoryDataStorage::SetSRVObjectReferencesWithPrefs(const std::vector<SRVObjectReference>& _objs) {
  GetSRVObjectReference(false);
  const std::string path = Path();
  if (State().fileProtected) {
    engine::Log::Error("Inventory file " + path + " not written: it could not be read nor kept aside this run");
    return false;
  }
  // Works on a copy, so a fleet that the check below refuses leaves data as it was, and _objs may
  // be the loaded list itself.
  InventoryData next = *data;
  next.Clear();
  for (const SRVObjectReference& reference : _objs) next.Add(reference);
  const std::string bytes = EncodeInventory(next);
  const InventoryReadResult check = DecodeInventory(bytes);
  if (!check.ok()) {
    engine::Log::Error("Inventory file " + path + " not written: the fleet would not read back (" + check.Message() +
                       ")");
    return false;
  }
  // The flush is the moment the change happens: before it neither the
  // balance nor the fleet has changed on disk, after it both have (the
  // file, if not yet written, at the next load).
  engine::PlayerPrefs::SetString(kPendingFileKey, ToHex(bytes));
  engine::PlayerPrefs::Save();
  data = std::move(next);
  // When this fails the pending bytes remain in the store for FinishPendingWrite.
  if (!engine::Files::WriteAllBytesAtomic(path, bytes)) return false;
  ClearPending();
  return true;
}

bool InventoryDataStorage::Serialize() {
  const std::string path = Path();
  if (State().fileProtected) {
    engine::Log::Error("Inventory file " + path + " not written: it could not be read nor kept aside this run");
    return false;
  }
  // With nothing loaded there is nothing to write; writing an empty fleet here would wipe a file
  // that was not read yet.
  if (!data) return false;
  return WriteInventoryFile(path, *data);
}

}  // namespace Ostrevan::Kestrune
