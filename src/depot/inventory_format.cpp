/*
 * Turns a fleet into the inventory file's bytes and back. The writer emits its records in a fixed
 * order: header, library, root, list, array, then the vehicles that the array's slots refer to.
 * The parser goes through the bytes once, noting ids and offsets, and follows the references after
 * the end record, since a record may refer to a later one. The first fault ends the parse and
 * comes back as a reason with its byte offset. Writing to a file decodes the new bytes first, so a
 * fleet the parser would refuse does not reach the disk.
 */
#include "depot/inventory_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/files.h"

namespace Ostrevan::Kestrune {

namespace {

// Record types of the format that the inventory graph uses.
enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  // Takes its member names and types from an earlier class record, which it names by id; the
  // vehicles after the first are written this way.
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
};

// Binary types of members and array elements.
enum BinaryType : uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4 };
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kArraySingle = 0;

// The ids our writer gives; the reader takes whatever ids a file uses.
constexpr int32_t kRootId = 1;
// The library shares one id space with the objects, as it does in the parser's IdTable, so these
// ids must all differ.
constexpr int32_t kLibraryId = 2;
constexpr int32_t kListId = 3;
constexpr int32_t kArrayId = 4;
// Vehicle k gets id 5 + k and the strings follow: with 3 vehicles the references are 5, 6 and 7
// and the first string is 8.
constexpr int32_t kFirstReferenceId = 5;

// Names and types pair up by position, and the values in the file follow the same order, so a
// member cannot be moved in one array alone.
constexpr std::array<std::string_view, 1> kRootMembers = {"sRVObjects"};
constexpr std::array<uint8_t, 1> kRootTypes = {kSystemClass};
constexpr std::array<std::string_view, 3> kListMembers = {"_items", "_size", "_version"};
constexpr std::array<uint8_t, 3> kListTypes = {kClass, kPrimitive, kPrimitive};
constexpr std::array<std::string_view, 2> kReferenceMembers = {"prefabId", "uniqePrefID"};
constexpr std::array<uint8_t, 2> kReferenceTypes = {kString, kString};

// bytes: class, member and library names are compared whole; a longer one
// cannot match and is refused before it is looked at.
constexpr size_t kMaxNameBytes = 1024;

// ---------------------------------------------------------------- writer

class Writer {
 public:
  // Appends to a string it does not own, which must outlive the writer.
  explicit Writer(std::string& out) : out_(out) {}

  void U8(uint8_t value) { out_.push_back(static_cast<char>(value)); }
  // Low byte first whatever the machine's byte order: 600, which is 0x258, goes out as 58 02 00
  // 00. Shifting the unsigned value makes -1 four ff bytes.
  void I32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
                           static_cast<char>((bits >> 16) & 0xff), static_cast<char>(bits >> 24)};
    out_.append(bytes, 4);
  }
  // A length-prefixed string: its byte count in 7-bit groups, low first.
  void Text(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    // Every byte but the last carries the top bit: 300 is 2 * 128 + 44, so it goes out as ac 02,
    // where ac is 44 + 128.
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    out_.append(text);
  }
  // A class record up to its additional type infos: record type, id, name,
  // member names and binary types.
  template <size_t N>
  void ClassHead(uint8_t record, int32_t id, std::string_view name, const std::array<std::string_view, N>& members,
                 const std::array<uint8_t, N>& types) {
    U8(record);
    I32(id);
    Text(name);
    I32(static_cast<int32_t>(N));
    for (std::string_view member : members) Text(member);
    // The format puts all types after all names, so the two loops cannot be joined.
    for (uint8_t type : types) U8(type);
  }
  void Reference(int32_t id) {
    U8(kMemberReference);
    I32(id);
  }
  // Packs a run into one record: one slot takes 1 byte, 2 to 255 slots take 2 bytes and longer
  // runs 5. A count of 0 writes nothing, because the reader refuses an empty run below 1.
  void EmptySlots(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
      U8(kObjectNull);
    } else if (count < 256) {
      U8(kObjectNullMultiple256);
      U8(static_cast<uint8_t>(count));
    } else {
      U8(kObjectNullMultiple);
      I32(count);
    }
  }

 private:
  std::string& out_;
};

// Writes string members: a text already written becomes a reference to the
// first one, as the serializer does for one string object met twice. An
// open-addressed table sized once for all the texts of the fleet.
class StringTable {
 public:
  // `texts` must be no less than the number of texts written. At least half of the slots then stay
  // free, so the probe in Write ends: 20 texts give 64 slots, as 32 is still below 40.
  StringTable(int32_t firstId, size_t texts) : next_(firstId) {
    size_t size = 16;
    while (size < 2 * texts) size <<= 1;
    slots_.resize(size);
  }

  // `text` must outlive the table: later texts are compared with it.
  void Write(Writer& w, const std::string* text) {
    // An absent text uses up neither an id nor a slot.
    if (!text) {
      w.U8(kObjectNull);
      return;
    }
    // The slot count is a power of two, so the mask stands in for a remainder and carries the
    // probe from the last slot back to the first.
    const size_t mask = slots_.size() - 1;
    size_t at = std::hash<std::string_view>{}(*text) & mask;
    for (; slots_[at].id != 0; at = (at + 1) & mask) {
      // Different texts can meet on the same path through the table, so the text itself decides
      // and not its hash.
      if (slots_[at].text == *text) {
        w.Reference(slots_[at].id);
        return;
      }
    }
    slots_[at] = Slot{*text, next_};
    w.U8(kBinaryObjectString);
    // Just the texts written in full take an id, which leaves no gaps in the numbering.
    w.I32(next_++);
    w.Text(*text);
  }

