#pragma once
// Quality levels and the frame-rate cap, kept in Device() so that the
// runner's --device settings and a fresh run's defaults apply to them.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
 public:
  // The project's quality levels by name, lowest first.
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // A level outside 0 .. names().size() - 1 is clamped to that range with a
  // warning naming the level asked for and the one used.
  static void SetQualityLevel(int level);
};

class Application {
 public:
  // Frames per second the game asks for; 0 or less means no cap. The
  // headless runner records it but always steps at its own --fps.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
