// Fuzz target of the item-stream file reader (a task's input of method
// SYC_ITF_SYC or SYC_ITF_NBLK). Input: one control byte (bit 0: the method;
// the other bits choose, item by item, whether a payload is kept, read in
// part or dropped), then the file. Beyond "no crash": a kept payload is an
// owned block of the length announced, and a read never gives more than asked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "syk/SykTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const uint8_t control = data[0];
    const std::string path = vantor::fuzz::Scratch().write("in.syc", data + 1, size - 1);

    SykTask t;
    t.taskName = "in";
    t.inMethod = (control & 1) ? SYC_ITF_NBLK : SYC_ITF_SYC;
    if (SycOpenInput(&t, path.c_str()) != 1) abort();
    uint8_t buffer[64];
    for (int i = 0; i < 4096; ++i) {
        SycItem it = SycGet(&t);
        if (it.kind == SYC_NULL || it.kind == SYC_FIN || t.status >= SYK_ST_FAILED) break;
        if (it.length <= 0) continue;
        const int way = (control >> (1 + i % 3 * 2)) & 3;
        if (way == 1) {
            const int want = it.length;
            if (SycKeep(&t, &it) == want && (it.data == nullptr || it.length != -want)) abort();
            SycRelease(&t, &it);
        } else if (way == 2) {
            const int n = SycRead(&t, buffer, static_cast<int>(sizeof buffer));
            if (n > static_cast<int>(sizeof buffer)) abort();
        }
    }
    SycCloseInput(&t);
    return 0;
}
