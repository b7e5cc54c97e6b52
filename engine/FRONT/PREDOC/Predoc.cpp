// The document pre-processing task (see Predoc.h): its private data, the
// block reader, the word and sentence cutting, paragraph marks, sentence
// release, and the handling of upstream items and of the items made from
// control sequences.
#include "Predoc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "APPL/CHAN/Channels.h"
#include "APPL/CPAGE/CodePage.h"
#include "APPL/VOX/Voice.h"
#include "ControlSequence.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "FRONT/PREDOC/SYC_PPD"

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kPlainFill = 2001; // buffer size up to which blocks are appended
constexpr size_t kProsoFill = 2051; // the same while a "\proso" sequence is open

// These sub-kinds sit in the high 16 bits of a SYC_SGM value. Their order matters: HandleItem ends
// the segment for every sub-kind from SGM_PRG (56) upward, so a new mark must be numbered on the
// right side of that bound.
constexpr int SGM_SPELL_BEGIN = 24, SGM_SPELL_END = 25, SGM_EMPH_BEGIN = 32, SGM_EMPH_END = 33,
              SGM_REPEAT = 50, SGM_PRG = 56, SGM_CHP = 68;

// Shared by every task of the process. PredocGlobalInit sets it, and PredocInit, Reset and
// PutDiacrAndAlpha read it, so the global initialisation has to come before the first task is
// opened.
bool gKeepDiacritics = true;

using Converter = int (*)(char*);

// One per task, kept in the task's private block. It holds std::string members, so PredocInit
// constructs it in place and PredocClose has to run its destructor before the block is freed.
struct PredocState {
    SykTask* task = nullptr;
    int defaultVoice = 0;
    // The code page follows this voice. The cutting limits, the silence code and the language of
    // phonetic input follow defaultVoice, so a voice change in mid-text leaves those as they were.
    int currentVoice = 0;
    int inputCodePage = sonaro::CP_ISO8859_1;
    Converter convert = nullptr; // null: the text is already in the internal code page
    bool strip = false;
    // True while a "\proso" sequence has been opened and its closing brace has not arrived.
    // ReadBlock then only collects text, because cutting or releasing it would break the sequence
    // apart.
    bool proso = false;
    // Bytes of the current text item not yet read from the input. While it is above zero,
    // PredocExec reads another block instead of fetching the next item.
    int pending = 0;
    char coding = 'i';
    uint8_t bookmark = 1;
    int bookmarkBytesLeft = 0; // bytes of a bookmark still to come in the next block
    char silenceCode[4] = "# ";
    size_t wordLimit = 25;
    size_t readLimit = 25; // the word limit for words of text (ReadableWordOf)
    size_t sentenceLimit = 500;
    std::string buffer;
    // Text that did not fit in the buffer. ReadBlock moves it back to the end of the buffer once a
    // pass has released what it could.
    std::string side;
    // Empty lines seen since the last line of text. The first makes a paragraph mark, the second a
    // chapter mark, further ones nothing; starting at 2 keeps empty lines ahead of the first text
    // from making marks.
    int blankLines = 2;
    int paragraphs = 0, chapters = 0, spelled = 0, emphasised = 0, repeated = 0;
    int language[MAX_SYC_VOX] = {};
    // Set by CutSentences when it had to cut, and consumed by PutPieceMark after the text has gone
    // out.
    bool severalPieces = false;
};

PredocState* State(SykTask* t) {
    return static_cast<PredocState*>(SycGetPrivateData(t));
}

// A voice number out of range gives language 0, which takes the default branch of the switches on
// language.
int LanguageOf(const PredocState& s, int voice) {
    return (voice >= 0 && voice < MAX_SYC_VOX) ? s.language[voice] : 0;
}

// The longest word each language's own scanners read whole (measured on
// long words through each voice): a longer piece lost its letters past
// that, so a 5,000-letter word kept a fifth of them. Control sequences keep
// the word limit.
size_t ReadableWordOf(int lang, size_t wordLimit) {
    size_t readable = wordLimit;
    switch (lang) {
    case SYC_LANG_FRENCH:
        readable = 25;
        break;
    case SYC_LANG_ENGLISH:
        readable = 32;
        break;
    case SYC_LANG_ITALIAN:
        readable = 36;
        break;
    case SYC_LANG_RUSSIAN:
        readable = 38;
        break;
    case SYC_LANG_BRAZILIAN:
    case SYC_LANG_POLISH:
        readable = 48;
        break;
    case SYC_LANG_SPANISH:
        readable = 56;
        break;
    case SYC_LANG_GERMAN:
        readable = 128;
        break;
    default:
        break;
    }
    // The result is never above wordLimit. CutWords subtracts one from the other as unsigned
    // numbers and relies on this.
    return readable < wordLimit ? readable : wordLimit;
}

