/*
 * Draws a run as an SVG map seen from above, with the track, the vehicles where they stand at the
 * end, the paths of motor vehicles and marks for couplings, uncouplings and derailments. Start
 * looks up the types and records the opening state, AfterFrame compares the scene with that state
 * and adds to trails_ and marks_, and Write renders both together with the live scene. The scene
 * must therefore still be loaded when Write is called. Game data is read by field name as JSON,
 * and a type or field that is not registered leaves its part of the picture out or at a default.
 */
#include "runner/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_info.h"
#include "platform/data/scene.h"
#include "platform/spline/spline.h"
#include "platform/store/files.h"
#include "platform/text/format.h"
#include "runner/command_line.h"
#include "runner/object_lookup.h"

namespace engine::runner {

namespace {

// The game's types, by the names scene data gives them: the picture reads
// them through their registered fields and needs none of their headers.
constexpr const char* kVehicleType = "Ostrevan.Kestrune.SplineRailwayVehicle";
constexpr const char* kCouplerType = "Ostrevan.Kestrune.SplineCoupler";
constexpr const char* kDerailerType = "Ostrevan.Kestrune.SplineTrainDerailer";
constexpr const char* kBufferType = "Ostrevan.Kestrune.SplineRailwayBuffer";
constexpr const char* kSwitchType = "Ostrevan.Kestrune.SplineRailSwitch";

// Markers of one kind closer than this in one look are the two halves of
// one coupling.
constexpr float kSameMarkDistance = 8;  // m
// The wreck leaving its train parts couplers; those are not uncouplings.
constexpr double kWreckTime = 1;       // s
constexpr float kWreckDistance = 100;  // m

// Caps the size of a path: 1000 m of travel adds at most 2000 points after the first.
constexpr float kTrailStep = 0.5f;      // m a locomotive moves before its path gets a point
constexpr float kVehicleWidth = 3;      // m, drawn
constexpr float kMinVehicleLength = 6;  // m, drawn when the data gives none
constexpr double kMapSize = 1400;       // px, the longer side of the map
constexpr double kMargin = 60;          // px round the map
constexpr double kLegendWidth = 300;    // px
constexpr double kFont = 13;            // px

// A null type gives a null field, which Read turns into JSON null, so lookups can be chained
// without a test at each step.
const FieldInfo* FieldOf(const TypeInfo* type, const char* name) { return type ? type->FindField(name) : nullptr; }

// Callers test the JSON type before converting, because get on a null value throws. A missing
// field thus reads as "not set".
nlohmann::json Read(const Component* c, const FieldInfo* f) {
  return f ? f->write(static_cast<const void*>(c)) : nlohmann::json();
}

// Searches the type for the name on each call. The polling code uses the fields cached by Start
// instead; this form serves Svg.
nlohmann::json Read(const Component* c, const char* name) { return Read(c, c->GetType().FindField(name)); }

// The object a reference value names ({"ref": path}), or null.
GameObject* Referred(const nlohmann::json& v) {
  if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) return nullptr;
  return FindObject(v["ref"].get<std::string>());
}

// IsA also accepts a component whose type derives from `type`.
Component* FindOn(GameObject* go, const TypeInfo* type) {
  if (!go || !type) return nullptr;
  for (auto& c : go->components())
    if (c->GetType().IsA(*type)) return c.get();
  return nullptr;
}

// The component of `type` on `go` or the nearest object above it.
Component* FindAbove(GameObject* go, const TypeInfo* type) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (Component* c = FindOn(t->gameObject(), type)) return c;
  return nullptr;
}

// Copies the instance list without its null entries. The pointers are plain ones, good only while
// nothing is destroyed, so take the list anew for each use.
std::vector<Component*> Live(const TypeInfo* type) {
  std::vector<Component*> out;
  if (!type) return out;
  for (Component* c : type->instances)
    if (c) out.push_back(c);
  return out;
}

// Works in one pass over the characters, so the ampersand of an entity just written is not escaped
// again. Single quotes pass unchanged, hence attributes holding such text must use double quotes.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One decimal is a tenth of a pixel when used for page positions: 12.34 gives "12.3".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string Seconds(double t) { return text::Format(t, "0.#") + " s"; }

