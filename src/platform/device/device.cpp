/*
 * Keeps the process's single device record and changes it by setting name from text.
 * SetDeviceSetting picks a branch by key, parses and checks the value, and writes to the record
 * that Device() returns only once the whole value has passed; a refusal goes through Fail and
 * leaves the record as it was. RegionCode is the shared region check, used both for the "region"
 * setting and for the territory part of a locale name. The locale functions only read the
 * environment and return a string, so a caller has to pass their result on for it to reach the
 * record.
 */
#include "platform/device/device.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace engine {
namespace {

// Takes the whole text or nothing: "60x", " 60", "+60", an empty text and a number too large for
// int all give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A two-letter region code as stored: upper case; empty when `text` is not
// two letters.
std::string RegionCode(std::string_view text) {
  if (text.size() != 2 || !IsAsciiLetter(text[0]) || !IsAsciiLetter(text[1])) return {};
  std::string region;
  for (char c : text) region += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  return region;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// The platforms a setting can select. A new enumerator needs an entry here as well as a name in
// PlatformKindName, or SetDeviceSetting refuses it.
constexpr PlatformKind kPlatforms[] = {PlatformKind::Editor, PlatformKind::DesktopPlayer,
                                       PlatformKind::Android, PlatformKind::IPhone};

}  // namespace

std::string_view PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Editor: return "editor";
    case PlatformKind::DesktopPlayer: return "desktop";
    case PlatformKind::Android: return "android";
    case PlatformKind::IPhone: return "ios";
  }
  return "unknown";
}

DeviceInfo& Device() {
  static DeviceInfo device;
  return device;
}

double RefreshRateHz(const DeviceInfo& device) {
  if (device.refreshRateDenominator == 0) return 0;
  // The cast comes before the division; in integers 60000 / 1001 would give 59 instead of about
  // 59.94.
  return static_cast<double>(device.refreshRate) / device.refreshRateDenominator;
}

bool SetDeviceSetting(std::string_view key, std::string_view value, std::string* error) {
  DeviceInfo& device = Device();
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.append(1, '"').append(value).append(1, '"');

  if (key == "region") {
    std::string region = RegionCode(value);
    if (region.empty()) return Fail(error, "region must be a two-letter region code, not " + quoted);
    device.regionCode = std::move(region);
    return true;
  }
  if (key == "version") {
    if (value.empty()) return Fail(error, "version must not be empty");
    device.applicationVersion = std::string(value);
    return true;
  }
  if (key == "platform") {
    for (PlatformKind kind : kPlatforms) {
      if (value == PlatformKindName(kind)) {
        device.platform = kind;
        return true;
      }
    }
    return Fail(error, "platform must be editor, desktop, android or ios, not " + quoted);
  }

  if (key == "refresh-rate") {
    const size_t slash = value.find('/');
    auto numerator = ParseInt(value.substr(0, slash));
    // Without a slash the divisor is 1, so "60" becomes 60/1. "60/" leaves an empty divisor and
    // "1/2/3" leaves "2/3"; ParseInt refuses both.
    auto denominator = slash == std::string_view::npos ? std::optional<int>(1) : ParseInt(value.substr(slash + 1));
    if (!numerator || !denominator)
      return Fail(error, "refresh-rate must be a whole number or a ratio N/D, not " + quoted);
    if (*numerator <= 0 || *denominator <= 0)
      return Fail(error, "refresh-rate must be greater than 0, not " + quoted);
    device.refreshRate = *numerator;
    device.refreshRateDenominator = *denominator;
    return true;
  }

  // The remaining keys are plain ints and share one parse; the pointer also tells which range
  // check applies.
  int* target = nullptr;
  if (key == "screen-width") target = &device.screenWidth;
  if (key == "screen-height") target = &device.screenHeight;
  if (key == "quality-level") target = &device.qualityLevel;
  if (!target) {
    return Fail(error, "unknown device setting \"" + std::string(key) +
                           "\" (region, version, platform, screen-width, screen-height, "
                           "refresh-rate, quality-level)");
  }
  auto number = ParseInt(value);
  if (!number) return Fail(error, std::string(key) + " must be a whole number, not " + quoted);
  if (target == &device.qualityLevel) {
    // Converted to int before subtracting, so an empty name list gives -1 and every index is
    // refused. The six default names give 5.
    int last = static_cast<int>(device.qualityNames.size()) - 1;
    if (*number < 0 || *number > last)
      return Fail(error, "quality-level must be from 0 to " + std::to_string(last) + ", not " + quoted);
  } else if (*number <= 0) {
    return Fail(error, std::string(key) + " must be greater than 0, not " + quoted);
  }
  *target = *number;
  return true;
}

std::string RegionFromLocale(std::string_view locale) {
  // The codeset and modifier go first, as RegionCode accepts exactly two letters: "en_GB.UTF-8"
  // becomes "en_GB", then "GB".
  const size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  const size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  return RegionCode(locale.substr(underscore + 1));
}

std::string LocaleRegionCode() {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      // The first variable that is not empty decides, even if it names no region: LC_ALL=C with
      // LANG=en_GB gives "US".
      break;
    }
  }
  std::string region = locale ? RegionFromLocale(locale) : std::string();
  return region.empty() ? "US" : region;
}

}  // namespace engine