 private:
  struct Slot {
    std::string_view text;  // no unit
    int32_t id = 0;         // no unit: 0 for a free slot (string ids start above the references)
  };
  std::vector<Slot> slots_;
  int32_t next_;
};

// ---------------------------------------------------------------- reader

struct Fault {
  // bytes: the place in the input that the reason is about, which may lie before the point the
  // parser had reached.
  size_t offset;
  std::string reason;
};

// The text comes from the file, so control characters, quotes and backslashes are shown as hex, a
// tab as \x09, and anything past 80 bytes is cut. A message thus stays on one line and short.
std::string Quote(std::string_view text) {
  constexpr size_t kShown = 80;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "...";
  return out + "\"";
}

std::string RecordName(uint8_t type) {
  // Indexed by record type: the null entries hold places 18 to 20, so that MethodCall stays at 21
  // and MethodReturn at 22.
  static constexpr std::array<const char*, 23> kNames = {
      "SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
      "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
      "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
      "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
      "ArraySingleObject", "ArraySingleString", nullptr, nullptr, nullptr, "MethodCall", "MethodReturn"};
  const char* name = type < kNames.size() ? kNames[type] : nullptr;
  return (name ? std::string(name) : std::string("unknown record")) + " (" + std::to_string(type) + ")";
}

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included), or npos.
size_t FindBadUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // range of the second byte
    // c0 and c1 could start nothing but overlong forms, so two-byte characters begin at c2.
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2;
      // After e0 a second byte below a0 would spell a code point under U+0800, which has a shorter
      // form; after ed one above 9f would spell a surrogate.
      if (c == 0xe0) lo = 0xa0;
      if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3;
      // After f0 a second byte below 90 would stay under U+10000, which fits three bytes; after f4
      // one above 8f would pass U+10FFFF.
      if (c == 0xf0) lo = 0x90;
      if (c == 0xf4) hi = 0x8f;
    } else {
      return i;
    }
    // A character cut off by the end is reported at its first byte. For the two bytes e2 82, i is
    // 0 and extra is 2, and 0 + 2 reaches the length of 2. The check also keeps the reads below
    // inside the text.
    if (i + extra >= n) return i;
    if (s[i + 1] < lo || s[i + 1] > hi) return i + 1;
    for (size_t k = 2; k <= extra; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) return i + k;
    }
    i += extra + 1;
  }
  return std::string_view::npos;
}

// None marks an unused place in IdTable's vector, so no record may be defined with it.
enum class Kind { None, Library, Root, List, Array, Reference, String };

// Offsets and indices fit 32 bits: a file holds at most
// kMaxInventoryFileBytes bytes.
struct Defined {
  uint32_t index = 0;   // no unit: into the parser's references or strings
  uint32_t offset = 0;  // bytes: where its record starts
  Kind kind = Kind::None;
};

// The ids a file defines. Serializers number from 1 with few gaps, so ids
// up to about twice the number defined so far sit in a vector indexed by
// id; that keeps its length to what the bytes read so far can back. Any
// other id goes to a map.
class IdTable {
 public:
  // The pointer holds until the next Add or Expect, since both can move the vector.
  const Defined* Find(int32_t id) const {
    if (id > 0 && static_cast<size_t>(id) < dense_.size() && dense_[static_cast<size_t>(id)].kind != Kind::None)
      return &dense_[static_cast<size_t>(id)];
    // An id beyond the bound when it was added stays in the map even after the bound has grown
    // past it, so a miss in the vector is not yet an answer.
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? nullptr : &it->second;
  }
  // Ids the file is about to define, backed by bytes already read (the
  // array's references to them): they may sit in the vector too.
  void Expect(size_t ids) {
    expected_ = ids;
    dense_.reserve(2 * (count_ + expected_) + 64);
  }
  // `id` must not be defined yet.
  void Add(int32_t id, const Defined& defined) {
    ++count_;
    // The new id is counted already: with 3 ids defined and none expected the bound is 70, so id
    // 69 goes into the vector and id 2000000000 into the map. A huge id costs one map entry this
    // way, not a vector of that length.
    const size_t bound = 2 * (count_ + expected_) + 64;
    if (id > 0 && static_cast<size_t>(id) < bound) {
      const auto at = static_cast<size_t>(id);
      // Doubling spares a resize for every rising id. The min cannot cut off the new place,
      // because `at` is below the bound.
      if (at >= dense_.size()) dense_.resize(std::min(bound, std::max(at + 1, 2 * dense_.size())));
      dense_[at] = defined;
    } else {
      sparse_.emplace(id, defined);
    }
  }

 private:
  std::vector<Defined> dense_;
  std::unordered_map<int32_t, Defined> sparse_;
  size_t count_ = 0;  // ids defined
  size_t expected_ = 0;  // ids announced by Expect
};

class Parser {
 public:
  // Keeps a view of the bytes, which must outlive the parser. Run fills the members as it goes and
  // does not clear them, so a parser serves for one call.
  explicit Parser(std::string_view bytes) : bytes_(bytes) {}