// World metres to page pixels: x to the right, z up.
struct View {
  double minX = 0, maxZ = 0, scale = 1;  // m, m, px per m
  // With minX 100, maxZ 50 and scale 2, the point x 110, z 40 lands at 80, 80. Z is subtracted
  // because page y grows downwards.
  double X(float x) const { return kMargin + (x - minX) * scale; }
  double Y(float z) const { return kMargin + (maxZ - z) * scale; }
};

// Labels are put where they overlap the fewest already placed.
class Labels {
 public:
  struct Box {
    double x0, y0, x1, y1;  // px
  };
  // Labels stay inside the map's part of the page, `width` by `height` px.
  Labels(double width, double height) : width_(width), height_(height) {}
  // The text's box at the first offset from (x, y) that is free, or the
  // one that overlaps least.
  Box Place(double x, double y, const std::string& text, double size) {
    // The width is an estimate from the byte count, with no font measured: "Halt" at 13 px is
    // taken as 0.56 * 13 * 4, about 29 px. Text outside ASCII gets a wider box than its letters
    // need.
    const double w = 0.56 * size * static_cast<double>(text.size()), h = size;
    // The order is the preference, since the first free place wins: close to the point before far,
    // right before left. The y offset is that of the box's bottom edge.
    static const double kOffsets[][2] = {{8, -6},   {8, 16},  {-8, -6},  {-8, 16}, {8, -22},  {8, 32},
                                         {-8, -22}, {-8, 32}, {8, -38},  {8, 48},  {-8, -38}, {-8, 48},
                                         {8, -54},  {8, 64},  {-8, -54}, {-8, 64}};
    Box best{};
    double bestOverlap = 1e300;
    for (auto& o : kOffsets) {
      // A negative x offset puts the whole box left of the point: at x 100 with a width of 30,
      // offset -8 gives 62 to 92.
      Box b{o[0] >= 0 ? x + o[0] : x + o[0] - w, y + o[1] - h, 0, 0};
      b.x1 = b.x0 + w;
      b.y1 = b.y0 + h;
      // Off the page counts as overlapping everything.
      double overlap = b.x0 < 2 || b.y0 < 2 || b.x1 > width_ - 2 || b.y1 > height_ - 2 ? 1e200 : 0;
      // Adds the shared area with each placed box; the clamps at 0 keep boxes that are apart from
      // adding anything. Boxes 0..30 by 0..13 and 20..50 by 5..18 share 10 * 8 = 80.
      for (const Box& p : placed_)
        overlap += std::max(0.0, std::min(b.x1, p.x1) - std::max(b.x0, p.x0)) *
                   std::max(0.0, std::min(b.y1, p.y1) - std::max(b.y0, p.y0));
      // The strict comparison keeps the earlier offset on a tie. Even a place off the page, at
      // 1e200, beats the starting 1e300, so some box is chosen for any finite position.
      if (overlap < bestOverlap) {
        bestOverlap = overlap;
        best = b;
      }
      if (overlap == 0) break;
    }
    // Recorded even when it overlaps, so that later labels keep off it. The order of the calls is
    // therefore the order of priority.
    placed_.push_back(best);
    return best;
  }
  // Space that labels keep off, such as a marker.
  void Block(double x, double y, double r) { placed_.push_back({x - r, y - r, x + r, y + r}); }

 private:
  double width_, height_;    // px
  std::vector<Box> placed_;  // no unit
};

std::string TextAt(const Labels::Box& b, const std::string& text, const char* cls, double size) {
  return "<text class=\"" + std::string(cls) + "\" x=\"" + Num(b.x0) + "\" y=\"" + Num(b.y1 - 2) + "\" font-size=\"" +
         Num(size) + "\">" + Escape(text) + "</text>\n";
}

std::string LeaderTo(const Labels::Box& b, double x, double y) {
  // Clamping the point into the box gives the box's nearest spot. A label at the first offset (8,
  // -6) is 10 px away and gets no line; one at (8, -22) is about 23 px away and gets one.
  const double lx = std::clamp(x, b.x0, b.x1), ly = std::clamp(y, b.y0, b.y1);
  if (std::hypot(lx - x, ly - y) < 12) return "";
  return "<line class=\"leader\" x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(lx) + "\" y2=\"" + Num(ly) +
         "\"/>\n";
}

}  // namespace

