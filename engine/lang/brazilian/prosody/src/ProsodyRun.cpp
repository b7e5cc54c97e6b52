// The Brazilian prosody run (see ProsodyRun.h): validation, boundary
// marks, phrases, word features, durations and the output phones.
#include "bpsd/ProsodyRun.h"

#include <cmath>
#include <string_view>

namespace {

bool IsVowel(const PhoneEntry& p) {
    return p.cls == BRZ_PHONE_VOWEL;
}
// Everything that is not a vowel counts, silence included; callers that mean real consonants must
// exclude BRZ_PHONE_SILENCE themselves.
bool IsConsonant(const PhoneEntry& p) {
    return p.cls != BRZ_PHONE_VOWEL;
}

bool IsClitic(std::string_view t) {
    for (std::string_view c : {"me", "te", "se", "lhe", "lhes", "nos", "vos"})
        if (t == c) return true;
    return false;
}

// Weights for MarkRemovable, where an equal or stronger kept mark wins. After a kept "&" (20) a
// nearby "|" (10) goes, but after a kept "|" a nearby "&" stays. Empty or unknown marks weigh 0.
int Priority(const std::string& m) {
    if (m == "#") return 3;
    if (m == "%") return 4;
    if (m == "@") return 5;
    if (m == "|") return 10;
    if (m == "&") return 20;
    if (m == "." || m == "!" || m == "?" || m == ";" || m == ":" || m == ",") return 100;
    return 0;
}

bool Punctuation(const std::string& m) {
    return m == "." || m == "!" || m == "?" || m == ";" || m == ":" || m == ",";
}

// Whether mark m may go next to the kept mark k.
bool MarkRemovable(const std::string& m, const std::string& k) {
    return Punctuation(k) || Priority(k) >= Priority(m);
}

int Syllables(const BrzWord& w) {
    return static_cast<int>(w.syllables.size());
}

bool Final(const std::string& m) {
    return m == "." || m == ";" || m == "!" || m == "?";
}

// The type of the phrase that a mark closes. An unlisted mark takes over the type passed as
// `previous`, which BuildUtterance sets to that of the phrase closed before.
int TypeOf(const std::string& m, int previous) {
    if (m == "|") return 1;
    if (m == "&") return 2;
    if (m == "@") return 3;
    if (m == ":") return 4;
    if (m == ",") return 5;
    if (Final(m)) return 6;
    return previous;
}

template <typename F> void ForPhones(ProsodyWord& w, F f) {
    for (ProsodySyllable& s : w.syllables)
        for (PhoneEntry& p : s.phones)
            f(p);
}

template <typename F> void ForPhones(ProsodyPhrase& ph, F f) {
    for (ProsodyWord& w : ph.words)
        ForPhones(w, f);
}

void ScaleAll(ProsodyPhrase& ph, float x) {
    ForPhones(ph, [x](PhoneEntry& p) { ScalePhoneDuration(p, x); });
}

void ScaleAll(ProsodyWord& w, float x) {
    ForPhones(w, [x](PhoneEntry& p) { ScalePhoneDuration(p, x); });
}

// Pointers to the phones of an utterance, phrase or word in order.
std::vector<PhoneEntry*> PhonesOf(ProsodyWord& w) {
    // The pointers lead into the syllables' own vectors; adding or removing phones while the list
    // is in use would leave them dangling.
    std::vector<PhoneEntry*> out;
    ForPhones(w, [&](PhoneEntry& p) { out.push_back(&p); });
    return out;
}

std::vector<PhoneEntry*> PhonesOf(ProsodyPhrase& ph) {
    std::vector<PhoneEntry*> out;
    ForPhones(ph, [&](PhoneEntry& p) { out.push_back(&p); });
    return out;
}

// Classes 3, 7, 8 and 10 count as a whole; class 4 only for the listed words. The list is longer
// than the one in IsClitic, which lacks "o", "a", "os" and "as".
bool IsFunctionWord(const ProsodyWord& w) {
    const int c = w.gramClass;
    if (c == 3 || c == 7 || c == 8 || c == 10) return true;
    if (c != 4) return false;
    for (std::string_view t : {"me", "te", "se", "lhe", "o", "a", "nos", "vos", "os", "as"})
        if (w.text == t) return true;
    return false;
}

// The first feature stays in feature1, while each later one replaces feature2. Recording 1, 2 and
// 5 in turn leaves 1 and 5, so the order of the calls in WordFeatures decides which features
// survive.
void Record(ProsodyWord& w, int32_t feature) {
    if (w.feature1 == 0)
        w.feature1 = feature;
    else
        w.feature2 = feature;
}

// Marks exactly one word of a non-empty phrase. Each search runs from the end, so the last word of
// the best class wins: with classes 0, 2, 0 the nucleus is the middle word, because 2 is tried
// before 0.
void ChooseNucleus(ProsodyPhrase& ph) {
    if (ph.words.empty()) return;
    auto find = [&](auto pred) -> ProsodyWord* {
        for (size_t i = ph.words.size(); i-- > 0;)
            if (pred(ph.words[i])) return &ph.words[i];
        return nullptr;
    };
    auto ofClass = [](int c) { return [c](const ProsodyWord& w) { return w.gramClass == c; }; };
    ProsodyWord* n = find(ofClass(6));
    if (n == nullptr)
        n = find([](const ProsodyWord& w) {
            if (w.gramClass != 4) return false;
            // Compared byte for byte, with the accented letter as the single byte E9, so the
            // words' text must use that same one-byte encoding.
            for (std::string_view t :
                 {"tudo", "nada", "nenhum", "ningu\xE9m", "quem", "algo", "pouco", "algum"})
                if (w.text == t) return true;
            return w.text.find("tod") != std::string::npos ||
                   w.text.find("cuj") != std::string::npos;
        });
    // The null test inside the loop keeps a word found for an earlier class from being replaced by
    // a later one.
    for (int c : {2, 12, 5, 0, 1, 4})
        if (n == nullptr) n = find(ofClass(c));
    // Reached when no word has a listed class, so that the phrase still gets a nucleus.
    if (n == nullptr) n = &ph.words.back();
    n->nucleus = true;
}

float DurParam(const ProsodyUtterance& u, int k) {
    return u.voice->dur[static_cast<size_t>(k)];
}

// Applies the word-level rules one on top of another, so a phone can be scaled many times;
// UtteranceDurations limits the result at the end. A one-syllable word without stress is left as
// it is.
void WordDurations(const ProsodyUtterance& u, ProsodyWord& w) {
    int stressedIndex = -1;
    for (size_t i = 0; i < w.syllables.size(); ++i)
        if (w.syllables[i].stressed) stressedIndex = static_cast<int>(i);
    if (w.syllableCount == 1 && stressedIndex < 0) return;
    auto D = [&](int k) { return DurParam(u, k); };
    // 1. by the syllable's place against the stress
    for (size_t i = 0; i < w.syllables.size(); ++i) {
        // Starting values for syllables before the stress, and for all syllables of a word without
        // one. In a three-syllable word stressed on the middle one, the vowels take 47, 43 and 45.
        int v = 47, c = 48;
        if (static_cast<int>(i) == stressedIndex)
            v = 43, c = 44;
        else if (stressedIndex >= 0 && static_cast<int>(i) > stressedIndex)
            v = 45, c = 46;
        for (PhoneEntry& p : w.syllables[i].phones)
            ScalePhoneDuration(p, D(IsVowel(p) ? v : c));
    }
    // 2. by the word's syllable count
    const int s = w.syllableCount;
    // One to six syllables select parameters 36 to 41, so three syllables use 38; other counts use
    // 42.
    ScaleAll(w, D(s >= 1 && s <= 6 ? 35 + s : 42));
    std::vector<PhoneEntry*> phones = PhonesOf(w);
    // 3. final vowel
    if (!w.syllables.empty() && !w.syllables.back().phones.empty() &&
        IsVowel(w.syllables.back().phones.back()))
        ScalePhoneDuration(w.syllables.back().phones.back(), D(49));
    // 4. consonants after the first phone
    for (size_t i = 1; i < phones.size(); ++i)
        if (IsConsonant(*phones[i])) ScalePhoneDuration(*phones[i], D(50));
    // 5. by class
    if (w.gramClass == 0) {
        // Class 0 words change in their stressed syllable only, the other classes in all their
        // phones.
        if (stressedIndex >= 0)
            for (PhoneEntry& p : w.syllables[static_cast<size_t>(stressedIndex)].phones)
                ScalePhoneDuration(p, D(51));
    } else {
        ScaleAll(w, D(52));
    }
    // 6. before a nasal, plosive or fricative
    for (size_t i = 0; i + 1 < phones.size(); ++i) {
        const int next = phones[i + 1]->cls;
        if (next == BRZ_PHONE_NASAL)
            ScalePhoneDuration(*phones[i], D(55));
        else if (next == BRZ_PHONE_PLOSIVE)
            ScalePhoneDuration(*phones[i], D(54));
        else if (next == BRZ_PHONE_FRICATIVE)
            ScalePhoneDuration(*phones[i], D(53));
    }
    // 7. vowels after plosives and fricatives, then vowel pairs, within syllables
    for (ProsodySyllable& syl : w.syllables) {
        for (size_t i = 1; i < syl.phones.size(); ++i) {
            if (!IsVowel(syl.phones[i])) continue;
            if (syl.phones[i - 1].cls == BRZ_PHONE_PLOSIVE)
                ScalePhoneDuration(syl.phones[i], D(56));
            else if (syl.phones[i - 1].cls == BRZ_PHONE_FRICATIVE)
                ScalePhoneDuration(syl.phones[i], D(57));
        }
        // Pairs overlap: of three vowels in a row, the middle one is scaled by 59 as the end of
        // the first pair and then by 58 as the start of the second.
        for (size_t i = 0; i + 1 < syl.phones.size(); ++i)
            if (IsVowel(syl.phones[i]) && IsVowel(syl.phones[i + 1])) {
                ScalePhoneDuration(syl.phones[i], D(58));
                ScalePhoneDuration(syl.phones[i + 1], D(59));
            }
    }
}

// Runs after the utterance-wide scaling and calls WordDurations for each word.
void PhraseDurations(const ProsodyUtterance& u, ProsodyPhrase& ph) {
    auto D = [&](int k) { return DurParam(u, k); };
    // Position 2 is a phrase that ends with a final mark and is not alone; in the others the last
    // syllable is scaled from its first vowel on. For phones t, a, s that means a and s.
    if (ph.position != 2 && !ph.words.empty() && !ph.words.back().syllables.empty()) {
        std::vector<PhoneEntry>& last = ph.words.back().syllables.back().phones;
        bool rhyme = false;
        for (PhoneEntry& p : last) {
            if (IsVowel(p)) rhyme = true;
            if (rhyme) ScalePhoneDuration(p, D(30));
        }
    }
    std::vector<PhoneEntry*> phones = PhonesOf(ph);
    if (!phones.empty()) ScalePhoneDuration(*phones[0], D(31));
    // Longer phrases take other parameters; above 15 syllables none applies.
    const int t = ph.syllables;
    if (t <= 2)
        ScaleAll(ph, D(32));
    else if (t == 3)
        ScaleAll(ph, D(33));
    else if (t <= 11)
        ScaleAll(ph, D(34));
    else if (t <= 15)
        ScaleAll(ph, D(35));
    for (ProsodyWord& w : ph.words)
        WordDurations(u, w);
}

// Builds a silence with a flat pitch of 120 from the "##" entry. The inventory must not be empty,
// which OutputPhones checks before calling.
PhoneEntry PausePhone(const VoiceProsody& vp, float duration) {
    PhoneEntry p = PhonemeByName(vp.inventory, "##");
    p.factor = 1.0f;
    SetPhoneDuration(p, duration);
    const float f[1] = {1.0f};
    const int32_t v[2] = {120, 120};
    SetPitchPoints(p, 1, f, v);
    return p;
}

} // namespace

