// Names of the code alphabet (SorbCodes.h): the word-class name table, the
// two-character phone names, the phrase-type and prosodic-word mark names.
// The names go out verbatim in word records and text items, blanks and
// tabs included. The class table is searched from its first row and the
// first row with the code wins; the ranges of blank-named classes follow
// the named rows.
#include <cstring>
#include <iterator>
#include <utility>

#include "sorb/SorbCodes.h"

namespace sorb {
namespace {

// One class code and its name; the name is a static string that is handed out as it stands, so the
// blanks or tabs around it are part of it.
struct ClassRow {
    int32_t code;
    const char* name;
};

// The rows are not in code order (4302 stands before 4010), so a lookup has to scan them and can't
// use a binary search. Trimming a name would change the records that are sent out.
constexpr ClassRow kClassNames[] = {
    {4000, "Initialization of the category "}, {4001, "CATEGORIA_NULA "},
    {4002, "CATEGORIA_AMBIGUA   "}, {4003, "CATEGORIA_PRINFRA "}, {4899, "CATEGORIADEP "},
    {4901, " CATEGORIADEP1"}, {4902, " CATEGORIADEP2 "}, {4302, "CATEGORIA_NUM  "},
    {4010, "CATEGORIA_PUN "}, {4011, "CATEGORIA_CIERRA_INT "}, {4012, "CATEGORIA_CIERRA_EXCL "},
    {4013, "CATEGORIA_PUN_COMA "}, {4014, "CATEGORIA_SUS  "}, {4015, "CATEGORIA_COMA "},
    {4016, "CATEGORIA_PCOM  "}, {4017, " CATEGORIA_FCOM"}, {4018, "CATEGORIA_DOSP "},
    {4019, "CATEGORIA_ABRE_INT "}, {4020, "CATEGORIA_ABRE_EXCL "}, {4021, "CATEGORIA_PORCIENTO "},
    {4022, "CATEGORIA_IGUAL "}, {4030, " CATEGORIA_PRC"}, {4031, "CATEGORIA_FIC  "},
    {4420, " CATEGORIA_SIN_ACENTO"}, {4100, " AMB_SUST_VERB"}, {4110, "AMB_SUST_ADJ\t "},
    {4120, " AMB_ADJ_VERB\t"}, {4130, "AMB_PART_SUST "}, {4140, "AMB_DET_PRON "},
    {4141, "AMB_DET_PRON_VERB "}, {4150, "AMB_DET_SUST "}, {4160, "AMB_ADV_VERB "},
    {4170, "AMB_GER_SUST "}, {4180, "AMB_ADV_DET "}, {4190, "AMB_ADV_SUST "},
    {4200, "AMB_PREP_VERB "}, {4210, "AMB_PREP_SUST "}, {4300, "SUSTANTIVO "},
    {4305, " NOMBRE_PROPIO"}, {4310, "DETERMINANTE_ACENT "}, {4311, "DETERMINANTE_NO_ACENT "},
    {4320, "ADJETIVO "}, {4330, "VERBO\t "}, {4340, "ADV_NOMINAL "}, {4341, "ADV_VERBAL "},
    {4342, "ADVERBIO "}, {4343, "ADVERBIO_PREPOS "}, {4350, "INFINITIVO "},
    {4351, "INFINITIVO_PRON "}, {4355, "GERUNDIO "}, {4356, " GERUNDIO_PRON"},
    {4358, " PARTICIPIO"}, {4360, " HABER"}, {4361, "SER "}, {4362, "ESTAR "}, {4363, " PODER"},
    {4364, "DEBER "}, {4365, "IR "}, {4370, "PREPOSICION1 "}, {4371, "PREPOSICION2 "},
    {4372, "PREP_Y_EL "}, {4373, "LOC_PREP1 "}, {4374, "LOC_PREP2\t "},
    {4380, "CONJ_SUBOR_ADV "}, {4382, "CONJ_SUBOR_CON "}, {4383, "CONJ_SUBOR_CAUSAL "},
    {4384, "RELATIVO "}, {4385, "INTERROGATIVO"}, {4390, " CONJ_COORD"},
    {4395, "INTERJECCION "}, {4400, "PRONOMBRE\t "}, {4410, "PRONOMBRE_VERB "},
};

// Classes named by one blank: no table produces them.
constexpr std::pair<int32_t, int32_t> kBlankRanges[] = {
    {4101, 4108}, {4111, 4118}, {4121, 4128}, {4131, 4138}, {4142, 4148},
    {4151, 4158}, {4161, 4168}, {4171, 4178}, {4181, 4188}, {4191, 4198},
    {4201, 4208}, {4211, 4218}, {4301, 4304}, {4312, 4314}, {4321, 4324}};

struct PhoneRow {
    int32_t code;
    const char* name;
};

// Each name is exactly two characters, with a blank after a single letter, because EmitPhones
// reads name[0] and name[1] without a length check. Some names occur twice: "S " is 5013 and 5014,
// "N " is 5023 and 5031, "I " is 5028 and 5032, "U " is 5030 and 5033. The order of such rows
// decides what PhoneByName returns.
constexpr PhoneRow kPhones[] = {
    {5000, "# "}, {5001, "P "}, {5002, "B "}, {5003, "BB"}, {5004, "T "}, {5005, "D "},
    {5006, "DD"}, {5007, "K "}, {5008, "G "}, {5009, "GG"}, {5010, "GV"}, {5011, "F "},
    {5012, "Z "}, {5013, "S "}, {5014, "S "}, {5015, "X "}, {5016, "CH"}, {5017, "R "},
    {5018, "RR"}, {5019, "L "}, {5020, "LL"}, {5021, "Y "}, {5022, "M "}, {5023, "N "},
    {5024, "NN"}, {5025, "SH"}, {5026, "A "}, {5027, "E "}, {5028, "I "}, {5029, "O "},
    {5030, "U "}, {5031, "N "}, {5032, "I "}, {5033, "U "}, {5034, "GH"}, {5035, "A:"},
    {5036, "E:"}, {5037, "I:"}, {5038, "O:"}, {5039, "U:"}, {5040, "PA"}, {5041, "^ "},
};

// Entry 0 belongs to code kPhraseBase + 1, so the order here must follow the phrase codes.
constexpr const char* kPhraseTypes[9] = {
    "Enumerative Proposition",          "Question Proposition",
    "Suspensive Proposition",           "Independent Isolated Proposition",
    "Independent Juxtaposed Proposition", "Parentetic Proposition",
    "Continuative With Pitch Ascending", "Continuative With Pitch Descending",
    "Pronominal Question"};

constexpr const char* kMarks[3] = {"Initial Prosodic Word", "Internal Prosodic Word",
                                   "Final Prosodic Word"};

} // namespace

// Returns a pointer to static text, never null, so callers need not free or test it.
const char* ClassName(int32_t code) {
    for (const ClassRow& r : kClassNames)
        if (r.code == code) return r.name;
    // Reached only when no named row matched: 4303 gives one blank, while 4302, which also lies
    // within 4301 to 4304, has already returned its own name.
    for (const auto& [low, high] : kBlankRanges)
        if (code >= low && code <= high) return " ";
    // An unknown code gives an empty string, which differs from the single blank of a known but
    // unnamed class.
    return "";
}

int ClassNameRows() {
    int n = static_cast<int>(std::size(kClassNames));
    // Both ends of a range count, so {4301, 4304} adds 4.
    for (const auto& [low, high] : kBlankRanges)
        n += high - low + 1;
    return n + 1; // the second, blank row of 4302
}

// Null means that the code is no phone; EmitPhones relies on this to end a sentence at a code it
// can't speak.
const char* PhoneName(int32_t code) {
    for (const PhoneRow& r : kPhones)
        if (r.code == code) return r.name;
    return nullptr;
}

// Compares two characters, so a one-letter phone needs its blank: "P " gives 5001, but "P" alone
// gives 0. Text after the second character is ignored. For a doubled name the first row wins, so
// "N " gives 5023 and never 5031.
int32_t PhoneByName(const char* name) {
    for (const PhoneRow& r : kPhones)
        if (std::strncmp(r.name, name, 2) == 0) return r.code;
    return 0;
}

// Valid codes run from kPhraseBase + 1 to kPhraseBase + 9; kPhraseBase itself gives an empty
// string, as its index would be -1.
const char* PhraseTypeName(int32_t code) {
    return code > kPhraseBase && code <= kPhraseBase + 9 ? kPhraseTypes[code - kPhraseBase - 1]
                                                          : "";
}

// The index is not checked again, so IsMark must accept only the three codes from kMarkInitial on.
const char* MarkName(int32_t code) {
    return IsMark(code) ? kMarks[code - kMarkInitial] : "";
}

} // namespace sorb
