// The one-line text form of an item (ItemToText), used by the stream traces,
// by tasks that quote an item, and by plain item files; and the seven
// transfer hooks of the "null" module row, which write items as such lines
// and read lines (or ordinary text) back into items, so that a channel can
// take its input from a text file or the console and send its output there.
//
// ItemToText returns one shared buffer of 2,048 characters that the next
// call overwrites (synthesis thread only). A line written by
// fwrite_nos_item for a kind the reader accepts reads back into the same
// item.
//
// Plain input lifecycle: fopen_nos_in -> fread_nos_item / fread_nos_data
// ... -> (end of file: every read answers SYC_FIN 2) -> fclose_nos_in.
#pragma once

#include <cstdint>
#include <cstdio>

#include "syk/SycItem.h"
#include "syk/SykTask.h"

constexpr int ITEM_TEXT_SIZE = 2048;     // the shared buffer, terminator included
constexpr int ITEM_TEXT_NAME_WIDTH = 16; // the kind-name column
constexpr int NOS_LINE_SIZE = 512;       // a plain line: at most 511 characters
constexpr int NOS_DATA_SIZE = 2048;      // payload of the item last read

// The item's text form. nameSwitch: begin with the kind name in a column of
// 16; payloadSwitch: show payloads (off: length and address only).
const char* ItemToText(const SycItem& item, int nameSwitch, int payloadSwitch);

// One plain input.
struct NosInput {
    FILE* file = nullptr; // standard input when no name was given
    bool ownsFile = false;
    char line[NOS_LINE_SIZE] = {};
    uint8_t data[NOS_DATA_SIZE] = {};
    int32_t dataLength = 0; // bytes of the pending payload
    int32_t readPos = 0;
    int32_t error = 0; // the file's error indicator, copied
    int32_t eof = 0;   // the file's end-of-file indicator, copied
};

// The transfer hooks, in the order of a SycModule row (openIn, closeIn, get,
// read, openOut, closeOut, put).
void* fopen_nos_in(SykTask* task, const char* name, const char* options);
void fclose_nos_in(SykTask* task, void* input);
SycItem fread_nos_item(SykTask* task, void* input);
int fread_nos_data(SykTask* task, void* input, int count, void* buffer);
void* fopen_nos_out(SykTask* task, const char* name);
void fclose_nos_out(SykTask* task, void* output);
int fwrite_nos_item(SykTask* task, void* output, SycItem* item);
