// The reporter (SycMessage, SycMessageWhere), the run-wide reporting state,
// and the messages the kernel sends to the master (SycRequest, SycAck) with
// their trace form. Called from every part of the engine on the synthesis
// thread. Invariant: with no trace file nothing is written and 0 returned.
#include "syk/SycMessage.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "syk/SykRun.h"
#include "syk/SykTask.h"

namespace {

// The single reporting state behind the functions of this unit: where trace text goes, who must
// close that file, and the levels other code consults before tracing. A null file turns SycMessage
// and SycMessageWhere into no-ops, while the user sink works independently of it.
struct Reporting {
    FILE* file = nullptr;
    bool owned = false; // the file was opened here and is closed here
    std::string processName;
    int level = 0;
    int masterLevel = 0;
    void (*userSink)(const char* text) = nullptr;
};

// A function-local static is built on first use, so reporting also works when called during the
// construction of other static objects.
Reporting& rep() {
    static Reporting r;
    return r;
}

// Level 1 has an empty prefix, which lets several calls build up one output line. Levels without a
// case, such as 7 and 8, get the general prefix.
const char* prefixOf(int level) {
    switch (level) {
    case 0:
        return "\nFONCTION\t";
    case 1:
        return "";
    case 2:
        return "\tATTENTION      \t";
    case 3:
        return "\tINTERVENTION   \t";
    case 4:
        return "\tPERTE DE CANAL \t";
    case 5:
        return "\tERREUR FATALE  \t";
    case 6:
        return "\tERREUR         \t";
    case 9:
        return "MESSAGE\t";
    default:
        return "SYC\t";
    }
}

} // namespace

// Returns the number of message characters, without the prefix.
int SycMessage(int level, const char* format, ...) {
    FILE* f = rep().file;
    if (f == nullptr) return 0;
    std::fputs(prefixOf(level), f);
    // The prefix is flushed before the arguments are formatted, so it is already in the file if a
    // bad argument stops the process in vsnprintf.
    std::fflush(f);
    char text[SYC_MESSAGE_MAX + 1];
    va_list ap;
    va_start(ap, format);
    // vsnprintf returns the length the full text would have had, which can exceed the buffer; the
    // count has to be cut before fwrite uses it.
    int n = std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    if (n > SYC_MESSAGE_MAX) n = SYC_MESSAGE_MAX; // cut, never overrun
    std::fwrite(text, 1, static_cast<size_t>(n), f);
    std::fflush(f);
    return n;
}

// Passing null removes the sink. SycResetReporting leaves it installed.
void SycSetUserReportSink(void (*sink)(const char* text)) {
    rep().userSink = sink;
}

// Formats once and sends the same text to both the trace and the sink. The sink is called even
// when there is no trace file.
void SycUserReport(const char* format, ...) {
    char text[SYC_MESSAGE_MAX + 1];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (n < 0) return;
    // The text goes through "%s" because it may contain percent signs that must not be interpreted
    // a second time.
    SycMessage(SYC_INTERVENTION, "%s\n", text);
    // The sink receives a pointer to a local buffer, so it must copy the text if it needs it after
    // returning.
    if (rep().userSink != nullptr) rep().userSink(text);
}

int SycMessageWhere(const SykTask* task, const char* source, int line) {
    FILE* f = rep().file;
    if (f == nullptr) return 0;
    int n = std::fprintf(f, "%-8s", rep().processName.c_str());
    if (task != nullptr)
        n += std::fprintf(f, "%10s:%s[%d][%d] ", task->taskName ? task->taskName : "",
                          SykSetName(task->set), task->channel, task->position);
    else
        n += std::fprintf(f, "%28s", "");
    // The line is ended just when a source is given; without one, the message that follows
    // continues on the same line.
    if (source != nullptr) n += std::fprintf(f, "<%s, line %d>\n", source, line);
    std::fflush(f);
    return n;
}

// The file is borrowed: it is flushed but not closed when it is replaced or when tracing ends.
// Null switches tracing off.
void SycSetTraceFile(FILE* file) {
    SycCloseTraceFile();
    rep().file = file;
    rep().owned = false;
}

FILE* SycTraceFile() {
    return rep().file;
}

// "-" selects stdout, an empty name or "null" selects no output, and any other name is created or
// truncated. If that fails, tracing falls back to stderr.
void SycOpenTraceFile(const char* name) {
    SycCloseTraceFile();
    if (name == nullptr) return;
    if (std::strcmp(name, "-") == 0) {
        // `owned` is already false from SycCloseTraceFile, so stdout here, like stderr in the
        // fallback below, will not be closed.
        rep().file = stdout;
        return;
    }
    if (name[0] == '\0' || std::strcmp(name, "null") == 0) {
        SycMessage(SYC_TRACE, "pas de sortie d'erreur.\n"); // dropped: no file
        return;
    }
    FILE* f = std::fopen(name, "w");
    if (f == nullptr) {
        rep().file = stderr;
        std::fprintf(stderr, "sortie d'erreur sur stderr, impossible d'ouvrir %s\n", name);
        return;
    }
    rep().file = f;
    rep().owned = true;
}

