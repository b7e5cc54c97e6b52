// The connected-speech and allophone passes (see ConnectedSpeech.h). Both
// walk the phonemes in sentence order (held items passed over) over a
// snapshot of that order, so that inserted phonemes are not visited again.
#include "epro/ConnectedSpeech.h"

#include <strings.h>

#include <cctype>

#include "epro/ProsodyPhones.h"

namespace eng {
namespace {

struct Place {
    int word = -1, sylInWord = 0, sylCount = 0, phInSyl = 0, phCount = 0;
    bool wordInitial() const { return sylInWord == 1 && phInSyl == 1; }
    bool wordFinal() const { return sylCount > 0 && sylInWord == sylCount && phInSyl == phCount; }
};

// Positions are 1-based, so 0 means "not found". For the last phoneme of a word whose syllables
// hold one and two phonemes, the result is sylInWord 2 of 2 and phInSyl 2 of 2, which makes
// wordFinal() true. A phoneme without a syllable, or whose syllable has no word, is neither
// initial nor final.
Place place_of(const Sentence& s, int ph) {
    Place p;
    const int syl = s.phonemes[static_cast<size_t>(ph)].syllable;
    if (syl < 0) return p;
    const Syllable& y = s.syllables[static_cast<size_t>(syl)];
    p.word = y.word;
    const std::vector<int>& list = y.phonemes;
    p.phCount = static_cast<int>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == ph) p.phInSyl = static_cast<int>(i) + 1;
    if (y.word >= 0) {
        const std::vector<int>& syls = s.words[static_cast<size_t>(y.word)].syllables;
        p.sylCount = static_cast<int>(syls.size());
        for (size_t i = 0; i < syls.size(); ++i)
            if (syls[i] == syl) p.sylInWord = static_cast<int>(i) + 1;
    }
    return p;
}

// The result holds indices into s.phonemes, not places in phoneOrder, so linking or unlinking a
// phoneme later does not shift the entries still to be visited.
std::vector<int> phoneme_walk(const Sentence& s) {
    std::vector<int> out;
    for (const PhoneLink& l : s.phoneOrder)
        if (!l.held) out.push_back(l.index);
    return out;
}

bool vowel(const std::string& l) {
    return phone_is_vowel(l.c_str());
}
bool any_of(const std::string& l, std::initializer_list<const char*> list) {
    for (const char* x : list)
        if (l == x) return true;
    return false;
}

// The result is null for a phoneme outside any syllable or word, such as a pause. It points into
// s.words, and spelled_letter relies on that to recover the index.
const Word* word_of(const Sentence& s, int ph) {
    const int syl = s.phonemes[static_cast<size_t>(ph)].syllable;
    if (syl < 0) return nullptr;
    const int w = s.syllables[static_cast<size_t>(syl)].word;
    return w >= 0 ? &s.words[static_cast<size_t>(w)] : nullptr;
}

// A letter of a spelled reading ("A-M"): the word is joined to a neighbour
// by a compound hyphen.
bool spelled_letter(const Sentence& s, const Word* w) {
    if (!w || w->text.size() != 1) return false;
    // The index comes from pointer subtraction, so w must be an element of s.words and not a copy.
    const int wi = static_cast<int>(w - s.words.data());
    for (size_t i = 0; i < s.wordOrder.size(); ++i) {
        if (s.wordOrder[i].punct || s.wordOrder[i].index != wi) continue;
        // For i == 0, i - 1 wraps to the largest size_t and fails the j < size test below, so the
        // first word needs no separate case.
        for (size_t j : {i - 1, i + 1})
            if (j < s.wordOrder.size() && s.wordOrder[j].punct &&
                s.punctuation[static_cast<size_t>(s.wordOrder[j].index)].hyphen())
                return true;
    }
    return false;
}

// The comparison ignores case, so "The" at the start of a sentence matches as well. A true result
// also implies that word_of(s, ph) is not null.
bool one_syllable_word(const Sentence& s, int ph, std::initializer_list<const char*> texts) {
    const Word* w = word_of(s, ph);
    if (!w || w->syllables.size() != 1) return false;
    for (const char* t : texts)
        if (strcasecmp(w->text.c_str(), t) == 0) return true;
    return false;
}

// Only label and position are set. The syllable keeps its default unless the insertion routine
// changes it.
Phoneme make(const char* label, int position) {
    Phoneme p;
    p.label = label;
    p.position = position;
    return p;
}

// Slot of a phoneme in its syllable's list.
size_t slot_of(const Sentence& s, int ph) {
    // The phoneme must belong to a syllable, because its syllable number is used as an index
    // unchecked; callers test it first. A phoneme missing from the list gives the list size, which
    // as an insertion slot means the end.
    const Phoneme& p = s.phonemes[static_cast<size_t>(ph)];
    const std::vector<int>& list = s.syllables[static_cast<size_t>(p.syllable)].phonemes;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == ph) return i;
    return list.size();
}

