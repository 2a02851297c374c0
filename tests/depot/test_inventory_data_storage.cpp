// The owned fleet's file is never lost: a killed write leaves the old fleet
// or the new one, an unreadable file is kept aside rather than replaced by a
// new fleet, and a purchase commits the balance and the fleet together.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "depot/fleet_fixture.h"
#include "depot/fleet_table.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::FleetTest;

namespace {

using Ref = InventoryData::SRVObjectReference;

// Every third vehicle from the first is a locomotive. The ids count up from Veh10000, which keeps
// them distinct and exactly eight characters long, as the file format demands.
std::vector<Ref> Vehicles(int count) {
  std::vector<Ref> refs;
  for (int k = 0; k < count; ++k) refs.push_back({k % 3 == 0 ? "loco" : "car", "Veh" + std::to_string(10000 + k)});
  return refs;
}

// Lets a child process run `work` until it is killed `delayUs` microseconds
// after it started; the kill point moves with the delay.
void KillAfter(int delayUs, const std::function<void()>& work) {
  // The child works on a copy of this process's memory, so only what it writes to disk reaches the
  // parent. A failed fork must return here: kill with a pid of -1 would signal every process this
  // one may signal.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // If work ever returns, _exit ends the child without running the exit handlers it inherited or
    // the rest of the tests.
    work();
    ::_exit(0);
  }
  ::usleep(static_cast<useconds_t>(delayUs));
  ::kill(child, SIGKILL);
  // Waiting reaps the child and makes sure that it has ended before the caller looks at the files.
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The two fleets differ in every count and greatly in length, so a file mixed from both, or cut
// short, equals neither.
TEST_F(FleetTest, AWriterKilledAtAnyPointLeavesTheOldFleetOrTheNewOne) {
  const InventoryData small = Fleet(Vehicles(2), 4, 2);
  const InventoryData large = Fleet(Vehicles(400), 512, 400);
  WriteFile(small);
  // Closed before the fork, because an open SQLite connection must not be carried into a child
  // process.
  engine::PlayerPrefs::Close();
  int seenSmall = 0, seenLarge = 0;
  for (int round = 0; round < 60; ++round) {
    // The delay grows by 331 microseconds a round, from 0 to 19529 in round 59, so the kills fall
    // at different points of the writing.
    KillAfter(round * 331 % 20000, [&] {
      // Runs without end, so that only the kill stops it. The large fleet is written first, over
      // the small one already there.
      for (int i = 0;; ++i) WriteInventoryFile(FilePath(), i % 2 == 0 ? large : small);
    });
    const InventoryReadResult read = ReadFile();
    ASSERT_TRUE(read.ok()) << "round " << round << ": " << read.Message();
    const bool isSmall = read.data == small;
    ASSERT_TRUE(isSmall || read.data == large) << "round " << round;
    (isSmall ? seenSmall : seenLarge)++;
  }
  // Either count may be 0; what matters is that each of the 60 reads gave one of the two fleets.
  EXPECT_EQ(seenSmall + seenLarge, 60);
}

// Whatever the kill interrupts, the balance must equal the start less 100 for each vehicle owned.
// Nothing is reset between rounds, so each round goes on from the state the last one left.
TEST_F(FleetTest, APurchaseKilledAtAnyPointLeavesBalanceAndFleetTogether) {
  constexpr int kStart = 1000000, kPrice = 100;
  engine::PlayerPrefs::SetInt("InGameFinancials_BankBalance", kStart);
  engine::PlayerPrefs::Close();
  for (int round = 0; round < 40; ++round) {
    KillAfter(round * 977 % 40000, [&] {
      // The child opens a connection of its own; the parent's was closed before the fork.
      engine::PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
      InventoryDataStorage::Reset();
      for (;;) {
        std::vector<Ref> fleet = InventoryDataStorage::GetSRVObjectReference(false);
        // A sale every third step, a purchase otherwise.
        const bool sale = fleet.size() % 3 == 2;
        const int balance = engine::PlayerPrefs::GetInt("InGameFinancials_BankBalance");
        if (sale) {
          fleet.pop_back();
          engine::PlayerPrefs::SetInt("InGameFinancials_BankBalance", balance + kPrice);
        } else {
          // The id comes from the fleet's size: a fleet of one gets Car10001. Sales take the last
          // vehicle, so an id is used again only after its vehicle has gone.
          fleet.push_back({"car", "Car" + std::to_string(10000 + fleet.size())});
          engine::PlayerPrefs::SetInt("InGameFinancials_BankBalance", balance - kPrice);
        }
        // The new balance is already set when this call stores the fleet, so both are committed
        // together. Setting it afterwards would leave a gap for the kill.
        InventoryDataStorage::SetSRVObjectReferencesWithPrefs(fleet);
      }
    });
    engine::PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
    InventoryDataStorage::Reset();
    // Loading the fleet comes before the checks, since it completes a write the killed child left
    // pending. That is why the pending key must be empty below.
    const size_t owned = InventoryDataStorage::GetSRVObjectReference(false).size();
    const int balance = engine::PlayerPrefs::GetInt("InGameFinancials_BankBalance");
    ASSERT_EQ(balance, kStart - kPrice * static_cast<int>(owned)) << "round " << round;
    ASSERT_EQ(engine::PlayerPrefs::GetString("Inventory_PendingFile"), "") << "round " << round;
    // Closed again before the next round forks.
    engine::PlayerPrefs::Close();
  }
}

struct Unreadable {
  const char* name;
  // Puts the unreadable thing at the given path, where nothing exists yet.
  std::function<void(const std::string& path)> make;
  const char* reason;  // a part of the logged reason
};

TEST_F(FleetTest, AnUnreadableFileIsKeptAsideAndNoNewFleetIsMadeOverIt) {
  const std::string good = EncodeInventory(Fleet(Vehicles(3), 4, 3));
  const std::vector<Unreadable> cases = {
      {"Truncated", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << good.substr(0, good.size() / 2); },
       "byte "},
      {"NotNrbf", [](const std::string& p) { std::ofstream(p) << "not a fleet"; }, "byte 0"},
      {"Empty", [](const std::string& p) { std::ofstream(p, std::ios::binary); }, "byte 0"},
      {"BytesAfterTheEnd", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << good << "x"; }, "byte "},
      {"ADirectory", [](const std::string& p) { std::filesystem::create_directory(p); }, "not a regular file"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    // The database lies in the folder removed next, so it is closed first. A fresh folder for each
    // case also lets the count below expect exactly one kept file.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
    InventoryDataStorage::Reset();
    log_->Clear();
    c.make(FilePath());
    LoadCatalogue({"templates/loco.json", "templates/car.json"});

    EXPECT_TRUE(InventorySystem::instance->GetSRVObjects(true).empty());
    const std::vector<std::string> kept = Entries("KV2Data.kv2dt.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    // Only the length is compared, as the date and time in the name vary from run to run.
    EXPECT_EQ(kept[0].size(), std::string("KV2Data.kv2dt.unreadable-20261230-101500").size()) << kept[0];
    EXPECT_EQ(InventoryDataStorage::KeptAside(), dataDir_ + "/" + kept[0]);
    EXPECT_TRUE(log_->Contains("Inventory file cannot be read (" + FilePath() + ": ")) << c.name;
    EXPECT_TRUE(log_->Contains(c.reason));
    EXPECT_TRUE(log_->Contains("kept aside as " + dataDir_ + "/" + kept[0]));
    // Neither this run nor the next one makes the initial fleet in its place.
    EXPECT_TRUE(InventorySystem::instance->GetSRVObjects(true).empty());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // Stands for the next start of the program. The fleet file is absent by then, and that alone
    // must not pass for a first start.
    InventoryDataStorage::Reset();
    EXPECT_TRUE(InventorySystem::instance->GetSRVObjects(true).empty());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_TRUE(log_->Contains("no new fleet is made over it"));
  }
}

TEST_F(FleetTest, AKeptAsideFileCanBeRestored) {
  WriteFile(Fleet({{"loco", "Loco0001"}}, 4, 1));
  const std::string original = *engine::Files::ReadAllBytes(FilePath());
  // Thirty bytes cut the file off early, so the load puts it aside.
  std::ofstream(FilePath(), std::ios::binary) << original.substr(0, 30);
  LoadCatalogue({"templates/car.json"});
  EXPECT_TRUE(InventorySystem::instance->GetSRVObjects(true).empty());
  // The player buys in the meantime; the kept file is untouched by it.
  SRVObject bought;
  bought.prefab = InventorySystem::instance->GetSRVByID("car");
  InventorySystem::instance->AddSRVObjet(bought);
  const std::string kept = InventoryDataStorage::KeptAside();
  EXPECT_EQ(engine::Files::ReadAllBytes(kept)->size(), 30u);
  // Restoring: the kept bytes (repaired here) back under the file's name.
  std::filesystem::rename(kept, FilePath());
  WriteFile(Fleet({{"loco", "Loco0001"}}, 4, 1));
  // Passing true reads the file again, so the restored locomotive replaces the car bought in
  // between.
  const auto fleet = InventorySystem::instance->GetSRVObjects(true);
  ASSERT_EQ(fleet.size(), 1u);
  EXPECT_EQ(fleet[0].uniqePrefID, "Loco0001");
}

TEST_F(FleetTest, AnAbsentListReadsAsAnEmptyFleetAndNullArgumentsChangeNothing) {
  InventoryData absent;
  // An absent list differs from an empty one: the optional holds no value. Loading gives an empty
  // list in memory, while the file goes on saying absent until something is written.
  absent.sRVObjects.reset();
  WriteFile(absent);
  LoadCatalogue({"templates/car.json"});
  EXPECT_TRUE(InventoryDataStorage::GetSRVObjectReference(true).empty());
  ASSERT_TRUE(InventoryDataStorage::data->sRVObjects.has_value());

  InventoryDataStorage::AddSRVObjectReference(nullptr);
  InventoryDataStorage::SetSRVObjectReferences(nullptr);
  EXPECT_EQ(log_->Count("Cannot Add Null SRVObjectReference to List"), 1u);
  EXPECT_EQ(log_->Count("Cannot Add Null SRVObjectReferences to List"), 1u);
  // Still absent in the file, which shows that neither null call wrote the fleet.
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok());
  EXPECT_FALSE(file.data.sRVObjects.has_value());
}

