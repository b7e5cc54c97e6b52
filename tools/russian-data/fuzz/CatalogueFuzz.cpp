// libFuzzer target: the .mo catalogue reader on any bytes, and the form
// counts over every translation it gives.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FormFrequencies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::map<std::u32string, size_t> counts;
    for (const std::string& t : rudata::MoTranslations(in))
        rudata::CountForms(t, &counts);
    (void)rudata::ByFrequency(counts);
    return 0;
}