// With the phoneme's own syllable the new one joins that syllable's list. With -1 it goes only
// into the sentence order, just before ph, or at the end if ph has no link.
void insert_before(Sentence& s, int ph, Phoneme p, int syllable) {
    if (syllable >= 0 && s.phonemes[static_cast<size_t>(ph)].syllable == syllable) {
        insert_syllable_phoneme(s, syllable, slot_of(s, ph), std::move(p));
        return;
    }
    const int link = phone_link_of(s, ph);
    insert_phoneme(s, link >= 0 ? static_cast<size_t>(link) : s.phoneOrder.size(), std::move(p));
}

} // namespace

// One walk applies all the steps to each phoneme in turn, and later steps see the labels left by
// earlier ones, so their order matters. Several rules depend on the sound that follows and
// therefore change prev, one phoneme late.
void connected_speech(Sentence& s, int country, int kind) {
    const bool american = country == COUNTRY_AMERICAN;
    const bool mrpa = kind == PROSODY_KIND_MRPA;
    // prev is the last phoneme that was visited and kept. Inserted phonemes never become prev,
    // since they are not in the walk.
    int prev = -1;
    // rRemoved tells the next phoneme that an r was dropped just before it. flapContext describes
    // the sound before a run of t or d and must survive those phonemes unchanged.
    bool rRemoved = false, flapContext = false;
    for (const int ph : phoneme_walk(s)) {
        const Place pl = place_of(s, ph);
        // This is a copy taken before step 3 may relabel the phoneme; cur below is read again for
        // the later steps.
        const std::string label = s.phonemes[static_cast<size_t>(ph)].label;
        const int position = s.phonemes[static_cast<size_t>(ph)].position;
        const int syl = s.phonemes[static_cast<size_t>(ph)].syllable;
        const bool isVowel = vowel(label);
        const std::string prevLabel = prev >= 0 ? s.phonemes[static_cast<size_t>(prev)].label : "";
        const bool removedBefore = rRemoved;
        rRemoved = false;
        // 1. silent h
        if (isVowel && pl.wordInitial() && position == 2 && prev >= 0) {
            // A word spelled with h whose first phoneme is already a vowel has a silent h, as in
            // "hour". After a consonant other than r, or after "u@", a short pause keeps the two
            // words apart. No second pause is added after "#" or "^".
            const Word* w = word_of(s, ph);
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values, which non-ASCII letters can give.
            if (w && !w->text.empty() && std::tolower(static_cast<unsigned char>(w->text[0])) == 'h' &&
                ((!vowel(prevLabel) && !any_of(prevLabel, {"r", "#", "^"})) || prevLabel == "u@")) {
                Phoneme pause = make("#", 0);
                pause.duration = 10;
                pause.hasDuration = true;
                // The pause goes in with syllable -1, so it belongs to no word and
                // segment_durations, which goes through syllables, leaves its duration of 10
                // alone.
                insert_before(s, ph, pause, -1);
            }
        }
        // 2. reduced "the" and "to"
        if (prev >= 0 && !isVowel && s.phonemes[static_cast<size_t>(prev)].position == 2) {
            // The reduction waits until the next phoneme is known not to be a vowel, so "the"
            // before a vowel keeps its full form. For "to" the syllable's boundary value must also
            // be at most 2.
            const int psyl = s.phonemes[static_cast<size_t>(prev)].syllable;
            const bool the = one_syllable_word(s, prev, {"the"});
            const bool to = one_syllable_word(s, prev, {"to"}) && psyl >= 0 &&
                            s.syllables[static_cast<size_t>(psyl)].boundary <= 2;
            if (the || to) s.phonemes[static_cast<size_t>(prev)].label = "@";
        }
        // 3. function words
        if (position == 2 && syl >= 0 && s.syllables[static_cast<size_t>(syl)].accent == 0 &&
            one_syllable_word(s, ph, {"a", "an", "at", "has", "had", "have", "was", "for", "and"}) &&
            word_of(s, ph)->tagText != "LS" && !spelled_letter(s, word_of(s, ph)))
            s.phonemes[static_cast<size_t>(ph)].label = "@";
        const std::string cur = s.phonemes[static_cast<size_t>(ph)].label;
        const bool curVowel = vowel(cur);
        // 4. British r
        if (!american) {
            // A word-final r after these vowels is dropped at once and may come back at the next
            // phoneme. The continue skips prev = ph, so prev stays on the vowel before the r.
            if (cur == "r" && pl.wordFinal() && any_of(prevLabel, {"@", "e@", "i@", "u@"})) {
                remove_phoneme(s, ph);
                rRemoved = true;
                continue;
            }
            // This catches an r that the test above kept, because another sound stood before it,
            // and that now meets a consonant starting the next word.
            if (prevLabel == "r" && pl.wordInitial() && phone_is_consonant(cur.c_str())) {
                // the phoneme before the r becomes the previous one
                const std::vector<int> walk = phoneme_walk(s);
                // The walk is taken again because the order may have changed since the snapshot,
                // and it must be taken before the removal, while prev can still be found in it.
                int before = -1;
                for (size_t i = 0; i < walk.size(); ++i)
                    if (walk[i] == prev) before = i > 0 ? walk[i - 1] : -1;
                remove_phoneme(s, prev);
                prev = before;
            }
            // The label is read afresh because prev may have moved back and step 2 may have
            // relabelled it; prevLabel still holds the old value.
            const std::string pl2 = prev >= 0 ? s.phonemes[static_cast<size_t>(prev)].label : "";
            // With "@" + "r" at a word end, a following non-vowel turns the "@" into "@@", while a
            // following vowel brings the r back through the branch below.
            if (pl2 == "@" && removedBefore && !curVowel) s.phonemes[static_cast<size_t>(prev)].label = "@@";
            // "e@", "i@" and "u@" get a linking r before any vowel, whether or not one was
            // removed. A plain "@" gets it only if an r was just dropped, so a word that really
            // ends in "@" gains none.
            if (curVowel && prev >= 0 && (any_of(pl2, {"e@", "i@", "u@"}) || (pl2 == "@" && removedBefore))) {
                const int psyl = s.phonemes[static_cast<size_t>(prev)].syllable;
                // The r closes the syllable of the vowel before it, as position 3. Without such a
                // syllable it is only placed in the sentence order ahead of the current phoneme.
                if (psyl >= 0)
                    insert_syllable_phoneme(s, psyl, slot_of(s, prev) + 1, make("r", 3));
                else
                    insert_before(s, ph, make("r", 3), -1);
            }
        }
        // 5. American flaps
        if (american && !mrpa) {
            // For vowel + "t" + "@", the vowel sets flapContext, the t leaves it alone, and the
            // "@" then turns the t into "d^". The "@" must start a word or lie in a syllable
            // without lexical stress. A nucleus l is tested as plain "l" because step 8 has not
            // yet renamed it.
            if (prev >= 0 && (prevLabel == "t" || prevLabel == "d") && flapContext &&
                (any_of(cur, {"@", "@@", "i", "ii", "ou", "l="}) || (cur == "l" && position == 2)) &&
                (pl.wordInitial() || (syl >= 0 && s.syllables[static_cast<size_t>(syl)].lexStress == 0)))
                s.phonemes[static_cast<size_t>(prev)].label = "d^";
            // Skipping t and d here is what lets the flap test see the sound before them.
            if (cur != "t" && cur != "d") {
                flapContext = false;
                if (curVowel || cur == "r" || cur == "n") {
                    // A vowel, r or n that closes its syllable at the end of a word or morpheme
                    // gives no flap context, so a t starting the next word stays a t. Inside a
                    // word, a syllable-final vowel still allows the flap.
                    const bool lastOfSyl = pl.phInSyl == pl.phCount && pl.phCount > 0;
                    const bool endsWord = pl.sylInWord == pl.sylCount;
                    const bool morpheme = syl >= 0 && s.syllables[static_cast<size_t>(syl)].morpheme == 1;
                    flapContext = !(lastOfSyl && (endsWord || morpheme));
                }
            }
        }
        // 6. schwa before ng, 7. schwa after h
        if (cur == "ng" && prev >= 0 && !vowel(s.phonemes[static_cast<size_t>(prev)].label) && syl >= 0)
            insert_syllable_phoneme(s, syl, slot_of(s, ph), make("@", position));
        if (!curVowel && cur != "y" && cur != "w" && prev >= 0 && s.phonemes[static_cast<size_t>(prev)].label == "h") {
            // The schwa joins the syllable of the h, not that of the current phoneme, and copies
            // the position of the h.
            const int hsyl = s.phonemes[static_cast<size_t>(prev)].syllable;
            const int hpos = s.phonemes[static_cast<size_t>(prev)].position;
            if (hsyl >= 0) insert_syllable_phoneme(s, hsyl, slot_of(s, prev) + 1, make("@", hpos));
        }
        // 8. syllabic consonants
        if (!mrpa) {
            // The reference is taken only here, after the insertions above, because growing
            // s.phonemes could move its elements.
            Phoneme& p = s.phonemes[static_cast<size_t>(ph)];
            // The current label of prev is used, so a t already turned into "d^" in step 5 is seen
            // as "d^".
            const std::string before = prev >= 0 ? s.phonemes[static_cast<size_t>(prev)].label : "";
            const bool afterConsonant = prev >= 0 && !vowel(before);
            if (position == 2 && any_of(cur, {"l", "m", "n"}))
                p.label = cur + "=";
            else if (position == 3 && cur == "l" && afterConsonant)
                p.label = "l=";
            else if (position == 3 && (cur == "m" || cur == "n") && afterConsonant &&
                     !any_of(before, {"r", "z", "l"}))
                p.label = cur + "=";
        }
        prev = ph;
    }
}

