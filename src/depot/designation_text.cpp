#include "depot/designation_text.h"

#include "platform/ui/ui_text.h"

namespace Ostrevan::Kestrune {

std::string LimitDesignation(std::string_view typed) {
  // Counted in UTF-8 characters: a continuation byte never starts one.
  size_t end = 0;
  int characters = 0;
  while (end < typed.size()) {
    if ((static_cast<unsigned char>(typed[end]) & 0xC0) != 0x80) {
      if (characters == kDesignationCharacterLimit) break;
      ++characters;
    }
    ++end;
  }
  return std::string(typed.substr(0, end));
}

// A stored designation can be longer than a typed one (a store written
// by hand, an older game): labels cut it the same way.
std::string ShownDesignation(std::string_view designation) {
  return engine::ui::EscapeRichText(LimitDesignation(designation));
}

}  // namespace Ostrevan::Kestrune
