// The pphp task: words leave with their transcription and class, the next
// word taking part in the rules across the boundary; control items keep
// their places, pass at once while no word is stocked; the end item leaves
// last; other voices pass untouched; lexicons are found beside the voices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "PolishLexiconWriter.h"
#include "polish/Pphp.h"
#include "prp_items.h"
#include "sonaro_test/WiredTask.h"

namespace {

// Drives the pphp row as the engine would: a scratch voice folder is made, items are put in, Exec
// runs the task, and the items that left are folded into one line of text to compare. Open has to
// come first in each fixture test, since it writes the lexicons before the voices are loaded and
// the row is opened. Words stay in the stock until something ends the sentence, so the tests close
// their input with a flush, an end item or this mark, the lowest value that counts as a sentence
// end.
constexpr uint32_t kSentenceMark = 48u << 16;

class PphpTask : public sonaro_test::WiredRow {
  protected:
    void TearDown() override {
        WiredRow::TearDown();
        // dir_ stays empty when no folder was made, and then nothing is removed.
        if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
    }
    // A voice folder with a Polish and an Italian voice and the two lexicons.
    void Open(const std::string& dict = "", const std::string& dips = "", bool polish = true) {
        char tmpl[] = "/tmp/pphp_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::ofstream(dir_ + "/voix.dsc")
            << "// test voices\n"
               "Ola   pl.POL.iso8859-2  -  F  90 200 320  100 100  80  hibr  ola.rgl  ola16.dsc  l.16000\n"
               "Lia   it.ITA.iso8859-1  -  F  90 200 320  100 100  80  hibr  lia.rgl  lia16.dsc  l.16000\n";
        std::string error;
        ASSERT_TRUE(polish_lexicon::WriteLexicon(polish_lexicon::Kind::Dict, dict, dir_ + "/php_dict.dat", &error));
        ASSERT_TRUE(polish_lexicon::WriteLexicon(polish_lexicon::Kind::Dips, dips, dir_ + "/php_dips.dat", &error));
        ASSERT_EQ(VoiceLoad((dir_ + "/voix.dsc").c_str()), 1);
        // The flags follow the order of the voices in voix.dsc; swapping them makes the Italian
        // voice the one in use.
        OpenRow(pol::PphpRow(), polish ? std::vector<uint8_t>{1, 2} : std::vector<uint8_t>{2, 1});
    }
    void Word(const std::string& word, const std::string& xsc = "", const std::string& tag = "") {
        // The item holds the tag before the transcription, the reverse of this method's arguments.
        Put(SYC_POL_HLP, PolHlp({word, "", "", tag, xsc, "", "_WORD_"}));
    }
    void Punct(const std::string& mark) { Put(SYC_POL_HLP, PolHlp({"", mark, "yes", "", "", "", "_PUNCT_"})); }
    // word/xsc/tag of the HLP items, [kind] of the others.
    std::string Summary(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            if (!s.empty()) s += " | ";
            if (o.kind != SYC_POL_HLP) {
                s += "[" + std::to_string(o.kind) + "]";
                continue;
            }
            sonaro_test::TaskOut t = o;
            // Static because the copied item keeps only a pointer to the style.
            static const sonaro_test::OutputStyle kStyle{SYC_POL_HLP, sonaro_test::HlpWordPunctOrBracket};
            t.style = &kStyle;
            s += t.field(0) + t.field(1) + "/" + t.field(4) + "/" + t.field(3);
        }
        return s;
    }
    std::string dir_;
};

TEST_F(PphpTask, WordsGetTheirTranscription) {
    Open();
    Word("Chleb");
    Punct(".");
    PutInline(SYC_SGM, kSentenceMark);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "Chleb/x l 'e p =/ | .// | [100]");
}

TEST_F(PphpTask, OneLetterPrepositionAgreesWithTheNextWord) {
    Open();
    Word("w");
    Word("domu");
    PutInline(SYC_FLUSH, 0);
    Exec();
    // The task sends only what precedes the word boundary, so w leaves as "v " with its padding
    // blank and without a syllable mark.
    EXPECT_EQ(Summary(TakeItems()), "w/v / | domu/d *o =m u =/ | [125]");
}

TEST_F(PphpTask, LexiconsGiveClassesAndTranscriptions) {
    Open("tam\tt'am\n", "i\t@\n");
    Word("i");
    Word("tam");
    PutInline(SYC_FLUSH, 0);
    Exec();
    // The class mark moves from the front of the transcription into the tag field.
    EXPECT_EQ(Summary(TakeItems()), "i/'i =/@ | tam/t 'a m =/ | [125]");
}

TEST_F(PphpTask, GivenTranscriptionsAndTagsStay) {
    Open("", "dom\t@\n");
    Word("dom", "d o m", "RZ");
    Word("kot", "k o t=");
    PutInline(SYC_FLUSH, 0);
    Exec();
    // A given transcription only gains a closing = if it lacks one, and the tag RZ wins over the @
    // of the lexicon.
    EXPECT_EQ(Summary(TakeItems()), "dom/d o m=/RZ | kot/k o t=/ | [125]");
}

TEST_F(PphpTask, ControlItemsKeepTheirPlaces) {
    Open();
    PutInline(SYC_PRO, 1);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "[20]");
    Word("dom");
    PutInline(SYC_PRO, 2);
    Exec();
    // With dom stocked, the control item is held too, so nothing leaves yet.
    EXPECT_TRUE(TakeItems().empty());
    Word("kot");
    // 47 is just below a sentence end, so it is the end item that releases the stock.
    PutInline(SYC_SGM, 47u << 16);
    PutInline(SYC_FIN, 0);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "dom/d 'o m =/ | [20] | kot/k 'o t =/ | [100] | [127]");
}

TEST_F(PphpTask, OtherVoicesPassUntouched) {
    Open("", "", false);
    const std::string item = PolHlp({"dom", "", "", "", "", "", "_WORD_"});
    Put(SYC_POL_HLP, item);
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = TakeItems();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), item);
}

TEST_F(PphpTask, ALongSentenceLeavesInSlices) {
    Open();
    for (int i = 0; i < 150; ++i) {
        Word("kot");
        Punct(",");
    }
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = TakeItems();
    // 150 words and 150 commas make 300 cells, under the 750 that fill the stock; they need two go
    // steps, 251 and 49, and the flush is item 301.
    ASSERT_EQ(out.size(), 301u);
    EXPECT_EQ(out.back().kind, SYC_FLUSH);
}

TEST(PphpRow, NameAndHooks) {
    const SycModule row = pol::PphpRow();
    EXPECT_STREQ(row.name, "pphp\t2.0     21/04/98 (transcriber - POLISH)");
    EXPECT_NE(row.ginit, nullptr);
    EXPECT_NE(row.gclose, nullptr);
}

} // namespace
