// etag in a run of the kernel between a source and a sink: English items
// leave tagged in input order with the items held between them, sentence
// ends and marks in their places; exception items fold into their word;
// other voices pass unchanged; an overlong sentence is forced out; and the
// global init fails naming a lexicon file it cannot find.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "LexiconFixture.h"
#include "LngstItems.h"
#include "LngstTaskRun.h"
#include "english/Lngst.h"
#include "etag/Etag.h"
#include "sonaro_test/ScriptedRun.h"

namespace {

using sonaro_test::Scripted;

// The order of the tags matters to the tests: "barks" starts with NNS and "closed" with JJ, so a
// VBZ or VBN in the output shows that the rules have moved it.
const char* const kLexicon =
    "the /DT dh @\ndog /NN d o g\nbarks /NNS/VBZ b aa k s\nwe /PRP w ii\n"
    "have /VBP/VB h a v\nclosed /JJ/VBN/VBD k l ou z d\n";

using namespace lngst_items;

// The zero fill ends each text, since the terminator is not copied. A text must therefore be
// shorter than the room up to the next field.
std::vector<uint8_t> exception(const char* ortho, const char* gram, const char* phone) {
    std::vector<uint8_t> p(SYC_EXCEPT_SIZE, 0);
    std::memcpy(p.data() + EXCEPT_ORTHO_OFFSET, ortho, std::strlen(ortho));
    std::memcpy(p.data() + EXCEPT_GRAM_OFFSET, gram, std::strlen(gram));
    std::memcpy(p.data() + EXCEPT_PHONE_OFFSET, phone, std::strlen(phone));
    return p;
}

// A test queues its items with Word, Punct, Item and Inline, starts the task with Run, and then
// reads what reached the sink through Out and the messages through Trace.
class EtagRun : public LngstTaskRun {
  protected:
    // The base class goes first because it provides dir_, where the lexicon is written. The
    // resource line can then name the file without a path.
    void SetUp() override {
        LngstTaskRun::SetUp();
        englex::LexiconImage image;
        WriteLexicon(kLexicon, dir_.string(), &image);
        Resources("Syc.English.Tagger.Lexicon_cmp : lexicon_range.all\n");
    }

    void Word(const std::string& w) { Item(SYC_LNGST, lngst({{Field::Word, w}})); }
    void Punct(const std::string& p) { Item(SYC_LNGST, lngst({{Field::Punct, p}})); }
    int Run() { return RunRow(eng::EtagRow(), "etag"); }

    // The sink's items: "word/tag" for English items, "KIND=value" else.
    std::string Out() {
        // The tag is added only when the item has one, so a word that passed through untouched
        // shows as plain "dog" and a tagged one as "dog/NN".
        std::string s;
        for (const sonaro_test::TaskOut& o : Scripted().sink) {
            std::string t;
            if (o.kind == SYC_LNGST) {
                t = field_of(o.data, Field::Word);
                if (t.empty()) t = field_of(o.data, Field::Punct);
                const std::string tag = field_of(o.data, Field::Tag);
                if (!tag.empty()) t += "/" + tag;
            } else {
                t = std::to_string(o.kind) + "=" + std::to_string(o.value);
            }
            s += (s.empty() ? "" : " ") + t;
        }
        return s;
    }
};

TEST_F(EtagRun, SentenceLeavesTaggedInOrder) {
    for (const char* w : {"The", "dog", "barks"})
        Word(w);
    Punct(".");
    // 48 in the upper half and 1 in the lower give 48 * 65536 + 1 = 3145729, the value expected
    // after 100= below. This mark ends the sentence, and leaves after its words.
    Inline(SYC_SGM, 48u << 16 | 1);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "The/DT dog/NN barks/VBZ ./. 100=3145729 127=2");
}

TEST_F(EtagRun, HeldItemsKeepTheirPlaces) {
    Word("we");
    Inline(SYC_SIL, 200);
    Word("have");
    // The value is 24 * 65536 + 5 = 1572869. That "closed" still comes out as VBN proves that
    // "have" is in the same sentence; cut off from it, the word would keep JJ, the first of its
    // list.
    Inline(SYC_SGM, 24u << 16 | 5); // a low mark does not end the sentence
    Word("closed");
    Inline(SYC_FLUSH, 0);
    Inline(SYC_SIL, 100); // no sentence pending: passes at once
    Word("dog");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "we/PRP 43=200 have/VBP 100=1572869 closed/VBN 125=0 43=100 dog/NN 127=2");
}

