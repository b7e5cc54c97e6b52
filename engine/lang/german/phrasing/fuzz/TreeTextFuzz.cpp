// Fuzz target of the trained tree tables' reader: any text is read as a
// table of each shape the German tasks load; a table it accepts has
// exactly its nodes' integers, and a refused one says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dpar/TreeTables.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t shapes[][2] = {{6, 2}, {5, 3}, {9, 1}, {6, 110}};
    for (const auto& s : shapes) {
        std::vector<int32_t> nodes;
        std::string error;
        if (dpar::ReadTreeText(text, s[0], s[1], nodes, error)) {
            if (nodes.size() != s[0] * s[1] || !error.empty()) abort();
        } else if (error.empty()) {
            abort();
        }
    }
    return 0;
}
