// The last stage of sorb's pipeline: the prosody stream of one sentence.
// Every phone gets its durations and pitch (vowels by phrase type,
// prosodic-word mark, stress and remaining vowels; consonants by the
// consonant table), every phrase end a pause, and records open and close
// the sentence, phrases, prosodic words and words and mark stresses and
// proper names. FinishProsody then adjusts durations and pitch by each
// phone's neighbours and starts the output.
//
// Stream layout: phone entries (vowel: code, two durations, three pitch
// values; consonant, semivowel, pause: code, duration, two pitch values)
// and records (16001, open 16003 / close 16004, type, fields, 16002; texts
// are one code per character, ended by 0); 3002 at the end. The stream is
// written whole-entry by whole-entry: an entry that does not fit ends the
// stream before it.
#include <algorithm>

#include "sorb/ProsodyTables.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"

namespace sorb {
namespace {

class Stream {
  public:
    explicit Stream(int32_t* a) : a_(a) {}
    void begin() { start_ = n_; }
    void put(int32_t c) {
        if (full_) return;
        if (n_ >= kStreamSlots - 1) {
            full_ = true;
            n_ = start_;
            return;
        }
        a_[n_++] = c;
    }
    void end() { start_ = n_; }
    void finish() { a_[n_] = kEnd; }
    int size() const { return n_; }

  private:
    int32_t* a_;
    int n_ = 0, start_ = 0;
    bool full_ = false;
};

void PutName(Stream& st, const char* s) {
    for (; *s; ++s)
        st.put(static_cast<unsigned char>(*s));
    st.put(0);
}

// merged from `from` up to (not including) the first code `until` (or its
// end): 2002 as a blank, 32..255 copied, everything else left out.
void PutMergedText(Stream& st, const int32_t* merged, int from, int32_t until) {
    for (int i = from; i < kMergedSlots && merged[i] != kEnd && merged[i] != until; ++i) {
        if (merged[i] == kWordStart)
            st.put(' ');
        else if (merged[i] >= 32 && merged[i] <= 255)
            st.put(merged[i]);
    }
    st.put(0);
}

int After(const int32_t* merged, int from, int32_t code) {
    int i = from;
    while (i < kMergedSlots && merged[i] != kEnd && merged[i] != code)
        ++i;
    return i < kMergedSlots && merged[i] == code ? i + 1 : i;
}

struct Walk {
    SorbTask& s;
    Stream st;
    int groups = 0, phrases = 0;
    int g = 0, ph = 0;            // current prosodic word and phrase
    int groupPos = 0, phrasePos = 0; // their text positions in merged
    int letters = 1;              // word-letters position in merged
    int word = 0;                 // word-class and strength position
    int wordNumber = 1, properNumber = 1;
    int vowelsWritten = 0;
    bool justOpened = false;

    int32_t cls() const { return word < kWordSlots && s.wordClasses[word] != kEnd ? s.wordClasses[word] : kClassNone; }
    int32_t strength() const {
        return word < kWordSlots && s.strengths[word] != kEnd ? s.strengths[word] : kBreakBase;
    }
    int32_t type() const {
        return ph < phrases ? s.phraseTypes[ph] : kPhraseBase + 4;
    }

