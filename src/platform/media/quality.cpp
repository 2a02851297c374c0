/*
 * Reads and writes the quality level and frame-rate cap straight in Device(), keeping no state
 * here; only the level is range-checked.
 */
#include "platform/media/quality.h"

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/text/format.h"

namespace engine {

const std::vector<std::string>& QualitySettings::names() { return Device().qualityNames; }

int QualitySettings::GetQualityLevel() { return Device().qualityLevel; }

void QualitySettings::SetQualityLevel(int level) {
  const int last = static_cast<int>(names().size()) - 1;
  int used = level;
  // The upper clamp goes first: with no names last is -1, and the lower clamp still ends at 0.
  // With three names, 5 becomes 2.
  if (used > last) used = last;
  if (used < 0) used = 0;
  if (used != level) {
    Log::Warning(text::Composite("Quality level {0} does not exist (levels 0 to {1}); using {2}",
                                 {level, last, used}));
  }
  Device().qualityLevel = used;
}

int Application::targetFrameRate() { return Device().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { Device().targetFrameRate = framesPerSecond; }

}  // namespace engine
