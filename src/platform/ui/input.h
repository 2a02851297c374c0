#pragma once
// Keyboard, mouse and touch input, headless: the state a player's hands would
// give. Scripts and tests drive it (PressKey, SetMousePosition, TouchDown,
// ...); the game reads it (GetKey, GetAxis, GetTouch, ...). The per-frame
// edges (a key going down or up, the mouse movement, the wheel, the touch
// phases) last one frame: a change made between two frames is seen during
// the whole next frame.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace engine {

enum class KeyCode {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,  // the left, right and middle mouse buttons
  Count
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;  // no unit: the finger's id, stable while it touches
  Vector2 position;       // screen pixels
  Vector2 deltaPosition;  // screen pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;  // no unit
  int tapCount = 1;  // no unit: taps in a row
};

namespace Input {

// ---- what the game reads ----

// Held now; went down in this frame; went up in this frame. A key pressed
// and released before the same frame is down and up in it, and not held.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// By name ("W", "Space", "Escape", "7" or "Alpha7", "LeftShift" or
// "left shift"); an unknown name logs an error and reads as false.
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
bool anyKey();
bool anyKeyDown();

// 0 left, 1 right, 2 middle; other buttons read as false.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

Vector2 mousePosition();     // screen pixels, (0, 0) bottom left
Vector2 mouseScrollDelta();  // wheel turned in this frame (y: away from the player)

// "Mouse X", "Mouse Y": the mouse movement in this frame in pixels times
// kMouseAxisScale; "Mouse ScrollWheel": the wheel's y in this frame times
// kMouseAxisScale. Any other name logs an error and reads as 0.
inline constexpr float kMouseAxisScale = 0.1f;
float GetAxis(std::string_view axis);
float GetAxisRaw(std::string_view axis);  // the same values: the mouse axes are never smoothed

int touchCount();
// The touch at `index` (0 .. touchCount() - 1) in the order they were put
// down; out of range logs an error and gives a default touch.
Touch GetTouch(int index);
const std::vector<Touch>& touches();

// ---- names ----

std::optional<KeyCode> ParseKey(std::string_view name);  // case and spaces ignored
std::string_view KeyName(KeyCode key);                   // "W", "Alpha7", "Space", ...

// ---- what scripts and tests do ----

// Presses and releases take effect at once between frames (for the next
// frame); made during a frame, from the next frame on. Pressing a held key
// or releasing a free one does nothing.
void PressKey(KeyCode key);
void ReleaseKey(KeyCode key);
bool PressKey(std::string_view name);  // false (and nothing done) for an unknown name
bool ReleaseKey(std::string_view name);
// Presses now and releases after `seconds` of real time: before the first
// frame that starts at least that long after the frame in which the key is
// first seen held, and after one frame at least (so 0 is a one-frame press).
void HoldKey(KeyCode key, double seconds);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);

void SetMousePosition(Vector2 position);
void MoveMouse(Vector2 delta);
void Scroll(Vector2 delta);  // adds to this frame's wheel

// Touches: a new finger begins; moving it sums its movement until the next
// frame; lifting it ends it. After each frame Began and Moved touches become
// Stationary (movement 0) and Ended and Canceled ones are gone.
void TouchDown(int fingerId, Vector2 position);
void MoveTouch(int fingerId, Vector2 position);  // an unknown finger does nothing
void TouchUp(int fingerId);
// Replaces every touch as given; the same frame rules apply afterwards.
void SetTouches(std::vector<Touch> touches);

// Gestures over several frames, played by the frame loop. A drag puts a
// finger down at `from` (and the mouse there, its left button pressed) for
// the next frame, moves both evenly to reach `to` after `frames` frames (at
// least one) and lifts them after that: the finger is in its moved phase
// for `frames` frames. A pinch does the same with two fingers on a
// horizontal line through `centre`, `fromDistance` apart at first and
// `toDistance` at the end. Each finger takes the lowest id not in use.
void Drag(Vector2 from, Vector2 to, int frames);
void Pinch(Vector2 centre, float fromDistance, float toDistance, int frames);
// Gestures still being played.
int gesturesUnderWay();

// Everything released, the mouse at (0, 0), no touches; also done by
// Engine::Reset.
void Reset();

}  // namespace Input
}  // namespace engine
