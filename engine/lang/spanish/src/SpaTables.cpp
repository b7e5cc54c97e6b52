// The spoken-form tables of the Spanish scanners: figures, months, letters
// (the kernel's 61-letter list), symbols (its 103-symbol list), the 14
// mathematical signs and the 19 web prefixes, each in its list's order.
// Read by SpaExpand.cpp and the scanners; constant.
#include "spanish/SpaExpand.h"

namespace spa {

// The index is the digit's own value, so "cero " has a real entry here, unlike slot 0 of kUnits in
// SpaNumbers.cpp, which is empty. The closing space of each name matters: SpaAppend adds no gap
// between words, so without it two names would run together and count as one word.
const char* const SpaFigureNames[10] = {"cero ",   "uno ",  "dos ",   "tres ", "cuatro ",
                                        "cinco ", "seis ", "siete ", "ocho ", "nueve "};

// January is at 0, so a month number needs 1 taken off before the lookup: month 5 is entry 4,
// "mayo ".
const char* const SpaMonthNames[12] = {"enero ",   "febrero ", "marzo ",     "abril ",
                                       "mayo ",    "junio ",   "julio ",     "agosto ",
                                       "septiembre ", "octubre ", "noviembre ", "diciembre "};

// Position is the only key, so an entry put in or taken out shifts the names after it. One entry
// too few still compiles and leaves a null pointer in the last slot; one too many does not
// compile.
const char* const SpaLetterNames[61] = {
    "a ", "a con acento grave ", "a con acento agudo ", "a con acento circunflejo ", "a con tilde ", "a con di\xE9resis ", "a c\xEDrculo ", "ligadura A E ", "be ", "ce ", "ce con cedilla ", "de ", "e ", "e con acento grave ", "e con acento agudo ", "e con acento circunflejo ", "e con di\xE9resis ", "efe ", "ge ", "hache ", "i ", "i con acento grave ", "i con acento agudo ", "i con acento circunflejo ", "i con di\xE9resis ", "jota ", "ka ", "ele ", "emme ", "ene ", "ene con tilde ", "o ", "o con acento grave ", "o con acento agudo ", "o con acento circunflejo ", "o con tilde ", "o con di\xE9resis ", "ligadura o e ", "pe ", "cu ", "erre ", "ese ", "te ", "u ", "uve con acento grave ", "uve con acento agudo ", "uve con acento circunflejo ", "uve con di\xE9resis ", "uve ", "uve doble ", "equis ", "i griega ", "i griega con acento agudo ", "i griega con di\xE9resis ", "zeta ", "che ", "zeta  chech ", "eth ", "o con barra ", "thorn ", "ess-zed "};

// The entries for unrecognised symbols hold their places in the order and must stay, or later
// symbols would take the wrong names. Counting from 0, "por ciento " is 4 and "arroba " is 21. The
// literal of "cúbico" is split because a hex escape takes in every hex digit that follows, and b
// is one.
const char* const SpaSymbolNames[103] = {
    "final de exclamati\xF3n ", "comillas ", "almohadilla ", "dol\xE1r ", "por ciento ", "y ", "ap\xF3strophe ", "par\xE9ntesis abierta ", "par\xE9ntesis cerrada ", "asterisco ", "m\xE1s ", "coma ", "gui\xF3n ", "punto ", "barra ", "dos puntos ", "punto y coma ", "menor ", "igual ", "mayor ", "final de interrogati\xF3n ", "arroba ", "corchetes abiertos ", "anti barra ", "corchetes cerrados ", "elevado a ", "gui\xF3n bajo ", "anti comilla ", "llave abierto ", "barra vertical ", "llave cerrado ", "tilde ", "s\xEDmbolo no reconocido ", "euro ", "s\xEDmbolo no reconocido ", "comilla ", "florin ", "comillas ", "puntos de suspensivos ", "cruz ", "cruz doble ", "elevado a ", "por mil ", "che ", "espiguilla abierta ", "s\xEDmbolo no reconocido ", "zeta chech ", "s\xEDmbolo no reconocido ", "s\xEDmbolo no reconocido ", "comilla abierta ", "comilla cerrada ", "comillas abiertas ", "comillas cerradas ", "punto medio gordo ", "gui\xF3n ", "largo gui\xF3n ", "tilde ", "te emme ", "che ", "espiguilla cerrada ", "s\xEDmbolo no reconocido ", "zeta chech ", "espacio que no se puede cortar ", "principio de exclamati\xF3n ", "cent ", "libra ", "moneda ", "yen ", "barra vertical ", "marca de secci\xF3n ", "di\xE9resis ", "copyrait ", "indicador ordinal feminine ", "comillas abiertas ", "no ", "gui\xF3n ", "marca registrada ", "superscript macron ", "grados ", "m\xE1s o menos ", "cuadrado ", "c\xFA" "bico ", "acento agudo ", "micr\xF3 ", "pi ", "punto gordo ", "cedilla ", "elevado a uno ", "indicador ordinal masculino ", "comillas cerradas ", "un cuarto ", "medio ", "tres cuartos ", "principio de interrogati\xF3n ", "eth ", "veces ", "o con barra ", "thorn ", "ess-zed ", "eth ", "dividido ", "o con barra ", "Thorn "};

// A sign can read differently here than in SpaSymbolNames, for example "son " between the two
// comparisons where that table has "igual ". Repeated names are separate positions: "por " is at 0
// and 12, "menos " at 2 and 8.
const char* const SpaMathNames[14] = {"por ",         "m\xE1s ",      "menos ",   "dividido por ",
                                      "inferior a ",  "son ",      "superior ", "elevado a ",
                                      "menos ",       "m\xE1s o menos ", "cuadrado ", "c\xFA" "bico ",
                                      "por ",         "dividido por "};

// FileWebAddress lower-cases the address before these replace its prefix. A longer prefix stands
// ahead of the shorter one it starts with (0 before 1, 3 before 4), which a search that stops at
// the first match depends on. Run-together spellings such as "dospuntosbarrabarra" count as one
// word.
const char* const SpaWebPrefixes[19] = {
    "efetep\xE9 dospuntosbarrabarra efetepe ", "efetep\xE9 dospuntosbarrabarra ", "efetepepunto ", "achetetep\xE9 dospuntosbarrabarra uvedobleuvedobleuvedoblepunto ", "achetetep\xE9 dospuntosbarrabarra ", "uvedobleuvedobleuvedoblepunto ", "goferr dospuntosbarrabarra ", "ni\xFAz dospuntosbarrabarra ", "ni\xFAz punto ", "eneenetep\xE9 dospuntosbarrabarra ", "telnett dospuntosbarrabarra ", "ua\xEDs dospuntosbarrabarra ", "fa\xEDle  dospuntosbarrabarra ", "prospero  dospuntosbarrabarra ", "me\xEDltu  dospuntos ", "me\xEDl punto ", "popp punto ", "barrabarra ", "barrabarra  "};

} // namespace spa
