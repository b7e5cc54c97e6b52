// The abbreviation description reader and the abbreviation file writer
// (see AbbreviationList.h). Code pages through the C library's iconv.
#include "AbbreviationList.h"

#include <iconv.h>

#include <cerrno>
#include <set>

namespace abbreviations {

namespace {

// The engine reads a file line into 1024 bytes and an abbreviation into a
// word of its window.
constexpr size_t kLineMax = 1000;
// Measured on the UTF-8 text, before conversion, so an accented letter counts as two bytes here
// although it takes one in the file.
constexpr size_t kAbbreviationMax = 255;

bool IsBlankTab(char c) {
    return c == ' ' || c == '\t';
}

// The characters between the sub-words the task looks abbreviations up by.
bool IsSeparator(char c) {
    return c == ' ' || c == '.' || c == ',' || c == '-' || c == '/' || c == '\\';
}

const char* IconvName(CodePage page) {
    switch (page) {
    case CodePage::Iso8859_2:
        return "ISO-8859-2";
    case CodePage::Windows1251:
        return "WINDOWS-1251";
    default:
        return "WINDOWS-1252";
    }
}

// The tag the engine's reader maps to the page (the western voices read
// Windows-1252, which the reader names as Latin 1: neither is converted).
const char* Tag(CodePage page) {
    switch (page) {
    case CodePage::Iso8859_2:
        return "iso8859-2";
    case CodePage::Windows1251:
        return "cp1251";
    default:
        return "iso8859-1";
    }
}

std::string AtLine(int line, const std::string& why) {
    return "line " + std::to_string(line) + ": " + why;
}

// Why an abbreviation can never be found or is misread, or empty.
std::string AbbreviationFault(const std::string& a) {
    // The text must not be empty, since front() and back() are read below; ReadList passes the
    // first word of a trimmed line, which has at least one character.
    if (a.size() > kAbbreviationMax) return "abbreviation longer than a word";
    if (a.find("//") != std::string::npos) return "abbreviation cut as a comment";
    if (a.rfind("***", 0) == 0) return "abbreviation read as the end of the list";
    if (IsSeparator(a.front())) return "abbreviation starting with a separator";
    // One final period is allowed when the character before it is no separator: "Sr." passes,
    // "a.." and "c/" are refused.
    if (IsSeparator(a.back()) && (a.back() != '.' || a.size() < 2 || IsSeparator(a[a.size() - 2])))
        return "abbreviation ending with a separator other than one period";
    return {};
}

} // namespace

// An unknown name leaves page as it was, so the caller must test the result before using it.
bool CodePageByName(std::string_view name, CodePage& page) {
    if (name == "cp1252") page = CodePage::Windows1252;
    else if (name == "iso8859-2") page = CodePage::Iso8859_2;
    else if (name == "cp1251") page = CodePage::Windows1251;
    else return false;
    return true;
}

// Stops at the first fault, with the entries before it still in the vector; a caller uses them
// only when the result is true.
bool ReadList(std::string_view text, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    std::set<std::string> seen;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        // For a last line without a newline this goes one past the end of the text, which ends the
        // loop.
        at = end + 1;
        // Skipped lines count too, so the number in an error is the one an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t b = 0;
        while (b < line.size() && IsBlankTab(line[b]))
            ++b;
        size_t e = line.size();
        while (e > b && IsBlankTab(line[e - 1]))
            --e;
        line = line.substr(b, e - b);
        if (line.empty() || line[0] == '#') continue;
        // Read as unsigned char because the bytes of a non-ASCII UTF-8 character would be negative
        // in a signed char and pass for control characters. A tab is let through here since it may
        // part the two fields.
        for (unsigned char c : line)
            if (c < 0x20 && c != '\t') {
                error = AtLine(number, "control character");
                return false;
            }
        size_t cut = 0;
        while (cut < line.size() && !IsBlankTab(line[cut]))
            ++cut;
        Entry entry;
        entry.line = number;
        entry.abbreviation = line.substr(0, cut);
        while (cut < line.size() && IsBlankTab(line[cut]))
            ++cut;
        entry.expansion = line.substr(cut);
        if (entry.expansion.empty()) {
            error = AtLine(number, "no expansion for " + entry.abbreviation);
            return false;
        }
        if (entry.expansion.find('\t') != std::string::npos) {
            error = AtLine(number, "tab inside the expansion");
            return false;
        }
        if (entry.expansion.find("//") != std::string::npos) {
            error = AtLine(number, "expansion cut as a comment");
            return false;
        }
        // back() is valid here because an empty expansion has already been refused.
        if (entry.expansion.back() == '\\') {
            error = AtLine(number, "final backslash (it joins the next line)");
            return false;
        }
        if (const std::string why = AbbreviationFault(entry.abbreviation); !why.empty()) {
            error = AtLine(number, why + ": " + entry.abbreviation);
            return false;
        }
        // Compared byte for byte, so "Sr." and "sr." are two different abbreviations.
        if (!seen.insert(entry.abbreviation).second) {
            error = AtLine(number, "abbreviation listed twice: " + entry.abbreviation);
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ToCodePage(std::string_view utf8, CodePage page, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(IconvName(page), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv takes a pointer to non-const characters and moves it forward, hence a copy of the
    // input.
    std::string in(utf8);
    char* inp = in.data();
    size_t inLeft = in.size();
    // An 8-bit page never takes more bytes than UTF-8.
    out.resize(in.size());
    char* outp = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    // iconv gives -1 for a malformed or cut-off sequence and for a character it cannot convert;
    // the partial output is dropped so that the caller never sees half a text.
    if (r == static_cast<size_t>(-1) || inLeft != 0) {
        out.clear();
        return false;
    }
    // outLeft is the unused room: "doña" is 5 bytes in UTF-8 and 4 in Windows-1252, so one byte is
    // cut off.
    out.resize(out.size() - outLeft);
    return true;
}

bool WriteFile(const std::vector<Entry>& entries, CodePage page, std::string_view title,
               std::string& bytes, std::string& error) {
    std::string head;
    // A newline in the title would end its comment line early, and the rest would stand in the
    // file as an entry.
    if (!ToCodePage(title, page, head) || head.find('\n') != std::string::npos) {
        error = "title not in the code page";
        return false;
    }
    bytes = std::string("// ") + Tag(page) + "\n// " + head + "\n";
    // Entries are written in the order of the list, without sorting. On a fault bytes already
    // holds the lines before it, so it is only usable when the result is true.
    for (const Entry& e : entries) {
        std::string a, x;
        if (!ToCodePage(e.abbreviation, page, a) || !ToCodePage(e.expansion, page, x)) {
            error = AtLine(e.line, "not UTF-8, or a character outside the code page");
            return false;
        }
        // The lengths are those after conversion, and the 1 is the tab: beside a one-letter
        // abbreviation an expansion may have 998 bytes.
        if (a.size() + 1 + x.size() > kLineMax) {
            error = AtLine(e.line, "entry longer than a line");
            return false;
        }
        bytes += a + "\t" + x + "\n";
    }
    bytes += "***\n";
    return true;
}

std::string ListTitle(std::string_view name) {
    return "Abbreviations of the voices, written by make-abbreviations from " + std::string(name);
}

bool MakeFile(std::string_view description, CodePage page, std::string_view title,
              std::string& bytes, std::string& error) {
    std::vector<Entry> entries;
    // The writer runs only on a list read without a fault, so error comes from whichever step
    // failed first.
    return ReadList(description, entries, error) && WriteFile(entries, page, title, bytes, error);
}

} // namespace abbreviations