// Closes a file opened by name and merely flushes a borrowed one. Calling it again has no effect,
// since the pointer is cleared.
void SycCloseTraceFile() {
    Reporting& r = rep();
    if (r.file != nullptr && r.owned)
        std::fclose(r.file);
    else if (r.file != nullptr)
        std::fflush(r.file);
    r.file = nullptr;
    r.owned = false;
}

void SycSetProcessName(const char* name) {
    rep().processName = name ? name : "";
}
// The pointer is into the stored string and is valid until the name is next set or reset.
const char* SycProcessName() {
    return rep().processName.c_str();
}
int SycTraceLevel() {
    return rep().level;
}
void SycSetTraceLevel(int level) {
    rep().level = level;
}
int SycMasterTraceLevel() {
    return rep().masterLevel;
}
void SycSetMasterTraceLevel(int level) {
    rep().masterLevel = level;
}

// Closing comes first so that an owned file is not leaked between runs.
void SycResetReporting() {
    SycCloseTraceFile();
    rep().processName.clear();
    rep().level = 0;
    rep().masterLevel = 0;
}

// Three digits are a minimum width: 5 and 7 give "005.007", while 1234 seconds print in full. The
// static buffer is overwritten by the next call.
const char* SycTimeText(long seconds, long milliseconds) {
    static char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%03ld.%03ld", seconds, milliseconds);
    return buffer;
}

// ---- messages to the master ----

extern void SykMasterInput(SycMasterMessage* msg); // SykRun.cpp

// Builds a command on the stack and hands it to SykMasterInput before returning. The answer is 1
// whatever the master does with it.
int SycRequest(const SykTask* task, int firstValue, int secondValue, int kind, int length,
               const void* payload) {
    SycMasterMessage m;
    // An oversized payload is not refused: its first four bytes are still sent.
    if (length > SYC_MASTER_PAYLOAD_MAX) length = 4;
    if (length < 0) length = 0;
    m.totalLength = SYC_MASTER_HEADER_SIZE + length;
    m.routeA = 2;
    m.routeB = 1;
    m.routeC = 0;
    m.routeD = 0;
    // -1 stands for "no task" in both the set and the position.
    m.taskSet = static_cast<int16_t>(task ? task->set : -1);
    m.taskPosition = static_cast<int16_t>(task ? task->position : -1);
    m.result = -3;
    m.msgClass = SYC_CLASS_CMD;
    m.replyWanted = static_cast<int16_t>(secondValue);
    m.kind = static_cast<int16_t>(kind);
    m.firstValue = static_cast<int16_t>(firstValue);
    if (payload != nullptr && length > 0)
        std::memcpy(m.payload, payload, static_cast<size_t>(length));
    SykMasterInput(&m);
    return 1;
}

// With a message given, that message is turned into the answer in place, so its payload and total
// length travel back with it. Without one, a header-only message is built.
int SycAck(int routeA, int routeD, int extraValue, int firstValue, int kind, int result,
           SycMasterMessage* msg) {
    SycMasterMessage fresh;
    SycMasterMessage& m = msg ? *msg : fresh;
    if (msg == nullptr) m.totalLength = SYC_MASTER_HEADER_SIZE;
    // A given message whose class is zero or negative keeps that class; otherwise the answer
    // becomes an ACK.
    if (m.msgClass > 0 || msg == nullptr) m.msgClass = SYC_CLASS_ACK;
    m.routeA = static_cast<int16_t>(routeA);
    m.routeB = 1;
    m.routeC = -2;
    m.routeD = static_cast<int16_t>(routeD);
    m.taskSet = -1;
    m.taskPosition = -1;
    m.extraValue = static_cast<int16_t>(extraValue);
    m.firstValue = static_cast<int16_t>(firstValue);
    m.kind = static_cast<int16_t>(kind);
    m.result = static_cast<int16_t>(result);
    // Traced before the hand-over, because SykMasterInput gets a non-const pointer and could
    // change the message.
    if (SycMasterTraceLevel() > 5) SycTraceMasterMessage("Syc>Mast", m);
    SykMasterInput(&m);
    return 1;
}

// The high 16 bits give the unit and the low 16 bits the number: 0x00140005 is unit 20, number 5,
// hence "MOT # 5". The static buffer is reused by each call.
const char* SycPositionText(uint32_t position) {
    static char buffer[48];
    const int unit = static_cast<int>(position >> 16);
    const int number = static_cast<int>(position & 0xffffu);
    const char* form = nullptr;
    // Below 0x800000 the unit is at most 127. Larger positions, and units without a case, use the
    // numeric form "?unit # number".
    if (position < 0x800000u) {
        switch (unit) {
        case 0:
            form = " ?  # %d";
            break;
        case 20:
            form = "MOT # %d";
            break;
        case 24:
            form = "SPD # %d";
            break;
        case 25:
            form = "SPF # %d";
            break;
        case 36:
            form = "MPR # %d";
            break;
        case 40:
            form = "GRS # %d";
            break;
        case 48:
            form = "PHR # %d";
            break;
        case 56:
            form = "PRG # %d";
            break;
        case 68:
            form = "CHP # %d";
            break;
        case 72:
            form = "TXT # %d";
            break;
        case 76:
            form = "ENO # %d";
            break;
        case 127:
            form = "LOG # %d";
            break;
        default:
            break;
        }
    }
    if (form != nullptr)
        std::snprintf(buffer, sizeof buffer, form, number);
    else
        std::snprintf(buffer, sizeof buffer, "?%d # %d", unit, number);
    return buffer;
}

