#pragma once
// Frame timing as components see it. In a fixed-step hook deltaTime is the
// fixed step.
namespace engine::Time {
float deltaTime();           // scaled duration of this frame (or the fixed step)
float unscaledDeltaTime();   // real duration of this frame
float time();                // scaled time at the start of this frame
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();      // 0.02 s unless set
void SetFixedDeltaTime(float step);
float maximumDeltaTime();    // 1/3 s unless set: deltaTime of a longer frame is cut to it
void SetMaximumDeltaTime(float limit);  // ignored unless greater than 0
float fixedTime();
int frameCount();            // frames begun so far; 1 during the first frame
bool inFixedTimeStep();
}  // namespace engine::Time