// Every test on a neighbour uses orig, the labels as they were on entry, so marks added to one
// phoneme cannot change the decision for the next. Nothing is inserted here, which keeps the
// pointers into s.phonemes valid throughout.
void allophones(Sentence& s, int country, int kind) {
    const std::vector<int> walk = phoneme_walk(s);
    std::vector<std::string> orig;
    for (int ph : walk) {
        orig.push_back(s.phonemes[static_cast<size_t>(ph)].label);
        // The plain phoneme is saved for every item before the MRPA return, so it is set for that
        // kind too, with the label left equal to it.
        s.phonemes[static_cast<size_t>(ph)].phoneme = orig.back();
    }
    if (kind == PROSODY_KIND_MRPA) return;
    const bool american = country == COUNTRY_AMERICAN;
    for (size_t i = 0; i < walk.size(); ++i) {
        Phoneme& p = s.phonemes[static_cast<size_t>(walk[i])];
        const Place pl = place_of(s, walk[i]);
        const std::string& cur = orig[i];
        const std::string prevL = i > 0 ? orig[i - 1] : "";
        Phoneme* prev = i > 0 ? &s.phonemes[static_cast<size_t>(walk[i - 1])] : nullptr;
        const bool prevVowel = i > 0 && vowel(prevL);
        if (american) {
            // Phonemes outside a word, such as pauses, keep their label.
            if (pl.word < 0) continue;
            std::string l = cur;
            if (cur == "l" && !pl.wordInitial() && prevVowel) l = "ll";
            if (cur == "r" && p.position == 3 && prevVowel) l = "rr";
            const bool consonant = phone_is_consonant(cur.c_str());
            // The marks come after the ll and rr choice, so they wrap the chosen variant: a
            // word-final r in position 3 after a vowel becomes "rr|". A consonant that is a whole
            // word gets only the leading mark.
            if (consonant && pl.wordInitial()) l = "|" + l;
            const bool single = pl.sylCount == 1 && pl.phCount == 1;
            if (consonant && pl.wordFinal() && !single) l += "|";
            p.label = l;
            continue;
        }
        // This stands ahead of the word test on purpose: a pause belongs to no word but must still
        // turn the r before it into "@".
        if (prev && prevL == "r" && (cur == "#" || cur == "^" || !vowel(cur))) prev->label = "@";
        if (pl.word < 0) continue;
        if (pl.wordFinal()) {
            // Each row is compared with the original label, so one replacement cannot set off
            // another.
            static const std::pair<const char*, const char*> kFinal[] = {
                {"a", "aa"}, {"e", "@"}, {"i", "ii"}, {"o", "oo"}, {"u", "@"}, {"uh", "@"}};
            for (const auto& [from, to] : kFinal)
                if (cur == from) p.label = to;
        }
        if (p.position == 1) {
            // An l that closed the syllable before got "ll" on its own turn; this sets it back to
            // "l" when the same word goes on with y or a vowel.
            if (prev && prevL == "l" && (cur == "y" || vowel(cur)) && pl.phInSyl == 1 && pl.sylInWord > 1)
                prev->label = "l";
            if (pl.sylInWord == 1 && pl.phInSyl == 1 && phone_class(cur.c_str()) == PHONE_STOP && prevVowel)
                p.label = "$" + p.label;
            // Both sides of a word-initial cluster are marked, and the marks add up. For "s t r"
            // with t classed as a stop, the t gives "s_" and "_t", then the r gives "_t_" and
            // "_r".
            if (pl.sylInWord == 1 && pl.phInSyl > 1 && prev &&
                (phone_class(prevL.c_str()) == PHONE_STOP || prevL == "s") &&
                any_of(cur, {"k", "l", "m", "n", "p", "r", "t", "w", "y"})) {
                prev->label += "_";
                p.label = "_" + p.label;
            }
        }
        // Here the stop that ends the sound before is marked, so a final t ahead of a
        // vowel-initial word becomes "t$".
        if (p.position == 2 && vowel(cur) && pl.wordInitial() && prev && phone_class(prevL.c_str()) == PHONE_STOP)
            prev->label += "$";
        if (p.position == 3 && cur == "l" && prevVowel) p.label = "ll";
    }
}

