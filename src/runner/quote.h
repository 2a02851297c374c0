#pragma once
#include <string>
#include <string_view>

namespace engine::runner {

// `s` in single quotes, as the runner's messages name objects, keys, options
// and values.
inline std::string Quote(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '\'';
  q += s;
  q += '\'';
  return q;
}

}  // namespace engine::runner
