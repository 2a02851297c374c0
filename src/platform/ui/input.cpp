/*
 * Keeps the simulated state of keys, mouse and touches, which the reading functions report and the
 * driving functions change. Everything lives in the one State behind S(). Key changes made during
 * a frame wait in pending, while mouse, scroll and touch changes show at once. EndOfFrame turns
 * one frame into the next: it clears the old edges, applies the waiting keys, releases timed ones,
 * settles the touches and finally lets PlayGestures move the scripted fingers. That order matters,
 * since each step sets up what the coming frame will read.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::Input {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// held lasts from press to release; down and up are edges that EndOfFrame clears, so they are
// visible for one frame.
struct KeyState {
  bool held = false;
  bool down = false;  // went down in the frame under way (or the next one, between frames)
  bool up = false;
};

// A key press held for a time: released at the end of the first frame at or
// after `fromFrame` whose end reaches `releaseAt` in real time.
struct TimedRelease {
  KeyCode key;
  double releaseAt;
  // Compared with the clock's frameCount, so that even a hold of zero seconds is seen by one whole
  // frame.
  int fromFrame;
};

// A finger drawn from one point to another over frames.
struct Stroke {
  int fingerId = 0;  // no unit
  Vector2 from, to;  // pixels
};
struct Gesture {
  std::vector<Stroke> strokes;  // no unit
  bool mouse = false;  // no unit: the mouse and its left button go with the first stroke
  int frames = 1;  // no unit: frames to reach the end
  int done = 0;  // no unit: moves made so far
};

struct State {
  std::array<KeyState, kKeyCount> keys{};
  std::vector<Gesture> gestures;
  // Kept in call order, because a press and a release of the same key may both be waiting.
  std::vector<std::pair<KeyCode, bool>> pending;  // made during a frame: press (true) or release
  std::vector<TimedRelease> timed;
  Vector2 mouse, mouseAtFrameStart, scroll;
  std::vector<Touch> touches;
};

// Built on first use, so it is ready even when called during static initialisation.
State& S() {
  static State state;
  return state;
}

std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Indexed by KeyCode value and built once. The loops rely on the letters, the digits and F1 to F12
// each being consecutive in KeyCode.
const std::array<std::string, kKeyCount>& Names() {
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n{};
    n[0] = "None";
    for (int i = 0; i < 26; ++i) n[static_cast<size_t>(KeyCode::A) + static_cast<size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) n[static_cast<size_t>(KeyCode::Alpha0) + static_cast<size_t>(i)] = "Alpha" + std::to_string(i);
    const std::pair<KeyCode, const char*> named[] = {
        {KeyCode::Space, "Space"},         {KeyCode::Return, "Return"},         {KeyCode::Escape, "Escape"},
        {KeyCode::Tab, "Tab"},             {KeyCode::Backspace, "Backspace"},   {KeyCode::Delete, "Delete"},
        {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::UpArrow, "UpArrow"},     {KeyCode::DownArrow, "DownArrow"},   {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::RightArrow, "RightArrow"}, {KeyCode::Mouse0, "Mouse0"},       {KeyCode::Mouse1, "Mouse1"},
        {KeyCode::Mouse2, "Mouse2"}};
    for (auto& [key, name] : named) n[static_cast<size_t>(key)] = name;
    for (int i = 0; i < 12; ++i) n[static_cast<size_t>(KeyCode::F1) + static_cast<size_t>(i)] = "F" + std::to_string(i + 1);
    return n;
  }();
  return names;
}

// Does no range check; callers test Valid first or pass a code known to be good.
KeyState& Key(KeyCode key) { return S().keys[static_cast<size_t>(key)]; }

bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// Sets an edge only on a real change, so pressing a held key gives no second down. A press and
// release applied together leave held false with both down and up set, so a quick tap is still
// noticed.
void Apply(KeyCode key, bool press) {
  KeyState& k = Key(key);
  if (press && !k.held) {
    k.held = true;
    k.down = true;
  } else if (!press && k.held) {
    k.held = false;
    k.up = true;
  }
}

void PlayGestures();

// After each frame: that frame's edges end, what was done during it starts.
void EndOfFrame() {
  State& s = S();
  // Must come before the pending keys are applied, or their new edges would be wiped before a
  // frame could read them.
  for (KeyState& k : s.keys) k.down = k.up = false;
  std::vector<std::pair<KeyCode, bool>> pending;
  pending.swap(s.pending);
  for (auto& [key, press] : pending) Apply(key, press);

  const Engine& engine = Engine::Get();
  const int frame = engine.clock.frameCount;
  const double now = engine.clock.realtime;  // the start of the next frame
  std::erase_if(s.timed, [&](const TimedRelease& t) {
    // The small tolerance absorbs rounding in the summed frame times: a clock at 5.4999999 still
    // meets a release due at 5.5.
    if (frame < t.fromFrame || now + 1e-6 < t.releaseAt) return false;
    // Applied directly rather than through Change, which could queue it for the end of yet another
    // frame.
    Apply(t.key, false);
    return true;
  });

  s.mouseAtFrameStart = s.mouse;
  s.scroll = Vector2::zero();
  // An ended touch stays listed until here, so that readers get to see its Ended phase.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  // Comes last, as the steps above would reset its moves to Stationary with no delta, and the
  // mouse's starting point must be taken before the gesture moves it.
  PlayGestures();
}

// The frame hooks are added with the first change, so a program that never
// drives input pays nothing per frame.
void Hook() {
  static bool hooked = false;
  if (hooked) return;
  // Lives outside State, so Reset leaves it set and the hooks are not added a second time.
  hooked = true;
  Engine::Get().AddEndOfFramePhase(EndOfFrame);
  Engine::Get().AddResetHandler(Reset);
}

void Change(KeyCode key, bool press) {
  if (!Valid(key)) return;
  Hook();
  // Waiting until the frame ends keeps the key state constant throughout it, whatever order its
  // readers run in.
  if (Engine::Get().inFrame())
    S().pending.emplace_back(key, press);
  else
    Apply(key, press);
}

// Reports an unknown name only when what is given. The driving functions call ParseKey themselves
// and return false instead.
std::optional<KeyCode> Named(std::string_view name, const char* what) {
  std::optional<KeyCode> key = ParseKey(name);
  if (!key && what) Log::Error(std::string(what) + ": no key named '" + std::string(name) + "'");
  return key;
}

std::optional<KeyCode> MouseKey(int button) {
  if (button < 0 || button > 2) return std::nullopt;
  // Relies on Mouse0, Mouse1 and Mouse2 being consecutive.
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

// ---- names ----

std::optional<KeyCode> ParseKey(std::string_view name) {
  // Case and spaces are ignored, so "Left Shift" finds LeftShift. A single digit is short for the
  // Alpha key: "7" gives Alpha7.
  std::string n = Normalised(name);
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  const auto& names = Names();
  // Starts at 1 so that "None" does not parse as a key.
  for (size_t i = 1; i < kKeyCount; ++i)
    if (Normalised(names[i]) == n) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  size_t i = static_cast<size_t>(key);
  // The view points into the static table and stays valid; a code out of range gives an empty
  // view.
  return i < kKeyCount ? std::string_view(Names()[i]) : std::string_view();
}

// ---- reading ----

bool GetKey(KeyCode key) { return Valid(key) && Key(key).held; }
bool GetKeyDown(KeyCode key) { return Valid(key) && Key(key).down; }
bool GetKeyUp(KeyCode key) { return Valid(key) && Key(key).up; }
bool GetKey(std::string_view name) {
  auto key = Named(name, "Input.GetKey");
  return key && GetKey(*key);
}
bool GetKeyDown(std::string_view name) {
  auto key = Named(name, "Input.GetKeyDown");
  return key && GetKeyDown(*key);
}
bool GetKeyUp(std::string_view name) {
  auto key = Named(name, "Input.GetKeyUp");
  return key && GetKeyUp(*key);
}
// Mouse buttons share the key array, so they count as well.
bool anyKey() {
  return std::any_of(S().keys.begin(), S().keys.end(), [](const KeyState& k) { return k.held; });
}
bool anyKeyDown() {
  return std::any_of(S().keys.begin(), S().keys.end(), [](const KeyState& k) { return k.down; });
}

bool GetMouseButton(int button) {
  auto key = MouseKey(button);
  return key && GetKey(*key);
}
bool GetMouseButtonDown(int button) {
  auto key = MouseKey(button);
  return key && GetKeyDown(*key);
}
bool GetMouseButtonUp(int button) {
  auto key = MouseKey(button);
  return key && GetKeyUp(*key);
}

Vector2 mousePosition() { return S().mouse; }
Vector2 mouseScrollDelta() { return S().scroll; }

float GetAxis(std::string_view axis) {
  // Mouse axes measure movement since the last EndOfFrame, so several moves within one frame add
  // up.
  const State& s = S();
  if (axis == "Mouse X") return (s.mouse.x - s.mouseAtFrameStart.x) * kMouseAxisScale;
  if (axis == "Mouse Y") return (s.mouse.y - s.mouseAtFrameStart.y) * kMouseAxisScale;
  if (axis == "Mouse ScrollWheel") return s.scroll.y * kMouseAxisScale;
  Log::Error("Input.GetAxis: no axis named '" + std::string(axis) + "'");
  return 0;
}
float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }

int touchCount() { return static_cast<int>(S().touches.size()); }
// Refers to the live list: a later TouchDown, SetTouches or Reset changes what the caller is
// looking at.
const std::vector<Touch>& touches() { return S().touches; }
// The index is a place in the list, not a finger id; places shift when ended touches are removed.
Touch GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: no touch " + std::to_string(index) + " (" + std::to_string(touchCount()) + " down)");
    return Touch{};
  }
  return S().touches[static_cast<size_t>(index)];
}

// ---- driving ----

void PressKey(KeyCode key) { Change(key, true); }
void ReleaseKey(KeyCode key) { Change(key, false); }
bool PressKey(std::string_view name) {
  auto key = ParseKey(name);
  if (key) PressKey(*key);
  return key.has_value();
}
bool ReleaseKey(std::string_view name) {
  auto key = ParseKey(name);
  if (key) ReleaseKey(*key);
  return key.has_value();
}

void HoldKey(KeyCode key, double seconds) {
  if (!Valid(key)) return;
  PressKey(key);
  const Engine& engine = Engine::Get();
  // Between frames and during one alike, the clock's real time is the start
  // of the frame that first sees the press.
  std::erase_if(S().timed, [&](const TimedRelease& t) { return t.key == key; });
  // A second hold replaces the key's earlier deadline. Called at frame 10 and time 5.0 for 0.5
  // seconds, it releases at the end of the first frame from 11 on where the clock reaches 5.5.
  S().timed.push_back({key, engine.clock.realtime + std::max(seconds, 0.0), engine.clock.frameCount + 1});
}

void PressMouseButton(int button) {
  if (auto key = MouseKey(button)) PressKey(*key);
}
void ReleaseMouseButton(int button) {
  if (auto key = MouseKey(button)) ReleaseKey(*key);
}

void SetMousePosition(Vector2 position) {
  Hook();
  S().mouse = position;
}
void MoveMouse(Vector2 delta) { SetMousePosition(S().mouse + delta); }
void Scroll(Vector2 delta) {
  Hook();
  S().scroll += delta;
}

void TouchDown(int fingerId, Vector2 position) {
  Hook();
  auto& list = S().touches;
  auto it = std::find_if(list.begin(), list.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  Touch touch{fingerId, position, Vector2::zero(), TouchPhase::Began, 1};
  // A finger already listed starts afresh in its old place, so an id appears once.
  if (it != list.end())
    *it = touch;
  else
    list.push_back(touch);
}

void MoveTouch(int fingerId, Vector2 position) {
  for (Touch& t : S().touches) {
    if (t.fingerId != fingerId || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    // Added up rather than overwritten, so that two moves in one frame report their total.
    t.deltaPosition += position - t.position;
    t.position = position;
    // A touch that moves in its first frame stays Began; otherwise readers would miss its start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  }
}

void TouchUp(int fingerId) {
  for (Touch& t : S().touches)
    if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
}

void SetTouches(std::vector<Touch> list) {
  Hook();
  S().touches = std::move(list);
}

namespace {
// Skips listed touches, ended ones included: reusing such an id would let TouchDown overwrite the
// touch before its end was seen. The ids in taken cover running gestures whose touches may no
// longer be listed.
int FreeFingerId(const std::vector<int>& taken) {
  for (int id = 0;; ++id) {
    bool used = std::find(taken.begin(), taken.end(), id) != taken.end();
    for (const Touch& t : S().touches) used = used || t.fingerId == id;
    if (!used) return id;
  }
}

// Puts the fingers down at once; the moves follow from PlayGestures. A mouse gesture needs at
// least one stroke, since the cursor follows the first.
void Start(Gesture gesture) {
  Hook();
  std::vector<int> taken;
  for (const Gesture& g : S().gestures)
    for (const Stroke& s : g.strokes) taken.push_back(s.fingerId);
  for (Stroke& stroke : gesture.strokes) {
    stroke.fingerId = FreeFingerId(taken);
    taken.push_back(stroke.fingerId);
    TouchDown(stroke.fingerId, stroke.from);
  }
  if (gesture.mouse) {
    SetMousePosition(gesture.strokes.front().from);
    PressMouseButton(0);
  }
  // With 0 frames, the first PlayGestures would lift the fingers without moving them.
  gesture.frames = std::max(gesture.frames, 1);
  S().gestures.push_back(std::move(gesture));
}

// After a frame's touches have settled: each gesture's next move, or its
// fingers lifted once the last move has been seen.
void PlayGestures() {
  State& s = S();
  std::erase_if(s.gestures, [](Gesture& g) {
    ++g.done;
    // With 4 frames, the first four calls move to 25, 50, 75 and 100 percent of the way and the
    // fifth lifts. The end point is thus shown for a frame before the release.
    if (g.done > g.frames) {
      for (const Stroke& stroke : g.strokes) TouchUp(stroke.fingerId);
      // The pending keys were already applied in this EndOfFrame, so the release is made directly
      // and its up edge shows in the coming frame.
      if (g.mouse) Apply(KeyCode::Mouse0, false);
      return true;
    }
    const float t = static_cast<float>(g.done) / static_cast<float>(g.frames);
    for (const Stroke& stroke : g.strokes) MoveTouch(stroke.fingerId, Vector2::Lerp(stroke.from, stroke.to, t));
    if (g.mouse) S().mouse = Vector2::Lerp(g.strokes.front().from, g.strokes.front().to, t);
    return false;
  });
}
}  // namespace

void Drag(Vector2 from, Vector2 to, int frames) {
  Gesture g;
  g.strokes = {Stroke{0, from, to}};
  g.mouse = true;
  g.frames = frames;
  Start(std::move(g));
}

// The fingers lie on a horizontal line around centre. Going from 100 to 40 around x = 200, they
// start at 150 and 250 and finish at 180 and 220. The mouse is not involved.
void Pinch(Vector2 centre, float fromDistance, float toDistance, int frames) {
  Gesture g;
  const Vector2 from{fromDistance / 2, 0}, to{toDistance / 2, 0};
  g.strokes = {Stroke{0, centre - from, centre - to}, Stroke{0, centre + from, centre + to}};
  g.frames = frames;
  Start(std::move(g));
}

// Drops to 0 as soon as the last fingers are lifted, one frame before their Ended touches leave
// the list.
int gesturesUnderWay() { return static_cast<int>(S().gestures.size()); }

// Also discards waiting keys, timed releases and running gestures, and no up edge is raised for
// keys that were held.
void Reset() { S() = State{}; }

}  // namespace engine::Input