// One key is returned for each phoneme, in list order. With one onset, a vowel and a two-phoneme
// coda starting with a nasal, the onset gets "1/1" at "clO", the vowel "2" with "long" at "cLo",
// and the codas "1/2" and "2/2" at "Clo".
std::vector<DurationKey> syllable_duration_keys(const Sentence& s, const Syllable& syl) {
    int onsets = 0, codas = 0;
    bool sonorous = false;
    for (int ph : syl.phonemes) {
        const Phoneme& p = s.phonemes[static_cast<size_t>(ph)];
        if (p.position == 1) ++onsets;
        // The post-increment makes only the first coda phoneme decide whether the syllable counts
        // as sonorous, while codas still ends up as the full count.
        if (p.position == 3 && codas++ == 0) {
            const int c = phone_class(p.label.c_str());
            sonorous = c == PHONE_NASAL || c == PHONE_GLIDE || c == PHONE_LIQUID || any_of(p.label, {"dh", "v", "zh"});
        }
    }
    std::vector<DurationKey> out;
    out.reserve(syl.phonemes.size()); // one allocation, not one per doubling
    int onsetNo = 0, codaNo = 0;
    for (int ph : syl.phonemes) {
        const Phoneme& p = s.phonemes[static_cast<size_t>(ph)];
        DurationKey k;
        if (p.position == 2) {
            k.place = std::to_string(codas);
            if (codas > 0) {
                k.context = sonorous ? "long" : "short";
                k.location = duration_location(onsets ? (sonorous ? "cLo" : "cSo") : (sonorous ? "cL" : "cS"));
            } else {
                k.context = "open";
                k.location = duration_location(onsets ? "No" : "N");
            }
        } else if (p.position == 1) {
            k.context = "onset";
            k.place = std::to_string(++onsetNo) + "/" + std::to_string(onsets);
            k.location = duration_location(codas ? (sonorous ? "clO" : "csO") : "nO");
        } else if (p.position == 3) {
            k.context = "coda";
            k.place = std::to_string(++codaNo) + "/" + std::to_string(codas);
            k.location = duration_location(onsets ? (sonorous ? "Clo" : "Cso") : (sonorous ? "Cl" : "Cs"));
        }
        // A phoneme with another position still gets a default key, because
        // syllable_duration_terms pairs keys and phonemes by index.
        out.push_back(std::move(k));
    }
    return out;
}