// Returns 0 when no phone could be parsed or the network is unusable. Absent parameters become
// zeros and absent patterns an empty table, neither of which is a failure here. After a 0 the
// fields already filled stay until ProsodyModelFree.
int ProsodyModelInit(VoiceProsody& vp, const char* phonemeText, const char* model,
                     const uint8_t* parameters, const uint8_t* patterns, size_t patternBytes,
                     const uint8_t* synapses, size_t synapseBytes) {
    ParsePhonemeDescription(vp.inventory, phonemeText != nullptr ? phonemeText : "");
    if (vp.inventory.empty()) return 0; // no entry any phone could copy
    vp.model = model != nullptr ? model : "";
    std::array<float, 2 * PSD_SECTION_MAX> values{};
    if (parameters != nullptr) DecodeParameters(parameters, values);
    for (int k = 0; k < PSD_DUR_COUNT; ++k)
        vp.dur[static_cast<size_t>(k)] = values[static_cast<size_t>(k)];
    // The F0 values start at the second section, so f0p[0] comes from values[PSD_SECTION_MAX].
    for (int k = 0; k < PSD_F0P_COUNT; ++k)
        vp.f0p[static_cast<size_t>(k)] = values[static_cast<size_t>(PSD_SECTION_MAX + k)];
    vp.patterns = DecodeF0Patterns(patterns, patterns != nullptr ? patternBytes : 0);
    if (!NetInit(vp.net, synapses, synapseBytes)) return 0;
    // NetBuildInputs and NetApplyOutputs work with fixed layouts, so a network of another shape is
    // refused even though its weights loaded.
    return vp.net.nIn == PSD_NET_INPUTS && vp.net.nOut == PSD_NET_OUTPUTS ? 1 : 0;
}

