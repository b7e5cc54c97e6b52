// The data set of "dix heures." for file2sp: two lexicon words, the sets
// the liaison and the unstable e read, the text sets, and PhoneTable codes that are phones
// of the French prosody. Used by the channel test and the end-to-end test.
#pragma once

#include <string>

#include "f2s_text_sets.h"

namespace f2s_test {

// dix before a vowel-initial word (SecondConditions record 35 holds the
// category of heures) ends in z; the final unstable e of heures goes.
inline constexpr const char* kTenOClockWords =
    "set 0 a e i o u y {oe} {e?}\n"
    "set 1 d r s z\n"
    "set 15 . , ; : ? !\n"
    "set 16 A..Z\n"
    "set 17 \\x20 \\x0A\n"
    "set 21 d r s z\n"
    "set 40 {oe}\n"
    "second 35 10\n"
    "word dix dis 88\n"
    "word heures {oe}r{e?} 10\n"
    "phone d 68\n"
    "phone i 73\n"
    "phone s 83\n"
    "phone z 90\n"
    "phone {oe} 79 69 34\n" // OE" is the prosody's two-letter code OE
    "phone r 82\n";

// The words with the text sets the analysis reads.
inline std::string TenOClockData() {
    return kTenOClockWords + TextSets();
}

} // namespace f2s_test
