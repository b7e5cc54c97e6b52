// The prosody task bpsd in a channel run (feeder, bpsd, plain output): word
// records become phone items with their pauses, long pauses are completed
// by silence items in the order the flush gives them, held items keep
// their places, other voices pass unchanged, every voice model runs, and a
// missing data file stops the init; plus the phone item's bytes.
#include <gtest/gtest.h>

#include "BrzChannel.h"
#include "bpsd/PsdTask.h"

namespace {

constexpr SycModule kTable[] = {brz_test::FeederRow(), BpsdRow(), brz_test::NullRow()};

// The fields are the text, the phonemes, the syllables, the stress position and the word class.
// Punctuation has empty phoneme and syllable fields and class 11.
const std::string kCasa = "#BRZ casa|kk aa zz aa|kk aa - zz aa|1|0\n";
const std::string kStop = "#BRZ .|||0|11\n";
const std::string kComma = "#BRZ ,|||0|11\n";

// The kind and the first word after it ("SYC_PHO kk", "SYC_SIL 1", "SYC_FLUSH 0").
std::vector<std::string> Heads(const std::vector<std::string>& lines) {
    // Cuts each line at its second space, so that the comparisons do not depend on durations and
    // pitch values. A line with one space or none is kept whole, since substr with npos takes
    // everything.
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        size_t a = l.find(' ');
        size_t b = a == std::string::npos ? a : l.find(' ', a + 1);
        out.push_back(l.substr(0, b));
    }
    return out;
}

// A channel input with the heads it must give. The resource file is the voices' data; a case names
// another one to get different pauses.
struct TaskCase {
    const char* name;
    std::string input;
    std::vector<std::string> heads;
    std::string resources = "rsrc.dsc";
};

class PsdChannel : public BrzChannel, public ::testing::WithParamInterface<TaskCase> {};

} // namespace

TEST_P(PsdChannel, SendsPhonesAndItemsInOrder) {
    std::vector<std::string> out =
        Run(kTable, {"brzfeed", "bpsd"}, GetParam().input, GetParam().resources);
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(Heads(out), GetParam().heads) << trace_;
}