// Empties the tables and weights; the model name and the duration and F0 parameters keep their
// values.
void ProsodyModelFree(VoiceProsody& vp) {
    NetFree(vp.net);
    FreePhonemeDescription(vp.inventory);
    vp.patterns.clear();
}

// Class 11 words may lack phones and syllables because BuildUtterance uses only their mark. An
// empty list passes, and OutputPhones then adds nothing.
bool ValidateWords(const std::vector<BrzWord>& words) {
    for (const BrzWord& w : words) {
        if (w.text.empty()) return false;
        if (w.gramClass != 11 && (w.phonemes.empty() || w.syllables.empty())) return false;
        if (w.stressPos < 0 || w.stressPos > 3 || w.gramClass < 0 || w.gramClass > 13) return false;
    }
    return true;
}

namespace {

// A numeral of the lexicon, or "um"/"uma", which it files as articles.
bool IsNumberWord(const BrzWord& w) {
    return w.gramClass == 5 || (w.gramClass == 3 && (w.text == "um" || w.text == "uma"));
}

// Whether word k continues a number: a number word or "e" after a number
// word, with a number word after the "e".
bool InsideNumber(const std::vector<BrzWord>& ws, size_t k) {
    if (k == 0 || k >= ws.size()) return false;
    if (ws[k].text == "e") return IsNumberWord(ws[k - 1]) && k + 1 < ws.size() && IsNumberWord(ws[k + 1]);
    return IsNumberWord(ws[k]) && (IsNumberWord(ws[k - 1]) || InsideNumber(ws, k - 1));
}

} // namespace

