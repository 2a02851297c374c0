/*
 * Copies a designation byte by byte while counting UTF-8 characters and breaking up tags.
 */
#include "depot/designation_label.h"

namespace Ostrevan::Kestrune {

namespace {

constexpr char kZeroWidthSpace[] = "\xE2\x80\x8B";  // U+200B in UTF-8

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string DesignationForLabel(const std::string& designation) {
  std::string shown;
  shown.reserve(designation.size());
  int characters = 0;
  for (char c : designation) {
    // Only lead bytes count, so a two-byte letter counts once and the cut falls just before
    // character 33.
    if (!ContinuationByte(c) && ++characters > kMaxShownDesignation) break;
    shown += c;
    if (c == '<') shown += kZeroWidthSpace;
  }
  return shown;
}

}  // namespace Ostrevan::Kestrune
