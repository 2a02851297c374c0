/*
 * Tables of values, formats and expected text pin down number formatting: the shortest round-trip
 * form, fixed decimals, thousands groups, digit pictures, padded integers and composite strings.
 * Check passes a row's value to Format in its own type, because the same literal can round
 * differently as a float and as a double. Rounding looks at the exact binary value, and in these
 * rows a true tie goes to the even neighbour unless the call asks for Ties::AwayFromZero.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::text {
namespace {

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

// Separate from DoubleCase because the literals are different numbers: under "0%", 0.255 gives 26%
// but 0.255f gives 25%.
struct FloatCase {
  float value;
  const char* format;
  const char* expected;
};

// int64_t rows reach down to the minimum, whose magnitude doesn't fit in int64_t, so plain
// negation would overflow.
struct IntCase {
  int64_t value;
  const char* format;
  const char* expected;
};

// Works for any row type with value, format and expected. A failure is reported at the line in
// here, so the trace is what identifies the row.
template <class Case>
void Check(const Case& c) {
  SCOPED_TRACE(testing::Message() << "value " << c.value << " format \"" << c.format << "\"");
  EXPECT_EQ(Format(c.value, c.format), c.expected);
}

// Stored as a float, so the sum is rounded to float. Widened to double, the same value would need
// the digits 0.30000001192092896.
const float kFloatSum = 0.1f + 0.2f;
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatGeneral, ShortestRoundTripForm) {
  // Holds finished text, because the rows call General and Format with float, double and integer
  // types. Integers must not pass through double: 9007199254740993 is 2^53 + 1 and would come out
  // ending in 2.
  struct Case {
    std::string actual;
    const char* expected;
  };
  // The rows mark where the exponent form starts. A float is still plain at 123456789 and switches
  // at 1E+09; a double is plain at 1e16 and switches at 1E+17. Small values switch below 0.0001.
  // The exponent has at least two digits. With "G7", 12345678 has more whole digits than allowed,
  // so it becomes 1.234568E+07. Negative zero keeps its sign here, unlike in the fixed forms.
  const Case cases[] = {
      {General(0.1f), "0.1"},
      {General(1.5f), "1.5"},
      {General(3.0f), "3"},
      {General(100.0f), "100"},
      {General(1234567.0f), "1234567"},
      {General(kFloatSum), "0.3"},  // the float sum is the float nearest 0.3
      {General(0.1 + 0.2), "0.30000000000000004"},
      {General(1.0f / 3.0f), "0.33333334"},
      {General(1.0 / 3.0), "0.3333333333333333"},
      {General(-2.75f), "-2.75"},
      {General(-1000.0), "-1000"},
      {General(1000.0f), "1000"},
      {General(0.0f), "0"},
      {General(-0.0), "-0"},
      {General(1e-6f), "1E-06"},
      {General(-1.5e-6f), "-1.5E-06"},
      {General(0.0001), "0.0001"},
      {General(0.00012f), "0.00012"},
      {General(0.00001), "1E-05"},
      {General(1e20f), "1E+20"},
      {General(16777216.0f), "16777216"},
      {General(123456789.0f), "123456790"},  // 8 digits reach the float
      {General(1e9f), "1E+09"},
      {General(1e16), "10000000000000000"},
      {General(1e17), "1E+17"},
      {General(123456789012345678.0), "1.2345678901234568E+17"},
      {General(1.5e300), "1.5E+300"},
      {General(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {General(std::numeric_limits<float>::infinity()), "Infinity"},
      {General(-kInf), "-Infinity"},
      {General(int64_t{0}), "0"},
      {General(-42), "-42"},
      {General(9007199254740993LL), "9007199254740993"},
      {General(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {General(4000000000u), "4000000000"},
      {Format(2.5f, ""), "2.5"},
      {Format(kFloatSum, "G"), "0.3"},  // float's own shortest form, not the double's
      {Format(0.1, "R"), "0.1"},
      // "G<n>": at most n significant digits.
      {Format(1.0000001f, "G7"), "1"},
      {Format(123.45678f, "G7"), "123.4568"},
      {Format(12345678.0f, "G7"), "1.234568E+07"},
      {Format(0.1f, "G7"), "0.1"},
      {Format(0.125, "G2"), "0.12"},  // a tie on the exact value
      {Format(9.96, "G2"), "10"},
      {Format(-0.000012345, "G3"), "-1.23E-05"},
      {Format(int64_t{123456}, "G3"), "1.23E+05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(FormatFixed, TwoDecimalsWithoutGrouping) {
  // Only a value that is exact in binary can tie: 0.375 is 3/8, midway between 0.37 and 0.38, and
  // goes to the even 0.38. Rounding may carry into a new digit, as 99.999 does to 100.00. Large
  // values are written out in full, never with an exponent.
  const DoubleCase cases[] = {
      {1234.5, "F2", "1234.50"},
      {0.0, "F2", "0.00"},
      {0.125, "F2", "0.12"},   // true tie: to the even neighbour
      {0.375, "F2", "0.38"},
      {-0.125, "F2", "-0.12"},
      {2.675, "F2", "2.67"},   // 2.67499999... in binary
      {1.005, "F2", "1.00"},
      {0.015, "F2", "0.01"},
      {9.995, "F2", "9.99"},   // 9.99499999...
      {99.999, "F2", "100.00"},
      {-3.14159, "F2", "-3.14"},
      {-0.001, "F2", "0.00"},  // no minus on a zero result
      {-0.0, "F2", "0.00"},
      {1e20, "F2", "100000000000000000000.00"},
      {2.5, "F0", "2"},
      {3.5, "F0", "4"},
      {1.25, "F1", "1.2"},
      {1.5, "F", "1.50"},       // no precision: two decimals
      {0.5, "F4", "0.5000"},
      {std::nan(""), "F2", "NaN"},
      {-kInf, "F2", "-Infinity"},
  };
  for (const DoubleCase& c : cases) Check(c);

  // A float is formatted by its exact value, not by its short form.
  const FloatCase floats[] = {
      {0.1f, "F2", "0.10"},
      {0.015f, "F2", "0.01"},  // 0.014999999664...
      {0.025f, "F2", "0.03"},  // 0.025000000372...
      {0.125f, "F2", "0.12"},
      {33.333332f, "F2", "33.33"},
      {-12.345f, "F2", "-12.35"},  // -12.3450002670...
      {16777216.0f, "F2", "16777216.00"},
  };
  for (const FloatCase& c : floats) Check(c);

  const IntCase ints[] = {
      {5, "F2", "5.00"},
      {-1234567, "F2", "-1234567.00"},
      {7, "F0", "7"},
  };
  for (const IntCase& c : ints) Check(c);

  // The option affects ties only: 0.125 now goes up to 0.13, while 0.124 still goes to the nearer
  // 0.12.
  EXPECT_EQ(Format(0.125, "F2", Ties::AwayFromZero), "0.13");
  EXPECT_EQ(Format(-2.5, "F0", Ties::AwayFromZero), "-3");
  EXPECT_EQ(Format(0.124, "F2", Ties::AwayFromZero), "0.12");
}

TEST(FormatNumber, ThousandsGroups) {
  // Grouping has to follow rounding: 999999.5 rounds to 1000000 and gains a second comma. "N"
  // without a number means two decimals. 1e21 lies beyond the int64_t range, so the digits can't
  // come from an integer conversion.
  const DoubleCase cases[] = {
      {999.0, "N0", "999"},
      {1000.0, "N0", "1,000"},
      {1234567.0, "N0", "1,234,567"},
      {-1234567.5, "N0", "-1,234,568"},
      {-1234568.5, "N0", "-1,234,568"},  // tie to the even neighbour
      {55115.5, "N0", "55,116"},
      {999999.5, "N0", "1,000,000"},
      {0.4, "N0", "0"},
      {-0.4, "N0", "0"},
      {12500.0, "N0", "12,500"},
      {10000.0, "N", "10,000.00"},
      {1000000.0, "N", "1,000,000.00"},
      {150.5, "N", "150.50"},
      {0.5, "N", "0.50"},
      {-1234.567, "N", "-1,234.57"},
      {999.995, "N", "1,000.00"},  // 999.995000000000004...
      {123456789.0, "N4", "123,456,789.0000"},
      {1e21, "N0", "1,000,000,000,000,000,000,000"},
  };
  for (const DoubleCase& c : cases) Check(c);

  // 55115.5 is exact in float too, so it is a true tie and goes to the even 55,116.
  const FloatCase floats[] = {
      {55115.5f, "N0", "55,116"},
      {1500.0f, "N", "1,500.00"},
      {-0.3f, "N0", "0"},
  };
  for (const FloatCase& c : floats) Check(c);

  const IntCase ints[] = {
      {0, "N0", "0"},
      {999, "N0", "999"},
      {-1000, "N0", "-1,000"},
      {1500, "N", "1,500.00"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
  };
  for (const IntCase& c : ints) Check(c);
}

TEST(FormatCustom, DigitPicturesAndPercent) {
  // Each 0 in a picture is a digit that is always shown, while # shows only digits that matter, so
  // zero under "#" gives empty text. Extra whole digits are never cut: they go before the first
  // place, as in "0-0", where 12345 puts 1234 ahead of the dash. Quotes and backslashes make the
  // next characters literal. A value that rounds to zero loses its minus.
  const DoubleCase cases[] = {
      {2.5, "0", "2"},
      {3.5, "0", "4"},
      {123.6, "0", "124"},
      {-0.4, "0", "0"},
      {7.0, "00", "07"},
      {7.5, "00", "08"},
      {123.0, "00", "123"},
      {5.25, "00.0", "05.2"},  // exact in binary: a true tie
      {5.35, "00.0", "05.3"},  // 5.34999...
      {-5.0, "00.0", "-05.0"},
      {-0.04, "00.0", "00.0"},
      {123.45, "00.0", "123.5"},
      {99.5, "00.000", "99.500"},
      {0.125, "00.00", "00.12"},
      {1234.5, "0.00", "1234.50"},  // no grouping
      {0.005, "0.00", "0.01"},      // 0.005000000000000000104...
      {1.375, "0.00", "1.38"},
      {0.05, "0.0", "0.1"},
      {0.25, "0.0", "0.2"},
      {1.5, "0.000", "1.500"},
      // "%" multiplies by 100 on the digits, so percentages stay exact.
      {0.255, "0%", "26%"},
      {0.125, "0%", "12%"},
      {0.1234, "0.0%", "12.3%"},
      {-0.0004, "0.0%", "0.0%"},
      {-0.05, "00.0%", "-05.0%"},
      {0.5, "00.0%", "50.0%"},
      {12.0, "0%", "1200%"},
      // '#' and the rest of the picture language.
      {1234567.0, "#,##0", "1,234,567"},
      {12.0, "#,##0.00", "12.00"},
      {0.5, "#.##", ".5"},
      {0.0, "#", ""},
      {5.0, "0.##", "5"},
      {1.25, "0.0#", "1.25"},
      {1.2, "0.0#", "1.2"},
      {42.0, "'#'0 \\k\\m", "#42 km"},
      {12345.0, "0-0", "1234-5"},
      {5.0, "0;(0)", "5"},
      {std::nan(""), "0.00", "NaN"},
  };
  for (const DoubleCase& c : cases) Check(c);

  // 0.255f times 100 is 25.4999995, which rounds to 25. Multiplied in float it would land on 25.5
  // exactly, and the tie would give 26.
  const FloatCase floats[] = {
      {0.255f, "0%", "25%"},  // 0.254999995...
      {-0.0123f, "00.0%", "-01.2%"},
      {0.995f, "00.000", "00.995"},
      {37.5f, "00", "38"},
      {36.5f, "00", "36"},
  };
  for (const FloatCase& c : floats) Check(c);

  const IntCase ints[] = {
      {5, "00", "05"},
      {-5, "00.0", "-05.0"},
      {3, "0%", "300%"},
      {1234567, "#,##0", "1,234,567"},
      {0, "0.00", "0.00"},
  };
  for (const IntCase& c : ints) Check(c);

  // Both values are exact ties; the default rule would give 2.2 and 1.12.
  EXPECT_EQ(Format(2.25, "0.0", Ties::AwayFromZero), "2.3");
  EXPECT_EQ(Format(1.125, "0.00", Ties::AwayFromZero), "1.13");
}

TEST(FormatInteger, PaddedDecimalAndHex) {
  // The number after D or X is a minimum count of digits. The minus isn't counted, so -42 under
  // "D5" has five digits after its sign. The case of the X sets the case of the hex letters.
  const IntCase ints[] = {
      {5, "D2", "05"},
      {-5, "D2", "-05"},
      {123, "D2", "123"},
      {0, "D2", "00"},
      {7, "D", "7"},
      {-42, "D5", "-00042"},
      {std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
      {255, "X2", "FF"},
      {0, "X2", "00"},
      {10, "x", "a"},
      {48879, "X8", "0000BEEF"},
  };
  for (const IntCase& c : ints) Check(c);

  // A whole floating value is taken as its integer; anything else stays general.
  const DoubleCase doubles[] = {
      {5.0, "D2", "05"},
      {-5.0, "D2", "-05"},
      {5.5, "D2", "5.5"},
      {255.0, "X2", "FF"},
  };
  // 5.5 has no integer to pad, so "D2" leaves it in the general form.
  for (const DoubleCase& c : doubles) Check(c);
}

TEST(FormatComposite, FillsItems) {
  struct Case {
    std::string actual;
    // A string rather than a pointer, because the wide rows build their expected text from 999
    // spaces.
    std::string expected;
  };
  // A positive width pads on the left, a negative one on the right. Doubled braces stand for one
  // literal brace, so "{{{0}}}" is a brace, the item and a brace. An item with no matching
  // argument, a name in place of an index, or no closing brace is copied unchanged. The magnitude
  // of -2147483648 doesn't fit in an int, so the limit must hold without negating it.
  const Case cases[] = {
      {Composite("{0:D2}:{1:D2}", {1, 15}), "01:15"},
      {Composite("{0} W:{1:00} MT", {3, 40.5f}), "3 W:40 MT"},
      {Composite("Next Milestone: {0:N} ({1}% Complete)", {1000000.0, 37}),
       "Next Milestone: 1,000,000.00 (37% Complete)"},
      {Composite("Notch: {0}\n", {2.5f}), "Notch: 2.5\n"},
      {Composite("{1}/{0}", {"seats", std::string("aboard")}), "aboard/seats"},
      {Composite("{0,4}|{0,-4}|", {7}), "   7|7   |"},
      {Composite("{{{0}}}", {1}), "{1}"},
      {Composite("{2} {x} {0", {1}), "{2} {x} {0"},
      // A width beyond a thousand counts as a thousand, INT_MIN included.
      {Composite("{0,999999999}", {1}), std::string(999, ' ') + "1"},
      {Composite("{0,-2147483648}|", {1}), "1" + std::string(999, ' ') + "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

}  // namespace
}  // namespace engine::text
