#pragma once

#include <string>
#include <string_view>

namespace cloud {

// What the cloud knows of Unicode's tables, and the one place that asks a library for them
// (ICU's C interface, which phones offer too), so that another can take its place.

// The form two nicknames are compared in: NFKC, so that look-alike spellings of one name
// (full-width letters, a ligature, an accent composed or written as a combining mark) are that
// name, and without variation selectors, which only change how a character is drawn. Letter case
// is kept: "Bob" and "bob" are two names, as the registration form has it. `name` is UTF-8.
std::string NicknameKey(std::string_view name);

// Whether `name` holds a character that shows nothing or turns the text around it: controls,
// format characters (zero-width spaces and joiners, direction marks, overrides and isolates,
// tags), line and paragraph separators and the other default-ignorable characters (fillers,
// the combining grapheme joiner). Variation selectors pass after a character, since emoji carry
// them. Text that is not UTF-8 counts as hidden.
bool HasHiddenCharacters(std::string_view name);

}  // namespace cloud