// A mark on a word stands for a boundary before that word; on a class 11 word it closes the words
// in front of it. The first pass proposes marks, the next two remove those fewer than five
// syllables from a kept one, and the last reduces the remaining kinds.
void PhraseMarks(std::vector<BrzWord>& ws) {
    const size_t n = ws.size();
    // Pass 1: marks from each word's class and the next word's.
    for (size_t i = 0; i < n; ++i) {
        BrzWord& w = ws[i];
        w.mark.clear();
        const int c = w.gramClass;
        if (c == 11) {
            // Punctuation sets its own mark from its text, and neither removal pass may take it
            // away.
            w.mark = w.text.substr(0, 2);
            continue;
        }
        if (i + 1 >= n) continue;
        // A rule below may step over the next word, which then never reaches the clear at the top
        // of the loop and would keep a mark from earlier.
        ws[i + 1].mark.clear();
        const int nc = ws[i + 1].gramClass;
        // With four class 1 words in a row, the first gets the mark, the second and third are
        // stepped over, and the fourth is judged afresh.
        auto skipVerbs = [&]() { // rules e and g: skip, and a verb after the skipped word too
            ++i;
            if (i + 1 < n && ws[i + 1].gramClass == 1) {
                ws[i + 1].mark.clear();
                ++i;
            }
        };
        // A number's words ("quinhentos e oitenta", "vinte e um") are one
        // phrase: no boundary at the "e" or the number word after it.
        if (InsideNumber(ws, i)) continue;
        // Tests on a pair of classes come before those on one class; otherwise the general rules
        // for 1, 8 and 10 would catch these words first. Stepping over the next word keeps the
        // pair in one phrase.
        if ((c == 8 || c == 10) && nc == 7) {
            w.mark = "&", ++i;
        } else if ((c == 1 || c == 6) && nc == 7) {
            w.mark = "&", ++i;
        } else if (c == 7) {
            w.mark = "&";
        } else if (c == 8 && nc == 1) {
            w.mark = "|", ++i;
        } else if (c == 6 && (nc == 1 || nc == 6)) {
            w.mark = "|";
            skipVerbs();
        } else if (c == 4 && IsClitic(w.text) && nc == 1) {
            w.mark = "|", ++i;
        } else if (c == 1 && nc == 1) {
            w.mark = "|";
            skipVerbs();
        } else if (c == 1) {
            w.mark = "|";
        } else if (c == 8 || c == 10) {
            // Both marks end as "@" in the last pass. The difference matters only during removal,
            // where "%" weighs 4 and "@" weighs 5.
            w.mark = !w.text.empty() && (w.text[0] == 'd' || w.text[0] == 'a') ? "%" : "@";
        } else if (c == 3) {
            w.mark = "#";
        }
    }
    // Pass 2, forward: marks too close after the kept one go.
    std::string kept = ".";
    // Counts syllables from the kept mark up to the current word. If a two-syllable word loses its
    // mark at a = 3, the count becomes 5 and a mark on the next word stays.
    int a = 0;
    for (BrzWord& w : ws) {
        if (!w.mark.empty() && w.gramClass != 11 && a < 5 && MarkRemovable(w.mark, kept)) {
            w.mark.clear();
            a += Syllables(w);
        } else if (!w.mark.empty()) {
            kept = w.mark;
            a = Syllables(w);
        } else {
            a += Syllables(w);
        }
    }
    // Pass 3, backward.
    kept = ".";
    int s = 0;
    for (size_t i = n; i-- > 0;) {
        BrzWord& w = ws[i];
        // The word's own syllables are added before the test, because its mark stands in front of
        // it. With two syllables here and two more before the full stop, s is 4 and the mark goes.
        s += Syllables(w);
        if (w.mark.empty()) continue;
        if (w.gramClass != 11 && s < 5 && MarkRemovable(w.mark, kept)) {
            w.mark.clear();
        } else {
            kept = w.mark;
            s = 0;
        }
    }
    // Pass 4.
    for (BrzWord& w : ws)
        if (w.mark == "%" || w.mark == "#") w.mark = "@";
}

