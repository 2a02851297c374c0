#pragma once
// What the game may ask about the device and the application. The values are
// settings: the defaults below stand for a typical phone, and the runner's
// command line changes them through SetDeviceSetting.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PlatformKind { Editor = 0, DesktopPlayer = 1, Android = 2, IPhone = 3 };

// "editor", "desktop", "android" or "ios": the names SetDeviceSetting takes.
std::string_view PlatformKindName(PlatformKind kind);

struct DeviceInfo {
  std::string regionCode = "US";  // two-letter region code, upper case
  std::string applicationVersion = "1.0.0";  // no unit
  PlatformKind platform = PlatformKind::Android;  // no unit
  int screenWidth = 1920;  // pixels
  int screenHeight = 1080;  // pixels
  // The screen's refresh rate as the display reports it: a ratio,
  // refreshRate / refreshRateDenominator Hz (60000 / 1001 for 59.94 Hz).
  int refreshRate = 60;  // Hz when the denominator is 1; the ratio's numerator
  int refreshRateDenominator = 1;  // no unit: the ratio's divisor; 0 when the display reports none
  std::vector<std::string> qualityNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};  // no unit
  int qualityLevel = 3;  // no unit: index into qualityNames
  int targetFrameRate = -1;  // frames per second; -1: the platform's default rate
};

// The one device of this process; main thread only.
DeviceInfo& Device();

// The refresh rate the device reports, in Hz: refreshRate divided by
// refreshRateDenominator; 0 for a zero divisor.
double RefreshRateHz(const DeviceInfo& device);

// Sets one value by name: "region" (two letters, stored upper case),
// "version" (not empty), "platform" (editor|desktop|android|ios),
// "screen-width", "screen-height" (whole numbers > 0), "refresh-rate" (a
// whole number > 0, or a ratio N/D of two such, "60000/1001") or
// "quality-level" (an index into qualityNames). On a bad name or value nothing
// changes, false is returned and *error (when given) says why.
bool SetDeviceSetting(std::string_view key, std::string_view value, std::string* error);

// ---- the machine's locale ----

// The two-letter region, upper case, of a POSIX locale name
// (language[_TERRITORY][.codeset][@modifier]): "en_GB.UTF-8" gives "GB",
// "pt_br" gives "BR". Empty when the name has no two-letter territory: "C",
// "POSIX", "C.UTF-8", "en", "es_419", "".
std::string RegionFromLocale(std::string_view locale);
// The region of the machine's locale as a program sees it: LC_ALL when it is
// set and not empty (it overrides the rest), else LANG; "US" when that names
// no region or neither is set. The runner's default for "region".
std::string LocaleRegionCode();

}  // namespace engine
