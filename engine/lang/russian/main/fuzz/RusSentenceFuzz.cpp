// Fuzz target of the Russian sentence analysis: the input is a sentence
// text (CP866, as daravel assembles it) run through the driver and every
// stage of the module up to the allophones and timing, over the writer's
// default data. Beyond "no crash": the word count and every word's phone
// groups stay within their tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RussianDataWriter.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "russian/RusCan.h"
#include "russian/RusData.h"
#include "russian/RusLetters.h"
#include "russian/RusSentence.h"
#include "russian/RusSettings.h"
#include "russian/RusStages.h"
#include "russian/RusTiming.h"
#include "stad/SycStatic.h"

namespace {

rus::RusCan* gCan = nullptr;

// The timing stage, then the check of the word's phone groups.
void TimeAndCheck(rus::RusCan* can) {
    rus::TimePhones(can);
    if (can->groupCount < 0 || can->groupCount > rus::kPhoneGroups) abort();
}

bool Setup() {
    vantor::fuzz::QuietEngine();
    const std::string dir = vantor::fuzz::Scratch().path("data");
    if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0) return false;
    std::string error;
    if (!rus_data::WriteRussianData("stem 0 \xAC\xA0\xAC\nending \xA0 0:3\nending # 0:3\n"
                                    "forms nonverb 3 \xA0 #\n",
                                    dir, &error))
        return false;
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) return false;
    if (rus::LoadRussianDataFrom(dir.c_str(), "") != 1) return false;
    rus::InitSettings();
    rus::InstallBuiltStages();
    // No task to put items to.
    rus::Stages().startOutput = nullptr;
    rus::Stages().phones = nullptr;
    rus::Stages().timing = TimeAndCheck;
    gCan = new rus::RusCan();
    gCan->words = static_cast<char(*)[rus::kWordTextSize]>(std::calloc(rus::kWordSlots, rus::kWordTextSize));
    gCan->analyses = static_cast<rus::WordAnalysis*>(std::calloc(rus::kWordSlots, sizeof(rus::WordAnalysis)));
    return gCan->words && gCan->analyses;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) abort();
    const size_t n = size < rus::kSentenceMax ? size : rus::kSentenceMax;
    std::memcpy(gCan->sentence, data, n);
    gCan->sentence[n] = 0;
    gCan->length = static_cast<int32_t>(std::strlen(gCan->sentence));
    std::snprintf(gCan->endPunct, sizeof gCan->endPunct, ".");
    rus::AnalyseSentence(gCan);
    if (gCan->wordCount < 0 || gCan->wordCount > rus::kMaxWords) abort();
    return 0;
}