// The cases share one rule: phones leave when the sentence is closed by a flush, a voice change or
// the end of the stream, and items that arrived meanwhile leave in their places among them. With
// long pauses a silence item stands before the opening pause and after the closing one, but not at
// the comma. Words of a voice that bpsd does not serve go on as unchanged records.
INSTANTIATE_TEST_SUITE_P(
    Items, PsdChannel,
    ::testing::Values(
        TaskCase{"Sentence",
                 kCasa + kStop + "SYC_FLUSH\n",
                 {"SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa", "SYC_PHO zz", "SYC_PHO aa",
                  "SYC_PHO ##", "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        TaskCase{"HeldItemKeepsItsPlaceByPhonemeCount",
                 kCasa + "SYC_SGM 20 7\n" + kStop + "SYC_SGM PHR 8\n",
                 {"SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa", "SYC_PHO zz", "SYC_SGM MOT",
                  "SYC_PHO aa", "SYC_PHO ##", "SYC_SGM PHR", "SYC_FIN STREAM"}},
        TaskCase{"LongPausesAndTheSilenceItems",
                 kCasa + kComma + kCasa + kStop + "SYC_FLUSH\n",
                 {"SYC_SIL 1", "SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa", "SYC_PHO zz", "SYC_PHO aa",
                  "SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa", "SYC_PHO zz", "SYC_PHO aa",
                  "SYC_PHO ##", "SYC_SIL 1", "SYC_FLUSH 0", "SYC_FIN STREAM"},
                 "rsrc_pause.dsc"},
        TaskCase{"EmptyRecordProducesNothing",
                 "#BRZ x|||0|0\nSYC_FLUSH\n",
                 {"SYC_FLUSH 0", "SYC_FIN STREAM"}},
        TaskCase{"OtherVoicePassesUnchangedThenBrazilianAgain",
                 "SYC_VOX Clara\n" + kCasa + "SYC_FLUSH\nSYC_VOX Ana\n" + kCasa + kStop,
                 {"SYC_VOX Clara", "SYC_BRZ_HLP {ortho.", "SYC_FLUSH 0", "SYC_VOX Ana",
                  "SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa", "SYC_PHO zz", "SYC_PHO aa",
                  "SYC_PHO ##", "SYC_FIN STREAM"}},
        TaskCase{"EveryModelOfTheVoices",
                 "SYC_VOX Bia\n" + kCasa + kCasa + kCasa + kStop + "SYC_VOX Caio\n" + kCasa +
                     kCasa + kCasa + kStop + "SYC_VOX Duda\n" + kCasa + kCasa + kCasa + kStop,
                 [] {
                     // A voice change ends the sentence before it, so the closing pause of one
                     // voice comes before the next SYC_VOX. Bia is first and has no sentence to
                     // close.
                     std::vector<std::string> h;
                     for (const char* v : {"Bia", "Caio", "Duda"}) {
                         if (std::string(v) != "Bia") h.push_back("SYC_PHO ##"); // closing pause
                         h.push_back(std::string("SYC_VOX ") + v);
                         h.push_back("SYC_PHO ##");
                         for (int w = 0; w < 3; ++w)
                             for (const char* p : {"kk", "aa", "zz", "aa"})
                                 h.push_back(std::string("SYC_PHO ") + p);
                     }
                     h.push_back("SYC_PHO ##");
                     h.push_back("SYC_FIN STREAM");
                     return h;
                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

// A sentence the model cannot handle (stress position 7) is dropped with a
// message; the next sentence is spoken and the run ends normally.
TEST_F(BrzChannel, RejectedSentenceIsDroppedAndTheRunGoesOn) {
    // Stress position 7 is outside the range ProsodyRun accepts. The flush still goes through, and
    // the dropped sentence leaves no pause behind: the first thing out is SYC_FLUSH 0.
    std::vector<std::string> out =
        Run(kTable, {"brzfeed", "bpsd"},
            "#BRZ casa|kk aa zz aa|kk aa - zz aa|7|3\nSYC_FLUSH\n" + kCasa + kStop + "SYC_FLUSH\n");
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_NE(trace_.find("ERREUR  psdprocess"), std::string::npos) << trace_;
    EXPECT_EQ(Heads(out),
              (std::vector<std::string>{"SYC_FLUSH 0", "SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa",
                                        "SYC_PHO zz", "SYC_PHO aa", "SYC_PHO ##", "SYC_FLUSH 0",
                                        "SYC_FIN STREAM"}))
        << trace_;
}

// A word without phonemes ("h" of "H-2") says nothing and leaves the rest
// of its sentence alone.
TEST_F(BrzChannel, WordWithoutPhonemesIsSilent) {
    // Unlike a stress position out of range, an empty phoneme field is no error. The word is left
    // out before the model sees it, so the result equals that of the sentence without it and the
    // trace holds no message.
    std::vector<std::string> out =
        Run(kTable, {"brzfeed", "bpsd"}, "#BRZ h|||0|3\n" + kCasa + kStop + "SYC_FLUSH\n");
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(trace_.find("ERREUR  psdprocess"), std::string::npos) << trace_;
    EXPECT_EQ(Heads(out), (std::vector<std::string>{"SYC_PHO ##", "SYC_PHO kk", "SYC_PHO aa",
                                                    "SYC_PHO zz", "SYC_PHO aa", "SYC_PHO ##",
                                                    "SYC_FLUSH 0", "SYC_FIN STREAM"}))
        << trace_;
}

// A sentence of more phones than the ring to the next task holds reaches
// that task whole, in order, and the run ends normally.
TEST_F(BrzChannel, SentenceLongerThanTheRingReachesTheNextTask) {
    constexpr int kWords = 600; // 2,400 phonemes
    std::string input;
    for (int i = 0; i < kWords; ++i)
        input += kCasa;
    input += kStop + "SYC_SGM 20 7\nSYC_FLUSH\n";
    // The second brzfeed puts another task behind bpsd, so that the phones must pass through a
    // ring between two tasks. A sentence of 2,400 phonemes has to be sent in pieces, waiting for
    // the reader whenever the ring is full.
    std::vector<std::string> out = Run(kTable, {"brzfeed", "bpsd", "brzfeed"}, input);
    EXPECT_EQ(runResult_, 0) << trace_;
    ASSERT_GE(out.size(), 3u) << trace_;
    int phonemes = 0;
    // Pauses are not counted, so the total must be exactly four for each word; a lost or doubled
    // phone would change it.
    for (const std::string& h : Heads(out))
        if (h == "SYC_PHO kk" || h == "SYC_PHO aa" || h == "SYC_PHO zz") ++phonemes;
    EXPECT_EQ(phonemes, 4 * kWords);
    const std::vector<std::string> heads = Heads(out);
    // Counted from the end: the stream's end, the flush, the closing pause, the last vowel, and
    // before that vowel the held item, although it was sent after the full stop.
    EXPECT_EQ(heads[heads.size() - 5], "SYC_SGM MOT"); // its place by phoneme count
    EXPECT_EQ(heads[heads.size() - 3], "SYC_PHO ##");
    EXPECT_EQ(heads[heads.size() - 2], "SYC_FLUSH 0");
    EXPECT_EQ(heads.back(), "SYC_FIN STREAM");
}

TEST_F(BrzChannel, MissingPatternsStopTheInit) {
    // The output is not looked at, since the run must stop at the init with result 1 and a message
    // that names the missing file and its purpose.
    Run(kTable, {"brzfeed", "bpsd"}, kCasa, "rsrc_missing.dsc");
    EXPECT_EQ(runResult_, 1);
    EXPECT_NE(trace_.find("cannot find \"absent_f0\" (F0 patterns)"), std::string::npos) << trace_;
}

TEST(PhoneItem, BytesOfAPhoneAndOfAPause) {
    PhoneEntry p;
    p.code = "aa";
    p.timing.duration = 80;
    p.timing.parts = {40, 40};
    p.timing.points = {150, 300, 100};
    std::vector<uint8_t> b = PhoneItemPayload(p);
    // Eight bytes come before the parts and four follow for each part: 8 + 2 x 4 = 16. The code is
    // at byte 2, the first pitch at bytes 4 and 5 with the low byte first. Each part holds its
    // duration and the change of pitch to the next point, so the second change is 100 - 300 =
    // -200, stored as 56.
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[2], 'a');
    EXPECT_EQ(b[4] | b[5] << 8, 150);
    EXPECT_EQ(b[8], 40);
    EXPECT_EQ(b[9], 150);                      // +150 taken modulo 256
    EXPECT_EQ(static_cast<int8_t>(b[13]), 56); // -200 modulo 256
    PhoneEntry pause;
    pause.code = "##";
    pause.timing.duration = 300;
    pause.timing.parts = {300};
    pause.timing.points = {120, 120};
    b = PhoneItemPayload(pause);
    ASSERT_EQ(b.size(), 12u);
    // A part's duration has one byte, so the 300 of the pause is held at the top value 255 instead
    // of wrapping to 44. A pause also carries pitch 0, whatever its points say.
    EXPECT_EQ(b[8], 255);
    EXPECT_EQ(b[4] | b[5] << 8, 0);
    PhoneEntry one;
    one.code = "a";
    // A code of one letter is filled up with a space, so the bytes after it keep their offsets.
    EXPECT_EQ(PhoneItemPayload(one)[3], ' ');
}

class PsdWired : public BrzWired {};

// Drives the task's row directly, one step at a time, so that an interrupt can fall between two
// inputs. Each item taken is shown as its kind's number and its value: 125 for a flush and 43 for
// a silence.
TEST_F(PsdWired, InterruptDiscardsTheSentence) {
    Open(BpsdRow());
    Put(SYC_BRZ_HLP, Record("casa", "kk aa zz aa", "kk aa - zz aa", 1, 0));
    PutInline(SYC_SIL, 200);
    Exec();
    // The word has no sentence end yet, so both it and the silence behind it are held and nothing
    // comes out.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    PutInline(SYC_FLUSH, 0);
    Exec();
    // The flush alone comes out. Had the clear left anything behind, the word's phones or the
    // silence of 200 would come before it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"125=0"}));
    // The reset is given another voice's number. From then on the task holds nothing back, and the
    // silence passes at once without a flush.
    int clara = 4;
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &clara), 0);
    PutInline(SYC_SIL, 300);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"43=300"}));
}
