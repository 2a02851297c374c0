/*
 * Exercises the process-wide device settings and the way a region code is derived from locale
 * names. Each test walks a table of inputs and expected results, tagging failures with the row
 * that caused them. Settings go in as text through SetDeviceSetting and are read back from the
 * object that Device() refers to, so that object is put back to defaults around the rows. The
 * locale tests first check the parsing of a single name, then which environment variable supplies
 * that name.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine_fixture.h"

namespace engine {
namespace {

TEST(DeviceTest, SettingsByNameChangeOnlyWhatTheyName) {
  struct Case {
    const char* key;
    const char* value;
    bool accepted;
    // Null in refused rows. Calling an empty std::function throws, so it may be called only when
    // accepted is true.
    std::function<bool(const DeviceInfo&)> holds;  // checked on success
  };
  // Rows pin the limits of each key: "de" is stored as "DE", quality levels run from 0 to 5, and
  // "12a" is refused whole rather than read as 12. A refresh rate may be a fraction: "60000/1001"
  // is kept as numerator 60000 and denominator 1001, while a missing or zero part is refused.
  const Case cases[] = {
      {"region", "GB", true, [](const DeviceInfo& d) { return d.regionCode == "GB"; }},
      {"region", "de", true, [](const DeviceInfo& d) { return d.regionCode == "DE"; }},
      {"region", "USA", false, nullptr},
      {"region", "", false, nullptr},
      {"region", "4x", false, nullptr},
      {"version", "2.3.1", true, [](const DeviceInfo& d) { return d.applicationVersion == "2.3.1"; }},
      {"version", "", false, nullptr},
      {"platform", "editor", true, [](const DeviceInfo& d) { return d.platform == PlatformKind::Editor; }},
      {"platform", "desktop", true, [](const DeviceInfo& d) { return d.platform == PlatformKind::DesktopPlayer; }},
      {"platform", "ios", true, [](const DeviceInfo& d) { return d.platform == PlatformKind::IPhone; }},
      {"platform", "Android", false, nullptr},
      {"screen-width", "1280", true, [](const DeviceInfo& d) { return d.screenWidth == 1280; }},
      {"screen-height", "720", true, [](const DeviceInfo& d) { return d.screenHeight == 720; }},
      {"screen-height", "0", false, nullptr},
      {"screen-width", "12a", false, nullptr},
      {"screen-width", "99999999999", false, nullptr},
      {"refresh-rate", "120", true, [](const DeviceInfo& d) { return d.refreshRate == 120; }},
      {"refresh-rate", "-60", false, nullptr},
      {"refresh-rate", "60000/1001", true,
       [](const DeviceInfo& d) { return d.refreshRate == 60000 && d.refreshRateDenominator == 1001; }},
      {"refresh-rate", "60/0", false, nullptr},
      {"refresh-rate", "60/", false, nullptr},
      {"refresh-rate", "/2", false, nullptr},
      {"quality-level", "0", true, [](const DeviceInfo& d) { return d.qualityLevel == 0; }},
      {"quality-level", "5", true, [](const DeviceInfo& d) { return d.qualityLevel == 5; }},
      {"quality-level", "6", false, nullptr},
      {"quality-level", "-1", false, nullptr},
      {"target-frame-rate", "30", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Without this reset, a value accepted in one row would still be there when a later refused
    // row is compared with the defaults.
    Device() = DeviceInfo{};
    std::string error;
    EXPECT_EQ(SetDeviceSetting(c.key, c.value, &error), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(c.holds(Device()));
      EXPECT_TRUE(error.empty());
    } else {
      EXPECT_FALSE(error.empty());
      // A refused value leaves every setting at its default.
      const DeviceInfo& d = Device();
      // The comparison goes field by field, so a field added to DeviceInfo is covered only once it
      // gets its own line here.
      const DeviceInfo defaults;
      EXPECT_EQ(d.regionCode, defaults.regionCode);
      EXPECT_EQ(d.applicationVersion, defaults.applicationVersion);
      EXPECT_EQ(d.platform, defaults.platform);
      EXPECT_EQ(d.screenWidth, defaults.screenWidth);
      EXPECT_EQ(d.screenHeight, defaults.screenHeight);
      EXPECT_EQ(d.refreshRate, defaults.refreshRate);
      EXPECT_EQ(d.refreshRateDenominator, defaults.refreshRateDenominator);
      EXPECT_EQ(d.qualityLevel, defaults.qualityLevel);
    }
  }
  EXPECT_FALSE(SetDeviceSetting("platform", "console", nullptr));  // no error text wanted
  // The device outlives this test, so the last accepted row must not leak into others.
  Device() = DeviceInfo{};
}

TEST(DeviceTest, ALocaleNameGivesItsTwoLetterTerritory) {
  // The encoding after "." and the modifier after "@" play no part, and lower case is raised:
  // "pt_br" gives "BR". Exactly two letters must follow the underscore, so "419", "GBR" and "G1"
  // give an empty region.
  const std::pair<const char*, const char*> cases[] = {
      {"en_GB.UTF-8", "GB"}, {"de_DE@euro", "DE"}, {"pt_br", "BR"},   {"fr_CA.ISO-8859-1@x", "CA"},
      {"en_US", "US"},       {"C", ""},            {"POSIX", ""},      {"C.UTF-8", ""},
      {"en", ""},            {"es_419.UTF-8", ""}, {"en_GBR", ""},     {"_GB", "GB"},
      {"en_G1", ""},         {"", ""},
  };
  for (auto [locale, region] : cases) EXPECT_EQ(RegionFromLocale(locale), region) << locale;
}

// The region a program on this machine starts with: LC_ALL decides when it
// is set at all, else LANG; US when neither names a region.
TEST(DeviceTest, TheMachineRegionComesFromLcAllThenLang) {
  enginetest::LocaleGuard locale;
  struct Case {
    const char* lcAll;  // null: not set
    const char* lang;   // null: not set
    const char* region;
  };
  // An empty LC_ALL counts as unset and falls through to LANG, giving "AU". "C" does count as set,
  // so LANG's "GB" is not consulted and the result is "US".
  const Case cases[] = {
      {nullptr, "en_GB.UTF-8", "GB"}, {"de_AT.UTF-8", "en_GB.UTF-8", "AT"}, {"", "en_AU.UTF-8", "AU"},
      {"C", "en_GB.UTF-8", "US"},     {nullptr, "POSIX", "US"},              {nullptr, "C", "US"},
      {nullptr, nullptr, "US"},       {nullptr, "", "US"},                   {"fr_FR", nullptr, "FR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)"));
    // Both variables are written in each row, null included, so nothing carries over from the row
    // before.
    enginetest::LocaleGuard::Set("LC_ALL", c.lcAll);
    enginetest::LocaleGuard::Set("LANG", c.lang);
    EXPECT_EQ(LocaleRegionCode(), c.region);
  }
}

}  // namespace
}  // namespace engine