std::vector<DurationTerm> syllable_duration_terms(const Sentence& s, const Syllable& syl,
                                                  const DurationModel& model) {
    // Having a lengthening value is what marks a syllable as final. It selects both the weight row
    // (0 final, 1 non-final) and the last part of the lookup name.
    const bool final = syl.hasLengthen;
    const int pos = final ? 0 : 1;
    const std::vector<DurationKey> keys = syllable_duration_keys(s, syl);
    std::vector<DurationTerm> out;
    out.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const DurationKey& k = keys[i];
        const Phoneme& p = s.phonemes[static_cast<size_t>(syl.phonemes[i])];
        DurationTerm term;
        // The location is tested before it is used as an index into the weights. If there is no
        // location or no table entry, the term stays as constructed and takes no statistics.
        if (k.location >= 0) {
            const char* names[4] = {k.context.c_str(), p.label.c_str(), k.place.c_str(),
                                    final ? "final" : "non-final"};
            if (const auto st = duration_lookup(model, names)) {
                term.found = true;
                term.mean = st->mean;
                term.deviation = st->deviation;
                term.strengthWeight = model.weights[pos][k.location][0];
                term.lengthenWeight = model.weights[pos][k.location][1];
            }
        }
        out.push_back(term);
    }
    return out;
}

