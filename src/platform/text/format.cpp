#include "platform/text/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::text {

namespace {

// Decimals and percent signs beyond these limits add nothing a player could
// read; the limits keep every conversion inside one stack buffer.
constexpr int kMaxDecimals = 100;
constexpr int kMaxPercents = 8;
// The widest a composite item is padded to, for the same reason; the limit
// also keeps a width from the pattern (up to the whole int range) from
// allocating gigabytes.
constexpr int64_t kMaxWidth = 1000;
// 309 integer digits of the largest double, the point, the decimals, one
// extra digit for a tie and some slack.
constexpr int kBufferSize = 512;

std::string_view SpecialText(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// True when a * 10^p lies exactly halfway between two integers (a finite,
// p may be negative). With a = m * 2^e, m odd, a * 2 * 10^p = m * 5^p *
// 2^(e + 1 + p) must be an odd integer: that needs e + 1 + p == 0 and, for
// p < 0, 5^-p dividing m.
bool IsTie(double a, int p) {
  uint64_t bits = std::bit_cast<uint64_t>(a);
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) return false;
  int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;
  if (e + 1 + p != 0) return false;
  if (p >= 0) return true;
  uint64_t five = 1;
  for (int i = 0; i < -p; ++i) {
    if (five > m / 5) return false;
    five *= 5;
  }
  return m % five == 0;
}

// Adds one unit in the last digit of [begin, end), skipping a decimal point.
// Returns true when the carry runs out of the front (all nines).
bool Increment(char* begin, char* end) {
  for (char* c = end; c != begin;) {
    --c;
    if (*c == '.') continue;
    if (*c != '9') {
      ++*c;
      return false;
    }
    *c = '0';
  }
  return true;
}

bool RoundUpTie(char last_kept, Ties ties) {
  return ties == Ties::AwayFromZero || ((last_kept - '0') & 1) != 0;
}

// A number split for layout: integer digits without leading zeros (empty for
// a zero integer part) and exactly the requested decimals.
struct Decimal {
  bool negative = false;
  std::string integer;
  std::string fraction;

  bool IsZero() const {
    return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
  }
};

void StripLeadingZeros(std::string& s) {
  size_t n = s.find_first_not_of('0');
  s.erase(0, n == std::string::npos ? s.size() : n);
}

// |v| with `decimals` decimals after multiplying by 10^shift, rounded on the
// exact value. The shift is done on the digits, so percentages stay exact.
Decimal FromDouble(double v, int decimals, int shift, Ties ties) {
  Decimal d;
  d.negative = std::signbit(v);
  double a = std::fabs(v);
  int p = decimals + shift;
  char buf[kBufferSize];
  char* end;
  if (!IsTie(a, p)) {
    end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, p).ptr;
  } else {
    // One more decimal holds the exact value, ending in the tie's 5.
    end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, p + 1).ptr;
    --end;
    if (p == 0) --end;  // the point before the 5
    if (RoundUpTie(end[-1], ties) && Increment(buf, end)) {
      std::memmove(buf + 1, buf, static_cast<size_t>(end - buf));
      buf[0] = '1';
      ++end;
    }
  }
  std::string_view all(buf, static_cast<size_t>(end - buf));
  size_t point = all.find('.');
  std::string_view whole = all.substr(0, point);
  std::string_view frac = point == std::string_view::npos ? std::string_view{} : all.substr(point + 1);
  d.integer.assign(whole);
  d.integer.append(frac.substr(0, static_cast<size_t>(shift)));
  d.fraction.assign(frac.substr(static_cast<size_t>(shift)));
  StripLeadingZeros(d.integer);
  if (d.IsZero()) d.negative = false;
  return d;
}

std::string Magnitude(int64_t v) {
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, u).ptr);
}

Decimal FromInt(int64_t v, int decimals, int shift) {
  Decimal d;
  d.negative = v < 0;
  d.integer = v == 0 ? std::string() : Magnitude(v);
  if (v != 0) d.integer.append(static_cast<size_t>(shift), '0');
  d.fraction.assign(static_cast<size_t>(decimals), '0');
  return d;
}

