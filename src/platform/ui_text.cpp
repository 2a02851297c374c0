/*
 * Registers the Text component and its text field for reflection.
 */
#include "platform/ui_text.h"

#include "platform/serialize.h"

namespace engine {
ENGINE_REGISTER(Text) { t.Field("text", &Text::text); }
}  // namespace engine