// Collects words until a mark arrives, then turns them into a phrase typed by that mark. Words
// after the last mark end up in no phrase, so the list has to end with a marked word, normally
// punctuation. The utterance points to vp and must not outlive it.
ProsodyUtterance BuildUtterance(VoiceProsody& vp, const std::vector<BrzWord>& words) {
    ProsodyUtterance u;
    u.voice = &vp;
    std::vector<const BrzWord*> pending;
    // State 3 stands for "nothing open yet": the first phrase then gets position 0, or 3 if a
    // final mark closes it at once.
    int state = 3, lastNonFinalType = 0, closedType = 6;
    for (const BrzWord& w : words) {
        if (!w.mark.empty()) {
            // The phrase may have no words, as when two punctuation words follow each other; later
            // steps therefore test for empty phrases.
            ProsodyPhrase ph;
            const bool final = Final(w.mark);
            // Marks ",", "|" and "." in turn give positions 0, 1 and 2 and types 5, 1 and 6.
            ph.type = TypeOf(w.mark, closedType);
            // This is the type of the latest phrase closed by a mark that is not final, which need
            // not be the phrase directly before. It is 0 until there is one.
            ph.prevType = lastNonFinalType;
            if (final) {
                ph.position = state == 3 ? 3 : 2;
                // Each final mark overwrites the mode, so the last one decides for the whole
                // utterance.
                u.mode = w.mark == "!" ? 2 : w.mark == "?" ? 3 : 0;
            } else {
                ph.position = state == 3 ? 0 : 1;
                lastNonFinalType = ph.type;
            }
            state = ph.position;
            closedType = ph.type;
            for (const BrzWord* b : pending) {
                ProsodyWord pw;
                pw.text = b->text;
                pw.gramClass = b->gramClass;
                pw.stress = b->stressPos;
                pw.syllableCount = static_cast<int>(b->syllables.size());
                // Stress is counted from the end of the word: three syllables with stress 1 give 3
                // - 1 - 1 = 1, the middle one. Stress 3 gives -1, which matches no syllable.
                const int stressed = pw.stress <= 2 ? pw.syllableCount - 1 - pw.stress : -1;
                for (size_t k = 0; k < b->syllables.size(); ++k) {
                    ProsodySyllable syl;
                    syl.stressed = static_cast<int>(k) == stressed;
                    for (const std::string& code : b->syllables[k]) {
                        PhoneEntry p = PhonemeByName(vp.inventory, code);
                        // The duration rules multiply onto this factor, so each phone has to start
                        // neutral.
                        p.factor = 1.0f;
                        syl.phones.push_back(std::move(p));
                    }
                    pw.syllables.push_back(std::move(syl));
                }
                ph.syllables += pw.syllableCount;
                ph.words.push_back(std::move(pw));
            }
            u.phrases.push_back(std::move(ph));
            pending.clear();
            // Punctuation only closes a phrase. Any other marked word goes on to become the first
            // word of the next one.
            if (w.gramClass == 11) continue;
        }
        pending.push_back(&w);
    }
    return u;
}

