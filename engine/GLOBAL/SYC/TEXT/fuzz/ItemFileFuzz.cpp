// Fuzz target of the plain item-file reader (the "null" module row's input
// hooks): the input is the file, read item by item to its end, each item's
// payload fetched and then shown in its text form. Two voices are loaded
// first so that voice lines can name them. Beyond "no crash": the reader
// ends with SYC_FIN, and a payload read is the length announced.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "APPL/VOX/Voice.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "itemtext/ItemText.h"
#include "stad/SycStatic.h"

namespace {

bool Setup() {
    vantor::fuzz::QuietEngine();
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    const std::string voices = vantor::fuzz::Scratch().write(
        "voix.dsc",
        "Ana   br.BRA.iso8859-1  -  F  90 200 320  100 100  80  hibr  ana.rgl  ana16.dsc  "
        "l.16000\n"
        "Bruno en.USA  -  M  60 110 180  95 100  70  mrpa  bruno.rgl  bruno16.dsc  l.16000\n");
    if (VoiceLoad(voices.c_str()) != 1) abort();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string path = vantor::fuzz::Scratch().write("in.txt", data, size);
    void* in = fopen_nos_in(nullptr, path.c_str(), nullptr);
    if (in == nullptr) abort();
    static uint8_t payload[NOS_DATA_SIZE];
    bool ended = false;
    for (size_t guard = 0; guard <= size + 2; ++guard) {
        SycItem it = fread_nos_item(nullptr, in);
        if (it.kind == SYC_FIN) {
            ended = true;
            break;
        }
        if (it.length > 0) {
            if (it.length > NOS_DATA_SIZE) abort();
            if (fread_nos_data(nullptr, in, it.length, payload) != it.length) abort();
            it.data = payload;
        }
        (void)ItemToText(it, 1, 1);
    }
    if (!ended) abort(); // more items than the file has lines
    fclose_nos_in(nullptr, in);
    return 0;
}
