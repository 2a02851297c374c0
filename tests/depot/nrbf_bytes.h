#pragma once
// Hand-built inventory files for the tests: the records of the format spelt
// out one field at a time, so that expected bytes never come from the writer
// under test; and the fleets they hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "depot/inventory_data.h"

namespace Ostrevan::Kestrune::testing {

inline constexpr std::string_view kLibrary = "Kestrune, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kRootClass = "Ostrevan.Kestrune.InventoryData";
inline constexpr std::string_view kRefClass = "Ostrevan.Kestrune.InventoryData+SRVObjectReference";
inline constexpr std::string_view kRefArrayClass = "Ostrevan.Kestrune.InventoryData+SRVObjectReference[]";
inline constexpr std::string_view kList =
    "System.Collections.Generic.List`1[[Ostrevan.Kestrune.InventoryData+SRVObjectReference, "
    "Kestrune, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";

class Bytes {
 public:
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  // A length-prefixed string with its 7-bit length.
  Bytes& text(std::string_view t) {
    auto n = static_cast<uint32_t>(t.size());
    while (n >= 0x80) {
      u8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    u8(static_cast<uint8_t>(n));
    s.append(t);
    return *this;
  }
  Bytes& raw(std::string_view t) {
    s.append(t);
    return *this;
  }
  // Where the next byte goes, to name an offset in an expectation.
  size_t mark() const { return s.size(); }

  // Records.
  Bytes& header(int32_t root = 1, int32_t headerId = -1) { return u8(0).i32(root).i32(headerId).i32(1).i32(0); }
  Bytes& library(int32_t id = 2, std::string_view name = kLibrary) { return u8(12).i32(id).text(name); }
  // The root class record without its value.
  Bytes& root(int32_t id = 1, int32_t lib = 2) {
    return u8(5).i32(id).text(kRootClass).i32(1).text("sRVObjects").u8(3).text(kList).i32(lib);
  }
  Bytes& ref(int32_t id) { return u8(9).i32(id); }
  Bytes& null() { return u8(10); }
  Bytes& nulls256(uint8_t count) { return u8(13).u8(count); }
  Bytes& nulls(int32_t count) { return u8(14).i32(count); }
  Bytes& str(int32_t id, std::string_view t) { return u8(6).i32(id).text(t); }
  Bytes& list(int32_t size, int32_t version, int32_t id = 3, int32_t items = 4, int32_t lib = 2) {
    u8(4).i32(id).text(kList).i32(3).text("_items").text("_size").text("_version");
    return u8(4).u8(0).u8(0).text(kRefArrayClass).i32(lib).u8(8).u8(8).ref(items).i32(size).i32(version);
  }
  // The array record up to its first slot.
  Bytes& array(int32_t length, int32_t id = 4, int32_t lib = 2) {
    return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).text(kRefClass).i32(lib);
  }
  // The first reference record up to its values.
  Bytes& refClass(int32_t id, int32_t lib = 2) {
    return u8(5).i32(id).text(kRefClass).i32(2).text("prefabId").text("uniqePrefID").u8(1).u8(1).i32(lib);
  }
  Bytes& refWithId(int32_t id, int32_t meta) { return u8(1).i32(id).i32(meta); }
  Bytes& end() { return u8(11); }

  std::string s;
};

// A fleet with its list's capacity and change counter.
inline InventoryData Fleet(std::vector<InventoryData::SRVObjectReference> refs, int32_t capacity, int32_t version) {
  InventoryData data;
  data.sRVObjects = std::move(refs);
  data.capacity = capacity;
  data.version = version;
  return data;
}

}  // namespace Ostrevan::Kestrune::testing
