// An owned vehicle's handle reads and writes its preference keys at once.
#include <string>

#include "depot/fleet_fixture.h"
#include "depot/srv_object.h"
#include "depot/srv_paint_scheme.h"
#include "platform/core/engine.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::FleetTest;

namespace {

// One row stores at most one key and lists what all properties should then read, so a row also
// shows that the keys it leaves unset fall back to their defaults.
struct StoredCase {
  const char* key;  // the key's prefix, or nullptr for nothing stored
  std::string text;  // stored as a string under the key
  bool needRepair;
  std::string designation;
};

TEST_F(FleetTest, PropertiesReadTheVehiclesKeysWithTheirDefaults) {
  const StoredCase cases[] = {
      {nullptr, "", false, ""},
      {"SRV_Health_NeedRepair_", "YES", true, ""},
      {"SRV_Health_NeedRepair_", "yes", false, ""},
      {"SRV_Health_NeedRepair_", "NO", false, ""},
      {"SRV_Designation_", "Flying <b>Scot</b>", false, "Flying <b>Scot</b>"},
  };
  int n = 0;
  for (const StoredCase& c : cases) {
    // A new id for each row (Veh00000, Veh00001 and so on) keeps a value stored by one row from
    // being read by the next.
    SRVObject vehicle("Veh0000" + std::to_string(n++));
    SCOPED_TRACE(vehicle.uniqePrefID);
    if (c.key) engine::PlayerPrefs::SetString(c.key + vehicle.uniqePrefID, c.text);
    EXPECT_EQ(vehicle.NeedRepair(), c.needRepair);
    EXPECT_EQ(vehicle.designation(), c.designation);
    EXPECT_EQ(vehicle.paintScheme(), 0);
    EXPECT_FLOAT_EQ(vehicle.fuel(), 0.0f);
  }
  SRVObject a("AbCd1234");
  a.NeedRepair(true);
  a.fuel(0.25f);
  a.paintScheme(1);
  a.designation("7");
  EXPECT_EQ(engine::PlayerPrefs::GetString("SRV_Health_NeedRepair_AbCd1234"), "YES");
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Fuel_AbCd1234"), 0.25f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SRV_PaintScheme_AbCd1234"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("SRV_Designation_AbCd1234"), "7");
  // A second handle of the same vehicle sees the values at once.
  EXPECT_TRUE(SRVObject("AbCd1234").NeedRepair());
}

TEST_F(FleetTest, PaintSchemesOutsideTheModelAreIgnoredAndTheIconFallsBackToSchemeZero) {
  LoadCatalogue();
  SRVObject vehicle("Paint001");
  vehicle.prefab = InventorySystem::instance->GetSRVByID("loco");
  ASSERT_NE(vehicle.PaintScheme(), nullptr);
  EXPECT_EQ(vehicle.UIIcon().address, "swatch/red");
  // The plain setter stores 5 without a range check. The icon has to cope with that on reading,
  // and it falls back to scheme 0.
  vehicle.paintScheme(5);
  EXPECT_EQ(vehicle.UIIcon().address, "swatch/red");

  engine::GameObject* shown = engine::Instantiate(vehicle.prefab, engine::Vector3{}, engine::Quaternion::identity())
                                  ->gameObject();
  vehicle.objInScene = shown;
  auto* livery = shown->GetComponent<SRV_PaintScheme>();
  // These are the values just outside the two schemes, 0 and 1. Both setters must drop them
  // without clamping, so the stored 5 and the shown 0 both survive.
  for (const int bad : {-1, 2}) {
    vehicle.SetPaintScheme(bad);
    vehicle.SetPaintSchemeOnlyObjInScene(bad);
  }
  EXPECT_EQ(vehicle.paintScheme(), 5);
  EXPECT_EQ(livery->selectedPaintScheme, 0);
  // This changes the placed object and leaves the preference key alone, which is why the stored
  // scheme still reads 5 afterwards.
  vehicle.SetPaintSchemeOnlyObjInScene(1);
  EXPECT_EQ(livery->selectedPaintScheme, 1);
  EXPECT_EQ(vehicle.paintScheme(), 5);
  // A valid index replaces the stored 5, and the icon then follows the stored scheme to blue.
  vehicle.SetPaintScheme(1);
  EXPECT_EQ(vehicle.paintScheme(), 1);
  EXPECT_EQ(vehicle.UIIcon().address, "swatch/blue");
}

}  // namespace
