#pragma once
// The CSV trace of a run (--trace): one row per traced object and sample
// time with the run's time, the object's label, its world position and the
// traced fields. Rows are formatted into one buffer that is handed to the
// atomic writer whenever it fills, and each object's label and field
// look-ups are kept from its first row, so a row of numbers and flags costs
// no allocation (a text or list field's value is copied out as it is read).
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/store/files.h"

namespace engine {
struct FieldInfo;
struct TypeInfo;
}  // namespace engine

namespace engine::runner {

// The component type traced when no objects are named: every rail vehicle.
inline constexpr const char* kTracedVehicleType = "Ostrevan.Kestrune.SplineRailwayVehicle";

class Tracer {
 public:
  // `objects` as scripts name them; empty for every rail vehicle.
  Tracer(std::string file, std::vector<std::string> fields, double every, std::vector<std::string> objects);

  // After the scene loads: finds the named objects and checks that some
  // traced object (or the rail vehicle type) has each field, then opens the
  // file and writes the header. The message on failure (nothing written).
  std::string Start();
  // Writes the rows that are due at `now` s of the run.
  void Sample(double now);
  // Writes the rest and replaces the file; false when it cannot.
  bool Finish();

 private:
  struct Traced {
    Ref<GameObject> object;                // no unit
    std::string label;                     // the object's label, ready for a CSV cell; no unit
    std::vector<Ref<Component>> owners;    // per traced field, the component that has it, or absent; no unit
    std::vector<const FieldInfo*> fields;  // per traced field, its registration, or null; no unit
  };
  Traced& Entry(GameObject* go);
  void WriteRow(const Traced& t, double now);
  void Flush();

  std::string file_;                                     // as named by --trace; no unit
  std::vector<std::string> fieldNames_;                  // no unit
  double every_;                                         // s between an object's rows
  std::vector<std::string> objectNames_;                 // no unit
  std::vector<Ref<GameObject>> named_;                   // the named objects, found at start; no unit
  const TypeInfo* vehicleType_ = nullptr;                // traced type when no objects are named; no unit
  std::vector<Traced> entries_;                          // every object traced so far; no unit
  std::unordered_map<const GameObject*, size_t> index_;  // object to its entry in entries_; no unit
  long long taken_ = 0;                                  // samples taken; the next is due at taken_ x every_ s; no unit
  std::string buffer_;                                   // rows not yet handed to the writer; no unit
  Files::AtomicFileWriter writer_;                       // no unit
  bool failed_ = false;                                  // an append failed; no unit
};

}  // namespace engine::runner
