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

std::string ShownDesignation(std::string_view designation) { return engine::ui::EscapeRichText(designation); }

}  // namespace Ostrevan::Kestrune