// Works from the default voice, so PredocInit must have chosen that voice and filled the language
// table first.
void SetLanguageSettings(PredocState& s) {
    const int lang = LanguageOf(s, s.defaultVoice);
    switch (lang) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 9:
    case 11:
    case 12:
        std::strcpy(s.silenceCode, "# "), s.wordLimit = 256, s.sentenceLimit = 1024;
        break;
    case 2:
        std::strcpy(s.silenceCode, ": "), s.wordLimit = 256, s.sentenceLimit = 1024;
        break;
    case 10:
        std::strcpy(s.silenceCode, "##"), s.wordLimit = 256, s.sentenceLimit = 2000;
        break;
    case 13:
        std::strcpy(s.silenceCode, "# "), s.wordLimit = 256, s.sentenceLimit = 500;
        break;
    default:
        std::strcpy(s.silenceCode, "# "), s.wordLimit = 25, s.sentenceLimit = 500;
        break;
    }
    // Has to come after the switch, which sets the word limit that caps this one.
    s.readLimit = ReadableWordOf(lang, s.wordLimit);
}

// The conversion from the input code page to the language's internal one.
Converter ConverterFor(int lang, int cp) {
    using namespace sonaro;
    switch (lang) {
    case 9:
        return (cp == CP_WIN1251 || cp == CP_NONE) ? nullptr : Convert866To1251;
    case 11:
        return cp == CP_WIN1250 ? Convert1250To88592 : nullptr;
    case 12:
        // Language 12 gets a converter even for CP_NONE; in the other branches CP_NONE means that
        // the text is left as it is.
        if (cp == CP_WIN1256 || cp == CP_NONE) return Convert1256ToLatin;
        if (cp == CP_ISO8859_6) return Convert88596ToLatin;
        return nullptr;
    default:
        return (cp == CP_ISO8859_1 || cp == CP_NONE) ? nullptr : ConvertDosToAnsi;
    }
}

// Derives the page from the current voice's language and the letter of the -c option. SwitchVoice
// calls it, so a page chosen by a SYC_ALPHA item lasts only until the next voice change. The page
// and its converter must change together.
void RecomputeCodePage(PredocState& s) {
    const int lang = LanguageOf(s, s.currentVoice);
    const char c = s.coding;
    switch (lang) {
    case 11:
        s.inputCodePage = c == 'd' ? 18 : 14;
        break;
    case 12:
        s.inputCodePage = c == 'a' ? 15 : 16;
        break;
    case 9:
        s.inputCodePage = c == 'd' ? 12 : 13;
        break;
    default:
        s.inputCodePage = c == 'd' ? 0 : 11;
        break;
    }
    s.convert = ConverterFor(lang, s.inputCodePage);
}

int PutInline(SykTask* t, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    return SycPut(t, &it);
}

// Packs the sub-kind above a 16-bit number: sub-kind 56 with number 3 gives 0x00380003. Higher
// bits of the number are cut off so that they cannot spill into the sub-kind.
void PutMark(SykTask* t, int subKind, int number) {
    PutInline(t, SYC_SGM,
              (static_cast<uint32_t>(subKind) << 16) | (static_cast<uint32_t>(number) & 0xFFFFu));
}

// ---- sending text ----

void PutLine(PredocState& s, std::string line) {
    if (line.empty()) return;
    // Conversion comes before stripping, since the strip table is meant for the converted
    // characters. The converter works in place and may shorten the line, so the length is taken
    // again from the terminating zero.
    if (s.convert != nullptr) {
        s.convert(line.data());
        line.resize(std::strlen(line.c_str()));
    }
    if (s.strip) {
        // Compacts the line in place. The write index k never passes the character being read, so
        // nothing is overwritten before it has been looked at.
        size_t k = 0;
        for (unsigned char c : line) {
            const unsigned char r = PredocStripChar(c);
            if (r != 0) line[k++] = static_cast<char>(r);
        }
        line.resize(k);
    }
    // Conversion or stripping can remove every character, and an empty line must not become a text
    // item.
    if (line.empty()) return;
    SycItem it;
    it.kind = SYC_TXT;
    it.length = static_cast<int16_t>(line.size());
    it.data = reinterpret_cast<uint8_t*>(line.data());
    SycPut(s.task, &it);
}

// Plain text goes out line by line, each line with its line feed.
void PutPlainText(PredocState& s, const char* p, size_t n) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        if (p[i] == '\n') {
            PutLine(s, std::string(p + start, i + 1 - start));
            start = i + 1;
        }
    // A last stretch without a line feed goes out as it is; none is added.
    if (start < n) PutLine(s, std::string(p + start, n - start));
}

// Declared early because SendText and HandleItem reach each other: a control sequence becomes an
// item, and a flush item releases text. fromText tells whether the payload lies in the text being
// sent or belongs to the input stream, where it may have to be fetched and released.
void HandleItem(PredocState& s, SycItem& it, bool fromText);

// Sends a stretch of text: bookmarks and control sequences become items.
void SendText(PredocState& s, std::string text) {
    const size_t n = text.size();
    // The stretch from run to i is plain text not yet sent. It must go out before any item found
    // at i, so that text and items keep their order.
    size_t i = 0, run = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A bookmark needs its four bytes after it. If the stretch ends sooner, the byte is left
        // as ordinary text.
        if (c == s.bookmark && i + 4 < n) {
            PutPlainText(s, text.data() + run, i - run);
            // The four bytes are joined lowest first: 1, 2, 0, 0 gives 0x0201, that is 513.
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k)
                v |= static_cast<uint32_t>(static_cast<uint8_t>(text[i + 1 + k])) << (8 * k);
            PutInline(s.task, SYC_NOTIF, v);
            i += 5;
            run = i;
            continue;
        }
        if (c == '\\') {
            SycItem it;
            char* next = ParseControlSequence(text.data() + i, &it, static_cast<int>(n - i));
            const size_t at = static_cast<size_t>(next - text.data());
            // A null item with a result just past the backslash means no sequence, and the
            // backslash stays text. A null item with a result further on is a sequence whose
            // argument was rejected: it is skipped and yields no item.
            if (it.kind != SYC_NULL || at > i + 1) {
                PutPlainText(s, text.data() + run, i - run);
                if (it.kind != SYC_NULL) HandleItem(s, it, true);
                i = at;
                run = i;
                continue;
            }
        }
        ++i;
    }
    PutPlainText(s, text.data() + run, n - run);
}

