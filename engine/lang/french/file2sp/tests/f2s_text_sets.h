// The text sets and the default category that file2sp's text analysis
// needs of every test data set (see TextSets). Used by the shared test
// data (f2s_data.h) and by the "dix heures." data set (f2s_ten_oclock.h).
#pragma once

#include <string>

namespace f2s_test {

// The text sets the analysis reads (vowels 5, consonants 8, letters 14,
// punctuation words 18, digits 20, unit followers 26, small letters 28,
// capitals 29, separators 30) and the default category 12 (condition 287)
// for every word the lexicons leave unclassified. The sentence's final
// mark becomes a word of its own («..»).
inline std::string TextSets() {
    return "set 5 a e i o u y\n"
           "set 8 b c d f g h j k l m n p q r s t v w x z\n"
           "set 14 a..z A..Z \\x80..\\x9A\n"
           "set 18 , ; : ? ! ( ) \\x22\n"
           "set 20 0..9\n"
           "set 26 a..z A..Z\n"
           "set 28 a..z \\x81..\\x8C \\x93..\\x98\n"
           "set 29 A..Z \\x90\n"
           "set 30 \\x20 \\x0A , ; : ? ! . ( ) \\x2D _ \\x22\n"
           "condset 287 0\n";
}

} // namespace f2s_test
