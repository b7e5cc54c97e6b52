// The German scanners' word lists and name tables (see GerTables.h), in
// full. Each table's size is fixed by its declaration; the tests count the
// entries and pin the spoken forms as they stand, foreign words included.
#include "german/GerTables.h"

#include <cstring>

namespace ger {

// The index is the digit's value, 0 to 9. The caret before a vowel and the blank at the end belong
// to the stored text. Accented letters are single Windows-1252 bytes written as hex escapes (\xFC
// is u umlaut), so the strings do not depend on the encoding of the source file; an umlaut typed
// directly into a UTF-8 source would usually become two bytes.
const char* const kDigitNames[10] = {"n^ull ", "^eins ", "zw^ei ",   "dr^ei ", "v^ier ",
                                     "f^\xFCnf ", "s^echs ", "s^ieben ", "^acht ", "n^eun "};

// Each plain letter is followed by its accented variants, so an index can't be computed as letter
// minus 'a': a is at 0, b at 8, z at 54. A new entry shifts every index after it. Some literals
// are cut in two because a hex escape takes in as many hex digits as follow: without the cut, \xE4
// and the next "ff" would be read as one oversized character code.
const char* const kLetterNames[61] = {
    "^aa ", "^ah accent grave ", "^ah accent d\xE4g\xFC ", "^ah accent Sirrconflecks ",
    "^ah tilde ", "^\xE4h ", "^ah c\xEDrculo ", "ligadura ^ah ^eh ",
    "b^eh ", "zee ", "z^eh cedilla ",
    "d^eh ",
    "^eh ", "^eh accent grave ", "^eh accent d\xE4g\xFC ", "^eh accent Sirrconflecks ", "^eh umlaut ",
    ("^\xE4" "ff "), "g^ee ", "h^ah ",
    "ih ", "^ih accent grave ", "^ih accent d\xE4g\xFC ", "^ih accent Sirrconflecks ", "^ih umlaut ",
    "j^ot ", "k^ah ", "^\xE4ll ", "^\xE4mm ", "^\xE4nn ", "^en tilde ",
    "^oh ", "^oh accent grave ", "^oh accent d\xE4g\xFC ", "^oh accent Sirrconflecks ", "^\xF6h ",
    "^oh umlaut ", "D\xE4nisches ^oh ",
    "p^eh ", "k^uh ", "^\xE4rr ", "^\xE4ss ", "te ",
    "^uh ", "^uh accent grave ", "^uh accent d\xE4g\xFC ", "^uh accent Sirrconflecks ", "^\xFCh ",
    "f^au ", "w^eh ", "^iks ", "^ypsilon ", "^ypsilon accent d\xE4g\xFC ", "^ypsilon umlaut ",
    "z^ett ", "tschechisches ^\xE4ss ", "z^ett chech ", "d^eh mit Strich links ",
    "Durchschnittssymbol  ", "thorn ", "Ess Zett ",
};

// The names follow rising character codes, but codes without a slot are left out, so each run
// named in the comments below has its own offset. 0x80 is at index 33, 0x8D at 45 (0x8C has no
// slot), 0x9D at 60, 0xA0 at 62, 0xB0 at 78, and the nine scattered codes from 0xD0 on start at
// 94. The pound sign 0xA3 is thus at 62 + 3 = 65. Inserting or dropping a name moves all later
// runs.
const char* const kSymbolNames[103] = {
    "Ausrufezeichen ", "Anf\xFChrungsstrichelchen ", "Doppelkreuz ", "Dollar ", "Prozent ",
    "Kaufm\xE4nnisches und ", "Apostroph ", "Linke Klammer ", "Rechte Klammer ", "Stern ",
    "Plus ", "Komma ", "Bindestrich ", "Punkt ", "Sl\xE4sch ",
    "Doppelpunkt ", "Semikolon ", "Kleiner Zeichen ", "Gleich Zeichen ", "Gr\xF6\xDF" "er Zeichen ",
    "Fragezeichen ", "\xC4tt ",
    "Linke eckige Klammer ", "B\xE4" "ck-sl\xE4sch ", "Rechte eckige Klammer ", "Hoch ", "Unterstrich ",
    "Hochkomma ",
    "Linke geschweifte Klammer ", "Senkrechter Strich ", "Rechte geschweifte Klammer ", "tilde ",
    "s\xEDmbolo no reconocido ",
    // 0x80 .. 0x8B
    "Euro ", "s\xEDmbolo no reconocido ", "Einfaches Anf\xFChrungsstrichelchen oben ",
    "Funktionszeichen ", "Anf\xFChrungstrichelchen unten ", "Punkt punkt punkt ", "Kreuz ",
    "Kreuz mit Strich unten ", "Hoch  ", "Promille ", "Gro\xDF" "es tschechisches ^\xE4ss ",
    "Linkes einfaches Typographisches Anf\xFChrungszeichen ",
    // 0x8D .. 0x9B
    "s\xEDmbolo no reconocido ", "Gro\xDF" "es z^ett chech ", "s\xEDmbolo no reconocido ",
    "s\xEDmbolo no reconocido ", "Einfaches Anf\xFChrungsstrichelchen oben links ",
    "Einfaches Anf\xFChrungsstrichelchen oben rechts ",
    "Doppelte Anf\xFChrungsstrichelchen oben links ",
    "Doppelte Anf\xFChrungsstrichelchen oben rechts ", "Bullet ", "Bindestrich ",
    "Doppel Bindestrich ", "Kleine Tilde ", "Mark Zeichen  ", "kleines tschechisches ^\xE4ss ",
    "Rechtes einfaches Typographisches Anf\xFChrungszeichen ",
    // 0x9D, 0x9E
    "s\xEDmbolo no reconocido ", "Kleines z^ett chech ",
    // 0xA0 .. 0xAF
    "Hoch gestelltes ^\xE4nn b^eh ^\xE4ss p^eh ", "Spanische Ausrufezeichen ", "S\xE4nnt ", "Pfund ",
    "Tabellen-ende-Zeichen ", "Yen ", "Piping Symbol ", "Paragraph Zeichen ",
    "Doppelte Hochgestellte Satzpunkte ", "Copyright Symbol ", "Hochgestelltes ^aa  ",
    "Linkes doppeltes Typographisches Anf\xFChrungszeichen ",
    "Hochgestellter Strich mit kurzem Abw\xE4rtshaken rechts ", "Kurzer Bindestrich ",
    "Hochgestelltes ^\xE4rr  im Kreis ", "Hochgestellter waagerechter Strich ",
    // 0xB0 .. 0xBF
    "Grad ", "plus minus ", "Zum Quadrat ", "kubik ", "accent d\xE4g\xFC ", "Griechisches m\xFC ",
    "Absatzmarkierung ", "Hochpunkt ", "Kleines Schweineschw\xE4nzchen unten ", "elevado a uno ",
    "Hochgestelltes ^oh ", "rechtes doppeltes Typographisches Anf\xFChrungszeichen ",
    "ein viertel Zeichen ", "ein halb Zeichen ", "Drei viertel Zeichen ",
    "Spanische Fragezeichen ",
    // 0xD0 0xD7 0xD8 0xDE 0xDF 0xF0 0xF7 0xF8 0xFE
    "d^eh mit Strich links ", "Hochgestlltes ^iks ", "Gro\xDF" "es Durchschnittssymbol ",
    "Kleiner hochgestellter Kreis mit senkrechtem Strich links ", "Ess Zett ",
    "d^eh mit Strich links ", "Geteilt Zeichen ", "Kleines Durchschnittssymbol ",
    "Gr\xF6\xDF" "erer Kreis mit senkrechtem Strich links ",
};

// * + - / < = > ^ 0x96 0xB1 0xB2 0xB3 0xD7 0xF7
const char* const kMathNames[14] = {"mal ",    "plus ",   "minus ",        "durch ",
                                    "kleiner als ", "gleich ", ("gr\xF6\xDF" "er als "), "hoch ",
                                    "minus ",  "plus minus ", "quadrat ",  "kubik ",
                                    "mal ",    "durch "};

const char* const kWebPrefixNames[19] = {
    "^\xE4" "ff te p^eh doppelpunkt doppel sl\xE4sch ^\xE4" "ff te p^eh punkt ",
    "^\xE4" "ff te p^eh doppelpunkt doppel sl\xE4sch ",
    "^\xE4" "ff te p^eh punkt ",
    "h^ah te te p^eh doppelpunkt doppel sl\xE4sch w^eh w^eh w^eh punkt ",
    "h^ah te te p^eh doppelpunkt doppel sl\xE4sch ",
    "w^eh w^eh w^eh punkt ",
    "gofer doppelpunkt doppel sl\xE4sch ",
    "nius doppelpunkt doppel sl\xE4sch ",
    "nius punkt ",
    "^\xE4nn^\xE4nn te p^eh doppelpunkt doppel sl\xE4sch ",
    "telnet doppelpunkt doppel sl\xE4sch ",
    "weis doppelpunkt doppel sl\xE4sch ",
    "feil doppelpunkt doppel sl\xE4sch ",
    "prospero doppelpunkt doppel sl\xE4sch ",
    "m\xE4iltu doppelpunkt ",
    "m\xE4il punkt ",
    "pop punkt ",
    "doppel sl\xE4sch ",
    "doppel B\xE4" "ck-sl\xE4sch  ",
};

// kNumberWords begins at one and keeps the number n at index n - 1 (21 is at index 20, 99 at 98),
// so zero has no slot there and needs its own word. The text equals kDigitNames[0] but is a
// separate copy; changing one leaves the other as it is.
const char kZeroWord[] = "n^ull ";

// The entry for 29 has no trailing blank; every reader strips the blank.
const char* const kNumberWords[99] = {
    "^eins ", "zw^ei ", "dr^ei ", "v^ier ",
    "f^\xFCnf ", "s^echs ", "s^ieben ", "^acht ",
    "n^eun ", "z^ehn ", "^elf ", "zw^\xF6lf ",
    "dr^ei_zehn ", "v^ier_zehn ", "f^\xFCnf_zehn ", "s^ech_zehn ",
    "s^ieb_zehn ", "^acht_zehn ", "n^eun_zehn ", "zw^anzig ",
    "^ein_und_zwanzig ", "zw^ei_und_zwanzig ", "dr^ei_und_zwanzig ", "v^ier_und_zwanzig ",
    "f^\xFCnf_und_zwanzig ", "s^echs_und_zwanzig ", "s^ieben_und_zwanzig ", "^acht_und_zwanzig ",
    "n^eun_und_zwanzig", "dr^ei\xDFig ", "^ein_und_drei\xDFig ", "zw^ei_und_drei\xDFig ",
    "dr^ei_und_drei\xDFig ", "v^ier_und_drei\xDFig ", "f^\xFCnf_und_drei\xDFig ", "s^echs_und_drei\xDFig ",
    "s^ieben_und_drei\xDFig ", "^acht_und_drei\xDFig ", "n^eun_und_drei\xDFig ", "v^ierzig ",
    "^ein_und_vierzig ", "zw^ei_und_vierzig ", "dr^ei_und_vierzig ", "v^ier_und_vierzig ",
    "f^\xFCnf_und_vierzig ", "s^echs_und_vierzig ", "s^ieben_und_vierzig ", "^acht_und_vierzig ",
    "n^eun_und_vierzig ", "f^\xFCnfzig ", "^ein_und_f\xFCnfzig ", "zw^ei_und_f\xFCnfzig ",
    "dr^ei_und_f\xFCnfzig ", "v^ier_und_f\xFCnfzig ", "f^\xFCnf_und_f\xFCnfzig ", "s^echs_und_f\xFCnfzig ",
    "s^ieben_und_f\xFCnfzig ", "^acht_und_f\xFCnfzig ", "n^eun_und_f\xFCnfzig ", "s^echzig ",
    "^ein_und_sechzig ", "zw^ei_und_sechzig ", "dr^ei_und_sechzig ", "v^ier_und_sechzig ",
    "f^\xFCnf_und_sechzig ", "s^echs_und_sechzig ", "s^ieben_und_sechzig ", "^acht_und_sechzig ",
    "n^eun_und_sechzig ", "s^iebzig ", "^ein_und_siebzig ", "zw^ei_und_siebzig ",
    "dr^ei_und_siebzig ", "v^ier_und_siebzig ", "f^\xFCnf_und_siebzig ", "s^echs_und_siebzig ",
    "s^ieben_und_siebzig ", "^acht_und_siebzig ", "n^eun_und_siebzig ", "^achtzig ",
    "^ein_und_achtzig ", "zw^ei_und_achtzig ", "dr^ei_und_achtzig ", "v^ier_und_achtzig ",
    "f^\xFCnf_und_achtzig ", "s^echs_und_achtzig ", "s^ieben_und_achtzig ", "^acht_und_achtzig ",
    "n^eun_und_achtzig ", "n^eunzig ", "^ein_und_neunzig ", "zw^ei_und_neunzig ",
    "dr^ei_und_neunzig ", "v^ier_und_neunzig ", "f^\xFCnf_und_neunzig ", "s^echs_und_neunzig ",
    "s^ieben_und_neunzig ", "^acht_und_neunzig ", "n^eun_und_neunzig ",
};

// Index 0 is the hundred; from index 1 on, index i stands for 10 to the power 3 * i. German uses
// the long scale, so index 3 (10^9) is the "milliarden" entry and index 4 (10^12) the "billionen"
// entry, not the English billion. From the million up only plural forms are stored.
const char* const kPowerWords[8] = {"h^undert ",    "t^ausend ",    "milli^onen ",
                                    "milli^arden ", "billi^onen ",  "billi^arden ",
                                    "trilli^onen ", "trilli^arden "};

// The index is the number itself, 0 to 31, with no shift by one as in kNumberWords: "dr^itten" is
// at 3. That covers each day of a month; 32 is already past the end. These forms all end in -en,
// carry no trailing blank and have no underscores between their parts, so text built from them
// needs its own separator.
const char* const kOrdinalWords[32] = {
    "n^ullten",           "^ersten",             "zw^eiten",            "dr^itten",
    "v^ierten",           "f^\xFCnften",            "s^echsten",           "s^iebten",
    "^achten",            "n^eunten",            "z^ehnten",            "^elften",
    "zw^\xF6lften",          "dr^eizehnten",        "v^ierzehnten",        "f^\xFCnfzehnten",
    "s^echzehnten",       "s^iebzehnten",        "^achtzehnten",        "n^eunzehnten",
    "zw^anzigsten",       "^einundzwanzigsten",  "zw^eiundzwanzigsten", "dr^eiundzwanzigsten",
    "v^ierundzwanzigsten", "f^\xFCnfundzwanzigsten", "s^echsundzwanzigsten",
    "s^iebenundzwanzigsten", "^achtundzwanzigsten", "n^eunundzwanzigsten", "dr^ei\xDFigsten",
    "^einunddrei\xDFigsten",
};

// Monday is index 0 and Sunday 6. C's tm_wday counts from Sunday as 0, so a value of that kind has
// to be turned with (d + 6) % 7 first: Sunday 0 becomes 6. Unlike the months below, these names
// have no trailing blank.
const char* const kWeekdayWords[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                      "Freitag", "Samstag",  "Sonntag"};

// Month m, counted from 1, is at index m - 1, so March is at 2. The trailing blank is part of each
// name.
const char* const kMonthWords[12] = {"Januar ",    "Februar ", "M\xE4rz ",     "April ",
                                     "Mai ",       "Juni ",    "Juli ",     "August ",
                                     "September ", "Oktober ", "November ", "Dezember "};

// Each row holds a one-byte key, then singular and plural of the main unit, then singular and
// plural of the small unit. Letter keys depend on case: 'P' gives Pfennig while 'p' gives another
// currency. For 'P' and 0xA2, which are small units themselves, both pairs hold the same words.
// Keys from 0x80 up are written as positive values, so a character taken from text should be
// compared as unsigned char, since plain char may be negative.
const CurrencyNames kCurrencies[11] = {
    {'$', "Dollar ", "Dollar ", "s\xE4nnt ", "s\xE4nnt "},
    {'F', "Franc ", "Franc ", "centime ", "centimes "},
    {'P', "Pfennig ", "Pfennige ", "Pfennig ", "Pfennige "},
    {'d', "Mark ", "Mark ", "Pfennig ", "Pfennige "},
    {'p', "P\xE9" "c\xE9ta ", "P\xE9" "c\xE9ta ", "s\xE4nnt ", "s\xE4nnt "},
    {'r', "R\xE9-al ", "R\xE9-al ", "cintavo ", "cintavos "},
    {0x80, "Euro ", "Euro ", "s\xE4nnt ", "s\xE4nnt "},
    {0x83, "Funktionszeichen ", "Funktionszeichen ", "s\xE4nnt ", "s\xE4nnt "},
    {0xA2, "s\xE4nnt ", "s\xE4nnt ", "s\xE4nnt ", "s\xE4nnt "},
    {0xA3, "Pfund ", "Pfund ", "penny ", "pennce "},
    {0xA5, "Yen ", "Yen ", "s\xE4nnt ", "s\xE4nnt "},
};

// The four macros fill an Abbreviation by position: written form, spoken form, kind, flag. Their
// argument order has to follow the struct's field order. Title rows hold one spoken word without a
// trailing blank. They are undefined after the last table so that the one-letter names can't
// disturb later code.
#define T(w, s) {w, s, AbbrevKind::Title, false}
// Same single-word form as T but with the flag set. The flag comes from the choice of macro, not
// from the spelling: "ETC" and "TEL" are set here without a dot, while "Mr." in kTitleWords has a
// dot and leaves it clear.
#define D(w, s) {w, s, AbbrevKind::Title, true}
// Phrase rows hold several spoken words, each followed by a blank, the last one too. Keep that
// blank in new rows, so that the number of blanks stays equal to the number of words.
#define P(w, s) {w, s, AbbrevKind::Phrase, true}
// Several words as with P, but with the flag clear.
#define A(w, s) {w, s, AbbrevKind::Phrase, false}

// The written form is matched with its exact case, which keeps an entry such as "ST" apart from
// "St." in the next table. The array size is written out: too many rows fail to compile, but too
// few leave zeroed rows at the end, whose null written pointer would then reach strcmp in find_in.
// Change size and rows together, here and in the tables below.
const Abbreviation kTitleWords[41] = {
    T("ADAC", "adeaz^e"), T("ADR", "adee^err"),    T("AG", "ag^ee"),
    T("AIDS", "^\xE4ids"),     T("ARD", "aherrd^ee"),   T("Al", "alum^inium"),
    T("AX", "^aaix"),       T("BGB", "beegeeb^ee"),  T("BRD", "beeerrd^ee"),
    T("CD", "zeed^ee"),    T("CSU", "zeeess^u"),   T("DDR", "deedee^err"),
    T("DIN", "d^ien"),      T("DKP", "deekap^ee"),   T("EDV", "edeef^au"),
    T("EG", "eg^ee"),       T("EU", "Eh^uh"),        T("FTZ", "effteez^ett"),
    T("IQ", "ik^u"),        T("ISDN", "ihessdee^enn"), T("Kfz", "kaeffz^ett"),
    T("LPC", "ellpehz^eh"), T("LKW", "\xC4llkahweh"),   T("PC", "pehz^eh"),
    T("Ph", "ph^on"),       T("SOS", "essoh^ess"),   T("SPD", "esspeed^ee"),
    T("ST", "esst^eh"),     T("Tx", "t^elex"),       T("UDSSR", "udeeessess^err"),
    T("USA", "uhess^ah"),   T("UV", "uf^au"),        T("U.K", "Juhk\xE4ih"),
    T("cos", "c^osinus"),   T("log", "logar^ithmus"), T("m\xB5", "m^\xFCh"),
    T("oz", "^unze"),       T("sin", "s^inus"),      T("Mme", "mad^amm"),
    T("Mr.", "m^ister"),    T("Pf", "pf^ennig"),
};

// The dot is part of the written form, so a word has to be looked up with its dot still on: "Apr."
// is found, "Apr" is not. Spelling variants need rows of their own, as "evt." and "evtl." show.
const Abbreviation kDottedTitleWords[48] = {
    D("Apr.", "apr^il"),      D("Dez.", "dez^ember"),     D("Abb.", "^abbildung"),
    D("Abk.", "^abk\xFCrzung"),  D("Adr.", "adr^esse"),      D("Akad.", "akadem^ie"),
    D("Best.", "best^ellung"), D("Betr.", "betr^ifft"),   D("Dat.", "d^atum"),
    D("Dipl.", "dipl^om"),    D("F.D.P.", "effdeep^ee"),  D("Fak.", "fakult^\xE4t"),
    D("Ing.", "ingenj^\xF6r"),   D("Inst.", "instit^ut"),    D("Jhdt.", "jahrhundert"),
    D("Kto.", "k^onto"),      D("Nr.", "nummer"),         D("Nrn.", "n^ummern"),
    D("Ref.", "refer^enz"),   D("Tel.", "t^elefon"),      D("a.D.", "ah^deh"),
    D("a.m.", "\xE4ih^\xE4mm"),     D("allg.", "^allgemein"),   D("amtl.", "^amtlich"),
    D("ca.", "z^irka"),      D("dazw.", "dazw^ischen"),  D("eigtl.", "^eigentlich"),
    D("evt.", "eventu^ell"),  D("evtl.", "eventu^ell"),   D("frz.", "franz^\xF6sisch"),
    D("geb.", "geboren"),     D("i.a.", "imallgem^einen"), D("k.o.", "ka^oh"),
    D("lfd.", "l^aufende"),   D("mtl.", "m^onatlich"),    D("orig.", "origin^al"),
    D("s.", "s^iehe"),        D("sog.", "s^ogenannte"),   D("u.", "und"),
    D("vgl.", "vergl^eiche"), D("w\xF6.", "w^\xF6" "chentlich"),   D("Pr.", "prof^essor"),
    D("Dr.", "d^oktor"),      D("St.", "sankt"),          D("ETC", "eez^ettera"),
    D("TEL", "t^elefon"),     D("Mia.", "milli^arden"),   D("Mrd.", "milli^arden"),
};

// Case separates entries here as well: "A.D." is spoken as a phrase, while "a.D." is a single word
// in kDottedTitleWords. "K.O." and "K.o." are both listed because no case folding is done.
// Compounds such as "h^aupt bahn hof " are split on purpose of the format: each blank-ended part
// counts as a word.
const Abbreviation kPhrases[33] = {
    P("fr.", "fr^ei tags "),         P("di.", "d^iens tags "),
    P("do.", "d^onners tags "),      P("mo.", "m^on tags "),
    P("sa.", "s^ams tags "),         P("so.", "s^onn tags "),
    P("A.D.", "Anno Domini "),       P("K.O.", "ka ^oh "),
    P("K.o.", "ka ^oh "),            P("Ko.-Nr.", "k^onto nummer "),
    P("MwSt.", "m^ehrwert steuer "), P("a.C.", "vor chr^istus "),
    P("beisp.", "b^eispiels weise "), P("bzw.", "bez^iehungs weise "),
    P("d.h.", "das h^ei\xDFt "),        P("dergl.", "der gl^eichen "),
    P("ff.", "eff ^eff "),           P("ggf.", "geg^ebenen falls "),
    P("o.a.", "oben ^angef\xFChrt "),   P("o.k.", "oh k^ej "),
    P("p.m.", "pieh ^\xE4mm "),         P("pp.", "peh peh "),
    P("u.\xE4.", "und ^\xE4hnliches "),    P("u.a.", "unter ^anderem "),
    P("u.s.f.", "und so f^ort "),    P("usw.", "und so w^eiter "),
    P("v.Chr.", "vor chr^istus "),   P("z.T.", "zum t^eil "),
    P("z.Z.", "zur z^eit "),         P("z.B.", "zum b^eispiel "),
    P("u.a.m.", "und ^anderes mehr "), P("Hbf.", "h^aupt bahn hof "),
    P("Hbhf.", "h^aupt bahn hof "),
};

// Exact case matters most for entries that are also ordinary words: "MIT" is spelled out, while
// "mit" and "Mit" find nothing here.
const Abbreviation kAcronyms[11] = {
    A("Bhf", "b^ahn hof "),   A("CDU", "zeedee ^u "),  A("GB", "gro\xDF brit^annjen "),
    A("GmbH", "geeemmbee h^a "), A("IBM", "ibee ^emm "), A("IC", "ih z^ee "),
    A("KO", "ka \xF6h "),        A("MEZ", "m^ittel europ\xE4ische Zeit "), A("MIT", "emmai t^ie "),
    A("ZDF", "zettdee ^eff "), A("sm", "s^ee meile "),
};

// Only A3 to A6 are known; another size such as "A2" is not found and comes back from
// find_abbreviation as null.
const Abbreviation kPaperSizes[4] = {
    T("A3", "adr^ai"), T("A4", "af^ier"), T("A5", "af^\xFCnf"), T("A6", "a-s^echs"),
};

#undef T
#undef D
#undef P
#undef A

namespace {

// Taking the array by reference lets the compiler deduce N, so a table is always searched in full
// and no count can fall out of step with it. The result points into the static table: it stays
// valid for the whole run and must not be freed. `w` must not be null, because strcmp reads it at
// once.
template <size_t N> const Abbreviation* find_in(const Abbreviation (&table)[N], const char* w) {
    for (const Abbreviation& a : table)
        if (std::strcmp(a.written, w) == 0) return &a;
    return nullptr;
}

// Folds only A to Z, independent of the locale. Bytes above 0x7F are compared as they are, so a
// capital and a small umlaut (0xC4 and 0xE4) count as different.
bool same_ignoring_case(const char* a, const char* b) {
    // Stops at the end of the shorter string, which leaves the length check to the return below.
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        // Maps a capital by its distance from 'A': 'M' is 77, 77 - 65 + 97 = 109, which is 'm'.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // True only if both strings ended together. For "min" and "MINS" the loop runs out after three
    // equal letters, and the NUL against 'S' gives false.
    return *a == *b;
}

} // namespace

// Looks the word up in the five tables in turn and returns the first row that matches exactly, or
// null. The row's kind and flag tell the caller which sort of table it came from. A miss costs a
// comparison with all 137 rows.
const Abbreviation* find_abbreviation(const char* written) {
    // No written form stands in two tables at present, so the order decides nothing yet. If a
    // duplicate is added, the row in the earlier table hides the later one.
    if (const Abbreviation* a = find_in(kTitleWords, written)) return a;
    if (const Abbreviation* a = find_in(kDottedTitleWords, written)) return a;
    if (const Abbreviation* a = find_in(kPhrases, written)) return a;
    if (const Abbreviation* a = find_in(kAcronyms, written)) return a;
    return find_in(kPaperSizes, written);
}

// Degrees name their scale as a second word; the others leave name null.
const UnitWord kUnitAbbreviations[40] = {
    {"\xB0" "C", "Grad", "Grad", "C^elsius", false},
    {"\xB0" "F", "Grad", "Grad", "F^arenheit", false},
    {"\xB0K", "Grad", "Grad", "K^elvin", false},
    {"ft", "fu\xDF", "fu\xDF", nullptr, false},
    {"ghz", "gigahertz", "gigahertz", nullptr, false},
    {"ha", "hektar", "hektar", nullptr, false},
    {"hrs", "stunden", "stunden", nullptr, true},
    {"hr", "stunde", "stunden", nullptr, false},
    {"hz", "hertz", "hertz", nullptr, false},
    {"kbits", "kilobits", "kilobits", nullptr, false},
    {"kbit", "kilobit", "kilobits", nullptr, false},
    {"khz", "kilohertz", "kilohertz", nullptr, false},
    {"kmh", "stundenkilometer", "stundenkilometer", nullptr, false},
    {"kms", "kilometer", "kilometer", nullptr, false},
    {"kn", "knoten", "knoten", nullptr, false},
    {"kWh", "kilowattstunde", "kilowattstunde", nullptr, false},
    {"kwh", "kilowattstunde", "kilowattstunde", nullptr, false},
    {"lbs", "pfunde", "pfunde", nullptr, false},
    {"lb", "pfund", "pfunde", nullptr, false},
    {"mhz", "megahertz", "megahertz", nullptr, false},
    {"mi", "meile", "meile", nullptr, false},
    {"min", "minute", "minuten", nullptr, true},
    {"mins", "minuten", "minuten", nullptr, true},
    {"msec", "millisekunde", "millisekundes", nullptr, false},
    {"ozs", "unzen", "unzen", nullptr, false},
    {"oz", "unze", "unzen", nullptr, false},
    {"rd", "radiane", "radiane", nullptr, true},
    {"rad", "radiane", "radiane", nullptr, true},
    {"sec", "sekunde", "sekundes", nullptr, true},
    {"secs", "sekundes", "sekundes", nullptr, true},
    {"sr", "steradian", "steradian", nullptr, false},
    {"cbm", "kub^ik-meter", "kub^ik-meter", nullptr, false},
    {"ccm", "kub^ik-centimeter", "kub^ik-centimeter", nullptr, false},
    {"cmm", "kub^ik-millimeter", "kub^ik-millimeter", nullptr, false},
    {"qcm", "quadr^at-zentimeter", "quadr^at-zentimeter", nullptr, false},
    {"qm", "quadr^at-meter", "quadr^at-meter", nullptr, false},
    {"kbcm", "kub^ik-zentimeter", "kub^ik-zentimeter", nullptr, false},
    {"kbm", "kub^ikmeter", "kub^ikmeter", nullptr, false},
    {"dcm", "d^ezimeter", "d^ezimeter", nullptr, false},
    {"Kcal", "k^ilo-calorien", "k^ilo-calorien", nullptr, false},
};

// A prefix and a symbol from kUnitSymbols together make a unit: "km" is "k^ilo" plus "meter". Case
// carries meaning ("M" is 10^6, "m" is 10^-3), so anyCase is false throughout. "da" stands before
// "d", which a search by leading characters would need. Singular and plural are the same because
// prefixes don't inflect. The micro prefix has two rows, for the letter u and for the byte 0xB5.
const UnitWord kUnitPrefixes[17] = {
    {"E", "exa", "exa", nullptr, false},     {"G", "giga", "giga", nullptr, false},
    {"M", "m^ega", "m^ega", nullptr, false}, {"P", "peta", "peta", nullptr, false},
    {"T", "tera", "tera", nullptr, false},   {"a", "atto", "atto", nullptr, false},
    {"c", "centi", "centi", nullptr, false}, {"da", "deca", "deca", nullptr, false},
    {"d", "deci", "deci", nullptr, false},   {"f", "femto", "femto", nullptr, false},
    {"h", "hecto", "hecto", nullptr, false}, {"k", "k^ilo", "k^ilo", nullptr, false},
    {"m", "m^illi", "m^illi", nullptr, false}, {"n", "nano", "nano", nullptr, false},
    {"p", "pico", "pico", nullptr, false},   {"u", "m^ikro", "m^ikro", nullptr, false},
    {"\xB5", "m^ikro", "m^ikro", nullptr, false},
};

// Case decides here too: "T" is tesla and "t" a tonne, "H" is henry and "h" an hour. Several
// letters are both prefix and symbol, such as "m", "T" and "h", so the table searched gives them
// their meaning. "ft" is a row of kUnitAbbreviations but can also be split into "f" and "t", so
// the order of the lookups settles how it is read.
const UnitWord kUnitSymbols[26] = {
    {"A", "ampere", "ampere", nullptr, false},     {"B", "bell", "bell", nullptr, false},
    {"Bq", "becquerel", "becquerel", nullptr, false}, {"C", "coulomb", "coulomb", nullptr, false},
    {"cd", "candela", "candela", nullptr, false},  {"F", "farad", "farad", nullptr, false},
    {"g", "gramm", "gramm", nullptr, false},       {"Gy", "gray", "gray", nullptr, false},
    {"H", "henry", "henry", nullptr, false},       {"h", "stunde", "stunden", nullptr, false},
    {"Hz", "hertz", "hertz", nullptr, false},      {"J", "joule", "joules", nullptr, false},
    {"K", "kelvin", "kelvin", nullptr, false},     {"l", "liter", "liter", nullptr, false},
    {"lm", "lumen", "lumen", nullptr, false},      {"lx", "lux", "lux", nullptr, false},
    {"m", "meter", "meter", nullptr, false},       {"mol", "mol", "mol", nullptr, false},
    {"N", "newton", "newton", nullptr, false},     {"Pa", "pascal", "pascal", nullptr, false},
    {"s", "sekunde", "sekundes", nullptr, false},  {"Sv", "sievert", "sievert", nullptr, false},
    {"T", "tesla", "tesla", nullptr, false},       {"t", "tonne", "tonnen", nullptr, false},
    {"V", "volt", "volt", nullptr, false},         {"W", "watt", "watt", nullptr, false},
};

// Serves all three unit tables, so the array arrives as a pointer and `count` must be that table's
// own size (40, 17 or 26); a larger one reads past its end. The whole of `written` has to match,
// so prefix and symbol must be cut apart before the call. Neither pointer may be null.
const UnitWord* find_unit(const UnitWord* table, size_t count, const char* written) {
    // The exact pass covers the entire table before any case is ignored, so an exact spelling in a
    // late row wins over a loose match in an early one.
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].written, written) == 0) return &table[i];
    // Only rows marked anyCase take part: "MIN" finds "min", but "KMH" does not find "kmh". That
    // is why "kWh" and "kwh" each have a row. For the prefix and symbol tables, where no row is
    // marked, this pass finds nothing.
    for (size_t i = 0; i < count; ++i)
        if (table[i].anyCase && same_ignoring_case(table[i].written, written)) return &table[i];
    return nullptr;
}

} // namespace ger
