// The Italian module's name tables and word lists, used by the number
// words, the main scanner and the abbreviation scanner: digit, symbol,
// mathematical-sign and letter names (in the character order of the text
// helpers' sets, each name with its trailing blank), spoken web prefixes, the
// function-word list, the words kept in capitals and the acronym table.
// The lists searched by bisection are sorted by byte value (a test says so).
#include "ItaTables.h"

namespace ita {

// Indexed by the digit, so row 7 must stay "sette ". In ItaNumbers.cpp, spelled hands this table
// to SpellDigits for long fractions and for telephone groups that are not two digits long. The
// words equal the first ten of kUnits there, so a change of spelling has to be made in both or the
// same digit will sound different in a number and in a code. A const at namespace scope is local
// to its file unless declared extern first, which is why ItaTables.h must be included above.
const char* const kDigitNames[] = {
    "zero ", "uno ", "due ", "tre ", "quattro ", "cinque ", "sei ", "sette ", "otto ", "nove ",
};

// The position in the table is the key, so names that look like duplicates have to stay: "per " is
// at rows 0 and 12, "meno " at 2 and 8, and the division name at 3 and 13. Dropping the second
// "meno " would move "pi\xF9 o meno " from row 9 to row 8 and shift the rest with it. One literal
// is split after \xFA because a hex escape takes in as many hex digits as follow, and the b of
// "bico" is one.
const char* const kMathNames[] = {
    "per ", "pi\xF9 ", "meno ", "div\xECsoper ", "minore di ", "uguale ", "maggiore di ",
    "elevado a ", "meno ", "pi\xF9 o meno ", "cuadrato ", "c\xFA" "bico ", "per ", "div\xECsoper ",
};

// The first 32 names follow ASCII punctuation from '!' to '~' with digits and letters left out, so
// '/' is row 14 and '@' row 21; the others belong to bytes above that range. "simbolo sconosciuto
// " holds the place of a character without a name of its own, and removing one would shift the
// names after it. A name may be several words, as "per cento " is, so the number of symbols does
// not give the number of tokens. Counts have to be taken on the finished text, as CountTokens
// does.
const char* const kSymbolNames[] = {
    "punto esclamativo ", "virgolette ", "numero ", "dollaro ", "per cento ", "e ", "apostrofo ",
    "aperta parentesi ", "chiusa parentesi ", "asterisco ", "pi\xF9 ", "virgola ", "tratt\xECno ",
    "punto ", "barra ", "due punti ", "punto e virgola ", "aperta parentesi acuta ", "uguale ",
    "chiusa  parentesi acuta ", "punto interrogativo ", "chiocciola ", "aperta parentesi quadra ",
    "barra rovesciata ", "chiusa  parentesi quadra ", "circonflesso ", "sottolineatura ", "grave ",
    "aperta parentesi graffa ", "barra verticale ", "chiusa parentesi graffa ", "tilde ",
    "simbolo sconosciuto ", "\xE8uro ", "simbolo sconosciuto ", "virgoletta ", "fiorino ",
    "virgolette ", "puntini di sospensione ", "croce ", "doppia croce ", "circonflesso ",
    "per mille ", "esse maiuscola  ", "aperta parentesi acuta ", "simbolo sconosciuto ",
    "zede chech ", "simbolo sconosciuto ", "simbolo sconosciuto ", "aperta virgoletta ",
    "chiusa virgoletta ", "aperte virgolette ", "chiuse virgolette ", "punto medio gordo ",
    "tratt\xECno ", "tratt\xECno longo ", "tilde ", "ti emme ", "esse ", "chiusa parentesi acuta ",
    "simbolo sconosciuto ", "zede chech ", "enne bi esse pi ", "punto esclamativo rovesciato ",
    "sent ", "lira ", "moneta ", "yen ", "barra verticale ", "paragrafo ", "dieresi ",
    "c\xF2pyright ", "indicatore ordinale feminile ", "aperte virgolette ", "no ", "tratt\xECno ",
    "marchio registrato ", "lineatura ", "grado ", "pi\xF9 o meno ", "quadrato ", "c\xFA" "bico ",
    "accento acuto ", "micro ", "p\xEC ", "grosso punto ", "cedilla ", "esponente uno ",
    "indicatore ordinale maschile ", "chiuse virgolette ", "un quarto ", "mezzo ", "tre quarti ",
    "punto interrogativo rovesciato ", "\xE8th ", "per ", "\xF2 con barra ", "thorn ", "ess-zed ",
    "eth ", "dividido ", "\xF2 con barra ", "Thorn ",
};

// Accented forms stand directly after their base letter, so the row is not the place in the
// alphabet: a is row 0, its variants and the ligature fill rows 1 to 7, and b is row 8. A new
// variant therefore moves the letters behind it, and the character set that gives the index must
// change with it. Some literals are split after \xE8 because the next letter, c or d, would be
// read as part of the hex escape. Each name keeps its trailing blank so that names put one after
// another stay separate words.
const char* const kLetterNames[] = {
    "\xE0 ", "\xE0 accento grave ", "\xE0 accento acuto ", "\xE0 accento circonflesso ",
    "\xE0 con tilde ", "\xE0 con dieresi ", "\xE0 circulo ", "ligadura \xE0 \xE8 ", "b\xEC ", "C ",
    "ce con cedilla ", "d\xEC ", "E ", "E accento grave ", "E accento acuto ",
    "E accento circonflesso ", "E con dieresi ", "effe ", "G ", "akka ", "\xEC ",
    "\xEC accento grave ", "\xEC accento acuto ", "\xEC accento circonflesso ", "\xEC con dieresi ",
    "\xEC lunga ", "kappa ", "elle ", "emme ", "enne ", "enne con tilde ", "\xF2 ",
    "\xF2 accento grave ", "\xF2 accento acuto ", "\xF2 accento circonflesso ", "\xF2 con tilde ",
    "\xF2 con dieresi ", "ligadura \xF2 \xE8 ", "p\xEC ", "k\xF9 ", "erre ", "esse ", "t\xEC ",
    "\xF9 ", "\xF9 accento grave ", "\xF9 accento acuto ", "\xF9 accento circonflesso ",
    "\xF9 con dieresi ", "v\xF9 ", "doppia v\xF9 ", "iks ", "ipsilon ", "ipsilon accento acuto ",
    "ipsilon con dieresi ", "zeta ", "essec\xE8sh ", "zeta  ch\xE8" "ch ", "\xE8th ",
    "\xF2 con barra ", "thorn ", "\xE8ss-z\xE8" "d ",
};

// ReplacePrefix order; the last entry speaks two backslashes.
const char* const kWebPrefixNames[] = {
    "effet\xECp\xEC due punti barra barra efetepe ", "effet\xECp\xEC due punti barra barra ",
    "effet\xECp\xEC punto ", "ak katitip\xEC due punti barra barra doppiavudoppiavudoppiavupunto ",
    "ak katitip\xEC due punti barra barra ", "doppiavudoppiavudoppiavupunto ",
    "goferr due punti barra barra ", "ni\xF9z due punti barra barra ", "ni\xF9z punto ",
    "eneenetep\xE9 due punti barra barra ", "telnett due punti barra barra ",
    "ua\xECs due punti barra barra ", "fa\xECle  due punti barra barra ",
    "prospero due punti barra barra ", "me\xECltu  due punti ", "me\xECl punto ", "popp punto ",
    "barra barra ", "barra barra ",
};

// IsFunctionWord searches here by bisection, so one misplaced word can hide others as well as
// itself. Accented letters have byte values above z: "gi\xE0" comes after "giusto", and "l\xE0"
// after "lui". Entries are lower case without a blank, and article_type lowers its copy of the
// word before asking. It asks before it looks at the ending, so a listed word gets kUnoFunction:
// "strada" would otherwise give kUna for its final a. Adding or removing a word here thus also
// changes the article chosen before it.
const char* const kFunctionWords[] = {
    "a", "abasso", "abbastanza", "abordo", "accanto", "addietro", "addosso", "adesso", "affatto",
    "agli", "agosto", "ai", "alcuna", "alcune", "alcuni", "alla", "alle", "allo", "allora",
    "almeno", "alquanti", "alquanto", "alto", "altorno", "altretanto", "altrimenti", "altro",
    "altrove", "ambedue", "anche", "ancora", "andiamo", "anzi", "appena", "apposta", "appresso",
    "aprile", "assai", "attraverso", "avete", "aveva", "avevano", "avevate", "avevi", "avevo",
    "avolte", "avrebbero", "avrei", "avresti", "avrevaste", "basso", "bene", "benissimo", "benone",
    "buono", "casomai", "ce", "cento", "certi", "certo", "che", "chi", "chiss\xE0", "chiunque",
    "ci", "ciascuna", "cinquanta", "cinque", "circa", "codesta", "codeste", "codesti", "codesto",
    "cogli", "coi", "colla", "colle", "collo", "coloro", "come", "commodo", "comunque", "contro",
    "corso", "cui", "da", "dagli", "dai", "dalla", "dalle", "dallo", "dappertutto", "dapprima",
    "dato", "davanti", "davvero", "de", "degli", "dei", "della", "delle", "dello", "dentro", "di",
    "dicembre", "dieci", "dietro", "dill\xE0", "dinanzi", "dirimpetto", "diritto", "do", "domani",
    "dopo", "dove", "dovunque", "due", "dunque", "durante", "e", "eccetto", "ecco", "eccomi",
    "egli", "elle", "entrambi", "entro", "eppure", "era", "erano", "erate", "eri", "ero", "essa",
    "essendo", "essi", "esso", "evviva", "fa", "fabbisogno", "fanno", "faremmo", "febbraio",
    "finalmente", "fino", "finora", "fo", "forse", "fra", "fragli", "frai", "fralla", "fralle",
    "frallo", "frattanto", "fuori", "gennaio", "giammai", "giugno", "giusto", "gi\xE0", "gli",
    "gliela", "gliele", "glieli", "glielo", "gliene", "ha", "hai", "hanno", "ho", "i", "ieri",
    "inanzi", "inanzitutto", "infatti", "infine", "inoltre", "insieme", "intanto", "invece", "io",
    "la", "laddove", "le", "lei", "li", "lo", "loro", "luglio", "lui", "l\xE0", "ma", "magari",
    "maggio", "mai", "male", "malgrado", "malissimo", "maluccio", "marzo", "me", "medesimo",
    "mediante", "megli", "meglia", "meglie", "meglio", "meno", "mentre", "mi", "mia", "mie", "miei",
    "mila", "milione", "mille", "mio", "moltissimo", "molto", "m\xE0", "ne", "neanche", "negli",
    "nei", "nella", "nelle", "nello", "nemmeno", "neppure", "nessuna", "nessuno", "nica", "niente",
    "no", "noi", "nondimeno", "nonostante", "nostra", "nostre", "nostri", "nostro", "nove",
    "novembre", "nulla", "o", "oggi", "ogni", "oltre", "oltremodo", "onde", "oppure", "ormai",
    "ossia", "otto", "ottobre", "ove", "ovunque", "ovvero", "parecche", "parecchi", "parecchio",
    "peggio", "pei", "peraltro", "perfino", "pero", "persino", "pertanto", "piazza", "piutosto",
    "piuttosto", "poca", "poche", "pochi", "poco", "poi", "possa", "possano", "possiamo", "posso",
    "possono", "potete", "potrebbe", "potrebbero", "potrei", "potremmo", "potreste", "potresti",
    "presso", "pressoch\xE9", "presto", "prima", "primo", "proprio", "puoi", "purtroppo", "qua",
    "qualche", "qualcosa", "qualcuno", "quale", "quali", "qualora", "quando", "quanta", "quante",
    "quanti", "quanto", "quantomeno", "quantunque", "quaranta", "quattro", "quegli", "quella",
    "quelle", "quelli", "quello", "questa", "queste", "questi", "questo", "qui", "quindi",
    "raramente", "rasente", "sa", "salvo", "santa", "sarebbe", "sarei", "saremmo", "saresti",
    "scesse", "se", "sebbene", "sei", "sempre", "senza", "sessanta", "sete", "settembre", "si",
    "sia", "siamo", "siccome", "sino", "so", "solamente", "soltanto", "sono", "sopra",
    "soprattutto", "sotto", "sovente", "soverchiamente", "spesso", "sta", "stai", "stamattina",
    "starebbe", "starei", "stareste", "staresti", "stasera", "state", "stiamo", "stiano", "sto",
    "strada", "st\xE0", "sua", "subito", "sue", "sugli", "sui", "sulla", "sulle", "sullo", "suo",
    "suoi", "suvvia", "talaltra", "tali", "talora", "tanta", "tante", "tanti", "tanto", "tardi",
    "te", "ti", "tra", "tragli", "trai", "tralla", "tralle", "trallo", "tramite", "tranne", "tre",
    "trenta", "tressette", "troppa", "troppe", "troppi", "troppo", "tua", "tue", "tuo", "tuoi",
    "tutta", "tuttavia", "tutte", "tutti", "tutto", "tuttora", "una", "uno", "va", "vadi", "vado",
    "vai", "vanno", "varie", "ve", "venti", "verso", "vi", "via", "viale", "vicino", "viene", "vo",
    "voi", "vostra", "vostre", "vostri", "vostro",
};
// Passed to the bisection as the length of the list, which has no end marker, so it must change
// together with the rows. A value too large lets the search read past the array. One too small
// hides the words at the end, "vostro" first, and article_type would then judge them by their
// endings.
const int kFunctionWordCount = 439;

// Kept in byte order like kFunctionWords, in lower case and without trailing blanks, so a lookup
// needs the word in that same form. The two lists overlap but are independent: "ai", "che" and
// "chi" are in both, while "il" and "un" are only here, so a word that belongs in both has to be
// entered twice. Forms that differ only in the accent are separate entries, as "ne" and "n\xE9"
// are, and the accented one sorts after the words that have a plain letter in that place.
const char* const kCapitalWords[] = {
    "acciocch\xE9", "ad", "affinch\xE9", "ai", "alcunch\xE9", "anche", "ancorch\xE9", "anzich\xE9",
    "bench\xE9", "che", "checch\xE9", "chi", "chisia", "chiss\xE0", "chiunque", "ch\xE9", "ci",
    "da", "dacch\xE9", "di", "ed", "fa", "finch\xE9", "fu", "giacch\xE9", "ha", "hai", "han",
    "hanno", "ho", "il", "in", "io", "la", "le", "lo", "lunghe", "lunghi", "l\xE0", "l\xEC", "ma",
    "macch\xE9", "m\xE0", "ne", "neanche", "no", "nonch\xE9", "n\xE9", "od", "parecche", "parecchi",
    "parecchio", "perch\xE9", "poche", "pochi", "pochissimo", "poich\xE9", "ppressoch\xE9",
    "purch\xE9", "qualche", "se", "semprech\xE9", "sennonch\xE9", "sicch\xE9", "soverchiamente",
    "su", "s\xE9", "s\xEC", "ti", "tu", "un", "vecchi", "vecchia", "vecchie", "vecchio", "vi",
};
// Counts the words themselves, so the last valid index is 75, the row of "vi". The list has no
// empty row to end it, and this number is the only mark of its end; it goes up by one with each
// word added.
const int kCapitalWordCount = 76;

// Key with its blank, then the reading: a transcription in square
// brackets and the word; a final empty row.
const char* const kAcronyms[] = {
    "abs ", "['abs] abs ", "acimall ", "[atS'imall] acimall ", "acmonital ",
    "[acmon'ital] acmonital ", "adaa ", "[ad'aa] adaa ", "adesspi ", "[adEspi] adesspi ", "adgci ",
    "['adgtSi] adgci ", "adusbef ", "[ad'usbef] adusbef ", "aeda ", "[a'eda] aeda ", "afpit ",
    "['afpit] afpit ", "agesci ", "[adZ'estSi] agesci ", "aic ", "['aic] aic ", "aicc ",
    "['aicc] aicc ", "aidda ", "[a'idda] aidda ", "aiea ", "[ai'ea] aiea ", "aig ", "['aig] aig ",
    "aimc ", "['aimc] aimc ", "aitr ", "['aitr] aitr ", "aiz ", "['aiz] aiz ", "amdi ",
    "['amdi] amdi ", "anbima ", "[anb'ima] anbima ", "and ", "['and] and ", "aneioa ",
    "[anei'oa] aneioa ", "anie ", "[an'ie] anie ", "anipla ", "[an'ipla] anipla ", "anita ",
    "[an'ita] anita ", "anp ", "['anp] anp ", "aon ", "['aon] aon ", "bbc ", "[bbc] bbc ", "bmw ",
    "[bmw] bmw ", "cariplo ", "[car'iplo] cariplo ", "carispe ", "[car'ispe] carispe ", "ceat ",
    "[tS'eat] ceat ", "ceca ", "[tS'eca] ceca ", "cee ", "[tS'E] cee ", "cepas ",
    "[tS'epas] cepas ", "ceres ", "[tS'eres] ceres ", "ceses ", "[tS'eses] ceses ", "cesma ",
    "[tS'esma] cesma ", "cgl ", "[cgl] cgl ", "cia ", "[tS'ia] cia ", "cicc ", "[tS'icc] cicc ",
    "clueb ", "[cl'ueb] clueb ", "cngei ", "[cndZ'ei] cngei ", "cobac ", "[c'obac] cobac ",
    "cobar ", "[c'obar] cobar ", "cobas ", "[c'obas] cobas ", "cocer ", "[c'otSer] cocer ",
    "coina ", "[co'ina] coina ", "coir ", "[c'oir] coir ", "comes ", "[c'omes] comes ", "conad ",
    "[c'onad] conad ", "cosis ", "[c'osis] cosis ", "criaf ", "[cr'iaf] criaf ", "cro ",
    "[cr'o] cro ", "ecamp ", "['ecamp] ecamp ", "ecap ", "['ecap] ecap ", "ecu ", "[Eku] ecu ",
    "enaip ", "[en'aip] enaip ", "enal ", "['enal] enal ", "enam ", "['enam] enam ", "encc ",
    "['encc] encc ", "enel ", "['enel] enel ", "enpas ", "['enpas] enpas ", "epaca ",
    "[ep'aca] epaca ", "equa ", "[Ekwa] equa ", "eras ", "['eras] eras ", "eta ", "['eta] eta ",
    "eur ", "['eur] eur ", "eutelsat ", "[eut'elsat] eutelsat ", "fbi ", "[fb'i] fbi ", "fenit ",
    "[f'enit] fenit ", "ffss ", "[ffss] ffss ", "fgci ", "[fgtS'i] fgci ", "ficsf ",
    "[f'icsf] ficsf ", "fidc ", "[f'idc] fidc ", "fieg ", "[f'ieg] fieg ", "figc ", "[f'igc] figc ",
    "fnp ", "[fnp] fnp ", "gatt ", "[gat] gatt ", "ge ", "[dZ'e] ge ", "giomi ", "[dZi'omi] giomi ",
    "gipci ", "[dZ'iptSi] gipci ", "goa ", "[g'oa] goa ", "hiv ", "['iv] hiv ", "iacp ",
    "['iacp] iacp ", "iei ", "[i'ei] iei ", "ienge ", "[i'endZe] ienge ", "ims ", "['ims] ims ",
    "inps ", "['inps] inps ", "ior ", "['ior] ior ", "isgci ", "['isgtSi] isgci ", "ism ",
    "['ism] ism ", "isnp ", "['isnp] isnp ", "isrds ", "['isrds] isrds ", "jfk ", "[dZfk] jfk ",
    "ko ", "[k'o] ko ", "lascomes ", "[lasc'omes] lascomes ", "lions ", "[l'ions] lions ", "loc ",
    "[l'oc] loc ", "luiss ", "[l'uiss] luiss ", "mit ", "[m'it] mit ", "oasi ", "[o'asi] oasi ",
    "ofs ", "['ofs] ofs ", "omop ", "['omop] omop ", "onu ", "['onu] onu ", "opec ",
    "['opec] opec ", "ovra ", "['ovra] ovra ", "patt ", "[p'att] patt ", "pci ", "[ptS'i] pci ",
    "pcus ", "[pc'us] pcus ", "pdup ", "[pd'up] pdup ", "phd ", "[pd] phd ", "ppi ", "[pp'i] ppi ",
    "pri ", "[pr'i] pri ", "psdi ", "[psd'i] psdi ", "sarl ", "[essarElle] sarl ", "seat ",
    "[s'eat] seat ", "sei ", "[s'ei] sei ", "seios ", "[se'ios] seios ", "sidp ", "[s'idp] sidp ",
    "sieca ", "[si'eca] sieca ", "sinascel ", "[sin'astSel] sinascel ", "slp ", "[slp] slp ",
    "sme ", "[sm'e] sme ", "soa ", "[s'oa] soa ", "spa ", "[Essepi'a] spa ", "sti ", "[st'i] sti ",
    "toefl ", "[t'oefl] toefl ", "udr ", "['udr] udr ", "uefa ", "[u'efa] uefa ", "uildm ",
    "['uildm] uildm ", "unams ", "['unams] unams ", "wc ", "[wc] wc ", "wwf ", "[wwf] wwf ", "", "",
};
// Counts strings, not acronyms. A row is two strings, the key and its reading, so 134 acronyms and
// the empty row make 135 rows and 270 strings. Adding an acronym raises this by two, and code that
// steps through the table moves two strings at a time, with keys at even indexes. The blank in the
// key takes part in the order: "aic " sorts before "aicc " because a blank is lower than a letter.
const int kAcronymStrings = 270;

} // namespace ita
