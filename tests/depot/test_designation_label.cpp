// A designation in a rich-text label: it cannot open a tag and it is cut to
// a label's length, never inside a character.
#include <gtest/gtest.h>

#include <string>

#include "depot/designation_label.h"

using Ostrevan::Kestrune::DesignationForLabel;
using Ostrevan::Kestrune::kMaxShownDesignation;

namespace {

const std::string kZws = "\xE2\x80\x8B";

TEST(DesignationLabel, ATagCannotOpenAndTheTextReadsTheSame) {
  struct Case {
    std::string stored, shown;
  } cases[] = {
      {"1", "1"},
      {"", ""},
      {"<color=red>X</color>", "<" + kZws + "color=red>X<" + kZws + "/color>"},
      {"a<b", "a<" + kZws + "b"},
      {"D\xC3\xBCsseldorf 7", "D\xC3\xBCsseldorf 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(DesignationForLabel(c.stored), c.shown) << c.stored;
}

TEST(DesignationLabel, ALongOneIsCutAfterTheLastWholeCharacter) {
  EXPECT_EQ(DesignationForLabel(std::string(100, 'x')), std::string(kMaxShownDesignation, 'x'));
  // Two-byte characters: cut after a whole one, not inside it.
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";
  const std::string shown = DesignationForLabel(umlauts);
  EXPECT_EQ(shown.size(), 2u * kMaxShownDesignation);
  EXPECT_EQ(shown, umlauts.substr(0, 2 * kMaxShownDesignation));
}

}  // namespace
