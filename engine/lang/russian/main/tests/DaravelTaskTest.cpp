// daravel's intake through its exec hook between two item rings: words of
// SYC_RUS_HLP and SYC_PTM_WORD items gathered into sentences, the replay
// of a flush that waits for words, settings tags and labels, DLPass, and
// the limits of its reads. The analysis driver runs with a sentence-type
// stage that records each analysed sentence's words.
#include <algorithm>
#include <string>
#include <vector>

#include "rus_codepages.h"
#include "russian/Daravel.h"
#include "russian/RusSettings.h"
#include "russian/RusStages.h"
#include "rppr_harness.h"
#include "sonaro_test/WiredTask.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;

std::vector<std::string>& Analysed() {
    static std::vector<std::string> sentences;
    return sentences;
}

void Record(rus::RusCan* can) {
    std::string s;
    for (int i = 1; i <= can->wordCount; ++i)
        s += (i > 1 ? " " : "") + FromDos(can->words[i]);
    Analysed().push_back(s + can->endPunct);
}

std::string Hlp(const std::string& word, const std::string& punct = "") {
    std::string area(1, '\0');
    int32_t w = 0, p = 0;
    if (!word.empty()) {
        w = static_cast<int32_t>(area.size());
        area += word + '\0';
    }
    if (!punct.empty()) {
        p = static_cast<int32_t>(area.size());
        area += punct + '\0';
    }
    std::string item(28, '\0');
    for (int i = 0; i < 4; ++i) {
        item[i] = static_cast<char>(w >> (8 * i));
        item[4 + i] = static_cast<char>(p >> (8 * i));
    }
    return item + area;
}

class DaravelTask : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        Analysed().clear();
        rus::Stages() = rus::RusStages{};
        rus::Stages().sentenceType = Record;
        rus::InitSettings();
        SycModule row = rus::DaravelRow();
        row.ginit = nullptr; // these tests need no data files
        row.gclose = nullptr;
        OpenRow(row, {1});
    }
    void TearDown() override {
        rus::Stages() = rus::RusStages{};
        rus::FreeLabels();
        WiredRow::TearDown();
    }
    void Words(const std::string& utf8) {
        size_t i = 0;
        while (i < utf8.size()) {
            size_t j = utf8.find(' ', i);
            if (j == std::string::npos) j = utf8.size();
            const std::string w = utf8.substr(i, j - i);
            if (w == "." || w == "," || w == "?")
                Put(SYC_RUS_HLP, Hlp("", w));
            else if (!w.empty())
                Put(SYC_RUS_HLP, Hlp(Dos(w)));
            i = j + 1;
        }
    }
    std::vector<int> Kinds() {
        std::vector<int> k;
        for (const auto& o : TakeItems())
            k.push_back(o.kind);
        return k;
    }
};

TEST_F(DaravelTask, SentenceEndsAtItsFullStop) {
    Words("мама мыла раму .");
    Exec();
    EXPECT_EQ(Analysed(), (std::vector<std::string>{"ма<ма мы<ла ра<му."}));
}

// The downstream task runs after each analysed sentence, before the next
// one is read: the voice starts on the first sentence of a long text.
std::vector<size_t>& DownstreamRuns() {
    static std::vector<size_t> runs;
    return runs;
}

int RecordDownstreamRun(SykTask*) {
    DownstreamRuns().push_back(Analysed().size());
    return 0;
}

TEST_F(DaravelTask, EachSentenceGoesDownstreamBeforeTheNextIsRead) {
    DownstreamRuns().clear();
    task_.next = &down_;
    task_.nextGo = RecordDownstreamRun;
    Words("мама мыла раму . да . нет .");
    Exec();
    EXPECT_EQ(Analysed().size(), 3u);
    EXPECT_EQ(DownstreamRuns(), (std::vector<size_t>{1, 2, 3}));
}