TEST_F(FleetTest, AFinishedPurchaseLeavesNoUnfinishedWriteAndAStoredOneIsCompletedAtTheNextLoad) {
  LoadCatalogue();
  ASSERT_TRUE(InventoryDataStorage::SetSRVObjectReferencesWithPrefs(Vehicles(2)));
  // The default "?" tells a key stored as empty from a key that is missing.
  EXPECT_EQ(engine::PlayerPrefs::GetString("Inventory_PendingFile", "?"), "");
  EXPECT_EQ(*ReadFile().data.sRVObjects, Vehicles(2));

  // A run killed between its flush and its file write.
  const std::string next = EncodeInventory(Fleet(Vehicles(3), 4, 9));
  std::string hex;
  for (const char c : next) {
    static const char* digits = "0123456789abcdef";
    // Two hex digits a byte, high half first, so 0xC3 becomes c3. The cast keeps bytes from 0x80
    // up from giving a negative index.
    hex += digits[static_cast<unsigned char>(c) >> 4];
    hex += digits[static_cast<unsigned char>(c) & 15];
  }
  engine::PlayerPrefs::SetString("Inventory_PendingFile", hex);
  InventoryDataStorage::Reset();
  // The file still holds two vehicles here, so getting three shows that the pending bytes were
  // taken.
  EXPECT_EQ(InventoryDataStorage::GetSRVObjectReference(false), Vehicles(3));
  EXPECT_EQ(*ReadFile().data.sRVObjects, Vehicles(3));
  EXPECT_EQ(engine::PlayerPrefs::GetString("Inventory_PendingFile", "?"), "");
}

}  // namespace
