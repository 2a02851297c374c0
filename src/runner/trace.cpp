/*
 * Samples objects at a fixed interval and writes them as CSV rows. Start settles which objects are
 * traced, checks the field names and only then opens the file and puts the header in the buffer.
 * Sample, called with the run's time, takes each object's cached entry from Entry and lets
 * WriteRow format it into the shared buffer, which Flush empties into the writer. Finish must come
 * last: it commits the file, or abandons it if an append failed.
 */
#include "runner/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_info.h"
#include "runner/command_line.h"
#include "runner/object_lookup.h"
#include "runner/quote.h"
#include "runner/seeing.h"

namespace engine::runner {

namespace {

// Rows are handed to the writer once this much is buffered; the buffer is
// reserved with room for a long row beyond it, so appending never grows it.
constexpr size_t kFlushAt = size_t{1} << 16;  // bytes
constexpr size_t kBufferRoom = kFlushAt * 2;  // bytes

void AppendChars(std::string& out, double v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  out.append(text, ec == std::errc() ? end : text);
}

// The float overload gives the shortest text that reads back as the same float: 0.1f becomes 0.1,
// where its value as a double would give 0.10000000149011612.
void AppendChars(std::string& out, float v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  out.append(text, ec == std::errc() ? end : text);
}

// A field's value as a cell: numbers in their shortest form (a float
// field's as the float reads), true/false, texts quoted as CSV quotes
// them, other values in their JSON text.
void AppendValue(std::string& out, const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      // A null leaves the cell empty.
      return;
    case nlohmann::json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: {
      char text[32];
      // Unsigned values have their own branch because those above the signed maximum would turn
      // negative in a long long.
      auto [end, ec] = v.is_number_unsigned() ? std::to_chars(text, text + sizeof text, v.get<unsigned long long>())
                                              : std::to_chars(text, text + sizeof text, v.get<long long>());
      out.append(text, ec == std::errc() ? end : text);
      return;
    }
    case nlohmann::json::value_t::number_float: {
      const double d = v.get<double>();
      const float f = static_cast<float>(d);
      // JSON holds floats as doubles. A value that survives the trip through float unchanged is
      // printed as a float; others keep their double digits.
      if (static_cast<double>(f) == d)
        AppendChars(out, f);
      else
        AppendChars(out, d);
      return;
    }
    case nlohmann::json::value_t::string:
      out += CsvCell(v.get_ref<const std::string&>());
      return;
    default:
      // Lists and objects arrive here. The replace handler substitutes invalid UTF-8, where the
      // default one would throw in the middle of a row.
      out += CsvCell(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

}  // namespace

Tracer::Tracer(std::string file, std::vector<std::string> fields, double every, std::vector<std::string> objects)
    : file_(std::move(file)), fieldNames_(std::move(fields)), every_(every), objectNames_(std::move(objects)) {}

std::string Tracer::Start() {
  // Every field a traced object (or the traced type) could give, for the
  // check and the nearest names in its message.
  std::vector<std::string> known;
  // Runs parallel to fieldNames_. An entry still null after learning means an unknown field;
  // otherwise its unit goes into the column head.
  std::vector<const FieldInfo*> firstOfName(fieldNames_.size(), nullptr);
  auto learn = [&](const TypeInfo& type) {
    for (const FieldInfo* f : type.AllFields()) {
      if (std::find(known.begin(), known.end(), f->name) == known.end()) known.push_back(f->name);
      for (size_t i = 0; i < fieldNames_.size(); ++i)
        if (!firstOfName[i] && f->name == fieldNames_[i]) firstOfName[i] = f;
    }
  };
  if (objectNames_.empty()) {
    vehicleType_ = TypeRegistry::Find(kTracedVehicleType);
    if (!vehicleType_)
      return std::string("--trace: this program has no rail vehicles (") + kTracedVehicleType +
             "); name the objects to trace with --trace-objects";
    // The type's own fields count even when the scene has no vehicle yet, so a trace can start
    // before one appears.
    learn(*vehicleType_);
    for (Component* c : vehicleType_->instances)
      if (c)
        for (auto& other : c->gameObject()->components()) learn(other->GetType());
  } else {
    for (const std::string& name : objectNames_) {
      GameObject* go = FindObject(name);
      if (!go) return "--trace-objects: no object " + Quote(name) + " in the scene";
      // A name given twice is kept twice and yields two rows per sample.
      named_.emplace_back(go);
      for (auto& c : go->components()) learn(c->GetType());
    }
  }
  // Checked before the file is opened, so a wrong field name leaves an existing trace untouched.
  for (size_t i = 0; i < fieldNames_.size(); ++i) {
    if (firstOfName[i]) continue;
    std::string message = "--trace-fields: no traced object has a field " + Quote(fieldNames_[i]);
    return message + DidYouMean(NearestNames(fieldNames_[i], known));
  }

  if (!writer_.Open(file_)) return "--trace: cannot write " + Quote(file_);
  buffer_.reserve(kBufferRoom);
  buffer_ = "time (s),object,x (m),y (m),z (m)";
  for (size_t i = 0; i < fieldNames_.size(); ++i) {
    std::string head = fieldNames_[i];
    if (!firstOfName[i]->unit.empty()) head += " (" + firstOfName[i]->unit + ")";
    buffer_ += "," + CsvCell(head);
  }
  buffer_ += '\n';
  return "";
}

// The reference lasts only until the next call, which may grow entries_ and move its elements.
Tracer::Traced& Tracer::Entry(GameObject* go) {
  auto it = index_.find(go);
  // A freed object's address may come back for a new one; its old entry
  // then reads as absent.
  if (it != index_.end() && entries_[it->second].object.get() == go) return entries_[it->second];
  Traced t;
  t.object = Ref<GameObject>(go);
  t.label = CsvCell(ObjectLabel(go));
  for (const std::string& name : fieldNames_) {
    Component* owner = nullptr;
    const FieldInfo* field = nullptr;
    // The first component that has the field supplies it for the entry's whole life. If none has
    // it, both owner and field stay null.
    for (auto& c : go->components())
      if ((field = c->GetType().FindField(name))) {
        owner = c.get();
        break;
      }
    t.owners.emplace_back(owner);
    t.fields.push_back(field);
  }
  if (it != index_.end()) {
    // The slot is reused, so the address keeps its index and entries_ does not grow.
    entries_[it->second] = std::move(t);
    return entries_[it->second];
  }
  index_.emplace(go, entries_.size());
  entries_.push_back(std::move(t));
  return entries_.back();
}

// The object must be alive here; Sample checks that just before the call.
void Tracer::WriteRow(const Traced& t, double now) {
  const Vector3 p = t.object->transform()->position();
  AppendChars(buffer_, now);
  buffer_ += ',';
  buffer_ += t.label;
  for (float v : {p.x, p.y, p.z}) {
    buffer_ += ',';
    AppendChars(buffer_, v);
  }
  for (size_t i = 0; i < t.fields.size(); ++i) {
    // The comma is written even when the owner is gone or the field absent, so the columns stay in
    // line with the header.
    buffer_ += ',';
    const Component* owner = t.owners[i].get();
    if (owner && t.fields[i]) AppendValue(buffer_, t.fields[i]->write(static_cast<const void*>(owner)));
  }
  buffer_ += '\n';
  if (buffer_.size() >= kFlushAt) Flush();
}

void Tracer::Flush() {
  // After one failed append, later rows are dropped, but the buffer is still cleared so it cannot
  // grow for the rest of the run.
  if (!failed_ && !writer_.Append(buffer_)) failed_ = true;
  buffer_.clear();
}

void Tracer::Sample(double now) {
  // The due time is a product, not a running sum, so rounding does not build up. With every_ 0.5
  // and taken_ 3, a frame ending at 2.6 s writes one row per object, then taken_ moves to 6 and
  // the next sample is due at 3 s.
  if (!writer_.isOpen() || !IsDue(static_cast<double>(taken_) * every_, now)) return;
  if (vehicleType_) {
    // The instances are read anew each time, so vehicles created during the run are traced too.
    // Named objects are fixed at Start and skipped once gone.
    for (Component* c : vehicleType_->instances)
      if (c) WriteRow(Entry(c->gameObject()), now);
  } else {
    for (const Ref<GameObject>& go : named_)
      if (GameObject* live = go.get()) WriteRow(Entry(live), now);
  }
  // One row per object per sample, however long the frame.
  while (IsDue(static_cast<double>(taken_) * every_, now)) ++taken_;
}

bool Tracer::Finish() {
  // Nothing was opened, so there is nothing to write and no failure to report.
  if (!writer_.isOpen()) return true;
  Flush();
  if (failed_) {
    writer_.Abandon();
    return false;
  }
  return writer_.Commit();
}

}  // namespace engine::runner
