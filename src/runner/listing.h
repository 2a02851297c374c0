#pragma once
// `kestrune --list SCENE`: the loaded scene as a designer writes scripts
// against it. First the objects as a tree, each with its components (and
// their operations) and every registered field with its type, its unit
// where the registration gives one and its value; then the interface
// elements a script can touch, each with its path as scripts name it and
// the action that works it.
#include <iosfwd>

namespace engine::runner {

// Lists the active scene as it is now (loaded, before its first frame).
void ListScene(std::ostream& out);

}  // namespace engine::runner
