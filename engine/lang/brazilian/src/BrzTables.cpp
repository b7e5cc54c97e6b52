// The spoken names of the Brazilian scanners: letters, symbols, digits,
// mathematical signs, web prefixes and months. Positions follow the text
// helpers' character sets, so a character's index there is its name here.
#include "brazilian/BrzNumbers.h"

namespace brz {

// Bytes are single-byte Latin codes, so \xE1 is a-acute. Where the next letter is itself a hex
// digit the literal is split, as in "\xE9""fe ": unsplit, the escape would swallow the f. Adjacent
// literals join, so a lost comma would merge two names, move every later one down a place and
// leave a null in the last slot without a compile error. Accented forms follow their base letter:
// a is 0, its forms 1 to 6, the ae pair 7, b 8.
const char* const kLetterNames[61] = {
    "\xE1 ", "\xE1 com acento grave ", "\xE1 com acento agudo ", "\xE1 com acento circunflexo ",
    "\xE1 com til ", "\xE1 com trema ", "\xE1 com ponto ", "\xE1 \xEA ",
    "b\xEA ", "c\xEA ", "c\xEA cedilha ", "d\xEA ",
    "\xEA ", "\xEA com acento grave ", "\xEA com acento agudo ", "\xEA com acento circunflexo ",
    "\xEA com trema ", "\xE9""fe ", "g\xEA ", "ag\xE1 ",
    "i ", "i com acento grave ", "i com acento agudo ", "i com acento circunflexo ",
    "i com trema ", "j\xF3ta ", "c\xE1 ", "\xE9le ", "\xEAme ", "\xEAne ", "\xEAne com til ",
    "\xF4 ", "\xF4 com acento grave ", "\xF4 com acento agudo ", "\xF4 com acento circunflexo ",
    "\xF4 com til ", "\xF4 com trema ", "\xF4 \xEA ",
    "p\xEA ", "qu\xEA ", "\xE9rre ", "\xE9sse ", "t\xEA ",
    "u ", "u com acento grave ", "u com acento agudo ", "u com acento circunflexo ",
    "u com trema ", "v\xEA ", "d\xE1""bliu ", "chis ", "\xEDpsulon ", "\xEDpsulon com acento agudo ",
    "\xEDpsulon com trema ", "z\xEA ", "che ", "z\xEA chech ", "eth ", "vazio ", "thorn ", "beta ",
};

// The index is not the character code less a constant, because letters, digits and some high codes
// are left out. The runs start at 33 for 0x80, 45 for 0x8D, 60 for 0x9D and 62 for 0xA0; from 0xA0
// to 0xBF the place is 62 + code - 0xA0, so 0xB2 gives 80, "dois ". The last nine, 94 to 102, are
// single codes in rising order.
const char* const kSymbolNames[103] = {
    "ponto de exclama\xE7\xE3o ", "aspas ", "n\xFAmero ", "cifr\xE3o ", "por cento ", "e ",
    "ap\xF3strofo ", "abre par\xEAnteses ", "fecha par\xEAnteses ", "asterisco ", "mais ",
    "v\xEDrgula ", "tra\xE7o ", "ponto ", "barra ",
    "dois pontos ", "ponto e v\xEDrgula ", "menor ", "igual ", "maior ",
    "ponto de interroga\xE7\xE3o ", "arroba ",
    "abre colchetes ", "barra invertida ", "fecha colchetes ", "acento circunflexo ",
    "sublinhado ", "ap\xF3strofo ",
    "abre chaves ", "barra vertical ", "fecha chaves ", "til ", "s\xEDmbolo desconhecido ",
    // 0x80 to 0x8B
    "euro ", "s\xEDmbolo desconhecido ", "ap\xF3strofo ", "florin ", "aspas ", "tr\xEAs pontos ",
    "cruz ", "cruz dobra ", "acento circunflexo ", "por milh\xE3o ", "che ", "abre par\xEAnteses ",
    // 0x8D to 0x9B
    "s\xEDmbolo desconhecido ", "z\xEA chech ", "s\xEDmbolo desconhecido ", "s\xEDmbolo desconhecido ",
    "ap\xF3strofo ", "ap\xF3strofo ", "aspas ", "aspas ", "gordo ponto ", "tra\xE7o ", "largo tra\xE7o ",
    "til ", "t\xEA \xEAme ", "che ", "fecha par\xEAnteses ",
    // 0x9D, 0x9E
    "s\xEDmbolo desconhecido ", "z\xEA chech ",
    // 0xA0 to 0xAF
    "espa\xE7o ", "ponto de exclama\xE7\xE3o invertido ", "c\xEAntimo ", "libra ", "moeda ", "iene ",
    "barra vertical ", "par\xE1grafo ", "trema ", "copirr\xE1ite ", "\xE1 ", "abre aspas ", "n\xE3o ",
    "pequeno tra\xE7o ", "marca registrada ", "tra\xE7o elevado ",
    // 0xB0 to 0xBF
    "graus ", "mais ou menos ", "dois ", "tr\xEAs ", "acento agudo ", "micro ", "pi ",
    "muito gordo ponto ", "cedilha ", "um ", "\xF4 ", "fecha aspas ", "um quarto ", "meio ",
    "tr\xEAs quartos ", "ponto de interroga\xE7\xE3o invertido ",
    // 0xD0 0xD7 0xD8 0xDE 0xDF 0xF0 0xF7 0xF8 0xFE
    "eth ", "chis ", "vazio ", "Thorn ", "beta ", "eth ", "dividido ", "vazio ", "Thorn ",
};

// Repeated names (0 and 12, 2 and 8, 3 and 13) hold separate positions, so merging them would
// shift the rest.
const char* const kMathNames[14] = {
    "vezes ", "mais ", "menos ", "dividido por ", "menor que ", "igual a ", "maior que ",
    "elevado a ", "menos ", "mais ou menos ", "ao quadrado ", "ao cubo ", "vezes ",
    "dividido por ",
};

// The index is the digit's value: '7' - '0' gives "sete ".
const char* const kDigitNames[10] = {"zero ", "um ",   "dois ", "tr\xEAs ", "quatro ",
                                     "cinco ", "seis ", "sete ", "oito ", "nove "};

// A longer prefix stands before the shorter one it begins with. Entry 0 is the text of 1 followed
// by 2, and entry 3 that of 4 followed by 5, so a change of wording in one belongs in both.
const char* const kPrefixNames[19] = {
    "\xE9""fe t\xEAp\xEA doispontosbarrabarra \xE9""fe t\xEAp\xEA ponto ",
    "\xE9""fe t\xEAp\xEA doispontosbarrabarra ",
    "\xE9""fe t\xEAp\xEA ponto ",
    "ag\xE1 t\xEAt\xEAp\xEA doispontosbarrabarra d\xE1""bliud\xE1""bliud\xE1""bliuponto ",
    "ag\xE1 t\xEAt\xEAp\xEA doispontosbarrabarra ",
    "d\xE1""bliud\xE1""bliud\xE1""bliuponto ",
    "gofer doispontosbarrabarra ",
    "ni\xFAz doispontosbarrabarra ",
    "ni\xFAz ponto ",
    "\xEAne \xEAnet\xEAp\xEA doispontosbarrabarra ",
    "teln\xE9tdoispontosbarrabarra ",
    "ua\xEDs doispontosbarrabarra ",
    "fa\xEDledoispontosbarrabarra ",
    "prosperodoispontosbarrabarra ",
    "m\xE9ylt\xFA dospontos ",
    "m\xE9ylponto ",
    "pop ponto ",
    "barrabarra ",
    "barrabarra ",
};

// January is 0, so month 12 is at index 11. Unlike the other tables' names, these have no trailing
// space; text joined after one needs its own separator.
const char* const kMonthNames[12] = {"Janeiro", "Fevereiro", "Mar\xE7o",    "Abril",
                                     "Maio",    "Junho",     "Julho",    "Agosto",
                                     "Setembro", "Outubro",  "Novembro", "Dezembro"};

} // namespace brz
