// A designation in a rich-text label, wherever it is shown (the depot, the
// shop, the train builder): it cannot open a tag, and a stored one longer
// than a typed one may be is cut, never inside a character.
#include <gtest/gtest.h>

#include <string>

#include "depot/designation_text.h"

using Ostrevan::Kestrune::kDesignationCharacterLimit;
using Ostrevan::Kestrune::ShownDesignation;

namespace {

TEST(DesignationLabel, ATagCannotOpenAndTheTextReadsTheSame) {
  struct Case {
    std::string stored, shown;
  } cases[] = {
      {"1", "1"},
      {"", ""},
      {"<color=red>X", "<noparse><</noparse>color=red>X"},
      {"a<b", "a<noparse><</noparse>b"},
      {"D\xC3\xBCsseldorf 7", "D\xC3\xBCsseldorf 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownDesignation(c.stored), c.shown) << c.stored;
}

TEST(DesignationLabel, ALongStoredOneIsCutAfterTheLastWholeCharacter) {
  EXPECT_EQ(ShownDesignation(std::string(100, 'x')), std::string(kDesignationCharacterLimit, 'x'));
  // Two-byte characters: cut after a whole one, not inside it.
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";
  const std::string shown = ShownDesignation(umlauts);
  EXPECT_EQ(shown, umlauts.substr(0, 2 * kDesignationCharacterLimit));
}

}  // namespace