    void record(int32_t how, int32_t kind) {
        st.begin();
        st.put(kRecordStart);
        st.put(how);
        st.put(kind);
    }
    void endRecord() {
        st.put(kRecordEnd);
        st.end();
    }
    void closeRecord(int32_t kind, int32_t number) {
        record(kRecordClose, kind);
        st.put(number);
        endRecord();
    }
    void openPhrase() {
        record(kRecordOpen, kRecPhrase);
        st.put(ph + 1);
        PutMergedText(st, s.merged, phrasePos, kMarkFinal);
        PutName(st, PhraseTypeName(type()));
        endRecord();
        justOpened = true;
    }
    void openGroup() {
        const int32_t mark = g < groups ? s.groupMarks[g] : kMarkFinal;
        record(kRecordOpen, kRecGroup);
        st.put(g + 1);
        PutMergedText(st, s.merged, groupPos, mark);
        PutName(st, MarkName(mark));
        endRecord();
    }
    // The word's letters from the letters position up to its 2003.
    int putLetters(int from) {
        int i = from;
        for (; i < kMergedSlots && s.merged[i] != kWordEnd && s.merged[i] != kEnd; ++i)
            st.put(s.merged[i] <= 256 ? s.merged[i] : ' ');
        st.put(0);
        return i;
    }
    void openWord() {
        const int32_t c = cls();
        if (c == kClassProper) {
            record(kRecordOpen, kRecNameStart);
            st.put(properNumber);
            endRecord();
        }
        record(kRecordOpen, kRecWord);
        st.put(wordNumber);
        const int end = putLetters(letters);
        PutName(st, ClassName(c));
        const int32_t code = strength() - kBreakBase;
        st.put('0' + (code / 10) % 10);
        st.put('0' + code % 10);
        st.put(0);
        endRecord();
        if (c != kClassProper) letters = end;
    }
    void closeWord() {
        closeRecord(kRecWord, wordNumber);
        if (cls() == kClassProper) {
            record(kRecordOpen, kRecWritten);
            letters = putLetters(letters);
            endRecord();
            record(kRecordOpen, kRecNameEnd);
            st.put(properNumber++);
            endRecord();
        } else {
            while (letters < kMergedSlots && s.merged[letters] != kWordEnd && s.merged[letters] != kEnd)
                ++letters;
        }
        letters += 2;
        ++word;
        ++wordNumber;
    }
    void pause() {
        if (justOpened) return;
        const int32_t d = PauseDuration(type()), code = PauseCode(type());
        st.begin();
        if (d < 50) {
            for (int32_t v : {code, d, 0, 0})
                st.put(v);
        } else {
            for (int32_t v : {code, 50, 0, 0, kPhoneSilence, d - 50, 0, 0})
                st.put(v);
        }
        st.end();
    }
    void vowel(int32_t code) {
        justOpened = false;
        const int32_t* row = VowelRow(1, 1, 1, 1);
        if (g < groups) {
            const int b = s.groupVowels[g] - vowelsWritten;
            const int d = s.stress[g] - kStressBase;
            if (std::min(b, 5) == d && IsUnstressedVowel(code)) code += 9;
            row = VowelRow(type() - kPhraseBase, s.groupMarks[g] - 10000, d, b);
        }
        st.begin();
        st.put(code);
        for (int i = 0; i < 5; ++i)
            st.put(row[i]);
        st.end();
        ++vowelsWritten;
    }
    void consonant(int32_t code) {
        justOpened = false;
        st.begin();
        for (int32_t v : {code, ConsonantDuration(code), 0, 0})
            st.put(v);
        st.end();
    }
    void mark(int32_t code) {
        if (code == kMarkFinal) pause();
        closeRecord(kRecGroup, g + 1);
        groupPos = After(s.merged, groupPos, g < groups ? s.groupMarks[g] : code);
        ++g;
        if (code == kMarkFinal) {
            closeRecord(kRecPhrase, ph + 1);
            phrasePos = After(s.merged, phrasePos, kMarkFinal);
            ++ph;
            if (g < groups) {
                openPhrase();
                openGroup();
            }
        } else if (g < groups) {
            openGroup();
        }
        vowelsWritten = 0;
    }
};

// Position in phones of each prosodic word's stressed vowel, -1 for none.
void StressPositions(const SorbTask& s, int groups, int32_t* at) {
    int g = 0, first = 0;
    for (int i = 0; i < kSoundSlots && s.phones[i] != kEnd && g < groups; ++i) {
        if (!IsMark(s.phones[i])) continue;
        int n = s.stress[g] - kStressBase, k = i;
        at[g] = -1;
        while (k > first && n > 0) {
            --k;
            if (IsVowelPhone(s.phones[k]) && --n == 0) at[g] = k;
        }
        first = i + 1;
        ++g;
    }
    for (; g < groups; ++g)
        at[g] = -1;
}

} // namespace

void BuildProsodyStream(SorbTask& s) {
    s.nextHeld = 0;
    s.wordRecords = 0;
    Walk w{s, Stream(s.prosody)};
    w.groups = ListLength(s.groupMarks, kWordSlots);
    w.phrases = ListLength(s.phraseTypes, kWordSlots);
    int32_t stressAt[kWordSlots];
    StressPositions(s, w.groups, stressAt);
    Stream& st = w.st;
    w.record(kRecordOpen, kRecSentence);
    st.put(s.sentenceNumber);
    PutMergedText(st, s.merged, 0, kEnd);
    w.endRecord();
    w.openPhrase();
    w.openWord();
    w.closeWord();
    w.openGroup();
    int nextStress = 0;
    for (int i = 2; i < kSoundSlots && s.phones[i] != kEnd; ++i) {
        while (nextStress < w.groups && stressAt[nextStress] < i) // none, or passed
            ++nextStress;
        if (nextStress < w.groups && stressAt[nextStress] == i) {
            w.record(kRecordOpen, kRecStress);
            w.endRecord();
            ++nextStress;
        }
        const int32_t c = s.phones[i];
        if (IsVowelPhone(c))
            w.vowel(c);
        else if (IsConsonant(c) || IsSemivowel(c))
            w.consonant(c);
        else if (IsPausePhone(c))
            w.pause();
        else if (IsMark(c))
            w.mark(c);
        else if (c == kWordStart)
            w.openWord();
        else if (c == kWordEnd)
            w.closeWord();
    }
    w.closeRecord(kRecSentence, s.sentenceNumber);
    ++s.sentenceNumber;
    st.finish();
    s.nextHeld = 0;
    FinishProsody(s);
}

} // namespace sorb
