// The nouns numbers count in office text (рубль, копейка, час, минута,
// процент, тысяча, целая ...), each form with its grammatical codes and
// gender, so that the number before it takes its case and gender (две
// минуты, одну неделю, двадцати одному рублю). The word list gives no
// case or gender, so these few are written by hand, stress marked with
// '+'. Used by the russian-data tool's dictionary.
#pragma once

#include <string>
#include <vector>

namespace rudata {

struct CountedForm {
    const char* word;          // UTF-8, '+' before the stressed vowel
    std::vector<int> codes;    // sentence-wide codes: 1-8 singular, 9-14 plural
    int gender;                // sub-code: 1 masculine, 2 feminine, 3 neuter, 4 masculine animate
};

// Codes: 1 nominative, 2 genitive (the form after два, три, четыре), 3 the
// accusative (the digit files keep one's accusative there: case 5 of one is
// never read), 4 dative, 6 instrumental, 7 prepositional; 9 nominative
// plural, 10 genitive plural, 11 dative, 13 instrumental, 14 prepositional.
const std::vector<CountedForm>& CountedNounForms();

} // namespace rudata
