// The English prosody task's sentence: the five linked structures every
// stage works on (syntax, punctuation, words, syllables, phonemes) and the
// two ordered walks the stages share. Nodes are held by index in vectors:
//   - syntax[0] is the root (form 6); a node lists its members (child nodes
//     and words) in sentence order;
//   - wordOrder holds the words and, at their places between them, the
//     punctuation marks: one walk meets both in sentence order;
//   - a word lists its syllables, a syllable its phonemes, in order;
//   - phoneOrder holds the phonemes and, where they arrived among them, the
//     held (non-English) items by slot: the output walks this one list.
// Pauses and other inserted phonemes belong to no syllable (syllable -1).
// Invariants: every index stored is valid for its vector; a phoneme of a
// syllable appears in both the syllable's list and phoneOrder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Member {
    bool word; // else a child syntax node
    int index;
};

struct SyntaxNode {
    int parent = -1;
    int32_t form = 6;
    std::vector<Member> members;
};

struct Punct {
    std::string text, tagText, comment, eos;
    int32_t tag = 0;
    bool hyphen() const { return comment == "_HYPHEN_"; }
};

struct Word {
    std::string text, tagText, comment;
    int32_t tag = 0;
    int32_t stackPos = -1;
    int syntax = -1;
    std::vector<int> syllables;
    // Phrasing and prominence; "has" flags stand for a present attribute.
    int32_t syntaxIndex = 0, head = 0, breakType = 0, breakIndex = 0, strength = 0;
    bool hasSyntaxIndex = false, hasHead = false;
};

struct Syllable {
    int word = -1;
    int32_t lexStress = 0;
    int32_t morpheme = 0;
    std::vector<int> phonemes;
    double strength = 0, lengthen = 0;
    bool hasStrength = false, hasLengthen = false;
    int32_t accent = 0, boundary = 0;
};

struct Phoneme {
    std::string label, phoneme;
    int32_t position = 0;
    int syllable = -1;
    double duration = 0;
    bool hasDuration = false;
    bool hasF0 = false;
    double f0 = 0;
    int targets = 0; // how many of f[1..3] / pdur[1..3] are set
    double f[4] = {}, pdur[4] = {};
};

struct WordLink {
    bool punct;
    int index;
};

struct PhoneLink {
    bool held; // a held item's slot, else a phoneme index
    int index;
};

struct Sentence {
    std::vector<SyntaxNode> syntax{SyntaxNode{}};
    std::vector<Punct> punctuation;
    std::vector<Word> words;
    std::vector<WordLink> wordOrder;
    std::vector<Syllable> syllables;
    std::vector<Phoneme> phonemes;
    std::vector<PhoneLink> phoneOrder;

    void clear() { *this = Sentence{}; }
    bool hasWords() const { return !words.empty(); }
};

// Places in phoneOrder: the link of a phoneme, -1 when absent.
int phone_link_of(const Sentence& s, int phoneme);
// Inserts a new phoneme at place `at` of phoneOrder (in no syllable);
// returns its index.
int insert_phoneme(Sentence& s, size_t at, Phoneme p);
// Inserts a new phoneme into syllable `syl` at its list's place `slot` and
// into phoneOrder right before/after the neighbouring phoneme; returns its
// index.
int insert_syllable_phoneme(Sentence& s, int syl, size_t slot, Phoneme p);
// Removes a phoneme from its syllable and from phoneOrder (its storage
// stays, unreachable).
void remove_phoneme(Sentence& s, int phoneme);

} // namespace eng
