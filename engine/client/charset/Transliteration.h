// Common transliterations for a character a voice's code page lacks: a
// Latin letter with another accent as its plain letter, Cyrillic and Greek
// in Latin letters for the Latin-script voices, Greek in Cyrillic letters
// for the Cyrillic voice. One scheme each, the one most readers of a Latin
// or Cyrillic text would guess (Cyrillic as in English-language press,
// Greek as on Greek road signs), so a foreign name is read as a word of
// the voice's own language rather than left out.
#pragma once

#include <optional>
#include <string_view>

namespace sonaro::charset {

// `cp` in plain Latin letters (possibly none, as for a soft sign), or no
// value when it is no letter these scripts have.
std::optional<std::u32string_view> latin_of(char32_t cp);

// `cp` in Cyrillic letters (Greek), or no value.
std::optional<std::u32string_view> cyrillic_of(char32_t cp);

} // namespace sonaro::charset
