// The cooperative scheduler of a task's exec hook: SykGo decides, item by
// item, whether the task reads, runs its downstream neighbour nested
// (SykCallNext) or leaves; SykExit ends the task's part of a run. Also the
// option reader SycGetOpt and the names traces print.
//
// Transient requests (SykTask::transient), set by the streams and by the
// master's SMOD, MODE and STOP commands:
//   0 none    the counters of the activation decide (rules a to f)
//   1 resume  read while nothing happened, else run downstream once and go to 0
//   2 drain   run downstream once, then leave
//   3 stop    leave
// An activation opens when the caller sets goCount to 0; it ends when
// SykGo answers 3 and the hook returns SykStatus.
#include <cstdio>
#include <cstring>

#include "SykInternal.h"
#include "syk/SykRun.h"

namespace {

const SykTask* lastGoTraced = nullptr;
const SykTask* lastStatusTraced = nullptr;

bool limitReached(const SykTask* t) {
    return (t->maxNext >= 0 && t->nextCalls >= t->maxNext) ||
           (t->maxGo >= 0 && t->goCount >= t->maxGo);
}

// The reading-mode answer; in PASS the task behaves as if its input were dry.
int modeAnswer(SykTask* t) {
    if (t->mode == SYK_MODE_PASS) {
        t->nullSeen = 1;
        t->freeRun = 0;
    }
    return t->mode;
}

int decide(SykTask* t) {
    if (t->status != 0 || (t->pauseFlag != nullptr && *t->pauseFlag != 0)) return SYK_GO_LEAVE;
    switch (t->transient) {
    case SYK_TRANSIENT_NONE:
        if (t->freeRun) return modeAnswer(t);
        if (t->exits > 0 && t->nextCalls > 0) return SYK_GO_LEAVE;                           // a
        if (t->nullSeen > 0 && t->putCount == 0 && t->segmentEnds == 0) return SYK_GO_LEAVE; // b
        if (t->maxNext >= 0 && t->nextCalls >= t->maxNext && t->putCount == 0 &&
            t->segmentEnds == 0 && t->exits == 0)
            return SYK_GO_LEAVE;                                         // c
        if (t->maxGo >= 0 && t->goCount >= t->maxGo && t->putCount == 0) // d
            return (t->segmentEnds > 0 || t->exits > 0) ? SYK_GO_NEXT : SYK_GO_LEAVE;
        if (t->segmentEnds > 0 || t->exits > 0 || t->nullSeen > 0 || limitReached(t)) // e
            return SYK_GO_NEXT;
        return modeAnswer(t); // f
    case SYK_TRANSIENT_RESUME:
        if (t->freeRun && t->mode != SYK_MODE_PAUSE) {
            if (t->mode == SYK_MODE_PASS) t->transient = SYK_TRANSIENT_NONE;
            return modeAnswer(t);
        }
        if (t->segmentEnds != 0 || t->exits != 0 || t->nullSeen != 0 || limitReached(t) ||
            t->mode == SYK_MODE_PAUSE) {
            t->transient = SYK_TRANSIENT_NONE;
            return SYK_GO_NEXT;
        }
        if (t->mode == SYK_MODE_PASS) t->transient = SYK_TRANSIENT_NONE;
        return modeAnswer(t);
    case SYK_TRANSIENT_DRAIN:
        return t->nextCalls == 0 ? SYK_GO_NEXT : SYK_GO_LEAVE;
    default:
        return SYK_GO_LEAVE;
    }
}

} // namespace

int SykGo(SykTask* t) {
    SykPeriodicWork(); // also runs the audio output's step first
    if (t == nullptr) return 0;
    int threshold = 4;
    if (t->goCount == 0) {
        t->getCount = 0;
        t->nextCalls = 0;
        t->segmentEnds = 0;
        t->nullSeen = 0;
        t->exits = 0;
        t->inputDry = 0;
        t->status = 0;
        t->freeRun = (t->maxGo < 0 && t->maxNext < 0) ? 1 : 0;
        threshold = 3;
    }
    const int result = decide(t);
    if (SycTraceLevel() >= threshold && lastGoTraced != t) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "%s\n", SykModeName(result));
        lastGoTraced = t;
    }
    t->goCount++;
    return result;
}

