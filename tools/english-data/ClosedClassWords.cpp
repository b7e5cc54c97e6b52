// The closed-class word table (see ClosedClassWords.h), sorted by word.
#include "ClosedClassWords.h"

#include <algorithm>
#include <cstring>

namespace endata {
namespace {

// Serves a fixed table of words and their tag lists, either whole or one word at a time by binary
// search. The search relies on strcmp order, so a new word has to go in at its sorted place, or
// lookups can miss it and its neighbours; of two equal words just the first would be found. Each
// tag needs its leading "/", because convert_lexicon skips one character and reads to the next
// slash to get the first tag: "/IN/RB/RP" gives "IN". Reordering a word's tags therefore changes
// the tag handed to the stress rules.
constexpr ClosedWord kWords[] = {
    {"a", "/DT"},           {"about", "/IN/RB/RP"}, {"above", "/IN/RB/JJ"}, {"across", "/IN/RB"},
    {"after", "/IN/RB"},    {"against", "/IN"},     {"all", "/DT/PDT/RB"},  {"along", "/IN/RB/RP"},
    {"although", "/IN"},    {"am", "/VBP"},         {"among", "/IN"},       {"an", "/DT"},
    {"and", "/CC"},         {"another", "/DT"},     {"any", "/DT/RB"},      {"anybody", "/NN"},
    {"anyone", "/NN"},      {"anything", "/NN"},    {"are", "/VBP"},        {"around", "/IN/RB/RP"},
    {"as", "/IN/RB"},       {"at", "/IN"},          {"be", "/VB"},          {"because", "/IN"},
    {"been", "/VBN"},       {"before", "/IN/RB"},   {"behind", "/IN/RB"},   {"being", "/VBG"},
    {"below", "/IN/RB"},    {"beneath", "/IN"},     {"beside", "/IN"},      {"between", "/IN"},
    {"beyond", "/IN"},      {"both", "/DT/CC"},     {"but", "/CC/IN"},      {"by", "/IN/RB"},
    {"can", "/MD"},         {"could", "/MD"},       {"did", "/VBD"},        {"do", "/VBP/VB"},
    {"does", "/VBZ"},       {"down", "/RB/IN/RP"},  {"during", "/IN"},      {"each", "/DT"},
    {"either", "/DT/CC"},   {"every", "/DT"},       {"everybody", "/NN"},   {"everyone", "/NN"},
    {"everything", "/NN"},  {"except", "/IN"},      {"few", "/JJ"},         {"for", "/IN"},
    {"from", "/IN"},        {"had", "/VBD/VBN"},    {"has", "/VBZ"},        {"have", "/VBP/VB"},
    {"having", "/VBG"},     {"he", "/PRP"},         {"her", "/PRP$/PRP"},   {"hers", "/PRP"},
    {"herself", "/PRP"},    {"him", "/PRP"},        {"himself", "/PRP"},    {"his", "/PRP$"},
    {"how", "/WRB"},        {"however", "/RB"},     {"i", "/PRP"},          {"if", "/IN"},
    {"in", "/IN/RB/RP"},    {"inside", "/IN/RB"},   {"into", "/IN"},        {"is", "/VBZ"},
    {"it", "/PRP"},         {"its", "/PRP$"},       {"itself", "/PRP"},     {"like", "/IN/VB/VBP"},
    {"many", "/JJ"},        {"may", "/MD"},         {"me", "/PRP"},         {"might", "/MD"},
    {"mine", "/PRP"},       {"more", "/JJR/RBR"},   {"most", "/JJS/RBS"},   {"much", "/JJ/RB"},
    {"must", "/MD"},        {"my", "/PRP$"},        {"myself", "/PRP"},     {"near", "/IN/RB/JJ"},
    {"neither", "/DT/CC"},  {"no", "/DT/RB/UH"},    {"nobody", "/NN"},      {"none", "/NN"},
    {"nor", "/CC"},         {"not", "/RB"},         {"nothing", "/NN"},     {"of", "/IN"},
    {"off", "/IN/RP/RB"},   {"on", "/IN/RP/RB"},    {"once", "/RB/IN"},     {"one", "/CD/NN/PRP"},
    {"onto", "/IN"},        {"or", "/CC"},          {"other", "/JJ"},       {"our", "/PRP$"},
    {"ours", "/PRP"},       {"ourselves", "/PRP"},  {"out", "/IN/RP/RB"},   {"outside", "/IN/RB"},
    {"over", "/IN/RP/RB"},  {"own", "/JJ/VB"},      {"past", "/IN/JJ/NN"},  {"per", "/IN"},
    {"shall", "/MD"},       {"she", "/PRP"},        {"should", "/MD"},      {"since", "/IN/RB"},
    {"so", "/RB/IN"},       {"some", "/DT"},        {"somebody", "/NN"},    {"someone", "/NN"},
    {"something", "/NN"},   {"such", "/JJ/PDT"},    {"than", "/IN"},        {"that", "/IN/DT/WDT"},
    {"the", "/DT"},         {"their", "/PRP$"},     {"theirs", "/PRP"},     {"them", "/PRP"},
    {"themselves", "/PRP"}, {"then", "/RB"},        {"there", "/EX/RB"},    {"these", "/DT"},
    {"they", "/PRP"},       {"this", "/DT"},        {"those", "/DT"},       {"though", "/IN/RB"},
    {"through", "/IN/RP"},  {"throughout", "/IN"},  {"till", "/IN"},        {"to", "/TO"},
    {"too", "/RB"},         {"toward", "/IN"},      {"towards", "/IN"},     {"under", "/IN"},
    {"unless", "/IN"},      {"until", "/IN"},       {"up", "/RP/IN/RB"},    {"upon", "/IN"},
    {"us", "/PRP"},         {"very", "/RB"},        {"was", "/VBD"},        {"we", "/PRP"},
    {"were", "/VBD"},       {"what", "/WP/WDT"},    {"whatever", "/WDT"},   {"when", "/WRB"},
    {"where", "/WRB"},      {"whether", "/IN"},     {"which", "/WDT"},      {"while", "/IN"},
    {"who", "/WP"},         {"whoever", "/WP"},     {"whom", "/WP"},        {"whose", "/WP$"},
    {"why", "/WRB"},        {"will", "/MD"},        {"with", "/IN"},        {"within", "/IN"},
    {"without", "/IN"},     {"would", "/MD"},       {"yet", "/RB/CC"},      {"you", "/PRP"},
    {"your", "/PRP$"},      {"yours", "/PRP"},      {"yourself", "/PRP"},   {"yourselves", "/PRP"},
};

} // namespace

// The span views the static table itself, so nothing is copied, it stays valid for the whole run,
// and the words come in sorted order.
std::span<const ClosedWord> closed_class_words() {
    return kWords;
}

// The match is exact and case-sensitive: "the" is found, "The" is not. The word must not be null,
// as it goes straight to strcmp. The returned text is a literal the caller must not free. A null
// result makes convert_lexicon turn to WordNet for the tags.
const char* closed_class_tags(const char* word) {
    // Finds the first entry not less than the word, which need not be the word itself: "cat" sorts
    // after "can" and lands on "could". The comparison has to follow the same order as the table.
    const auto it = std::lower_bound(std::begin(kWords), std::end(kWords), word,
                                     [](const ClosedWord& w, const char* k) { return std::strcmp(w.word, k) < 0; });
    // The end test must come first, since a word sorting after "yourselves", such as "zebra",
    // leaves no entry to read. The second comparison then turns a near miss like "cat" on "could"
    // into null.
    return it != std::end(kWords) && std::strcmp(it->word, word) == 0 ? it->tags : nullptr;
}

} // namespace endata