double term_duration(const DurationTerm& t, double S, double L) {
    if (!t.found) return 100;
    const double m = t.mean, d = t.deviation;
    double D = (t.strengthWeight * S + t.lengthenWeight * L) * d + m;
    if (D < m - 2.5 * d) D = m - 2 * d;
    // The floor of 30 is applied after the lower pull: with mean 60 and deviation 20, a shift of
    // -3 gives 0, then 20, then 30.
    if (D < 30)
        D = 30;
    else if (D > m + 2.5 * d)
        D = m + 2 * d;
    return D;
}

// Statistics are looked up by the label each phoneme has at the time of the call, so relabelling
// has to be finished first. Phonemes in no syllable are not touched.
void segment_durations(Sentence& s, const DurationModel& model) {
    for (const Syllable& syl : s.syllables) {
        const double L = syl.hasLengthen ? syl.lengthen : 0;
        const double S = syl.hasStrength ? syl.strength : 0;
        const std::vector<DurationTerm> terms = syllable_duration_terms(s, syl, model);
        for (size_t i = 0; i < syl.phonemes.size(); ++i) {
            Phoneme& p = s.phonemes[static_cast<size_t>(syl.phonemes[i])];
            p.duration = term_duration(terms[i], S, L);
            p.hasDuration = true;
        }
    }
}

} // namespace eng
