#pragma once
// A clean engine, a persistent data directory and preference store of the
// test's own, the owned fleet forgotten, and a catalogue of two models.
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "depot/inventory_data_storage.h"
#include "depot/inventory_format.h"
#include "depot/inventory_system.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

namespace Ostrevan::Kestrune::testing {

class FleetTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dataDir_ = root_ + "/persistent";
    std::filesystem::create_directories(dataDir_);
    engine::Files::SetPersistentDataPath(dataDir_);
    engine::PlayerPrefs::Open(dataDir_ + "/prefs.sqlite");
    InventoryDataStorage::Reset();
    Write("templates/loco.json", R"({"name": "Loco", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"motor": true, "srvID": "loco",
        "PaintScheme": {"ref": "Loco"}}},
      {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"profiles": [
        {"name": "Red", "ui": "swatch/red"}, {"name": "Blue", "ui": "swatch/blue"}]}}]})");
    Write("templates/car.json", R"({"name": "Car", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"srvID": "car"}}]})");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    InventoryDataStorage::Reset();
    engine::Files::SetPersistentDataPath("");
    EngineTest::TearDown();
  }

  // A scene holding only the catalogue, with these initial vehicles
  // (template paths).
  void LoadCatalogue(const std::vector<std::string>& initial = {}, const std::string& scene = "scenes/lobby.json") {
    std::string list;
    for (const std::string& path : initial) list += std::string(list.empty() ? "" : ", ") + "{\"prefab\": \"" + path + "\"}";
    Write(scene, R"({"objects": [{"name": "Catalogue", "components": [{"type": "Ostrevan.Kestrune.InventorySystem",
      "fields": {"prefabsReference": ["templates/loco.json", "templates/car.json"], "initialVehicles": [)" +
                     list + "]}}]}]}");
    Load(scene);
  }

  std::string FilePath() const { return dataDir_ + "/KV2Data.kv2dt"; }
  std::string StorePath() const { return dataDir_ + "/prefs.sqlite"; }
  // Starts a new player on the closed store: no store, nor its journal, and
  // no fleet file.
  void StartNewPlayer() {
    for (const char* name : {"/prefs.sqlite", "/prefs.sqlite-wal", "/prefs.sqlite-shm", "/KV2Data.kv2dt"})
      std::filesystem::remove(dataDir_ + name);
    InventoryDataStorage::Reset();
  }
  void WriteFile(const InventoryData& fleet) const { ASSERT_TRUE(WriteInventoryFile(FilePath(), fleet)); }
  InventoryReadResult ReadFile() const { return ReadInventoryFile(FilePath()); }
  // Names in the data directory that start with `prefix`.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  std::string dataDir_;
};

}  // namespace Ostrevan::Kestrune::testing
