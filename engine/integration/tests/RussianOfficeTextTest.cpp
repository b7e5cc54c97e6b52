// Russian office text through the installed voice Nsh's whole chain (the
// shipped data the build made): a table of office sentences, each with
// the phone codes a Russian listener expects: numbers in their case and
// gender (две минуты, без пяти минут, к пяти часам), amounts in рубли and
// копейки, dates and years as ordinals, clock times, long numbers, and
// questions. The codes are checked whole, stress and reduction included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "RussianTextVoice.h"
#include "sonaro_test/SonaroRun.h"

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

// The tune of a sentence's end: the peak of its last stressed vowel and
// the pitch it ends on.
struct EndTune {
    int peak = 0, end = 0, start = 0;
};

EndTune TuneOf(const std::vector<sonaro_test::PhonePitch>& phones) {
    EndTune t;
    for (const auto& p : phones) {
        const bool vowel = p.code.size() == 2 && std::strchr("aeiouyAEIOUY", p.code[0]) && std::isdigit(p.code[1]);
        if (!vowel || p.points.empty()) continue;
        if (!t.start) t.start = p.points.front();
        if (p.code[1] == '0') t.peak = *std::max_element(p.points.begin(), p.points.end());
        for (int hz : p.points)
            if (hz > 0) t.end = hz;
    }
    return t;
}

// A yes/no question rises on its last accent and ends high; a statement
// falls; a question with a question word falls as the statement does.
TEST_F(RussianOffice, AYesNoQuestionRisesAStatementAndAQuestionWordQuestionFall) {
    const char* const kinds[][3] = {
        {"Вы получили счет?", "Вы получили счет.", "Когда придет счет?"},
        {"Счет оплачен?", "Счет оплачен.", "Когда счет оплачен?"},
    };
    for (const auto& k : kinds) {
        std::vector<std::string> texts;
        for (const char* t : k)
            texts.push_back(kCp1251 + Recode(t, "CP1251"));
        const auto pitches = sonaro_test::ChainPitches(SONARO_RUN_PATH, voice_.string(), "rus",
                                                       "predoc ini abrev except rppr daravel", texts);
        ASSERT_EQ(pitches.size(), 3u);
        const EndTune yesNo = TuneOf(pitches[0]), statement = TuneOf(pitches[1]), wh = TuneOf(pitches[2]);
        EXPECT_GE(yesNo.peak, statement.peak + 25) << k[0];
        EXPECT_GE(yesNo.end, statement.end + 25) << k[0];
        EXPECT_LT(statement.end, statement.start) << k[1];
        EXPECT_LE(wh.end, statement.end + 10) << k[2];
        std::printf("%s peak %d end %d; %s end %d; %s end %d\n", k[0], yesNo.peak, yesNo.end, k[1],
                    statement.end, k[2], wh.end);
    }
}

} // namespace