void AppendGrouped(std::string& out, std::string_view digits) {
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

// "F" and "N": at least one integer digit, every decimal written.
std::string Fixed(const Decimal& d, bool grouped) {
  std::string out;
  out.reserve(d.integer.size() + d.integer.size() / 3 + d.fraction.size() + 3);
  if (d.negative) out += '-';
  std::string_view whole = d.integer.empty() ? std::string_view("0") : std::string_view(d.integer);
  if (grouped) {
    AppendGrouped(out, whole);
  } else {
    out += whole;
  }
  if (!d.fraction.empty()) {
    out += '.';
    out += d.fraction;
  }
  return out;
}

// Significant digits (no trailing zeros, "0" for zero) and the decimal
// exponent of the first one.
struct Scientific {
  std::string digits;
  int exponent = 0;
};

// Reads the "d.ddde+xx" text of std::to_chars' scientific form.
Scientific ParseScientific(std::string_view s) {
  Scientific r;
  size_t e = s.find('e');
  for (char c : s.substr(0, e)) {
    if (c != '.') r.digits += c;
  }
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), r.exponent);
  size_t last = r.digits.find_last_not_of('0');
  r.digits.erase(last == std::string::npos ? 1 : last + 1);
  return r;
}

// Plain digits while -5 < exponent < max_digits, else d.dddE+xx.
std::string LayoutGeneral(bool negative, const Scientific& s, int max_digits) {
  std::string out;
  if (negative) out += '-';
  std::string_view digits = s.digits;
  int point = s.exponent + 1;  // digits before the decimal point
  bool scientific = point > max_digits || point < -3;
  if (scientific) point = 1;
  size_t next = 0;
  if (point > 0) {
    for (int i = 0; i < point; ++i) out += next < digits.size() ? digits[next++] : '0';
  } else {
    out += '0';
  }
  if (next < digits.size() || point < 0) {
    out += '.';
    for (int i = point; i < 0; ++i) out += '0';
    out += digits.substr(next);
  }
  if (scientific) {
    int e = s.exponent;
    out += e < 0 ? "E-" : "E+";
    if (e < 0) e = -e;
    if (e < 10) out += '0';
    char buf[8];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, e).ptr);
  }
  return out;
}

template <class T>
std::string Shortest(T v, int min_layout_digits) {
  if (!std::isfinite(v)) return std::string(SpecialText(static_cast<double>(v)));
  char buf[64];
  char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific).ptr;
  Scientific s = ParseScientific(std::string_view(buf, static_cast<size_t>(end - buf)));
  int max_digits = std::max(static_cast<int>(s.digits.size()), min_layout_digits);
  return LayoutGeneral(std::signbit(v), s, max_digits);
}

// "G<n>": n significant digits of the exact value.
std::string GeneralDigits(double v, int n, Ties ties) {
  double a = std::fabs(v);
  char buf[kBufferSize];
  char* end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n - 1).ptr;
  Scientific s = ParseScientific(std::string_view(buf, static_cast<size_t>(end - buf)));
  int decimals = n - 1 - s.exponent;
  if (a != 0 && IsTie(a, decimals)) {
    // n + 1 digits are exact and end in the tie's 5.
    end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n).ptr;
    std::string mantissa;
    for (char* c = buf; c != end && *c != 'e'; ++c) {
      if (*c != '.') mantissa += *c;
    }
    mantissa.pop_back();
    int exponent = s.exponent;
    if (RoundUpTie(mantissa.back(), ties) && Increment(mantissa.data(), mantissa.data() + mantissa.size())) {
      mantissa.insert(mantissa.begin(), '1');
      ++exponent;
    }
    size_t last = mantissa.find_last_not_of('0');
    mantissa.erase(last == std::string::npos ? 1 : last + 1);
    s.digits = std::move(mantissa);
    s.exponent = exponent;
  }
  return LayoutGeneral(std::signbit(v), s, n);
}

// A standard format: one letter and an optional precision of digits only.
struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

bool ParseStandard(std::string_view f, Standard& out) {
  if (f.empty()) {
    out.letter = 'G';
    return true;
  }
  char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  if (f.size() > 10) return false;
  int precision = -1;
  if (f.size() > 1) {
    precision = 0;
    for (char d : f.substr(1)) {
      if (d < '0' || d > '9') return false;
      precision = precision * 10 + (d - '0');
    }
  }
  out.letter = c;
  out.precision = precision;
  return true;
}

int Decimals(const Standard& s) {
  return s.precision < 0 ? 2 : std::min(s.precision, kMaxDecimals);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string PadDigits(int64_t v, int min_digits) {
  std::string digits = Magnitude(v);
  std::string out;
  if (v < 0) out += '-';
  if (static_cast<int>(digits.size()) < min_digits) out.append(static_cast<size_t>(min_digits) - digits.size(), '0');
  out += digits;
  return out;
}

std::string Hex(int64_t v, int min_digits, bool upper) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(v), 16).ptr;
  std::string out;
  size_t len = static_cast<size_t>(end - buf);
  if (static_cast<int>(len) < min_digits) out.append(static_cast<size_t>(min_digits) - len, '0');
  out.append(buf, len);
  if (upper) {
    for (char& c : out) c = Upper(c);
  }
  return out;
}

