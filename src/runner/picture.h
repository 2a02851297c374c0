#pragma once
// The picture of a run (--picture): an SVG drawing of the scene from above
// at the end of the run, world x to the right and world z up the page.
// Every track section's curve is one <path class="section ...">, switch
// routes in their own colours (the current route solid, the others
// dashed), buffer stops as bars, every rail vehicle one
// <polygon class="vehicle ..."> oriented along its body and labelled with
// its name, the path each locomotive travelled (sampled every half second)
// and markers with the time of every coupling, uncoupling and derailment
// (with its reason), then a legend.
//
// The picture reads the scene through the registered fields only, as a
// report does, and hears of derailments from the log, so it changes
// nothing in the run.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace engine {
struct FieldInfo;
struct TypeInfo;
class LogSink;
}  // namespace engine

namespace engine::runner {

class Picture {
 public:
  static constexpr double kTrailEvery = 0.5;  // s between the points of a locomotive's path

  explicit Picture(std::string file);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // After the scene loads: the first points and the couplers' states.
  void Start();
  // After each frame; `now` is s of the run at its end.
  void AfterFrame(double now);
  // Draws the scene as it is now and writes the file; false when it cannot.
  bool Write();
  // The drawing as Write would write it.
  std::string Svg() const;

  struct Mark {
    enum Kind { Coupling, Uncoupling, Derailment } kind;  // no unit
    double time;                                          // s of the run
    Vector3 at;                                           // m, world
    std::string reason;                                   // why a derailment happened; no unit
    std::string vehicles;                                 // the derailed vehicles, comma-separated; no unit
  };
  const std::vector<Mark>& marks() const { return marks_; }

 private:
  struct Trail {
    Ref<GameObject> vehicle;      // no unit
    std::string name;             // no unit
    std::vector<Vector3> points;  // m, world, one per sample
  };
  struct CouplerState {
    Ref<Component> coupler;  // no unit
    bool coupled = false;    // no unit: it had a partner at the last look
  };
  class Sink;

  void SampleTrails();
  void PollCouplers(double now, bool report);
  void PollDerailers(double now);
  bool Derailed(const Component* derailer) const;

  std::string file_;                                             // as named by --picture; no unit
  const TypeInfo* vehicleType_ = nullptr;                        // no unit: each absent when the program lacks it
  const TypeInfo* couplerType_ = nullptr;                        // no unit
  const TypeInfo* derailerType_ = nullptr;                       // no unit
  const FieldInfo* motorField_ = nullptr;                        // no unit
  const FieldInfo* partnerField_ = nullptr;                      // no unit
  const FieldInfo* derailedField_ = nullptr;                     // no unit
  std::vector<Trail> trails_;                                    // no unit
  std::unordered_map<const Component*, CouplerState> couplers_;  // no unit
  std::vector<Ref<Component>> derailed_;                         // derailers seen derailed; no unit
  std::vector<Mark> marks_;                                      // in time order; no unit
  std::shared_ptr<Sink> sink_;                                   // the log lines the picture listens for; no unit
  long long trailSamples_ = 0;    // no unit: the next sample is due at trailSamples_ x kTrailEvery s
  size_t couplerCount_ = 0;  // no unit: live and freed couplers at the last coupler poll
  uint64_t destructions_ = 0;     // no unit: Object::destructionCount() at the last coupler poll
  double lastDerailment_ = -1e9;  // s of the run
  Vector3 lastDerailmentAt_;      // m, world
};

}  // namespace engine::runner
