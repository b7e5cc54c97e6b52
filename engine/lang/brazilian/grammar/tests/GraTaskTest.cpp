// The grammar task bgra in a channel run (feeder, bgra, plain output):
// Brazilian words become classified SYC_BRZ_HLP records in input order with
// the held items, exceptions give their phonetics to their word, sentence
// ends and marks keep their places, other voices pass unchanged; and the
// global init's failures on the lexicon.
#include <gtest/gtest.h>

#include "BrzChannel.h"
#include "bgra/GraTask.h"

namespace {

// Drives the grammar task from outside and compares what it sends, item by item, with the expected
// lines. The table holds the feeder, the task under test and the "null" row for the plain input
// and output. Most checks go through GraChannel, which runs a text through the channel and
// compares the whole output; two further tests look at the run's status or trace. GraWired instead
// steps the task by hand, because interrupts have to arrive between items.
constexpr SycModule kTable[] = {brz_test::FeederRow(), BgraRow(), brz_test::NullRow()};

// Builds the output line of a word record with blanks already single, as Run returns them. An
// empty phone therefore must not add a second blank before the slash.
std::string Rec(const std::string& word, int cls, const std::string& phone = "") {
    return "SYC_BRZ_HLP {ortho. : " + word + " / phone. : " + phone + (phone.empty() ? "" : " ") +
           "/ sylla. : / accent : 0 / gramm. : " + std::to_string(cls) + "}";
}

struct ChannelCase {
    const char* name;
    std::string input;
    std::vector<std::string> output;
};

// BrzChannel is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GraChannel : public BrzChannel, public ::testing::WithParamInterface<ChannelCase> {};

} // namespace

TEST_P(GraChannel, SendsTheItemsInOrder) {
    std::vector<std::string> out = Run(kTable, {"brzfeed", "bgra"}, GetParam().input);
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(out, GetParam().output) << trace_;
}

// The class of "casa" shows where a sentence ends: it is 2 after the determiner "a" in the same
// sentence, but 1 when it stands alone, as after the PHR mark. In the other-voice case "que" keeps
// 13, the feeder's value for an empty class field, which shows that the record was not classified.
INSTANTIATE_TEST_SUITE_P(
    Items, GraChannel,
    ::testing::Values(
        ChannelCase{"WordsOfASentence",
                    "SYC_PTM_WORD {a}\nSYC_PTM_SEPR { }\nSYC_PTM_WORD {casa}\nSYC_FLUSH\n",
                    {Rec("a", 3), Rec("casa", 2), "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"RecordsAreClassifiedAgain",
                    "#BRZ que||||\n#BRZ falem||||\nSYC_FLUSH\n",
                    {Rec("que", 4), Rec("falem", 1), "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"ExceptionGivesItsPhonetics",
                    "#EXC casa|kk aa zz aa\nSYC_FLUSH\n",
                    {Rec("casa", 1, "kk aa zz aa"), "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"ExceptionWithoutPhoneticsIsDropped",
                    "#EXC casa|\nSYC_PTM_WORD {a}\nSYC_FLUSH\n",
                    {Rec("a", 3), "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"LowMarkKeepsItsPlaceHighMarkEndsTheSentence",
                    "SYC_PTM_WORD {a}\nSYC_SGM 47 1\nSYC_PTM_WORD {casa}\nSYC_SGM PHR 2\n"
                    "SYC_PTM_WORD {casa}\nSYC_FLUSH\n",
                    {Rec("a", 3), "SYC_SGM 47 # 1", Rec("casa", 2), "SYC_SGM PHR # 2",
                     Rec("casa", 1), "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"HeldItemsWithoutWords",
                    "SYC_SIL 200\nSYC_SGM 20 3\nSYC_FLUSH\n",
                    {"SYC_SIL 200 ms", "SYC_SGM MOT # 3", "SYC_FLUSH 0", "SYC_FIN STREAM"}},
        ChannelCase{"EndOfInputEndsTheSentenceOnce",
                    "SYC_PTM_WORD {a}\nSYC_PTM_WORD {casa}\n",
                    {Rec("a", 3), Rec("casa", 2), "SYC_FIN STREAM"}},
        ChannelCase{"OtherVoicePassesUnchanged",
                    "SYC_VOX Clara\nSYC_PTM_WORD {casa}\n#BRZ que||||\nSYC_FLUSH\nSYC_VOX Ana\n"
                    "SYC_PTM_WORD {casa}\n",
                    {"SYC_VOX Clara", "SYC_PTM_WORD {casa}", Rec("que", 13), "SYC_FLUSH 0",
                     "SYC_VOX Ana", Rec("casa", 1), "SYC_FIN STREAM"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrzChannel, LexiconMissingStopsTheInit) {
    std::vector<std::string> out =
        Run(kTable, {"brzfeed", "bgra"}, "SYC_PTM_WORD {a}\n", "rsrc_nolexicon.dsc");
    EXPECT_EQ(runResult_, 1);
    EXPECT_NE(trace_.find("cannot find \"absent_lexicon\" (grammatical lexicon)"),
              std::string::npos)
        << trace_;
}

TEST_F(BrzChannel, LongWordIsCut) {
    // GraAnalyse refuses words over the limit, so the task has to shorten this one first. The
    // record carries 50 letters, while the trace reports the original 60.
    std::vector<std::string> out =
        Run(kTable, {"brzfeed", "bgra"}, "SYC_PTM_WORD {" + std::string(60, 'b') + "}\n");
    EXPECT_EQ(out.at(0), Rec(std::string(50, 'b'), 13));
    EXPECT_NE(trace_.find("longueur maximale fixee pour un mot, lng = 60"), std::string::npos);
}

class GraWired : public BrzWired {};

TEST_F(GraWired, InterruptDiscardsTheSentence) {
    Open(BgraRow());
    Put(SYC_PTM_WORD, "a");
    PutInline(SYC_SIL, 200);
    Put(SYC_PTM_WORD, "casa");
    Exec();
    EXPECT_TRUE(Take().empty()); // collecting
    // After the clear, the flush must come out alone: the two words and the silence collected
    // before it are gone.
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"125=0"}));
    // Open flags voice 0 as the task's own and the others as served elsewhere. After the reset to
    // voice 1 the word comes out at once and unchanged, without waiting for a flush.
    int clara = 1; // a reset to a voice of another language stops the collecting
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &clara), 0);
    Put(SYC_PTM_WORD, "casa");
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"64:casa"}));
    EXPECT_EQ(row_.intr(&task_, SYC_INT_PAUSE, nullptr), 0);
}
