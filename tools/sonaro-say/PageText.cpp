// See PageText.h.
#include "PageText.h"

#include "platform/text/CodePageTables.h"

namespace {

// Turns UTF-8 into one voice page's bytes: InPage takes the page's table from BytesOf, picks
// Cyrillic script for Windows1251 and Latin otherwise, and leaves the folding and the optional
// report to fold_text. The tables are built together on the first call and kept as statics, so the
// returned reference stays valid.
const sonaro::charset::ByteOf& BytesOf(PageOfVoice page) {
    using namespace platform::text::detail;
    static const sonaro::charset::ByteOf k1252 = sonaro::charset::windows_page_bytes(kWindows1252);
    static const sonaro::charset::ByteOf k1250 = sonaro::charset::windows_page_bytes(kWindows1250);
    static const sonaro::charset::ByteOf k1251 = sonaro::charset::windows_page_bytes(kWindows1251);
    switch (page) {
    case PageOfVoice::Windows1250:
        return k1250;
    case PageOfVoice::Windows1251:
        return k1251;
    case PageOfVoice::Windows1252:
        break;
    }
    return k1252;
}

} // namespace

std::string InPage(std::string_view utf8, PageOfVoice page, sonaro::charset::FoldReport* report) {
    return sonaro::charset::fold_text(utf8, BytesOf(page),
                                      page == PageOfVoice::Windows1251
                                          ? sonaro::charset::Script::Cyrillic
                                          : sonaro::charset::Script::Latin,
                                      report);
}
