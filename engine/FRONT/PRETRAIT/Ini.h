// The word splitting task `ini`: turns each SYC_TXT line of the document
// pre-processing task into an alternation of word items (SYC_PTM_WORD) and
// separator items (SYC_PTM_SEPR, one blank), joins a word hyphenated across
// a line end and cuts words longer than the language's limit. Every other
// item keeps its place; the pending word is sent before it. Voices whose
// language the front end does not handle see everything pass unchanged.
// Row 2 of the module table.
//
// Word buffer states:
//   empty --text ends inside a word--> open word (continued by the next text)
//   empty --word ends with "-" at a line end--> hyphenated (hyphen dropped
//                                               when the next text arrives)
//   open or hyphenated --white space, control item or segment end--> empty
#pragma once

#include "syk/SykTask.h"

// The languages whose voices get word items (front-end languages).
bool FrontLanguage(int language);
// Active flag of a voice for a set: its code 1 to 3 and a front-end language.
bool FrontVoiceActive(int code, int language);

int IniGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int IniInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int IniExec(SykTask* task);
int IniClose(SykTask* task);
int IniInterrupt(SykTask* task, int kind, void* arg);
void IniGlobalClose(int row);

constexpr int INI_EXIT_READ = 1808; // SykExit code of a failed read

constexpr SycModule IniRow() {
    SycModule m;
    m.ginit = IniGlobalInit;
    m.init = IniInit;
    m.exec = IniExec;
    m.close = IniClose;
    m.gclose = IniGlobalClose;
    m.intr = IniInterrupt;
    m.name = "ini";
    return m;
}
