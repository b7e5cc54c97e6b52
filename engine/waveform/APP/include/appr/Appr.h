// The acoustic-unit matcher task appr (row 14 of the module table): reads
// phone items (SYC_PHO) and every other item, rewrites each sentence's
// phones by the voice's concatenation rules, chooses the recorded units of
// the voice's sound dictionary and writes, in order: SYC_PHO_PROSO copies
// as phones arrive, then the sentence's 48-byte SYC_PHO items each followed
// by a 204-byte SYC_UAC_ID where a unit begins, with other items in place.
// A voice switch puts SYC_VOX and SYC_C_UAC (3, or 896 for HNM coding).
//
//     ApprRow()  -- {null ginit, ApprInit, ApprExec, ApprClose, null gclose,
//                    ApprInterrupt, APPR_ROW_TEXT}
//
// Synthesis thread only.
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

constexpr const char* APPR_ROW_TEXT = "appr\t1.0.5 26/11/96 (acoustic-unit matcher)";
constexpr int APPR_EXIT = 1728;        // a failed sentence or voice
constexpr int APPR_MAX_SENTENCE = 248; // phones before a sentence is cut
constexpr int APPR_BUFFER_ENTRIES = 1500;
constexpr int APPR_MAX_PHONES = 1500; // the phone array
constexpr int APPR_BATCH = 10;        // items written between SykSegmentEnd calls
constexpr uint32_t APPR_SENTENCE_MARK = 40u << 16;
constexpr const char* APPR_DEFAULT_DESCRIPTOR = "dph08std.dsc";
constexpr const char* APPR_DEFAULT_DIR = "c:\\newdic";

int ApprInit(SykTask* task, const uint8_t* voiceCodes, int argc, char** argv, void* unused);
int ApprExec(SykTask* task);
int ApprClose(SykTask* task);
int ApprInterrupt(SykTask* task, int kind, void* voiceInOut);

constexpr SycModule ApprRow() {
    SycModule m;
    m.init = ApprInit;
    m.exec = ApprExec;
    m.close = ApprClose;
    m.intr = ApprInterrupt;
    m.name = APPR_ROW_TEXT;
    return m;
}
