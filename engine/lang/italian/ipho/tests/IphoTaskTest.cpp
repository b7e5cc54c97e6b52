// The transcriber task ipho wired between two rings: words of a stretch get
// their stressed transcription when a sentence-end mark, a flush or a full
// stock ends it; the next-word context of the stress rules; unstressed
// function words; given transcriptions; other voices; the end item; the
// stock limit and the portions; interrupts.
#include <string>
#include <vector>

#include "ItaWiredTask.h"
#include "italian/Ipho.h"

using namespace ita_test;

namespace {

class Ipho : public ItaWired {
  protected:
    // "word/xsc" per HLP item (punctuation as itself), [kind] per other.
    static std::string Line(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == SYC_ITA_HLP) {
                const std::string w = Field(o, kWord);
                s += !w.empty() ? w + "/" + Field(o, kXsc) : Field(o, kPunct) + Field(o, kBracket);
            } else {
                s += "[" + std::to_string(o.kind) + "]";
            }
        }
        return s;
    }
    std::string Run(std::vector<std::string> payloads, uint32_t mark = kSentenceMark) {
        for (const std::string& p : payloads)
            Put(SYC_ITA_HLP, p);
        PutInline(SYC_SGM, mark);
        ItaWired::Run();
        return Line(TakeItems());
    }
};

TEST_F(Ipho, SentenceMarkEndsTheStretchAndFollowsItsWords) {
    Open(ita::IphoRow());
    EXPECT_EQ(Run({Word("casa", "CN"), Word("rossa", "CW"), Punct(".")}),
              "casa/k'asa rossa/r'ossa . [100]"); // a closed o
}

TEST_F(Ipho, LowMarkWaitsWithTheWords) {
    Open(ita::IphoRow());
    EXPECT_EQ(Run({Word("casa")}, 24u << 16), "");
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    EXPECT_EQ(Line(TakeItems()), "casa/k'asa [100] [125]");
}

struct ContextCase {
    std::vector<std::string> cells;
    const char* line;
};

class IphoContext : public Ipho, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(IphoContext, NextWordDecidesTheStress) {
    Open(ita::IphoRow());
    EXPECT_EQ(Run(GetParam().cells), GetParam().line) << Trace();
}

INSTANTIATE_TEST_SUITE_P(
    Cells, IphoContext,
    ::testing::Values(
        // "ma" before a content word stays unstressed, before "e" (FC) too.
        ContextCase{{Word("ma", "CW"), Word("casa", "CW")}, "ma/ma casa/k'asa [100]"},
        ContextCase{{Word("ma", "CW"), Punct(",")}, "ma/m'a , [100]"},
        ContextCase{{Word("ma", "CW"), Word("e", "CW")}, "ma/ma e/e [100]"},
        // A bracket cell gives FW, a word without tag the empty context.
        ContextCase{{Word("ma", "CW"), HlpPayload({{kBracket, "("}})}, "ma/ma ( [100]"},
        ContextCase{{Word("ma", "CW"), Word("casa")}, "ma/m'a casa/k'asa [100]"},
        // Function words: unstressed inside, stressed last or before a mark.
        ContextCase{{Word("per", "FC"), Word("casa", "CW")}, "per/pEr casa/k'asa [100]"},
        ContextCase{{Word("casa", "CW"), Word("per", "FC")}, "casa/k'asa per/p'Er [100]"},
        ContextCase{{Word("per", "FC"), Punct(","), Word("casa", "CW")},
                    "per/p'Er , casa/k'asa [100]"},
        ContextCase{{Word("per", "FW"), Word("casa", "CW")}, "per/p'Er casa/k'asa [100]"},
        // A given transcription replaces the scanner's and is stressed.
        ContextCase{{Word("Casa", "NOM", "kaza")}, "Casa/k'aza [100]"},
        ContextCase{{Word("Casa", "FC", "kaza"), Word("casa", "CW")}, "Casa/kaza casa/k'asa [100]"},
        // The tag CV chosen by the stress rules replaces the cell's tag.
        ContextCase{{Word("capitano", "CN")}, "capitano/kapit'ano [100]"},
        ContextCase{{Word("capitano", "CW")}, "capitano/k'apitano [100]"}));

TEST_F(Ipho, StressRuleReplacesATagTooShortForItsNewValue) {
    Open(ita::IphoRow());
    Put(SYC_ITA_HLP, Word("capitano", "X"));
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    auto out = TakeItems();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Field(out[0], kTag), "CV");
    EXPECT_EQ(Field(out[0], kXsc), "k'apitano");
}

TEST_F(Ipho, HeldItemsKeepTheirPlaceAndTheLastContextCarries) {
    Open(ita::IphoRow());
    // "ma" sees only held items after it: it keeps the context of the
    // word before it, FC (from "ma" itself), and stays unstressed.
    Put(SYC_ITA_HLP, Word("casa", "CW"));
    Put(SYC_ITA_HLP, Word("ma", "CW"));
    PutInline(SYC_PRO, 5);
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    EXPECT_EQ(Line(TakeItems()), "casa/k'asa ma/ma [20] [125]");
}