// A number counts as the words it is read as: 30 four-figure numbers (about
// 120 words read) go to the analysis as several sentences, none past its
// 80 words, and every number reaches one of them in its order.
TEST_F(DaravelTask, ASentenceOfManyNumbersIsCutBeforeTheAnalysisBound) {
    std::string text, all;
    for (int i = 0; i < 30; ++i) {
        text += std::to_string(1037 + 37 * i) + " ";
        all += (i ? " " : "") + std::to_string(1037 + 37 * i);
    }
    Words(text + ".");
    Exec();
    ASSERT_GT(Analysed().size(), 1u);
    std::string heard;
    for (const std::string& sentence : Analysed()) {
        std::string words;
        int numbers = 0;
        for (char c : sentence)
            if ((c >= '0' && c <= '9') || c == ' ') words += c;
        for (size_t k = 0; k < words.size(); ++k)
            numbers += words[k] != ' ' && (k == 0 || words[k - 1] == ' ');
        // Each four-figure number here is read in at most five words.
        EXPECT_LE(5 * numbers, 80) << sentence;
        heard += (heard.empty() ? "" : " ") + words.substr(words.find_first_not_of(' '));
        while (!heard.empty() && heard.back() == ' ')
            heard.pop_back();
    }
    EXPECT_EQ(heard, all);
}

TEST_F(DaravelTask, CommaHandsWordsOverButTheSentenceWaits) {
    Words("да , нет");
    Exec();
    EXPECT_TRUE(Analysed().empty());
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Analysed(), (std::vector<std::string>{"да< не<т."}));
}

TEST_F(DaravelTask, NipWithWaitingWordsLeavesAsAFlush) {
    Words("да");
    PutInline(SYC_NIP, 0);
    Exec();
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_FLUSH}));
    EXPECT_EQ(Analysed(), (std::vector<std::string>{"да<."}));
}

TEST_F(DaravelTask, OtherItemsPassOnInTheirPlace) {
    PutInline(SYC_SGM, 7);
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_SGM, SYC_FLUSH}));
}

TEST_F(DaravelTask, PauseTagSetsThePauseFactorForTheText) {
    rus::Settings().pauseFactor = 1.0;
    Put(SYC_TXT, "{Pause=2}");
    Exec();
    EXPECT_DOUBLE_EQ(rus::Settings().pauseFactor, 2.0);
    PutInline(SYC_FLUSH, 0);
    Exec();
    // The text ended: back to the value before the tag.
    EXPECT_DOUBLE_EQ(rus::Settings().pauseFactor, 1.0);
}

TEST_F(DaravelTask, PitchZeroRestoresTheBasePitch) {
    rus::Settings().basePitch = 110;
    Put(SYC_TXT, "{Pitch=150}");
    Exec();
    EXPECT_EQ(rus::Settings().basePitch, 150);
    Put(SYC_TXT, "{Pitch=0}");
    Exec();
    EXPECT_EQ(rus::Settings().basePitch, 110);
}

TEST_F(DaravelTask, OutOfRangeValuesAreClamped) {
    Put(SYC_TXT, "{Pitch=1e300}{DLPass=-5}{Time=nan}");
    Exec();
    EXPECT_EQ(rus::Settings().basePitch, 1000);
    EXPECT_EQ(rus::Settings().dlPass, 0);
    EXPECT_FLOAT_EQ(rus::Settings().prosody[rus::kTime], 0.0f);
}

TEST_F(DaravelTask, LabelSetsPauseAndRestoresPitch) {
    rus::Settings().pauseFactor = 1.0;
    rus::Settings().basePitch = 110;
    Put(SYC_TXT, "{Pitch=140}");
    Exec();
    Put(SYC_TXT, "{DLLabel=calm Pause=3,Pitch=}");
    Exec();
    Put(SYC_TXT, "{DLLabel:calm}");
    Exec();
    EXPECT_DOUBLE_EQ(rus::Settings().pauseFactor, 3.0);
    EXPECT_EQ(rus::Settings().basePitch, 110);
}

TEST_F(DaravelTask, LongLabelNameIsCut) {
    const std::string name(40, 'n');
    Put(SYC_TXT, "{DLLabel=" + name + " Pause=4}");
    Exec();
    Put(SYC_TXT, "{DLLabel:" + name.substr(0, 31) + "}");
    Exec();
    EXPECT_DOUBLE_EQ(rus::Settings().pauseFactor, 4.0);
}

TEST_F(DaravelTask, DLPassDropsTheNextTwoSentences) {
    Put(SYC_TXT, "{DLPass=2}");
    Words("раз . два . три .");
    Exec();
    EXPECT_EQ(Analysed(), (std::vector<std::string>{"три<."}));
}