  InventoryData Run() {
    ReadHeader();
    while (true) {
      const size_t at = pos_;
      const uint8_t type = U8("a record type");
      if (type == kMessageEnd) break;
      if (type == kBinaryLibrary) {
        ReadLibrary(at);
        continue;
      }
      if (type != kClassWithMembersAndTypes && type != kSystemClassWithMembersAndTypes &&
          type != kClassWithId && type != kBinaryArray) {
        // These types are known but mean something just as a value or a slot, so they get a
        // message of their own.
        if (type == kBinaryObjectString || type == kMemberReference || type == kObjectNull ||
            type == kObjectNullMultiple256 || type == kObjectNullMultiple)
          Fail(at, RecordName(type) + " outside the values of an object");
        Fail(at, "record type " + RecordName(type) + " is not part of an inventory file");
      }
      // The library record is dealt with above, so it may come before the root; no other kind may.
      if (!rootSeen_ && type != kClassWithMembersAndTypes)
        Fail(at, RecordName(type) + " before the root InventoryData");
      // Each of these readers starts behind the type byte and uses up its whole record, so the
      // next turn of the loop stands at a type byte again. `at` is the type byte's own offset, for
      // messages.
      if (type == kClassWithMembersAndTypes) ReadClassWithMembersAndTypes(at);
      if (type == kSystemClassWithMembersAndTypes) ReadList(at);
      if (type == kClassWithId) ReadClassWithId(at);
      if (type == kBinaryArray) ReadArray(at);
    }
    if (pos_ != bytes_.size())
      Fail(pos_, std::to_string(bytes_.size() - pos_) + (bytes_.size() - pos_ == 1 ? " byte" : " bytes") +
                     " after the end record");
    // pos_ is one past the end record here, so pos_ - 1 is where that record starts.
    if (!rootSeen_) Fail(pos_ - 1, "the end record comes before the root InventoryData");
    return Build(pos_ - 1);
  }

 private:
  struct Ref {
    int32_t id = 0;     // no unit: the object referred to
    size_t offset = 0;  // bytes: where the reference record starts
  };

  struct StringValue {
    // Ref is followed in Build and not while reading, because the string it names may belong to a
    // later record.
    enum class Form { Absent, Inline, Ref } form = Form::Absent;
    int32_t id = 0;       // no unit: the string object, inline or referred to
    uint32_t index = 0;   // no unit: an inline string's place in strings_
    uint32_t offset = 0;  // bytes: where the value's record starts
  };

  struct ReferenceObject {
    StringValue prefabId;
    StringValue uniqePrefID;
    uint32_t offset = 0;  // bytes: where its record starts
    bool used = false;    // no unit: an array slot refers to it
  };

  [[noreturn]] static void Fail(size_t at, std::string reason) { throw Fault{at, std::move(reason)}; }