// The layout facts of a custom picture, gathered before any digit is placed.
struct Picture {
  std::string_view text;  // the first section only
  int integer_slots = 0;  // placeholders before the decimal point
  int fraction_slots = 0;
  int min_integer = 0;  // integer digits always written
  int min_fraction = 0;
  bool grouped = false;
  int percents = 0;
};

Picture ScanPicture(std::string_view f) {
  Picture p;
  size_t i = 0;
  bool seen_point = false;
  int first_zero = -1;  // slot index of the first '0' before the point
  bool comma_pending = false;
  for (; i < f.size(); ++i) {
    char c = f[i];
    if (c == ';') break;
    switch (c) {
      case '0':
      case '#':
        if (seen_point) {
          ++p.fraction_slots;
          if (c == '0') p.min_fraction = p.fraction_slots;
        } else {
          if (c == '0' && first_zero < 0) first_zero = p.integer_slots;
          if (comma_pending) p.grouped = true;
          ++p.integer_slots;
        }
        break;
      case '.':
        seen_point = true;
        break;
      case ',':
        if (!seen_point && p.integer_slots > 0) comma_pending = true;
        break;
      case '%':
        ++p.percents;
        break;
      case '\\':
        ++i;
        break;
      case '\'':
      case '"': {
        size_t close = f.find(c, i + 1);
        i = close == std::string_view::npos ? f.size() : close;
        break;
      }
      default:
        break;
    }
  }
  p.text = f.substr(0, std::min(i, f.size()));
  p.min_integer = first_zero < 0 ? 0 : p.integer_slots - first_zero;
  p.percents = std::min(p.percents, kMaxPercents);
  return p;
}

std::string LayoutPicture(const Picture& p, Decimal d) {
  size_t last = d.fraction.find_last_not_of('0');
  d.fraction.erase(last == std::string::npos ? 0 : last + 1);
  const std::string& whole = d.integer;
  const int n_int = static_cast<int>(whole.size());
  const int n_frac = std::max(static_cast<int>(d.fraction.size()), p.min_fraction);
  const int extra = n_int - p.integer_slots;  // digits beyond the integer slots

  std::string out;
  if (d.negative) out += '-';
  // r: position of an integer digit counted from the point, 1 for the units.
  auto put_integer = [&](char digit, int r) {
    out += digit;
    if (p.grouped && r > 1 && (r - 1) % 3 == 0) out += ',';
  };
  bool extras_written = extra <= 0;
  auto write_extras = [&] {
    if (extras_written) return;
    extras_written = true;
    for (int k = 0; k < extra; ++k) put_integer(whole[static_cast<size_t>(k)], n_int - k);
  };

  int slot = 0;  // integer slots passed
  int fslot = 0;
  bool after_point = false;
  const std::string_view f = p.text;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    switch (c) {
      case '0':
      case '#':
        write_extras();
        if (!after_point) {
          int r = p.integer_slots - slot;
          ++slot;
          if (r <= n_int) {
            put_integer(whole[static_cast<size_t>(n_int - r)], r);
          } else if (r <= p.min_integer) {
            put_integer('0', r);
          }
        } else {
          if (fslot < static_cast<int>(d.fraction.size())) {
            out += d.fraction[static_cast<size_t>(fslot)];
          } else if (fslot < p.min_fraction) {
            out += '0';
          }
          ++fslot;
        }
        break;
      case '.':
        if (after_point) break;
        write_extras();
        after_point = true;
        if (n_frac > 0 && p.fraction_slots > 0) out += '.';
        break;
      case ',':
        break;
      case '\\':
        if (i + 1 < f.size()) out += f[++i];
        break;
      case '\'':
      case '"': {
        size_t close = f.find(c, i + 1);
        size_t stop = close == std::string_view::npos ? f.size() : close;
        out += f.substr(i + 1, stop - i - 1);
        i = stop;
        break;
      }
      default:
        out += c;
        break;
    }
  }
  return out;
}

