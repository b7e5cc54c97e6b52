// The letter-to-sound rule set: correspondences (a grapheme string and the
// phones it may stand for; number 1 is the word boundary, a grapheme
// beginning with a blank), 27 grapheme groups (every non-letter, then a to
// z) listing per correspondence its run of rules, and the rules (left and
// right contexts of correspondence numbers, nearest first, and a weight).
//
// The text file "trans_rules" is read by parse_rules_text into a RuleSet
// (load_rules, the SycLoadStad reader, stores it in static data as one
// block, or takes the block made at build time); install_rules checks the
// block once and makes a RuleView over it, used in place (the block is
// never copied into heap structures), current for every transcriber task.
// Invariants of a RuleSet, and of a RuleView that attached:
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

#include "engcommon/CheckMark.h"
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

// One rule as the lattice reads it.
struct RuleRef {
    std::span<const uint16_t> left; // nearest first
    std::span<const uint16_t> right;
    int32_t weight = 0;
};

struct RuleSet {
    std::string version;
    std::vector<Correspondence> correspondences; // N + 1, entry 0 empty
    std::array<std::vector<GroupEntry>, RULE_GROUPS> groups;
    std::vector<TransRule> rules;

    // The reading interface RuleView shares.
    size_t correspondence_count() const { return correspondences.size(); }
    std::string_view grapheme(uint16_t c) const { return correspondences[c].grapheme; }
    std::string_view phones(uint16_t c) const { return correspondences[c].phones; }
    std::span<const GroupEntry> group(size_t g) const { return groups[g]; }
    RuleRef rule(size_t r) const { return {rules[r].left, rules[r].right, rules[r].weight}; }
};

// A group entry as the block holds it.
struct BlockGroupEntry {
    uint32_t correspondence;
    uint32_t firstRule;
    uint32_t endRule; // one past the last
};

// A rule set read where its block lies (static data, a mapped file). The
// block must stay loaded while the view is used.
class RuleView {
  public:
    // Checks every count, offset and number of the block; false leaves the
    // view empty. The block must be 4-byte aligned. Without `everyEntry`
    // only the header and the sections' places are checked: for a block
    // whose every entry was checked by an earlier run (CheckMark.h).
    bool attach(std::span<const uint8_t> block, bool everyEntry = true);
    void clear() { *this = RuleView{}; }

    std::string_view version() const { return version_; }
    size_t correspondence_count() const { return n_ == 0 ? 0 : n_ + 1; }
    std::string_view grapheme(uint16_t c) const { return text(corr_[4 * c], corr_[4 * c + 1]); }
    std::string_view phones(uint16_t c) const { return text(corr_[4 * c + 2], corr_[4 * c + 3]); }
    std::span<const BlockGroupEntry> group(size_t g) const {
        return {entries_ + groups_[2 * g], groups_[2 * g + 1]};
    }
    size_t rule_count() const { return r_; }
    RuleRef rule(size_t r) const {
        const uint32_t* x = rules_ + 3 * r;
        return {{pool_ + x[0], x[1] >> 16}, {pool_ + x[0] + (x[1] >> 16), x[1] & 0xFFFFu},
                static_cast<int32_t>(x[2])};
    }

  private:
    std::string_view text(uint32_t at, uint32_t n) const {
        return {reinterpret_cast<const char*>(base_) + at, n};
    }
    const uint8_t* base_ = nullptr;
    std::string_view version_;
    uint32_t n_ = 0, r_ = 0;
    const uint32_t* corr_ = nullptr;   // N + 1 x (grapheme at, length, phones at, length)
    const uint32_t* groups_ = nullptr; // 27 x (first entry, count)
    const BlockGroupEntry* entries_ = nullptr;
    const uint32_t* rules_ = nullptr; // R x (context at, left << 16 | right, weight)
    const uint16_t* pool_ = nullptr;  // the contexts, left then right per rule
};

// Reads the text of a rules file; false after the level-2 report.
bool parse_rules_text(std::string_view text, RuleSet& out);

// The static-data block of a set and back; decode checks every number.
// A new layout of the block takes a new format number (its second word).
inline constexpr uint32_t kRulesBlockFormat = 2;
std::vector<uint8_t> encode_rules(const RuleSet& set);
bool decode_rules(std::span<const uint8_t> block, RuleSet& out);

// The tag of the rules' prebuilt block (see engcommon/PrebuiltBlock.h).
inline constexpr const char* kRulesBlockTag = "rules";

// SycLoadStad reader (the prebuilt block beside the file when it was made
// from this text, else the text parsed): 1 and the entry loaded with the block's offset, or 0
// with the entry failed.
int load_rules(int zone, SycStad entry, void* user);
// Makes the block at `offset` of the execution zone the current set; false
// when it does not check. A prebuilt block load_rules just took is checked
// entry by entry once: the check leaves its mark beside the block file
// (CheckMark.h), and a later run of the same file as it is takes the mark
// (a file changed within `settleNs` gets none).
bool install_rules(uint32_t offset, int64_t settleNs = kCheckMarkSettleNs);
// Frees the entry's block, marks it unloaded and drops the current set.
void release_rules(SycStad entry);
const RuleView& installed_rules();

} // namespace eng