  void Need(size_t count, std::string_view what) {
    // pos_ does not pass the end, so the difference cannot wrap below zero.
    if (bytes_.size() - pos_ < count) [[unlikely]]
      Truncated(count, what);
  }
  [[noreturn, gnu::noinline, gnu::cold]] void Truncated(size_t count, std::string_view what) const {
    Fail(pos_, "the file ends inside " + std::string(what) + ": " + std::to_string(count) + " bytes needed, " +
                   std::to_string(bytes_.size() - pos_) + " left");
  }
  uint8_t U8(std::string_view what) {
    Need(1, what);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  int32_t I32(std::string_view what) {
    Need(4, what);
    uint32_t v = 0;
    // Goes from the highest byte down, so the byte that comes first in the file ends up lowest on
    // any machine.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes_[pos_ + static_cast<size_t>(i)]);
    pos_ += 4;
    return static_cast<int32_t>(v);
  }

  // A length-prefixed UTF-8 string of at most `maxBytes` bytes.
  std::string_view Text(std::string_view what, size_t maxBytes) {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int i = 0; i < 5; ++i) {
      if (pos_ >= bytes_.size()) Fail(at, "the file ends inside the length of " + std::string(what));
      const auto b = static_cast<uint8_t>(bytes_[pos_++]);
      // The fifth group starts at bit 28, and a non-negative int32 has 31 bits, which leaves 3 for
      // it. The test also refuses a fifth byte that announces a sixth.
      if (i == 4 && b > 0x07)
        Fail(at, "bad 7-bit length of " + std::string(what) + ": its fifth byte is " + std::to_string(b) +
                     ", more than 7");
      length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0) {
        // A last group of 0 adds nothing: 85 00 would mean the same 5 as 05. Refusing it leaves
        // one spelling for each length.
        if (i > 0 && b == 0) Fail(at, "bad 7-bit length of " + std::string(what) + ": not in its shortest form");
        break;
      }
    }
    // Comes before Need, so an absurd length is reported as too long and not as a file that ends
    // early.
    if (length > maxBytes)
      Fail(at, std::string(what) + " is " + std::to_string(length) + " bytes long, more than the " +
                   std::to_string(maxBytes) + " allowed");
    Need(length, what);
    const std::string_view text = bytes_.substr(pos_, length);
    const size_t bad = FindBadUtf8(text);
    // pos_ still stands at the text's first byte, so an offset within the text becomes one within
    // the file by adding the two.
    if (bad != std::string_view::npos) Fail(pos_ + bad, std::string(what) + " is not valid UTF-8");
    // NUL is valid UTF-8 and passes the check above, so it needs a search of its own.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) Fail(pos_ + nul, std::string(what) + " holds a NUL character");
    pos_ += length;
    return text;
  }

  void ExpectText(std::string_view what, std::string_view expected) {
    const size_t at = pos_;
    const std::string_view text = Text(what, kMaxNameBytes);
    if (text != expected) Fail(at, std::string(what) + " is " + Quote(text) + ", not " + Quote(expected));
  }
  void ExpectU8(std::string_view what, uint8_t expected) {
    const size_t at = pos_;
    const uint8_t v = U8(what);
    if (v != expected)
      Fail(at, std::string(what) + " is " + std::to_string(v) + ", not " + std::to_string(expected));
  }

  // A new object or library id; a repeated one is refused.
  int32_t NewId(std::string_view what) {
    const size_t at = pos_;
    const int32_t id = I32(what);
    if (id == 0) Fail(at, std::string(what) + " is 0");
    if (const Defined* first = defined_.Find(id))
      Fail(at, "id " + std::to_string(id) + " is defined twice (first by the record at byte " +
                   std::to_string(first->offset) + ")");
    return id;
  }
  void Define(int32_t id, Kind kind, size_t index, size_t offset) {
    defined_.Add(id, Defined{static_cast<uint32_t>(index), static_cast<uint32_t>(offset), kind});
  }

  void ExpectLibrary() {
    const size_t at = pos_;
    const int32_t id = I32("a library id");
    // The library record has to come before the first class that names it, unlike the objects,
    // which may be referred to ahead of their records.
    if (!libraryId_) Fail(at, "library id " + std::to_string(id) + " is used before any library record");
    if (id != *libraryId_)
      Fail(at, "library id " + std::to_string(id) + " is not the inventory's library (id " +
                   std::to_string(*libraryId_) + ")");
  }

  // The member names and binary types of a class, which must be exactly
  // the inventory's.
  template <size_t N>
  void ExpectMembers(std::string_view className, const std::array<std::string_view, N>& names,
                     const std::array<uint8_t, N>& types) {
    const size_t at = pos_;
    const int32_t count = I32("a member count");
    // Checked first, because with another count the loops below would take the wrong bytes for
    // names and types.
    if (count != static_cast<int32_t>(N))
      Fail(at, std::string(className) + " has " + std::to_string(count) + " members, not " + std::to_string(N));
    for (size_t i = 0; i < N; ++i) ExpectText("member name " + std::to_string(i + 1) + " of " + std::string(className), names[i]);
    for (size_t i = 0; i < N; ++i) ExpectU8("the binary type of " + std::string(names[i]), types[i]);
  }

  // The header is 17 bytes long: the type byte and four int32 values. Its root id is kept for
  // ReadRoot to compare with.
  void ReadHeader() {
    const size_t at = pos_;
    if (bytes_.empty()) Fail(0, "the file is empty");
    const uint8_t type = U8("the header");
    if (type != kHeader) Fail(at, "not an inventory file: " + RecordName(type) + " where the header must be");
    const size_t rootAt = pos_;
    rootId_ = I32("the header's root id");
    if (rootId_ == 0) Fail(rootAt, "the header's root id is 0");
    const size_t headerAt = pos_;
    const int32_t headerId = I32("the header's header id");
    if (headerId != -1) Fail(headerAt, "the header's header id is " + std::to_string(headerId) + ", not -1");
    const size_t majorAt = pos_;
    const int32_t major = I32("the header's major version");
    const int32_t minor = I32("the header's minor version");
    if (major != 1 || minor != 0)
      Fail(majorAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
  }

  void ReadLibrary(size_t at) {
    if (libraryId_) Fail(at, "a second library record");
    const int32_t id = NewId("the library id");
    ExpectText("the library name", kInventoryLibraryName);
    libraryId_ = id;
    Define(id, Kind::Library, 0, at);
  }

  void ReadClassWithMembersAndTypes(size_t at) {
    const int32_t id = NewId("the object id");
    const size_t nameAt = pos_;
    const std::string_view name = Text("the class name", kMaxNameBytes);
    if (name == kInventoryDataClass) {
      ReadRoot(at, id);
      return;
    }
    if (!rootSeen_) Fail(at, "the first object is " + Quote(name) + ", not the root InventoryData");
    if (name != kInventoryReferenceClass)
      Fail(nameAt, "class " + Quote(name) + " is not a class of the inventory file");
    ExpectMembers("SRVObjectReference", kReferenceMembers, kReferenceTypes);
    ExpectLibrary();
    // A later kClassWithId may name any full record of this class, not just the first, so all
    // their ids are kept.
    referenceClasses_.push_back(id);
    ReadReference(at, id);
  }

  void ReadRoot(size_t at, int32_t id) {
    if (rootSeen_) Fail(at, "a second InventoryData");
    // The id comes right behind the type byte, hence at + 1.
    if (id != rootId_)
      Fail(at + 1, "the root InventoryData has id " + std::to_string(id) + ", the header names " +
                       std::to_string(rootId_));
    rootSeen_ = true;
    Define(id, Kind::Root, 0, at);
    ExpectMembers("InventoryData", kRootMembers, kRootTypes);
    ExpectText("the type of sRVObjects", kInventoryListClass);
    ExpectLibrary();
    const size_t valueAt = pos_;
    const uint8_t type = U8("the value of sRVObjects");
    if (type == kMemberReference) {
      // Noted but not followed: the list may come later in the file. The offset lets Build point
      // at this reference if its id proves wrong. A null leaves list_ absent.
      list_ = Ref{I32("the reference to the list"), valueAt};
    } else if (type != kObjectNull) {
      Fail(valueAt, "sRVObjects holds " + RecordName(type) + ", not a MemberReference or ObjectNull");
    }
  }

  void ReadList(size_t at) {
    const int32_t id = NewId("the object id");
    ExpectText("the system class name", kInventoryListClass);
    if (listSeen_) Fail(at, "a second list");
    listSeen_ = true;
    listAt_ = at;
    Define(id, Kind::List, 0, at);
    ExpectMembers("the list", kListMembers, kListTypes);
    ExpectText("the element type of _items", kInventoryReferenceArrayClass);
    ExpectLibrary();
    ExpectU8("the primitive type of _size", kPrimitiveInt32);
    ExpectU8("the primitive type of _version", kPrimitiveInt32);
    const size_t itemsAt = pos_;
    const uint8_t type = U8("the value of _items");
    if (type != kMemberReference)
      Fail(itemsAt, "_items holds " + RecordName(type) + ", not a MemberReference to the list's array");
    items_ = Ref{I32("the reference to the array"), itemsAt};
    sizeAt_ = pos_;
    // Compared with the array in Build, since the array may not have been read yet.
    size_ = I32("_size");
    version_ = I32("_version");
  }

  void ReadArray(size_t at) {
    const int32_t id = NewId("the object id");
    if (arraySeen_) Fail(at, "a second array");
    arraySeen_ = true;
    Define(id, Kind::Array, 0, at);
    const size_t typeAt = pos_;
    const uint8_t arrayType = U8("the array type");
    if (arrayType != kArraySingle)
      Fail(typeAt, "array type " + std::to_string(arrayType) + ", not Single (0)");
    const size_t rankAt = pos_;
    const int32_t rank = I32("the array rank");
    if (rank != 1) Fail(rankAt, "array rank " + std::to_string(rank) + ", not 1");
    const size_t lengthAt = pos_;
    length_ = I32("the array length");
    // A five-byte record can stand for millions of empty slots, so the file's size does not limit
    // the length and it needs a limit of its own.
    if (length_ < 0 || length_ > kMaxInventorySlots)
      Fail(lengthAt, "array length " + std::to_string(length_) + " outside 0.." + std::to_string(kMaxInventorySlots));
    ExpectU8("the array's element binary type", kClass);
    ExpectText("the array's element class", kInventoryReferenceClass);
    ExpectLibrary();
    int32_t slot = 0;
    while (slot < length_) {
      const size_t slotAt = pos_;
      const uint8_t type = U8("an array slot");
      int32_t run = 1;
      if (type == kMemberReference) {
        slots_.push_back(Ref{I32("an array slot's reference"), slotAt});
        // Vehicles must fill the array from the front. That also makes a vehicle's slot number
        // equal to its index in slots_, which Build relies on.
        if (firstEmpty_ >= 0)
          Fail(slotAt, "slot " + std::to_string(slot) + " holds a vehicle after an empty slot " +
                           std::to_string(firstEmpty_));
        ++slot;
        continue;
      }
      if (type == kObjectNullMultiple256) {
        run = U8("an empty run's count");
      } else if (type == kObjectNullMultiple) {
        run = I32("an empty run's count");
      } else if (type != kObjectNull) {
        Fail(slotAt, "array slot " + std::to_string(slot) + " holds " + RecordName(type) +
                         ", not a MemberReference or an empty run");
      }
      // A run below 1 would not move the loop on. Comparing with the slots left avoids a sum that
      // could overflow: with 8 slots and slot 5 reached, a run may be 1 to 3.
      if (run < 1 || run > length_ - slot)
        Fail(slotAt, "an empty run of " + std::to_string(run) + " slots at slot " + std::to_string(slot) +
                         " does not fit the array's " + std::to_string(length_) + " slots");
      // Later runs leave this alone; Build needs just the first gap.
      if (firstEmpty_ < 0) {
        firstEmpty_ = slot;
        firstEmptyAt_ = slotAt;
      }
      slot += run;
    }
    // Each reference and its two strings, which the slots read back.
    defined_.Expect(3 * slots_.size());
    // slots_ holds references whose bytes were really read, 5 bytes each, so these sizes follow
    // the file's content and not the length it claims.
    references_.reserve(slots_.size());
    strings_.reserve(2 * slots_.size());
  }

  void ReadClassWithId(size_t at) {
    const int32_t id = NewId("the object id");
    const size_t metaAt = pos_;
    const int32_t meta = I32("the metadata id");
    // The record carries no names or types, so it can be read just because the class it points to
    // was checked by ExpectMembers before.
    if (std::find(referenceClasses_.begin(), referenceClasses_.end(), meta) == referenceClasses_.end())
      Fail(metaAt, "metadata id " + std::to_string(meta) + " is not an SRVObjectReference class written before");
    ReadReference(at, id);
  }

  void ReadReference(size_t at, int32_t id) {
    // Defined first, so that a string of its own cannot take its id.
    Define(id, Kind::Reference, references_.size(), at);
    ReferenceObject object;
    object.offset = static_cast<uint32_t>(at);
    object.prefabId = ReadString("prefabId");
    object.uniqePrefID = ReadString("uniqePrefID");
    // Define above already gave out this index; it holds because nothing between the two adds to
    // references_.
    references_.push_back(std::move(object));
  }

  StringValue ReadString(std::string_view member) {
    StringValue value;
    value.offset = static_cast<uint32_t>(pos_);
    const uint8_t type = U8(member);
    if (type == kBinaryObjectString) {
      value.form = StringValue::Form::Inline;
      value.id = NewId("the string id");
      value.index = static_cast<uint32_t>(strings_.size());
      // Stores a view into the file's bytes; the text is copied when Build puts it into the fleet.
      strings_.push_back(Text(member, kMaxInventoryTextBytes));
      Define(value.id, Kind::String, value.index, value.offset);
    } else if (type == kMemberReference) {
      value.form = StringValue::Form::Ref;
      value.id = I32("a string reference");
    } else if (type != kObjectNull) {
      Fail(value.offset, std::string(member) + " holds " + RecordName(type) +
                             ", not a BinaryObjectString, MemberReference or ObjectNull");
    }
    return value;
  }

  static const char* KindName(Kind kind) {
    switch (kind) {
      case Kind::Library: return "the library";
      case Kind::Root: return "the root InventoryData";
      case Kind::List: return "the list";
      case Kind::Array: return "the list's array";
      case Kind::Reference: return "an SRVObjectReference";
      case Kind::String: return "a string";
      case Kind::None: break;
    }
    return "an object";
  }

  // The object a reference names, which must be of the kind given.
  const Defined& Resolve(const Ref& ref, Kind kind, std::string_view what) const {
    const Defined* defined = defined_.Find(ref.id);
    if (!defined)
      Fail(ref.offset, std::string(what) + " refers to id " + std::to_string(ref.id) + ", which is never defined");
    if (defined->kind != kind)
      Fail(ref.offset, std::string(what) + " refers to id " + std::to_string(ref.id) + ", which is " +
                           KindName(defined->kind) + ", not " + KindName(kind));
    return *defined;
  }

  // The text of a member, a view into the file's bytes.
  std::optional<std::string_view> TextOf(const StringValue& value, std::string_view member) const {
    switch (value.form) {
      case StringValue::Form::Absent: return std::nullopt;
      case StringValue::Form::Inline: return strings_[value.index];
      case StringValue::Form::Ref: return strings_[Resolve(Ref{value.id, value.offset}, Kind::String, member).index];
    }
    return std::nullopt;
  }

  InventoryData Build(size_t endAt) {
    InventoryData data;
    if (!list_) {
      if (listSeen_) Fail(listAt_, "a list that sRVObjects does not refer to");
      // No single record is to blame here, so the offset is that of the end record.
      if (arraySeen_ || !references_.empty()) Fail(endAt, "objects of a list that sRVObjects does not refer to");
      // Keeps a null list apart from an empty one; EncodeInventory then writes a null again.
      data.sRVObjects.reset();
      return data;
    }
    // At most one list and one array were accepted, so an id of the right kind can mean no other.
    // A list_ that resolves also proves that ReadList has set items_, size_ and version_.
    Resolve(*list_, Kind::List, "sRVObjects");
    Resolve(items_, Kind::Array, "_items");
    // This check and the two after it leave exactly size_ entries in slots_: with _size 3 in an
    // array of 8, slots 0 to 2 hold vehicles and 3 to 7 are empty.
    if (size_ < 0 || size_ > length_)
      Fail(sizeAt_, "_size " + std::to_string(size_) + " outside the array's " + std::to_string(length_) + " slots");
    if (firstEmpty_ >= 0 && firstEmpty_ < size_)
      Fail(firstEmptyAt_, "slot " + std::to_string(firstEmpty_) + " is empty, inside the list's " +
                              std::to_string(size_) + " vehicles");
    if (static_cast<int32_t>(slots_.size()) > size_)
      Fail(slots_[static_cast<size_t>(size_)].offset,
           "slot " + std::to_string(size_) + " holds a vehicle beyond the list's " + std::to_string(size_));
    // Two slots that refer to one object pass here; they carry the same uniqePrefID and are
    // refused as a repeat below.
    for (const Ref& slot : slots_) references_[Resolve(slot, Kind::Reference, "an array slot").index].used = true;
    for (const ReferenceObject& object : references_) {
      // Such a vehicle would not get into the fleet and would be gone from the file at the next
      // save, so the file is refused instead.
      if (!object.used) Fail(object.offset, "an SRVObjectReference that no array slot refers to");
    }
    data.capacity = length_;
    data.version = version_;
    data.sRVObjects->reserve(slots_.size());
    // Each id packed into 64 bits with its vehicle's index, sorted: equal
    // neighbours are repeats.
    std::vector<std::pair<uint64_t, uint32_t>> ids;
    ids.reserve(slots_.size());
    std::vector<const StringValue*> idValues;
    idValues.reserve(slots_.size());
    for (const Ref& slot : slots_) {
      // Find cannot return null here, because the loop above resolved every slot.
      const ReferenceObject& object = references_[defined_.Find(slot.id)->index];
      const std::optional<std::string_view> prefabId = TextOf(object.prefabId, "prefabId");
      const std::optional<std::string_view> id = TextOf(object.uniqePrefID, "uniqePrefID");
      if (!id) Fail(object.uniqePrefID.offset, "a vehicle without a uniqePrefID");
      // Must come before the copy below, which reads 8 bytes whatever the text's length.
      if (!IsVehicleId(*id))
        Fail(object.uniqePrefID.offset, "uniqePrefID " + Quote(*id) + " is not 8 letters or digits");
      uint64_t packed = 0;
      // The number depends on the machine's byte order, which does no harm: it serves to bring
      // equal ids together and is not stored.
      std::memcpy(&packed, id->data(), sizeof packed);
      ids.emplace_back(packed, static_cast<uint32_t>(ids.size()));
      idValues.push_back(&object.uniqePrefID);
      // Built in place: a move of a short string costs as much as a copy.
      InventoryData::SRVObjectReference& reference = data.sRVObjects->emplace_back();
      if (prefabId) reference.prefabId.emplace(*prefabId);
      reference.uniqePrefID.assign(*id);
    }
    std::sort(ids.begin(), ids.end());
    uint32_t repeat = UINT32_MAX, first = 0;  // vehicle indices, 0-based
    for (size_t i = 1; i < ids.size(); ++i) {
      // If vehicles 0, 2 and 4 share an id, their pairs sort next to each other in that order. 2
      // becomes the repeat with 0 as the first, and 4 is not below 2. The message counts from 1,
      // so it says that vehicle 3 repeats vehicle 1's.
      if (ids[i].first == ids[i - 1].first && ids[i].second < repeat) {
        // Only a group's second entry can get here (the later ones have
        // larger indices), so the one before it is the group's first.
        repeat = ids[i].second;
        first = ids[i - 1].second;
      }
    }
    if (repeat != UINT32_MAX)
      Fail(idValues[repeat]->offset, "uniqePrefID " + Quote((*data.sRVObjects)[repeat].uniqePrefID) + " of vehicle " +
                                         std::to_string(repeat + 1) + " repeats vehicle " + std::to_string(first + 1) +
                                         "'s");
    return data;
  }

  std::string_view bytes_;
  size_t pos_ = 0;  // bytes: the next byte to read

  int32_t rootId_ = 0;  // no unit: from the header
  // no unit: absent until the library record is read
  std::optional<int32_t> libraryId_;
  bool rootSeen_ = false;
  std::optional<Ref> list_;  // the root's reference to the list, absent for a null list
  bool listSeen_ = false;
  size_t listAt_ = 0;  // bytes
  // no unit: the list's reference to its array; set once listSeen_ is true and the list was read
  // to its end
  Ref items_;
  int32_t size_ = 0;  // vehicles: the list's _size
  size_t sizeAt_ = 0;  // bytes
  int32_t version_ = 0;  // no unit: the list's _version
  bool arraySeen_ = false;
  int32_t length_ = 0;  // slots
  std::vector<Ref> slots_;  // the array's references in slot order
  int32_t firstEmpty_ = -1;  // slots: the first empty slot, -1 for none
  size_t firstEmptyAt_ = 0;  // bytes
  std::vector<int32_t> referenceClasses_;  // no unit: ids of the reference class records
  // no unit: in file order, which may differ from slot order; slots find them through defined_
  std::vector<ReferenceObject> references_;
  // no unit: the inline strings in file order, as views into bytes_
  std::vector<std::string_view> strings_;
  IdTable defined_;
};

