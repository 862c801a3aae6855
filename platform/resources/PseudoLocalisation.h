// PseudoLocalisation: the PIG language, made from English so that every text the operator sees
// shows at a glance whether it came from a table (accented, bracketed) and whether its place is
// wide enough (about a third longer than English).
#pragma once

#include <string>
#include <string_view>

#include "platform/resources/StringTable.h"

namespace quillmet {

// "Points Taken" → "[Póíñţš Ţáķéñ~~~~]": letters accented, placeholders (%0%) and line breaks kept,
// padded by a third of the length and bracketed.
std::string PseudoLocalise(std::string_view text);

// A whole table file in the table form, each text pseudo-localised, with a note of its source.
std::string PseudoTableText(const StringTable& english, std::string_view sourceName);

}  // namespace quillmet
