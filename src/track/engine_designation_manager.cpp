/*
 * Keeps the list of locomotive numbers in use and hands out new ones. Awake publishes the
 * component through the static Instance, where EngineID::SetID finds it; that method passes itself
 * and the wanted number to DesignateEngine and keeps the returned one. Numbers are compared as
 * text, so "0100" and "100" are different.
 */
#include "track/engine_designation_manager.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/reflect.h"
#include "track/engine_id.h"

namespace Ostrevan::Kestrune {

engine::Ref<EngineDesignationManager> EngineDesignationManager::Instance;

void EngineDesignationManager::EngineDesignation::Reflect(engine::RecordBuilder<EngineDesignation>& r) {
  r.Field("id", &EngineDesignation::id).Field("engine", &EngineDesignation::engine);
}

ENGINE_REGISTER(EngineDesignationManager) {
  t.Field("allowAny", &EngineDesignationManager::allowAny)
      .Field("engineDesignation", &EngineDesignationManager::engineDesignation);
  t.Method("Clear", &EngineDesignationManager::Clear);
}

namespace {

constexpr int kFirstNumber = 100;
constexpr int kNumberLimit = 9999;  // excluded

// True when the records hold every number that can be drawn, so that drawing
// for a free one would never end. Only a registry that large can be full.
bool AllNumbersTaken(const std::vector<EngineDesignationManager::EngineDesignation>& records) {
  constexpr size_t kNumbers = kNumberLimit - kFirstNumber;
  // The range 100 to 9998 holds 9899 numbers, so a shorter list cannot cover it and the scan below
  // is skipped.
  if (records.size() < kNumbers) return false;
  std::vector<bool> taken(kNumbers, false);
  size_t count = 0;
  for (const auto& r : records) {
    int n = 0;
    const char* end = r.id.data() + r.id.size();
    auto [ptr, ec] = std::from_chars(r.id.data(), end, n);
    // Counts only ids spelled exactly as a draw would spell them: "0100" parses as 100 but leaves
    // "100" free, and "12a" or "50" can never be drawn.
    if (ec != std::errc() || ptr != end || n < kFirstNumber || n >= kNumberLimit || std::to_string(n) != r.id) continue;
    // Duplicate records of one number count once.
    if (!taken[static_cast<size_t>(n - kFirstNumber)]) {
      taken[static_cast<size_t>(n - kFirstNumber)] = true;
      ++count;
    }
  }
  return count == kNumbers;
}

}  // namespace

// If several registries wake, the last one holds Instance.
void EngineDesignationManager::Awake() { Instance = this; }

std::string EngineDesignationManager::DesignateEngine(EngineID* _engine, const std::string& _prefered) {
  // Returns before the list is touched, so an empty or duplicate number is granted too.
  if (allowAny) return _prefered;

  // A locomotive numbered again gives up its old number first, so asking
  // for its own number keeps it.
  bool taken = false;
  for (auto it = engineDesignation.begin(); it != engineDesignation.end();) {
    if (_engine && it->engine.get() == _engine) {
      it = engineDesignation.erase(it);
      continue;
    }
    if (it->id == _prefered) taken = true;
    ++it;
  }

  EngineDesignation record;
  record.engine = _engine;
  // An empty request is handled like a taken number and gets a random one.
  if (taken || _prefered.empty()) {
    if (AllNumbersTaken(engineDesignation)) {
      engine::Log::Warning("No free engine number left; granting \"" + _prefered + "\" as asked", this);
      record.id = _prefered;
    } else {
      // Redraws until the text matches no record. The loop can end only because AllNumbersTaken
      // has just ruled out a full range.
      do {
        record.id = std::to_string(engine::Random::Range(kFirstNumber, kNumberLimit));
      } while (ContainsID(record.id));
    }
  } else {
    record.id = _prefered;
  }
  engineDesignation.push_back(record);
  return record.id;
}

bool EngineDesignationManager::ContainsID(const std::string& _id) const {
  for (const auto& r : engineDesignation)
    if (r.id == _id) return true;
  return false;
}

// Frees the numbers for new requests; the locomotives keep the id they already show.
void EngineDesignationManager::Clear() { engineDesignation.clear(); }

}  // namespace Ostrevan::Kestrune