// ---- cutting and release ----

bool IsWordDelimiter(char c) {
    return c == ' ' || c == ',' || c == '.' || c == ';' || c == '!' || c == '?' || c == '\t' ||
           c == '\r' || c == '\n';
}
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// compare() throws when the position is beyond the string's end, so callers check the position
// first. A string too short for the word simply does not match.
bool StartsWith(const std::string& s, size_t at, const char* w) {
    return s.compare(at, std::strlen(w), w) == 0;
}

bool IsFigure(char c) {
    return c >= '0' && c <= '9';
}

// A run of figures longer than any language reads as one number (an
// account, card or telephone number) is read in groups, as a person reads
// one out: threes, the last four as two pairs when one figure would be
// left alone, a zero that leads a group by itself. Each language read such
// a run up to a bound of its own (39 figures, 16, a 1,023-character
// reading) and dropped the rest.
constexpr size_t kLongestNumber = 15;

// For example, the 16 figures 1234567890123456 become "123, 456, 789, 0, 12, 34, 56": the group
// 012 gives its zero apart, and the last four figures make two pairs. A 17-figure run is five
// threes and one pair. The run must have at least four figures, or the subtraction of 4 could
// wrap; the caller passes 16 or more.
std::string FigureGroups(const std::string& run) {
    std::string out;
    auto group = [&out](const std::string& g) {
        // Stops before the last figure, so a group of zeros still ends with one: "000" gives "0,
        // 0, 0".
        size_t z = 0;
        for (; z + 1 < g.size() && g[z] == '0'; ++z)
            out += (out.empty() ? "0" : ", 0");
        out += (out.empty() ? "" : ", ") + g.substr(z);
    };
    const size_t n = run.size();
    const size_t threes = n % 3 == 1 ? n - 4 : n - n % 3;
    for (size_t k = 0; k < threes; k += 3)
        group(run.substr(k, 3));
    if (n % 3 == 1) {
        group(run.substr(n - 4, 2));
        group(run.substr(n - 2, 2));
    } else if (n % 3 == 2) {
        group(run.substr(n - 2, 2));
    }
    return out;
}

