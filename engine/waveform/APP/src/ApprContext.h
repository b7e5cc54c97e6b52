// The matcher's private data (ApprContext), its voices and dictionaries,
// and the phone buffer of the current sentence; shared by the task's
// sources (ApprTask.cpp, ApprVoice.cpp, ApprBuffer.cpp), not public.
//
// Buffer states:  empty --AppendItem--> filling --ProcessSentence--> output
//   pending --WriteBatch returns 1--> empty.  While output is pending no item
//   is read except the held one, which waits until the output is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "appr/Appr.h"
#include "appr/ApprAccess.h"
#include "appr/ApprRules.h"
#include "stad/SycStatic.h"

// One sound dictionary (voices naming the same descriptor share it).
struct UnitDictionary {
    std::string path;      // the descriptor as found
    std::string directory; // its folder
    std::string ruleName;  // the rule file the descriptor names
    std::string cryName, axmName;
    int unitType = 0, compression = 0, coding = 0;
    std::vector<std::string> segNames; // one per part, as the descriptor names them
    bool onDemand = false;
    SycStad phonemes, crypto, access;
    std::unique_ptr<AccessTable> table; // while loaded
    const uint8_t* phonemeTable() const;
};

struct ApprVoice {
    int language = 0;
    UnitDictionary* dict = nullptr;
    std::string rulePath;               // the rule file as found
    std::unique_ptr<ConcatRules> rules; // while loaded
};

struct BufferEntry {
    SycItem item;                    // owned payload (negative length) or inline
    std::unique_ptr<PhoneUnit> unit; // phones only
};

struct PhoneBuffer {
    std::vector<BufferEntry> entries;
    size_t capacity = APPR_BUFFER_ENTRIES;
    int phones = 0;
    size_t outPos = 0;
    uint32_t pendingSilence = 0; // ms
    bool empty() const { return entries.empty(); }
    bool room(size_t more = 1) const { return entries.size() + more <= capacity; }
};

struct ApprContext {
    SykTask* task = nullptr;
    int standardVoice = -1;
    bool enabled[MAX_SYC_VOX] = {};
    bool active = false; // unit matching on for the current voice
    int currentVoice = -1;
    bool outputPending = false;
    // A sentence of this text has gone out: the pause the next one begins
    // with is a pause between sentences (the first one's is not spoken).
    bool spoken = false;
    bool held = false;
    SycItem heldItem;
    PhoneBuffer buffers[2];
    int current = 0;
    std::vector<PhoneSlot> phones; // the current sentence after the rules
    std::vector<ApprVoice> voices;
    std::vector<std::unique_ptr<UnitDictionary>> dictionaries;

    PhoneBuffer& buf() { return buffers[current]; }
    ApprVoice* voice() {
        return currentVoice >= 0 && currentVoice < static_cast<int>(voices.size())
                   ? &voices[static_cast<size_t>(currentVoice)]
                   : nullptr;
    }
};

// Voices (ApprVoice.cpp).
UnitDictionary* ApprFindDescriptor(ApprContext* ctx, const char* name);
bool ApprFindRules(const char* name, const char* directory, std::string* path);
bool ApprLoadVoice(ApprContext* ctx, int voice, bool first);
bool ApprUnloadVoice(ApprContext* ctx, int voice, bool final);
bool ApprSwitchVoice(ApprContext* ctx, int voice);
bool ApprReset(ApprContext* ctx, int voice);
void ApprClear(ApprContext* ctx);
bool ApprCheckCode(ApprContext* ctx, const SycItem& item);

// Buffer and sentence (ApprBuffer.cpp). Results: 0 or an exit code.
int AppendItem(ApprContext* ctx, SycItem* item);
int AddSilencePhone(ApprContext* ctx);
// The closing silence phone of a sentence that ends for another reason than
// a pause cut, followed by the pause its silence phones planned (a SYC_SIL
// of the pending silence, when there is one).
int CloseSentence(ApprContext* ctx);
int ProcessSentence(ApprContext* ctx);
int WriteBatch(ApprContext* ctx);
void EmptyBuffer(ApprContext* ctx, PhoneBuffer& b);
// Is `item` a phone whose phoneme is a silence (type 1) of the voice?
bool IsSilencePhone(ApprContext* ctx, const SycItem& item);