InventoryReadResult TooLarge(uint64_t size) {
  InventoryReadResult result;
  result.status = InventoryReadResult::Status::Invalid;
  // Offsets count from 0, so this is the first byte too many.
  result.offset = kMaxInventoryFileBytes;
  result.reason = "the file is " + std::to_string(size) + " bytes, more than the " +
                  std::to_string(kMaxInventoryFileBytes) + " an inventory file may hold";
  return result;
}

}  // namespace

// Compares with the ASCII ranges itself, since the library's isalnum depends on the locale. Build
// relies on the length of 8 when it packs an id into 64 bits.
bool IsVehicleId(std::string_view id) {
  if (id.size() != 8) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

std::string EncodeInventory(const InventoryData& data) {
  std::string out;
  const size_t n = data.sRVObjects ? data.sRVObjects->size() : 0;
  out.reserve(600 + n * 48);
  Writer w(out);
  w.U8(kHeader);
  w.I32(kRootId);
  // This -1 and the version 1.0 after it are the values ReadHeader insists on.
  w.I32(-1);
  w.I32(1);
  w.I32(0);

  w.U8(kBinaryLibrary);
  w.I32(kLibraryId);
  w.Text(kInventoryLibraryName);

  w.ClassHead(kClassWithMembersAndTypes, kRootId, kInventoryDataClass, kRootMembers, kRootTypes);
  w.Text(kInventoryListClass);
  w.I32(kLibraryId);
  if (!data.sRVObjects) {
    // The file ends right here for an absent list: no list, array or vehicle record may follow, or
    // Build would refuse it.
    w.U8(kObjectNull);
    w.U8(kMessageEnd);
    return out;
  }
  const auto& list = *data.sRVObjects;
  const auto size = static_cast<int32_t>(list.size());
  // An array shorter than the list would give a _size beyond its slots, which Build refuses, so a
  // capacity that lags behind is raised to the vehicle count.
  const int32_t capacity = std::max(data.capacity, size);
  w.Reference(kListId);

  w.ClassHead(kSystemClassWithMembersAndTypes, kListId, kInventoryListClass, kListMembers, kListTypes);
  w.Text(kInventoryReferenceArrayClass);
  w.I32(kLibraryId);
  w.U8(kPrimitiveInt32);
  w.U8(kPrimitiveInt32);
  w.Reference(kArrayId);
  w.I32(size);
  w.I32(data.version);

  w.U8(kBinaryArray);
  w.I32(kArrayId);
  w.U8(kArraySingle);
  w.I32(1);
  w.I32(capacity);
  w.U8(kClass);
  w.Text(kInventoryReferenceClass);
  w.I32(kLibraryId);
  // The slots name vehicles whose records come later; their ids are known ahead because they run
  // on from kFirstReferenceId.
  for (int32_t k = 0; k < size; ++k) w.Reference(kFirstReferenceId + k);
  // With 3 vehicles and a capacity of 4 this is a single null; with a full array it is nothing.
  w.EmptySlots(capacity - size);

  // String ids start behind the last vehicle's id, and a vehicle has at most two texts, which
  // gives the table its upper limit.
  StringTable strings(kFirstReferenceId + size, 2 * list.size());
  for (int32_t k = 0; k < size; ++k) {
    // The first vehicle carries the class's names and types. The later ones spend 9 bytes, their
    // type, own id and the first one's id, before their strings.
    if (k == 0) {
      w.ClassHead(kClassWithMembersAndTypes, kFirstReferenceId, kInventoryReferenceClass, kReferenceMembers,
                  kReferenceTypes);
      w.I32(kLibraryId);
    } else {
      w.U8(kClassWithId);
      w.I32(kFirstReferenceId + k);
      w.I32(kFirstReferenceId);
    }
    const auto& reference = list[static_cast<size_t>(k)];
    // Vehicles of one model share this text, so from the second on it shrinks to a five-byte
    // reference. The two calls must keep the order of kReferenceMembers.
    strings.Write(w, reference.prefabId ? &*reference.prefabId : nullptr);
    strings.Write(w, &reference.uniqePrefID);
  }
  w.U8(kMessageEnd);
  return out;
}

std::string InventoryReadResult::Message() const {
  // file is empty for bytes decoded from memory, such as a fleet checked before it is written; the
  // message then starts without a name.
  std::string where = file.empty() ? std::string() : file + ": ";
  switch (status) {
    case Status::Ok: return {};
    case Status::Missing: return where + "no such file";
    case Status::Unreadable: return where + reason;
    case Status::Invalid: return where + "byte " + std::to_string(offset) + ": " + reason;
  }
  return {};
}

InventoryReadResult DecodeInventory(std::string_view bytes) {
  if (bytes.size() > kMaxInventoryFileBytes) return TooLarge(bytes.size());
  InventoryReadResult result;
  try {
    // The parser's views die with it, but the fleet holds copies. When Run throws, neither data
    // nor status is assigned, so the result keeps its defaults and counts as failed.
    result.data = Parser(bytes).Run();
    result.status = InventoryReadResult::Status::Ok;
  } catch (Fault& fault) {
    result.offset = fault.offset;
    result.reason = std::move(fault.reason);
  }
  return result;
}

InventoryReadResult ReadInventoryFile(const std::string& path) {
  InventoryReadResult result;
  result.file = path;
  // Non-blocking, so that a FIFO put in the file's place cannot hang the
  // read; it is refused below as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // Just ENOENT counts as Missing, because Deserialize may answer that with a first fleet. Any
    // other failure, such as denied access, means that a fleet may well be there.
    result.status = error == ENOENT ? InventoryReadResult::Status::Missing : InventoryReadResult::Status::Unreadable;
    result.reason = std::string("cannot open: ") + std::strerror(error);
    return result;
  }
  std::string bytes;
  struct stat info {};
  // Asks about the open descriptor and not the path, so the file checked is the one that is read.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  bool failed = !regular;
  if (regular && static_cast<uint64_t>(info.st_size) <= kMaxInventoryFileBytes) {
    // Room for one byte more than fstat gave, to see a file that grew
    // since; a growing one is read on up to one byte past the cap.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (true) {
      if (got == bytes.size()) {
        if (got > kMaxInventoryFileBytes) break;
        // got is at least 1 and at most the cap here, so the buffer grows on every pass, up to one
        // byte past the cap.
        bytes.resize(std::min(kMaxInventoryFileBytes + 1, 2 * got));
      }
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // Cuts off the unused zero bytes, which the parser would otherwise refuse as bytes after the
    // end record.
    bytes.resize(got);
  }
  ::close(fd);
  if (failed) {
    result.status = InventoryReadResult::Status::Unreadable;
    result.reason = regular ? "cannot read" : "not a regular file";
    return result;
  }
  // A file over the cap at fstat was not read, so the size fstat gave goes into the message. One
  // that grew past it while being read is caught by DecodeInventory's own size check.
  InventoryReadResult decoded = static_cast<uint64_t>(info.st_size) > kMaxInventoryFileBytes
                                    ? TooLarge(static_cast<uint64_t>(info.st_size))
                                    : DecodeInventory(bytes);
  decoded.file = path;
  return decoded;
}

bool WriteInventoryFile(const std::string& path, const InventoryData& data) {
  const std::string bytes = EncodeInventory(data);
  // Runs the complete parser over the new bytes before the path is touched, so a fleet with two
  // equal uniqePrefID values, for one, is refused while the old file stays in place.
  const InventoryReadResult check = DecodeInventory(bytes);
  if (!check.ok()) {
    engine::Log::Error("Inventory file " + path + " not written: the fleet would not read back (" +
                       check.Message() + ")");
    return false;
  }
  return engine::Files::WriteAllBytesAtomic(path, bytes);
}

}  // namespace Ostrevan::Kestrune
