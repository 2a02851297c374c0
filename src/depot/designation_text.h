#pragma once
// Designations are typed by the player: they are kept to a length that fits
// the number plates and the depot's buttons, and shown escaped, so that text
// typed as rich-text markup reads as typed rather than restyling the label.
#include <string>
#include <string_view>

namespace engine {
class InputField;
}

namespace Ostrevan::Kestrune {

// characters (not bytes) of a designation
constexpr int kDesignationCharacterLimit = 12;

// The first kDesignationCharacterLimit characters of a typed designation.
std::string LimitDesignation(std::string_view typed);
// A designation as a rich-text label shows it: cut as a typed one is, and
// escaped.
std::string ShownDesignation(std::string_view designation);
// Caps a designation field at kDesignationCharacterLimit characters, so a
// designation longer than the plates hold is cut as it is typed; a tighter
// limit already set on the field stays.
void LimitDesignationField(engine::InputField* field);
// Whether an owned vehicle of the lobby's depot has exactly this
// designation; none is taken while the lobby has no depot.
bool DesignationTaken(const std::string& designation);

}  // namespace Ostrevan::Kestrune
