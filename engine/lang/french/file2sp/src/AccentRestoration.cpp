// Accent restoration for words written in capitals (RestoreAccents),
// called by FixWordForms in rule variant 1 on a word whose three capital
// features are set. Keys are the unaccented words, replacements the same
// words with their French accents in code page 850 (\x82 é, \x8A è,
// \x83 â, \x8C î, \x93 ô, \x89 ë, \x8B ï; \x80 stands for ç). Keys fit
// 15 characters, replacements too; the first key that matches wins.
#include <iterator>

#include "file2sp/Analysis.h"

namespace f2s {
namespace {

// Puts the accents back into a fixed list of French words by exact lookup. The flag byte of a word
// decides whether it is looked at, a linear scan compares its text with the keys, and on a hit the
// text field is overwritten in place. The table is constant, so calls share no changing state and
// the one effect is on the word passed in. A word that fails the flag test or matches no key stays
// as it was.
struct Accent {
    const char *key, *accented;
};

// Each accented letter takes one byte, so a replacement is as long as its key. Some literals are
// split because a hex escape swallows every hex digit after it: \x82 directly followed by the b of
// rebus would be read as one longer number, while \x82s needs no split since s is no hex digit.
// Entries are complete words, so a plural or another verb form needs its own row. The scan does
// not depend on the alphabetical order.
constexpr Accent kAccents[] = {
    {"acores", "a\x80ores"},
    {"aigue", "aigu\x89"},
    {"aigues", "aigu\x89s"},
    {"aine", "a\x8Cn\x82"},
    {"aines", "a\x8Cn\x82s"},
    {"ales", "al\x8As"},
    {"anais", "ana\x8Bs"},
    {"andre", "andr\x82"},
    {"ble", "bl\x82"},
    {"bles", "bl\x82s"},
    {"ca", "\x80"
           "a"},
    {"calamite", "calamit\x82"},
    {"calamites", "calamit\x82s"},
    {"capillarite", "capillarit\x82"},
    {"capillarites", "capillarit\x82s"},
    {"carre", "carr\x82"},
    {"carres", "carr\x82s"},
    {"cite", "cit\x82"},
    {"cites", "cit\x82s"},
    {"cle", "cl\x82"},
    {"cles", "cl\x82s"},
    {"conge", "cong\x82"},
    {"conges", "cong\x82s"},
    {"congres", "congr\x8As"},
    {"cote", "c\x93t\x82"},
    {"cotes", "c\x93t\x82s"},
    {"designer", "d\x82signer"},
    {"effraye", "effray\x82"},
    {"effrayes", "effray\x82s"},
    {"facilite", "facilit\x82"},
    {"facilites", "facilit\x82s"},
    {"fiance", "fianc\x82"},
    {"fiances", "fianc\x82s"},
    {"gravite", "gravit\x82"},
    {"gravites", "gravit\x82s"},
    {"gue", "gu\x82"},
    {"gues", "gu\x82s"},
    {"macon", "ma\x80on"},
    {"macons", "ma\x80ons"},
    {"marche", "march\x82"},
    {"marches", "march\x82s"},
    {"nes", "n\x82s"},
    {"ovide", "ovid\x82"},
    {"passionnes", "passionn\x82s"},
    {"pathe", "p\x83th\x82"},
    {"paves", "pav\x82s"},
    {"pensionnes", "pensionn\x82s"},
    {"perfectionnes", "perfectionn\x82s"},
    {"perfores", "perfor\x82s"},
    {"plombes", "plomb\x82s"},
    {"polyphase", "polyphas\x82"},
    {"polyphases", "polyphas\x82s"},
    {"polytraumatise", "polytraumatis\x82"},
    {"polytraumatises", "polytraumatis\x82s"},
    {"pre", "pr\x82"},
    {"pres", "pr\x82s"},
    {"qualifies", "qualifi\x82s"},
    {"rayes", "ray\x82s"},
    {"rebus", "r\x82"
              "bus"},
    {"recapitulation", "r\x82"
                       "capitulation"},
    {"recapitulations", "r\x82"
                        "capitulations"},
    {"recapitule", "r\x82"
                   "capitul\x82"},
    {"recapitulent", "r\x82"
                     "capitulent"},
    {"recapituler", "r\x82"
                    "capituler"},
    {"recapitules", "r\x82"
                    "capitul\x82s"},
    {"recite", "r\x82"
               "cit\x82"},
    {"recitent", "r\x82"
                 "citent"},
    {"reciter", "r\x82"
                "citer"},
    {"recites", "r\x82"
                "cit\x82s"},
    {"recreation", "r\x82"
                   "cr\x82"
                   "ation"},
    {"recreations", "r\x82"
                    "cr\x82"
                    "ations"},
    {"reformateur", "r\x82"
                    "formateur"},
    {"reformateurs", "r\x82"
                     "formateurs"},
    {"reforme", "r\x82"
                "form\x82"},
    {"reformee", "r\x82"
                 "form\x82"
                 "e"},
    {"reformees", "r\x82"
                  "form\x82"
                  "es"},
    {"reformer", "r\x82"
                 "former"},
    {"reformes", "r\x82"
                 "form\x82s"},
    {"rejoui", "r\x82joui"},
    {"rejouir", "r\x82jouir"},
    {"rejouissance", "r\x82jouissance"},
    {"rejouissances", "r\x82jouissances"},
    {"rejouissent", "r\x82jouissent"},
    {"reprouve", "r\x82prouv\x82"},
    {"reprouvee", "r\x82prouv\x82"
                  "e"},
    {"reprouvees", "r\x82prouv\x82"
                   "es"},
    {"reprouves", "r\x82prouv\x82s"},
    {"resigne", "r\x82sign\x82"},
    {"resignee", "r\x82sign\x82"
                 "e"},
    {"resignent", "r\x82signent"},
    {"resigner", "r\x82signer"},
    {"resignes", "r\x82sign\x82s"},
    {"resonne", "r\x82sonn\x82"},
    {"resonnent", "r\x82sonnent"},
    {"resonner", "r\x82sonner"},
    {"resonnes", "r\x82sonn\x82s"},
    {"revisant", "r\x82visant"},
    {"revise", "r\x82vis\x82"},
    {"revisent", "r\x82visent"},
    {"reviser", "r\x82viser"},
    {"revises", "r\x82vis\x82s"},
    {"salarie", "salari\x82"},
    {"salaries", "salari\x82s"},
    {"signifies", "signifi\x82s"},
    {"simplifies", "simplifi\x82s"},
    {"simules", "simul\x82s"},
    {"sophistiques", "sophistiqu\x82s"},
    {"supermarche", "supermarch\x82"},
    {"supermarches", "supermarch\x82s"},
    {"surpeuple", "surpeupl\x82"},
    {"surpeuples", "surpeupl\x82s"},
    {"tierce", "tierc\x82"},
    {"tierces", "tierc\x82s"},
    {"transportes", "transport\x82s"},
    {"tres", "tr\x8As"},
    {"troues", "trou\x82s"},
    {"unifies", "unifi\x82s"},
    {"varies", "vari\x82s"},
};

} // namespace

// The count comes from the array itself, so it follows when rows are added or removed.
int AccentTableSize() {
    return static_cast<int>(std::size(kAccents));
}

// The choice rests on flags and spelling, without category or neighbours, so a flagged marche
// becomes marché wherever it stands. Every replacement holds a byte outside ASCII and the keys are
// plain ASCII, so a second call changes nothing more.
void RestoreAccents(F2sWord& w) {
    // 224 is 0xE0, so the low byte reaches it just when bits 5, 6 and 7 are all set, whatever the
    // lower five hold: 0xE1 (225) goes on, 0xC7 (199) returns.
    if ((w.flags & 0xFF) < 224) return;
    for (const Accent& a : kAccents) {
        if (TextIs(w.text.p(), a.key)) {
            // The capacity of 36 includes the length byte, leaving 35 characters, so no entry of
            // the table is cut.
            pset(w.text.p(), 36, a.accented);
            return;
        }
    }
}

} // namespace f2s