// Gives each word one or two features from 1 to 20. Those from 1 to 14 describe words at phrase
// edges, the rest are filled in afterwards for words that got none. It reads the types set by
// BuildUtterance.
void WordFeatures(ProsodyUtterance& u) {
    auto& ps = u.phrases;
    for (size_t pi = 0; pi < ps.size(); ++pi) {
        ProsodyPhrase& ph = ps[pi];
        const bool hasNext = pi + 1 < ps.size();
        const int nextType = hasNext ? ps[pi + 1].type : 0;
        for (size_t wi = 0; wi < ph.words.size(); ++wi) {
            ProsodyWord& w = ph.words[wi];
            const bool first = wi == 0, last = wi + 1 == ph.words.size();
            if (last && pi + 1 == ps.size()) Record(w, 1);
            if (first && pi == 0) Record(w, 2);
            if (last && ph.type == 4) Record(w, 3);
            if (first && ph.prevType == 4) Record(w, 4);
            if (last && ph.type == 5) Record(w, 5);
            if (first && ph.prevType == 5) Record(w, 6);
            // The even number is for a following phrase of type 6. A phrase of type 2 before one
            // of type 5 gives its last word 7, before one of type 6 it gives 8.
            if (last && hasNext && ph.type == 2) Record(w, nextType != 6 ? 7 : 8);
            if (last && hasNext && ph.type == 1) Record(w, nextType != 6 ? 9 : 10);
            if (last && hasNext && ph.type == 3) Record(w, nextType != 6 ? 11 : 12);
            const bool afterBoundary = ph.prevType >= 1 && ph.prevType <= 3;
            if (first && ph.type != 6 && afterBoundary) Record(w, 13);
            if (first && ph.type == 6 && afterBoundary) Record(w, 14);
        }
    }
    // Only words without an edge feature are filled here. This must finish before the loop below,
    // which takes a value above 16 as the sign of a function word.
    for (ProsodyPhrase& ph : ps)
        for (ProsodyWord& w : ph.words)
            if (w.feature1 == 0)
                w.feature1 =
                    IsFunctionWord(w) ? (ph.type != 6 ? 19 : 20) : (ph.type != 6 ? 15 : 16);
    for (ProsodyPhrase& ph : ps) {
        // The nucleus must be chosen first, since the loop below leaves that word unchanged.
        ChooseNucleus(ph);
        if (ph.words.empty() || ph.words[0].feature1 > 16) continue;
        // Only words strictly inside the phrase can rise from 15 to 17 or from 16 to 18. The
        // direction matters: the next word is tested before it is raised itself. Going backwards,
        // a neighbour already at 17 would look like a function word and block the change.
        for (size_t wi = 1; wi + 1 < ph.words.size(); ++wi) {
            ProsodyWord& w = ph.words[wi];
            if (w.nucleus || ph.words[wi + 1].feature1 > 16) continue;
            if (w.feature1 == 15)
                w.feature1 = 17;
            else if (w.feature1 == 16)
                w.feature1 = 18;
        }
    }
}