TEST_F(Ipho, WordOfPunctuationOnlyIsReportedAndKeepsNoTranscription) {
    Open(ita::IphoRow());
    EXPECT_EQ(Run({Word("...")}), ".../ [100]");
    EXPECT_NE(Trace().find("FONETISORE/SYC_PHO (576): failed to transcribe \"...\"\n"),
              std::string::npos);
}

TEST_F(Ipho, OtherVoicePassesEverythingUnchanged) {
    Open(ita::IphoRow(), false);
    Put(SYC_ITA_HLP, Word("casa"));
    PutInline(SYC_PRO, 1);
    ItaWired::Run();
    EXPECT_EQ(Line(TakeItems()), "casa/ [20]");
}

TEST_F(Ipho, VoiceChangeTakesEffectWhenTheItemLeaves) {
    Open(ita::IphoRow());
    Put(SYC_ITA_HLP, Word("casa"));
    PutInline(SYC_VOX, 1);
    Put(SYC_ITA_HLP, Word("rosa"));
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    EXPECT_EQ(Line(TakeItems()), "casa/k'asa [10] rosa/ [125]");
}

TEST_F(Ipho, EndItemEndsTheRunAfterTheWords) {
    Open(ita::IphoRow());
    Put(SYC_ITA_HLP, Word("casa"));
    PutInline(SYC_FIN, 0);
    ItaWired::Run();
    auto out = TakeItems();
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(Field(out[0], kXsc), "k'asa");
    EXPECT_EQ(task_.exits, 1);
}

// The downstream task of the portion test: counts what each call finds.
std::vector<int> gPortions;
std::vector<std::string> gXsc;

int CountPortion(SykTask* down) {
    int n = 0;
    for (SycItem it = SycGet(down); it.kind != SYC_NULL; it = SycGet(down)) {
        ++n;
        sonaro_test::TaskOut o;
        o.kind = it.kind;
        if (it.length != 0) {
            const int got = SycKeep(down, &it);
            if (got > 0) o.data.assign(it.data, it.data + got);
            SycRelease(down, &it);
        }
        gXsc.push_back(o.kind == SYC_ITA_HLP ? Field(o, kXsc) : "[" + std::to_string(o.kind) + "]");
    }
    gPortions.push_back(n);
    return 0;
}

TEST_F(Ipho, EightHundredWordsLeaveInPortionsOfAtMost251) {
    Open(ita::IphoRow());
    gPortions.clear();
    gXsc.clear();
    task_.next = &down_;
    task_.nextGo = CountPortion;
    for (int i = 0; i < 800; ++i)
        Put(SYC_ITA_HLP, Word("casa"));
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    EXPECT_NE(Trace().find("FONETISORE/SYC_PHO (309): too many items stocked, forcing "
                           "processing\n"),
              std::string::npos);
    ASSERT_EQ(gXsc.size(), 801u);
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ(gXsc[static_cast<size_t>(i)], "k'asa") << i;
    EXPECT_EQ(gXsc.back(), "[125]");
    int total = 0;
    for (int p : gPortions) {
        EXPECT_LE(p, 251);
        total += p;
    }
    EXPECT_EQ(total, 801);
    // The 750 forced out in 251, 251, 248; then the 50 words and the flush.
    ASSERT_GE(gPortions.size(), 4u);
    EXPECT_EQ(gPortions[0], 251);
    EXPECT_EQ(gPortions[1], 251);
    EXPECT_EQ(gPortions[2], 248);
}

TEST_F(Ipho, HundredHeldItemsForceTheStretch) {
    Open(ita::IphoRow());
    Put(SYC_ITA_HLP, Word("casa"));
    for (int i = 0; i < 100; ++i)
        PutInline(SYC_PRO, static_cast<uint32_t>(i));
    ItaWired::Run();
    EXPECT_NE(Trace().find("(300): too many other items, forcing processing\n"), std::string::npos);
    auto out = TakeItems();
    ASSERT_EQ(out.size(), 101u);
    EXPECT_EQ(Field(out[0], kXsc), "k'asa");
}

TEST_F(Ipho, ResetDropsTheStockAndSwitchesTheVoice) {
    Open(ita::IphoRow());
    Put(SYC_ITA_HLP, Word("casa"));
    Put(SYC_TXT, "held payload");
    ItaWired::Run();
    EXPECT_TRUE(TakeItems().empty());
    int voice = 1;
    EXPECT_EQ(ita::pho_intr(&task_, SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(ita::pho_intr(&task_, 3, nullptr), 0);
    Put(SYC_ITA_HLP, Word("rosa"));
    PutInline(SYC_FLUSH, 0);
    ItaWired::Run();
    EXPECT_EQ(Line(TakeItems()), "rosa/ [125]");
}

} // namespace
