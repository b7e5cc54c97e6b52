// One item a task under test put downstream, as the tests read it back:
// kind, inline value and a copy of the payload. For the pre-processing
// tasks' HLP items (a 28-byte header of seven little-endian offsets, then
// the strings' area) field() gives one of the seven strings; an
// OutputStyle says which kind is a task's word item and how a summary
// line shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonaro_test {

struct TaskOut;

// How a task's output reads in a summary: its word item's kind and text,
// whether segment marks show as "|" and pauses as "#n".
struct OutputStyle {
    int kind = 0;
    std::string (*text)(const TaskOut&) = nullptr;
    // The word of a word item when it is not the HLP's first field.
    std::string (*word)(const TaskOut&) = nullptr;
    bool marks = true;
    bool pauses = true;
};

struct TaskOut {
    int kind = 0;
    uint32_t value = 0;
    std::vector<uint8_t> data;
    const OutputStyle* style = nullptr;

    // Field f (0 word, 1 punct, 2 eos, 3 tag, 4 xsc, 5 bracket, 6 comment)
    // of an HLP payload; "" when absent, out of the payload, or when the
    // item is not the style's word item.
    std::string field(int f) const;
    std::string word() const;
    std::string punct() const { return field(1); }
    std::string comment() const { return field(6); }
};

// The items in one line: each word item's text, "|" for a segment mark,
// "#n" for a pause (as the style asks), [kind] for any other item.
std::string Summary(const std::vector<TaskOut>& out, const OutputStyle& style);

// The commonest word-item text: the word, else the punctuation, else the
// bracket.
std::string HlpWordPunctOrBracket(const TaskOut& o);

} // namespace sonaro_test
