// Declarations shared by the kernel's own sources (streams, scheduler, run,
// command handler); not part of the public interface.
#pragma once

#include "syk/SycItem.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

// The file input descriptor of methods 0 and 2.
struct SycFileIn {
    int fd = -1;
    bool standard = false; // standard input: never closed here
    int noSwap = 1;        // 1: the stream is in our byte order
    SycItem own;           // payload read ahead on a swapped stream (malloc)
    int ownSize = 0;       // size of `own`'s block
};

// The file output descriptor of methods 0 and 2.
struct SycFileOut {
    int fd = -1;
    bool standard = false;
};

// Hands a message to the master's input (no master: dropped).
void SykMasterInput(SycMasterMessage* msg);
// Text form of an item for the "<"/">" traces.
const char* SykItemText(const SycItem& item);
// Trace helpers keyed by the last traced task.
extern const SykTask* gSykLastTraced;
// Location of the kernel's reports.
#define SYC_SOURCE "GLOBAL/SYC/SYK/" __FILE_NAME__
