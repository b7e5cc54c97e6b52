// The English duration model: per position ("final", "non-final") and
// syllable location 13 x 2 weights (strength, final lengthening), and a
// tree of tables of phone statistics (mean, deviation), each table holding
// the sorted entries of one parameter (context, phone label, place,
// position). parse_duration_model reads a model file's text;
// encode/decode_duration_model are the static-data block (decode checks
// every count, index and order, so a damaged block is refused);
// load_duration_model is the SycLoadStad reader; duration_lookup backs off
// to the most specific entry found. Used by the prosody task's global init
// and the duration stage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stad/SycStatic.h"

namespace eng {

constexpr int DUR_POSITIONS = 2;   // 0 final, 1 non-final
constexpr int DUR_LOCATIONS = 13;
constexpr int DUR_ROWS = 2;        // 0 strength, 1 final lengthening
constexpr int DUR_MAX_PARAMS = 32;

// The 13 location names in their numbering.
std::span<const char* const> duration_locations();
// Index of a location name, -1 when unknown.
int duration_location(std::string_view name);

struct DurEntry {
    std::string name;   // empty for the "(null)" entry
    double mean = 0, deviation = 0;
    int32_t child = -1; // table index, always above its own table's
};

struct DurTable {
    int32_t parameter = 0;
    std::vector<DurEntry> entries; // ascending byte order of name
};

struct DurationModel {
    double weights[DUR_POSITIONS][DUR_LOCATIONS][DUR_ROWS] = {};
    std::vector<DurTable> tables; // tables[0] is the first; its first entry the tree's
    bool empty() const { return tables.empty() || tables[0].entries.empty(); }
};

struct DurStat {
    double mean, deviation;
};

// False after the format's report for any fault.
bool parse_duration_model(std::string_view text, DurationModel& out);
std::vector<uint8_t> encode_duration_model(const DurationModel& model);
bool decode_duration_model(std::span<const uint8_t> block, DurationModel& out);
// The tag of a model's prebuilt block (see engcommon/PrebuiltBlock.h); the
// reader takes the block beside the file when it was made from this text.
inline constexpr const char* kDurationBlockTag = "duration";
int load_duration_model(int zone, SycStad entry, void* arg);
// The loaded block at a zone offset, decoded; false when it is damaged.
bool install_duration_model(int zone, uint32_t offset, DurationModel& out);

std::optional<DurStat> duration_lookup(const DurationModel& model,
                                       std::span<const char* const> names);

} // namespace eng
