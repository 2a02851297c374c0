/*
 * Checks the inventory file codec from both sides: EncodeInventory must give exactly the bytes put
 * together by hand with the Bytes builder, and DecodeInventory must turn them back into the same
 * fleet. The round trip and the truncation test share the valid files of ExactCases. The malformed
 * files come mostly from Build, which joins the parts of a good fleet of two with some of them
 * replaced and reports where a part starts, so that the offset of the fault can be worked out. The
 * last tests go through real files and the log. A change of the record layout therefore touches
 * the builder, the offset constants and both tables.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "depot/inventory_format.h"
#include "depot/nrbf_bytes.h"
#include "platform/core/log.h"
#include "platform/temp_dir.h"
#include "platform/store/files.h"

namespace Ostrevan::Kestrune {
namespace {

using testing::Bytes;
using testing::Fleet;
using testing::kLibrary;
using testing::kList;
using testing::kRefArrayClass;
using testing::kRefClass;
using testing::kRootClass;
using Ref = InventoryData::SRVObjectReference;

// ------------------------------------------------------------ exact bytes

struct ExactCase {
  const char* name;
  InventoryData fleet;
  // Built record by record and not by the encoder, so a mistake in the encoder cannot confirm
  // itself.
  std::string bytes;
};

// The writer's numbering is fixed: 1 is the root, 2 the library, 3 the list, 4 its array, then one
// id for each vehicle from 5 on, then the strings in the order they are first met.
std::vector<ExactCase> ExactCases() {
  std::vector<ExactCase> cases;
  {
    // An empty fleet still has its list and an array of length 0, unlike the absent list further
    // down, which has neither.
    Bytes b;
    b.header().library().root().ref(3).list(0, 0).array(0).end();
    cases.push_back({"EmptyNeverUsed", Fleet({}, 0, 0), b.s});
  }
  {
    // Three in capacity 4: one ObjectNull after the three references; the
    // strings number on from 8.
    Bytes b;
    b.header().library().root().ref(3).list(3, 3).array(4).ref(5).ref(6).ref(7).null();
    // The first vehicle carries the full class record with the member names. Later ones name only
    // its id, 5, as the place where their class is described.
    b.refClass(5).str(8, "DL-300").str(9, "AAAAAAAA");
    b.refWithId(6, 5).str(10, "HOP-2").str(11, "BBBBBBBB");
    b.refWithId(7, 5).str(12, "TANK").str(13, "CCCCCCCC").end();
    cases.push_back({"ThreeInFour",
                     Fleet({{"DL-300", "AAAAAAAA"}, {"HOP-2", "BBBBBBBB"}, {"TANK", "CCCCCCCC"}}, 4, 3), b.s});
  }
  {
    // Five in capacity 8: one ObjectNullMultiple256 of 3. Two references to
    // one model share its text: the later ones refer back to string 10.
    Bytes b;
    // The version, 9, counts changes and need not match the size, 5.
    b.header().library().root().ref(3).list(5, 9).array(8);
    for (int32_t id = 5; id <= 9; ++id) b.ref(id);
    b.nulls256(3);
    b.refClass(5).str(10, "DL-300").str(11, "Loco0001");
    b.refWithId(6, 5).str(12, "HOP-2").str(13, "Hop00001");
    // A reference takes no id of its own, so the next new string is 14.
    b.refWithId(7, 5).ref(12).str(14, "Hop00002");
    b.refWithId(8, 5).ref(10).str(15, "Loco0002");
    b.refWithId(9, 5).ref(12).str(16, "Hop00003").end();
    cases.push_back({"FiveInEightShared",
                     Fleet({{"DL-300", "Loco0001"},
                            {"HOP-2", "Hop00001"},
                            {"HOP-2", "Hop00002"},
                            {"DL-300", "Loco0002"},
                            {"HOP-2", "Hop00003"}},
                           8, 9),
                     b.s});
  }
  {
    // Seven in capacity 7: no empty-slot record.
    std::vector<Ref> refs;
    Bytes b;
    b.header().library().root().ref(3).list(7, 7).array(7);
    for (int32_t id = 5; id <= 11; ++id) b.ref(id);
    // Strings follow the vehicle ids 5 to 11, and each vehicle uses two: vehicle k has 12 + 2k for
    // its model and 13 + 2k for its id.
    int32_t next = 12;
    for (int k = 0; k < 7; ++k) {
      const std::string id = "Veh0000" + std::to_string(k);
      refs.push_back({"M" + std::to_string(k), id});
      if (k == 0)
        b.refClass(5);
      else
        b.refWithId(5 + k, 5);
      b.str(next, "M" + std::to_string(k)).str(next + 1, id);
      next += 2;
    }
    b.end();
    cases.push_back({"SevenInSeven", Fleet(refs, 7, 7), b.s});
  }
  {
    // One in 300: an ObjectNullMultiple with an Int32 count; an absent model
    // is an ObjectNull and takes no id.
    Bytes b;
    // The 299 empty slots are more than the 255 a one-byte count can hold, so the run takes the
    // form with the wider count.
    b.header().library().root().ref(3).list(1, 1).array(300).ref(5).nulls(299);
    b.refClass(5).null().str(6, "Zz9Zz9Zz").end();
    cases.push_back({"OneInThreeHundredAbsentModel", Fleet({{std::nullopt, "Zz9Zz9Zz"}}, 300, 1), b.s});
  }
  {
    // Two in 3 and a vehicle id that equals another's model text: any text
    // met again is a reference.
    Bytes b;
    b.header().library().root().ref(3).list(2, 2).array(3).ref(5).ref(6).null();
    b.refClass(5).str(7, "Wagon123").str(8, "Abcdefgh");
    // The second vehicle swaps the first one's texts, so both its values are references. Both
    // texts have eight characters because each also serves as a vehicle id.
    b.refWithId(6, 5).ref(8).ref(7).end();
    cases.push_back({"TextsSharedAcrossMembers", Fleet({{"Wagon123", "Abcdefgh"}, {"Abcdefgh", "Wagon123"}}, 3, 2), b.s});
  }
  {
    Bytes b;
    // The root's only member is null, and neither a list nor an array follows. Reading must give
    // back an optional without a value, not an empty list.
    b.header().library().root().null().end();
    InventoryData absent;
    absent.sRVObjects.reset();
    cases.push_back({"AbsentList", absent, b.s});
  }
  {
    // A model text of 200 bytes needs a two-byte length.
    const std::string model(200, 'm');
    Bytes b;
    b.header().library().root().ref(3).list(1, 4).array(4).ref(5).nulls256(3);
    // 200 is 1 times 128 plus 72, so the length is written as 0xC8, which is 72 with the
    // continuation bit, and then 0x01.
    b.refClass(5).str(6, model).str(7, "LongName").end();
    cases.push_back({"TwoByteLength", Fleet({{model, "LongName"}}, 4, 4), b.s});
  }
  return cases;
}

// Comparing with bytes built by hand catches an error that the encoder and decoder share, which a
// round trip alone would let pass.
TEST(InventoryFormat, WritesTheRecordsByteForByteAndReadsThemBack) {
  for (const ExactCase& c : ExactCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeInventory(c.fleet), c.bytes);
    const InventoryReadResult read = DecodeInventory(c.bytes);
    ASSERT_TRUE(read.ok()) << read.Message();
    EXPECT_EQ(read.data, c.fleet);
  }
}

// A capacity of 0 cannot hold two vehicles, so the array is written with two slots and reads back
// as capacity 2; the vehicles are unchanged.
TEST(InventoryFormat, CapacityBelowTheSizeWritesOneSlotPerVehicle) {
  const InventoryData fleet = Fleet({{"A", "AAAAAAAA"}, {"B", "BBBBBBBB"}}, 0, 2);
  const InventoryReadResult read = DecodeInventory(EncodeInventory(fleet));
  ASSERT_TRUE(read.ok()) << read.Message();
  EXPECT_EQ(read.data.capacity, 2);
  EXPECT_EQ(read.data.sRVObjects, fleet.sRVObjects);
}

// The first vehicle brings the capacity to 4, and a full list doubles it: the fifth makes it 8,
// the ninth 16. Clearing counts as one more change, 9 to 10, and keeps the capacity.
TEST(InventoryFormat, GrowsAndCountsChangesAsTheListDoes) {
  InventoryData data;
  std::vector<int32_t> capacities;
  for (int k = 0; k < 9; ++k) {
    data.Add({"M", "Vehicle" + std::to_string(k)});
    capacities.push_back(data.capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
  EXPECT_EQ(data.version, 9);
  data.Clear();
  EXPECT_TRUE(data.sRVObjects->empty());
  EXPECT_EQ(data.capacity, 16);
  EXPECT_EQ(data.version, 10);
}

// ------------------------------------------------------- accepted forms

// Encodings another serializer may write for the fleet of two below, each
// read as that fleet.
TEST(InventoryFormat, AcceptsEveryFormOfTheSameFleet) {
  // The forms differ from one another only in capacity; vehicles, order and version are the same.
  const auto fleet = [](int32_t capacity) {
    return Fleet({{"DL-300", "AAAAAAAA"}, {"DL-300", "BBBBBBBB"}}, capacity, 2);
  };
  struct Form {
    const char* name;
    std::string bytes;
    // The declared array length, with its empty slots, which the reader takes as the capacity.
    int32_t capacity;
  };
  std::vector<Form> forms;
  // Stops after the two vehicle slots, so the caller must add empty slots for the remaining length
  // - 2 before any object record.
  const auto start = [](int32_t length) {
    Bytes b;
    b.header().library().root().ref(3).list(2, 2).array(length).ref(5).ref(6);
    return b;
  };
  // Writes the two vehicles with the shared model text as string 7, then the end record.
  const auto tail = [](Bytes& b) {
    b.refClass(5).str(7, "DL-300").str(8, "AAAAAAAA").refWithId(6, 5).ref(7).str(9, "BBBBBBBB").end();
  };
  {
    // Length 6 less two vehicles leaves four empty slots, written here one by one.
    Bytes b = start(6);
    b.null().null().null().null();
    tail(b);
    forms.push_back({"SingleNullsForARun", b.s, 6});
  }
  {
    Bytes b = start(6);
    b.nulls(4);
    tail(b);
    forms.push_back({"Int32RunOfFour", b.s, 6});
  }
  {
    // Five empty slots in three forms: a run of one, a single null and a run of three.
    Bytes b = start(7);
    b.nulls256(1).null().nulls(3);
    tail(b);
    forms.push_back({"MixedRuns", b.s, 7});
  }
  {
    Bytes b = start(2);
    // The repeated model text is written out again as string 9 instead of referring back to 7.
    b.refClass(5).str(7, "DL-300").str(8, "AAAAAAAA").refWithId(6, 5).str(9, "DL-300").str(10, "BBBBBBBB").end();
    forms.push_back({"EachTextItsOwnString", b.s, 2});
  }
  {
    // The first reference's model refers forward to the second's string.
    Bytes b = start(2);
    // String 9 has not been read when the reader meets this reference, so references can be
    // resolved only once the later records are in.
    b.refClass(5).ref(9).str(8, "AAAAAAAA").refWithId(6, 5).str(9, "DL-300").str(10, "BBBBBBBB").end();
    forms.push_back({"StringReferredToForward", b.s, 2});
  }
  {
    // Both references carry their own class record.
    Bytes b = start(2);
    b.refClass(5).str(7, "DL-300").str(8, "AAAAAAAA").refClass(6).ref(7).str(9, "BBBBBBBB").end();
    forms.push_back({"ClassRecordTwice", b.s, 2});
  }
  {
    // Other ids, the library just before the root, the references before
    // the array and the list last.
    Bytes b;
    // The ids need only be distinct and agree with one another; even a negative library id is
    // accepted.
    b.header(40).library(-7).root(40, -7).ref(30);
    b.refClass(11, -7).str(12, "DL-300").str(13, "AAAAAAAA").refWithId(10, 11).ref(12).str(14, "BBBBBBBB");
    // The fleet's order comes from the array's slots and not from the order of the vehicle records
    // or their ids: slot 0 refers to 11, which holds AAAAAAAA.
    b.array(3, 20, -7).ref(11).ref(10).null();
    b.list(2, 2, 30, 20, -7).end();
    forms.push_back({"OtherIdsAndOrder", b.s, 3});
  }
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const InventoryReadResult read = DecodeInventory(form.bytes);
    ASSERT_TRUE(read.ok()) << read.Message();
    EXPECT_EQ(read.data, fleet(form.capacity));
  }
}

// ----------------------------------------------------------- rejections

struct Bad {
  std::string name;
  std::string bytes;
  size_t offset;       // bytes: where the reader must place the fault
  std::string reason;  // a part of the reason it must give
};

// A fleet of two ("DL-300"/"AAAAAAAA", "HOP-2"/"BBBBBBBB") in capacity 4,
// built with a hook at each place a case changes.
struct Parts {
  // Replacing one member leaves the others as they are, so a case states only what it changes.
  std::function<void(Bytes&)> header = [](Bytes& b) { b.header(); };
  std::function<void(Bytes&)> library = [](Bytes& b) { b.library(); };
  std::function<void(Bytes&)> root = [](Bytes& b) { b.root().ref(3); };
  std::function<void(Bytes&)> list = [](Bytes& b) { b.list(2, 2); };
  // The slots must add up to the declared length, here two vehicles and a run of two for 4. A
  // replacement keeps to that unless the sum is the fault under test.
  std::function<void(Bytes&)> array = [](Bytes& b) { b.array(4).ref(5).ref(6).nulls256(2); };
  std::function<void(Bytes&)> first = [](Bytes& b) { b.refClass(5).str(7, "DL-300").str(8, "AAAAAAAA"); };
  // The model string takes 11 bytes, so this vehicle's id value starts 11 bytes after the model
  // value.
  std::function<void(Bytes&)> second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").str(10, "BBBBBBBB"); };
  std::function<void(Bytes&)> end = [](Bytes& b) { b.end(); };
};

// Builds the file; `at` gets the offset where the part named `where` starts.
std::string Build(const Parts& p, const char* where = "", size_t* at = nullptr) {
  Bytes b;
  const std::pair<const char*, const std::function<void(Bytes&)>*> order[] = {
      {"header", &p.header}, {"library", &p.library}, {"root", &p.root},     {"list", &p.list},
      {"array", &p.array},   {"first", &p.first},     {"second", &p.second}, {"end", &p.end}};
  // The parts are joined in the order the writer uses, since later records refer to earlier ones
  // by id.
  for (const auto& [name, part] : order) {
    // Noted before the part is written, so it is the part's first byte. The string_view compares
    // the text; two char pointers would compare addresses. The default empty name matches no part.
    if (at && std::string_view(name) == where) *at = b.mark();
    (*part)(b);
  }
  return b.s;
}

// Offsets inside the parts, counted from the part's start.
constexpr size_t kRootValue = 1 + 4 + 1 + kRootClass.size() + 4 + 1 + 10 + 1 + 2 + kList.size() + 4;
// From the start of the list record to its _size value. The list's class name is longer than 127
// bytes, hence its two length bytes; the last 5 are the _items reference, a type byte and a
// four-byte id.
constexpr size_t kListSize = 1 + 4 + 2 + kList.size() + 4 + 7 + 6 + 9 + 3 + 1 + kRefArrayClass.size() + 4 + 2 + 5;
// The array's fixed fields, up to its first slot. A reference takes 5 bytes, so slot 1 begins at +
// 5 and slot 2 at + 10 when vehicles come before them.
constexpr size_t kArraySlots = 1 + 4 + 1 + 4 + 4 + 1 + 1 + kRefClass.size() + 4;
// The first vehicle's class record, up to its prefabId value. In that value the type byte is at +
// 0, the string's id at + 1, its length at + 5 and the text at + 6 for a one-byte length.
constexpr size_t kFirstValues = 1 + 4 + 1 + kRefClass.size() + 4 + 9 + 12 + 2 + 4;
// One type byte and two four-byte ids, the object's and that of its class; no names are repeated
// here.
constexpr size_t kSecondValues = 9;

std::vector<Bad> BadCases() {
  std::vector<Bad> cases;
  // The expected offset counts from the start of the part named by where. Some cases pass a
  // negated size_t: the unsigned sum wraps round and gives a place that many bytes before the
  // part.
  const auto add = [&](std::string name, Parts p, const char* where, size_t within, std::string reason) {
    size_t at = 0;
    std::string bytes = Build(p, where, &at);
    cases.push_back({std::move(name), std::move(bytes), at + within, std::move(reason)});
  };
  // For files not built from the eight parts; the offset counts from the start of the file.
  const auto addBytes = [&](std::string name, std::string bytes, size_t offset, std::string reason) {
    cases.push_back({std::move(name), std::move(bytes), offset, std::move(reason)});
  };
  Parts p;

  // The header.
  addBytes("Empty", "", 0, "the file is empty");
  {
    // A replacement stays in q for the cases that follow, so q is set back to Parts() before a
    // case that needs the part unchanged.
    Parts q;
    q.header = [](Bytes& b) { b.u8(5).i32(1).i32(-1).i32(1).i32(0); };
    add("NotAHeader", q, "header", 0, "not an inventory file: ClassWithMembersAndTypes (5) where the header must be");
    q.header = [](Bytes& b) { b.header(1, 0); };
    // In the header the record type is at 0, the root id at 1, the header id at 5 and the major
    // version at 9, each number four bytes wide.
    add("HeaderId", q, "header", 5, "the header's header id is 0, not -1");
    q.header = [](Bytes& b) { b.u8(0).i32(1).i32(-1).i32(2).i32(0); };
    add("MajorVersion", q, "header", 9, "format version 2.0, not 1.0");
    q.header = [](Bytes& b) { b.header(0); };
    add("RootIdZero", q, "header", 1, "the header's root id is 0");
    q.header = [](Bytes& b) { b.header(9); };
    // The header itself is well formed. The mismatch shows only when the root's own id is read, so
    // the fault is placed there.
    add("RootIdOfAnotherObject", q, "root", 1, "the root InventoryData has id 1, the header names 9");
  }
  // Record types the graph never uses, and records out of place.
  {
    Parts q;
    // The stray record is added to the library part, so it starts as many bytes before the root as
    // it is long, here a type byte and a four-byte id.
    q.library = [](Bytes& b) { b.library().u8(3).i32(1); };
    add("ClassWithMembers", q, "root", -size_t{5}, "ClassWithMembers (3) is not part of an inventory file");
    q.library = [](Bytes& b) { b.library().u8(21); };
    add("MethodCall", q, "root", -size_t{1}, "MethodCall (21) is not part of an inventory file");
    // 0x42 is 66, the number the message gives for a type it has no name for.
    q.library = [](Bytes& b) { b.library().u8(0x42); };
    add("UnknownRecord", q, "root", -size_t{1}, "unknown record (66) is not part of an inventory file");
    q.library = [](Bytes& b) { b.library().str(1, "x"); };
    add("TopLevelString", q, "root", -size_t{7}, "BinaryObjectString (6) outside the values of an object");
    q.library = [](Bytes& b) { b.library().array(0); };
    // The stray array follows a complete library record: type, four-byte id, one length byte and
    // the name.
    add("ArrayBeforeRoot", q, "library", 5 + 1 + kLibrary.size(), "BinaryArray (7) before the root InventoryData");
    q.library = [](Bytes& b) { b.library().library(20); };
    add("SecondLibrary", q, "root", -(5 + 1 + kLibrary.size()), "a second library record");
  }
  // Names.
  {
    Parts q;
    q.library = [](Bytes& b) { b.library(2, "Kestrune, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"); };
    add("LibraryName", q, "library", 5, "the library name is \"Kestrune, Version=1.0.0.0");
    q = Parts();
    q.root = [](Bytes& b) {
      b.u8(5).i32(1).text("Ostrevan.Kestrune.Inventory").i32(1).text("sRVObjects").u8(3).text(kList).i32(2).ref(3);
    };
    // The root is recognised by its class name, and a wrong one is reported at the start of the
    // record; for a vehicle's class the fault lies at the name itself.
    add("RootClassName", q, "root", 0, "the first object is \"Ostrevan.Kestrune.Inventory\", not the root InventoryData");
    q.root = [](Bytes& b) {
      b.u8(5).i32(1).text(kRootClass).i32(1).text("sRVObject").u8(3).text(kList).i32(2).ref(3);
    };
    add("RootMemberName", q, "root", 10 + kRootClass.size(),
        "member name 1 of InventoryData is \"sRVObject\", not \"sRVObjects\"");
    q.root = [](Bytes& b) {
      b.u8(5).i32(1).text(kRootClass).i32(1).text("sRVObjects").u8(3).text("System.Collections.ArrayList").i32(2).ref(3);
    };
    // The 10 bytes around the class name, as in the case before, plus 11 for sRVObjects with its
    // length byte and 1 for the member's binary type.
    add("ListTypeName", q, "root", 22 + kRootClass.size(), "the type of sRVObjects is \"System.Collections.ArrayList\"");
    q = Parts();
    q.first = [](Bytes& b) {
      b.u8(5).i32(5).text("Ostrevan.Kestrune.SRVObject").i32(2).text("prefabId").text("uniqePrefID").u8(1).u8(1).i32(2);
    };
    add("ReferenceClassName", q, "first", 5, "class \"Ostrevan.Kestrune.SRVObject\" is not a class of the inventory file");
    q.first = [](Bytes& b) {
      b.u8(5).i32(5).text(kRefClass).i32(2).text("prefabId").text("uniquePrefID").u8(1).u8(1).i32(2);
    };
    add("ReferenceMemberName", q, "first", 1 + 4 + 1 + kRefClass.size() + 4 + 9,
        "member name 2 of SRVObjectReference is \"uniquePrefID\", not \"uniqePrefID\"");
    q = Parts();
    q.array = [](Bytes& b) {
      b.u8(7).i32(4).u8(0).i32(1).i32(4).u8(4).text("Ostrevan.Kestrune.Other").i32(2).ref(5).ref(6).nulls256(2);
    };
    add("ArrayElementClass", q, "array", 15, "the array's element class is \"Ostrevan.Kestrune.Other\"");
  }
  // Member schemas.
  {
    Parts q;
    q.first = [](Bytes& b) {
      b.u8(5).i32(5).text(kRefClass).i32(2).text("prefabId").text("uniqePrefID").u8(1).u8(2).i32(2);
    };
    // Five back from the values: the four-byte library id, then the second of the two type bytes.
    add("MemberBinaryType", q, "first", kFirstValues - 5, "the binary type of uniqePrefID is 2, not 1");
    // The part stops after one name, because the count alone must be refused before the names are
    // read.
    q.first = [](Bytes& b) { b.u8(5).i32(5).text(kRefClass).i32(3).text("prefabId"); };
    add("MemberCount", q, "first", 1 + 4 + 1 + kRefClass.size(), "SRVObjectReference has 3 members, not 2");
    q = Parts();
    q.list = [](Bytes& b) {
      b.u8(4).i32(3).text(kList).i32(3).text("_items").text("_size").text("_version");
      b.u8(4).u8(0).u8(0).text(kRefArrayClass).i32(2).u8(8).u8(9).ref(4).i32(2).i32(2);
    };
    add("VersionNotInt32", q, "list", kListSize - 6, "the primitive type of _version is 9, not 8");
    q.list = [](Bytes& b) {
      b.u8(4).i32(3).text(kList).i32(3).text("_items").text("_size").text("_version");
      b.u8(4).u8(0).u8(0).text(kRefArrayClass).i32(7).u8(8).u8(8).ref(4).i32(2).i32(2);
    };
    add("ListLibraryId", q, "list", kListSize - 11, "library id 7 is not the inventory's library (id 2)");
    q = Parts();
    q.library = [](Bytes&) {};
    // Without a library record the root is the first to use id 2, in the four bytes just before
    // its value.
    add("NoLibrary", q, "root", kRootValue - 4, "library id 2 is used before any library record");
  }
  // Ids.
  {
    Parts q;
    // Id 99 could still be defined by a later record, so the reader can refuse it only after the
    // whole graph is read, yet it must name the slot and not the end of the file.
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(99).nulls256(2); };
    add("UndefinedSlot", q, "array", kArraySlots + 5, "an array slot refers to id 99, which is never defined");
    q = Parts();
    q.second = [](Bytes& b) { b.refWithId(6, 5).ref(50).str(10, "BBBBBBBB"); };
    add("UnresolvedString", q, "second", kSecondValues, "prefabId refers to id 50, which is never defined");
    q.second = [](Bytes& b) { b.refWithId(6, 5).ref(3).str(10, "BBBBBBBB"); };
    // The id exists but belongs to another kind of object; the message says which kind it is.
    add("StringIsTheList", q, "second", kSecondValues, "prefabId refers to id 3, which is the list, not a string");
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(6, "HOP-2").str(10, "BBBBBBBB"); };
    add("StringTakesItsObjectsId", q, "second", kSecondValues + 1,
        "id 6 is defined twice (first by the record at byte");
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").str(7, "BBBBBBBB"); };
    // One byte past the start of the second value: 11 for the HOP-2 string and 1 for the type
    // byte.
    add("DuplicateStringId", q, "second", kSecondValues + 12, "id 7 is defined twice");
    q.second = [](Bytes& b) { b.refWithId(6, 1).str(9, "HOP-2").str(10, "BBBBBBBB"); };
    add("MetadataOfTheRoot", q, "second", 5, "metadata id 1 is not an SRVObjectReference class written before");
    q.second = [](Bytes& b) { b.refWithId(0, 5).str(9, "HOP-2").str(10, "BBBBBBBB"); };
    add("ObjectIdZero", q, "second", 1, "the object id is 0");
    q = Parts();
    q.root = [](Bytes& b) { b.root().ref(4); };
    add("ListIsTheArray", q, "root", kRootValue, "sRVObjects refers to id 4, which is the list's array, not the list");
    q = Parts();
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(8).nulls256(2); };
    add("SlotIsAString", q, "array", kArraySlots + 5, "an array slot refers to id 8, which is a string, not an SRVObjectReference");
    // One vehicle and three empty slots, with the size lowered to 1 to match. The second vehicle's
    // record remains, but no slot leads to it.
    q.array = [](Bytes& b) { b.array(4).ref(5).nulls256(3); };
    q.list = [](Bytes& b) { b.list(1, 2); };
    add("OrphanReference", q, "second", 0, "an SRVObjectReference that no array slot refers to");
  }
  // The list's array.
  {
    Parts q;
    q.list = [](Bytes& b) {
      b.u8(4).i32(3).text(kList).i32(3).text("_items").text("_size").text("_version");
      b.u8(4).u8(0).u8(0).text(kRefArrayClass).i32(2).u8(8).u8(8).null().i32(2).i32(2);
    };
    add("NullItems", q, "list", kListSize - 5, "_items holds ObjectNull (10), not a MemberReference to the list's array");
    q = Parts();
    // This part and the three after it stop right after the faulty field, as the reader has to
    // refuse it without needing the rest.
    q.array = [](Bytes& b) { b.u8(7).i32(4).u8(1).i32(1).i32(4); };
    add("JaggedArray", q, "array", 5, "array type 1, not Single (0)");
    q.array = [](Bytes& b) { b.u8(7).i32(4).u8(0).i32(2).i32(4); };
    add("RankTwo", q, "array", 6, "array rank 2, not 1");
    q.array = [](Bytes& b) { b.u8(7).i32(4).u8(0).i32(1).i32(-1); };
    add("NegativeLength", q, "array", 10, "array length -1 outside 0..4194304");
    q.array = [](Bytes& b) { b.u8(7).i32(4).u8(0).i32(1).i32(4).u8(5); };
    add("ArrayOfObjects", q, "array", 14, "the array's element binary type is 5, not 4");
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(6).nulls256(3); };
    // Two vehicles fill slots 0 and 1, and a run of three from slot 2 would end at 5, beyond the
    // length of 4.
    add("RunOverruns", q, "array", kArraySlots + 10, "an empty run of 3 slots at slot 2 does not fit the array's 4 slots");
    // The run of two that follows would fill the array correctly, so it is the zero count itself
    // that is refused.
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(6).nulls256(0).nulls256(2); };
    add("RunOfZero", q, "array", kArraySlots + 10, "an empty run of 0 slots");
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(6).nulls(-3); };
    add("NegativeRun", q, "array", kArraySlots + 10, "an empty run of -3 slots");
    q.array = [](Bytes& b) { b.array(4).ref(5).ref(6).null(); };
    // Only three of the four slots are written, so the reader takes the first vehicle's record for
    // slot 3 and the fault falls at the start of that part.
    add("RunsShortOfTheLength", q, "first", 0, "array slot 3 holds ClassWithMembersAndTypes (5)");
    q.array = [](Bytes& b) { b.array(4).ref(5).null().ref(6).null(); };
    // Slot 2 lies 6 bytes in: 5 for the reference and 1 for the single null.
    add("VehicleAfterAnEmptySlot", q, "array", kArraySlots + 6, "slot 2 holds a vehicle after an empty slot 1");
    q.array = [](Bytes& b) { b.array(4).ref(5).str(30, "x").null().null(); };
    add("StringInASlot", q, "array", kArraySlots + 5, "array slot 1 holds BinaryObjectString (6)");
    q = Parts();
    q.list = [](Bytes& b) { b.list(5, 2); };
    // The list comes before its array, so its size can be checked only once the array's length is
    // known; the offset still points back at _size.
    add("SizeBeyondTheArray", q, "list", kListSize, "_size 5 outside the array's 4 slots");
    q.list = [](Bytes& b) { b.list(-1, 2); };
    add("NegativeSize", q, "list", kListSize, "_size -1 outside the array's 4 slots");
    // A size of 3 with two vehicles finds slot 2 empty; the size of 1 below leaves the vehicle in
    // slot 1 outside the list. The size must equal the number of vehicles exactly.
    q.list = [](Bytes& b) { b.list(3, 2); };
    add("EmptySlotInsideTheSize", q, "array", kArraySlots + 10, "slot 2 is empty, inside the list's 3 vehicles");
    q.list = [](Bytes& b) { b.list(1, 2); };
    add("VehicleBeyondTheSize", q, "array", kArraySlots + 5, "slot 1 holds a vehicle beyond the list's 1");
  }
  // Strings.
  {
    Parts q;
    // Seven bits a byte leave the fifth byte the bits from 28 up, and a length below 2 to the 31st
    // has room there for 7 at most.
    q.first = [](Bytes& b) { b.refClass(5).u8(6).i32(7).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x10); };
    add("FifthLengthByte", q, "first", kFirstValues + 5, "bad 7-bit length of prefabId: its fifth byte is 16, more than 7");
    // 0x86 0x00 also comes to 6, but a single byte 0x06 would do, so each length has just one
    // accepted spelling.
    q.first = [](Bytes& b) { b.refClass(5).u8(6).i32(7).u8(0x86).u8(0x00).raw("DL-300"); };
    add("LengthNotShortest", q, "first", kFirstValues + 5, "bad 7-bit length of prefabId: not in its shortest form");
    q.first = [](Bytes& b) { b.refClass(5).str(7, std::string(257, 'x')); };
    add("OverLongText", q, "first", kFirstValues + 5, "prefabId is 257 bytes long, more than the 256 allowed");
    // A well-formed length of 2 to the 31st less 1; it is refused for its size, although no text
    // follows.
    q.first = [](Bytes& b) { b.refClass(5).u8(6).i32(7).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07); };
    add("HugeLength", q, "first", kFirstValues + 5, "prefabId is 2147483647 bytes long");
    q.first = [](Bytes& b) { b.refClass(5).str(7, "D\xc3(").str(8, "AAAAAAAA"); };
    // The last term is the place within the text where it stops being valid: the bracket at 2,
    // where 0xC3 needs a continuation byte. Below, 0xC0 fails at 0, and 0xA0 after 0xED and 0x90
    // after 0xF4 fail at 1.
    add("BadUtf8", q, "first", kFirstValues + 5 + 1 + 2, "prefabId is not valid UTF-8");
    q.first = [](Bytes& b) { b.refClass(5).str(7, "\xc0\xaf").str(8, "AAAAAAAA"); };
    add("OverlongUtf8", q, "first", kFirstValues + 5 + 1, "prefabId is not valid UTF-8");
    q.first = [](Bytes& b) { b.refClass(5).str(7, "\xed\xa0\x80").str(8, "AAAAAAAA"); };
    add("SurrogateUtf8", q, "first", kFirstValues + 5 + 2, "prefabId is not valid UTF-8");
    q.first = [](Bytes& b) { b.refClass(5).str(7, "\xf4\x90\x80\x80").str(8, "AAAAAAAA"); };
    add("BeyondUnicode", q, "first", kFirstValues + 5 + 2, "prefabId is not valid UTF-8");
    // The explicit length of 7 keeps the text after the NUL, where a plain literal would end at
    // DL.
    q.first = [](Bytes& b) { b.refClass(5).str(7, std::string("DL\0-300", 7)).str(8, "AAAAAAAA"); };
    add("NulInText", q, "first", kFirstValues + 5 + 1 + 2, "prefabId holds a NUL character");
    // A run stands for several array slots, so it cannot be the value of one member; a single null
    // can.
    q.first = [](Bytes& b) { b.refClass(5).nulls256(2); };
    add("RunAsAMember", q, "first", kFirstValues, "prefabId holds ObjectNullMultiple256 (13)");
  }
  // Vehicle ids.
  {
    Parts q;
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").str(10, "BBBBBBB"); };
    add("ShortId", q, "second", kSecondValues + 11, "uniqePrefID \"BBBBBBB\" is not 8 letters or digits");
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").str(10, "BBBB'--;"); };
    add("IdOutsideTheAlphabet", q, "second", kSecondValues + 11, "uniqePrefID \"BBBB'--;\" is not 8 letters or digits");
    // Eight characters but nine bytes, since the accented letter takes two; only ASCII letters and
    // digits count.
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").str(10, "BBBBBBB\xc3\xa9"); };
    add("IdWithAnAccent", q, "second", kSecondValues + 11, "is not 8 letters or digits");
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").null(); };
    add("AbsentId", q, "second", kSecondValues + 11, "a vehicle without a uniqePrefID");
    // The repeated id comes in through a reference to the first vehicle's string 8, so the check
    // has to look at resolved texts and not at the string records.
    q.second = [](Bytes& b) { b.refWithId(6, 5).str(9, "HOP-2").ref(8); };
    add("RepeatedId", q, "second", kSecondValues + 11, "uniqePrefID \"AAAAAAAA\" of vehicle 2 repeats vehicle 1's");
  }
  // The end.
  {
    Parts q;
    q.end = [](Bytes& b) { b.end().u8(0); };
    // The end record is a single byte, so the first surplus byte is at 1.
    add("ByteAfterTheEnd", q, "end", 1, "1 byte after the end record");
    q.end = [](Bytes& b) { b.end().end().end(); };
    add("BytesAfterTheEnd", q, "end", 1, "2 bytes after the end record");
    q = Parts();
    q.root = [](Bytes&) {};
    q.list = [](Bytes&) {};
    q.array = [](Bytes&) {};
    q.first = [](Bytes&) {};
    q.second = [](Bytes&) {};
    add("EndBeforeTheRoot", q, "end", 0, "the end record comes before the root InventoryData");
    q = Parts();
    // The root's member is null while the list and its array still follow, so they belong to
    // nothing and the list is refused at its start.
    q.root = [](Bytes& b) { b.root().null(); };
    add("ListBesideANullList", q, "list", 0, "a list that sRVObjects does not refer to");
  }
  // Declared counts that the bytes do not back.
  {
    Bytes b;
    b.header().library().root().ref(3).list(2, 2);
    // Taken before the array is appended: its length field lies 10 bytes into the record, after
    // the type, id, array type and rank.
    const size_t length = b.mark() + 10;
    // Overwrites the length with 0x7FFFFFFF, low byte first, and leaves the rest of the array
    // record as built.
    b.array(0).s.replace(length, 4, std::string("\xff\xff\xff\x7f", 4));
    addBytes("TwoToThe31Slots", b.s, length, "array length 2147483647 outside 0..4194304");
    Bytes c;
    // The largest length allowed, but no slot follows. The reader must go by the bytes that are
    // there and report the file's end.
    c.header().library().root().ref(3).list(2, 2).array(kMaxInventorySlots);
    addBytes("FourMillionSlotsNoBytes", c.s, c.mark(), "the file ends inside an array slot");
    Bytes d;
    // The run leaves exactly one slot open, and the file ends where that slot should be.
    d.header().library().root().ref(3).list(0, 0).array(kMaxInventorySlots).nulls(kMaxInventorySlots - 1);
    addBytes("RunShortOfFourMillion", d.s, d.mark(), "the file ends inside an array slot");
  }
  // The size is checked before the content: these zero bytes would otherwise fail at byte 1 for
  // their root id.
  addBytes("OverTheCap", std::string(kMaxInventoryFileBytes + 1, '\0'), kMaxInventoryFileBytes,
           "the file is 4194305 bytes, more than the 4194304 an inventory file may hold");
  return cases;
}

TEST(InventoryFormat, RejectsMalformedFilesWithTheOffsetAndReason) {
  for (const Bad& c : BadCases()) {
    SCOPED_TRACE(c.name);
    const InventoryReadResult read = DecodeInventory(c.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.status, InventoryReadResult::Status::Invalid);
    // Offset and reason are checked without stopping, so one run shows every case in which they
    // differ; a file wrongly accepted ends the test at once.
    EXPECT_EQ(read.offset, c.offset) << read.reason;
    EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
  }
}

// Every proper prefix of every valid file is refused at or before its end,
// as a truncation.
TEST(InventoryFormat, RejectsTruncationAnywhere) {
  for (const ExactCase& c : ExactCases()) {
    SCOPED_TRACE(c.name);
    // Runs from the empty prefix to one byte short of the whole file, so even a file that lacks
    // only its end record is refused.
    for (size_t length = 0; length < c.bytes.size(); ++length) {
      const InventoryReadResult read = DecodeInventory(std::string_view(c.bytes).substr(0, length));
      ASSERT_FALSE(read.ok()) << length;
      EXPECT_LE(read.offset, length);
      // A cut inside a number or a text must be reported as the end of the file and not as a bad
      // value made of the bytes left.
      const bool ends = read.reason.find("the file ends") != std::string::npos ||
                        read.reason.find("the file is empty") != std::string::npos;
      EXPECT_TRUE(ends) << length << ": " << read.reason;
    }
  }
}

TEST(InventoryFormat, VehicleIdsAreEightLettersOrDigits) {
  EXPECT_TRUE(IsVehicleId("AZaz0099"));
  // The last text is eight bytes long but has an accented letter in it. Its literal is split
  // because a hex escape takes in every hex digit that follows, and the two zeros would become
  // part of it.
  for (const char* bad : {"", "AZaz009", "AZaz00999", "AZaz009_", "AZaz 009", "AZaz\xc3\xa9""00"})
    EXPECT_FALSE(IsVehicleId(bad)) << bad;
}

// ------------------------------------------------------------------ files

class InventoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared with the log while the test runs and removed in TearDown, so later tests do not write
    // into it.
    log_ = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(log_);
  }
  void TearDown() override { engine::Log::RemoveSink(log_); }

  engine::testing::TempDir dir_;
  // Built from dir_, which therefore has to be declared first, as members are initialised in that
  // order.
  std::string path_ = dir_ / "KV2Data.kv2dt";
  std::shared_ptr<engine::CaptureLogSink> log_;
};

TEST_F(InventoryFile, WritesAtomicallyAndReadsBack) {
  const InventoryData fleet = Fleet({{"DL-300", "AAAAAAAA"}, {"DL-300", "BBBBBBBB"}}, 4, 2);
  ASSERT_TRUE(WriteInventoryFile(path_, fleet));
  EXPECT_EQ(engine::Files::ReadAllBytes(path_), EncodeInventory(fleet));
  const InventoryReadResult read = ReadInventoryFile(path_);
  ASSERT_TRUE(read.ok()) << read.Message();
  EXPECT_EQ(read.data, fleet);
}

TEST_F(InventoryFile, RefusesToWriteAFleetThatWouldNotReadBack) {
  const InventoryData good = Fleet({{"DL-300", "AAAAAAAA"}}, 4, 1);
  ASSERT_TRUE(WriteInventoryFile(path_, good));
  // Three fleets the reader would refuse: an id of five characters, one id used twice, and a model
  // text of 300 bytes where 256 are allowed.
  for (const InventoryData& bad : {Fleet({{"DL-300", "short"}}, 4, 1),
                                   Fleet({{"DL-300", "AAAAAAAA"}, {"HOP-2", "AAAAAAAA"}}, 4, 2),
                                   Fleet({{std::string(300, 'x'), "AAAAAAAA"}}, 4, 1)}) {
    EXPECT_FALSE(WriteInventoryFile(path_, bad));
    // A refused write leaves the earlier file as it was, byte for byte.
    EXPECT_EQ(engine::Files::ReadAllBytes(path_), EncodeInventory(good));
  }
  EXPECT_EQ(log_->Count("not written: the fleet would not read back"), 3u);
}

TEST_F(InventoryFile, NamesTheFileOffsetAndReasonOfAFailure) {
  {
    // The inner block closes the stream, so its bytes are in the file before it is read.
    std::ofstream out(path_, std::ios::binary);
    out << EncodeInventory(Fleet({}, 0, 0)) << 'x';
  }
  const InventoryReadResult read = ReadInventoryFile(path_);
  EXPECT_EQ(read.status, InventoryReadResult::Status::Invalid);
  EXPECT_EQ(read.Message(), path_ + ": byte " + std::to_string(read.offset) + ": 1 byte after the end record");

  const InventoryReadResult missing = ReadInventoryFile(dir_ / "absent.kv2dt");
  // A missing file has a status of its own, apart from a damaged one, and its message gives no
  // byte offset.
  EXPECT_EQ(missing.status, InventoryReadResult::Status::Missing);
  EXPECT_EQ(missing.Message(), dir_ / "absent.kv2dt" + ": no such file");
}

TEST_F(InventoryFile, RefusesAnOversizedFileByItsSize) {
  // A sparse file: the size alone decides, nothing of it is read.
  {
    std::ofstream out(path_, std::ios::binary);
    // Seeking to 64 times 2 to the 20th, 67108864, and writing one byte makes the file 67108865
    // bytes long.
    out.seekp(static_cast<std::streamoff>(64) << 20);
    out << 'x';
  }
  const InventoryReadResult read = ReadInventoryFile(path_);
  EXPECT_EQ(read.status, InventoryReadResult::Status::Invalid);
  EXPECT_EQ(read.offset, kMaxInventoryFileBytes);
  EXPECT_NE(read.reason.find("the file is 67108865 bytes"), std::string::npos) << read.reason;
}

TEST_F(InventoryFile, ReadsAFileOfExactlyTheCap) {
  // A file of exactly the cap passes the size check and is decoded: byte 0 is a valid header type,
  // and the root id of 0 then fails at byte 1.
  ASSERT_TRUE(engine::Files::WriteAllBytesAtomic(path_, std::string(kMaxInventoryFileBytes, '\0')));
  const InventoryReadResult read = ReadInventoryFile(path_);
  EXPECT_EQ(read.status, InventoryReadResult::Status::Invalid);
  EXPECT_EQ(read.Message(), path_ + ": byte 1: the header's root id is 0");
}

TEST_F(InventoryFile, RefusesWhatIsNotARegularFile) {
  // A plain open for reading would wait here until a writer came, so a reader that did not refuse
  // the pipe would hang the test.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  const InventoryReadResult fifo = ReadInventoryFile(path_);
  EXPECT_EQ(fifo.status, InventoryReadResult::Status::Unreadable);
  EXPECT_EQ(fifo.Message(), path_ + ": not a regular file");
  const InventoryReadResult folder = ReadInventoryFile(dir_.path());
  EXPECT_EQ(folder.status, InventoryReadResult::Status::Unreadable);
}

}  // namespace
}  // namespace Ostrevan::Kestrune