// Hears the derailment lines, whose reason no field holds, and the
// coupling lines, after which the couplers are looked at again.
class Picture::Sink : public LogSink {
 public:
  void Write(const LogEntry& entry) override {
    // A derailment line has the vehicle's name in front, so its phrase is sought anywhere. A
    // coupling line must begin with its phrase, which is what rfind from position 0 tests.
    const std::string& m = entry.message;
    if (m.find(" Derailed By ") != std::string::npos)
      derailLines.push_back(m);
    else if (m.rfind("Train Coupling", 0) == 0)
      coupled = true;
  }
  std::vector<std::string> derailLines;  // no unit: since the last look
  bool coupled = false;                  // no unit: a coupling was logged since the last look
};

// The sink is made here but joins the log only in Start, so earlier lines are not heard.
Picture::Picture(std::string file) : file_(std::move(file)), sink_(std::make_shared<Sink>()) {}

Picture::~Picture() { Log::RemoveSink(sink_); }

void Picture::Start() {
  // Any of these may be null when the type or field is not registered; each user tests for that.
  vehicleType_ = TypeRegistry::Find(kVehicleType);
  couplerType_ = TypeRegistry::Find(kCouplerType);
  derailerType_ = TypeRegistry::Find(kDerailerType);
  motorField_ = FieldOf(vehicleType_, "motor");
  partnerField_ = FieldOf(couplerType_, "otherCoupler");
  derailedField_ = FieldOf(derailerType_, "Derailed");
  Log::AddSink(sink_);
  // Records which couplers are already joined, without marks: couplings the scene was loaded with
  // are not events of the run. The two counters below are read after it, so AfterFrame reacts to
  // later changes alone.
  PollCouplers(0, false);
  SampleTrails();
  destructions_ = Object::destructionCount();
  couplerCount_ = couplerType_ ? couplerType_->instances.size() : 0;
}

void Picture::SampleTrails() {
  // Counted before the early return, because AfterFrame derives the next due time from it. Without
  // this a scene with no vehicle type would be due on every later frame.
  ++trailSamples_;
  if (!vehicleType_ || !motorField_) return;
  for (Component* c : vehicleType_->instances) {
    if (!c || !Read(c, motorField_).is_boolean() || !Read(c, motorField_).get<bool>()) continue;
    GameObject* go = c->gameObject();
    auto it = std::find_if(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.vehicle.get() == go; });
    if (it == trails_.end()) {
      trails_.push_back({Ref<GameObject>(go), ObjectLabel(go), {}});
      // push_back may move the elements, so the iterator is taken anew.
      it = trails_.end() - 1;
    }
    // A standing train adds nothing to its path.
    const Vector3 p = go->transform()->position();
    // Measured from the last point kept, not from the last sample, so a crawling train still gets
    // points: at 0.1 m a sample, about every fifth one adds a point.
    if (it->points.empty() || Vector3::Distance(it->points.back(), p) >= kTrailStep) it->points.push_back(p);
  }
}