// "D" and "X" read a floating value as the integer it holds.
bool WholeValue(double v, int64_t& out) {
  if (!(std::fabs(v) < 9.2e18) || std::trunc(v) != v) return false;
  out = static_cast<int64_t>(v);
  return true;
}

}  // namespace

std::string General(float v) { return Shortest(v, 9); }

std::string General(double v) { return Shortest(v, 17); }

std::string General(int64_t v) {
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Format(double v, std::string_view format, Ties ties) {
  if (!std::isfinite(v)) return std::string(SpecialText(v));
  Standard s;
  if (ParseStandard(format, s)) {
    switch (Upper(s.letter)) {
      case 'G':
        if (s.precision <= 0) return General(v);
        return GeneralDigits(v, std::min(s.precision, kMaxDecimals), ties);
      case 'R':
        return General(v);
      case 'F':
        return Fixed(FromDouble(v, Decimals(s), 0, ties), false);
      case 'N':
        return Fixed(FromDouble(v, Decimals(s), 0, ties), true);
      case 'D':
      case 'X': {
        int64_t i = 0;
        return WholeValue(v, i) ? Format(i, format) : General(v);
      }
      default:
        return General(v);
    }
  }
  Picture p = ScanPicture(format);
  return LayoutPicture(p, FromDouble(v, std::min(p.fraction_slots, kMaxDecimals), 2 * p.percents, ties));
}

std::string Format(float v, std::string_view format, Ties ties) {
  // The general form of a float is its own shortest form, not the double's.
  Standard s;
  if (ParseStandard(format, s) && ((Upper(s.letter) == 'G' && s.precision <= 0) || Upper(s.letter) == 'R')) {
    return General(v);
  }
  return Format(static_cast<double>(v), format, ties);
}

std::string Format(int64_t v, std::string_view format) {
  Standard s;
  if (ParseStandard(format, s)) {
    int precision = std::min(std::max(s.precision, 0), kMaxDecimals);
    switch (Upper(s.letter)) {
      case 'G':
        // More significant digits than the value has change nothing.
        if (s.precision <= 0 || s.precision >= 19) return General(v);
        return GeneralDigits(static_cast<double>(v), s.precision, Ties::ToEven);
      case 'R':
        return General(v);
      case 'F':
        return Fixed(FromInt(v, Decimals(s), 0), false);
      case 'N':
        return Fixed(FromInt(v, Decimals(s), 0), true);
      case 'D':
        return PadDigits(v, precision);
      case 'X':
        return Hex(v, precision, s.letter == 'X');
      default:
        return General(v);
    }
  }
  Picture p = ScanPicture(format);
  return LayoutPicture(p, FromInt(v, 0, 2 * p.percents));
}

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  switch (kind_) {
    case Kind::Int:
      out += Format(i_, format);
      break;
    case Kind::Float:
      out += Format(f_, format);
      break;
    case Kind::Double:
      out += Format(d_, format);
      break;
    case Kind::Text:
      out += s_;
      break;
  }
}

std::string Composite(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) {
      out += pattern.substr(i);
      break;
    }
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    std::string_view spec = item;
    std::string_view format;
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      spec = item.substr(0, colon);
      format = item.substr(colon + 1);
    }
    std::string_view index_text = spec;
    int width = 0;
    bool ok = true;
    if (size_t comma = spec.find(','); comma != std::string_view::npos) {
      index_text = spec.substr(0, comma);
      std::string_view w = spec.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
      auto r = std::from_chars(w.data(), w.data() + w.size(), width);
      ok = !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    while (!index_text.empty() && index_text.back() == ' ') index_text.remove_suffix(1);
    size_t index = 0;
    auto r = std::from_chars(index_text.data(), index_text.data() + index_text.size(), index);
    ok = ok && !index_text.empty() && r.ec == std::errc() && r.ptr == index_text.data() + index_text.size() &&
         index < args.size();
    if (!ok) {
      out += pattern.substr(i, close - i + 1);
      i = close + 1;
      continue;
    }
    std::string piece;
    args.begin()[index].AppendTo(piece, format);
    // Widened before the sign flips: -INT_MIN does not fit an int.
    const int64_t magnitude = width < 0 ? -static_cast<int64_t>(width) : static_cast<int64_t>(width);
    size_t w = static_cast<size_t>(std::min(magnitude, kMaxWidth));
    if (piece.size() < w && width > 0) out.append(w - piece.size(), ' ');
    out += piece;
    if (piece.size() < w && width < 0) out.append(w - piece.size(), ' ');
    i = close + 1;
  }
  return out;
}

}  // namespace engine::text
