// Number texts on any number and any format or composite pattern. The input
// is a selector byte, eight bytes of number (a double, a float in the first
// four, or an int64) and the format text. The general forms must read back
// as the very value they were made from, and so must a float the data files
// write (a report, a field); every format must come back without a crash
// or a sanitizer report.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/data/codec.h"
#include "platform/data/read_context.h"
#include "platform/text/format.h"

namespace {

// Reads back what General wrote: the same bits, or NaN for NaN.
template <class T>
void CheckReadsBack(T v, const std::string& text, T (*parse)(const char*, char**)) {
  char* end = nullptr;
  T back = parse(text.c_str(), &end);
  if (end != text.c_str() + text.size()) std::abort();
  if (std::isnan(v) ? !std::isnan(back) : std::memcmp(&v, &back, sizeof v) != 0) std::abort();
}

double ParseDouble(const char* s, char** end) { return std::strtod(s, end); }
float ParseFloat(const char* s, char** end) { return std::strtof(s, end); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace t = engine::text;
  if (size < 9) return 0;
  const uint8_t selector = data[0];
  double d;
  float f;
  int64_t i;
  std::memcpy(&d, data + 1, sizeof d);
  std::memcpy(&f, data + 1, sizeof f);
  std::memcpy(&i, data + 1, sizeof i);
  const std::string_view format(reinterpret_cast<const char*>(data + 9), size - 9);
  const t::Ties ties = (selector & 0x80) ? t::Ties::AwayFromZero : t::Ties::ToEven;

  switch (selector % 6) {
    case 0: {
      std::string text = t::General(d);
      CheckReadsBack(d, text, ParseDouble);
      if (t::Format(d, "R") != text || t::Format(d, "") != text) std::abort();
      t::Format(d, format, ties);
      break;
    }
    case 1: {
      std::string text = t::General(f);
      CheckReadsBack(f, text, ParseFloat);
      if (t::Format(f, "G") != text) std::abort();
      t::Format(f, format, ties);
      break;
    }
    case 2: {
      std::string text = t::General(i);
      char* end = nullptr;
      if (std::strtoll(text.c_str(), &end, 10) != i || *end != '\0') std::abort();
      t::Format(i, format);
      break;
    }
    case 3:
      t::Composite(format, {i, f, d, format, ~i});
      break;
    case 4:
      t::Format(d, format, t::Ties::ToEven);
      t::Format(d, format, t::Ties::AwayFromZero);
      break;
    case 5: {
      // As written into a file and read back from its text.
      engine::ReadContext ctx;
      const engine::json written = engine::FloatToJson(f);
      const float back = engine::ReadFloatValue(engine::json::parse(written.dump()), ctx);
      if (std::isnan(f) ? !std::isnan(back) : std::memcmp(&f, &back, sizeof f) != 0) std::abort();
      break;
    }
  }
  return 0;
}
