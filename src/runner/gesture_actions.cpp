// The player's hands on the screen and keyboard in runner scripts, over
// several frames: a drag, a pinch, the mouse wheel and keys held together.
//   {"at": 2, "drag": [x0, y0, x1, y1], "frames": 10}
//   {"at": 3, "pinch": [x, y, fromDistance, toDistance], "frames": 10}
//   {"at": 4, "wheel": 2}  or  {"at": 4, "wheel": [x, y]}
//   {"at": 5, "keys": ["W", "E"], "hold": 1.5}
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "runner/actions.h"
#include "runner/quote.h"

namespace engine::runner {
namespace {

// `count` finite numbers, as a list; throws naming what they stand for.
std::vector<float> Numbers(const Action& a, const std::string& key, size_t count, const char* meaning) {
  // The const lookup does not insert a missing key, so the caller must pass a key that the action
  // has.
  const auto& v = a.data[key];
  std::vector<float> out;
  if (v.is_array() && v.size() == count) {
    for (const auto& n : v) {
      // A bad element ends the loop early, so the size test below catches a wrong shape, a wrong
      // count and a wrong element alike: [1, "a", 3, 4] leaves one number, and 1 is not 4.
      if (!n.is_number() || !std::isfinite(n.get<double>())) break;
      out.push_back(n.get<float>());
    }
  }
  if (out.size() != count)
    throw ActionError("\"" + key + "\" must be " + std::to_string(count) + " numbers (" + meaning + "), got " +
                      v.dump());
  return out;
}

int Frames(const Action& a) {
  if (!a.data.contains("frames")) return 10;
  const auto& f = a.data["frames"];
  // The integer test comes first, so 10.0, which JSON holds as a float, is refused rather than
  // converted. The upper bound also makes the cast to int below lossless.
  if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 100000)
    throw ActionError("\"frames\" must be a whole number from 1 to 100000, got " + f.dump());
  return static_cast<int>(f.get<long long>());
}

// Makes the same reads as RunDrag and drops the results; a bad value shows as the ActionError they
// throw.
void CheckDrag(const Action& a) {
  Numbers(a, "drag", 4, "x0, y0, x1, y1 in pixels");
  Frames(a);
}
void RunDrag(const Action& a) {
  const std::vector<float> p = Numbers(a, "drag", 4, "x0, y0, x1, y1 in pixels");
  Input::Drag({p[0], p[1]}, {p[2], p[3]}, Frames(a));
}

void CheckPinch(const Action& a) {
  const std::vector<float> p = Numbers(a, "pinch", 4, "x, y, the fingers' distance at first and at the end, in pixels");
  // RunPinch does not repeat this test, so it relies on CheckPinch having passed.
  if (p[2] < 0 || p[3] < 0) throw ActionError("a pinch's distances must be 0 or more, got " + a.data["pinch"].dump());
  Frames(a);
}
void RunPinch(const Action& a) {
  const std::vector<float> p = Numbers(a, "pinch", 4, "x, y, the fingers' distance at first and at the end, in pixels");
  Input::Pinch({p[0], p[1]}, p[2], p[3], Frames(a));
}

Vector2 Wheel(const Action& a) {
  const auto& v = a.data["wheel"];
  // A lone number scrolls vertically: 2 gives (0, 2), while [1, 2] gives (1, 2). Anything else
  // falls through to Numbers, which throws unless it is a list of two.
  if (v.is_number() && std::isfinite(v.get<double>())) return {0, v.get<float>()};
  const std::vector<float> p = Numbers(a, "wheel", 2, "x, y; or one number, the y");
  return {p[0], p[1]};
}
void CheckWheel(const Action& a) { Wheel(a); }
void RunWheel(const Action& a) { Input::Scroll(Wheel(a)); }

std::vector<KeyCode> Keys(const Action& a) {
  const auto& v = a.data["keys"];
  if (!v.is_array() || v.empty()) throw ActionError("\"keys\" must be a list of key names, got " + v.dump());
  std::vector<KeyCode> keys;
  for (const auto& k : v) {
    if (!k.is_string()) throw ActionError("\"keys\" must be a list of key names, got " + v.dump());
    auto key = Input::ParseKey(k.get_ref<const std::string&>());
    if (!key) throw ActionError("no key named " + Quote(k.get_ref<const std::string&>()));
    keys.push_back(*key);
  }
  return keys;
}
double HoldSeconds(const Action& a) {
  if (!a.data.contains("hold")) return 0;
  const auto& h = a.data["hold"];
  // Written as !(x >= 0) so that a NaN is refused along with negative numbers.
  if (!h.is_number() || !(h.get<double>() >= 0) || !std::isfinite(h.get<double>()))
    throw ActionError("\"hold\" must be 0 or more seconds, got " + h.dump());
  return h.get<double>();
}
void CheckKeys(const Action& a) {
  Keys(a);
  HoldSeconds(a);
}
void RunKeys(const Action& a) {
  // Keys parses the whole list before the first HoldKey, so one unknown name throws with no key
  // held yet. ["W", "E"] with a hold of 1.5 makes two calls of 1.5 s each.
  for (KeyCode key : Keys(a)) Input::HoldKey(key, HoldSeconds(a));
}

// Initialising this constant runs the lambda, which registers the four actions; its value is not
// read.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterAction("drag", {{}, {"frames"}, CheckDrag, RunDrag});
  RegisterAction("pinch", {{}, {"frames"}, CheckPinch, RunPinch});
  RegisterAction("wheel", {{}, {}, CheckWheel, RunWheel});
  RegisterAction("keys", {{}, {"hold"}, CheckKeys, RunKeys});
  return true;
}();

}  // namespace
}  // namespace engine::runner
