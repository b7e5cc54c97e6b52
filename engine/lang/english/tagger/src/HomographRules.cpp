// The homograph step of the English tagger (see TagSentence.h): after the
// contextual rules, the few office homographs whose reading the tag
// decides and those rules leave wrong: read after have, a verb that opens
// an order (Close the door, Please record the meeting) or follows a subject
// pronoun, the metal lead after of or with, live before its noun. Each rule moves a tag the
// word's list already holds to the front; a word without it is left.
#include <strings.h>

#include <initializer_list>

#include "etag/TagLists.h"
#include "etag/TagSentence.h"

namespace eng {
namespace {

bool is(const TagSentence& s, long i, std::initializer_list<const char*> words) {
    if (i < 0 || i >= static_cast<long>(s.size())) return false;
    for (const char* w : words)
        if (strcasecmp(s.words[static_cast<size_t>(i)].c_str(), w) == 0) return true;
    return false;
}

bool tagged(const TagSentence& s, long i, std::string_view list) {
    if (i < 0 || i >= static_cast<long>(s.size())) return false;
    return tag_in_list(first_tag(s.tags[static_cast<size_t>(i)]), list);
}

bool has_tag(const TagSentence& s, size_t i, const char* tag) {
    return tag_in_list(tag, s.tags[i]);
}

void to_front(TagSentence& s, size_t i, const char* tag) {
    if (const int at = tag_position(tag, s.tags[i])) tag_to_front(s.tags[i], at);
}

// The first word of its sentence, or the first after "please" there.
bool opens_order(const TagSentence& s, size_t i) {
    const long k = static_cast<long>(i);
    return k == 0 || (k == 1 && is(s, 0, {"please"}));
}

} // namespace

void apply_homograph_rules(TagSentence& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const long k = static_cast<long>(i);
        if (is(s, k, {"read"}) && has_tag(s, i, "VBN") &&
            (is(s, k - 1, {"have", "has", "had", "'ve", "been", "be", "was", "were", "is", "are"}) ||
             (tagged(s, k - 1, "RB") && is(s, k - 2, {"have", "has", "had"}))))
            to_front(s, i, "VBN");
        // An order: the verb before its object (Close the door, Wind the
        // clock, Please record the meeting).
        else if (opens_order(s, i) && has_tag(s, i, "VB") && tagged(s, k + 1, "DT/PRP$/PRP/CD"))
            to_front(s, i, "VB");
        // After a subject pronoun, the verb (we close at five, they record calls).
        else if (is(s, k - 1, {"i", "we", "you", "they"}) && has_tag(s, i, "VBP") &&
                 !tagged(s, k, "VBD/MD/VBP"))
            to_front(s, i, "VBP");
        else if (is(s, k, {"lead"}) && has_tag(s, i, "NN") && is(s, k - 1, {"of", "with"}))
            to_front(s, i, "NN");
        else if (is(s, k, {"live"}) && has_tag(s, i, "JJ") && tagged(s, k - 1, "DT/PRP$/JJ") &&
                 k + 1 < static_cast<long>(s.size()) &&
                 (tagged(s, k + 1, "NN/NNS/JJ") || has_tag(s, i + 1, "NN") || has_tag(s, i + 1, "NNS"))) {
            to_front(s, i, "JJ");
            if (!tagged(s, k + 1, "NN/NNS")) to_front(s, i + 1, has_tag(s, i + 1, "NN") ? "NN" : "NNS");
        }
    }
}

} // namespace eng
