// Runs tasks of a module table as the SYN set of a real task run (SykRun),
// between the "null" row's plain input (each text line becomes a SYC_TXT
// item; "SYC_..." lines are items) and its plain output, whose item lines
// come back. Voices and resources come from fixture files; the master
// stops the run when the channel's end is acknowledged, as it does for a
// finished text. Every voice is served, voice 0 current.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "syk/SykTask.h"

namespace sonaro_test {

struct ChannelSpec {
    std::span<const SycModule> table;
    std::vector<const char*> tasks;      // row names, in channel order
    std::string input;                   // the plain input file's text
    std::string voices;                  // voice file path
    std::string resources;               // resource file path, "" for none
    std::string taskParams;              // "prm" text of the SYN set
    std::vector<std::string> moduleArgs; // what follows /m
};

struct ChannelResult {
    int status = -1;                // SykRun's result
    std::string trace;              // the run's trace file
    std::vector<std::string> lines; // non-empty output lines
};

ChannelResult RunChannel(const ChannelSpec& spec);

// Lines with their runs of blanks made single ("SYC_PTM_WORD {a}").
std::vector<std::string> Compact(const std::vector<std::string>& lines);

// A fresh file name under /tmp (the file is made empty).
std::string TempName(const char* stem);
std::string ReadAll(const std::string& path);

} // namespace sonaro_test
