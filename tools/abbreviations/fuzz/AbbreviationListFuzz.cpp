// Fuzz target of make-abbreviations' description reader and writer: the
// first byte chooses the code page, the rest is the description. Whatever
// the writer accepts, the abbreviation task's reader loads whole and
// without a report, and finds every entry with its expansion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AbbreviationList.h"
#include "Abrev.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const abbreviations::CodePage pages[] = {abbreviations::CodePage::Windows1252,
                                             abbreviations::CodePage::Iso8859_2,
                                             abbreviations::CodePage::Windows1251};
    const abbreviations::CodePage page = pages[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<abbreviations::Entry> entries;
    std::string bytes, error;
    if (!abbreviations::ReadList(text, entries, error) ||
        !abbreviations::WriteFile(entries, page, "fuzz", bytes, error))
        return 0;
    const std::string path = vantor::fuzz::Scratch().write(
        "abb.txt", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), nullptr, nullptr);
    if (!e || SycLoadStad(ReadAbrevFile, SYC_ZONE_EXEC, e, nullptr) != 1) abort();
    AbrevIndex idx;
    idx.base = e.data();
    auto le32 = [](const uint8_t* p) {
        return static_cast<int>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    };
    idx.count = le32(idx.base);
    idx.index = idx.base + le32(idx.base + 4);
    if (idx.count != static_cast<int>(entries.size())) abort();
    // Every line of the file, read back in the code page, is found.
    size_t at = bytes.find('\n', bytes.find('\n') + 1) + 1;
    for (int i = 0; i < idx.count; ++i) {
        const size_t tab = bytes.find('\t', at), end = bytes.find('\n', at);
        const std::string a = bytes.substr(at, tab - at), x = bytes.substr(tab + 1, end - tab - 1);
        const int found = AbbrevSearch(a.c_str(), idx, 0, idx.count - 1);
        if (found < 0 || x != ExpansionOf(idx, found)) abort();
        at = end + 1;
    }
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}
