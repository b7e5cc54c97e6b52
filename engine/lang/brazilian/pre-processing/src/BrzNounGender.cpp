// Nouns whose gender their ending does not tell: the masculine ones in -a
// or -m (dia, problema, item, homem), the feminine ones in -e, -ao or -oes
// (noite, lei, mao, vezes) and the feminine endings -cao, -sao: a number
// before them takes their gender (dois dias, duas vezes).
#include <algorithm>
#include <iterator>
#include <string>

#include "brazilian/BrzNumbers.h"

namespace brz {
namespace {

// Latin-1, lower case, sorted.
const char* const kMasculine[] = {
    "alcance", "alcances", "bem", "bens", "cartaz", "cartazes", "cinema", "cinemas", "cliente",
    "clientes", "clima", "climas", "dente", "dentes", "dia", "dias", "dilema", "dilemas",
    "diploma", "diplomas", "drama", "dramas", "esquema", "esquemas", "gerente", "gerentes",
    "homem", "homens", "idioma", "idiomas", "item", "itens", "juiz", "ju\xED""zes", "lance",
    "lances", "mapa", "mapas", "meses", "m\xEA""s", "ped\xE1""gio", "pijama", "pijamas",
    "planeta", "planetas", "poema", "poemas", "problema", "problemas", "programa", "programas",
    "rapaz", "rapazes", "sistema", "sistemas", "telefonema", "telefonemas", "tema", "temas",
    "trem", "trens", "\xED""ndice", "\xED""ndices",
};
const char* const kFeminine[] = {
    "base", "bases", "chave", "chaves", "classe", "classes", "colher", "colheres", "cor",
    "cores", "dor", "dores", "esp\xE9""cie", "esp\xE9""cies", "fase", "fases", "febre", "flor",
    "flores", "fome", "fonte", "fontes", "frase", "frases", "frente", "frentes", "gente",
    "greve", "greves", "lei", "leis", "morte", "mulher", "mulheres", "m\xE3""o", "m\xE3""os",
    "nave", "naves", "neve", "noite", "noites", "parte", "partes", "pele", "peles", "ponte",
    "pontes", "rede", "redes", "sede", "sedes", "sorte", "s\xE9""rie", "s\xE9""ries", "tarde",
    "tardes", "vez", "vezes", "\xE1""rvore", "\xE1""rvores",
};

bool Listed(const char* const* first, const char* const* last, const std::string& w) {
    return std::binary_search(first, last, w.c_str(),
                              [](const char* a, const char* b) { return std::string(a) < std::string(b); });
}

bool EndsWith(const std::string& w, const std::string& tail) {
    return w.size() > tail.size() && w.compare(w.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int KnownNounGender(const char* word) {
    std::string w(word);
    for (char& c : w) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
    }
    if (Listed(std::begin(kMasculine), std::end(kMasculine), w)) return 0;
    if (Listed(std::begin(kFeminine), std::end(kFeminine), w)) return 1;
    for (const char* tail : {"\xE7\xE3o", "\xE7\xF5""es", "s\xE3o", "s\xF5""es"}) // -cao, -sao
        if (EndsWith(w, tail)) return 1;
    return -1;
}

} // namespace brz
