// Reading back the items a task under test put: HLP fields and summaries.
#include "sonaro_test/TaskOut.h"

#include "ppx/PpxContext.h"
#include "syk/SykTask.h"

namespace sonaro_test {

// Decodes the texts inside the items a task put and writes a list of items as one line. field()
// follows an offset in the item's header to a text, word() uses the style's own hook if there is
// one and field 0 otherwise, and Summary() joins the items with spaces, showing those the style
// does not cover by their kind number in brackets.
std::string TaskOut::field(int f) const {
    if (style != nullptr && kind != style->kind) return {};
    if (f < 0 || f > 6 || data.size() < static_cast<size_t>(HLP_HEADER_SIZE)) return {};
    const uint8_t* p = data.data() + 4 * f;
    // Offsets are four bytes, lowest first, so field 2 is in bytes 8 to 11.
    const int32_t off = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                             static_cast<uint32_t>(p[3]) << 24);
    // Offsets count from the end of the header; zero, negative or past the data gives an empty
    // text.
    if (off <= 0 || HLP_HEADER_SIZE + static_cast<size_t>(off) >= data.size()) return {};
    const char* s = reinterpret_cast<const char*>(data.data() + HLP_HEADER_SIZE + off);
    size_t n = 0;
    // The size check ends a text that has no closing zero.
    while (HLP_HEADER_SIZE + static_cast<size_t>(off) + n < data.size() && s[n] != 0)
        ++n;
    return std::string(s, n);
}

std::string TaskOut::word() const {
    if (style != nullptr && style->word != nullptr) return style->word(*this);
    return field(0);
}

std::string HlpWordPunctOrBracket(const TaskOut& o) {
    std::string w = o.word();
    if (w.empty()) w = o.punct();
    if (w.empty()) w = o.field(5);
    return w;
}

std::string Summary(const std::vector<TaskOut>& out, const OutputStyle& style) {
    std::string s;
    for (const TaskOut& o : out) {
        if (!s.empty()) s += ' ';
        if (o.kind == style.kind && style.text != nullptr)
            s += style.text(o);
        else if (o.kind == SYC_SGM && style.marks)
            s += "|";
        else if (o.kind == SYC_SIL && style.pauses)
            s += "#" + std::to_string(o.value);
        else
            s += "[" + std::to_string(o.kind) + "]";
    }
    return s;
}

} // namespace sonaro_test
