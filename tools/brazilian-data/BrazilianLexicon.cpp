// The Brazilian lexicon's words (see BrazilianLexicon.h). Words are given
// in Windows-1252 and turned into the accent notation by the grammar's own
// conversion; a word listed under two classes gets both bits.
#include "BrazilianLexicon.h"

#include <map>

#include "bgra/GramRules.h"

namespace bdata {

namespace {

// The class bits of the grammar's rules; the lexicon's own class 32 holds
// the numerals.
constexpr uint32_t kNoun = GRA_NOUN, kVerb = GRA_VERB, kArticle = GRA_FUNCTION3,
                   kPronoun = GRA_PRONOUN, kNumeral = GRA_CLASS5, kAdverb = GRA_ADVERB,
                   kClitic = GRA_FUNCTION7, kPreposition = GRA_FUNCTION8,
                   kConjunction = GRA_FUNCTION10;

// One class set with the words that carry it. A set may combine several bits, as the contractions
// do with preposition and article.
struct Group {
    uint32_t set;
    const char* words; // blank-separated, Windows-1252
};

// A word may stand in several groups, and their order has no effect because LexiconEntries joins
// the sets: "nos" ends up as clitic, preposition, article and pronoun. Each literal piece that
// continues on the next line needs its trailing blank, or two words would fuse. Where a hex escape
// is followed by a letter such as "e", the literal is split, since the escape would otherwise take
// that letter as another digit.
constexpr Group kGroups[] = {
    {kArticle, "o a os as um uma uns umas"},
    {kClitic, "o a os as me te se lhe lhes nos vos"},
    {kPreposition | kArticle, "do da dos das no na nos nas ao aos \xE0 \xE0s pelo pela pelos "
                              "pelas num numa nuns numas dum duma"},
    {kPreposition, "a de em por para com sem sob sobre entre at\xE9 desde ap\xF3s contra "
                   "perante ante per tr\xE1s"},
    {kConjunction, "e ou mas nem pois por\xE9m contudo todavia porque quando como embora "
                   "enquanto logo portanto se que conforme sen\xE3o"},
    {kPronoun, "eu tu ele ela n\xF3s v\xF3s eles elas voc\xEA voc\xEAs isto isso aquilo este "
               "esta estes estas esse essa esses essas aquele aquela aqueles aquelas meu minha "
               "meus minhas teu tua teus tuas seu sua seus suas nosso nossa nossos nossas quem "
               "qual quais que algum alguma alguns algumas nenhum nenhuma todo toda todos todas "
               "outro outra outros outras cada tudo nada algo algu\xE9m ningu\xE9m mim ti si "
               "comigo contigo dele dela deles delas nos"},
    {kAdverb, "n\xE3o sim muito mais menos bem mal j\xE1 ainda sempre nunca aqui ali l\xE1 "
              "a\xED c\xE1 hoje ontem amanh\xE3 agora tamb\xE9m s\xF3 apenas depois antes tarde "
              "cedo assim ent\xE3o onde pouco tanto quase talvez jamais como"},
    {kVerb, "\xE9 s\xE3o foi foram era eram ser estar est\xE1 est\xE3o estava ter tem t\xEAm "
            "tinha h\xE1 havia vai v\xE3o ir fazer faz pode deve ver dar dizer"},
    {kNoun, "conta cheque emiss\xE3o ordem dia real centavo data banco valor senhor senhora "
            "ag\xEAncia n\xFAmero"},
    {kNumeral, "zero um uma dois duas tr\xEAs quatro cinco seis sete oito nove dez onze doze "
               "treze catorze quatorze quinze dezesseis dezessete dezoito dezenove vinte "
               "trinta quarenta cinquenta cinq\xFC" "enta sessenta setenta oitenta noventa cem cento duzentos "
               "duzentas trezentos trezentas quatrocentos quinhentos seiscentos setecentos "
               "oitocentos novecentos mil milh\xE3o milh\xF5" "es bilh\xE3o bilh\xF5" "es"},
};

// The line end counts as one of the 27 bytes, so text and padding share 26.
constexpr size_t kRecord = 27; // text, blanks and the line end

} // namespace

// Splits each group at its blanks and collects the words in a map, which yields both the byte
// order and the single entry per word.
std::vector<std::pair<std::string, uint32_t>> LexiconEntries() {
    std::map<std::string, uint32_t> sets; // std::string compares bytes as unsigned
    for (const Group& g : kGroups) {
        const std::string words = g.words;
        size_t i = 0;
        while (i < words.size()) {
            const size_t j = words.find(' ', i);
            // For a group's last word j is npos, which as a length means the rest of the string.
            const std::string w = words.substr(i, j == std::string::npos ? j : j - i);
            // The key is the converted spelling, so words merge by their accent notation. A new
            // key starts at 0 before the bits are added; doubled blanks give an empty word, which
            // is skipped.
            if (!w.empty()) sets[GraAccentsToAscii(w)] |= g.set;
            if (j == std::string::npos) break;
            i = j + 1;
        }
    }
    return {sets.begin(), sets.end()};
}

// Keeps the order of LexiconEntries and adds no header, so record n starts at byte 27 * n.
std::string LexiconFile() {
    std::string s;
    for (const auto& [word, set] : LexiconEntries()) {
        std::string line = word + " " + std::to_string(set);
        // A three-letter word with a two-digit set takes 6 bytes and gets 20 blanks. Resizing also
        // cuts, so word, blank and number must fit in 26 bytes or the set loses its last digits.
        line.resize(kRecord - 1, ' ');
        s += line + "\n";
    }
    return s;
}

} // namespace bdata
