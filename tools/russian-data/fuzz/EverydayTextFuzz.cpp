// libFuzzer target: the everyday text check on any bytes, and the form
// counts over what it takes for text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "EverydayText.h"
#include "FormFrequencies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::map<std::u32string, size_t> counts;
    if (rudata::IsUtf8Text(in)) rudata::CountForms(in, &counts);
    (void)rudata::ByFrequency(counts);
    return 0;
}