// Groups the long runs of figures of the word at [start, end); returns the
// word's new end.
size_t GroupLongNumbers(std::string& b, size_t start, size_t end) {
    for (size_t i = start; i < end;) {
        if (!IsFigure(b[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < end && IsFigure(b[j]))
            ++j;
        // Fifteen figures stay as they are; sixteen are grouped.
        if (j - i > kLongestNumber) {
            SycUserReport("read numbers of more than %zu figures in groups", kLongestNumber);
            const std::string grouped = FigureGroups(b.substr(i, j - i));
            b.replace(i, j - i, grouped);
            // Grouping adds separators, so the word's end moves right: the 16 figures above take
            // 28 characters, 12 more. Scanning resumes after the inserted text, which is not
            // examined again.
            end += grouped.size() - (j - i);
            j = i + grouped.size();
        }
        i = j;
    }
    return end;
}

// Works in place on the whole buffer, including text left over from earlier blocks. Pieces already
// cut are within the limit, so another pass leaves them alone.
void CutWords(PredocState& s) {
    std::string& b = s.buffer;
    size_t i = 0;
    while (i < b.size()) {
        if (IsWordDelimiter(b[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < b.size() && !IsWordDelimiter(b[i]))
            ++i;
        size_t limit = s.readLimit;
        size_t head = start;
        // A bookmark and its four bytes in front of a word do not count towards its length: a
        // limit of 25 becomes 30. head may then lie past the end of the buffer, hence the bounds
        // checks that follow.
        if (static_cast<unsigned char>(b[start]) == s.bookmark) head = start + 5, limit += 5;
        // The argument is a file name, and a space put into it would name another file.
        if (head < b.size() && StartsWith(b, head, "\\audio")) continue;
        if (head < b.size() && StartsWith(b, head, "\\phone")) limit = head == start ? 256 : 261;
        else if (head < b.size() && b[head] == '\\') {
            // The sequences in front of a word ("\alpha{cp1252}" before a
            // client's text) keep the word limit; the word after them is
            // cut as any other.
            size_t after = head;
            // Steps over each sequence whose closing brace lies inside this word. With
            // "\alpha{cp1252}Hello", after moves from 0 to 14, the H. A brace missing or beyond
            // the word's end stops the walk.
            while (after < i && b[after] == '\\') {
                const size_t close = b.find('}', after);
                if (close == std::string::npos || close >= i) break;
                after = close + 1;
            }
            // Real text follows the sequences, so it is measured from its own first character with
            // the reading limit.
            if (after > head && after < i && b[after] != '\\') {
                start = head = after;
                limit = s.readLimit;
            } else {
                // The word consists of sequences only, or of one that does not close within it.
                // This raises the reading limit to the full word limit and keeps the five
                // characters allowed for a bookmark.
                limit += s.wordLimit - s.readLimit;
            }
        }
        if (head < b.size() && b[head] != '\\') {
            // The groups are words of their own: the word ends at the first.
            const size_t end = GroupLongNumbers(b, head, i);
            // Grouping lengthens the word, so a changed end means that figures were grouped. i
            // goes back to the end of the first group, and the loop then meets the other groups as
            // separate words.
            if (end != i) {
                i = head;
                while (i < b.size() && !IsWordDelimiter(b[i]))
                    ++i;
            }
        }
        // The remainder is examined as a new word: with a limit of 25, a word of 60 characters
        // becomes pieces of 25, 25 and 10.
        if (i - start > limit) {
            b.insert(start + limit, 1, ' ');
            SYC_WHERE(s.task);
            SycMessage(SYC_ATTENTION, "PREDOC: mot trop long, decoupe du mot.\n");
            // A control sequence is cut at its own limit; its text is cut
            // again once the sequence is read.
            if (b[head] != '\\')
                SycUserReport("cut words longer than %zu characters into pieces", limit);
            i = start + limit + 1;
        }
    }
}

// A sentence end at i: ".;!?" followed by white space or the end, a period
// after a figure excepted.
bool SentenceEndAt(const std::string& b, size_t i, bool atEndToo) {
    const char c = b[i];
    if (c != '.' && c != ';' && c != '!' && c != '?') return false;
    if (c == '.' && i > 0 && std::isdigit(static_cast<unsigned char>(b[i - 1]))) return false;
    // At the end of the buffer the next character is not known yet. CutSentences accepts this as
    // an end for measuring; ReleaseSentences does not, because the next block may continue the
    // word.
    if (i + 1 == b.size()) return atEndToo;
    return IsWhite(b[i + 1]);
}

// True at a line feed directly followed by another line's end, written either as a line feed alone
// or as a carriage return and line feed.
bool EmptyLineAt(const std::string& b, size_t i) {
    if (b[i] != '\n') return false;
    if (i + 1 < b.size() && b[i + 1] == '\n') return true;
    return i + 2 < b.size() && b[i + 1] == '\r' && b[i + 2] == '\n';
}

void CutSentences(PredocState& s) {
    std::string& b = s.buffer;
    s.severalPieces = false;
    size_t start = 0, i = 0;
    // i goes one past the last character so that the final stretch is measured too. The test for
    // the buffer's end comes first, which keeps the other two from being called there.
    while (i <= b.size()) {
        const bool end = i == b.size() || SentenceEndAt(b, i, true) || EmptyLineAt(b, i);
        if (!end) {
            ++i;
            continue;
        }
        if (i - start > s.sentenceLimit) {
            const size_t limitAt = start + s.sentenceLimit;
            // Looks for the last blank at or before the limit. It must lie after the start of the
            // sentence, or the piece in front of the cut would hold nothing.
            size_t blank = b.rfind(' ', limitAt);
            size_t cut;
            if (blank != std::string::npos && blank > start) {
                // The period goes in front of the existing blank: "aaa bbb" cut at its blank
                // becomes "aaa . bbb". White space then follows the period, which is what
                // SentenceEndAt asks for, so ReleaseSentences can send the piece.
                b.insert(blank, " .");
                cut = blank + 2;
            } else {
                // Without a usable blank the cut falls at the limit itself, and the insertion
                // brings its own trailing space for the same reason.
                b.insert(limitAt, " . ");
                cut = limitAt + 2;
            }
            SYC_WHERE(s.task);
            SycMessage(SYC_ATTENTION, "PREDOC: phrase trop longue, decoupe de la phrase.\n");
            SycUserReport("cut sentences longer than %zu characters", s.sentenceLimit);
            s.severalPieces = true;
            // The remainder is measured from just after the cut and is cut again if it is still
            // too long.
            start = cut + 1;
            i = start;
            continue;
        }
        start = i + 1;
        i = start;
    }
}

// Looks at complete lines only; a last line without its line feed stays in the buffer. Text is
// sent from here only when an empty line is met, so that the mark comes right after the text it
// closes.
void Paragraphs(PredocState& s) {
    std::string& b = s.buffer;
    size_t lineStart = 0;
    while (lineStart < b.size()) {
        const size_t lf = b.find('\n', lineStart);
        if (lf == std::string::npos) break;
        const size_t len = lf - lineStart;
        const bool empty = len == 0 || (len == 1 && b[lineStart] == '\r');
        if (!empty) {
            s.blankLines = 0;
            lineStart = lf + 1;
            continue;
        }
        std::string before = b.substr(0, lineStart);
        // Removes the text and the empty line together, so the search starts again at position 0.
        b.erase(0, lf + 1);
        lineStart = 0;
        if (!before.empty()) SendText(s, before);
        // For "a", a line feed and two empty lines, the first empty line gives a paragraph mark
        // and the second a chapter mark. Each ends the segment.
        if (s.blankLines == 0) {
            PutMark(s.task, SGM_PRG, ++s.paragraphs);
            SykSegmentEnd(s.task);
        } else if (s.blankLines == 1) {
            PutMark(s.task, SGM_CHP, ++s.chapters);
            SykSegmentEnd(s.task);
        }
        // Stops counting at 0x7FFF, so a long run of empty lines can neither overflow the count
        // nor bring it back to 0 or 1.
        if (s.blankLines < 0x7FFF) ++s.blankLines;
    }
}

// Searches backwards for the last sentence end and sends everything up to it in one stretch. An
// unfinished sentence stays in the buffer for the next block.
void ReleaseSentences(PredocState& s) {
    std::string& b = s.buffer;
    size_t end = std::string::npos;
    for (size_t i = b.size(); i-- > 0;)
        if (SentenceEndAt(b, i, false)) {
            end = i + 1;
            break;
        }
    if (end == std::string::npos) return;
    // Takes the line end along with the sentence. Left behind, it would stand at the front of the
    // buffer and Paragraphs would take it for an empty line.
    if (end + 1 < b.size() && b[end] == '\r' && b[end + 1] == '\n')
        end += 2;
    else if (end < b.size() && (b[end] == '\r' || b[end] == '\n'))
        end += 1;
    std::string out = b.substr(0, end);
    b.erase(0, end);
    SendText(s, out);
}

void PutPieceMark(PredocState& s) {
    if (!s.severalPieces) return;
    int zero = 0;
    SycPutSgm(s.task, &zero);
    s.severalPieces = false;
}

// Only the last "\proso" counts. ReadBlock passes the buffer joined with the new block, so a name
// split between two blocks is still found.
bool ProsoOpen(const std::string& b) {
    const size_t p = b.rfind("\\proso");
    return p != std::string::npos && b.find('}', p) == std::string::npos;
}

// Empties the buffer at a flush, a SYC_NIP or the end, when no further text can complete what is
// waiting.
void ReleaseAll(PredocState& s) {
    if (s.proso) {
        // An unfinished "\proso" gets its closing brace in place of the last line feed or, if
        // there is none, of the last character, so that the parser finds the end of the argument.
        if (s.buffer.find('}') == std::string::npos && !s.buffer.empty()) {
            const size_t lf = s.buffer.rfind('\n');
            s.buffer[lf != std::string::npos ? lf : s.buffer.size() - 1] = '}';
        }
        std::string all;
        all.swap(s.buffer);
        s.proso = false;
        SendText(s, all);
    } else {
        Paragraphs(s);
        ReleaseSentences(s);
        PutPieceMark(s);
        // What is left has no sentence end but is sent all the same. It leaves the buffer first,
        // since HandleItem, reached through SendText, can release the buffer itself.
        std::string rest;
        rest.swap(s.buffer);
        if (!rest.empty()) SendText(s, rest);
    }
    s.buffer.clear();
    s.side.clear();
}

// Appends a block while a "\proso" sequence is open, sending what is before
// a line feed when the buffer would overflow.
void AppendProso(PredocState& s, const std::string& block) {
    if (s.buffer.size() + block.size() <= kProsoFill) {
        s.buffer += block;
        return;
    }
    const size_t room = kProsoFill - s.buffer.size();
    std::string head, rest;
    // Searches only the part of the block that still fits.
    const size_t lf = block.rfind('\n', room == 0 ? 0 : room - 1);
    if (room > 0 && lf != std::string::npos) {
        head = s.buffer + block.substr(0, lf + 1);
        rest = block.substr(lf + 1);
    } else if (const size_t blf = s.buffer.rfind('\n'); blf != std::string::npos) {
        head = s.buffer.substr(0, blf + 1);
        rest = s.buffer.substr(blf + 1) + block;
    } else {
        // With no line feed in either place, the text is cut exactly where the buffer is full.
        head = s.buffer + block.substr(0, room);
        rest = block.substr(room);
    }
    // More opening than closing braces means that the cut falls inside the sequence. The head is
    // then closed with a brace and the remainder starts with a fresh "\proso{", so each part can
    // be parsed alone.
    long depth = 0;
    for (char c : head)
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    bool closed = false;
    if (depth > 0) {
        if (!head.empty() && head.back() == '\n')
            head.back() = '}';
        else
            head += '}';
        closed = true;
    }
    s.buffer.clear();
    SendText(s, head);
    s.buffer = (closed ? "\\proso{" : "") + rest;
    if (s.buffer.size() > kProsoFill) s.buffer.resize(kProsoFill);
    // The remainder may already hold the closing brace. ReadBlock tests the flag again after this
    // call and goes on to cut and release if it is false.
    s.proso = ProsoOpen(s.buffer);
}

void ReadBlock(PredocState& s) {
    uint8_t raw[kBlock];
    const int want = s.pending < static_cast<int>(kBlock) ? s.pending : static_cast<int>(kBlock);
    const int n = SycRead(s.task, raw, want);
    // Clearing pending makes PredocExec go on to the next item instead of reading again. A read
    // error also discards the buffered text.
    if (n <= 0) {
        s.pending = 0;
        if (n < 0) {
            s.buffer.clear();
            SYC_WHERE(s.task);
            SycMessage(SYC_INTERVENTION, "PREDOC: erreur sur SycRead.\n");
        }
        return;
    }
    // Counts what was really read, which may be less than was asked for.
    s.pending -= n;
    // Control bytes 0, 3, 4 and 5 go, except inside a bookmark's four bytes.
    std::string block;
    block.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t c = raw[i];
        // The count is kept in the state because a bookmark can be split between blocks. Its bytes
        // are copied unfiltered: they are a number, and zeros in it matter.
        if (s.bookmarkBytesLeft > 0) {
            --s.bookmarkBytesLeft;
            block += static_cast<char>(c);
            continue;
        }
        if (c == s.bookmark) s.bookmarkBytesLeft = 4;
        if (c == 0 || c == 3 || c == 4 || c == 5) continue;
        block += static_cast<char>(c);
    }
    if (!s.proso) s.proso = ProsoOpen(s.buffer + block);
    if (s.proso) {
        AppendProso(s, block);
        if (s.proso) return; // nothing more until the sequence closes or the segment ends
    } else if (s.buffer.size() + block.size() <= kPlainFill) {
        s.buffer += block;
    } else {
        // Text kept from the last pass may already exceed the fill limit, and the unsigned
        // subtraction would then wrap.
        const size_t room = kPlainFill > s.buffer.size() ? kPlainFill - s.buffer.size() : 0;
        s.buffer += block.substr(0, room);
        s.side += block.substr(room);
    }
    // The order matters. Words are cut first because the inserted characters lengthen sentences.
    // Paragraphs precedes the release of sentences, which would otherwise send text across an
    // empty line before its mark was made.
    CutWords(s);
    CutSentences(s);
    Paragraphs(s);
    ReleaseSentences(s);
    PutPieceMark(s);
    // The blank-line count carries over to the next block: empty lines cut
    // across two pieces of text still give one paragraph and one chapter.
    s.buffer += s.side;
    s.side.clear();
}

// ---- items ----

void PutDiacrAndAlpha(PredocState& s) {
    PutInline(s.task, SYC_DIACR, gKeepDiacritics ? 1 : 0);
    PutInline(s.task, SYC_ALPHA, 0);
}

// The voice must be stored before RecomputeCodePage, which looks up its language.
void SwitchVoice(PredocState& s, int voice) {
    s.currentVoice = voice;
    PutDiacrAndAlpha(s);
    RecomputeCodePage(s);
}

// Puts an item whose payload may still wait in the input stream.
void PassOn(PredocState& s, SycItem& it, bool fromText) {
    // A stream item can announce a length while its data is still unread; SycKeep has to fetch it
    // before the item is put. If that fails, the item is not sent on.
    if (!fromText && it.length != 0 && it.data == nullptr && SycKeep(s.task, &it) < 0) return;
    SycPut(s.task, &it);
}

void Drop(PredocState& s, SycItem& it, bool fromText) {
    if (!fromText) SycRelease(s.task, &it);
}

void HandleItem(PredocState& s, SycItem& it, bool fromText) {
    SykTask* t = s.task;
    switch (it.kind) {
    case SYC_NULL:
        SykNullSeen(t);
        return;
    // An upstream setting is swallowed; this task puts its own SYC_DIACR items.
    case SYC_DIACR:
        Drop(s, it, fromText);
        return;
    // Consumed here and not passed on, because the conversion is done in PutLine. Text still in
    // the buffer is converted with the new page too, since conversion happens on sending.
    case SYC_ALPHA:
        s.inputCodePage = static_cast<int>(it.value);
        s.convert = ConverterFor(LanguageOf(s, s.currentVoice), s.inputCodePage);
        Drop(s, it, fromText);
        return;
    case SYC_VOX_NAME: {
        char name[64] = {};
        if (it.length != 0) {
            if (!fromText && it.data == nullptr && SycKeep(t, &it) < 0) return;
            // The length may be negative, and its absolute value is the byte count. The name is
            // the first run of characters without white space or a zero byte, cut at 62 so that
            // the array stays terminated.
            const int len = it.length < 0 ? -it.length : it.length;
            int i = 0;
            while (i < len && std::isspace(it.data[i]))
                ++i;
            int k = 0;
            while (i < len && k < 62 && it.data[i] != 0 && !std::isspace(it.data[i]))
                name[k++] = static_cast<char>(it.data[i++]);
            if (!fromText) SycRelease(t, &it);
        }
        const int index = VoiceFind(name);
        if (index < 0) {
            SYC_WHERE(t);
            SycMessage(SYC_ATTENTION, " erreur de voix sur SYC_VOX_NAME. item ignore.\n");
            return;
        }
        // The name is resolved to an index and handled as a SYC_VOX item. It counts as coming from
        // text because it has no stream payload to fetch or release.
        SycItem vox;
        vox.kind = SYC_VOX;
        vox.value = static_cast<uint32_t>(index);
        HandleItem(s, vox, true);
        return;
    }
    case SYC_VOX:
        // The voice item goes out before the settings that SwitchVoice puts, so they follow the
        // voice they belong to.
        PassOn(s, it, fromText);
        SwitchVoice(s, static_cast<int>(it.value));
        return;
    case SYC_PHO:
        if (fromText) {
            PutProsoItems(t, it.data, it.length, LanguageOf(s, s.defaultVoice), s.bookmark);
            // The sequence has been read whole, so ReadBlock may cut and release text again.
            s.proso = false;
        } else {
            PassOn(s, it, fromText);
        }
        return;
    case SYC_EXCEPT:
        if (fromText)
            PutPhoneItems(t, it.data, it.length, LanguageOf(s, s.defaultVoice));
        else
            PassOn(s, it, fromText);
        return;
    // Two silences go out ahead of the file item: a phone item carrying the default voice's
    // two-character silence code, then a SYC_SIL item.
    case SYC_SIG_FILE: {
        uint8_t pho[12] = {};
        pho[0] = 1;
        pho[2] = static_cast<uint8_t>(s.silenceCode[0]);
        pho[3] = static_cast<uint8_t>(s.silenceCode[1]);
        pho[8] = 50;
        SycItem p;
        p.kind = SYC_PHO;
        p.length = sizeof pho;
        p.data = pho;
        SycPut(t, &p);
        PutInline(t, SYC_SIL, 50);
        PassOn(s, it, fromText);
        return;
    }
    case SYC_SGM:
        if (it.length == 0) {
            const int sub = static_cast<int>(it.value >> 16);
            // A zero in the low half asks for a number from this task; a mark that already has one
            // keeps it.
            if ((it.value & 0xFFFFu) == 0) {
                int* counter = nullptr;
                bool begins = false;
                switch (sub) {
                case SGM_SPELL_BEGIN:
                    counter = &s.spelled, begins = true;
                    break;
                case SGM_SPELL_END:
                    counter = &s.spelled;
                    break;
                case SGM_EMPH_BEGIN:
                    counter = &s.emphasised, begins = true;
                    break;
                case SGM_EMPH_END:
                    counter = &s.emphasised;
                    break;
                case SGM_REPEAT:
                    counter = &s.repeated, begins = true;
                    break;
                default:
                    break;
                }
                if (counter != nullptr) {
                    // A begin mark takes the next number and an end mark repeats the current one,
                    // so the two match: the first spelling pair is 24 and 25, both with number 1.
                    // After 0x7FFF the count goes back to 1, not 0, which would read as
                    // unnumbered.
                    if (begins) *counter = *counter >= 0x7FFF ? 1 : *counter + 1;
                    it.value = (static_cast<uint32_t>(sub) << 16) | static_cast<uint32_t>(*counter);
                }
            }
            SycPut(t, &it);
            if (sub >= SGM_PRG) SykSegmentEnd(t);
            return;
        }
        PassOn(s, it, fromText);
        return;
    // Waiting text goes out before the item, and the segment ends after both; another order would
    // put the flush ahead of text that was sent earlier.
    case SYC_FLUSH:
    case SYC_NIP:
        ReleaseAll(s);
        PassOn(s, it, fromText);
        SykSegmentEnd(t);
        return;
    // Waiting text is sent before the task is told to exit; the item's value becomes the exit
    // status.
    case SYC_FIN:
        ReleaseAll(s);
        SykExit(t, static_cast<int>(it.value));
        return;
    case F_SYC_C_DECODE_SPE:
        SYC_WHERE(t);
        SycMessage(SYC_INTERVENTION, "item F_SYC_C_DECODE_SPE ignore.\n");
        Drop(s, it, fromText);
        return;
    case F_SYC_C_NONACC:
        // Stripping is applied in PutLine, so this also affects text already buffered but not yet
        // sent.
        s.strip = it.value != 0;
        Drop(s, it, fromText);
        // The same setting as everywhere else: SYC_DIACR 1 keeps diacritics.
        PutInline(t, SYC_DIACR, s.strip ? 0 : 1);
        return;
    default:
        PassOn(s, it, fromText);
        return;
    }
}

// Drops unread and unsent text and restarts the mark numbers. The bookmark byte is kept.
void Reset(PredocState& s, const int* voice) {
    s.paragraphs = s.chapters = s.spelled = s.emphasised = s.repeated = 0;
    s.blankLines = 2;
    s.strip = !gKeepDiacritics;
    // With a voice, this also puts the settings items and derives the code page afresh.
    // SYC_INT_CLEAR passes null, which leaves the voice and the code page as they are.
    if (voice != nullptr) SwitchVoice(s, *voice >= 0 ? *voice : s.defaultVoice);
    s.pending = 0;
    s.bookmarkBytesLeft = 0;
    s.proso = false;
    s.buffer.clear();
    s.side.clear();
}

// The euro sign and the degree sign stay: they are no accents, and the
// language's scanners read them (amounts in euros, «n°», degrees).
// clang-format off
constexpr unsigned char kStrip[128] = {
    0x80, 0,  ',', 'F', ',', '.', '+', '+', '^', 0,   'S', '<', 'E', 0,   0,   0,    // 80
    0,   0,   0,   '"', '"', '*', '-', '-', '~', 0,   's', '>', 'e', 0,   0,   'Y',  // 90
    0,   '!', '$', '$', 0,   '$', 0,   0,   0,   0,   'a', '"', 0,   '-', 0,   0,    // A0
    0xB0, 0,  '2', '3', 0,   'm', 0,   '*', ',', '1', '0', '"', 0,   0,   0,   '?',  // B0
    'A', 'A', 'A', 'A', 'A', 'A', 'E', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0
    'D', 'n', 'O', 'O', 'O', 'O', 'O', '*', 0,   'U', 'U', 'U', 'U', 'Y', 0,   'b',  // D0
    'a', 'a', 'a', 'a', 'a', 'a', 'e', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0
    0,   'n', 'o', 'o', 'o', 'o', 'o', '/', 0,   'u', 'u', 'u', 'u', 'y', 0,   'y',  // F0
};
// clang-format on

} // namespace

// A result of 0 tells PutLine to remove the character. Characters below 128 pass unchanged.
unsigned char PredocStripChar(unsigned char c) {
    return c < 128 ? c : kStrip[c - 128];
}

int PredocGlobalInit(const uint8_t*, int argc, char** argv, void*) {
    // Set again at each call, so an earlier initialisation with -p does not carry over.
    gKeepDiacritics = true;
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;)
        if (c == 'p') gKeepDiacritics = false;
    return 1;
}

// Nothing to release: PredocGlobalInit only sets a flag.
void PredocGlobalClose(int) {}

int PredocInit(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(t, sizeof(PredocState), 0);
    if (block == nullptr) return 0;
    // SycOpen gives plain storage, so the object is constructed in it before any member is used.
    PredocState& s = *new (block) PredocState;
    s.task = t;
    s.defaultVoice = VoiceDefault();
    bool found = false;
    for (int v = 0; v < VoiceCount() && v < MAX_SYC_VOX; ++v) {
        SycVoice rec;
        if (VoiceRecord(v, &rec)) s.language[v] = rec.language;
        // The first voice whose flag is 1 becomes the default; without one, VoiceDefault() stands.
        // A voice whose record cannot be read keeps language 0.
        if (!found && voiceFlags != nullptr && voiceFlags[v] == 1) s.defaultVoice = v, found = true;
    }
    s.currentVoice = s.defaultVoice;
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;) {
        if (c != 'c') continue;
        const char* v = index + 1 < argc && argv[index + 1] != nullptr ? argv[index + 1] : "";
        // Only the first letter counts, in either case, so "DOS" and "d" choose the same coding.
        const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(v[0])));
        if (k == 'd' || k == 'i' || k == 'a') {
            s.coding = k;
        } else {
            SYC_WHERE(t);
            SycMessage(
                SYC_INTERVENTION,
                "Erreur de parametre de codage pour %s ( -c { d[os] | i[so] | a[rabtex] }\t)\n",
                t->taskName);
            // The state already exists here, so it has to be destroyed and freed before the
            // failure is reported.
            PredocClose(t);
            return 0;
        }
    }
    // Must follow the option loop, which may change the coding letter, and come before the first
    // SYC_ALPHA item, which carries the resulting page.
    RecomputeCodePage(s);
    s.strip = !gKeepDiacritics;
    SetLanguageSettings(s);
    if (PutInline(t, SYC_DIACR, gKeepDiacritics ? 1 : 0) < 0 ||
        PutInline(t, SYC_ALPHA, static_cast<uint32_t>(s.inputCodePage)) < 0) {
        std::fprintf(
            stderr,
            "<%s, line %d> erreur d'ecriture d'item sur le stream de sortie a l'initialisation.\n",
            SYC_SOURCE, __LINE__);
        PredocClose(t);
        return 0;
    }
    return 1;
}

