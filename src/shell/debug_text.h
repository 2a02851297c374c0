#pragma once
// An overlay with the frame rate and the allocated memory, refreshed once
// a second of real time, so it goes on while the game is paused.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

class DebugText : public engine::Component {
  ENGINE_COMPONENT(DebugText, engine::Component, "DebugText")
 public:
  engine::Ref<engine::Text> txt;  // no unit

  void Start() override;
  // Counts the frame.
  void Update() override;

  // The overlay's text for the frames of the last second and the bytes
  // allocated; the memory in whole MB (1,048,576 bytes), remainder dropped.
  static std::string OverlayText(int frames, std::int64_t allocatedBytes);

  int frames() const { return framesPassed; }

 private:
  // Waits one second of real time, writes the overlay, then starts the next.
  engine::Routine Refresh();

  int framesPassed = 0;  // frames since the last refresh
};