// Compares each coupler's partner field with the state remembered in couplers_ and turns a change
// into a mark. With `report` false the state is updated and nothing is marked.
void Picture::PollCouplers(double now, bool report) {
  if (!couplerType_ || !partnerField_) return;
  std::vector<Mark> found;
  for (Component* c : couplerType_->instances) {
    if (!c) continue;
    const bool coupled = !Read(c, partnerField_).is_null();
    // The map is keyed by address. An entry made just now only stores the state, so a coupler seen
    // for the first time gives no mark even if it is already joined.
    auto [it, fresh] = couplers_.try_emplace(c, CouplerState{Ref<Component>(c), coupled});
    if (!fresh && it->second.coupler.get() != c) {
      // A new coupler where a freed one was.
      it->second = CouplerState{Ref<Component>(c), coupled};
      continue;
    }
    if (fresh || it->second.coupled == coupled) continue;
    // Stored before the tests that may skip the mark, so that a change passed over now is not
    // taken for a new one at the next poll.
    it->second.coupled = coupled;
    if (!report) continue;
    const Vector3 at = c->transform()->position();
    // After a derailment at 12.0 s, a coupler that opens at 12.8 s and 40 m away is passed over.
    // One that opens at 13.5 s is marked, unless a derailer on its object or above it reads as
    // derailed.
    if (!coupled &&
        (Derailed(FindAbove(c->gameObject(), derailerType_)) ||
         (now - lastDerailment_ <= kWreckTime && Vector3::Distance(at, lastDerailmentAt_) <= kWreckDistance)))
      continue;
    const Mark::Kind kind = coupled ? Mark::Coupling : Mark::Uncoupling;
    // Both couplers of a pair change in the same poll, so the second finds the first one's mark
    // close by. Only this poll's marks are compared; a later coupling at the same place gets its
    // own.
    bool same = std::any_of(found.begin(), found.end(), [&](const Mark& m) {
      return m.kind == kind && Vector3::Distance(m.at, at) <= kSameMarkDistance;
    });
    if (!same) found.push_back({kind, now, at, "", ""});
  }
  marks_.insert(marks_.end(), found.begin(), found.end());
}

// A missing derailer, a missing field or a value that is not a boolean all count as not derailed.
bool Picture::Derailed(const Component* derailer) const {
  if (!derailer || !derailedField_) return false;
  const nlohmann::json d = Read(derailer, derailedField_);
  return d.is_boolean() && d.get<bool>();
}

void Picture::PollDerailers(double now) {
  if (!derailerType_ || !derailedField_) return;
  for (Component* c : derailerType_->instances) {
    if (!c) continue;
    if (!Derailed(c)) continue;
    // derailed_ is not emptied here, so a derailer gives at most one entry, even if its field goes
    // back to false and then true again.
    if (std::any_of(derailed_.begin(), derailed_.end(), [&](const Ref<Component>& r) { return r.get() == c; }))
      continue;
    derailed_.emplace_back(c);
    // The line that tells why begins with the vehicle's name.
    std::string reason = "no reason logged";
    const std::string& name = c->gameObject()->name();
    for (const std::string& line : sink_->derailLines)
      if (line.rfind(name, 0) == 0 || reason == "no reason logged") {
        // 13 is the length of " Derailed By ", so "Railcar Derailed By Speed" gives "Speed". The
        // first line heard serves as a fallback; a line that begins with this vehicle's name
        // replaces it and ends the search.
        reason = line.substr(line.find(" Derailed By ") + 13);
        if (line.rfind(name, 0) == 0) break;
      }
    const std::string vehicle = ObjectLabel(c->gameObject());
    // Set for every newly derailed vehicle, including one merged into an earlier mark, so the time
    // and distance that PollCouplers tests follow the latest one.
    lastDerailment_ = now;
    lastDerailmentAt_ = c->transform()->position();
    // A train that leaves the track together is one mark.
    auto same = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) {
      return m.kind == Mark::Derailment && now - m.time <= kWreckTime && m.reason == reason &&
             Vector3::Distance(m.at, lastDerailmentAt_) <= kWreckDistance;
    });
    if (same != marks_.end())
      same->vehicles += ", " + vehicle;
    else
      marks_.push_back({Mark::Derailment, now, lastDerailmentAt_, reason, vehicle});
  }
  // Cleared after the loop, so that several vehicles derailing in one frame can share the lines,
  // and an old line does not explain a later derailment.
  sink_->derailLines.clear();
}

void Picture::AfterFrame(double now) {
  // Must come before PollCouplers, which needs this frame's derailments to tell a wreck's parting
  // couplers from real uncouplings.
  PollDerailers(now);
  // Couplers change partners rarely: they are looked at after a coupling
  // line, after anything is destroyed (an uncoupling removes its icon),
  // when couplers come or go and at every sample.
  // A coupler that joins (a spawned train) is looked at at once, so that
  // its first coupling is seen.
  const bool sample = IsDue(static_cast<double>(trailSamples_) * kTrailEvery, now);
  const size_t couplerCount = couplerType_ ? couplerType_->instances.size() : 0;
  if (sink_->coupled || Object::destructionCount() != destructions_ || couplerCount != couplerCount_ || sample) {
    PollCouplers(now, true);
    sink_->coupled = false;
    destructions_ = Object::destructionCount();
    couplerCount_ = couplerCount;
  }
  if (sample) SampleTrails();
}