// A given tag wins over the lexicon, so "dog" stays VB. The comment _GARBAGE_ gives SYM where the
// guess for "xqz" would be NN, and another comment, _TITLE_, leaves the normal tagging in force.
TEST_F(EtagRun, GivenTagsAndGarbageCells) {
    Item(SYC_LNGST, lngst({{Field::Word, "dog"}, {Field::Tag, "VB"}}));
    Item(SYC_LNGST, lngst({{Field::Word, "xqz"}, {Field::Comment, "_GARBAGE_"}}));
    Item(SYC_LNGST, lngst({{Field::Word, "the"}, {Field::Comment, "_TITLE_"}}));
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "dog/VB xqz/SYM the/DT 127=2");
}

// An exception item is compared with the word before it. "dog" matches, so its tag and phones
// replace the word's own; "barks" after "the" does not, and the item vanishes without changing
// "the" or reaching the sink.
TEST_F(EtagRun, ExceptionFoldsIntoTheSameWordOnly) {
    Word("dog");
    Item(SYC_EXCEPT, exception("dog", "NNP", "d o g g"));
    Word("the");
    Item(SYC_EXCEPT, exception("barks", "VB", "b"));
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "dog/NNP the/DT 127=2");
    const auto& sink = Scripted().sink;
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(field_of(sink[0].data, Field::Xsc), "d o g g");
}

// Under the other voice nothing is folded: the word leaves without a tag and the exception as an
// item of its own, 79=0. The voice item itself is passed on as 10=0, and the next "dog" is tagged.
TEST_F(EtagRun, OtherVoicePassesUnchangedUntilSwitched) {
    Scripted().voiceFlags[0] = 2;
    Scripted().voiceFlags[1] = 1; // Ana, Brazilian, first
    Word("dog");
    Item(SYC_EXCEPT, exception("dog", "NNP", "d"));
    Inline(SYC_VOX, 0);
    Word("dog");
    ASSERT_EQ(Run(), 0) << Trace();
    ASSERT_GE(Scripted().sink.size(), 3u);
    EXPECT_EQ(Out(), "dog 79=0 10=0 dog/NN 127=2");
}

// The words alternate from "the" at 0 to "dog" at 499. "barks" then falls into a new sentence and
// keeps NNS, whereas after "dog" in the same sentence it would become VBZ. The sink gets 500 + 1
// words and the closing 127 item, 502 in all.
TEST_F(EtagRun, FiveHundredItemsAreForcedOut) {
    for (int i = 0; i < 500; ++i)
        Word(i % 2 ? "dog" : "the");
    Word("barks");
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    EXPECT_NE(Trace().find("too many items stocked, forcing processing"), std::string::npos);
    ASSERT_EQ(Scripted().sink.size(), 502u);
    EXPECT_EQ(out.substr(0, 21), "the/DT dog/NN the/DT ");
    EXPECT_TRUE(out.ends_with(" dog/NN barks/NNS 127=2")) << out.substr(out.size() - 40);
}

// A second limit, on the items held between words: one word and 100 silences are enough to force
// the sentence. The sink then has 1 + 100 + 1 items and the closing one, 103.
TEST_F(EtagRun, HundredHeldItemsForceTheSentence) {
    Word("dog");
    for (int i = 0; i < 100; ++i)
        Inline(SYC_SIL, static_cast<uint32_t>(i));
    Word("barks");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_NE(Trace().find("too many other items, forcing processing"), std::string::npos);
    ASSERT_EQ(Scripted().sink.size(), 103u);
    // The values count up from 0, so the start of the output also shows that the first silence
    // follows its word directly.
    EXPECT_EQ(Out().substr(0, 14), "dog/NN 43=0 43");
}

// The resource names a file that was never written to the directory. The run must fail, and the
// message must repeat the name as the resource gives it.
TEST_F(EtagRun, MissingLexiconStopsTheInit) {
    Resources("Syc.English.Tagger.Lexicon_cmp : absent.all\n");
    Word("dog");
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Trace().find("cannot find \"absent.all\" (tagger lexicon)"), std::string::npos)
        << Trace();
}

// Here the resource still names the lexicon and only the offset file is taken away, so this is a
// separate failure with its own message, matched word for word.
TEST_F(EtagRun, MissingOffsetsStopTheInit) {
    std::filesystem::remove(dir_ / "offset_fin_grp.all");
    Word("dog");
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Trace().find("impossible de trouver le fichier des offset du lexique compresse "
                           "offset_fin_grp.all"),
              std::string::npos)
        << Trace();
}

} // namespace
