// The engine's one reporter of traces, warnings and errors, the run-wide
// reporting state (trace file, process name, trace levels), and the record
// by which tasks and the run talk to the master command machine.
//
// Called from the synthesis thread only (the pipeline, the run, the master);
// nothing here is locked. With no trace file every report is dropped and
// the reporters return 0.
//
// Usage: a report is two calls, the location and then the text:
//     SycMessageWhere(task, "GLOBAL/SYC/SYCBIB", __LINE__);
//     SycMessage(SYC_PERTE_CANAL, "-> erreur sur stream d'entree.\n");
// SYC_WHERE(task) expands to the first call with this file's SYC_SOURCE,
// which each source file defines before using it.
#pragma once

#include <cstdint>
#include <cstdio>

struct SykTask;

// Severity levels of SycMessage and their prefixes.
constexpr int SYC_FONCTION = 0;      // "\nFONCTION\t": phases of the run
constexpr int SYC_TRACE = 1;         // no prefix: plain trace or continuation
constexpr int SYC_ATTENTION = 2;     // "\tATTENTION      \t"
constexpr int SYC_INTERVENTION = 3;  // "\tINTERVENTION   \t"
constexpr int SYC_PERTE_CANAL = 4;   // "\tPERTE DE CANAL \t": a task's stream is lost
constexpr int SYC_ERREUR_FATALE = 5; // "\tERREUR FATALE  \t": the run aborts
constexpr int SYC_ERREUR = 6;        // "\tERREUR         \t"
constexpr int SYC_SYC = 7;           // "SYC\t" (also 8 and above 9)
constexpr int SYC_MESSAGE = 9;       // "MESSAGE\t": the module version list

constexpr int SYC_MESSAGE_MAX = 512; // longer formatted texts are cut

// Writes the level's prefix and the formatted text; returns the text length.
int SycMessage(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// What the engine could not say of the user's text, or had to change (a
// cut or a word left out), in one line for the user without its line end:
// traced at level 3 and handed to the sink the engine process sets, which
// sends it to the client. Reported whether or not there is a trace file.
void SycUserReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SycSetUserReportSink(void (*sink)(const char* text));
// Writes the process name in 8 columns, then with a task
// "%10s:%s[%d][%d] " (name, " in"/"syn"/"out", channel, position) or 28
// blanks without one, then "<%s, line %d>\n" when a source file is given
// (else the line stays open for the next SycMessage).
int SycMessageWhere(const SykTask* task, const char* source, int line);
#define SYC_WHERE(task) SycMessageWhere((task), SYC_SOURCE, __LINE__)

// Reporting state. The trace file may be null (reports dropped).
void SycSetTraceFile(FILE* file);
FILE* SycTraceFile();
// Opens the trace file from the value of the /e option: null pointer (no
// option), "-" standard output, "" or "null" none, else a created file
// (standard error when it cannot be created). Closes any previous one.
void SycOpenTraceFile(const char* name);
void SycCloseTraceFile();
void SycSetProcessName(const char* name);
const char* SycProcessName();
int SycTraceLevel(); // general level (/g); a trace of level n is written when >= n
void SycSetTraceLevel(int level);
int SycMasterTraceLevel(); // master level (/f)
void SycSetMasterTraceLevel(int level);
// Back to no trace file, levels 0, empty process name.
void SycResetReporting();

// Time stamp of the system clock: the POSIX ftime record's fields.
struct SycTimeStamp {
    int32_t seconds = 0;
    uint16_t milliseconds = 0;
    int16_t timezone = 0;
    int16_t dstflag = 0;
};

// Text of a time relative to the run's start, "%03ld.%03.3ld", in one
// shared buffer.
const char* SycTimeText(long seconds, long milliseconds);

// Classes of a master message.
constexpr int SYC_CLASS_NUL = -2;
constexpr int SYC_CLASS_RAK = -1;
constexpr int SYC_CLASS_ACK = 0;
constexpr int SYC_CLASS_RQT = 1;
constexpr int SYC_CLASS_CMD = 2;

// Request kinds.
constexpr int SYC_RQ_DBGIT = 0;
constexpr int SYC_RQ_DEBUG = 1;
constexpr int SYC_RQ_SYNCHRO = 2;
constexpr int SYC_RQ_MARK = 3;
constexpr int SYC_RQ_PAUSE = 4;
constexpr int SYC_RQ_REPRISE = 5;
constexpr int SYC_RQ_PARAM = 6;
constexpr int SYC_RQ_MEMO = 7;
constexpr int SYC_RQ_MODE = 8;
constexpr int SYC_RQ_SMOD = 9;
constexpr int SYC_RQ_PURGE = 10;
constexpr int SYC_RQ_CFLUX = 11;
constexpr int SYC_RQ_FLUXM = 12;
constexpr int SYC_RQ_FLUSW = 13;
constexpr int SYC_RQ_FIN = 15;
constexpr int SYC_RQ_STOP = 16;
constexpr int SYC_RQ_NOTIF = 17;
constexpr int SYC_RQ_CINIT = 24;
constexpr int SYC_RQ_SWITCH1 = 27;
constexpr int SYC_RQ_SWITCH2 = 28;

constexpr int SYC_MASTER_PAYLOAD_MAX = 272;
// Size of the header as counted in `totalLength`: 4 bytes of length,
// twelve 16-bit words and the 12-byte time stamp.
constexpr int SYC_MASTER_HEADER_SIZE = 40;

// A request or acknowledgement between the kernel and the master. Kept in
// memory on the synthesis thread only; never stored or sent raw.
struct SycMasterMessage {
    int32_t totalLength = SYC_MASTER_HEADER_SIZE; // header size + payload length
    int16_t routeA = 0;
    int16_t routeB = 0;
    int16_t routeC = 0;
    int16_t routeD = 0;
    int16_t taskSet = -1;
    int16_t taskPosition = -1;
    int16_t result = -3;
    int16_t msgClass = SYC_CLASS_NUL;
    int16_t replyWanted = 0; // a request's second value
    int16_t kind = 0;
    int16_t firstValue = 0;
    int16_t extraValue = 0;
    SycTimeStamp stamp{};
    uint8_t payload[SYC_MASTER_PAYLOAD_MAX] = {};

    int payloadLength() const { return totalLength - SYC_MASTER_HEADER_SIZE; }
};

// Builds a "CMD" request from the task and hands it to the master's input
// (SykMasterHooks::input, SykRun.h). A length above 272 becomes 4.
int SycRequest(const SykTask* task, int firstValue, int secondValue, int kind, int length,
               const void* payload);
// Sends an acknowledgement built from `msg` (may be null for a fresh one):
// class "ACK", route A, route D, extra value, first value, kind and result
// from the arguments.
int SycAck(int routeA, int routeD, int extraValue, int firstValue, int kind, int result,
           SycMasterMessage* msg);
// Writes the one-line trace of a master message after `tag` ("Mast>Syc"...).
void SycTraceMasterMessage(const char* tag, const SycMasterMessage& msg);
// Position text of a mark ("MOT # %d", ...), in a shared buffer.
const char* SycPositionText(uint32_t position);
