// Exception items and the label tables of exception entries. The tables
// give, per language, the phoneme code (as in phone items) and the
// exception-phone code (as in the phone field of SycExcept) of each label;
// they are sorted by the unsigned bytes of the labels for the bisection of
// FindLabel, and a test checks that order.
#include "APPL/EXCEPT/Except.h"

#include <cstring>

#include "syk/SycMessage.h"

// Builds and reads exception items, and turns the labels of exception entries into language codes.
// ExceptMake takes a zeroed payload and fills it field by field through CopyField; the accessors
// all go through Field, which checks the payload and closes the field before handing out a pointer
// into it. On the label side, ExceptLabelsToCodes cuts a text into labels and passes each to
// ExceptLabelPhone, which picks the language's table with TablesOf and searches it with FindLabel.
// The tables are constant, so look-ups share no changing state; a failed look-up gives null, and
// FindLabel reports labels its table lacks.
#define SYC_SOURCE "GLOBAL/APPL/EXCEPT"

namespace {

// clang-format off
const ExceptLabel kFrenchCode[] = {
    {"#", "#"}, {"^", "^"}, {"a\"", "A"}, {"ai\"", "AI"}, {"an\"", "AN"}, {"au\"", "AU"},
    {"b\"", "B"}, {"ch\"", "CH"}, {"d\"", "D"}, {"e\"", "E"}, {"ei\"", "EI"}, {"eu\"", "EU"},
    {"f\"", "F"}, {"g\"", "G"}, {"i\"", "I"}, {"in\"", "IN"}, {"j\"", "J"}, {"k\"", "K"},
    {"l\"", "L"}, {"m\"", "M"}, {"n\"", "N"}, {"o\"", "O"}, {"oe\"", "OE"}, {"oi\"", "OI"},
    {"on\"", "ON"}, {"ou\"", "OU"}, {"p\"", "P"}, {"r\"", "R"}, {"s\"", "S"}, {"t\"", "T"},
    {"u\"", "U"}, {"ui\"", "UI"}, {"un\"", "UN"}, {"v\"", "V"}, {"w\"", "W"}, {"y\"", "Y"},
    {"z\"", "Z"},
};

// Byte order puts capitals before small letters, so HY" stands before Ha", and H@" before HA"
// because @ is 0x40 and A is 0x41. Apart from the lone colon, each label is two characters and a
// quote, the dot filling up one-letter names.
const ExceptLabel kGermanCode[] = {
    {":", ":"}, {"@.\"", "@."}, {"A.\"", "A."}, {"AI\"", "AI"}, {"AN\"", "AN"}, {"AR\"", "AR"},
    {"AU\"", "AU"}, {"E.\"", "E."}, {"EN\"", "EN"}, {"H@\"", "H@"}, {"HA\"", "HA"},
    {"HE\"", "HE"}, {"HF\"", "HF"}, {"HI\"", "HI"}, {"HO\"", "HO"}, {"HQ\"", "HQ"},
    {"HU\"", "HU"}, {"HY\"", "HY"}, {"Ha\"", "Ha"}, {"He\"", "He"}, {"Hi\"", "Hi"},
    {"Ho\"", "Ho"}, {"Hq\"", "Hq"}, {"Hu\"", "Hu"}, {"Hy\"", "Hy"}, {"I.\"", "I."},
    {"L.\"", "L."}, {"M.\"", "M."}, {"N.\"", "N."}, {"O.\"", "O."}, {"OE\"", "OE"},
    {"ON\"", "ON"}, {"OY\"", "OY"}, {"R.\"", "R."}, {"U.\"", "U."}, {"X.\"", "X."},
    {"Y.\"", "Y."}, {"a.\"", "a."}, {"ae\"", "ae"}, {"ai\"", "ai"}, {"an\"", "an"},
    {"au\"", "au"}, {"b.\"", "b."}, {"ch\"", "ch"}, {"d.\"", "d."}, {"e.\"", "e."},
    {"en\"", "en"}, {"f.\"", "f."}, {"g.\"", "g."}, {"h.\"", "h."}, {"i.\"", "i."},
    {"j.\"", "j."}, {"jj\"", "jj"}, {"k.\"", "k."}, {"l.\"", "l."}, {"m.\"", "m."},
    {"n.\"", "n."}, {"ng\"", "ng"}, {"o.\"", "o."}, {"oe\"", "oe"}, {"on\"", "on"},
    {"oy\"", "oy"}, {"p.\"", "p."}, {"pf\"", "pf"}, {"r.\"", "r."}, {"s.\"", "s."},
    {"sh\"", "sh"}, {"t.\"", "t."}, {"ts\"", "ts"}, {"u.\"", "u."}, {"v.\"", "v."},
    {"y.\"", "y."}, {"z.\"", "z."},
};

// Case is part of the label: dZ" and dz" are different entries, and Z (0x5A) sorts before z
// (0x7A). The codes are the labels without their closing quote.
const ExceptLabel kItalianCode[] = {
    {"#", "#"}, {"E\"", "E"}, {"J\"", "J"}, {"L\"", "L"}, {"O\"", "O"}, {"S\"", "S"},
    {"a\"", "a"}, {"b\"", "b"}, {"d\"", "d"}, {"dZ\"", "dZ"}, {"dz\"", "dz"}, {"e\"", "e"},
    {"f\"", "f"}, {"g\"", "g"}, {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"}, {"l\"", "l"},
    {"m\"", "m"}, {"n\"", "n"}, {"o\"", "o"}, {"p\"", "p"}, {"r\"", "r"}, {"s\"", "s"},
    {"t\"", "t"}, {"tS\"", "tS"}, {"ts\"", "ts"}, {"u\"", "u"}, {"v\"", "v"}, {"w\"", "w"},
    {"z\"", "z"},
};

// Several codes are spelled like another entry's label: a" gives aa, while aa" gives ar, and u"
// gives oo, while oo" gives aw. A code must therefore not be looked up again as if it were a
// label.
const ExceptLabel kEnglishCode[] = {
    {"#", "#"}, {"@\"", "a"}, {"@@\"", "er"}, {"^", "^"}, {"a\"", "aa"}, {"aa\"", "ar"},
    {"ah\"", "ah"}, {"ai\"", "ie"}, {"au\"", "au"}, {"b\"", "b"}, {"ch\"", "ch"}, {"d\"", "d"},
    {"dh\"", "dh"}, {"e\"", "e"}, {"e@\"", "Ar"}, {"ei\"", "ai"}, {"f\"", "f"}, {"g\"", "g"},
    {"h\"", "h"}, {"i\"", "i"}, {"i@\"", "Er"}, {"ii\"", "ee"}, {"jh\"", "j"}, {"k\"", "k"},
    {"l\"", "l"}, {"m\"", "m"}, {"n\"", "n"}, {"ng\"", "ng"}, {"o\"", "o"}, {"oi\"", "oi"},
    {"oo\"", "aw"}, {"ou\"", "oa"}, {"p\"", "p"}, {"r\"", "r"}, {"s\"", "s"}, {"sh\"", "sh"},
    {"t\"", "t"}, {"th\"", "th"}, {"u\"", "oo"}, {"u@\"", "Ur"}, {"uh\"", "u"}, {"uu\"", "uu"},
    {"v\"", "v"}, {"w\"", "w"}, {"y\"", "y"}, {"z\"", "z"}, {"zh\"", "zh"},
};

// The closing quote (0x22) sorts below the colon and the letters, which is why a" comes before a:"
// and b" before bb". A new label has to be placed with its quote counted in.
const ExceptLabel kSpanishCode[] = {
    {"#", "#"}, {"^", "^"}, {"a\"", "A"}, {"a:\"", "A:"}, {"b\"", "B"}, {"bb\"", "BB"},
    {"ch\"", "CH"}, {"d\"", "D"}, {"dd\"", "DD"}, {"e\"", "E"}, {"e:\"", "E:"}, {"f\"", "F"},
    {"g\"", "G"}, {"gg\"", "GG"}, {"gh\"", "GH"}, {"gv\"", "GV"}, {"i\"", "I"}, {"i:\"", "I:"},
    {"j\"", "J"}, {"k\"", "K"}, {"l\"", "L"}, {"ll\"", "LL"}, {"m\"", "M"}, {"n\"", "N"},
    {"ng\"", "NG"}, {"nn\"", "NN"}, {"o\"", "O"}, {"o:\"", "O:"}, {"p\"", "P"}, {"r\"", "R"},
    {"rr\"", "RR"}, {"s\"", "S"}, {"sh\"", "SH"}, {"ss\"", "SS"}, {"t\"", "T"}, {"u\"", "U"},
    {"u:\"", "U:"}, {"w\"", "W"}, {"x\"", "X"}, {"y\"", "Y"}, {"z\"", "Z"},
};

// The digit is dropped or rewritten for consonants but kept for vowels: b0" gives b, b1" gives b',
// and a0" stays a0.
const ExceptLabel kRussianCode[] = {
    {"#", "#"}, {"A0\"", "A0"}, {"A1\"", "A1"}, {"C0\"", "C"}, {"CH\"", "CH"}, {"E0\"", "E0"},
    {"E4\"", "E4"}, {"O0\"", "O0"}, {"SC\"", "SC"}, {"U0\"", "U0"}, {"U4\"", "U4"}, {"X0\"", "X"},
    {"a0\"", "a0"}, {"a1\"", "a1"}, {"a3\"", "a3"}, {"a4\"", "a4"}, {"a5\"", "a5"}, {"b0\"", "b"},
    {"b1\"", "b'"}, {"c0\"", "c"}, {"ch\"", "ch"}, {"d0\"", "d"}, {"d1\"", "d'"}, {"e0\"", "e0"},
    {"e4\"", "e4"}, {"f0\"", "f"}, {"f1\"", "f'"}, {"g0\"", "g"}, {"g1\"", "g'"}, {"i0\"", "i0"},
    {"i1\"", "i1"}, {"i4\"", "i4"}, {"j0\"", "j"}, {"k0\"", "k"}, {"k1\"", "k'"}, {"l0\"", "l"},
    {"l1\"", "l'"}, {"m0\"", "m"}, {"m1\"", "m'"}, {"n0\"", "n"}, {"n1\"", "n'"}, {"o0\"", "o0"},
    {"o1\"", "o1"}, {"p0\"", "p"}, {"p1\"", "p'"}, {"r0\"", "r"}, {"r1\"", "r'"}, {"s0\"", "s"},
    {"s1\"", "s'"}, {"sc\"", "sc"}, {"sh\"", "sh"}, {"t0\"", "t"}, {"t1\"", "t'"}, {"u0\"", "u0"},
    {"u1\"", "u1"}, {"u4\"", "u4"}, {"v0\"", "v"}, {"v1\"", "v'"}, {"x0\"", "x"}, {"x1\"", "x'"},
    {"y0\"", "y0"}, {"y1\"", "y1"}, {"y4\"", "y4"}, {"z0\"", "z"}, {"z1\"", "z'"}, {"zh\"", "zh"},
};

// Every code here is two bytes long, the ## entry included. The tilde (0x7E) sorts after the
// letters, so a~" follows aa", while the caret (0x5E) sorts before the small letters, so l^"
// precedes ll".
const ExceptLabel kBrazilianCode[] = {
    {"##", "##"}, {"AA\"", "AA"}, {"EE\"", "EE"}, {"II\"", "II"}, {"OO\"", "OO"}, {"RR\"", "RR"},
    {"SS\"", "SS"}, {"UU\"", "UU"}, {"ZZ\"", "ZZ"}, {"aa\"", "aa"}, {"a~\"", "a~"},
    {"bb\"", "bb"}, {"dZ\"", "dZ"}, {"dd\"", "dd"}, {"ee\"", "ee"}, {"e~\"", "e~"},
    {"ff\"", "ff"}, {"gg\"", "gg"}, {"ii\"", "ii"}, {"i~\"", "i~"}, {"kk\"", "kk"},
    {"l^\"", "l^"}, {"ll\"", "ll"}, {"mm\"", "mm"}, {"n^\"", "n^"}, {"nn\"", "nn"},
    {"oo\"", "oo"}, {"o~\"", "o~"}, {"pp\"", "pp"}, {"r^\"", "r^"}, {"rr\"", "rr"},
    {"ss\"", "ss"}, {"tS\"", "tS"}, {"tt\"", "tt"}, {"uu\"", "uu"}, {"u~\"", "u~"},
    {"vv\"", "vv"}, {"zz\"", "zz"},
};

// The apostrophe is 0x27, above the quote's 0x22, so k" comes before k'". An apostrophe inside a
// label belongs to it; the phone table also has one standing alone as a mark.
const ExceptLabel kPolishCode[] = {
    {"#", "#"}, {"Dz\"", "Dz"}, {"I\"", "I"}, {"N\"", "N"}, {"S\"", "S"}, {"Ts\"", "Ts"},
    {"Z\"", "Z"}, {"a\"", "a"}, {"b\"", "b"}, {"d\"", "d"}, {"dZ\"", "dZ"}, {"dz\"", "dz"},
    {"e\"", "e"}, {"f\"", "f"}, {"g\"", "g"}, {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"},
    {"k'\"", "k'"}, {"l\"", "l"}, {"m\"", "m"}, {"n\"", "n"}, {"n'\"", "n'"}, {"o\"", "o"},
    {"p\"", "p"}, {"r\"", "r"}, {"rr\"", "rr"}, {"s\"", "s"}, {"s'\"", "s'"}, {"t\"", "t"},
    {"tS\"", "tS"}, {"ts\"", "ts"}, {"u\"", "u"}, {"v\"", "v"}, {"w\"", "w"}, {"x\"", "x"},
    {"z\"", "z"}, {"z'\"", "z'"},
};

// Labels are a single character and a quote, except the bare #, and each code is that one
// character.
const ExceptLabel kArabicCode[] = {
    {"#", "#"}, {"-\"", "-"}, {"=\"", "="}, {">\"", ">"}, {"?\"", "?"}, {"A\"", "A"},
    {"B\"", "B"}, {"C\"", "C"}, {"D\"", "D"}, {"E\"", "E"}, {"F\"", "F"}, {"G\"", "G"},
    {"H\"", "H"}, {"I\"", "I"}, {"J\"", "J"}, {"K\"", "K"}, {"L\"", "L"}, {"M\"", "M"},
    {"N\"", "N"}, {"O\"", "O"}, {"P\"", "P"}, {"Q\"", "Q"}, {"R\"", "R"}, {"S\"", "S"},
    {"T\"", "T"}, {"U\"", "U"}, {"V\"", "V"}, {"W\"", "W"}, {"X\"", "X"}, {"Y\"", "Y"},
    {"Z\"", "Z"}, {"a\"", "a"}, {"b\"", "b"}, {"c\"", "c"}, {"d\"", "d"}, {"e\"", "e"},
    {"f\"", "f"}, {"g\"", "g"}, {"h\"", "h"}, {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"},
    {"l\"", "l"}, {"m\"", "m"},
};

// The accented labels are single 8-bit bytes from 0xC9 up. They stand after z" because the order
// is that of unsigned bytes; a signed comparison would look for them at the front.
const ExceptLabel kDutchCode[] = {
    {"#", "#"}, {"$\"", "$"}, {"?\"", "?"}, {"@\"", "@"}, {"A\"", "A"}, {"E\"", "E"},
    {"G\"", "G"}, {"H\"", "H"}, {"I\"", "I"}, {"J\"", "J"}, {"N\"", "N"}, {"O\"", "O"},
    {"S\"", "S"}, {"V\"", "V"}, {"Y\"", "Y"}, {"Z\"", "Z"}, {"^\"", "^"}, {"a\"", "a"},
    {"b\"", "b"}, {"d\"", "d"}, {"e\"", "e"}, {"f\"", "f"}, {"g\"", "g"}, {"h\"", "h"},
    {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"}, {"l\"", "l"}, {"m\"", "m"}, {"n\"", "n"},
    {"o\"", "o"}, {"p\"", "p"}, {"r\"", "r"}, {"s\"", "s"}, {"t\"", "t"}, {"u\"", "u"},
    {"v\"", "v"}, {"w\"", "w"}, {"y\"", "y"}, {"z\"", "z"}, {"\xC9" "\"", "\xC9"},
    {"\xD6" "\"", "\xD6"}, {"\xE2" "\"", "\xE2"}, {"\xEA" "\"", "\xEA"}, {"\xF4" "\"", "\xF4"},
    {"\xF6" "\"", "\xF6"}, {"\xFB" "\"", "\xFB"},
};

// Two-letter codes keep the quote and one-letter codes do not, which keeps joined codes apart: a"
// followed by n" gives AN, while an" gives AN". The # and ^ of the phoneme table have no entry
// here.
const ExceptLabel kFrenchPhone[] = {
    {"a\"", "A"}, {"ai\"", "AI\""}, {"an\"", "AN\""}, {"au\"", "AU\""}, {"b\"", "B"},
    {"ch\"", "CH\""}, {"d\"", "D"}, {"e\"", "E"}, {"ei\"", "EI\""}, {"eu\"", "EU\""},
    {"f\"", "F"}, {"g\"", "G"}, {"i\"", "I"}, {"in\"", "IN\""}, {"j\"", "J"}, {"k\"", "K"},
    {"l\"", "L"}, {"m\"", "M"}, {"n\"", "N"}, {"o\"", "O"}, {"oe\"", "OE\""}, {"oi\"", "OI\""},
    {"on\"", "ON\""}, {"ou\"", "OU\""}, {"p\"", "P"}, {"r\"", "R"}, {"s\"", "S"}, {"t\"", "T"},
    {"u\"", "U"}, {"ui\"", "UI\""}, {"un\"", "UN\""}, {"v\"", "V"}, {"w\"", "W"}, {"y\"", "Y"},
    {"z\"", "Z"},
};

// Codes equal their labels, quote included, so a translated text keeps the same label boundaries.
// The lone ^ (0x5E) sorts between the capitals and the small letters.
const ExceptLabel kGermanPhone[] = {
    {"@.\"", "@.\""}, {"A.\"", "A.\""}, {"AI\"", "AI\""}, {"AN\"", "AN\""}, {"AR\"", "AR\""},
    {"AU\"", "AU\""}, {"E.\"", "E.\""}, {"EN\"", "EN\""}, {"H@\"", "H@\""}, {"HA\"", "HA\""},
    {"HE\"", "HE\""}, {"HF\"", "HF\""}, {"HI\"", "HI\""}, {"HO\"", "HO\""}, {"HQ\"", "HQ\""},
    {"HU\"", "HU\""}, {"HY\"", "HY\""}, {"Ha\"", "Ha\""}, {"He\"", "He\""}, {"Hi\"", "Hi\""},
    {"Ho\"", "Ho\""}, {"Hq\"", "Hq\""}, {"Hu\"", "Hu\""}, {"Hy\"", "Hy\""}, {"I.\"", "I.\""},
    {"L.\"", "L.\""}, {"M.\"", "M.\""}, {"N.\"", "N.\""}, {"O.\"", "O.\""}, {"OE\"", "OE\""},
    {"ON\"", "ON\""}, {"OY\"", "OY\""}, {"R.\"", "R.\""}, {"U.\"", "U.\""}, {"X.\"", "X.\""},
    {"Y.\"", "Y.\""}, {"^", "^"}, {"a.\"", "a.\""}, {"ae\"", "ae\""}, {"ai\"", "ai\""},
    {"an\"", "an\""}, {"au\"", "au\""}, {"b.\"", "b.\""}, {"ch\"", "ch\""}, {"d.\"", "d.\""},
    {"e.\"", "e.\""}, {"en\"", "en\""}, {"f.\"", "f.\""}, {"g.\"", "g.\""}, {"h.\"", "h.\""},
    {"i.\"", "i.\""}, {"j.\"", "j.\""}, {"jj\"", "jj\""}, {"k.\"", "k.\""}, {"l.\"", "l.\""},
    {"m.\"", "m.\""}, {"n.\"", "n.\""}, {"ng\"", "ng\""}, {"o.\"", "o.\""}, {"oe\"", "oe\""},
    {"on\"", "on\""}, {"oy\"", "oy\""}, {"p.\"", "p.\""}, {"pf\"", "pf\""}, {"r.\"", "r.\""},
    {"s.\"", "s.\""}, {"sh\"", "sh\""}, {"t.\"", "t.\""}, {"ts\"", "ts\""}, {"u.\"", "u.\""},
    {"v.\"", "v.\""}, {"y.\"", "y.\""}, {"z.\"", "z.\""},
};

// The quoted entries match those of the phoneme table; the difference is in the marks, where the
// apostrophe and the dot take the place of #.
const ExceptLabel kItalianPhone[] = {
    {"'", "'"}, {".", "."}, {"E\"", "E"}, {"J\"", "J"}, {"L\"", "L"}, {"O\"", "O"}, {"S\"", "S"},
    {"a\"", "a"}, {"b\"", "b"}, {"d\"", "d"}, {"dZ\"", "dZ"}, {"dz\"", "dz"}, {"e\"", "e"},
    {"f\"", "f"}, {"g\"", "g"}, {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"}, {"l\"", "l"},
    {"m\"", "m"}, {"n\"", "n"}, {"o\"", "o"}, {"p\"", "p"}, {"r\"", "r"}, {"s\"", "s"},
    {"t\"", "t"}, {"tS\"", "tS"}, {"ts\"", "ts"}, {"u\"", "u"}, {"v\"", "v"}, {"w\"", "w"},
    {"z\"", "z"},
};

// Every code ends in one space, marks included, which separates codes once they are joined: t"
// then h" gives "t h ", while th" gives "th ". The codes keep the label's own spelling, unlike
// those of the phoneme table.
const ExceptLabel kEnglishPhone[] = {
    {"*", "* "}, {".", ". "}, {"@\"", "@ "}, {"@@\"", "@@ "}, {"a\"", "a "}, {"aa\"", "aa "},
    {"ah\"", "ah "}, {"ai\"", "ai "}, {"au\"", "au "}, {"b\"", "b "}, {"ch\"", "ch "},
    {"d\"", "d "}, {"dh\"", "dh "}, {"e\"", "e "}, {"e@\"", "e@ "}, {"ei\"", "ei "},
    {"f\"", "f "}, {"g\"", "g "}, {"h\"", "h "}, {"i\"", "i "}, {"i@\"", "i@ "}, {"ii\"", "ii "},
    {"jh\"", "jh "}, {"k\"", "k "}, {"l\"", "l "}, {"m\"", "m "}, {"n\"", "n "}, {"ng\"", "ng "},
    {"o\"", "o "}, {"oi\"", "oi "}, {"oo\"", "oo "}, {"ou\"", "ou "}, {"p\"", "p "},
    {"r\"", "r "}, {"s\"", "s "}, {"sh\"", "sh "}, {"t\"", "t "}, {"th\"", "th "}, {"u\"", "u "},
    {"u@\"", "u@ "}, {"uh\"", "uh "}, {"uu\"", "uu "}, {"v\"", "v "}, {"w\"", "w "},
    {"y\"", "y "}, {"z\"", "z "}, {"zh\"", "zh "}, {"~", "~ "},
};

// The slash closes each code, so r" twice gives R/R/ and rr" gives RR/. No bare mark has an entry
// here.
const ExceptLabel kSpanishPhone[] = {
    {"a\"", "A/"}, {"a:\"", "A:/"}, {"b\"", "B/"}, {"bb\"", "BB/"}, {"ch\"", "CH/"},
    {"d\"", "D/"}, {"dd\"", "DD/"}, {"e\"", "E/"}, {"e:\"", "E:/"}, {"f\"", "F/"}, {"g\"", "G/"},
    {"gg\"", "GG/"}, {"gh\"", "GH/"}, {"gv\"", "GV/"}, {"i\"", "I/"}, {"i:\"", "I:/"},
    {"j\"", "J/"}, {"k\"", "K/"}, {"l\"", "L/"}, {"ll\"", "LL/"}, {"m\"", "M/"}, {"n\"", "N/"},
    {"ng\"", "NG/"}, {"nn\"", "NN/"}, {"o\"", "O/"}, {"o:\"", "O:/"}, {"p\"", "P/"},
    {"r\"", "R/"}, {"rr\"", "RR/"}, {"s\"", "S/"}, {"sh\"", "SH/"}, {"ss\"", "SS/"},
    {"t\"", "T/"}, {"u\"", "U/"}, {"u:\"", "U:/"}, {"w\"", "W/"}, {"x\"", "X/"}, {"y\"", "Y/"},
    {"z\"", "Z/"},
};

// Every code fills exactly two bytes, with a space where the phoneme code is a single letter: b0"
// gives "b " and b1" gives "b'". A new entry has to keep that width for the joined text to stay in
// steps of two.
const ExceptLabel kRussianPhone[] = {
    {"-", "- "}, {"A0\"", "A0"}, {"A1\"", "A1"}, {"C0\"", "C "}, {"CH\"", "CH"}, {"E0\"", "E0"},
    {"E4\"", "E4"}, {"O0\"", "O0"}, {"SC\"", "SC"}, {"U0\"", "U0"}, {"U4\"", "U4"},
    {"X0\"", "X "}, {"a0\"", "a0"}, {"a1\"", "a1"}, {"a3\"", "a3"}, {"a4\"", "a4"},
    {"a5\"", "a5"}, {"b0\"", "b "}, {"b1\"", "b'"}, {"c0\"", "c "}, {"ch\"", "ch"},
    {"d0\"", "d "}, {"d1\"", "d'"}, {"e0\"", "e0"}, {"e4\"", "e4"}, {"f0\"", "f "},
    {"f1\"", "f'"}, {"g0\"", "g "}, {"g1\"", "g'"}, {"i0\"", "i0"}, {"i1\"", "i1"},
    {"i4\"", "i4"}, {"j0\"", "j "}, {"k0\"", "k "}, {"k1\"", "k'"}, {"l0\"", "l "},
    {"l1\"", "l'"}, {"m0\"", "m "}, {"m1\"", "m'"}, {"n0\"", "n "}, {"n1\"", "n'"},
    {"o0\"", "o0"}, {"o1\"", "o1"}, {"p0\"", "p "}, {"p1\"", "p'"}, {"r0\"", "r "},
    {"r1\"", "r'"}, {"s0\"", "s "}, {"s1\"", "s'"}, {"sc\"", "sc"}, {"sh\"", "sh"},
    {"t0\"", "t "}, {"t1\"", "t'"}, {"u0\"", "u0"}, {"u1\"", "u1"}, {"u4\"", "u4"},
    {"v0\"", "v "}, {"v1\"", "v'"}, {"x0\"", "x "}, {"x1\"", "x'"}, {"y0\"", "y0"},
    {"y1\"", "y1"}, {"y4\"", "y4"}, {"z0\"", "z "}, {"z1\"", "z'"}, {"zh\"", "zh"},
};

// Codes are two bytes wide here too, so the two bare marks are padded with a space.
const ExceptLabel kBrazilianPhone[] = {
    {"'", "' "}, {"-", "- "}, {"AA\"", "AA"}, {"EE\"", "EE"}, {"II\"", "II"}, {"OO\"", "OO"},
    {"RR\"", "RR"}, {"SS\"", "SS"}, {"UU\"", "UU"}, {"ZZ\"", "ZZ"}, {"aa\"", "aa"},
    {"a~\"", "a~"}, {"bb\"", "bb"}, {"dZ\"", "dZ"}, {"dd\"", "dd"}, {"ee\"", "ee"},
    {"e~\"", "e~"}, {"ff\"", "ff"}, {"gg\"", "gg"}, {"ii\"", "ii"}, {"i~\"", "i~"},
    {"kk\"", "kk"}, {"l^\"", "l^"}, {"ll\"", "ll"}, {"mm\"", "mm"}, {"n^\"", "n^"},
    {"nn\"", "nn"}, {"oo\"", "oo"}, {"o~\"", "o~"}, {"pp\"", "pp"}, {"r^\"", "r^"},
    {"rr\"", "rr"}, {"ss\"", "ss"}, {"tS\"", "tS"}, {"tt\"", "tt"}, {"uu\"", "uu"},
    {"u~\"", "u~"}, {"vv\"", "vv"}, {"zz\"", "zz"},
};

// The bare marks are spread by byte value: the apostrophe, * and = come before the capitals, while
// | (0x7C) and ~ (0x7E) follow z'".
const ExceptLabel kPolishPhone[] = {
    {"'", "'"}, {"*", "*"}, {"=", "="}, {"Dz\"", "Dz"}, {"I\"", "I"}, {"N\"", "N"}, {"S\"", "S"},
    {"Ts\"", "Ts"}, {"Z\"", "Z"}, {"a\"", "a"}, {"b\"", "b"}, {"d\"", "d"}, {"dZ\"", "dZ"},
    {"dz\"", "dz"}, {"e\"", "e"}, {"f\"", "f"}, {"g\"", "g"}, {"i\"", "i"}, {"j\"", "j"},
    {"k\"", "k"}, {"k'\"", "k'"}, {"l\"", "l"}, {"m\"", "m"}, {"n\"", "n"}, {"n'\"", "n'"},
    {"o\"", "o"}, {"p\"", "p"}, {"r\"", "r"}, {"rr\"", "rr"}, {"s\"", "s"}, {"s'\"", "s'"},
    {"t\"", "t"}, {"tS\"", "tS"}, {"ts\"", "ts"}, {"u\"", "u"}, {"v\"", "v"}, {"w\"", "w"},
    {"x\"", "x"}, {"z\"", "z"}, {"z'\"", "z'"}, {"|", "|"}, {"~", "~"},
};

// Each code is one byte. A bare - still finds the entry -" because FindLabel compares only the
// bytes it is given.
const ExceptLabel kArabicPhone[] = {
    {"*", "*"}, {"-\"", "-"}, {"=\"", "="}, {">\"", ">"}, {"?\"", "?"}, {"A\"", "A"},
    {"B\"", "B"}, {"C\"", "C"}, {"D\"", "D"}, {"E\"", "E"}, {"F\"", "F"}, {"G\"", "G"},
    {"H\"", "H"}, {"I\"", "I"}, {"J\"", "J"}, {"K\"", "K"}, {"L\"", "L"}, {"M\"", "M"},
    {"N\"", "N"}, {"O\"", "O"}, {"P\"", "P"}, {"Q\"", "Q"}, {"R\"", "R"}, {"S\"", "S"},
    {"T\"", "T"}, {"U\"", "U"}, {"V\"", "V"}, {"W\"", "W"}, {"X\"", "X"}, {"Y\"", "Y"},
    {"Z\"", "Z"}, {"a\"", "a"}, {"b\"", "b"}, {"c\"", "c"}, {"d\"", "d"}, {"e\"", "e"},
    {"f\"", "f"}, {"g\"", "g"}, {"h\"", "h"}, {"i\"", "i"}, {"j\"", "j"}, {"k\"", "k"},
    {"l\"", "l"}, {"m\"", "m"}, {"~", "~"},
};

// Compared with the phoneme table, # and ?" are absent, so ExceptLabelPhone reports them while
// ExceptLabelCode finds them.
const ExceptLabel kDutchPhone[] = {
    {"$\"", "$"}, {"@\"", "@"}, {"A\"", "A"}, {"E\"", "E"}, {"G\"", "G"}, {"H\"", "H"},
    {"I\"", "I"}, {"J\"", "J"}, {"N\"", "N"}, {"O\"", "O"}, {"S\"", "S"}, {"V\"", "V"},
    {"Y\"", "Y"}, {"Z\"", "Z"}, {"^\"", "^"}, {"a\"", "a"}, {"b\"", "b"}, {"d\"", "d"},
    {"e\"", "e"}, {"f\"", "f"}, {"g\"", "g"}, {"h\"", "h"}, {"i\"", "i"}, {"j\"", "j"},
    {"k\"", "k"}, {"l\"", "l"}, {"m\"", "m"}, {"n\"", "n"}, {"o\"", "o"}, {"p\"", "p"},
    {"r\"", "r"}, {"s\"", "s"}, {"t\"", "t"}, {"u\"", "u"}, {"v\"", "v"}, {"w\"", "w"},
    {"y\"", "y"}, {"z\"", "z"}, {"\xC9" "\"", "\xC9"}, {"\xD6" "\"", "\xD6"},
    {"\xE2" "\"", "\xE2"}, {"\xEA" "\"", "\xEA"}, {"\xF4" "\"", "\xF4"}, {"\xF6" "\"", "\xF6"},
    {"\xFB" "\"", "\xFB"},
};

// clang-format on

struct LanguageTables {
    // Key matched by TablesOf; each number may appear once, since the first match wins.
    int language;
    // Both spans view the constant arrays above and take their size from them, so adding a label
    // needs no separate count.
    std::span<const ExceptLabel> code;
    std::span<const ExceptLabel> phone;
};

// Numbers 0, 6, 7 and 8 have no row. ExceptLabelCode handles 0 before it looks here; the others
// count as languages without tables.
constexpr LanguageTables kTables[] = {
    {1, kFrenchCode, kFrenchPhone},        {2, kGermanCode, kGermanPhone},
    {3, kItalianCode, kItalianPhone},      {4, kEnglishCode, kEnglishPhone},
    {5, kSpanishCode, kSpanishPhone},      {9, kRussianCode, kRussianPhone},
    {10, kBrazilianCode, kBrazilianPhone}, {11, kPolishCode, kPolishPhone},
    {12, kArabicCode, kArabicPhone},       {13, kDutchCode, kDutchPhone},
};

// A linear search is enough for ten rows. Null means the language has no tables, and callers must
// test for it before using either span.
const LanguageTables* TablesOf(int language) {
    for (const LanguageTables& t : kTables)
        if (t.language == language) return &t;
    return nullptr;
}

// The bisection of the label look-up: a label equal to the beginning of a
// longer table label matches it.
const char* FindLabel(std::span<const ExceptLabel> table, const char* label, int length) {
    // Both bounds are exclusive: entries up to low sort before the label, and entries from high on
    // sort after it. An empty table gives high 0, so the loop is skipped and the label is
    // reported.
    int low = -1;
    int high = static_cast<int>(table.size());
    while (low + 1 < high) {
        // The probe lies strictly between the bounds, so each round shrinks the range. For b"
        // among the 37 French phoneme labels the probes are 18 (l"), 8 (d"), 3 (ai"), 5 (au") and
        // 6, which matches and gives B.
        int probe = (low + high) / 2;
        // strncmp compares bytes as unsigned, the same order as the tables. Only the first length
        // bytes count, so the length should include the closing quote: a alone agrees with French
        // a", ai", an" and au", and the probe that happens to land first decides.
        int cmp = std::strncmp(label, table[probe].label, static_cast<size_t>(length));
        if (cmp == 0) return table[probe].code;
        if (cmp > 0)
            low = probe;
        else
            high = probe;
    }
    // Room for three bytes and a terminator, enough for the longest table label. The label passed
    // in usually runs on into the rest of the text, so it cannot be printed as it stands.
    char shown[4] = {};
    std::memcpy(shown, label, static_cast<size_t>(length < 3 ? length : 3));
    SycMessage(SYC_ATTENTION, "%s (line %d): entry label \"%s\" not recognised\n", SYC_SOURCE,
               __LINE__, shown);
    return nullptr;
}

// Marks are labels of one character written without a closing quote. This set covers all
// languages; whether a mark means something in a given language is settled by its phone table.
bool IsMark(char c) {
    // The test for zero is needed because strchr also finds the terminator of the set, which would
    // make the end of a text count as a mark.
    return c != 0 && std::strchr(".*~^-'=>|", c) != nullptr;
}

// Copies at most size - 1 bytes and writes no terminator, relying on the payload having been
// zeroed. A 300-byte text for a 256-byte field is cut to 255 bytes, and the last byte stays 0.
void CopyField(uint8_t* payload, int offset, int size, const char* text) {
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(payload + offset, text, n);
}

// Writes into the payload, which is why the accessors take a non-const item. The pointer returned
// points into that payload and is good only as long as the payload is.
const char* Field(SycItem& item, int offset, int size) {
    // A payload's length may carry either sign, negative when the item owns it, so the size check
    // uses the absolute value.
    int length = item.length < 0 ? -item.length : item.length;
    // This check must come before the write below: the last field ends at byte 1291, which a
    // shorter payload would not have.
    if (item.data == nullptr || length < SYC_EXCEPT_SIZE) return nullptr;
    item.data[offset + size - 1] = 0;
    return reinterpret_cast<const char*>(item.data + offset);
}

} // namespace

// The texts are copied, so the caller keeps its own buffers. The payload belongs to the returned
// item, and whoever ends up with the item must put or release it.
SycItem ExceptMake(SykTask* task, const char* gram, const char* phone, const char* reglo,
                   const char* ortho, const char* pars) {
    SycItem item;
    item.kind = SYC_EXCEPT;
    // The positive length tells SycTake how many bytes are wanted.
    item.length = SYC_EXCEPT_SIZE;
    if (SycTake(task, &item) != SYC_EXCEPT_SIZE || item.data == nullptr) return SycItem{};
    // Clearing the whole block provides the terminators CopyField leaves out, makes null texts
    // read as empty, and gives the bytes behind each text a fixed value.
    std::memset(item.data, 0, SYC_EXCEPT_SIZE);
    CopyField(item.data, EXCEPT_GRAM_OFFSET, EXCEPT_GRAM_SIZE, gram);
    CopyField(item.data, EXCEPT_PHONE_OFFSET, EXCEPT_PHONE_SIZE, phone);
    CopyField(item.data, EXCEPT_REGLO_OFFSET, EXCEPT_REGLO_SIZE, reglo);
    CopyField(item.data, EXCEPT_ORTHO_OFFSET, EXCEPT_ORTHO_SIZE, ortho);
    CopyField(item.data, EXCEPT_PARS_OFFSET, EXCEPT_PARS_SIZE, pars);
    return item;
}

const char* ExceptGram(SycItem& item) {
    return Field(item, EXCEPT_GRAM_OFFSET, EXCEPT_GRAM_SIZE);
}
const char* ExceptPhone(SycItem& item) {
    return Field(item, EXCEPT_PHONE_OFFSET, EXCEPT_PHONE_SIZE);
}
const char* ExceptReglo(SycItem& item) {
    return Field(item, EXCEPT_REGLO_OFFSET, EXCEPT_REGLO_SIZE);
}
const char* ExceptOrtho(SycItem& item) {
    return Field(item, EXCEPT_ORTHO_OFFSET, EXCEPT_ORTHO_SIZE);
}
// The field is two bytes and the second is forced to 0, so the text is one character at most.
const char* ExceptPars(SycItem& item) {
    return Field(item, EXCEPT_PARS_OFFSET, EXCEPT_PARS_SIZE);
}

// The span views constant tables, so it stays valid for the whole run. An unknown language gives
// an empty span, which callers can loop over without a test.
std::span<const ExceptLabel> ExceptLabelTable(int language, bool phone) {
    const LanguageTables* t = TablesOf(language);
    if (t == nullptr) return {};
    return phone ? t->phone : t->code;
}

const char* ExceptLabelPhone(int language, const char* label, int length) {
    const LanguageTables* t = TablesOf(language);
    // A length of 0 would make strncmp match whatever entry is probed first, and a negative one
    // would turn into a huge size_t. These cases, like a language without tables, return null with
    // no message.
    if (t == nullptr || label == nullptr || length <= 0) return nullptr;
    return FindLabel(t->phone, label, length);
}

const char* ExceptLabelCode(int language, const char* label, int length) {
    // Comes before the other checks, so for language 0 the length is ignored and the whole string
    // comes back, or null if label is null.
    if (language == 0) return label;
    const LanguageTables* t = TablesOf(language);
    if (t == nullptr || label == nullptr || length <= 0) return nullptr;
    return FindLabel(t->code, label, length);
}

// Reads the text from left to right, taking a bare mark, a letter with its quote, or two
// characters with their quote. French b"on" is cut into b" and on" and gives B then ON", so out
// holds BON".
char* ExceptLabelsToCodes(int language, const char* text, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return out;
    // Makes out a valid empty string for the early return and for texts without labels. It also
    // means out must not be the same buffer as text, which would be emptied before it is read.
    out[0] = 0;
    if (text == nullptr) return out;
    size_t used = 0;
    const char* p = text;
    while (*p) {
        const char* code = nullptr;
        // Only the first character of a label is tested, so the dot in German a." or the
        // apostrophe in Polish k'" is taken with its label and not as a mark.
        if (IsMark(*p)) {
            code = ExceptLabelPhone(language, p, 1);
            p += 1;
        } else if (p[1] == '"') {
            code = ExceptLabelPhone(language, p, 2);
            // The position moves on whether or not the label was found, so an unknown label is
            // skipped whole and the loop always ends.
            p += 2;
        } else if (p[1] != 0 && p[2] == '"') {
            // p[1] is tested for the terminator first, so p[2] is never read beyond the end of the
            // text.
            code = ExceptLabelPhone(language, p, 3);
            p += 3;
        } else {
            // A character that starts none of the three forms, such as a space between labels, is
            // passed over without a message.
            p += 1;
        }
        if (code != nullptr) {
            size_t n = std::strlen(code);
            // used never exceeds outSize - 1, so the subtraction cannot wrap. The cut may fall
            // inside a code: with outSize 4, BON" becomes BON. Once out is full n is 0, but the
            // scan goes on and still reports unknown labels.
            if (n > outSize - 1 - used) n = outSize - 1 - used;
            std::memcpy(out + used, code, n);
            used += n;
            out[used] = 0;
        }
    }
    return out;
}
