// The pitch contour (records, features, targets for male voices, samples
// into the phonemes) and the phone and pause items of the output.
#include <gtest/gtest.h>

#include "SentenceFixture.h"
#include "epro/PhoneOutput.h"
#include "epro/PitchContour.h"
#include "syk/SycItem.h"

namespace {

using namespace eng;

void SetDurations(Sentence& s, double ms) {
    for (Phoneme& p : s.phonemes) {
        p.duration = ms;
        p.hasDuration = true;
    }
}

constexpr PitchNode kLeaf200[] = {{-1, 0, {0, 0}, {200, 200, 200, 200, 200}}};

TEST_F(SentenceTest, MaleVoiceHalvesTheTargets) {
    Sentence s = Read("(NP; w no NN n ou *; )");
    SetDurations(s, 100);
    pitch_contour(s, 1, PitchTree{kLeaf200, 0});
    EXPECT_DOUBLE_EQ(s.phonemes[0].f0, 105);
    EXPECT_DOUBLE_EQ(s.phonemes[1].f0, 105);
    pitch_contour(s, 0, PitchTree{kLeaf200, 0}); // phonemes with f0 keep it
    EXPECT_DOUBLE_EQ(s.phonemes[0].f0, 105);
}

TEST_F(SentenceTest, NoVoicedSyllableGivesAFlat100) {
    Sentence s = Read("(NP; w st NN s t; )");
    SetDurations(s, 80);
    EXPECT_TRUE(syllable_records(s).empty());
    pitch_contour(s, 0);
    for (const Phoneme& p : s.phonemes) {
        EXPECT_DOUBLE_EQ(p.f0, 100);
        EXPECT_EQ(p.targets, 0);
    }
}

TEST_F(SentenceTest, RecordsAndTheirFeatures) {
    Sentence s = Read("(NP; w banana NN b @ . n aa * . n @; )");
    SetDurations(s, 50);
    s.syllables[1].accent = 3;
    const auto rec = syllable_records(s);
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_DOUBLE_EQ(rec[0].start, 0);
    EXPECT_DOUBLE_EQ(rec[1].nucleusStart, 150);
    EXPECT_EQ(rec[1].accent, 3);
    EXPECT_EQ(rec[2].boundary, 3); // no tone at the end: H-L%
    const auto f = pitch_features(rec, 1);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[6 + 3], 1); // next boundary 3
    // record 1 is window entry k = 3: accent L+H* is 1 1 0
    EXPECT_EQ(f[13 + 27], 1);
    EXPECT_EQ(f[13 + 28], 1);
    EXPECT_EQ(f[13 + 29], 0);
    // outside the sentence (k = 0): accent 0 0 1, boundary 1 0 0 0 0 0
    EXPECT_EQ(f[15], 1);
    EXPECT_EQ(f[16], 1);
}

TEST_F(SentenceTest, PhonemeSamplesOfTheLine) {
    Sentence s = Read("(NP; w no NN n ou *; )");
    SetDurations(s, 100);
    pitch_contour(s, 0);
    const PitchNode& leaf = pitch_target_tree().nodes[0];
    const Phoneme& n = s.phonemes[0]; // inside T1 -> T2
    EXPECT_DOUBLE_EQ(n.f0, leaf.target[0]);
    ASSERT_EQ(n.targets, 1);
    EXPECT_DOUBLE_EQ(n.pdur[1], 1.0);
    EXPECT_DOUBLE_EQ(n.f[1], leaf.target[1]);
    // The nucleus ends the syllable: its middle, then the syllable's end
    // target T5 at its end (T4 would fall at the same time).
    const Phoneme& ou = s.phonemes[1];
    ASSERT_EQ(ou.targets, 2);
    EXPECT_DOUBLE_EQ(ou.pdur[1], 0.5);
    EXPECT_DOUBLE_EQ(ou.f[1], leaf.target[2]);
    EXPECT_DOUBLE_EQ(ou.f[2], leaf.target[4]);
}