// The whole text is built in memory before the file is touched. Svg changes no member, so a second
// call draws the scene as it is by then.
bool Picture::Write() { return Files::WriteAllBytesAtomic(file_, Svg()); }

std::string Picture::Svg() const {
  struct Section {
    GameObject* object;
    std::vector<Vector3> points;
    const char* cls;
  };
  // Switch routes: the branch sections of every switch, the current one
  // apart.
  std::vector<std::pair<GameObject*, bool>> routes;
  for (Component* sw : Live(TypeRegistry::Find(kSwitchType))) {
    const nlohmann::json current = Read(sw, "currentCondition");
    const nlohmann::json conditions = Read(sw, "switchConditions");
    if (!conditions.is_array()) continue;
    for (size_t i = 0; i < conditions.size(); ++i) {
      GameObject* rail =
          conditions[i].is_object() && conditions[i].contains("rail") ? Referred(conditions[i]["rail"]) : nullptr;
      // A current value that is not an integer matches no index, and the switch then shows every
      // route as not set. With two conditions and a current value of 1, the rail of condition 0 is
      // "other" and that of condition 1 is "current".
      const bool isCurrent = current.is_number_integer() && current.get<long long>() == static_cast<long long>(i);
      if (rail) routes.emplace_back(rail, isCurrent);
    }
  }
  std::vector<Section> sections;
  for (SplineContainer* spline : FindObjectsOfType<SplineContainer>(true)) {
    Section s{spline->gameObject(), {}, "section"};
    std::string error;
    float length = 0;
    // A spline with too few knots, or whose length cannot be had, counts as 0 m and is still
    // sampled at the minimum of 8 steps.
    if (spline->knots.size() < 2 || !spline->TryCalculateLength(length, &error)) length = 0;
    // One step per 2 m, within bounds: 500 m gives 250 steps and 251 points, 5 m gives 8 steps and
    // 9 points.
    const int n = std::clamp(static_cast<int>(std::ceil(length / 2)), 8, 2000);
    if (!spline->knots.empty())
      for (int i = 0; i <= n; ++i) s.points.push_back(spline->EvaluatePosition(static_cast<float>(i) / n));
    // The loop runs to its end, so for a rail that several switches name, the last route decides
    // the class.
    for (auto& [rail, isCurrent] : routes)
      if (rail == s.object) s.cls = isCurrent ? "section route current" : "section route other";
    sections.push_back(std::move(s));
  }
  std::vector<Component*> vehicles = Live(TypeRegistry::Find(kVehicleType));
  std::vector<Component*> buffers = Live(TypeRegistry::Find(kBufferType));

  // The map's extent.
  float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
  auto grow = [&](Vector3 p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  };
  for (auto& s : sections)
    for (Vector3 p : s.points) grow(p);
  for (Component* v : vehicles) grow(v->transform()->position());
  for (Component* b : buffers) grow(b->transform()->position());
  for (auto& t : trails_)
    for (Vector3 p : t.points) grow(p);
  for (auto& m : marks_) grow(m.at);
  // Still the starting values, so nothing was added: the map then shrinks to the origin instead of
  // spanning 1e30.
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;
  // At least 1 m, so that a single point or a straight line does not lead to a division by zero
  // below.
  const double spanX = std::max(1.0, static_cast<double>(maxX - minX));
  const double spanZ = std::max(1.0, static_cast<double>(maxZ - minZ));
  View view;
  view.minX = minX;
  view.maxZ = maxZ;
  // Ground of 700 by 200 m gets 2 px per m and a map of 1400 by 400 px. A 10 m scene would get 140
  // px per m and is held to 20, so its map is just 200 px wide.
  view.scale = std::min(kMapSize / std::max(spanX, spanZ), 20.0);
  const double mapW = spanX * view.scale, mapH = spanZ * view.scale;
  const double width = mapW + 2 * kMargin + kLegendWidth, height = std::max(mapH + 2 * kMargin, 460.0);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" font-family=\"sans-serif\">\n";
  // The class names must match those written below. A derailed locomotive carries both classes at
  // equal weight, so the derailed rule has to come after the others for its colour to win.
  svg += R"(<style>
  .section { fill: none; stroke: #6b6b6b; stroke-width: 3; stroke-linecap: round; }
  .route.current { stroke: #1f6fd1; stroke-width: 4; }
  .route.other { stroke: #e8891c; stroke-width: 3; stroke-dasharray: 10 6; }
  .trail { fill: none; stroke: #19c2b5; stroke-width: 9; stroke-opacity: 0.35; stroke-linejoin: round; }
  .vehicle { stroke: #222; stroke-width: 1; }
  .locomotive { fill: #2f9e44; } .railcar { fill: #8c6bc8; } .derailed { fill: #d62728; }
  .buffer { stroke: #b00020; stroke-width: 6; stroke-linecap: square; }
  .coupling { fill: #2f9e44; } .uncoupling { fill: #e8891c; } .derailment { fill: #d62728; }
  .mark { stroke: #fff; stroke-width: 1.5; }
  .derail-x { fill: none; stroke: #d62728; stroke-width: 4; stroke-linecap: round; }
  .leader { stroke: #999; stroke-width: 0.8; }
  .label { fill: #111; } .section-label { fill: #777; font-style: italic; }
  .mark-label { fill: #333; } .derail-label { fill: #b00020; font-weight: bold; }
</style>
)";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Num(width) + "\" height=\"" + Num(height) + "\" fill=\"#fbfaf6\"/>\n";

  // The width leaves out the legend's column, so labels do not run into it.
  Labels labels(mapW + 2 * kMargin, height);
  // Gives path data such as "M60.0 80.0 L70.0 80.0", and an empty string for no points. It reads
  // `view`, which must be filled in by now.
  auto polyline = [&](const std::vector<Vector3>& points) {
    std::string d;
    for (size_t i = 0; i < points.size(); ++i)
      d += (i ? " L" : "M") + Num(view.X(points[i].x)) + " " + Num(view.Y(points[i].z));
    return d;
  };
  // The paths first, as a band under the track they ran on.
  svg += "<g id=\"trails\">\n";
  // SVG paints later elements over earlier ones, so the order of these groups is the stacking
  // order. A path of one point has no line to draw and is left out.
  for (auto& t : trails_)
    if (t.points.size() > 1)
      svg += "<path class=\"trail\" data-name=\"" + Escape(t.name) + "\" d=\"" + polyline(t.points) + "\"/>\n";
  svg += "</g>\n<g id=\"sections\">\n";
  for (auto& s : sections)
    svg += "<path class=\"" + std::string(s.cls) + "\" data-name=\"" + Escape(ObjectLabel(s.object)) + "\" d=\"" +
           polyline(s.points) + "\"/>\n";
  svg += "</g>\n<g id=\"buffers\">\n";
  for (Component* b : buffers) {
    const Transform* t = b->transform();
    Vector3 p = t->position(), r = t->right();
    // Drawn 5 m long along the object's right axis, which puts the line across its forward
    // direction.
    const Vector3 a = p + r * 2.5f, z = p - r * 2.5f;
    svg += "<line class=\"buffer\" data-name=\"" + Escape(ObjectLabel(b->gameObject())) + "\" x1=\"" +
           Num(view.X(a.x)) + "\" y1=\"" + Num(view.Y(a.z)) + "\" x2=\"" + Num(view.X(z.x)) + "\" y2=\"" +
           Num(view.Y(z.z)) + "\"/>\n";
    labels.Block(view.X(p.x), view.Y(p.z), 6);
  }
  svg += "</g>\n<g id=\"vehicles\">\n";
  // Filled only after the markers have been blocked, and written with the labels group so that the
  // names lie on top.
  std::string vehicleLabels;
  for (Component* v : vehicles) {
    const Transform* t = v->transform();
    const Vector3 p = t->position();
    Vector3 f = t->forward();
    f.y = 0;
    // With the height removed, a vehicle standing on end has almost no direction left; normalising
    // that would give noise, so the world's forward stands in.
    f = f.magnitude() > 1e-4f ? f.normalized() : Vector3::forward();
    // A quarter turn in the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    const Vector3 r{f.z, 0, -f.x};
    const nlohmann::json couplers = Read(v, "CouplersDistance"), bogies = Read(v, "bogieDistance");
    float length = couplers.is_number() ? couplers.get<float>() : 0;
    // The comparison is negated so that a NaN takes the fallback too. Without a usable coupler
    // distance, a bogie distance of 5 gives 2 * 5 + 4 = 14 m; without either, the minimum length
    // is used.
    if (!(length > 0) && bogies.is_number()) length = 2 * bogies.get<float>() + 4;
    if (!(length > 0)) length = kMinVehicleLength;
    const Vector3 front = f * (length / 2), side = r * (kVehicleWidth / 2);
    // Listed in order round the rectangle; in another order the polygon's sides would cross.
    const Vector3 corners[] = {p + front + side, p + front - side, p - front - side, p - front + side};
    std::string points;
    for (const Vector3& c : corners) points += Num(view.X(c.x)) + "," + Num(view.Y(c.z)) + " ";
    const nlohmann::json motor = Read(v, "motor");
    std::string cls = motor.is_boolean() && motor.get<bool>() ? "vehicle locomotive" : "vehicle railcar";
    if (Derailed(FindOn(v->gameObject(), derailerType_))) cls += " derailed";
    const std::string name = ObjectLabel(v->gameObject());
    points.pop_back();
    svg += "<polygon class=\"" + cls + "\" data-name=\"" + Escape(name) + "\" points=\"" + points + "\"/>\n";
    // Keeps labels off the middle of the vehicle, not its whole body: 14 m at 2 px per m blocks 7
    // px to each side.
    labels.Block(view.X(p.x), view.Y(p.z), std::max(3.0, length * view.scale / 4));
  }
  svg += "</g>\n<g id=\"marks\">\n";
  std::string markLabels;
  for (const Mark& m : marks_) {
    const double x = view.X(m.at.x), y = view.Y(m.at.z);
    // Indexed by the mark's kind, so the order here must follow the enumerators of Mark::Kind.
    static const char* kClass[] = {"coupling", "uncoupling", "derailment"};
    if (m.kind == Mark::Derailment) {
      svg += "<path class=\"derail-x\" data-time=\"" + text::General(m.time) + "\" d=\"M" + Num(x - 8) + " " +
             Num(y - 8) + " L" + Num(x + 8) + " " + Num(y + 8) + " M" + Num(x + 8) + " " + Num(y - 8) + " L" +
             Num(x - 8) + " " + Num(y + 8) + "\" stroke=\"#d62728\" stroke-width=\"4\"/>\n";
    } else {
      svg += "<circle class=\"mark " + std::string(kClass[m.kind]) + "\" data-time=\"" + text::General(m.time) +
             "\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"6\"/>\n";
    }
    // Every marker is blocked before the first label is placed, so a label is not put on a marker
    // that is drawn later.
    labels.Block(x, y, 9);
  }
  // Vehicle names first, then the marks' texts, each off what came before.
  for (Component* v : vehicles) {
    const Vector3 p = v->transform()->position();
    const std::string name = ObjectLabel(v->gameObject());
    const Labels::Box b = labels.Place(view.X(p.x), view.Y(p.z), name, kFont);
    vehicleLabels += LeaderTo(b, view.X(p.x), view.Y(p.z)) + TextAt(b, name, "label", kFont);
  }
  for (const Mark& m : marks_) {
    const double x = view.X(m.at.x), y = view.Y(m.at.z);
    std::string text = m.kind == Mark::Coupling ? "coupled " + Seconds(m.time)
                       : m.kind == Mark::Uncoupling
                           ? "uncoupled " + Seconds(m.time)
                           : "derailed " + Seconds(m.time) + ": " + m.reason + " (" + m.vehicles + ")";
    const double size = m.kind == Mark::Derailment ? kFont + 1 : kFont - 1;
    const Labels::Box b = labels.Place(x, y, text, size);
    markLabels += LeaderTo(b, x, y) + TextAt(b, text, m.kind == Mark::Derailment ? "derail-label" : "mark-label", size);
  }
  svg += "</g>\n<g id=\"labels\">\n" + vehicleLabels + markLabels;
  // Placed last, so these names give way to those of vehicles and marks. The middle point of the
  // sampled line stands for the section: of 251 points, the one at index 125.
  for (auto& s : sections) {
    if (s.points.empty()) continue;
    const Vector3 mid = s.points[s.points.size() / 2];
    const std::string name = s.object->name();
    const Labels::Box b = labels.Place(view.X(mid.x), view.Y(mid.z), name, kFont - 2);
    svg += TextAt(b, name, "section-label", kFont - 2);
  }
  svg += "</g>\n";

  if (sections.empty() && vehicles.empty())
    svg += "<text x=\"" + Num(kMargin) + "\" y=\"" + Num(kMargin + 20) +
           "\" font-size=\"14\" fill=\"#777\">no track and no rail vehicles in this scene</text>\n";

  // The legend, right of the map.
  const double lx = mapW + 2 * kMargin, ly = kMargin;
  svg += "<g id=\"legend\" transform=\"translate(" + Num(lx) + " " + Num(ly) + ")\">\n";
  svg += "<rect x=\"-12\" y=\"-24\" width=\"" + Num(kLegendWidth - 20) +
         "\" height=\"360\" fill=\"#fff\" stroke=\"#ccc\"/>\n";
  svg += "<text x=\"0\" y=\"0\" font-size=\"16\" font-weight=\"bold\">" + Escape(SceneManager::GetActiveScene().name) +
         " at " + Seconds(Engine::Get().clock.time) + "</text>\n";
  double row = 28;
  // Adds one legend line and moves `row` down, so the order of the calls is the order on the page.
  // `sample` goes in as raw SVG, while `text` is escaped.
  auto item = [&](const std::string& sample, const std::string& text) {
    svg += "<g transform=\"translate(0 " + Num(row) + ")\">" + sample + "<text x=\"44\" y=\"5\" font-size=\"13\">" +
           Escape(text) + "</text></g>\n";
    row += 24;
  };
  item(R"(<line class="section" x1="0" y1="0" x2="34" y2="0"/>)", "track section");
  item(R"(<line class="section route current" x1="0" y1="0" x2="34" y2="0"/>)", "switch route, current");
  item(R"(<line class="section route other" x1="0" y1="0" x2="34" y2="0"/>)", "switch route, not set");
  item(R"(<line class="buffer" x1="17" y1="-7" x2="17" y2="7"/>)", "buffer stop");
  item(R"(<rect class="vehicle locomotive" x="2" y="-5" width="30" height="10"/>)", "locomotive");
  item(R"(<rect class="vehicle railcar" x="2" y="-5" width="30" height="10"/>)", "railcar");
  item(R"(<rect class="vehicle derailed" x="2" y="-5" width="30" height="10"/>)", "derailed vehicle");
  item(R"(<line class="trail" x1="0" y1="0" x2="34" y2="0"/>)", "path a locomotive travelled");
  item(R"(<circle class="mark coupling" cx="17" cy="0" r="6"/>)", "coupling, with its time");
  item(R"(<circle class="mark uncoupling" cx="17" cy="0" r="6"/>)", "uncoupling, with its time");
  item(R"(<path class="derail-x" d="M11 -6 L23 6 M23 -6 L11 6"/>)", "derailment and reason");
  // A scale bar of a round length near 120 px.
  double bar = 1;
  // The steps must rise, since the last one that fits in 160 px stays. At 2 px per m, 50 m takes
  // 100 px and 100 m would take 200, so the bar is 50 m.
  for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0})
    if (step * view.scale <= 160) bar = step;
  row += 8;
  svg += "<g transform=\"translate(0 " + Num(row) + ")\"><line x1=\"0\" y1=\"0\" x2=\"" + Num(bar * view.scale) +
         "\" y2=\"0\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"0\" y=\"18\" font-size=\"13\">" +
         text::General(bar) + " m</text></g>\n";
  row += 38;
  svg += "<text x=\"0\" y=\"" + Num(row) +
         "\" font-size=\"12\" fill=\"#555\">seen from above: x to the right, z up</text>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace engine::runner