namespace {

const char* classText(int c) {
    switch (c) {
    case SYC_CLASS_ACK:
        return " ACK";
    case SYC_CLASS_RQT:
        return " RQT";
    case SYC_CLASS_CMD:
        return " CMD";
    case SYC_CLASS_NUL:
        return " NUL";
    case SYC_CLASS_RAK:
        return " RAK";
    default:
        return " XXX";
    }
}

const char* kindText(int k) {
    switch (k) {
    case 0:
        return " DBGIT  ";
    case 1:
        return " DEBUG  ";
    case 2:
        return " SYNCHRO";
    case 3:
        return " MARK   ";
    case 4:
        return " PAUSE  ";
    case 5:
        return " REPRISE";
    case 6:
        return " PARAM  ";
    case 7:
        return " MEMO   ";
    case 8:
        return " MODE   ";
    case 9:
        return " SMOD   ";
    case 10:
        return " PURGE  ";
    case 11:
        return " CFLUX  ";
    case 12:
        return " FLUXM  ";
    case 13:
        return " FLUSW  ";
    case 15:
        return " FIN    ";
    case 16:
        return " STOP   ";
    case 17:
        return " NOTIF  ";
    case 24:
        return " CINIT  ";
    case 27:
        return " SWITCH1  ";
    case 28:
        return " SWITCH2  ";
    default:
        return " ?????  ";
    }
}

// Assembles the word byte by byte, so neither alignment nor host byte order matters. A payload
// that ends before the word gives 0: offset 4 needs at least 8 bytes.
int32_t payloadWord(const SycMasterMessage& m, int offset) {
    if (m.payloadLength() < offset + 4) return 0;
    const uint8_t* p = m.payload + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace

// Writes one line in several calls: the routing header, the result of an ACK, then a text chosen
// by kind. Each branch of the last switch must supply the newline.
void SycTraceMasterMessage(const char* tag, const SycMasterMessage& m) {
    SycMessage(SYC_TRACE, "%s( %d:%-2d)[ %d:%-2d]< %d:%-2d>\t%s%s %2d ", tag, m.routeA, m.routeB,
               m.routeC, m.routeD, m.taskSet, m.taskPosition, classText(m.msgClass),
               kindText(m.kind), m.result);
    if (m.msgClass == SYC_CLASS_ACK) {
        const char* r = m.result == 0    ? "OK  "
                        : m.result == -1 ? "ECHEC "
                        : m.result == -2 ? "NO_IRQ"
                                         : "     ";
        SycMessage(SYC_TRACE, "-> %s", r);
    }
    switch (m.kind) {
    case SYC_RQ_DBGIT:
        SycMessage(SYC_TRACE, "Niveau de debug interactif : %d\n", payloadWord(m, 0));
        break;
    case SYC_RQ_DEBUG:
        SycMessage(SYC_TRACE, "Niveau de debug : %d\n", payloadWord(m, 0));
        break;
    case SYC_RQ_SYNCHRO:
        // The time comes from the message's stamp, not from its payload.
        SycMessage(SYC_TRACE, "Synchro: %s\n", SycTimeText(m.stamp.seconds, m.stamp.milliseconds));
        break;
    case SYC_RQ_MARK:
        SycMessage(SYC_TRACE, " @ %s\n", SycPositionText(static_cast<uint32_t>(payloadWord(m, 0))));
        break;
    case SYC_RQ_MODE:
        if (m.result == -1)
            SycMessage(SYC_TRACE, "Changement de mode impossible.\n");
        else
            SycMessage(SYC_TRACE, "Terminaison de mode sur %d\n", m.firstValue);
        break;
    case SYC_RQ_SMOD:
        SycMessage(SYC_TRACE, "Changement de mode transitoire %s.\n",
                   m.msgClass == SYC_CLASS_ACK ? "effectif" : "virtuel");
        break;
    case SYC_RQ_MEMO:
        SycMessage(SYC_TRACE, "%s.\n", m.firstValue != 0 ? "memo en jeu" : "pas de memo en jeu");
        break;
    case SYC_RQ_NOTIF:
        // The character is payload byte 0 and the position is the word at offset 4; an empty
        // payload shows a blank and position 0.
        SycMessage(SYC_TRACE, " <- \"%c\" @ %s\n", m.payloadLength() > 0 ? m.payload[0] : ' ',
                   SycPositionText(static_cast<uint32_t>(payloadWord(m, 4))));
        break;
    default:
        SycMessage(SYC_TRACE, " ...\n");
        break;
    }
}
