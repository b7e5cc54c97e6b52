// What a listener hears of the English melody and phrasing, spoken by the
// installed US and British voices through the engine process (sonaro-say)
// into WAVs: a yes/no question ends higher than the same words as a
// statement, whose end falls below its middle, and a question-word
// question falls as the statement does; every comma is a pause.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "InstalledVoiceRun.h"

namespace fs = std::filesystem;
using namespace installedvoices;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The melody's end: the median of the last 60 ms of voiced frames.
double EndPitch(const std::vector<double>& track) {
    const size_t n = std::min<size_t>(6, track.size());
    return Median(std::vector<double>(track.end() - static_cast<long>(n), track.end()));
}

double Semitones(double a, double b) {
    return a > 0 && b > 0 ? 12 * std::log2(a / b) : 0;
}

struct Voice {
    const char* section;
    const char* folder;
};
constexpr Voice kVoices[] = {{"DANIEL16CT", "Kal"},
                             {"MEGAN16CT", "Megan"},
                             {"GRANT16CT", "Ked"},
                             {"HARRIET16CT", "Harriet"},
                             {"OLIVER16CT", "Oliver"}};

bool HasTrees(const Voice& v) {
    return fs::exists(fs::path(BUILD_DIR) / "voices" / v.folder / "english_prosody.trees");
}

// The pitch tracks of a question and its statement spoken by one voice.
std::pair<std::vector<double>, std::vector<double>> SayPair(const InstalledVoices& voices,
                                                            const Voice& v, const char* question,
                                                            const char* statement, const char* qTag,
                                                            const char* sTag) {
    auto q = PitchTrack(voices.Say(v.section, question, std::string(v.folder) + qTag));
    auto s = PitchTrack(voices.Say(v.section, statement, std::string(v.folder) + sTag));
    EXPECT_GT(q.size(), 20u) << v.folder << ": " << question;
    EXPECT_GT(s.size(), 20u) << v.folder << ": " << statement;
    return {std::move(q), std::move(s)};
}

// Each pair with the least rise it keeps, in semitones of the question's
// end over the statement's. The high-rise rule puts L* on the question's
// most prominent syllable and the H-H% rises after it; when that syllable
// is the last ("today"), the rise runs through its vowel alone, to the
// vowel's last voiced period (5.4 semitones or more with every voice).
struct Pair {
    const char *question, *statement;
    double leastRise;
};
constexpr Pair kPairs[] = {
    {"Is the report ready for the meeting?", "The report is ready for the meeting.", 5.0},
    {"Did you pay the invoice?", "You paid the invoice.", 3.5},
    {"Can you send the invoice today?", "You can send the invoice today.", 4.0},
};

TEST(EnglishIntonation, AYesNoQuestionEndsHigherThanTheStatement) {
    InstalledVoices voices("intonation");
    ASSERT_EQ(voices.status(), 0);
    int spoken = 0;
    for (const Voice& v : kVoices) {
        if (!HasTrees(v)) continue;
        for (const auto& [question, statement, leastRise] : kPairs) {
            const auto [q, s] = SayPair(voices, v, question, statement, "_q", "_s");
            if (q.size() <= 20u || s.size() <= 20u) return; // SayPair said why
            const double qEnd = EndPitch(q), sEnd = EndPitch(s), qMid = Median(q), sMid = Median(s);
            std::printf(
                "%-8s question end %5.1f Hz (median %5.1f), statement end %5.1f Hz (median %5.1f): "
                "%+.1f semitones  [%s]\n",
                v.folder, qEnd, qMid, sEnd, sMid, Semitones(qEnd, sEnd), question);
            EXPECT_GE(Semitones(qEnd, sEnd), leastRise) << v.folder << ": " << question;
            EXPECT_LT(sEnd, sMid) << v.folder << ": the statement's end falls";
            ++spoken;
        }
    }
    if (spoken == 0) GTEST_SKIP() << "no English voice with the trained trees is built";
}

// A question with a question word falls as its statement does: its end
// no higher than the statement's, and below its own middle.
constexpr std::pair<const char*, const char*> kWhPairs[] = {
    {"When can we meet again?", "We can meet again."},
    {"Where is the report for the meeting?", "The report is ready for the meeting."},
};

TEST(EnglishIntonation, AQuestionWordQuestionFallsAsTheStatement) {
    InstalledVoices voices("intonation_wh");
    ASSERT_EQ(voices.status(), 0);
    int spoken = 0;
    for (const Voice& v : kVoices) {
        if (!HasTrees(v)) continue;
        for (const auto& [question, statement] : kWhPairs) {
            const auto [q, s] = SayPair(voices, v, question, statement, "_wq", "_ws");
            if (q.size() <= 20u || s.size() <= 20u) return; // SayPair said why
            const double qEnd = EndPitch(q), sEnd = EndPitch(s);
            std::printf("%-8s question-word question end %5.1f Hz (median %5.1f), statement end "
                        "%5.1f Hz  [%s]\n",
                        v.folder, qEnd, Median(q), sEnd, question);
            EXPECT_LE(Semitones(qEnd, sEnd), 1.0) << v.folder << ": " << question;
            EXPECT_LT(qEnd, Median(q)) << v.folder << ": " << question << " does not fall";
            ++spoken;
        }
    }
    if (spoken == 0) GTEST_SKIP() << "no English voice with the trained trees is built";
}

// The silences inside the speech longer than 150 ms, in ms: the gaps
// between speech frames (within 35 dB of the loudest).
std::vector<double> InnerPausesMs(const Wav& w) {
    const Frames f = SpeechFrames(w);
    std::vector<double> out;
    for (size_t i = 1; i < f.starts.size(); ++i) {
        const double gap =
            static_cast<double>(f.starts[i] - f.starts[i - 1] - static_cast<size_t>(f.hop)) *
            1000.0 / static_cast<double>(w.rate);
        if (gap > 150) out.push_back(gap);
    }
    return out;
}

// Every comma is heard as a pause of about the same length.
TEST(EnglishPhrasing, EachCommaIsHeardAsASteadyPause) {
    InstalledVoices voices("phrasing");
    ASSERT_EQ(voices.status(), 0);
    constexpr std::pair<const char*, size_t> kTexts[] = {
        {"The report is ready, the office is closed, and the bank is open.", 2},
        {"When you have to pay, send the invoice to the office.", 1},
        {"She never pays late, even when the bank is closed.", 1},
    };
    int spoken = 0;
    for (const Voice& v : kVoices) {
        if (!HasTrees(v)) continue;
        std::vector<double> all;
        for (const auto& [text, commas] : kTexts) {
            const auto pauses =
                InnerPausesMs(voices.Say(v.section, text, std::string(v.folder) + "_p"));
            std::string list;
            for (double p : pauses)
                list += " " + std::to_string(static_cast<int>(p));
            std::printf("%-8s pauses (ms):%s  [%s]\n", v.folder, list.c_str(), text);
            EXPECT_EQ(pauses.size(), commas) << v.folder << ": " << text;
            all.insert(all.end(), pauses.begin(), pauses.end());
        }
        ASSERT_FALSE(all.empty());
        const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
        // A comma's pause is the same silence whatever the words around it;
        // its heard edges (a vowel's decay, a fricative's onset) move with the
        // loudest frame, which the fitted durations move: Kal's "pay," is
        // heard as 160 ms.
        EXPECT_GE(*lo, 150.0) << v.folder;
        EXPECT_LE(*hi, 1.6 * *lo) << v.folder << ": the commas' pauses differ";
        ++spoken;
    }
    if (spoken == 0) GTEST_SKIP() << "no English voice with the trained trees is built";
}

} // namespace