// An open last syllable reaches its end target: a rise to T5 is heard
// even when the nucleus closes the syllable.
TEST_F(SentenceTest, AnOpenSyllableEndsAtItsEndTarget) {
    static constexpr PitchNode kRise[] = {{-1, 0, {0, 0}, {170, 175, 180, 210, 250}}};
    Sentence open = Read("(NP; w day NN d ei *; )");
    SetDurations(open, 100);
    pitch_contour(open, 0, PitchTree{kRise, 0});
    const Phoneme& ei = open.phonemes[1];
    ASSERT_EQ(ei.targets, 2);
    EXPECT_DOUBLE_EQ(ei.f[2], 250);
    // A syllable closed by a voiced coda keeps T4 at its nucleus end and
    // T5 at its end.
    Sentence closed = Read("(NP; w dane NN d ei n *; )");
    SetDurations(closed, 100);
    pitch_contour(closed, 0, PitchTree{kRise, 0});
    EXPECT_DOUBLE_EQ(closed.phonemes[1].f[2], 210);
    EXPECT_DOUBLE_EQ(closed.phonemes[2].f[1], 250);
    // A voiceless coda is not heard: the boundary syllable's vowel ends at
    // T5; a syllable without a boundary keeps T4.
    Sentence voiceless = Read("(NP; w dace NN d ei s *; )");
    SetDurations(voiceless, 100);
    pitch_contour(voiceless, 0, PitchTree{kRise, 0});
    EXPECT_DOUBLE_EQ(voiceless.phonemes[1].f[2], 250);
    Sentence inner = Read("(NP; w dace NN d ei s *; w dane NN d ei n *; )");
    SetDurations(inner, 100);
    pitch_contour(inner, 0, PitchTree{kRise, 0});
    EXPECT_DOUBLE_EQ(inner.phonemes[1].f[2], 210);
}

TEST(PitchTree, DamagedTableFallsBackToItsLeaf) {
    static constexpr PitchNode loop[] = {{5, 0.5, {0, 0}, {}}, {-1, 0, {0, 0}, {150, 150, 150, 150, 150}}};
    static constexpr PitchNode feature[] = {{500, 0.5, {1, 1}, {}}, {-1, 0, {0, 0}, {120, 120, 120, 120, 120}}};
    std::array<uint8_t, PITCH_FEATURES> f{};
    EXPECT_EQ(pitch_targets(PitchTree{loop, 0}, f)[0], 150);
    EXPECT_EQ(pitch_targets(PitchTree{feature, 0}, f)[0], 120);
    EXPECT_EQ(pitch_targets(PitchTree{loop, 9}, f)[0], 150);
}

Phoneme Pause(double ms) {
    Phoneme p;
    p.label = p.phoneme = "#";
    p.duration = ms;
    p.f0 = 120;
    return p;
}

std::vector<std::string> Shape(const std::vector<OutItem>& items) {
    std::vector<std::string> out;
    for (const OutItem& it : items) {
        if (it.kind == SYC_SIL) {
            out.push_back("SIL " + std::to_string(it.value));
            continue;
        }
        EXPECT_EQ(it.payload.size(), 8u + 4u * it.payload[0]);
        std::string code(reinterpret_cast<const char*>(it.payload.data() + 2), 2);
        int total = 0;
        for (size_t i = 0; i < it.payload[0]; ++i)
            total += it.payload[8 + 4 * i];
        out.push_back("PHO " + code + " " + std::to_string(total));
    }
    return out;
}

using Items = std::vector<std::string>;

TEST_F(SentenceTest, PausesAtTheEdgesAndInside) {
    EXPECT_EQ(Shape(phoneme_items(Pause(600), false, false, 2)), (Items{"PHO #  20", "SIL 560", "PHO #  20"}));
    EXPECT_EQ(Shape(phoneme_items(Pause(25), false, true, 2)), (Items{"PHO #  20", "SIL 10"}));
    EXPECT_EQ(Shape(phoneme_items(Pause(50), true, false, 2)), (Items{"SIL 30", "PHO #  20"}));
    EXPECT_EQ(Shape(phoneme_items(Pause(119), false, false, 2)), (Items{"PHO #  119"}));
}

