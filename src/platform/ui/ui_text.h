#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"

namespace engine::ui {

// Text as the player typed it, made safe to put into a rich-text label:
// every "<" becomes "<noparse><</noparse>", so no tag the player typed
// ("<color=red>", "<size=200>") is read as markup, while the label still
// shows exactly what was typed.
std::string EscapeRichText(std::string_view typed);

// The byte length of the first `limit` characters of UTF-8 text, so that a
// limit never cuts a character in half (an input field's character limit).
size_t PrefixOfCharacters(std::string_view text, int limit);

}  // namespace engine::ui