TEST_F(DaravelTask, TextItemWaitsForTheWordsBeforeIt) {
    Words("один");
    Put(SYC_TXT, Dos("два."));
    Exec();
    EXPECT_EQ(Analysed(), (std::vector<std::string>{"о<дин два<."}));
}

TEST_F(DaravelTask, LongWordItemIsCutWithOneWarning) {
    Put(SYC_PTM_WORD, std::string(120, '\xA0'));
    PutInline(SYC_FLUSH, 0);
    Exec();
    ASSERT_EQ(Analysed().size(), 1u);
    // 99 letters (two UTF-8 bytes each), no room for a stress mark, then ".".
    EXPECT_EQ(Analysed()[0].size(), 99u * 2 + 1);
    const std::string t = Trace();
    EXPECT_NE(t.find("i_item_data_len = 120"), std::string::npos);
}

TEST_F(DaravelTask, LongWordAfterAFullBufferDoesNotEndTheChannel) {
    for (int i = 0; i < 14; ++i)
        Put(SYC_RUS_HLP, Hlp(std::string(10, '\xA0')));
    Put(SYC_RUS_HLP, Hlp(std::string(98, '\xA1')));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_FLUSH}));
    ASSERT_EQ(Analysed().size(), 1u);
    EXPECT_EQ(Trace().find("overflow"), std::string::npos);
}

TEST_F(DaravelTask, OverlongHlpWordIsCutToNinetyNine) {
    Put(SYC_RUS_HLP, Hlp(std::string(700, '\xA0')));
    PutInline(SYC_FLUSH, 0);
    Exec();
    ASSERT_EQ(Analysed().size(), 1u);
    EXPECT_EQ(Analysed()[0].size(), 99u * 2 + 1);
}

TEST_F(DaravelTask, DamagedHlpItemGivesNoWord) {
    std::string bad = Hlp(Dos("да"));
    bad[0] = '\x7F'; // the word offset past the item
    Put(SYC_RUS_HLP, bad);
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_TRUE(Analysed().empty());
}

TEST_F(DaravelTask, SeventyEightWordsGetASemicolon) {
    std::string text;
    for (int i = 0; i < 78; ++i)
        text += "а ";
    Words(text);
    Exec();
    // The " ; " after the 78th word ends the sentence there.
    ASSERT_EQ(Analysed().size(), 1u);
    const std::string& s = Analysed()[0];
    EXPECT_EQ(s.back(), ';');
    EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 77);
}

TEST_F(DaravelTask, InterruptPassesHeldItemsAndKeepsTheBlock) {
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(row_.intr(&task_, 99, nullptr), 0);
}

} // namespace

namespace {

// Windows-1251 text through rppr, its items through daravel.
class RussianChain : public DaravelTask {
  protected:
    std::vector<std::string> Speak(const std::string& utf8) {
        RpprHarness rppr;
        rppr.feed_text(rus_test::W1251(utf8));
        rppr.feed_inline(SYC_FLUSH, 0);
        for (const auto& o : rppr.take()) {
            if (o.data.empty())
                PutInline(o.kind, o.value);
            else
                Put(o.kind, std::string(o.data.begin(), o.data.end()));
        }
        Exec();
        return Analysed();
    }
};

TEST_F(RussianChain, WordsNumbersAndLatinBecomeSentences) {
    // Without a dictionary every word takes its default stress (a
    // sentence's capital lowered); the blank left after "!" is a sentence
    // of no words at the flush.
    EXPECT_EQ(Speak("Hello, мир. Вот 3,14 и тел. 12-34!"),
              (std::vector<std::string>{"хэ<лло ми<р.", "во<т 3 це<лых 14 со<тых и< теле<фон 12 34!",
                                        "."}));
}

TEST_F(RussianChain, SettingsTagReachesTheMainTask) {
    rus::Settings().pauseFactor = 1.0;
    RpprHarness rppr;
    rppr.feed_text("{Pause=2} " + rus_test::W1251("да"));
    rppr.feed_inline(SYC_FLUSH, 0);
    // Everything but the flush, which ends the text and its settings.
    for (const auto& o : rppr.take()) {
        if (o.kind == SYC_FLUSH) continue;
        if (o.data.empty())
            PutInline(o.kind, o.value);
        else
            Put(o.kind, std::string(o.data.begin(), o.data.end()));
    }
    Exec();
    EXPECT_DOUBLE_EQ(rus::Settings().pauseFactor, 2.0);
}

} // namespace
