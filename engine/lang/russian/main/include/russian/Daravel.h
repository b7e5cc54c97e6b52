// The Russian main task daravel: the module-table hooks (global init loads
// the data, RusData.h), the item intake that assembles sentences
// for the analysis driver, and the steps the tests drive.
#pragma once

#include <cstdint>

#include "russian/RusCan.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace rus {

int RusGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int RusOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int RusExec(SykTask* task);
int RusClose(SykTask* task);
void RusGlobalClose(int row);
int RusInterrupt(SykTask* task, int kind, void* arg);

// One item of the exec loop (what RusExec does with each item due,
// replayed items included, until none is due).
void daravel_handle_item(SykTask* task, RusCan* can, SycItem& item);
// The text intake of the task.
int AddTextToSentence(RusCan* can, const SycItem* item, const char* text, bool end);
int AddWordsToSentence(RusCan* can, const char* text);
void DropHeldItems(RusCan* can);

constexpr SycModule DaravelRow() {
    SycModule m;
    m.ginit = RusGlobalInit;
    m.init = RusOpen;
    m.exec = RusExec;
    m.close = RusClose;
    m.gclose = RusGlobalClose;
    m.intr = RusInterrupt;
    m.name = "daravel 1.1.0  1er Mai 1996 ";
    return m;
}

} // namespace rus
