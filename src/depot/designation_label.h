#pragma once
// A stored designation as rich-text labels show it. Designations are the
// player's own text and come back from the preference store as stored, so
// a '<' in one must not open a colour or size tag in the label that shows
// it, and a very long one must not swamp the panel.
#include <string>

namespace Ostrevan::Kestrune {

// characters (code points): the most of a designation a label shows
inline constexpr int kMaxShownDesignation = 32;

// The designation with a zero-width space after every '<' (so no tag can
// start there; the text reads the same) and cut after kMaxShownDesignation
// characters, never inside one.
std::string DesignationForLabel(const std::string& designation);

}  // namespace Ostrevan::Kestrune
