#pragma once
// Number-to-text conversion in the invariant style the game's texts use:
// "." as decimal point, "," between groups of three digits, "-" as minus,
// "NaN", "Infinity" and "-Infinity" for the special values.
//
// Every conversion works on the exact binary value of the number (a float is
// widened to double, which is exact), so "F2" of 0.015f is "0.01" because the
// float is 0.014999999664..., not the 0.015 its short form suggests. A value
// exactly halfway between two results is a true tie; ties go to the even
// neighbour unless a caller asks otherwise.
//
// Formats:
//   ""  / "G" / "R"  shortest round-trip form (see General)
//   "G<n>"          at most n significant digits, trailing zeros dropped,
//                   exponent form when the decimal exponent is n or more, or
//                   -5 or less
//   "F" / "F<n>"    n decimals (default 2), no grouping
//   "N" / "N<n>"    n decimals (default 2), thousands grouped with ","
//   "D" / "D<n>"    integers: at least n digits, zero-padded after the minus
//   "X" / "x<n>"    integers: hexadecimal (two's complement of 64 bits for
//                   negatives), at least n digits
//   anything else   custom picture: "0" digit always written, "#" digit when
//                   significant, first "." the decimal point, "," between
//                   integer placeholders groups thousands, "%" multiplies by
//                   100 and writes "%", '...' / "..." / \c literal text, every
//                   other character copied. Only the first ";" section is
//                   used; scaling commas and exponent pictures are not
//                   supported (their characters are ignored / copied).
// A standard letter the game never uses ("C", "E", "P", ...) gives the
// general form. "D" and "X" on a floating value format its integer value when
// it is whole, else the general form. A value that rounds to zero never keeps
// its minus sign, except in the general form, which shows "-0" for a negative
// zero as it is a distinct value there.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::text {

// How a true tie is resolved where a format drops digits.
enum class Ties {
  ToEven,        // 0.125 -> "0.12", 2.5 -> "2", 3.5 -> "4"
  AwayFromZero,  // 0.125 -> "0.13", 2.5 -> "3", -2.5 -> "-3"
};

// Shortest text that reads back as the same value. Plain digits while the
// decimal exponent lies in -5 < e < max(digits, 17) for double (9 for
// float); otherwise "1E+20" / "1.5E-06" (sign and at least two exponent
// digits). 1e-6f -> "1E-06", 0.0001 -> "0.0001", 1e16 -> "10000000000000000".
std::string General(float v);
std::string General(double v);
std::string General(int64_t v);

std::string Format(double v, std::string_view format, Ties ties = Ties::ToEven);
std::string Format(float v, std::string_view format, Ties ties = Ties::ToEven);
std::string Format(int64_t v, std::string_view format);

// Plain integers of any width (int, unsigned, size_t ...) go through int64.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, int64_t>)
std::string General(T v) {
  return General(static_cast<int64_t>(v));
}
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, int64_t>)
std::string Format(T v, std::string_view format) {
  return Format(static_cast<int64_t>(v), format);
}

// One argument of a composite text: a number (formatted per item) or a text
// (copied, its item format ignored).
class FormatArg {
 public:
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  FormatArg(T v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
  FormatArg(float v) : kind_(Kind::Float), f_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {}
  FormatArg(const char* s) : kind_(Kind::Text), s_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}

  void AppendTo(std::string& out, std::string_view format) const;

 private:
  enum class Kind { Int, Float, Double, Text };
  Kind kind_;  // no unit: which member holds the argument
  union {
    int64_t i_;  // no unit: the caller's number, as given
    float f_;  // no unit: the caller's number, as given
    double d_;  // no unit: the caller's number, as given
  };
  std::string_view s_;  // no unit: the text, borrowed for the call
};

// Fills a composite pattern: "{i}" is argument i in its general form,
// "{i:fmt}" argument i in format fmt, "{i,w}" / "{i,w:fmt}" right-aligned in w
// blanks (left-aligned for negative w; a width beyond 1000 counts as 1000);
// "{{" and "}}" are literal braces.
// An item that is malformed or names a missing argument is copied as written.
//   Composite("{0:D2}:{1:D2}", {1, 15}) == "01:15"
std::string Composite(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace engine::text
