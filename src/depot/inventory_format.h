#pragma once
// The inventory file: the owned fleet as one object graph in the .NET binary
// serialization format ([MS-NRBF]), as the game has always stored it.
//
// The writer produces exactly one layout: header, our code library, the
// root, the list, its internal array with the references and then the empty
// slots (one null record per run), the references each followed by its two
// strings (a text already written is written again as a reference to the
// first one), and the end record.
//
// The reader is a fixed schema for that graph, never a general object
// reader: it knows the three class names, the list's system type and our
// library's name, and accepts every way a conforming serializer writes this
// graph (any capacity, empty runs of any of the three null records, shared
// strings by reference, absent strings, records in any order after the
// root). Everything else is refused with the byte offset and the reason. It
// never reserves memory by a count the file declares until the bytes that
// fill it have been read, and it refuses a file over
// kMaxInventoryFileBytes before reading it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "depot/inventory_data.h"

namespace Ostrevan::Kestrune {

// The simple name of the game's code library in the file. The C# classes of
// the file live in an assembly of this name, version 0.0.0.0, no culture, no
// key; every file written since the first carries it.
inline constexpr std::string_view kInventoryLibrarySimpleName = "Kestrune";
// Its display name, as the library record and the list's type name carry it.
inline constexpr std::string_view kInventoryLibraryName =
    "Kestrune, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kInventoryDataClass = "Ostrevan.Kestrune.InventoryData";
inline constexpr std::string_view kInventoryReferenceClass = "Ostrevan.Kestrune.InventoryData+SRVObjectReference";
inline constexpr std::string_view kInventoryReferenceArrayClass =
    "Ostrevan.Kestrune.InventoryData+SRVObjectReference[]";
inline constexpr std::string_view kInventoryListClass =
    "System.Collections.Generic.List`1[[Ostrevan.Kestrune.InventoryData+SRVObjectReference, "
    "Kestrune, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";

// bytes: a fleet file is tiny (about 60 bytes a vehicle); anything larger is
// not one of ours.
inline constexpr size_t kMaxInventoryFileBytes = size_t{4} << 20;
// slots: the largest internal array a file may declare, one slot per byte
// of the largest file.
inline constexpr int32_t kMaxInventorySlots = int32_t{4} << 20;
// bytes: the longest text a vehicle reference may hold (a catalogue id or a
// vehicle id); names of classes and the library are compared whole.
inline constexpr size_t kMaxInventoryTextBytes = 256;

// A vehicle id: 8 characters of "A".."Z", "a".."z", "0".."9". Ids become
// preference keys, so nothing else is ever taken from a file.
bool IsVehicleId(std::string_view id);

// The file's bytes. Writes `version` as `_version` and max(capacity, number
// of vehicles) slots; an absent list is written as a null member.
std::string EncodeInventory(const InventoryData& data);

struct InventoryReadResult {
  enum class Status {
    Ok,        // `data` holds the fleet
    Missing,   // there is no file (a first start)
    Invalid,   // the bytes are not a fleet file of ours: see offset, reason
    Unreadable,  // the file exists but cannot be read: see reason
  };
  Status status = Status::Invalid;  // no unit
  InventoryData data;  // no unit: the fleet when status is Ok
  size_t offset = 0;  // bytes: where in the file the fault lies (Invalid)
  std::string reason;  // no unit: what is wrong, for the log
  std::string file;  // no unit: the path read, empty for bytes in memory

  bool ok() const { return status == Status::Ok; }
  // "<file>: byte <offset>: <reason>" (without the file for bytes in
  // memory, without the offset for a file that is missing or unreadable);
  // empty when ok.
  std::string Message() const;
};

// Reads the fleet from the file's bytes; checks every id.
InventoryReadResult DecodeInventory(std::string_view bytes);

// Reads the file at `path`; a file over the cap is refused by its size,
// before any of it is read.
InventoryReadResult ReadInventoryFile(const std::string& path);

// Replaces the file at `path` with the fleet through the engine's atomic
// write. A fleet that would not read back (a bad or repeated id, an
// over-long text) is refused with a logged error and the old file kept.
bool WriteInventoryFile(const std::string& path, const InventoryData& data);

}  // namespace Ostrevan::Kestrune