TEST_F(SentenceTest, PhoneWithoutTargetsSplitsAt256) {
    Phoneme p;
    p.label = p.phoneme = "s";
    p.duration = 600;
    p.f0 = 140;
    const auto items = phoneme_items(p, false, false, 2);
    ASSERT_EQ(items.size(), 1u);
    const auto& b = items[0].payload;
    ASSERT_EQ(b[0], 3);
    EXPECT_EQ(b.size(), 8u + 12u);
    EXPECT_EQ(b[4] | (b[5] << 8), 0); // voiceless: start pitch 0
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[8 + 4 * i], 200);
        EXPECT_EQ(b[9 + 4 * i], 0);
    }
}

TEST_F(SentenceTest, VoicedPhoneFollowsItsTargets) {
    Phoneme p;
    p.label = p.phoneme = "ou";
    p.duration = 100;
    p.f0 = 200;
    p.targets = 2;
    p.f[1] = 220, p.pdur[1] = 0.5;
    p.f[2] = 180, p.pdur[2] = 1.0;
    const auto items = phoneme_items(p, false, false, 2);
    ASSERT_EQ(items.size(), 1u);
    const auto& b = items[0].payload;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 2), 2), "oa");
    EXPECT_EQ(b[4] | (b[5] << 8), 200);
    ASSERT_EQ(b[0], 2);
    EXPECT_EQ(b[8], 50);
    EXPECT_EQ(static_cast<int8_t>(b[9]), 20);
    EXPECT_EQ(b[12], 50);
    EXPECT_EQ(static_cast<int8_t>(b[13]), -40);
}

// The items of one phoneme written over those of the one before: nothing
// of a longer or different earlier phoneme is left in them.
TEST_F(SentenceTest, ItemsWrittenOverTheLastPhonemesKeepNothingOfThem) {
    Phoneme voiced;
    voiced.label = voiced.phoneme = "ou";
    voiced.duration = 100;
    voiced.f0 = 200;
    voiced.targets = 2;
    voiced.f[1] = 220, voiced.pdur[1] = 0.5;
    voiced.f[2] = 180, voiced.pdur[2] = 1.0;
    Phoneme hiss;
    hiss.label = hiss.phoneme = "s";
    hiss.duration = 600;
    hiss.f0 = 140;
    Phoneme bad;
    bad.label = "zz";
    bad.duration = 50;
    bad.f0 = 100;
    struct Case {
        Phoneme p;
        bool first, last;
        Items shape;
    } cases[] = {{Pause(600), false, false, {"PHO #  20", "SIL 560", "PHO #  20"}},
                 {voiced, false, false, {"PHO oa 100"}},
                 {Pause(50), true, false, {"SIL 30", "PHO #  20"}},
                 {hiss, false, false, {"PHO s  600"}},
                 {bad, false, false, {}},
                 {Pause(25), false, true, {"PHO #  20", "SIL 10"}}};
    std::vector<OutItem> items;
    for (const Case& c : cases) {
        phoneme_items(c.p, c.first, c.last, 2, items);
        EXPECT_EQ(Shape(items), c.shape) << c.p.label << " " << c.p.duration;
        for (const OutItem& it : items)
            if (it.kind == SYC_SIL) EXPECT_TRUE(it.payload.empty());
    }
    phoneme_items(voiced, false, false, 2, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].payload, phone_payload("oa", 200, {{50, 20}, {50, -40}}));
}

TEST_F(SentenceTest, IllDefinedPhonemeWritesNothing) {
    Phoneme p;
    p.label = "zz";
    p.duration = 50;
    p.f0 = 100;
    EXPECT_TRUE(phoneme_items(p, false, false, 2).empty());
    p.label = "s";
    p.duration = 0;
    EXPECT_TRUE(phoneme_items(p, false, false, 2).empty());
    EXPECT_NE(Trace().find("not well defined"), std::string::npos);
}

} // namespace