void SykCallNext(SykTask* t) {
    if (t->status < SYK_ST_FAILED && t->nextGo != nullptr && t->next != nullptr) {
        SykTask* n = t->next;
        if (SycTraceLevel() > 2) {
            SYC_WHERE(t);
            SycMessage(SYC_TRACE, "-> %10s:%s[%d][%d]\n", n->taskName, SykSetName(n->set),
                       n->channel, n->position);
        }
        n->goCount = 0;
        t->status |= t->nextGo(n);
    }
    t->putCount = 0;
    t->segmentEnds = 0;
    t->nextCalls++;
}

void SykExit(SykTask* t, int code) {
    if (t->status >= SYK_ST_FAILED) {
        t->status |= code;
        return;
    }
    t->exits++;
    t->freeRun = 0;
    SycItem fin;
    fin.kind = SYC_FIN;
    fin.value = static_cast<uint32_t>(code);
    SycPut(t, &fin);
    t->nextCalls = 0;
    if (t->nextGo == nullptr) t->status |= code;
}

void SykNullSeen(SykTask* t) {
    t->nullSeen++;
    t->freeRun = 0;
}

void SykSegmentEnd(SykTask* t) {
    t->segmentEnds++;
    t->freeRun = 0;
}

void SykClearCounts(SykTask* t) {
    t->putCount = 0;
    t->segmentEnds = 0;
}

int SykStatus(SykTask* t) {
    if (SycTraceLevel() > 2 && lastStatusTraced != t) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "<- x%x\n", static_cast<unsigned>(t->status));
        lastStatusTraced = t;
    }
    return t->status;
}

namespace {

// A folder or file name also begins with '/' here; one holding a second
// '/' is an operand, never a group of option letters.
bool isPath(const char* arg) {
    return std::strchr(arg + 1, '/') != nullptr;
}

} // namespace

int SycGetOpt(int argc, char** argv, int* index) {
    static int scanArg = -1; // argument being scanned
    static int scanPos = 0;  // position of its last letter returned
    if (*index >= 0 && *index == scanArg && scanArg < argc && argv[scanArg] != nullptr &&
        argv[scanArg][0] == '/' && argv[scanArg][scanPos] != '\0' &&
        argv[scanArg][scanPos + 1] != '\0') {
        scanPos++;
        return static_cast<unsigned char>(argv[scanArg][scanPos]);
    }
    if (*index < 0) { // a new scan
        *index = 0;
        scanArg = -1;
        scanPos = 0;
    }
    for (int i = *index + 1; i < argc; ++i) {
        if (argv[i] != nullptr && argv[i][0] == '/' && !isPath(argv[i])) {
            *index = i;
            scanArg = i;
            scanPos = 1;
            return argv[i][1] == '\0' ? ' ' : static_cast<unsigned char>(argv[i][1]);
        }
    }
    *index = argc;
    scanArg = -1;
    scanPos = 0;
    return 0;
}

const char* SykModeName(int mode) {
    static const char* const names[] = {"STANDARD",  "CONTINUE",   "PASS",
                                        "PAUSE",     "REPETITION", "SAUT",
                                        "RAPIDE_AV", "RAPIDE_AR",  "EPELLATION"};
    if (mode >= 0 && mode <= 8) return names[mode];
    return "MODE INCONNU";
}

const char* SykSetName(int set) {
    switch (set) {
    case SYK_SET_IN:
        return " in";
    case SYK_SET_SYN:
        return "syn";
    case SYK_SET_OUT:
        return "out";
    default:
        return "???";
    }
}

namespace {
SycItemTextForm gTextForm = nullptr;
}

void SycSetItemTextForm(SycItemTextForm form) {
    gTextForm = form;
}

const char* SykItemText(const SycItem& item) {
    if (gTextForm != nullptr) return gTextForm(item);
    static char buffer[96];
    if (item.length == 0)
        std::snprintf(buffer, sizeof buffer, "%s %u", ItemKindName(item), item.value);
    else
        std::snprintf(buffer, sizeof buffer, "%s [%d]", ItemKindName(item), item.length);
    return buffer;
}
