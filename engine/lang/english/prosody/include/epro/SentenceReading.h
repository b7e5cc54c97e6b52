// The first prosody stage: a sentence's items, in arrival order, read into
// the sentence (Sentence.h), and the recency stack of content words kept
// across sentences. An item is a held (non-English) item's slot or an
// English item's attribute cell (Lngst keys). Used by the prosody task;
// the reading reports its faults at level 2 and goes on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "epro/Sentence.h"
#include "libtarch.h"

namespace eng {

constexpr int RECENCY_SLOTS = 20;

// A ring of 20 slots and a top that moves down by one (wrapping) after an
// insertion; slots are empty, used or vacated.
class RecencyStack {
  public:
    // 0 new (inserted), 1 the latest, d > 1 found d places down (moved up).
    int lookup(const std::string& word);
    void clear();

  private:
    enum State : uint8_t { EMPTY, USED, VACATED };
    std::array<std::string, RECENCY_SLOTS> words_;
    std::array<State, RECENCY_SLOTS> state_{};
    int top_ = 0;
    void push(const std::string& word);
};

struct ItemRef {
    bool held;
    int slot;          // held items
    tarch::cell* cell; // English items
};

void read_sentence(const std::vector<ItemRef>& items, Sentence& s, RecencyStack& recency);

// One transcription (the transcriber's Lngst_xsc) read into the word's
// syllables and phonemes; compound parts after "|" become further words
// (with a compound hyphen before each). Public for its own tests.
void read_transcription(Sentence& s, int word, const char* xsc);

} // namespace eng