// SykGo decides each step. Text is read one block per turn, so control returns to SykGo between
// blocks, and the next item is fetched only when the current text is used up.
int PredocExec(SykTask* t) {
    PredocState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            if (s.pending > 0) {
                ReadBlock(s);
                break;
            }
            SycItem it = SycGet(t);
            // A text item is not handled as a whole: its byte count is taken from the task, and
            // ReadBlock fetches the bytes. A count of zero or less leaves nothing to read.
            if (it.kind == SYC_TXT) {
                s.pending = t->inPending > 0 ? t->inPending : 0;
                if (s.pending > 0) ReadBlock(s);
                break;
            }
            HandleItem(s, it, false);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            // The exit is requested but the loop is not left here; SYK_GO_LEAVE remains the one
            // way out.
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int PredocClose(SykTask* t) {
    // The strings must be destroyed while the block still exists. The test covers a task that has
    // no private data.
    if (PredocState* s = State(t)) s->~PredocState();
    return SycFreePrivateData(t);
}

int PredocInterrupt(SykTask* t, int kind, void* arg) {
    PredocState* s = State(t);
    if (s == nullptr) return 0;
    switch (kind) {
    case SYC_INT_PARAM: {
        const uint8_t* p = static_cast<const uint8_t*>(arg);
        // The first two bytes are the parameter number, low byte first. Number 14 sets the byte
        // that introduces a bookmark, for text read or sent from then on.
        if (p != nullptr && (p[0] | (p[1] << 8)) == 14) s->bookmark = p[2];
        return 0;
    }
    case SYC_INT_CLEAR:
        Reset(*s, nullptr);
        return 1;
    case SYC_INT_RESET: {
        const int* v = static_cast<const int*>(arg);
        // Without a voice, or with a negative one, the task goes back to its default voice.
        int voice = (v != nullptr && *v >= 0) ? *v : s->defaultVoice;
        Reset(*s, &voice);
        return 1;
    }
    default:
        return 0;
    }
}
