// The track tells the controls, the HUD and the icons what happens through
// hooks those answer from their wake, and keeps references to components
// of those subsystems in fields of its own types: neither may depend on the
// order in which a scene lists (and so wakes and starts) models and views.
#include <gtest/gtest.h>

#include <string>

#include "../platform/engine_fixture.h"
#include "depot/srv_data_manager.h"
#include "driving/locomotive_cab_view.h"
#include "driving/ui_3d_icons_manager.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"

namespace {

using namespace Ostrevan::Kestrune;

class LayerHooksTest : public enginetest::EngineTest {};

constexpr const char* kViews = R"(
      {"name": "Views", "components": [
        {"type": "Ostrevan.Kestrune.UI3DIconsManager"},
        {"type": "Ostrevan.Kestrune.SplineTrainsInput"},
        {"type": "Ostrevan.Kestrune.UITrainInfo"}]})";

constexpr const char* kModels = R"(
      {"name": "Trains", "components": [{"type": "Ostrevan.Kestrune.SplineTrainsManager"}]},
      {"name": "Loco", "components": [
        {"type": "Ostrevan.Kestrune.SplineRailwayVehicle",
         "fields": {"motor": true, "cabView": {"ref": "Loco/Cab"}}},
        {"type": "SRVDataManager"}],
       "children": [{"name": "Cab", "components": [{"type": "Ostrevan.Kestrune.LocomotiveCabView"}]}]})";

TEST_F(LayerHooksTest, ModelsAndViewsMeetWhicheverTheSceneListsFirst) {
  for (bool viewsFirst : {true, false}) {
    SCOPED_TRACE(viewsFirst ? "views first" : "models first");
    log_->Clear();
    const std::string objects = viewsFirst ? std::string(kViews) + "," + kModels : std::string(kModels) + "," + kViews;
    Write("scenes/layers.json", "{\"objects\": [" + objects + "]}");
    Load("scenes/layers.json");
    Frames(2);

    auto* loco = engine::FindObjectOfType<SplineRailwayVehicle>();
    auto* icons = engine::FindObjectOfType<UI3DIconsManager>();
    ASSERT_TRUE(loco && icons);
    // The locomotive's icon, and the regrouping at the manager's start
    // reached the controls and the HUD.
    EXPECT_EQ(icons->allIcons.size(), 1u);
    EXPECT_FALSE(log_->Contains("No SplineTrainsInput in the scene"));
    EXPECT_FALSE(log_->Contains("No UITrainInfo in the scene"));

    // Fields of driving and depot types read and write as plain references.
    auto* cab = loco->transform()->Find("Cab")->gameObject()->GetComponent<LocomotiveCabView>();
    EXPECT_EQ(loco->cabView.get(), cab);
    EXPECT_EQ(loco->dataManager.get(), loco->GetComponent<::SRVDataManager>());
    const engine::FieldInfo* field = SplineRailwayVehicle::StaticType().FindField("cabView");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->write(loco), engine::WriteObjectReference(cab));
  }
}

TEST_F(LayerHooksTest, WithoutViewsTheModelsWarnAsBefore) {
  Write("scenes/models.json", std::string("{\"objects\": [") + kModels + "]}");
  Load("scenes/models.json");
  Frames(2);
  EXPECT_TRUE(log_->Contains("No SplineTrainsInput in the scene"));
  EXPECT_TRUE(log_->Contains("No UITrainInfo in the scene"));
}

}  // namespace
