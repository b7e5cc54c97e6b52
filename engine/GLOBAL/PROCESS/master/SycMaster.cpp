// The master command machine (see SycMaster.h): command characters,
// the table-driven dispatcher with its request and acknowledgement tables,
// and every path handler. Synthesis thread only.
#include "SycMaster.h"

#include <cstdio>
#include <cstring>

#include "sycstd/SycStandard.h"

// Drives one state machine per slot: an incoming message is routed by its class, its kind and the
// state of the slot's current path to a handler, which sends requests to the task sink and moves
// the path on. A handler that must wait stores the sequence number of its request in pendingSeq,
// and the acknowledgement carrying that number starts the next step. A replay thus runs as mark,
// then memo, then mode, with the path paused until the mode has been sent. Paths, slots, names and
// the sequence counter are unlocked globals shared by the handlers. MasterInit has to run first,
// because without a path most requests end in the error column.
#define SYC_SOURCE "GLOBAL/PROCESS/master/SycMaster.cpp"

// SendMode indexes this by mode number and sends a whole row as the payload of a MODE request, so
// the rows must stay in the order of the mode enumeration.
const int32_t kMasterModeDescriptor[MASTER_MODE_COUNT][MASTER_DESCRIPTOR_WORDS] = {
    {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // FREE
    {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // HOLD
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // STANDARD
    {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // PASS
    {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // PAUSE
    {1, 2, 0, 4, 4, 0, 1, 0, 0, 0, 0}, // REPLAY
    {1, 0, 0, 4, 5, 0, 1, 0, 0, 0, 0}, // JUMP
    {1, 0, 0, 4, 6, 0, 1, 0, 0, 0, 0}, // RAPIDE_AV
    {1, 2, 0, 4, 7, 0, 1, 0, 0, 0, 0}, // RAPIDE_AR
    {2, 2, 0, 4, 4, 0, 1, 8, 8, 0, 1}, // EPELLATION
    {1, 2, 0, 4, 4, 0, 0, 0, 0, 0, 0}, // REPLAY_AFTER
};

// Finmd looks up here what follows when a mode ends. MMD_HOLD means that no further mode follows
// and the flow itself may end. For example RAPIDE_AV is followed by REPLAY_AFTER, that by
// STANDARD, and STANDARD by HOLD.
const int32_t kMasterNextMode[MASTER_MODE_COUNT] = {
    MMD_FREE,     MMD_HOLD,         MMD_HOLD,         MMD_STANDARD,     MMD_STANDARD, MMD_STANDARD,
    MMD_STANDARD, MMD_REPLAY_AFTER, MMD_REPLAY_AFTER, MMD_REPLAY_AFTER, MMD_STANDARD,
};

namespace {

constexpr const char* kStateWord[MASTER_STATE_COUNT] = {
    " INIT,",    " BASE,",     " REPLAY,",  " SPELL,", " HOLD,",     " REPLAY_1,",
    " SPELL_1,", " REPLAY_2,", " SPELL_2,", " GUIDE,", " NO_FACLT,", " FIN,"};
constexpr const char* kModeWord[MASTER_MODE_COUNT] = {
    " FREE", " HOLD",      " STANDARD",  " PASS",       " PAUSE",       " REPLAY",
    " JUMP", " RAPIDE_AV", " RAPIDE_AR", " EPELLATION", " REPLAY_AFTER"};

// ---- handlers of the tables ----
enum H : uint8_t {
    Nn, // nothing handles it
    Fw, // Forward
    Rt, // Return
    Er, // Error
    Cr, // Crchm
    Rf, // Refuse
    Is, // InitSeen
    // From here on the handlers are reached only with a path; Run turns them into Error when there
    // is none. A new handler that must work without a path belongs in the first switch of Run.
    Po, // PauseOnce
    Rs, // ResumePath
    Pp, // PassParam
    Sa, // StopAll
    Pu, // Purge
    Rm, // Rpmrk
    Rd, // Rpdbl
    Ri, // Rpile
    Sm, // Spmrk
    Sd, // Spdbl
    Si, // Spile
    Gm, // Gdmrk
    Sw, // Swsgn
    Sr, // Swrqt
    Am, // Rpmem
    Bm, // Spmem
    Gc, // Gdchm
    Nt, // Ntfmk
    Ad, // Rpmod
    Bd, // Spmod
    Fm, // Finmd
    Fs, // FinSp
    Ex, // Exchm
    Rc, // Rechm
    Fc, // Finch
    Sk, // Swack
};

// Requests ("RQT", "CMD"): columns no path, then the states INIT ... FIN.
constexpr H kRequest[MASTER_KIND_COUNT][1 + MASTER_STATE_COUNT] = {
    /* 0 DBGIT */ {Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw},
    /* 1 DEBUG */ {Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw},
    /* 2 SYNCHRO */ {Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw, Fw},
    /* 3 MARK */ {Er, Er, Fw, Fw, Fw, Er, Er, Er, Er, Er, Er, Er, Fw},
    /* 4 PAUSE */ {Er, Rf, Po, Po, Po, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 5 REPRISE */ {Er, Rf, Rs, Rs, Rs, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 6 PARAM */ {Er, Rf, Rm, Rm, Pp, Rf, Pp, Pp, Pp, Pp, Rf, Rf, Rf},
    /* 7 MEMO */ {Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 8 MODE */ {Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 9 SMOD */ {Er, Er, Fw, Fw, Fw, Fw, Er, Er, Er, Er, Er, Er, Er},
    /* 10 PURGE */ {Er, Er, Pu, Pu, Pu, Er, Pu, Pu, Pu, Pu, Pu, Pu, Er},
    /* 11 CFLUX */ {Er, Er, Rf, Rf, Rf, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 12 FLUXM */ {Cr, Er, Rf, Rf, Rf, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 13 FLUSW */ {Er, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 14 */ {Er, Fw, Fw, Fw, Fw, Rf, Fw, Fw, Fw, Fw, Fw, Fw, Fw},
    /* 15 FIN */ {Fw, Fw, Rf, Rf, Rf, Er, Fw, Fw, Fw, Fw, Er, Er, Fw},
    /* 16 STOP */ {Er, Sa, Sa, Sa, Sa, Sa, Sa, Sa, Sa, Sa, Sa, Sa, Sa},
    /* 17 NOTIF */ {Fw, Er, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt},
    /* 18 back */ {Rt, Rf, Rm, Rd, Sd, Rf, Ri, Si, Ri, Si, Rf, Rf, Rf},
    /* 19 */ {Er, Rf, Rf, Rf, Sd, Rf, Rf, Si, Rf, Si, Rf, Rf, Rf},
    /* 20 */ {Er, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 21 */ {Er, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 22 spell */ {Er, Rf, Sm, Sm, Sd, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 23 notification mark */ {Er, Rf, Gm, Gm, Gm, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 24 CINIT */ {Er, Is, Is, Is, Is, Is, Is, Is, Is, Is, Is, Is, Is},
    /* 25 */ {Er, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn},
    /* 26 */ {Er, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn, Nn},
    /* 27 SWITCH1 */ {Er, Er, Sw, Sw, Sw, Er, Sw, Sw, Sw, Sw, Sw, Sw, Er},
    /* 28 SWITCH2 */ {Er, Er, Sr, Sr, Sr, Er, Sr, Sr, Sr, Sr, Sr, Sr, Er},
};

// Acknowledgements ("ACK", "RAK"): columns the states INIT ... FIN.
constexpr H kAck[MASTER_KIND_COUNT][MASTER_STATE_COUNT] = {
    /* 0 DBGIT */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 1 DEBUG */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 2 SYNCHRO */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 3 MARK */ {Er, Rf, Rf, Rf, Rf, Am, Bm, Er, Er, Gc, Nt, Rf},
    /* 4 PAUSE */ {Er, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 5 REPRISE */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Rf},
    /* 6 PARAM */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Rf},
    /* 7 MEMO */ {Er, Er, Er, Er, Er, Er, Er, Ad, Bd, Er, Er, Er},
    /* 8 MODE */ {Er, Fm, Fm, Fs, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 9 SMOD */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Er, Er, Er},
    /* 10 PURGE */ {Er, Rf, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 11 CFLUX */ {Ex, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er, Er},
    /* 12 FLUXM */ {Rc, Rf, Rf, Rf, Er, Er, Er, Er, Er, Er, Er, Fc},
    /* 13 FLUSW */ {Rf, Sk, Sk, Sk, Rf, Sk, Sk, Sk, Sk, Sk, Sk, Rf},
    /* 14 */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 15 FIN */ {Er, Rf, Rf, Rf, Er, Er, Er, Er, Er, Er, Er, Rf},
    /* 16 STOP */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 17 NOTIF */ {Er, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt, Rt},
    /* 18 back */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 19 */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 20 */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 21 */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 22 spell */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 23 notification mark */ {Er, Rf, Rf, Rf, Rf, Er, Er, Er, Er, Rf, Rf, Er},
    /* 24 CINIT */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 25 */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 26 */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 27 SWITCH1 */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
    /* 28 SWITCH2 */ {Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf, Rf},
};

// ---- master state ----
constexpr int kMaxPaths = 8;
// Capacity of the input table and of the output table separately; AddName returns -1 once a table
// is full.
constexpr int kMaxNames = 8;

// A slot refers to paths by index into gPaths: current is the newest one, and older ones hang from
// it through MasterPath::previous.
struct Slot {
    // Works as an occupied flag rather than a depth: it is set to 0 or 1 only, and PathCreate
    // refuses the slot while it is not 0.
    int count = 0;
    int current = -1;
    // PathPop leaves this set, so the names of an ended path can still be taken over by the next
    // one.
    int lastPath = -1; // the slot's most recent path, for a null name
    int linkIn = -1;   // the two link words of the slot
    int linkOut = -1;
};

struct NameEntry {
    char name[MASTER_NAME_SIZE] = {};
    // FindName accepts an entry with -1 for whichever slot is asking, and a bound entry for its
    // own slot alone.
    int slot = -1; // -1: belongs to no slot
    bool used = false;
};

// Fixed pool of paths. PathPop clears only the flag in gPathUsed, so the contents of a freed entry
// stay readable until PathCreate takes the entry again.
MasterPath gPaths[kMaxPaths];
bool gPathUsed[kMaxPaths] = {};
Slot gSlots[MASTER_SLOTS];
NameEntry gInNames[kMaxNames];
NameEntry gOutNames[kMaxNames];
// Last number given out, kept unsigned so that the wrap past 65535 is well defined; messages carry
// the same 16 bits as a signed value.
uint16_t gSequence = 0;
// Affects only what ActivePaths returns when no path is left, and through it whether Finch stops
// the run.
bool gNumericEndpoint = false;

void DefaultTaskSink(const SycMasterMessage* m) {
    SykMasterSend(m);
}
MasterSink gTaskSink = DefaultTaskSink;
// While this is null, messages for the client are traced but go nowhere.
MasterSink gClientSink = nullptr;
MasterCommandSource gCommandSource = nullptr;

// After 65535 the counter wraps to 0 and is moved on to 1. Numbers above 32767 come out negative,
// 40000 as -25536 for instance, so compare them for equality only and never for order.
int16_t NextSeq() {
    ++gSequence;
    if (gSequence == 0) gSequence = 1; // 0 means "no pending sequence"
    return static_cast<int16_t>(gSequence);
}

// The index counts 32-bit words, and the low byte goes first whatever the host's byte order: 100
// at index 0 gives the bytes 100, 0, 0, 0. There is no range check, so the caller must keep 4 *
// index + 3 inside the payload.
void PutWord(SycMasterMessage& m, int index, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        m.payload[4 * index + i] = static_cast<uint8_t>(u >> (8 * i));
}
// Inverse of PutWord. The bytes are gathered in an unsigned value so that shifting the top byte
// cannot overflow a signed integer.
int32_t Word(const SycMasterMessage& m, int index) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(m.payload[4 * index + i]) << (8 * i);
    return static_cast<int32_t>(u);
}
// Unlike PutWord, this takes an offset in bytes, not an index. The value -10 is stored as the
// bytes 0xF6, 0xFF.
void PutHalf(SycMasterMessage& m, int offset, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    m.payload[offset] = static_cast<uint8_t>(u);
    m.payload[offset + 1] = static_cast<uint8_t>(u >> 8);
}

bool MasterLevel(int n) {
    return SycMasterTraceLevel() >= n;
}

// The text goes through "%s" so that a percent sign in it is not read as a format.
void Trace(const char* text) {
    SycMessage(SYC_TRACE, "%s", text);
}

// A " - " / " -> " trace at master level 3 or more, and its plain twin at
// exactly level 2.
void Trace2(const char* detailed, const char* plain) {
    // A null text silences its own level; there is no fallback to the other text.
    if (MasterLevel(3) && detailed != nullptr)
        Trace(detailed);
    else if (SycMasterTraceLevel() == 2 && plain != nullptr)
        Trace(plain);
}

// plainHead is used as a format and must hold exactly one %s, which receives the time of the
// path's last mark.
void TraceStamps(const char* plainHead, const MasterPath& p, const SycMasterMessage& m) {
    if (SycMasterTraceLevel() != 2) return;
    SycMessage(SYC_TRACE, plainHead, SycTimeText(p.markStamp.seconds, p.markStamp.milliseconds));
    SycMessage(SYC_TRACE, "Commande @ %s .\n", SycTimeText(m.stamp.seconds, m.stamp.milliseconds));
}

// Handlers call this before they change the path, so the state and mode printed are those in which
// the message arrived. p may be null, and then only the message is traced.
void TraceHandler(const char* name, const MasterPath* p, const SycMasterMessage& m) {
    if (!MasterLevel(3)) return;
    char tag[32];
    std::snprintf(tag, sizeof tag, ">> %-8s", name);
    SycTraceMasterMessage(tag, m);
    if (p != nullptr)
        SycMessage(SYC_TRACE, "\t\t\t%s%s\n", kStateWord[p->state], kModeWord[p->mode]);
}

// Handlers often set the new path state after sending. A sink must therefore not feed the
// acknowledgement back into MasterDispatch from inside this call: it would be looked up under the
// old state.
void SendToTasks(SycMasterMessage& m) {
    if (gTaskSink != nullptr) gTaskSink(&m);
}

void SendToClient(SycMasterMessage& m) {
    if (MasterLevel(1)) SycTraceMasterMessage("Mast>Apl", m);
    if (gClientSink != nullptr) gClientSink(&m);
}

// The sign of routeB selects the receiver: positive goes to the tasks, negative to the client, and
// 0 to nobody. The class of m is overwritten with RAK in place, so callers that still need the
// message's class must pass a copy.
void ReplyIfWanted(SycMasterMessage& m) {
    if (m.replyWanted == 0) return;
    m.msgClass = SYC_CLASS_RAK;
    if (m.routeB > 0)
        SendToTasks(m);
    else if (m.routeB < 0)
        SendToClient(m);
}

bool IsRequest(const SycMasterMessage& m) {
    return m.msgClass == SYC_CLASS_RQT || m.msgClass == SYC_CLASS_CMD;
}
bool IsAck(const SycMasterMessage& m) {
    return m.msgClass == SYC_CLASS_ACK || m.msgClass == SYC_CLASS_RAK;
}

// A request built on the message that caused it: its route words and time
// stamp, a new kind and length, the next sequence number.
SycMasterMessage Request(const SycMasterMessage& from, int kind, int payloadLength, bool reply) {
    // Copying the cause carries over the routes, the stamp and firstValue; the payload is wiped so
    // that words a caller does not fill go out as 0.
    SycMasterMessage r = from;
    r.msgClass = SYC_CLASS_RQT;
    r.kind = static_cast<int16_t>(kind);
    r.totalLength = SYC_MASTER_HEADER_SIZE + payloadLength;
    r.replyWanted = reply ? 1 : 0;
    // Starts as a failure value. Matches wants 0, so a message that comes back with its result
    // untouched does not count as success.
    r.result = -3;
    std::memset(r.payload, 0, sizeof r.payload);
    // Callers that expect an acknowledgement must copy this number into pendingSeq, otherwise
    // Matches will not recognise the answer.
    r.extraValue = NextSeq();
    return r;
}

// ---- simple handlers ----

void Forward(SycMasterMessage& m) {
    m.msgClass = SYC_CLASS_RQT;
    // The number is not stored in the path, so passing a message through does not disturb a step
    // the path is waiting for.
    m.extraValue = NextSeq();
    SendToTasks(m);
}

void Return(SycMasterMessage& m) {
    m.msgClass = SYC_CLASS_RAK;
    // Cleared because this message is itself the answer; the client should not answer it again.
    m.replyWanted = 0;
    SendToClient(m);
}

void ErrorTrace(const SycMasterMessage& m) {
    SYC_WHERE(nullptr);
    SycMessage(SYC_INTERVENTION, "SYCMASTER - requete/ack erronee :\n");
    SycTraceMasterMessage("", m);
}

void Error(SycMasterMessage& m) {
    ErrorTrace(m);
    // -2 tells the originator that the message was an error in this state, while Refuse reports
    // -3.
    m.result = -2;
    ReplyIfWanted(m);
}

void Crchm(SycMasterMessage& m) {
    Trace("Creation de chemin impossible\n");
    Error(m);
}

// A refused request is answered with -3. An acknowledgement keeps the result it came with and is
// only passed on if a reply is wanted; a message of neither class is dropped.
void Refuse(SycMasterMessage& m) {
    if (IsRequest(m)) {
        m.result = -3;
        ReplyIfWanted(m);
    } else if (IsAck(m)) {
        ReplyIfWanted(m);
    }
}

void PauseOnce(MasterPath& p, const SycMasterMessage& m) {
    // Several handlers may ask for a pause during one sequence, so only the first sends the
    // request. The flag is lowered again by ResumePath.
    if (p.paused) return;
    SycMasterMessage r = Request(m, SYC_RQ_PAUSE, 0, false);
    SendToTasks(r);
    p.paused = 1;
}

// Sends without looking at the paused flag, so a client's resume command takes effect in the tasks
// even if this path did not ask for the pause.
void ResumePath(MasterPath& p, const SycMasterMessage& m) {
    SycMasterMessage r = Request(m, SYC_RQ_REPRISE, 0, false);
    SendToTasks(r);
    p.paused = 0;
}

void PassParam(const SycMasterMessage& m) {
    // Works on a copy because Rpmrk still needs the original message for its originator data and
    // its mark. Request is no use here, as it would wipe the parameter in the payload.
    SycMasterMessage r = m;
    r.msgClass = SYC_CLASS_RQT;
    r.kind = SYC_RQ_PARAM;
    r.replyWanted = 0;
    r.extraValue = NextSeq();
    SendToTasks(r);
}

void StopAll(SycMasterMessage& m) {
    m.msgClass = SYC_CLASS_RQT;
    m.extraValue = NextSeq();
    m.replyWanted = 0;
    // The stop goes out on route 1 whatever slot the command came in on.
    m.routeA = 1;
    SendToTasks(m);
}

// Same stop as StopAll, but built from a message of another kind, for the case where the last path
// has ended and no stop command was given.
void StopRun(const SycMasterMessage& from) {
    SycMasterMessage r = Request(from, SYC_RQ_STOP, 0, false);
    r.routeA = 1;
    SendToTasks(r);
}

// The paused flag is left alone, so a caller that has paused the path must still resume it, as
// Purge does.
void ClearToBase(MasterPath& p) {
    p.state = MST_BASE;
    p.mode = MMD_STANDARD;
    p.savedState = MST_BASE;
    p.memo = 0;
    p.spellMemo = 0;
    p.memoUsable = 0;
    p.doubleCount = 0;
    // With 0 here Matches fails for whatever arrives, so late acknowledgements of the abandoned
    // step cannot move the path.
    p.pendingSeq = 0;
    p.switchState = 0;
    p.savedRouteB = 0;
    p.savedReply = 0;
}

void Purge(MasterPath& p, SycMasterMessage& m) {
    // The order matters: the tasks are paused before the purge reaches them, and the path is back
    // in its base state before they resume. On a running path this uses three consecutive sequence
    // numbers.
    PauseOnce(p, m);
    m.msgClass = SYC_CLASS_RQT;
    m.extraValue = NextSeq();
    SendToTasks(m);
    ClearToBase(p);
    ResumePath(p, m);
}

// Answers the originator of a back or spell command with kind k.
void AnswerOriginator(MasterPath& p, int kind) {
    // savedReply is 0 when the command wanted no reply or has been dealt with, so clearing it is
    // how a caller prevents a second answer.
    if (p.savedReply == 0) return;
    SycMasterMessage a;
    a.msgClass = SYC_CLASS_ACK;
    a.kind = static_cast<int16_t>(kind);
    a.routeA = p.routeA;
    a.routeB = p.savedRouteB;
    a.firstValue = p.savedReply;
    // Needed only to get past the test in ReplyIfWanted, which also turns the class into RAK.
    a.replyWanted = 1;
    a.result = 0;
    ReplyIfWanted(a);
}

bool Matches(const MasterPath& p, const SycMasterMessage& m) {
    // Three things must hold: a step is pending, the number is the one sent for it, and the task
    // reported 0. If 12 is pending, an answer numbered 11 fails just as one numbered 12 with
    // result -3 does.
    return p.pendingSeq != 0 && m.extraValue == p.pendingSeq && m.result == 0;
}

void SaveOriginator(MasterPath& p, const SycMasterMessage& m) {
    p.markStamp = m.stamp;
    // The failure branches return to this state, so this must run before the caller changes
    // p.state. A doubled back during a replay therefore falls back to REPLAY, not to BASE.
    p.savedState = p.state;
    p.savedRouteB = m.routeB;
    p.savedReply = m.replyWanted ? m.firstValue : 0;
}

// A MARK request by unit `unit` with the command's time stamp.
void SendMark(MasterPath& p, const SycMasterMessage& m, int unit, int16_t firstValue) {
    SycMasterMessage r = Request(m, SYC_RQ_MARK, 16, true);
    r.firstValue = firstValue;
    PutHalf(r, 0, 0);
    PutHalf(r, 2, static_cast<int16_t>(unit));
    TimeStampStore(r.payload + 4, m.stamp);
    // Replaces whatever was pending, so the answer to an earlier step is no longer recognised. A
    // path waits for one acknowledgement at a time.
    p.pendingSeq = r.extraValue;
    SendToTasks(r);
}

// A MEMO request: 100, the step, the memo identifier, then the units.
void SendMemo(MasterPath& p, const SycMasterMessage& m, int step, int32_t memo, int unit1,
              int unit2) {
    // The 24 bytes are six words, of which the last stays 0. Step 0 is sent for a memo just
    // obtained or kept, step 1 for each doubled command, and step 2 when a spelling ends or fails
    // and the path goes on with its group memo.
    SycMasterMessage r = Request(m, SYC_RQ_MEMO, 24, true);
    PutWord(r, 0, 100);
    PutWord(r, 1, step);
    PutWord(r, 2, memo);
    PutWord(r, 3, unit1);
    PutWord(r, 4, unit2);
    p.pendingSeq = r.extraValue;
    SendToTasks(r);
}

void SendMode(MasterPath& p, const SycMasterMessage& m, int mode) {
    // The payload is one descriptor row, and mode must be a valid row number as it is not checked
    // here.
    SycMasterMessage r = Request(m, SYC_RQ_MODE, 4 * MASTER_DESCRIPTOR_WORDS, true);
    for (int i = 0; i < MASTER_DESCRIPTOR_WORDS; ++i)
        PutWord(r, i, kMasterModeDescriptor[mode][i]);
    p.pendingSeq = r.extraValue;
    SendToTasks(r);
}

// The word is 0 when Finmd ends the current flow and 1 when Finch turns to the previous path.
void SendFluxm(MasterPath& p, const SycMasterMessage& m, int32_t word) {
    SycMasterMessage r = Request(m, SYC_RQ_FLUXM, 4, true);
    PutWord(r, 0, word);
    p.pendingSeq = r.extraValue;
    SendToTasks(r);
}

// ---- replay ----

void Rpmrk(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rpmrk", &p, m);
    // While a channel switch waits for its acknowledgement, pendingSeq belongs to the switch, and
    // a mark would overwrite it.
    if (p.switchState == 2) return Refuse(m);
    PauseOnce(p, m);
    // The request table also sends parameter changes here in the BASE and REPLAY states: the
    // parameter goes out first, then the mark.
    if (m.kind == SYC_RQ_PARAM) PassParam(m);
    SaveOriginator(p, m);
    p.doubleCount = 0;
    // Assumed usable before the mark is answered, so that Rpile can already count repeated
    // commands in the meantime.
    p.memoUsable = 1;
    SendMark(p, m, MASTER_UNIT_GROUP, m.firstValue);
    // In this state the MARK acknowledgement is routed to Rpmem.
    p.state = MST_REPLAY_1;
}

void Rpmep(MasterPath& p, const SycMasterMessage& m) {
    TraceHandler("Rpmep", &p, m);
    SendMemo(p, m, 1, p.memo, MASTER_UNIT_GROUP, 0);
    // Uses up one doubled command. The caller must have a count above 0: Rpmod tests for it and
    // Rpdbl raises it first.
    --p.doubleCount;
    p.state = MST_REPLAY_2;
}

void Rpmem(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rpmem", &p, m);
    // The mark's answer carries the memo identifier in its first word; 0 means none and is handled
    // like a failure.
    const int32_t id = Word(m, 0);
    if (Matches(p, m) && id != 0) {
        p.memo = id;
        SendMemo(p, m, 0, id, MASTER_UNIT_GROUP, 0);
        p.state = MST_REPLAY_2;
        return;
    }
    AnswerOriginator(p, SYC_RQ_BACK);
    p.state = p.savedState;
    p.memo = 0;
    p.savedRouteB = 0;
    // Cleared after the answer, so that Finmd does not answer the same command again at the next
    // end of mode.
    p.savedReply = 0;
    p.pendingSeq = 0;
    Trace2(" - echec marquage, on revient a l'etat de base.\n",
           "Retour sans effet, marquage en echec.\n");
    // Lifts the pause that began with the back command; without it the path would stay silent
    // after a failure.
    ResumePath(p, m);
}

void Rpmod(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rpmod", &p, m);
    if (!Matches(p, m)) {
        AnswerOriginator(p, SYC_RQ_BACK);
        p.state = p.savedState;
        // Makes further quick repeats ineffective until Rpmrk sets a new mark and raises the flag
        // again.
        p.memoUsable = 0;
        p.pendingSeq = 0;
        Trace2(" - echec memoriseur, on revient a l'etat de base.\n",
               "Retour sans effet, memoriseur en echec.\n");
        ResumePath(p, m);
        return;
    }
    const int32_t id = Word(m, 0);
    // An identifier of 0 keeps the memo already held.
    if (id != 0) p.memo = id;
    // Repeats counted during setup are worked off here before playing resumes. With a count of 2,
    // Rpmep runs twice, each answer coming back to this point, and only the third pass sends the
    // mode.
    if (p.doubleCount > 0 && p.memoUsable) {
        Trace2(" -> Rpmep (doublage)\n", nullptr);
        Rpmep(p, m);
        return;
    }
    // After a spelling FinSp has left REPLAY_AFTER in the mode, and that descriptor is sent. The
    // path then records REPLAY in both cases; both modes are followed by STANDARD, so Finmd
    // continues alike.
    SendMode(p, m, p.mode == MMD_REPLAY_AFTER ? MMD_REPLAY_AFTER : MMD_REPLAY);
    p.mode = MMD_REPLAY;
    p.state = MST_REPLAY;
    ResumePath(p, m);
}

void Rpdbl(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rpdbl", &p, m);
    if (p.switchState == 2) return Refuse(m);
    // A gap of up to 1000 ms since the last mark or repeat counts as a double and steps the
    // existing memo; from 1001 ms on, a new mark is set at the present position.
    if (TimeDiffMs(m.stamp, p.markStamp) >= 1001) {
        Trace2(" -> Rpmrk (retour local)\n", nullptr);
        TraceStamps("Retour local: Replay en cours @ %s , ", p, m);
        Rpmrk(p, m);
        return;
    }
    if (!p.memoUsable) {
        Trace("Retour sans effet, memoriseur deja en echec.\n");
        return;
    }
    TraceStamps("Retour double: Replay en cours @ %s , ", p, m);
    // Raised only for Rpmep to take off again, so the count ends where it began. SaveOriginator
    // also moves markStamp, so the time window runs from the latest repeat.
    ++p.doubleCount;
    SaveOriginator(p, m);
    PauseOnce(p, m);
    Rpmep(p, m);
}

void Rpile(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rpile", &p, m);
    if (p.switchState == 2) return Refuse(m);
    if (!p.memoUsable) {
        Trace("Retour en Rpile sans effet, memoriseur deja en echec.\n");
        return;
    }
    TraceStamps("Retour double empile: Replay en manipulation @ %s , ", p, m);
    // Nothing is sent here because a step is already under way. The command is only counted, and
    // Rpmod plays it once the memo is acknowledged.
    p.markStamp = m.stamp;
    ++p.doubleCount;
}

// ---- spelling ----

void Spmrk(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Spmrk", &p, m);
    if (p.switchState == 2) return Refuse(m);
    PauseOnce(p, m);
    SaveOriginator(p, m);
    p.doubleCount = 0;
    // The same sequence as a replay but marking by word; the answer arrives in SPELL_1 and goes to
    // Spmem.
    SendMark(p, m, MASTER_UNIT_WORD, m.firstValue);
    p.state = MST_SPELL_1;
}

void Spmep(MasterPath& p, const SycMasterMessage& m) {
    TraceHandler("Spmep", &p, m);
    SendMemo(p, m, 1, p.spellMemo, MASTER_UNIT_SPELL_FIRST, MASTER_UNIT_SPELL_LAST);
    // As in Rpmep, the caller guarantees a count above 0.
    --p.doubleCount;
    p.state = MST_SPELL_2;
}

void Spmem(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Spmem", &p, m);
    const int32_t id = Word(m, 0);
    if (Matches(p, m) && id != 0) {
        // Both start out equal. Later steps change spellMemo alone, so a difference between them
        // tells Spmod that there is a separate memo to fall back on.
        p.memo = id;
        p.spellMemo = id;
        SendMemo(p, m, 0, id, MASTER_UNIT_SPELL_FIRST, MASTER_UNIT_SPELL_LAST);
        p.memoUsable = 1;
        p.state = MST_SPELL_2;
        return;
    }
    AnswerOriginator(p, SYC_RQ_SPELL);
    p.state = p.savedState;
    p.savedRouteB = 0;
    p.savedReply = 0;
    p.doubleCount = 0;
    p.pendingSeq = 0;
    Trace2(" - echec epellation, retour etat de base.\n",
           "Epellation sans effet, marquage en echec.\n");
    ResumePath(p, m);
}

void Spmod(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Spmod", &p, m);
    if (Matches(p, m)) {
        const int32_t id = Word(m, 0);
        if (id != 0) p.spellMemo = id;
        // Queued repeats are worked off one per acknowledgement before the spelling mode is sent,
        // and the path stays paused until then.
        if (p.doubleCount > 0 && p.memoUsable) {
            Spmep(p, m);
            return;
        }
        SendMode(p, m, MMD_EPELLATION);
        p.state = MST_SPELL;
        p.mode = MMD_EPELLATION;
        ResumePath(p, m);
        return;
    }
    AnswerOriginator(p, SYC_RQ_SPELL);
    p.savedReply = 0;
    p.memoUsable = 0;
    p.doubleCount = 0;
    // The spelling had already moved away from its starting memo, so the path tries a replay from
    // that memo; if both are equal, the one that failed is all there is.
    if (p.memo != p.spellMemo) {
        SendMemo(p, m, 2, p.memo, MASTER_UNIT_GROUP, 0);
        p.state = MST_REPLAY_2;
        p.mode = MMD_REPLAY;
        Trace2(" - echec memoriseur, on essaye un retour sur styd.\n",
               "Epellation sans effet (memoriseur en echec), tentative de retour.\n");
    } else {
        p.state = p.savedState;
        p.savedRouteB = 0;
        // Cleared in this branch only, since in the other one SendMemo has just stored a number
        // that is still awaited.
        p.pendingSeq = 0;
        Trace2(" - echec memoriseur, on revient a l'etat de base.\n",
               "Epellation sans effet (memoriseur en echec), ramene a la base.\n");
    }
    ResumePath(p, m);
}

// Repeated spell or back while a spelling is set up.
void Spile(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Spile", &p, m);
    if (!p.memoUsable) {
        Trace("Epellation redoublee sans effet, memoriseur deja en echec.\n");
        return;
    }
    // Kind 19 cancels one queued repeat and stops at 0; the other commands routed here add one.
    // With two queued, one such command leaves a single repeat.
    if (m.kind == 19) {
        if (p.doubleCount > 0) --p.doubleCount;
    } else {
        ++p.doubleCount;
        p.markStamp = m.stamp;
    }
    Trace("Epellation doublee empilee.\n");
}

// Repeated spell, back or forward while the spelling runs.
void Spdbl(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Spdbl", &p, m);
    if (!p.memoUsable) {
        Trace("Epellation redoublee sans effet, memoriseur deja en echec.\n");
        return;
    }
    if (m.kind == 19) {
        // Once the spelling runs, kind 19 can only take back a queued repeat. It never sends a
        // request, and with nothing queued it is just traced.
        if (p.doubleCount > 0)
            --p.doubleCount;
        else
            Trace("Epellation redoublee ignoree (?).\n");
        return;
    }
    Trace("Epellation redoublee.\n");
    // Raised for Spmep to take off again, as in Rpdbl. The originator is saved while the state is
    // still SPELL, so that a failure can return there.
    ++p.doubleCount;
    SaveOriginator(p, m);
    PauseOnce(p, m);
    Spmep(p, m);
}

void FinSp(MasterPath& p, SycMasterMessage& m, int slot) {
    TraceHandler("FinSp", &p, m);
    AnswerOriginator(p, SYC_RQ_SPELL);
    const Slot& s = gSlots[slot];
    // A slot with an outgoing link and no incoming one hands the message to the client, with
    // routeB set to -1, and leaves the path unchanged.
    if (s.linkIn < 0 && s.linkOut >= 0) {
        m.routeB = -1;
        SendToClient(m);
        return;
    }
    // A finished spelling is followed by a replay from the group memo. The mode set below makes
    // Rpmod send the REPLAY_AFTER descriptor.
    SendMemo(p, m, 2, p.memo, MASTER_UNIT_GROUP, 0);
    p.state = MST_REPLAY_2;
    p.mode = MMD_REPLAY_AFTER;
}

// ---- mode ends and flows ----

void Finmd(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Finmd", &p, m);
    // Result 1 reports a mode that ran to its end and leads to the next one. With another result
    // the flow is ended straight away.
    if (m.result == 1) {
        const int next = kMasterNextMode[p.mode];
        if (next != MMD_HOLD) {
            // Back in STANDARD, the command that began the replay is complete, so its originator
            // is answered and the memos are dropped. On the way to REPLAY_AFTER they are kept.
            if (next == MMD_STANDARD) {
                AnswerOriginator(p, SYC_RQ_MODE_END);
                p.memo = 0;
                p.spellMemo = 0;
                p.savedRouteB = 0;
                p.savedReply = 0;
            }
            SendMode(p, m, next);
            p.state = MST_BASE;
            p.mode = next;
            ResumePath(p, m);
            return;
        }
        // The bottom path has nothing to return to, so the end of its standard mode leaves it as
        // it is, ready for more.
        if (p.previous < 0) {
            Trace2(" - Pas de fin terminale sur une fin de mode!\n",
                   "Fin de mode sans effet sur un chemin de fond de pile.\n");
            return;
        }
    }
    SendFluxm(p, m, 0);
    // The FLUXM acknowledgement is routed to Finch in this state, and that is where the path is
    // removed.
    p.state = MST_FIN;
    p.mode = MMD_HOLD;
}

void Finch(int slot, MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Finch", &p, m);
    // A mismatch is traced but does not stop the cleanup; Exchm and Rechm come here for exactly
    // that reason.
    if (!Matches(p, m)) ErrorTrace(m);
    // replyValue was given to PathCreate, and 0 there means that the creator wants no message when
    // the path ends.
    if (p.replyValue != 0) {
        SycMasterMessage a;
        a.msgClass = SYC_CLASS_ACK;
        a.kind = SYC_RQ_CFLUX;
        a.routeA = static_cast<int16_t>(slot);
        a.routeB = p.replyRoute;
        a.firstValue = p.replyValue;
        a.replyWanted = 1;
        a.result = 0;
        ReplyIfWanted(a);
    }
    // After this p refers to a freed pool entry, so whatever is needed from it has to be read
    // before.
    const int previous = PathPop(slot);
    if (previous >= 0) {
        SendFluxm(gPaths[previous], m, 1);
        return;
    }
    // -1 means no path is left in a slot and the endpoint is not numeric; a result of 0 keeps the
    // run alive.
    if (ActivePaths() == -1) StopRun(m);
}

void Exchm(int slot, MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Exchm", &p, m);
    // The number compared is the awaitedSeq given to PathCreate. Without a match the flow did not
    // open, and the new path is removed at once.
    if (!Matches(p, m)) {
        Trace("pas de flux Syc disponible pour le chemin\n");
        Finch(slot, p, m);
        return;
    }
    p.mode = MMD_STANDARD;
    p.state = MST_BASE;
    p.pendingSeq = 0;
    // The acknowledgement is passed on before the resume. Changing its class here does no harm, as
    // ResumePath builds its own request.
    ReplyIfWanted(m);
    ResumePath(p, m);
}

void Rechm(int slot, MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Rechm", &p, m);
    if (!Matches(p, m)) {
        Trace("flux Syc non reactive pour le chemin\n");
        Finch(slot, p, m);
        return;
    }
    // A path interrupted with a memo in hand goes back to that memo through the normal replay
    // steps and resumes in Rpmod. Otherwise it takes up its saved state directly.
    if (p.memo != 0 && p.memoUsable) {
        SendMemo(p, m, 0, p.memo, MASTER_UNIT_GROUP, 0);
        p.state = MST_REPLAY_2;
        p.mode = MMD_REPLAY;
        return;
    }
    p.state = p.savedState;
    p.pendingSeq = 0;
    ResumePath(p, m);
}

// ---- notification marks ----

void Gdmrk(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Gdmrk", &p, m);
    if (p.switchState == 2) return Refuse(m);
    p.notifStamp = m.stamp;
    // Kept apart from savedState and the other originator fields, so a notification mark set
    // during a replay does not overwrite what that replay still needs. The path is not paused
    // either.
    p.notifState = p.state;
    p.notifValue = Word(m, 0);
    SendMark(p, m, MASTER_UNIT_GROUP, m.replyWanted ? m.firstValue : 0);
    // Serves as the waiting state for this mark: the acknowledgement table routes MARK to Ntfmk
    // here.
    p.state = MST_NO_FACLT;
}

void Ntfmk(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Ntfmk", &p, m);
    const int32_t markId = Word(m, 0);
    const bool ok = Matches(p, m) && markId != 0;
    // Built on a copy, because the words of the mark are still read from m after the payload of n
    // has been wiped.
    SycMasterMessage n = m;
    n.kind = SYC_RQ_NOTIF;
    n.msgClass = SYC_CLASS_RAK;
    n.replyWanted = 0;
    // The 36 bytes hold the client's value at byte 4, the stamp from byte 8, and four words from
    // the mark at bytes 20 to 35.
    n.totalLength = SYC_MASTER_HEADER_SIZE + 36;
    std::memset(n.payload, 0, sizeof n.payload);
    PutHalf(n, 0, 0);
    PutWord(n, 1, p.notifValue);
    TimeStampStore(n.payload + 8, p.notifStamp);
    // The client is notified even if the mark failed; the four mark words are then 0.
    if (ok) {
        for (int i = 0; i < 4; ++i)
            PutWord(n, 5 + i, Word(m, i));
    }
    SendToClient(n);
    p.pendingSeq = 0;
    p.state = p.notifState;
}

void Gdchm(SycMasterMessage& m) {
    // The guide path would be created here; creating it is refused.
    Crchm(m);
}

// ---- channel switch ----

void Swsgn(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Swsgn", &p, m);
    // switchState is 0 with no switch, 1 with the first command stored, and 2 once FLUSW has been
    // sent. A second SWITCH1 while one is stored is refused with -3.
    if (p.switchState == 1) {
        m.result = -3;
        ReplyIfWanted(m);
        return;
    }
    // Stored whole, since its payload, routes and reply fields are used only when SWITCH2 arrives.
    p.storedSwitch = m;
    p.switchState = 1;
}

void Swrqt(MasterPath& p, SycMasterMessage& m) {
    TraceHandler("Swrqt", &p, m);
    // The two commands belong together only if their firstValue is equal; a SWITCH2 without its
    // partner is refused.
    if (p.switchState != 1 || p.storedSwitch.firstValue != m.firstValue) {
        m.result = -3;
        ReplyIfWanted(m);
        return;
    }
    const SycMasterMessage& s = p.storedSwitch;
    // A total length shorter than the header gives a negative payload length, which as a size for
    // memcpy would become huge.
    const int len = s.payloadLength() < 0 ? 0 : s.payloadLength();
    SycMasterMessage r = Request(s, SYC_RQ_FLUSW, len, true);
    std::memcpy(r.payload, s.payload, static_cast<size_t>(len));
    p.pendingSeq = r.extraValue;
    SendToTasks(r);
    m.result = 0;
    ReplyIfWanted(m);
    // Both halves of the switch get their answer now, before the tasks have confirmed it. The copy
    // is needed because ReplyIfWanted writes to its argument.
    SycMasterMessage first = s;
    first.result = 0;
    ReplyIfWanted(first);
    p.switchState = 2;
}

void Swack(MasterPath& p, SycMasterMessage& m) {
    // Only the sequence number is compared, not the result, so a failed switch also ends the
    // waiting. An answer to anything else is ignored.
    if (p.switchState != 2 || m.extraValue != p.pendingSeq) {
        if (MasterLevel(3)) Trace(">> Swack   retour au mode de base\t\t\t");
        return;
    }
    TraceHandler("Swack", &p, m);
    p.switchState = 0;
    // A first word other than 0 resets the path to its base state; with 0 a replay or spelling in
    // progress keeps its state.
    if (Word(m, 0) != 0) ClearToBase(p);
    p.pendingSeq = 0;
}

// ---- dispatch ----

void Run(H h, int slot, MasterPath* p, SycMasterMessage& m) {
    // These handlers need no path and must stay ahead of the null test, because the no-path column
    // of the request table uses several of them.
    switch (h) {
    case Nn:
        return;
    case Fw:
        return Forward(m);
    case Rt:
        return Return(m);
    case Er:
        return Error(m);
    case Cr:
        return Crchm(m);
    case Rf:
        return Refuse(m);
    case Is:
        return;
    default:
        break;
    }
    // Protects the dereference below: a path handler placed in the no-path column ends as an
    // error.
    if (p == nullptr) return Error(m);
    MasterPath& path = *p;
    switch (h) {
    case Po:
        return PauseOnce(path, m);
    case Rs:
        return ResumePath(path, m);
    case Pp:
        return PassParam(m);
    case Sa:
        return StopAll(m);
    case Pu:
        return Purge(path, m);
    case Rm:
        return Rpmrk(path, m);
    case Rd:
        return Rpdbl(path, m);
    case Ri:
        return Rpile(path, m);
    case Sm:
        return Spmrk(path, m);
    case Sd:
        return Spdbl(path, m);
    case Si:
        return Spile(path, m);
    case Gm:
        return Gdmrk(path, m);
    case Sw:
        return Swsgn(path, m);
    case Sr:
        return Swrqt(path, m);
    case Am:
        return Rpmem(path, m);
    case Bm:
        return Spmem(path, m);
    case Gc:
        return Gdchm(m);
    case Nt:
        return Ntfmk(path, m);
    case Ad:
        return Rpmod(path, m);
    case Bd:
        return Spmod(path, m);
    case Fm:
        return Finmd(path, m);
    case Fs:
        return FinSp(path, m, slot);
    case Ex:
        return Exchm(slot, path, m);
    case Rc:
        return Rechm(slot, path, m);
    case Fc:
        return Finch(slot, path, m);
    case Sk:
        return Swack(path, m);
    default:
        return;
    }
}

// Returns the first usable match, either unbound or bound to this slot, or -1.
int FindName(NameEntry* table, int slot, const char* name) {
    for (int i = 0; i < kMaxNames; ++i)
        if (table[i].used && (table[i].slot == -1 || table[i].slot == slot) &&
            std::strncmp(table[i].name, name, MASTER_NAME_SIZE) == 0)
            return i;
    return -1;
}

int AddName(NameEntry* table, const char* name) {
    for (int i = 0; i < kMaxNames; ++i)
        if (!table[i].used) {
            table[i].used = true;
            table[i].slot = -1;
            // Longer names are cut to MASTER_NAME_SIZE - 1 characters. FindName compares one
            // character more, so the full name would not match its cut entry; names must fit.
            std::snprintf(table[i].name, sizeof table[i].name, "%s", name ? name : "");
            return i;
        }
    return -1;
}

} // namespace

int PathCreate(int replyRoute, int slot, const char* inName, const char* outName, int replyValue,
               int awaitedSeq) {
    // Fails with -1 and no change if the slot is out of range or still occupied.
    if (slot < 0 || slot >= MASTER_SLOTS || gSlots[slot].count != 0) return -1;
    const int last = gSlots[slot].lastPath;
    int in, out;
    // A null name takes over the name of the slot's last path, even one that has ended; in a slot
    // that never had a path, creation fails.
    if (inName == nullptr)
        in = last >= 0 ? gPaths[last].inName : -1;
    else
        in = FindName(gInNames, slot, inName);
    if (outName == nullptr)
        out = last >= 0 ? gPaths[last].outName : -1;
    else
        out = FindName(gOutNames, slot, outName);
    if (in < 0 || out < 0) return -1;
    int index = -1;
    for (int i = 0; i < kMaxPaths; ++i)
        if (!gPathUsed[i]) {
            index = i;
            break;
        }
    if (index < 0) return -1;
    MasterPath& p = gPaths[index];
    // Resets the entry, which may still hold the memos, stamps and switch state of an earlier
    // path.
    p = MasterPath{};
    gPathUsed[index] = true;
    p.routeA = static_cast<int16_t>(slot);
    p.inName = in;
    p.outName = out;
    p.previous = gSlots[slot].current;
    p.replyRoute = static_cast<int16_t>(replyRoute);
    p.replyValue = static_cast<int16_t>(replyValue);
    // Exchm compares the acknowledgement of the new flow with this number, so the caller passes
    // the one from its own request.
    p.pendingSeq = static_cast<int16_t>(awaitedSeq);
    // The path stays in INIT and HOLD, where most commands are refused, until Exchm opens it.
    p.state = MST_INIT;
    p.mode = MMD_HOLD;
    gSlots[slot].count = 1;
    gSlots[slot].current = index;
    gSlots[slot].lastPath = index;
    return index;
}

// Returns the index of the path that becomes current, or -1 if the slot is now empty, was empty
// already or is out of range.
int PathPop(int slot) {
    if (slot < 0 || slot >= MASTER_SLOTS || gSlots[slot].current < 0) return -1;
    const int index = gSlots[slot].current;
    const int previous = gPaths[index].previous;
    gPathUsed[index] = false;
    gSlots[slot].current = previous;
    gSlots[slot].count = previous >= 0 ? 1 : 0;
    return previous;
}

// Follows the chain of each slot and leaves out paths in mode FREE. With none counted the result
// is 0 for a numeric endpoint and -1 otherwise, so callers must tell these two apart.
int ActivePaths() {
    int n = 0;
    for (int s = 0; s < MASTER_SLOTS; ++s)
        for (int i = gSlots[s].current; i >= 0; i = gPaths[i].previous)
            if (gPaths[i].mode != MMD_FREE) ++n;
    if (n > 0) return n;
    return gNumericEndpoint ? 0 : -1;
}

int MasterInit(const char* inName, const char* outName) {
    // Starts over completely, dropping paths, slots and names. The sinks, the command source and
    // the numeric flag are kept, so they may be set beforehand.
    for (int i = 0; i < kMaxPaths; ++i)
        gPathUsed[i] = false;
    for (Slot& s : gSlots)
        s = Slot{};
    for (int i = 0; i < kMaxNames; ++i) {
        gInNames[i] = NameEntry{};
        gOutNames[i] = NameEntry{};
    }
    gSequence = 0;
    AddName(gInNames, inName);
    AddName(gOutNames, outName);
    // Null names are replaced by the text AddName stored for them. Passed on as null they would
    // ask for the names of the slot's last path, and after the reset there is none.
    const int index = PathCreate(0, 2, inName ? inName : "", outName ? outName : "", 0, 0);
    if (index < 0) return 0;
    // This first path has no flow acknowledgement to wait for, so it skips INIT and accepts
    // commands at once.
    gPaths[index].state = MST_BASE;
    gPaths[index].mode = MMD_STANDARD;
    return 1;
}

void MasterDispatch(SycMasterMessage* msg) {
    SycMasterMessage& m = *msg;
    // The kind indexes both tables, so an unknown one is dropped before anything else is touched.
    if (m.kind < 0 || m.kind >= MASTER_KIND_COUNT) return;
    // Both route words are reduced to 0 or -1. A routeC of -2 defers to routeD: -2 with 3 gives 0
    // for both. Otherwise routeC decides, so 5 gives 0 and -1 stays -1.
    if (m.routeC == -2) {
        const int16_t v = m.routeD >= 0 ? 0 : -1;
        m.routeC = m.routeD = v;
    } else {
        const int16_t v = m.routeC >= 0 ? 0 : -1;
        m.routeC = m.routeD = v;
    }
    const int slot = m.routeA;
    MasterPath* p = nullptr;
    // Only a routeC of 0 reaches the slot's path; other messages are treated as having none, even
    // if the slot is busy.
    if (m.routeC == 0 && slot >= 0 && slot < MASTER_SLOTS && gSlots[slot].current >= 0)
        p = &gPaths[gSlots[slot].current];
    if (p == nullptr) {
        // With no path there is no state to look up, so an acknowledgement is simply passed on if
        // a reply is wanted.
        if (IsAck(m))
            ReplyIfWanted(m);
        else if (IsRequest(m))
            Run(kRequest[m.kind][0], slot, nullptr, m);
        else
            Refuse(m);
    } else if (IsAck(m)) {
        Run(kAck[m.kind][p->state], slot, p, m);
    } else if (IsRequest(m)) {
        // The request table has a leading no-path column, hence the 1: a path in INIT uses column
        // 1. The acknowledgement table has no such column.
        Run(kRequest[m.kind][1 + p->state], slot, p, m);
    } else {
        Refuse(m);
    }
    // Marks the message as consumed. Handlers may also have changed its other fields, so the
    // caller should not send it again.
    m.msgClass = SYC_CLASS_NUL;
}

void MasterCommand(int c, int routeA, int routeC, const SycTimeStamp& stamp, int32_t value) {
    SycMasterMessage m;
    m.totalLength = SYC_MASTER_HEADER_SIZE;
    m.routeA = static_cast<int16_t>(routeA);
    // With routeB at 0 no answer is sent for these commands, although replyWanted is set.
    m.routeB = 0;
    m.routeC = static_cast<int16_t>(routeC);
    m.routeD = -1;
    m.taskSet = -1;
    m.taskPosition = -1;
    m.result = -3;
    m.msgClass = SYC_CLASS_CMD;
    m.replyWanted = 1;
    m.firstValue = 0;
    m.extraValue = 0;
    m.stamp = stamp;
    // A parameter is two halfwords, identifier and value, so the value is cut to 16 bits.
    auto param = [&m](int id, int32_t v) {
        m.kind = SYC_RQ_PARAM;
        m.totalLength = SYC_MASTER_HEADER_SIZE + 4;
        PutHalf(m, 0, static_cast<int16_t>(id));
        PutHalf(m, 2, static_cast<int16_t>(v));
    };
    auto payloadWord = [&m](int kind, int32_t v) {
        m.kind = static_cast<int16_t>(kind);
        m.totalLength = SYC_MASTER_HEADER_SIZE + 4;
        PutWord(m, 0, v);
    };
    const char* trace = nullptr;
    bool send = true;
    switch (c) {
    case 27:
        trace = "CMD\tfin generale\n";
        m.kind = SYC_RQ_STOP;
        break;
    case 31:
        trace = "CMD\tSynchro\n";
        m.kind = SYC_RQ_SYNCHRO;
        m.totalLength = SYC_MASTER_HEADER_SIZE + static_cast<int>(SYC_TIMESTAMP_SIZE);
        TimeStampStore(m.payload, stamp);
        break;
    case '!':
        trace = "CMD\tfin de client - ignoree\n";
        send = false;
        break;
    case '"':
        trace = "CMD\tguide (non-facilite)\n";
        send = false;
        break;
    case '*':
        trace = "CMD\tgain std - ignoree\n";
        send = false;
        break;
    case '/':
        trace = "CMD\tpitch std\n";
        param(MASTER_PARAM_PITCH, 0);
        break;
    case '5':
        trace = "CMD\tvitesse std\n";
        param(MASTER_PARAM_DURATION, 0);
        break;
    case '<':
        trace = "CMD\tpurge\n";
        m.kind = SYC_RQ_PURGE;
        break;
    case '=':
        trace = "CMD\t-gain\n";
        param(MASTER_PARAM_GAIN, -10);
        break;
    case '>':
        trace = "CMD\tpause\n";
        m.kind = SYC_RQ_PAUSE;
        break;
    case '?':
        trace = "CMD\treprise\n";
        m.kind = SYC_RQ_REPRISE;
        break;
    case '@':
        trace = "CMD\tepellation\n";
        m.kind = SYC_RQ_SPELL;
        break;
    case 'A':
        trace = "CMD\t+gain\n";
        param(MASTER_PARAM_GAIN, value);
        break;
    case 'H':
        trace = "CMD\t+pitch\n";
        param(MASTER_PARAM_PITCH, value);
        break;
    // The parameter is a duration, so going faster means a negative step: this key sends -10, and
    // its slower counterpart sends the value received.
    case 'I':
        trace = "CMD\t+vitesse\n";
        param(MASTER_PARAM_DURATION, -10);
        break;
    case 'K':
        trace = "CMD\tretour\n";
        m.kind = SYC_RQ_BACK;
        break;
    case 'M':
        trace = "CMD\tavance - ignoree\n";
        send = false;
        break;
    case 'P':
        trace = "CMD\t-pitch\n";
        param(MASTER_PARAM_PITCH, -10);
        break;
    case 'Q':
        trace = "CMD\t-vitesse\n";
        param(MASTER_PARAM_DURATION, value);
        break;
    case 'p':
        trace = "CMD\tabspitch\n";
        param(MASTER_PARAM_ABS_PITCH, value);
        break;
    case 's':
        trace = "CMD\tretour  rapide - ignoree\n";
        send = false;
        break;
    case 't':
        trace = "CMD\tavance rapide - ignoree\n";
        send = false;
        break;
    case 'v':
        trace = "CMD\tabsspeed\n";
        param(MASTER_PARAM_ABS_DURATION, value);
        break;
    case 'w':
        trace = "CMD\tabsspeed\n";
        param(MASTER_PARAM_ABS_SPEED, value);
        break;
    case 'x':
        trace = "CMD\tabsgain\n";
        param(MASTER_PARAM_ABS_GAIN, value);
        break;
    case 'z':
        trace = "CMD\t+debug\n";
        payloadWord(SYC_RQ_DEBUG, 1);
        break;
    case '{':
        trace = "CMD\t-debug\n";
        payloadWord(SYC_RQ_DEBUG, -1);
        break;
    case '|':
        trace = "CMD\t+debug interactif\n";
        payloadWord(SYC_RQ_DBGIT, 1);
        break;
    case '}':
        trace = "CMD\t-debug interactif\n";
        payloadWord(SYC_RQ_DBGIT, -1);
        break;
    default:
        SycMessage(SYC_ATTENTION, "Sycmaster: caractere de commande inconnu %c\n", c);
        // Leaves before the trace, which is why trace cannot be null at that point.
        return;
    }
    if (MasterLevel(1)) Trace(trace);
    if (send) MasterDispatch(&m);
}

void MasterPoll() {
    if (gCommandSource == nullptr) return;
    int32_t value = 0;
    const int c = gCommandSource(&value);
    // 0 means that no command is waiting. At most one command is taken per call.
    if (c == 0) return;
    SycTimeStamp now;
    TimeNow(now);
    // Addresses slot 2 with route 0, the slot in which MasterInit creates its path.
    MasterCommand(c, 2, 0, now, value);
}

namespace {
// The context pointer is ignored by all the hooks, since the master's state is global and exists
// once.
int HookConnect(void*, const char* in, const char* out) {
    return MasterInit(in, out);
}
void HookInput(void*, SycMasterMessage* m) {
    MasterDispatch(m);
}
void HookPoll(void*) {
    MasterPoll();
}
// Nothing to release: the tables are static, and the next connect resets them through MasterInit.
void HookDisconnect(void*) {}
} // namespace

SykMasterHooks SycMasterHooks() {
    SykMasterHooks h;
    h.connect = HookConnect;
    h.input = HookInput;
    h.poll = HookPoll;
    h.disconnect = HookDisconnect;
    return h;
}

void MasterSetTaskSink(MasterSink sink) {
    // Null restores the default sink, so requests to the tasks always have a receiver.
    gTaskSink = sink ? sink : DefaultTaskSink;
}
void MasterSetClientSink(MasterSink sink) {
    gClientSink = sink;
}
void MasterSetCommandSource(MasterCommandSource source) {
    gCommandSource = source;
}

// Points into the live pool. A later dispatch may change or free the entry, so use the result at
// once and do not keep it.
const MasterPath* MasterCurrentPath(int slot) {
    if (slot < 0 || slot >= MASTER_SLOTS || gSlots[slot].current < 0) return nullptr;
    return &gPaths[gSlots[slot].current];
}

int MasterLastSequence() {
    // Widened from the unsigned counter, so it runs from 0 to 65535; cast it to 16 bits signed
    // before comparing it with the number in a message.
    return gSequence;
}

void MasterSetNumericEndpoint(bool numeric) {
    gNumericEndpoint = numeric;
}
