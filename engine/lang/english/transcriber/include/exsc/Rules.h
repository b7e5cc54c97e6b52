// The letter-to-sound rule set: correspondences (a grapheme string and the
// phones it may stand for; number 1 is the word boundary, a grapheme
// beginning with a blank), 27 grapheme groups (every non-letter, then a to
// z) listing per correspondence its run of rules, and the rules (left and
// right contexts of correspondence numbers, nearest first, and a weight).
//
// The text file "trans_rules" is read by parse_rules_text (load_rules, the
// SycLoadStad reader, stores the checked set in static data as one block);
// install_rules makes a loaded set current for every transcriber task.
// Invariants of a RuleSet that parse_rules_text or decode_rules returns:
// correspondences[0] is empty, every other grapheme is non-empty, every
// correspondence number is 1..N, every group entry's rule run lies inside
// the rule table, every context holds at most RULE_CONTEXT_MAX numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stad/SycStatic.h"

namespace eng {

constexpr int RULE_GROUPS = 27;
constexpr int RULE_CONTEXT_MAX = 15;

struct Correspondence {
    std::string grapheme;
    std::string phones;
};

struct GroupEntry {
    uint16_t correspondence = 0;
    uint32_t firstRule = 0;
    uint32_t endRule = 0; // one past the last
};

struct TransRule {
    std::vector<uint16_t> left; // nearest first
    std::vector<uint16_t> right;
    int32_t weight = 0;
};

struct RuleSet {
    std::string version;
    std::vector<Correspondence> correspondences; // N + 1, entry 0 empty
    std::array<std::vector<GroupEntry>, RULE_GROUPS> groups;
    std::vector<TransRule> rules;
};

// Reads the text of a rules file; false after the level-2 report.
bool parse_rules_text(std::string_view text, RuleSet& out);

// The static-data block of a set and back; decode checks every number.
std::vector<uint8_t> encode_rules(const RuleSet& set);
bool decode_rules(std::span<const uint8_t> block, RuleSet& out);

// The tag of the rules' prebuilt block (see engcommon/PrebuiltBlock.h).
inline constexpr const char* kRulesBlockTag = "rules";

// SycLoadStad reader (the prebuilt block beside the file when it was made
// from this text, else the text parsed): 1 and the entry loaded with the block's offset, or 0
// with the entry failed.
int load_rules(int zone, SycStad entry, void* user);
// Makes the block at `offset` of the execution zone the current set; false
// when it does not decode.
bool install_rules(uint32_t offset);
// Frees the entry's block, marks it unloaded and drops the current set.
void release_rules(SycStad entry);
const RuleSet& installed_rules();

} // namespace eng
