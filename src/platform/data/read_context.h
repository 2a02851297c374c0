#pragma once
// Load errors and the context a value is read in: where it is, for the
// message, and what the reader may use to resolve references in it.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class TemplateLibrary;

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReadContext {
 public:
  std::string file;       // data file being read, relative to the data root; no unit
  std::string object;     // path of the object being read, "A/B"; no unit
  std::string component;  // full type name of the component being read; no unit
  std::string field;      // field path, "parts[0].weight"; no unit
  // Finds an object by reference path; null when there is none.
  std::function<GameObject*(const std::string& path)> resolve;  // no unit
  // Reference fix-ups run once every object of the load exists; null
  // resolves references at once.
  std::vector<std::function<void()>>* deferred = nullptr;  // no unit
  // The templates the builder made ready before handing the values over;
  // null outside a load, where no template can be read.
  const TemplateLibrary* templates = nullptr;  // no unit

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view reason) const;
  void Later(std::function<void()> fn) {
    if (deferred)
      deferred->push_back(std::move(fn));
    else
      fn();
  }
};

}  // namespace engine
