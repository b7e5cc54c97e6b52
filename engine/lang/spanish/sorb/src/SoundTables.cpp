// The sound tables of sorb: the letter-to-sound table (letters and word
// brackets to phones, with the spellings of single letters and a few
// foreign words) as rows of the RuleTable notation, and the phonological
// table, which adjusts phones to their neighbours, as its families: each
// family is a small list of phones expanded by the builder. A code with no
// row is dropped by the pass, so the no-sound phone 0 (5061) and the
// letter h alone have none. Called through Tables() (SorbTables.h).
#include <string>
#include <vector>

#include "sorb/SorbCodes.h"
#include "sorb/SorbTables.h"

namespace sorb {
namespace {

const char* const kLetterToSoundRows[] = {
    "a > A", "a y ] > A j ]", "b > BB", "c > K", "c c e > G Z E", "c c i > G Z I", "c d > GG DD",
    "c e > Z E", "c h > CH", "c i > Z I", "c n > G N", "c t > GG T", "c \x82 > Z E:",
    "c \xA1 > Z I:", "d > DD", "e > E", "e y ] > E j ]", "f > F", "g > GG", "g e > X E",
    "g i > X I", "g u e > GG E", "g u i > GG I", "g u \x82 > GG E:", "g u \xA1 > GG I:",
    "g \x81 > GG U", "g \x82 > X E:", "g \xA1 > X I:", "h u e > U E", "i > I", "j > X", "k > K",
    "l > L", "l l > LL", "l r > L RR", "m > M", "n > N", "n c a > NG K A", "n c e > N Z E",
    "n c i > N Z I", "n c l > NG K L", "n c o > NG K O", "n c r > NG K R", "n c u > NG K U",
    "n g a > NG G A", "n g e > NG X E", "n g i > NG X I", "n g o > NG G O", "n g u a > NG G U A",
    "n g u e > NG G E", "n g u i > NG G I", "n g u o > NG G U O", "n g \x81 > NG G U",
    "n j > NG X", "n r > N RR", "o > O", "o y ] > O j ]", "p > P", "p h > F", "p r > P R",
    "p s > B S", "p t > B T", "q u > K", "r > R", "r r > RR", "r t ] > R ]", "s > S", "s h > S",
    "s h ] > S ]", "s r > S' RR", "t > T", "t c h ] > CH ]", "u > U", "u y ] > U j ]", "v > BB",
    "w > w", "x > G S", "y > Y", "y ] > I ]", "z > Z", "z r > Z RR", "\x82 > E:", "\xA0 > A:",
    "\xA1 > I:", "\xA2 > O:", "\xA3 > U:", "\xA4 > NN", "[ > [", "[ ! > [ 0", "[ % > [ 0",
    "[ ( > [ 0", "[ ) > [ 0", "[ , > [ 0", "[ . > [ 0", "[ : > [ 0", "[ ; > [ 0", "[ = > [ 0",
    "[ ? > [ 0", "[ a ] > [ A ]", "[ b a c h > [ B A K", "[ b y t e > [ B A j T",
    "[ b ] > [ BB E ]", "[ c h i h u a h u a > [ CH I GV A GV A", "[ c ] > [ Z E ]",
    "[ d ] > [ DD E ]", "[ e ] > [ E ]", "[ f l o y d > [ F L O I D", "[ f ] > [ E F E ]",
    "[ g ] > [ X E ]", "[ h a r d w a r e > [ X A: R w A R", "[ h ] > [ A CH E ]",
    "[ i ] > [ I ]", "[ j ] > [ X O T A ]", "[ k u w a i t > [ K U B A: j T", "[ k ] > [ K A ]",
    "[ l e a s i n g > [ L I: S I N G", "[ l l ] > [ E LL E ]", "[ l ] > [ E L E ]",
    "[ m ] > [ E M E ]", "[ n ] > [ E N E ]", "[ o ] > [ O ]", "[ p s > [ S", "[ p ] > [ P E ]",
    "[ q ] > [ K U ]", "[ r > [ RR", "[ r o u s s e a u > [ RR U S O",
    "[ r o u s s e a u ] > [ RR U S O: ]", "[ r ] > [ E RR E ]", "[ s c h > [ SH",
    "[ s g > [ E S G", "[ s h a k e s p e a r e > [ SH E: GG S P I R",
    "[ s h a k e s p e a r i a n > [ SH E GG S P I R j A N", "[ s k > [ E S K",
    "[ s o f t w a r e > [ S O: F w A R", "[ s p > [ E S P", "[ s t > [ E S T",
    "[ s ] > [ E S E ]", "[ t ] > [ T E ]", "[ u ] > [ U ]", "[ v ] > [ U BB E ]",
    "[ w a s h i n g t o n > [ w A: SH I N T O N", "[ w a t e r l o o > [ w A T E R L U:",
    "[ w a t i o > [ B A: T I O", "[ w ] > [ U BB E DD O BB L E ]", "[ x ] > [ E K I S ]",
    "[ y > [ I", "[ y a > [ Y A", "[ y e > [ Y E", "[ y i > [ Y I", "[ y o > [ Y O",
    "[ y u > [ Y U", "[ y \x82 > [ Y E:", "[ y \xA0 > [ Y A:", "[ y \xA1 > [ Y I:",
    "[ y \xA2 > [ Y O:", "[ y \xA3 > [ Y U:", "[ z ] > [ Z E T A ]", "[ \xA4 ] > [ E NN E ]",
    "[ \xA8 > [ 0", "[ \xAD > [ 0", "] > ]", "^ ] [ b > ] [ B", "^ ] [ b a c h > ] [ B A K",
    "^ ] [ b y t e > ] [ B A j T", "^ ] [ d > ] [ D", "^ ] [ g > ] [ G", "^ ] [ g u e > ] [ GG E",
    "^ ] [ g u i > ] [ GG I", "^ ] [ g u \x82 > ] [ GG E:", "^ ] [ g u \xA1 > ] [ GG I:",
    "^ ] [ g \x81 > ] [ GG U", "^ ] [ k u w a i t > ] [ K U B A: j T", "^ ] [ v > ] [ B",
    "^ ] [ w > ] [ w", "^ ] [ w a s h i n g t o n > ] [ w A: SH I N T O N",
    "^ ] [ w a t e r l o o > ] [ w A T E R L U:", "^ ] [ w a t i o > ] [ B A: T I O", "{ > {",
    "} > }", "W1 > W1", "W2 > W2", "W3 > W3",
};

// Phones before which a stop or fricative loses its release (family 2).
const char* const kReleaseContexts[] = {"]",  "P", "BB", "T",  "DD", "K",  "GG",
                                        "GV", "F", "Z",  "S",  "S'", "X",  "CH",
                                        "RR", "LL", "Y", "M",  "N",  "NN", "SH"};

struct Family {
    const char* rows; // rows in the notation; "$" stands for each of `each`
    const char* each[10]; // ended by the first null; {""} for a family of fixed rows
};

// The families after the identities (family 1) and family 2.
const Family kFamilies[] = {
    // 3: s voiced before a voiced consonant, in the word and across words.
    {"S $ > S' $", {"BB", "DD", "GG", "GV", "L", "LL", "M", "N", "NN"}},
    {"S ] [ $ > S' ] [ $", {"BB", "DD", "GG", "GV", "RR", "L", "LL", "M", "N", "NN"}},
    {"S ] W1 [ $ > S' ] W1 [ $; S ] W2 [ $ > S' ] W2 [ $",
     {"BB", "GG", "GV", "RR", "L", "LL", "M", "N", "NN"}},
    {"S ] W1 [ DD > S ] W1 [ DD; S ] W2 [ DD > S ] W2 [ DD", {""}},
    // 4: a tap keeps the consonant after it.
    {"R $ > R $", {"P", "BB", "T", "DD", "K", "GG", "M", "N", "NN"}},
    {"R ] [ $ > R ] [ $", {"P", "T", "K", "M"}},
    // 5, 6: d after l, b after m are stops.
    {"L DD > L D; L ] [ DD > L ] [ D; L ] W1 [ DD > L ] W1 [ D; L ] W2 [ DD > L ] W2 [ D", {""}},
    {"M BB > M B; M ] [ BB > M ] [ B", {""}},
    // 7: n before labials; d and g after n are stops.
    {"N P > M P; N BB > M B; N F > M F; N M > M M", {""}},
    {"N ] [ P > M ] [ P; N ] [ BB > M ] [ B; N ] [ F > M ] [ F; N ] [ M > M ] [ M", {""}},
    {"N ] W1 [ P > M ] W1 [ P; N ] W1 [ F > M ] W1 [ F; N ] W2 [ P > M ] W2 [ P; "
     "N ] W2 [ F > M ] W2 [ F",
     {""}},
    {"N DD > N D; N GG > N G; N ] [ DD > N ] [ D; N ] [ GG > N ] [ G; "
     "N ] W1 [ DD > N ] W1 [ D; N ] W2 [ DD > N ] W2 [ D",
     {""}},
    // 8: i and u beside another vowel are semivowels (I: and U: never).
    {"$ I > $ j; $ U > $ w", {"A", "E", "O", "A:", "E:", "O:"}},
    {"I $ > j $", {"A", "E", "O", "U", "A:", "E:", "O:"}},
    {"U $ > w $", {"A", "E", "I", "O", "A:", "E:", "O:"}},
    {"I $ I > j $ j; I $ U > j $ w; U $ I > w $ j; U $ U > w $ w",
     {"A", "E", "O", "A:", "E:", "O:"}},
    // 9, 10: after a punctuation word, and at a phrase end.
    {"0 ] [ DD > 0 ] [ D", {""}},
    {"W1 } > } W1; W2 } > } W2; W3 } > } W3", {""}},
    {"W3 [ BB > W3 [ B; W3 [ DD > W3 [ D; W3 [ GG > W3 [ G", {""}},
};

std::string Replace(std::string s, const std::string& with) {
    for (size_t at; (at = s.find('$')) != std::string::npos;)
        s.replace(at, 1, with);
    return s;
}

} // namespace

RuleTable BuildLetterToSoundTable() {
    static constexpr int32_t kThresholds[] = {2003, 2002, 110};
    std::vector<RuleRow> rows;
    int bad = 0;
    ParseRules(kLetterToSoundRows, Side::Letters, Side::Phones, &rows, &bad);
    return BuildTable(std::move(rows), kThresholds, bad);
}

RuleTable BuildPhonologicalTable() {
    static constexpr int32_t kThresholds[] = {10001, 5029, 5026, 5017, 5013, 5008, 5004};
    std::vector<RuleRow> rows;
    int bad = 0;
    for (int32_t c : {kWordStart, kWordEnd, kSpanStart, kSpanEnd, kMarkInitial, kMarkInternal,
                      kMarkFinal})
        rows.push_back({{c}, {c}});
    for (int32_t c = 5001; c <= 5040; ++c)
        rows.push_back({{c}, {c}});
    const std::pair<const char*, const char*> kStops[] = {{"P", "B"},  {"BB", "B"}, {"T", "D"},
                                                          {"DD", "D"}, {"K", "G"},  {"GG", "G"}};
    for (const auto& [from, to] : kStops)
        for (const char* next : kReleaseContexts)
            rows.push_back(ParseRule(std::string(from) + " " + next + " > " + to + " " + next,
                                     Side::Phones, Side::Phones, &bad));
    for (const Family& f : kFamilies)
        for (const char* e : f.each) {
            if (e == nullptr) break;
            const std::string text = Replace(f.rows, e);
            const char* one[] = {text.c_str()};
            ParseRules(one, Side::Phones, Side::Phones, &rows, &bad);
        }
    return BuildTable(std::move(rows), kThresholds, bad);
}

const SorbTables& Tables() {
    static const SorbTables tables{BuildWordClassTable(),   BuildContextTable(),
                                   BuildBreakTable(),       BuildPhraseTypeTable(),
                                   BuildLetterToSoundTable(), BuildPhonologicalTable()};
    return tables;
}

} // namespace sorb
