// Concatenation rules of a voice: the compiler of the rule file (external
// phonemes, groups, phoneme rules, unit rules) into a ConcatRules, and the
// two motors that run them: ApplyPhonemeRules over a sentence's phone array
// and ApplyUnitRules over the keys of the chosen units.
//
// The compiled rules keep their own copy of the voice's phoneme table with
// the external phonemes appended after the dictionary's phonemes, so the
// loaded table itself is never written. Expressions are trees: kind 0
// alternative, 1 sequence, 2 phoneme leaf, 3 group leaf; a group leaf's
// value indexes `groups` ("TOUT" is group 0). Synthesis thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "appr/ApprPhone.h"
#include "dico/DicoFiles.h"

constexpr int RULE_MAX_PHONEMES = 128; // dictionary and external together, exclusive
constexpr int RULE_LINE_MAX = 128;     // a logical line holds at most 127 characters

enum RuleExprKind { EXPR_ALT = 0, EXPR_SEQ = 1, EXPR_PHONEME = 2, EXPR_GROUP = 3 };

struct RuleExpr {
    int kind = EXPR_PHONEME;
    int value = 0;   // phoneme index or group index
    std::string var; // variable bound by this leaf ("" none)
    std::unique_ptr<RuleExpr> first, second;
};

struct ProsodyFactor {
    char op = '_'; // '=' set, '+', '-', '*', '/', '_' unchanged
    float value = 0.0f;
    bool percent = false;
    std::string var; // value taken from a bound phone
};

struct ProsodyStep {
    ProsodyFactor duration, pitch, contour;
};

struct NewObject {
    std::string name;               // phoneme code, "_", or "$n" (joined name for unit rules)
    std::string var;                // digits of a variable reference, else ""
    std::vector<ProsodyStep> steps; // empty: no prosody information
    std::string prosodyVar;         // prosody given as one variable reference
};

struct ConcatRule {
    std::unique_ptr<RuleExpr> left, focus, right;
    std::string leftText, rightText; // unit-rule contexts, kept as read
    std::vector<NewObject> objects;
    std::vector<std::string> vars; // variable names of the focus
};

struct PhonemeGroup {
    std::string name;
    std::vector<int> members; // ascending, no duplicates
};

struct ConcatRules {
    std::array<uint8_t, PHONEME_TABLE_SIZE> table{}; // dictionary + external phonemes
    int dictCount = 0;                               // phonemes of the dictionary
    int totalCount = 0;                              // with the external phonemes
    std::vector<PhonemeGroup> groups;                // "TOUT" first
    std::vector<ConcatRule> phonemeRules, unitRules;
    int16_t language = 0;
    int16_t codeId = 0;

    int phonemeIndex(const char* code) const; // -1 when none
    const uint8_t* code(int index) const { return table.data() + PHO_OFF_CODES + 2 * index; }
    int type(int index) const { return DicoI16(table.data(), PHO_OFF_TYPES + 2 * index); }
    int feature(int index) const { return DicoI16(table.data(), PHO_OFF_FEATURES + 2 * index); }
    float cost(int index) const { return DicoReal(table.data(), PHO_OFF_REAL + 4 * index); }
    bool hasExternals() const { return totalCount > dictCount; }
};

// Compiles the open rule file against a PhonemeTable record. 0, or -1 after
// the RuleError line. `rules` receives the table copy and everything read.
int CompileRules(const uint8_t* phonemeTable, FILE* file, ConcatRules* rules);
// Reads the rule file at `path` for a voice of `language`; null on failure
// (after the messages; `taskName` names the task in them).
std::unique_ptr<ConcatRules> ReadConcatRules(const char* path, const uint8_t* phonemeTable,
                                             int language, const char* taskName);
// "\nERR%d %s ! \n" on the standard error stream.
void RuleError(int code);
const char* RuleErrorText(int code);

// Phoneme-rule pass over phones[0..n): rewrites `phones` in place and
// returns the new count minus one, or -1 on failure. A negative n runs the
// external pass on -n phones.
int ApplyPhonemeRules(std::vector<PhoneSlot>& phones, int n, const ConcatRules& rules);
// Phones matched forward (dir +1) or backward (dir -1) from x; 0 none.
int MatchExpr(const std::vector<PhoneSlot>& phones, const RuleExpr& e, int x, int dir, int n,
              const ConcatRules& rules);
// Applies the steps to the payload in place (`where` names the phone code in
// overflow reports).
void ApplyProsody(PhonePayload& p, const std::vector<ProsodyStep>& steps);
// Rewrites each two-phoneme key by the unit rules; keys of other lengths
// are copied unchanged.
std::vector<std::vector<int>> ApplyUnitRules(const std::vector<std::vector<int>>& keys,
                                             const ConcatRules& rules);
