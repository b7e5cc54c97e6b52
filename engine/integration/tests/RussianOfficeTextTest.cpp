// Russian office text through the installed voice Nsh's whole chain (the
// shipped data the build made): a table of office sentences, each with
// the phone codes a Russian listener expects: numbers in their case and
// gender (две минуты, без пяти минут, к пяти часам), amounts in рубли and
// копейки, dates and years as ordinals, clock times, long numbers, and
// questions. The codes are checked whole, stress and reduction included.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "RussianTextVoice.h"

namespace {

using namespace russian_text;

struct OfficeCase {
    const char* text;   // UTF-8
    const char* phones; // the chain's codes, pauses as '#'
};

const OfficeCase kOffice[] = {
#include "russian_office_sentences.inc"
};

std::string Joined(const std::vector<std::string>& codes) {
    std::string out;
    for (std::string c : codes) {
        if (!c.empty() && c.back() == ' ') c.pop_back();
        if (c == "#" && !out.empty() && out.back() == '#') continue;
        out += (out.empty() ? "" : " ") + c;
    }
    return out;
}

class RussianOffice : public RussianText {};

TEST_F(RussianOffice, SentencesGiveTheirExpectedPhones) {
    std::vector<std::string> texts;
    for (const OfficeCase& c : kOffice)
        texts.push_back(kCp1251 + Recode(c.text, "CP1251"));
    ASSERT_GE(texts.size(), 60u);
    const auto phones = voicecheck::ChainPhones(SONARO_RUN_PATH, voice_, "rus",
                                                "predoc ini abrev except rppr daravel", texts, "#",
                                                dir_ / "chain", true);
    ASSERT_EQ(phones.size(), texts.size());
    size_t right = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string got = Joined(phones[i]);
        EXPECT_EQ(got, kOffice[i].phones) << kOffice[i].text;
        right += got == kOffice[i].phones;
    }
    std::printf("Russian office sentences: %zu of %zu right\n", right, texts.size());
}

} // namespace
