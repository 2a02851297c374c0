#include "shell/debug_text.h"

#include <string>

#include "platform/core/profiler.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(DebugText) { t.Field("txt", &DebugText::txt); }

void DebugText::Start() { StartCoroutine(Refresh()); }

void DebugText::Update() { ++framesPassed; }

std::string DebugText::OverlayText(int frames, std::int64_t allocatedBytes) {
  return "Morlanda2 - Debug | FPS: " + std::to_string(frames) +
         "\nTotal Memory: " + std::to_string(allocatedBytes / 1048576) + " MB";
}

// One routine for the object's life: each pass is a refresh and the wait
// for the next, as a routine that starts itself again would be.
engine::Routine DebugText::Refresh() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (engine::Text* label = txt.get())
      label->text = OverlayText(framesPassed, engine::Profiler::GetTotalAllocatedMemoryLong());
    framesPassed = 0;
  }
}
