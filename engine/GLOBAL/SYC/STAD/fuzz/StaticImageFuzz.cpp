// Fuzz target of the static-data image mapper: the input is an image file,
// mapped as option d maps it. When it is accepted, every entry of both
// chains is walked, looked up again by name, loaded (image entries count as
// loaded; others go through a reader that fails), and a block is allocated
// after the image. Beyond "no crash": a loaded image entry's data lie inside
// the mapped file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

int RefusingReader(int, SycStad, void*) { return 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string image = vantor::fuzz::Scratch().write("fuzz.dat", data, size);
    if (SycLoadStatic(image.c_str(), nullptr, 0, 0) != 1) return 0;
    for (int zone = 0; zone < SYC_ZONES; ++zone) {
        int walked = 0;
        for (SycStad e = SycStadFirst(zone); e && walked < 10000; e = e.next(), ++walked) {
            const std::string name = e.name();
            (void)e.kind();
            (void)e.useCount();
            if (e.inImage() && e.state() == SYC_STAD_LOADED) {
                volatile uint8_t first = *e.data(); // must be inside the mapping
                (void)first;
            }
            SycStad again = SycGetStad(zone, SYC_STAD_READER, name.c_str(), "/nowhere", nullptr);
            if (again && SycLoadStad(RefusingReader, zone, again, nullptr))
                SycUnloadStad(1, nullptr, zone, again, nullptr);
        }
        const uint32_t block = SycStaticDataMalloc(zone, 64);
        if (block != 0) std::memset(SycStaticPtr(zone, block), 0x5A, 64);
    }
    SycFreeExecStatic();
    return 0;
}
