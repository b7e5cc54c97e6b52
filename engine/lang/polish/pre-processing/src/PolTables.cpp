// The name tables and word lists of the Polish pre-processing: letter,
// symbol, operator and digit names for spelling, and the weekday, month and
// context word lists of the date and time readers. Whole as the module
// speaks them; three symbol names are spoken correctly where the old
// tables dropped a letter (ukośnik, średnik, podkreślenie).
#include "polish/Latin2.h"
#include "polish/PolWords.h"

#include <cstring>

namespace pol {

// Pairs each character set with a table of spoken names by position: pol_index turns a byte into
// its place in the set, and the reader takes the name at that place. A set and its names must
// therefore grow together, entry for entry, or the later names shift to the wrong characters. The
// names end in white space because readers append them one after another. The word lists work
// differently: a search through them stops at the empty string, so that entry has to stay last.
const char* const kPolUpperLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E" "ĄŁĽŚŠŞŤŹŽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢß"_l2;
const char* const kPolLowerLetters =
    "abcdefghijklmnopqrstuvwxyz\x9E" "ąłľśšşťźžżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ"_l2;

// Both letter strings index this table, so a capital and its small letter share one name: Ą and ą
// both stand at 27. The ß at 67 is in the capital string alone, which is one character longer.
const char* const kPolLetterNames[68] = {
    "a ", "be ", "ce ", "de ", "e ", "ef ", "gie ", "ha ", "i ", "jot ", "ka ", "el ", "em ",
    "en ", "o ", "pe ", "ku ", "er ", "es ", "te ", "u ", "fał "_l2, "wu ", "iks ", "igrek ",
    "zet ", "ży z daszkiem "_l2, "ą "_l2, "eł "_l2, "el z apostrofem ", "eś "_l2,
    "szy z daszkiem ", "es z ogonkiem ", "te z apostrofem ", "ziet ", "zet z daszkiem ",
    "żet "_l2, "er z kreseczką "_l2, "a z kreseczką "_l2, "a z daszkiem ",
    "a z odwróconym daszkiem "_l2, "a umlaut ", "el z kreseczką "_l2, "ci ", "ce z ogonkiem ",
    "czy z daszkiem ", "e z akcentem ostrym ", "ę "_l2, "e umlaut ",
    "e z odwróconym daszkiem "_l2, "i z kreseczką "_l2, "i z daszkiem ", "de z daszkiem ",
    "de z przekreśleniem "_l2, "eń "_l2, "n z daszkiem ", "o z kreską "_l2, "o z daszkiem ",
    "o z dwiema kreseczkami "_l2, "o umlaut ", "er z daszkiem ", "u z kółkiem "_l2,
    "u z kreseczką "_l2, "u z dwiema kreseczkami "_l2, "u umlaut\t\t\t\t\t",
    "igrek z kreseczką "_l2, "te z ogonkiem ", "beta "};

// The 32 ASCII signs come first, then 45 bytes above 0x7F, in step with the 77 names below. 0x8E
// and 0x9E are left out because the letter strings hold them. The plain space has no entry and so
// no name, while the no-break space 0xA0 has one.
const char* const kPolSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
                                "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8F\x90"
                                "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9F\xA0"
                                "\xA2\xA4\xA7\xA8\xAD\xB0\xB2\xB4\xB7\xB8\xBD\xD7\xDF\xF7\xFF";

const char* const kPolSymbolNames[77] = {
    "wykrzyknik ", "cudzysłów "_l2, "płotek "_l2, "dolar ", "procent ", "ampersend ",
    "apostrof ", "otworzyć nawias "_l2, "zamknąć nawias "_l2, "gwiazdka ", "plus ",
    "przecinek ", "kreska ", "kropka ", "ukośnik "_l2, "dwukropek ", "średnik "_l2,
    "mniejsze ", "równe "_l2, "większe "_l2, "znak zapytania ", "małpa "_l2,
    "otworzyć nawias kwadratowy "_l2, "bekslesz ", "zamknąć nawias kwadratowy "_l2, "daszek ",
    "podkreślenie "_l2, "apostrof ", "otworzyć nawias klamrowy "_l2, "pionowa kreska ",
    "zamknąć nawias klamrowy "_l2, "tylda ",
    // Windows-1250 and ISO 8859-2 signs
    "euro ", "przecinek ", "gulden ", "cudzysłów "_l2, "wielokropek ", "krzyżyk "_l2,
    "podwójny krzyżyk "_l2, "daszek ", "promil ", "kopirajt ", "mniejsze ",
    "cudzysłów otwierający "_l2, "mi ", "pionowa kreska ", "plus minus ",
    "cudzysłów otwierający "_l2, "cudzysłów zamykający "_l2, "cudzysłów otwierający "_l2,
    "cudzysłów zamykający "_l2, "duża kropka "_l2, "myślnik "_l2, "długa kreska "_l2, "tylda ",
    "znak towarowy ", "szy małe z daszkiem "_l2, "większe "_l2, "cudzysłów zamykający "_l2,
    "znak akapitu ", "kropka ", "spacja nierozdzielająca "_l2, "odwrócony daszek "_l2,
    "kółko "_l2, "znak podziału sekcji "_l2, "dwie kropki ", "kreseczka ", "stopień "_l2,
    "ogonek ", "apostrof ", "odwrócony daszek "_l2, "ogonek ", "cudzysłów "_l2, "razy ",
    "beta ", "podzielić "_l2, "kropka "};

// Some signs are named differently here than in kPolSymbolNames: '-' is "minus " and not "kreska
// ", '/' is "dzielone przez " and not "ukośnik ".
const char* const kPolOperators = "*+-/<=>^\x90\xD7\xF7";
const char* const kPolOperatorNames[11] = {
    "razy ",        "plus ",        "minus ",        "dzielone przez ",
    "mniejsze od ", "równa się "_l2, "większe od "_l2, "do potęgi "_l2,
    "plus minus ",  "razy ",        "dzielone przez "};

const char* const kPolDigitWords[10] = {"zero ",     "jeden ", "dwa ",   "trzy ",  "cztery ",
                                        "pięć "_l2,  "sześć "_l2, "siedem ", "osiem ",
                                        "dziewięć "_l2};

// Holds both cases because the test does not lower the text first. Y is absent and so counts as a
// vowel.
const char* const kPolConsonants = "BCDFGHJKLMNPQRSTVWXZbcdfghjklmnpqrstvwxz\x8E\x9E"
                                   "ŁłĽľŚśŠšŞşŤťŹźŽžŻżŔŕĹĺĆćÇçČčĎďĐđŃńŇňŘřŢţ"_l2;

const char* const kPolWeekdays[8] = {"poniedziałek"_l2, "wtorek", "środa"_l2, "czwartek",
                                     "piątek"_l2,       "sobota", "niedziela", ""};
const char* const kPolMonthsNom[13] = {
    "styczeń"_l2, "luty",     "marzec",    "kwiecień"_l2, "maj",      "czerwiec", "lipiec",
    "sierpień"_l2, "wrzesień"_l2, "październik"_l2, "listopad", "grudzień"_l2, ""};
// Month m stands at m - 1, so 12 gives "grudnia".
const char* const kPolMonthsGen[13] = {
    "stycznia", "lutego",   "marca",        "kwietnia",  "maja",    "czerwca", "lipca",
    "sierpnia", "września"_l2, "października"_l2, "listopada", "grudnia", ""};
// An entry is compared with the whole previous token, so "o godz." matches a token that holds both
// parts.
const char* const kPolOrdinalHourWords[7] = {"o", "od", "do", "o godz.", "godzinie", "godziny", ""};
// The one-letter words w and z are not listed, since pol_year settles them before it looks here.
const char* const kPolGenitiveYearWords[9] = {
    "od", "do", "ciągu"_l2, "początku"_l2, "końcu"_l2, "kwartale", "kwartału"_l2, "połowie"_l2, ""};

int pol_index(const char* set, unsigned char c) {
    // strchr also finds the closing zero, so without this test a zero byte would give the length
    // of the set, one place past the last name.
    if (c == 0) return -1;
    const char* p = std::strchr(set, static_cast<char>(c));
    return p ? static_cast<int>(p - set) : -1;
}

} // namespace pol
