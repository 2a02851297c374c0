#pragma once
// The owned fleet, in memory for the life of the process and in the
// inventory file in the persistent data directory.
//
// A file that cannot be read is never written over: it is renamed aside
// with the time (KV2Data.kv2dt.unreadable-20261230-101500), the error names
// the file, the reason and where it went, and the run goes on with an empty
// fleet. While such a file lies beside it, a missing file is not a first
// start, so no initial fleet is made over a fleet the player may restore
// (by renaming the kept file back).
#include <optional>
#include <string>
#include <vector>

#include "depot/inventory_data.h"

namespace Ostrevan::Kestrune {

class InventoryDataStorage {
 public:
  using SRVObjectReference = InventoryData::SRVObjectReference;

  // no unit: the loaded fleet, absent until the first load; kept across scenes
  static std::optional<InventoryData> data;

  // The file: persistent data directory + "/KV2Data.kv2dt".
  static std::string Path();

  // Loads the file; a missing one on a first start is created from the
  // catalogue's initial vehicles.
  static void Deserialize();
  // The loaded list itself (loaded first when `reload` or nothing is loaded
  // yet); an absent list becomes an empty one.
  static std::vector<SRVObjectReference>& GetSRVObjectReference(bool reload);
  // Appends one reference and writes the file; null logs an error.
  static void AddSRVObjectReference(const SRVObjectReference* _obj);
  // Replaces the list by these references, in order, and writes the file;
  // null logs an error.
  static void SetSRVObjectReferences(const std::vector<SRVObjectReference>* _objs);

  // A purchase or a sale: the new list and the money ledger's new balance
  // must land together. The list goes into the preference store beside the
  // balance and the store is flushed, which commits both at once; then the
  // file is written. A run killed before the file is written finishes the
  // write at its next load, so no kill leaves a vehicle unpaid or a sale
  // unrefunded. False when the store or the file could not be written.
  static bool SetSRVObjectReferencesWithPrefs(const std::vector<SRVObjectReference>& _objs);

  // Where the last unreadable file was put, empty when none this run.
  static const std::string& KeptAside();
  // Forgets everything loaded, as at process start (tests, a new data directory).
  static void Reset();

 private:
  static bool Serialize();
};

}  // namespace Ostrevan::Kestrune
