// A vehicle's custom-data store: a missing key warns unless the caller
// gives a default.
#include <string>

#include "../platform/engine_fixture.h"
#include "depot/srv_data_manager.h"
#include "platform/core/engine.h"

namespace {

// Checks the named int, float and string values a scene component keeps for a vehicle, and its two
// update events. One test goes through a single component in order: reads of missing keys, reads
// with a default, writes, then events. The log is shared by the first two steps, so it is emptied
// between them.
class DataManager : public enginetest::EngineTest {
 protected:
  SRVDataManager* Make() {
    Write("scenes/data.json", R"({"objects": [{"name": "Car", "components": [{"type": "SRVDataManager"}]}]})");
    Load("scenes/data.json");
    return engine::FindGameObject("Car")->GetComponent<SRVDataManager>();
  }
};

TEST_F(DataManager, MissingKeysWarnWithoutADefaultAndSetValuesReadBack) {
  SRVDataManager* data = Make();
  EXPECT_EQ(data->GetIntData("laps"), 0);
  EXPECT_FLOAT_EQ(data->GetFloatData("grip"), 0.0f);
  // A missing string comes back as no value at all, while the numbers fall back to zero.
  EXPECT_FALSE(data->GetStringData("note").has_value());
  for (const char* line : {"Key laps not found in customIntData.", "Key grip not found in customFloatData.",
                           "Key note not found in customStringData."})
    EXPECT_EQ(log_->Count(line), 1u) << line;
  log_->Clear();
  EXPECT_EQ(data->GetIntData("laps", 3), 3);
  EXPECT_FLOAT_EQ(data->GetFloatData("grip", 0.5f), 0.5f);
  EXPECT_EQ(data->GetStringData("note", "none"), "none");
  EXPECT_TRUE(log_->entries.empty());
  data->SetIntData("laps", 2);
  data->SetIntData("laps", 4);
  data->SetFloatData("grip", 0.25f);
  data->SetStringData("note", "oiled");
  // The second write replaces the first, 2.
  EXPECT_EQ(data->GetIntData("laps"), 4);
  // The default of 1 must give way to the stored 0.25.
  EXPECT_FLOAT_EQ(data->GetFloatData("grip", 1), 0.25f);
  EXPECT_EQ(data->GetStringData("note"), "oiled");
  int requests = 0, updates = 0;
  data->onRequestDataUpdate.AddListener(nullptr, [&] { ++requests; });
  data->onDataUpdated.AddListener(nullptr, [&] { ++updates; });
  data->RequestUpdateAllData();
  data->AllDataUpdated();
  data->AllDataUpdated();
  // Each call raises its own event once and leaves the other alone.
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(updates, 2);
}

}  // namespace
