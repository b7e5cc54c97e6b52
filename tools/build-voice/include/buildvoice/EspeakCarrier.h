// Carrier words for cutting diphones from a formant synthesiser that
// reports phoneme events: the phone string a pair is spoken in, and the
// check of the events the synthesiser reported against it. The synthesiser
// does not always say what it was given: it merges some pairs into one
// phoneme (t+s into "ts") and inserts glides (";" after "i" before a
// vowel, a British linking r after its r-vowels); the check absorbs an
// inserted glide into the phone before it and refuses any other
// difference, so a pair is never cut from the wrong sound.
// A side may stand for two source phones ("w+a"): it is spoken as both and
// cut as one segment over both events.
#pragma once

#include <string>
#include <vector>

namespace buildvoice {

enum class CarrierRole { Silence, Vowel, Consonant };

// One side of a pair: the source phone (an espeak mnemonic, a leading "'"
// for stress; "x+y" for two phones spoken as one segment) and what kind of
// sound it is.
struct CarrierSide {
    std::string phone;
    CarrierRole role = CarrierRole::Consonant;
};

struct Carrier {
    std::vector<std::string> phones; // source phones, stress marks kept
    int left = -1;                   // index of the pair's left phone; -1: utterance start
    int right = -1;                  // index of the right phone; -1: utterance end
    int leftCount = 1, rightCount = 1; // source phones of each side
    bool apart = false;                // a syllable break between the two sides
};

// Which context a carrier gives a consonant side: the usual one, or the
// utterance edge (for a synthesiser that changes the consonant beside a
// vowel, such as a Spanish b between vowels, spoken as a fricative); and
// whether the sides are kept apart by a syllable break (a French i before a
// vowel is otherwise spoken as its glide).
struct CarrierEdges {
    bool left = false, right = false;
    bool apart = false;
};

// The carrier of (left, right): a consonant side gets the context vowel
// beside it (none with its edge flag set), a vowel side the context
// consonant, a silence side the utterance edge.
Carrier MakeCarrier(const CarrierSide& left, const CarrierSide& right,
                    const std::string& contextVowel = "a",
                    const std::string& contextConsonant = "t", CarrierEdges edges = {});

// The source phones of a side's phone ("w+a": "w", "a"; a stress mark
// stays on the first).
std::vector<std::string> SideParts(const std::string& phone);

// The phoneme-input text of a carrier: "[[t|'a|t|a]]" (the bar keeps the
// synthesiser from reading two phones as one; a double bar between the
// sides of a carrier made apart).
std::string CarrierText(const Carrier& c);

struct PhonemeEvent {
    std::string name; // as reported, no stress mark
    long sample = 0;  // where it starts
};

// Where each carrier phone starts and ends, in samples.
struct PhoneSpan {
    long start = 0, end = 0;
};

struct EventMatch {
    std::vector<PhoneSpan> spans; // one per carrier phone
    int glidesAbsorbed = 0;
    std::string error; // empty on success
};

// Matches the reported events (pause events "_" and "_:" are dropped) to
// the carrier's phones (the later phones of a two-phone side may start
// with the one before: the synthesiser may give a glide no length); `total` is the signal's length, the end of the
// last phone when no pause follows it.
EventMatch MatchEvents(const Carrier& c, const std::vector<PhonemeEvent>& events, long total);

// The synthesiser reports a voiceless stop or affricate at its burst: the
// closure's silence before it falls inside the phone before. Moves each
// phone's start back over a silent stretch (at least 10 ms of 5 ms frames
// more than 20 dB below the loudest frame of the phone before) that ends
// where the phone's event stands, so the closure is its stop's, as in
// recorded diphone sets and the durations the prosody gives a stop; at
// least a third of the phone before is kept. `pcm` is the carrier's signal
// at `rate`, with the spans' sample positions. Returns how many moved.
int MoveClosures(EventMatch* m, const std::vector<float>& pcm, int rate);

} // namespace buildvoice
