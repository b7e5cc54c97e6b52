// The English tagger task etag (row 22 of the module table): holds the
// English items of a sentence (SYC_LNGST) and every item that arrives
// meanwhile in a ring of 500 attribute cells, gives every word and
// punctuation mark one Penn Treebank tag (Lngst_tag) at the sentence end,
// and sends every item on in input order, in slices of 37 between SykGo
// calls. An exception item gives its tag and transcription to the latest
// stored word of the same spelling and is never passed on. Items of a
// voice of another language pass unchanged, in place.
//
// Stock states:
//   collecting  (flush 0)  --sentence end (SYC_VOX, SYC_FLUSH, SYC_NIP,
//                            SYC_FIN, SYC_SGM >= 48) or overflow (500
//                            cells, 100 held)--> tagging (once, when an
//                            English item is pending) --> emptying
//   emptying    (flush 1)  --one slice per pass (etag_output_slice)--> collecting
//                            when the ring is empty
//   collecting, no English item pending: a held item leaves at once
//   any        --SYC_INT_CLEAR / SYC_INT_RESET--> collecting (stock dropped)
// The lexicon's four files are loaded once by the global init into static
// data and shared read-only by every tagger task.
#pragma once

#include <array>
#include <cstdint>

#include "engcommon/LexiconStore.h"
#include "libtarch.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int ETAG_RING_SIZE = 500;
constexpr int ETAG_HELD_SIZE = 100;
constexpr int ETAG_SLICE = 37;
constexpr int ETAG_VOICES = 36;
constexpr int ETAG_EXIT_BAD_GO = 48;

struct TagContext {
    int32_t voice = -1;
    std::array<uint8_t, ETAG_VOICES> voiceIsEnglish{};
    int32_t english = 0;
    int32_t verbose = 0;
    int32_t check = 0;
    std::array<tarch::cell*, ETAG_RING_SIZE> ring{};
    int32_t ringCount = 0;
    int32_t ringStart = 0;
    int32_t pending = 0;
    std::array<SycItem, ETAG_HELD_SIZE> held{};
    int32_t heldNext = 0;
    int32_t heldCount = 0;
    int32_t flush = 0;
};

// The lexicon the global init loaded (empty before and after).
const LexiconFiles& etag_lexicon();

int EtagGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
void EtagGlobalClose(int row);
int EtagInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int EtagExec(SykTask* task);
int EtagClose(SykTask* task);
int EtagIntr(SykTask* task, int kind, void* arg);

constexpr SycModule EtagRow() {
    SycModule m;
    m.ginit = EtagGlobalInit;
    m.init = EtagInit;
    m.exec = EtagExec;
    m.close = EtagClose;
    m.gclose = EtagGlobalClose;
    m.intr = EtagIntr;
    m.name = "etag   2.0     21/04/98 (tagger - english)";
    return m;
}

} // namespace eng