// Applies the rules from the widest scope to the narrowest: utterance, phrase, word. It also
// settles dur[1], which OutputPhones needs, so it has to run before that.
void UtteranceDurations(ProsodyUtterance& u) {
    VoiceProsody& vp = *u.voice;
    auto D = [&](int k) { return vp.dur[static_cast<size_t>(k)]; };
    // A selector of -1 or 1 replaces the pause length in dur[1]; other values keep it. The voice
    // itself is changed, but the sources dur[2] and dur[3] are not, so a second run gives the same
    // result.
    const int selector = static_cast<int>(vp.dur[0]);
    if (selector == -1) vp.dur[1] = vp.dur[3];
    if (selector == 1) vp.dur[1] = vp.dur[2];
    for (size_t pi = 0; pi < u.phrases.size(); ++pi) {
        ProsodyPhrase& ph = u.phrases[pi];
        ScaleAll(ph, D(19));
        if (pi + 1 < u.phrases.size()) {
            ScaleAll(ph, D(21));
        } else if (!ph.words.empty()) {
            // In the last phrase the words before the last are scaled like the earlier phrases.
            // The last word gets its own parameter, and only in its final syllable.
            for (size_t wi = 0; wi + 1 < ph.words.size(); ++wi)
                ScaleAll(ph.words[wi], D(21));
            if (!ph.words.back().syllables.empty())
                for (PhoneEntry& p : ph.words.back().syllables.back().phones)
                    ScalePhoneDuration(p, D(20));
        }
    }
    // A flat list lets the neighbour rules below work across word and phrase borders. No phone may
    // be added or removed while it is in use.
    std::vector<PhoneEntry*> all;
    int total = 0;
    for (ProsodyPhrase& ph : u.phrases) {
        for (PhoneEntry* p : PhonesOf(ph))
            all.push_back(p);
        total += ph.syllables;
    }
    // Silence has to be excluded by hand because IsConsonant accepts it. In a run of three
    // consonants the middle one is scaled twice, by 23 as second of a pair and by 22 as first.
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (IsConsonant(*all[i]) && IsConsonant(*all[i + 1]) && all[i]->cls != BRZ_PHONE_SILENCE &&
            all[i + 1]->cls != BRZ_PHONE_SILENCE) {
            ScalePhoneDuration(*all[i], D(22));
            ScalePhoneDuration(*all[i + 1], D(23));
        }
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i]->cls == BRZ_PHONE_FRICATIVE && all[i + 1]->cls == BRZ_PHONE_FRICATIVE) {
            ScalePhoneDuration(*all[i], D(24));
            ScalePhoneDuration(*all[i + 1], D(25));
        }
    // Shorter utterances select other parameters: 6 syllables use 27 and 15 use 29, while from 16
    // on nothing is scaled.
    const int k = total <= 5 ? 26 : total <= 7 ? 27 : total <= 11 ? 28 : total <= 15 ? 29 : -1;
    if (k >= 0)
        for (PhoneEntry* p : all)
            ScalePhoneDuration(*p, D(k));
    for (ProsodyPhrase& ph : u.phrases)
        PhraseDurations(u, ph);
    // Comes last, so that the limits hold for the combined effect of all the rules above rather
    // than for one step.
    for (PhoneEntry* p : all)
        ClampPhoneFactor(*p, D(61), D(60), D(63), D(62));
}

