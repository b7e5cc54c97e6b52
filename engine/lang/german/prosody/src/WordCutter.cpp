// Words into syllables, and the sentence's close (see WordCutter.h).
#include "dpro/WordCutter.h"

#include <cstdlib>
#include <cstring>

namespace dpro {

// Collects a word's phonemes in a small buffer and moves them, one syllable at a time, into the
// sentence. addWord reads the codes and stress marks, addPhoneme buffers each one and sets split_
// when a cut is known, and addSyllable copies the first split_ entries. Those entries stay
// buffered until removeSplit drops them, which has to happen before the next cut is sought. A
// negative class marks a phoneme with a forced cut behind it.
int WordCutter::findSplit() const {
    int c1 = -1;
    for (int i = 0; i < count_; ++i) {
        const int cls = buffer_[static_cast<size_t>(i)].cls;
        const bool syllabic = cls == 3 || cls == -3;
        if (syllabic && c1 >= 0) {
            const int g = i - c1;
            // Shares out the consonants between two nuclei: one goes to the next syllable, of two
            // each side gets one, of three one stays, of four two stay, of five three stay. With
            // nuclei at 1 and 4 the cut is 3.
            return g <= 2 ? c1 + 1 : g <= 4 ? c1 + 2 : g == 5 ? c1 + 3 : g == 6 ? c1 + 4 : (c1 + i) / 2 + 1;
        }
        // Tested after the second nucleus, so that a mark on that nucleus cannot pull both into
        // one syllable.
        if (cls < 0) return i + 1;
        if (syllabic) c1 = i;
    }
    return 0;
}

void WordCutter::removeSplit() {
    if (split_ <= 0) return;
    const int n = split_ < count_ ? split_ : count_;
    for (int i = n; i < count_; ++i)
        buffer_[static_cast<size_t>(i - n)] = buffer_[static_cast<size_t>(i)];
    count_ -= n;
    split_ = 0;
}

void WordCutter::addSyllable() {
    // Runs before the slot is chosen, so the syllable goes wherever full_ leaves y_.count.
    if (y_.count >= kSyllablesMax) full_();
    Syllable& syl = y_.at(y_.count);
    syl = Syllable{};
    const int n = split_ < count_ ? split_ : count_;
    for (int i = 0; i < n && i < kSyllablePhonemes; ++i) {
        const Buffered& p = buffer_[static_cast<size_t>(i)];
        std::memcpy(syl.codes[static_cast<size_t>(i)].data(), p.code, 4);
        const int cls = std::abs(p.cls);
        syl.cls[static_cast<size_t>(i)] = cls == 3 ? 'n' : cls == 2 ? 'v' : 'u';
        // If several phonemes carry stress, the last one sets the accent.
        if (p.stress > 0) syl.accent = p.stress;
        syl.count = i + 1;
    }
    syl.setBoundary("-");
    ++y_.count;
}

void WordCutter::addPhoneme(std::string_view code, int32_t stress) {
    removeSplit();
    if (code == "-") {
        // Only a positive class is negated, so a second "-" does not undo the first.
        if (count_ > 0 && buffer_[static_cast<size_t>(count_ - 1)].cls > 0)
            buffer_[static_cast<size_t>(count_ - 1)].cls = -buffer_[static_cast<size_t>(count_ - 1)].cls;
    } else if (count_ < kBufferMax) {
        Buffered& p = buffer_[static_cast<size_t>(count_++)];
        std::memset(p.code, 0, sizeof p.code);
        std::memcpy(p.code, code.data(), code.size() < 3 ? code.size() : 3);
        p.stress = stress;
        p.cls = IsSyllabic(inv_, code) ? 3 : IsVoiced(inv_, code) ? 2 : 1;
    }
    // A cut between nuclei can be settled only once the second has arrived; a full buffer forces
    // one so that the next phoneme finds room.
    if (count_ > 0 && (buffer_[static_cast<size_t>(count_ - 1)].cls == 3 || count_ == kBufferMax)) {
        split_ = findSplit();
        if (split_ == 0 && count_ == kBufferMax) split_ = kBufferMax;
        if (split_ > kSyllablePhonemes) split_ = kSyllablePhonemes;
    }
}

void WordCutter::addWord(std::string_view word) {
    count_ = split_ = 0;
    enum { kNoStress, kMain, kSecondary } mark = kNoStress;
    for (size_t i = 0; i < word.size();) {
        std::string_view code;
        // A quote in third place marks a two-character code; otherwise one character is a code or
        // a mark.
        if (i + 2 < word.size() && word[i + 2] == '"') {
            code = word.substr(i, 2);
            i += 3;
        } else {
            const char c = word[i];
            code = word.substr(i, 1);
            ++i;
            if (c == '\'') continue;
            if (c == '^') {
                mark = kMain;
                continue;
            }
            if (c == ',') {
                mark = kSecondary;
                continue;
            }
        }
        int32_t stress = 0;
        if (mark == kMain) {
            // The first main stress takes the stored accent; later ones get 1 until lastAccent_ is
            // set again.
            stress = lastAccent_;
            lastAccent_ = 1;
        } else if (mark == kSecondary) {
            stress = 1;
        }
        addPhoneme(code, stress);
        if (split_ > 0) addSyllable();
        mark = kNoStress;
    }
    for (;;) {
        // Drops the syllable added last, which would otherwise be added twice; the loop ends once
        // the buffer is empty.
        removeSplit();
        split_ = findSplit();
        if (split_ == 0) split_ = count_;
        if (split_ > kSyllablePhonemes) split_ = kSyllablePhonemes;
        if (split_ <= 0) break;
        addSyllable();
    }
    if (y_.count > 0) y_.at(y_.count - 1).setBoundary("|");
}

void CloseSentence(ProsodySentence& y) {
    if (y.count > 0 && y.count < kSyllablesMax) {
        Syllable& last = y.at(y.count - 1);
        const char c = last.after().empty() ? 0 : last.after()[0];
        // The zero test is needed because strchr also finds the terminator. PauseAfter does the
        // same.
        if (c == 0 || std::strchr(".?%)", c) == nullptr) last.setBoundary(".");
    }
    NormaliseAccents(y);
}

int32_t PauseAfter(std::string_view boundary) {
    const char c = boundary.empty() ? 0 : boundary[0];
    if (c == 0) return 0;
    if (std::strchr("%*.?", c) != nullptr) return 500;
    if (std::strchr("&+,:;", c) != nullptr) return 200;
    return 0;
}

// Must keep the same rule as Nucleus in ProsodyCoder.cpp, so both agree on the nucleus.
int NucleusOf(const Syllable& s) {
    int nucleus = -1;
    for (int j = 0; j < s.count; ++j)
        if (s.cls[static_cast<size_t>(j)] == 'n') nucleus = j;
    return nucleus < 0 ? s.count / 2 : nucleus;
}

} // namespace dpro
