// The French module's name tables: digit and ordinal words, month names,
// letter and symbol names (in the character order of the text helpers'
// sets, each name with its trailing blank; "%" joins the next name), the
// spoken web prefixes (ReplacePrefix order), and the initial consonant
// pairs and their exceptions that decide how a web address's letters are
// read (sorted by byte value for bisection, each ended by "").
#include "french/FraTables.h"

namespace fra {

// Holds the fixed French words that the number and web readers append, as plain arrays reached by
// position or by search. Digit, ordinal and month words are indexed straight from a number, letter
// and symbol names by a character's place in its set, so in those tables the order of rows is part
// of the meaning. The consonant pairs and their exceptions are searched instead, and together
// choose how a run of letters in a web address is read. Accented letters are single Windows-1252
// bytes, written as hex escapes. The sizes at the end are computed or checked by the compiler, so
// they follow the rows.
const char* const kDigitWords[] = {
    "z\xE9ro ",
    "un ",
    "deux ",
    "trois ",
    "quatre ",
    "cinq ",
    "six ",
    "sept ",
    "huit ",
    "neuf ",
};

// The empty row 0 lets a number index its own ordinal with no offset. date_words takes row 1 for
// the first of the month. fraction_words has its own words for denominators 1 to 4 and takes rows
// 5 to 9 from here, adding a blank itself when it lands on row 0.
const char* const kOrdinalWords[] = {
    "",
    "premier ",
    "deuxi\xE8me ",
    "troisi\xE8me ",
    "quatri\xE8me ",
    "cinqui\xE8me ",
    "sixi\xE8me ",
    "septi\xE8me ",
    "huiti\xE8me ",
    "neuvi\xE8me ",
};

// Indexed by month - 1, so March (3) is row 2. date_words turns away months 0 and above 12 before
// it looks here. "d\xE9" and "cembre " are separate literals because "c" is a hex digit and would
// be taken into the escape; "f\xE9vrier " needs no split, as "v" is not one.
const char* const kMonthNames[] = {
    "janvier ",
    "f\xE9vrier ",
    "mars ",
    "avril ",
    "mai ",
    "juin ",
    "juillet ",
    "ao\xFBt ",
    "septembre ",
    "octobre ",
    "novembre ",
    "d\xE9" "cembre ",
};

// Each plain letter is followed by its accented forms, so "b" is row 8, after eight forms of "a".
// A row added or moved here needs the same change in the helpers' letter set, or the letters after
// it get their neighbour's name. Splits such as "h\xE8" "ff " keep the hex escape from running on
// into the "f".
const char* const kLetterNames[] = {
    "ah ",
    "ah accent grave ",
    "ah accent aigu ",
    "ah accent circonfl\xE8xe ",
    "ah tilde ",
    "ah tr\xE9ma ",
    "ah avec un petit cercle au dessus ",
    "ah dans le oeuh ",
    "b\xE9 ",
    "c\xE9 ",
    "c\xE9 c\xE9" "dille ",
    "d\xE9 ",
    "oeuh ",
    "\xE8 ",
    "\xE9 ",
    "\xEA ",
    "oeuh tr\xE9ma ",
    "h\xE8" "ff ",
    "g\xE9 ",
    "h\xE2" "ch ",
    "ih ",
    "ih accent grave ",
    "ih accent aigu ",
    "ih accent circonfl\xE8xe ",
    "ih tr\xE9ma ",
    "ji ",
    "ka ",
    "hh\xE8ll ",
    "hh\xE8mm ",
    "hh\xE8nn ",
    "hh\xE8nn tilde ",
    "oh ",
    "oh accent grave ",
    "oh accent aigu ",
    "oh accent circonfl\xE8xe ",
    "oh tilde ",
    "oh tr\xE9ma ",
    "oh dans le oeuh ",
    "p\xE9 ",
    "cu ",
    "hh\xE8rr ",
    "hh\xE8ss ",
    "t\xE9 ",
    "uh ",
    "uh accent grave ",
    "uh accent aigu ",
    "uh accent circonfl\xE8xe ",
    "uh tr\xE9ma ",
    "v\xE9 ",
    "doublev\xE9 ",
    "ikss ",
    "ih grec ",
    "ih grec accent aigu ",
    "ih grec tr\xE9ma ",
    "z\xE8" "dd ",
    "ch\xE9 ",
    "z\xE8" "dd tch\xE8" "ch ",
    "\xE9th ",
    "oh barr\xE9 ",
    "thorn ",
    "b\xE9ta ",
};

// A row number is not a character code, because digits, plain letters and most accented letters
// have no row: 0x2F is row 14 and 0x3A follows it as row 15. The trailing codes are what keep the
// rows checkable by eye, so a new row needs one too. web_words asks for a letter before it asks
// for a symbol, so a character found in both sets gets its letter name there. It also reads a lone
// "@" with its own word instead of the name for 0x40.
const char* const kSymbolNames[] = {
    "point d'exclamation ", // 0x21
    "guillemets ", // 0x22
    "di\xE8ze ", // 0x23
    "dollar ", // 0x24
    "poursan", // 0x25
    "et ", // 0x26
    "apostrophe ", // 0x27
    "parenth\xE8se ouvrante ", // 0x28
    "parenth\xE8se fermante ", // 0x29
    "ast\xE9risque ", // 0x2A
    "pluss ", // 0x2B
    "virgule ", // 0x2C
    "tiret ", // 0x2D
    "poing ", // 0x2E
    "slach ", // 0x2F
    "deupoin ", // 0x3A
    "point virgule ", // 0x3B
    "plus petit que ", // 0x3C
    "\xE9gale ", // 0x3D
    "plus grand que ", // 0x3E
    "point d'interrogation ", // 0x3F
    "harobase ", // 0x40
    "crochet ouvrant ", // 0x5B
    "antislach ", // 0x5C
    "crochet fermant ", // 0x5D
    "exposant ", // 0x5E
    "undeurscore ", // 0x5F
    "backquote ", // 0x60
    "ouvrez l'accolade ", // 0x7B
    "barre verticale ", // 0x7C
    "fermez l'accolade ", // 0x7D
    "tilde ", // 0x7E
    "symbole non reconnu ", // 0x7F
    "euro ", // 0x80
    "symbole non reconnu ", // 0x81
    "guillemet ", // 0x82
    "florin ", // 0x83
    "guillemets ", // 0x84
    "points de suspension ", // 0x85
    "croix ", // 0x86
    "doublecroix ", // 0x87
    "exposant ", // 0x88
    "pour mille ", // 0x89
    "ch\xE9 ", // 0x8A
    "chevron ouvrant ", // 0x8B
    "symbole non reconnu ", // 0x8D
    "Z chech ", // 0x8E
    "symbole non reconnu ", // 0x8F
    "symbole non reconnu ", // 0x90
    "guillemet ouvrante ", // 0x91
    "guillemet fermante ", // 0x92
    "guillemets ouvrantes ", // 0x93
    "guillemets fermantes ", // 0x94
    "gros point ", // 0x95
    "tiret ", // 0x96
    "trait ", // 0x97
    "tilde ", // 0x98
    "t\xE9 \xE8mme ", // 0x99
    "tch\xE9 ", // 0x9A
    "chevron fermant ", // 0x9B
    "symbole non reconnu ", // 0x9D
    "Z chech ", // 0x9E
    "espace ins\xE9" "cable ", // 0xA0
    "point d'exclamation invers\xE9 ", // 0xA1
    "cintt ", // 0xA2
    "livre sterling ", // 0xA3
    "monnaie ", // 0xA4
    "yen ", // 0xA5
    "barre verticale ", // 0xA6
    "marque de section ", // 0xA7
    "di\xE9r\xE8se ", // 0xA8
    "copyright ", // 0xA9
    "indicateur ordinal feminin ", // 0xAA
    "guillemets ouvrantes ", // 0xAB
    "non ", // 0xAC
    "tiret ", // 0xAD
    "marque de registration ", // 0xAE
    "trait en haut ", // 0xAF
    "degr\xE9s ", // 0xB0
    "plus ou moins ", // 0xB1
    "au carr\xE9 ", // 0xB2
    "au cube ", // 0xB3
    "accent aigu ", // 0xB4
    "micro ", // 0xB5
    "marque de paragraphe ", // 0xB6
    "gros point ", // 0xB7
    "cedille ", // 0xB8
    "exposant un ", // 0xB9
    "indicateur ordinal masculin ", // 0xBA
    "guillemets fermantes ", // 0xBB
    "un quart ", // 0xBC
    "un demi ", // 0xBD
    "trois quarts ", // 0xBE
    "point d'interrogation invers\xE9 ", // 0xBF
    "\xE9th ", // 0xD0
    "fois ", // 0xD7
    "o barr\xE9 ", // 0xD8
    "thorn ", // 0xDE
    "b\xE9ta ", // 0xDF
    "\xE9th ", // 0xF0
    "divis\xE9 ", // 0xF7
    "o barr\xE9 ", // 0xF8
    "Thorn ", // 0xFE
};

// A row whose words begin like another's stands before the shorter one: row 0 starts with all of
// row 1, and row 3 with all of row 4. Moving a row without moving its prefix in the matching list
// would speak the wrong words for both.
const char* const kWebPrefixNames[] = {
    "eft\xE9p\xE9" "deupoin slach-slach eft\xE9p\xE9 poing ",
    "eft\xE9p\xE9" "deupoin slach-slach ",
    "eft\xE9p\xE9 poing ",
    "hachet\xE9t\xE9p\xE9" "deupoin slach-slach doublev\xE9 doublev\xE9" "doublev\xE9 poing ",
    "hachet\xE9t\xE9p\xE9" "deupoin slach-slach ",
    "doublev\xE9" "doublev\xE9" "doublev\xE9 poing ",
    "gofeurdeupoin slach-slach ",
    "niouzedeupoin slach-slach ",
    "niouze poing ",
    "\xE8n\xE8net\xE9p\xE9" "deupoin slach-slach ",
    "t\xE8ln\xE8tedeupoin slach-slach ",
    "oua\xEF sedeupoin slach-slach ",
    "fa\xEF ledeupoin slach-slach ",
    "procep\xE9ro deupoin slach-slach ",
    "m\xE8\xEFl toudeu poing ",
    "m\xE8\xEFl poing ",
    "pope poing ",
    "slach-slach ",
    "antislach-antislach ",
};

// web_words looks here with the first two letters, lower-cased, of a run that has at least three
// letters and is not all consonants; shorter or all-consonant runs are spelled before the search.
// A hit splits the run: "ctest" starts with "ct", so "c" is spelled and "test" is read as a word.
// A new pair must go in at its sorted place, since a bisection can miss one that is out of order.
const char* const kConsonantPairs[] = {
    "bb", "bc", "bd", "bf", "bg", "bk", "bm", "bn", "bp", "bq", "bs", "bt",
    "bv", "bw", "bx", "bz", "cb", "cc", "cd", "cf", "cg", "cj", "ck", "cm",
    "cp", "cq", "ct", "cv", "cw", "cx", "db", "dc", "dd", "df", "dg", "dk",
    "dl", "dm", "dp", "dq", "ds", "dt", "dv", "dx", "dz", "fb", "fc", "fd",
    "ff", "fg", "fh", "fk", "fm", "fp", "fq", "fs", "ft", "fv", "fw", "fx",
    "fz", "gb", "gc", "gf", "gg", "gj", "gk", "gm", "gp", "gq", "gs", "gt",
    "gv", "gx", "hb", "hc", "hd", "hf", "hg", "hh", "hj", "hk", "hl", "hm",
    "hn", "hp", "hq", "hr", "hs", "ht", "hv", "hw", "hx", "hz", "jb", "jc",
    "jd", "jf", "jg", "jh", "jj", "jk", "jl", "jm", "jn", "jp", "jq", "jr",
    "js", "jt", "jv", "jw", "jx", "jz", "kb", "kc", "kd", "kf", "kg", "kj",
    "kk", "kp", "kq", "kt", "kx", "kz", "lb", "lc", "ld", "lf", "lg", "lk",
    "lm", "ln", "lp", "lq", "lr", "ls", "lt", "lx", "lz", "mb", "md", "mf",
    "mg", "mh", "mj", "mk", "ml", "mm", "mp", "mq", "mr", "ms", "mt", "mv",
    "mw", "mx", "mz", "nb", "nc", "nd", "nf", "ng", "nh", "nj", "nk", "nl",
    "nm", "nn", "np", "nq", "nr", "ns", "nt", "nv", "nw", "nx", "nz", "pb",
    "pc", "pd", "pg", "pj", "pk", "pm", "pp", "pq", "pv", "pw", "px", "pz",
    "qb", "qc", "qd", "qf", "qg", "qj", "qk", "ql", "qm", "qn", "qp", "qq",
    "qr", "qs", "qt", "qv", "qw", "qx", "qz", "rb", "rc", "rd", "rf", "rg",
    "rj", "rk", "rl", "rm", "rn", "rp", "rq", "rr", "rs", "rt", "rv", "rx",
    "rz", "sd", "sg", "sj", "ss", "sx", "tb", "tf", "tg", "tj", "tk", "tn",
    "tp", "tq", "tt", "tv", "tx", "vb", "vc", "vd", "vf", "vg", "vh", "vj",
    "vk", "vm", "vn", "vp", "vq", "vs", "vt", "vv", "vw", "vx", "vz", "wb",
    "wc", "wd", "wf", "wg", "wj", "wk", "wl", "wm", "wn", "wp", "wq", "ws",
    "wt", "wv", "ww", "wx", "wz", "xb", "xc", "xd", "xf", "xg", "xh", "xj",
    "xk", "xl", "xm", "xn", "xp", "xq", "xr", "xs", "xt", "xv", "xw", "xx",
    "xz", "zb", "zc", "zd", "zf", "zg", "zj", "zk", "zm", "zn", "zp", "zq",
    "zr", "zs", "zt", "zv", "zx", "zz", "",
};

// Matched against the whole lower-cased run, not its beginning: "xmas" is read as one word
// although "xm" is a listed pair, while "xmases" would still lose its "x" to spelling. A digit or
// symbol ends the run first, so "xmas2" also finds "xmas".
const char* const kPairExceptions[] = {
    "bwana",
    "cda",
    "dmitri",
    "dvorak",
    "nkrumah",
    "tbilisi",
    "tlse",
    "vco",
    "xhosa",
    "xmas",
    "xmass",
    "",
};

// The abbreviations read as words and never spelled, which keep their
// period and the punctuation after it (looked up exactly, lower-cased).
const char* const kWordAbbreviations[] = {
    "aef", "ampairs", "arr", "art", "asa", "assedic", "aujourdiy", "av", "bat", "bd",
    "bld", "boul", "cal", "cap", "capes", "capet", "cdt", "cedex", "cf", "chap",
    "cid", "cie", "cii", "cit", "cnes", "cnit", "coder", "cont", "cos", "dag",
    "dal", "dam", "db", "deug", "deust", "diam", "din", "dipas", "dom", "dpt",
    "dvorak", "d\xE9pt", "eao", "ecu", "edf", "edit", "egf", "ena", "ene", "ens",
    "env", "eor", "ep", "et", "eta", "etc", "etdam", "eua", "ev", "ex",
    "faub", "fbg", "fen", "ffrancs", "fht", "fides", "fig", "fm", "fnac", "forma",
    "fr", "frs", "ft", "fttc", "ghz", "gifas", "glam", "grandiy", "grs", "ha",
    "heaiffs", "heaimms", "heeaiss", "heures", "heurres", "hhhahhs", "ht", "hw", "hz", "ibid",
    "id", "idate", "idi", "ifop", "ifres", "igame", "igas", "igen", "ina", "ined",
    "infomatin", "infrep", "inra", "inri", "insee", "inserm", "ipes", "ipsos", "ira", "iret",
    "joc", "jr", "jrs", "kbit", "kg", "khz", "kj", "kmh", "kms", "kv",
    "kw", "kwh", "lat", "lg", "lof", "log", "ma", "macdonald", "maitres", "mcdonald",
    "melle", "mgr", "mhz", "min", "mmhha", "mn", "mo", "mrap", "msg", "mv",
    "nb", "ne", "no", "nr", "ns", "nsjc", "ok", "onu", "opep", "orsec",
    "otan", "ou", "op", "ovni", "pa", "pal", "pfat", "prof", "prudiy", "pu",
    "puht", "recours", "ref", "rmiste", "rmistes", "samu", "sec", "secam", "sem", "sept",
    "sid", "sida", "sin", "slts", "smag", "smic", "smig", "smip", "snes", "snesup",
    "sofres", "st", "tang", "tdi", "tel", "tgv", "th", "tlx", "tom", "ttc",
    "twx", "us", "var", "viie", "viiie", "viz", "vol", "vvhheai", "vs", "vvoltts",
    "xie", "xiie", "xiiie", "xive", "xixe", "xve", "xvie", "xviie", "xviiie", "xxe",
    "xxie", "zad", "\xE9" "dit",
    "",
};
// The 1 taken off is the ending "", which is no abbreviation. sizeof needs the array's full
// definition in view, so the count is worked out here beside the rows.
const int kWordAbbreviationCount = sizeof kWordAbbreviations / sizeof kWordAbbreviations[0] - 1;

// This count and the next take in the ending "" as well, unlike the one above: the 11 exceptions
// give 12.
const int kConsonantPairCount = sizeof kConsonantPairs / sizeof kConsonantPairs[0];
const int kPairExceptionCount = sizeof kPairExceptions / sizeof kPairExceptions[0];

// fraction_words indexes this table with any value from 0 to 9, so a missing row would mean a read
// past the end.
static_assert(sizeof kDigitWords / sizeof kDigitWords[0] == 10);
// Nine ordinals and the empty row 0.
static_assert(sizeof kOrdinalWords / sizeof kOrdinalWords[0] == 10);
// Matches the upper limit of 12 that date_words tests.
static_assert(sizeof kMonthNames / sizeof kMonthNames[0] == 12);
// Guards only the number of rows. Two names swapped by mistake still compile, so the order has to
// be checked by hand; the same goes for the symbol and prefix tables below.
static_assert(sizeof kLetterNames / sizeof kLetterNames[0] == 61);
// A forgotten comma would join two neighbouring literals into one row; the count then falls short
// and the build stops here.
static_assert(sizeof kSymbolNames / sizeof kSymbolNames[0] == 103);
static_assert(sizeof kWebPrefixNames / sizeof kWebPrefixNames[0] == 19);

} // namespace fra