// Appends to `out` without clearing it. The phones are copied, so durations and pitch must be
// complete by now. Half of dur[1] is placed as silence at each end.
void OutputPhones(ProsodyUtterance& u, std::vector<PhoneEntry>& out) {
    const VoiceProsody& vp = *u.voice;
    bool anyWord = false;
    for (const ProsodyPhrase& ph : u.phrases)
        anyWord = anyWord || !ph.words.empty();
    if (!anyWord || vp.inventory.empty()) return;
    out.push_back(PausePhone(vp, vp.dur[1] * 0.5f));
    for (size_t pi = 0; pi < u.phrases.size(); ++pi) {
        ProsodyPhrase& ph = u.phrases[pi];
        ForPhones(ph, [&](PhoneEntry& p) { out.push_back(p); });
        // No pause follows the last phrase or one of type 6.
        if (pi + 1 >= u.phrases.size() || ph.type < 1 || ph.type > 5) continue;
        const int j = ph.syllables + u.phrases[pi + 1].syllables;
        static constexpr int kBase[6] = {0, 10, 7, 13, 16, 4};
        // Each type owns three successive parameters, chosen by the syllables of this phrase and
        // the next together. Type 5 with 6 + 8 = 14 syllables uses 4 + 1 = 5. The highest index is
        // 16 + 2 = 18, so the pause parameters end just before 19, the general factor.
        const int k = kBase[ph.type] + (j <= 9 ? 0 : j <= 19 ? 1 : 2);
        const float d = vp.dur[19] * vp.dur[static_cast<size_t>(k)];
        if (d != 0.0f) out.push_back(PausePhone(vp, d));
    }
    out.push_back(PausePhone(vp, vp.dur[1] * 0.5f));
}

// Rejected input returns before anything is changed. Otherwise the marks in `words` are rewritten,
// and the steps must keep this order, as each reads what the one before it stored.
int ProsodyRun(VoiceProsody& vp, std::vector<BrzWord>& words, std::vector<PhoneEntry>& out) {
    if (!ValidateWords(words)) return PSD_REJECTED;
    PhraseMarks(words);
    ProsodyUtterance u = BuildUtterance(vp, words);
    WordFeatures(u);
    UtteranceDurations(u);
    // A question uses the rule-based pitch whatever the model is called. A name that matches none
    // of the three falls through to HybridPitch.
    if (u.mode == 3 || vp.model == "Regras")
        RulePitch(u);
    else if (vp.model == "Concatenacao")
        ConcatPitch(u);
    else if (vp.model == "RedeNeural")
        NetPitch(u);
    else
        HybridPitch(u);
    OutputPhones(u, out);
    return 0;
}
