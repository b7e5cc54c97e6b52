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
#include "english/Lngst.h"
#include "etag/Etag.h"
#include "sonaro_test/ScriptedRun.h"

namespace {

using sonaro_test::Scripted;

const char* const kLexicon =
    "the /DT dh @\ndog /NN d o g\nbarks /NNS/VBZ b aa k s\nwe /PRP w ii\n"
    "have /VBP/VB h a v\nclosed /JJ/VBN/VBD k l ou z d\n";

// Attribute fields of the item, in header order.
enum Field { Word, Punct, Eos, Tag, Xsc, Bracket, Comment };

std::vector<uint8_t> lngst(std::vector<std::pair<Field, std::string>> attrs) {
    std::vector<uint8_t> item(eng::LNGST_HEADER_SIZE, 0);
    item.push_back(0);
    for (const auto& [field, value] : attrs) {
        const uint32_t off = static_cast<uint32_t>(item.size() - eng::LNGST_HEADER_SIZE);
        for (int b = 0; b < 4; ++b)
            item[4 * field + b] = static_cast<uint8_t>(off >> (8 * b));
        item.insert(item.end(), value.begin(), value.end());
        item.push_back(0);
    }
    return item;
}

std::string field_of(const std::vector<uint8_t>& item, Field f) {
    if (item.size() < static_cast<size_t>(eng::LNGST_HEADER_SIZE)) return {};
    uint32_t off = 0;
    for (int b = 0; b < 4; ++b)
        off |= static_cast<uint32_t>(item[4 * f + b]) << (8 * b);
    const size_t at = eng::LNGST_HEADER_SIZE + off;
    if (off == 0 || at >= item.size()) return {};
    return std::string(reinterpret_cast<const char*>(item.data() + at));
}

std::vector<uint8_t> exception(const char* ortho, const char* gram, const char* phone) {
    std::vector<uint8_t> p(SYC_EXCEPT_SIZE, 0);
    std::memcpy(p.data() + EXCEPT_ORTHO_OFFSET, ortho, std::strlen(ortho));
    std::memcpy(p.data() + EXCEPT_GRAM_OFFSET, gram, std::strlen(gram));
    std::memcpy(p.data() + EXCEPT_PHONE_OFFSET, phone, std::strlen(phone));
    return p;
}

class EtagRun : public ::testing::Test {
  protected:
    void SetUp() override {
        sonaro_test::ResetScripted();
        dir_ = std::filesystem::temp_directory_path() /
               ("etag_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon(kLexicon, dir_.string(), &image);
        Resources("Syc.English.Tagger.Lexicon_cmp : lexicon_range.all\n");
        trace_ = (dir_ / "trace.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Resources(const std::string& text) {
        std::ofstream((dir_ / "rsrc.dsc").string()) << text;
        Scripted().resources = (dir_ / "rsrc.dsc").string();
    }

    void Word(const std::string& w) { Item(SYC_LNGST, lngst({{Field::Word, w}})); }
    void Punct(const std::string& p) { Item(SYC_LNGST, lngst({{Field::Punct, p}})); }
    void Item(int kind, std::vector<uint8_t> payload) {
        Scripted().script.push_back({kind, 0, std::move(payload)});
    }
    void Inline(int kind, uint32_t value) { Scripted().script.push_back({kind, value, {}}); }

    int Run() {
        return sonaro_test::RunScripted(eng::EtagRow(), "etag",
                                        std::string(VANTOR_TEST_DATA) + "/voix.dsc", trace_);
    }

    // The sink's items: "word/tag" for English items, "KIND=value" else.
    std::string Out() {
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

    std::string Trace() {
        std::ifstream f(trace_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir_;
    std::string trace_;
};

TEST_F(EtagRun, SentenceLeavesTaggedInOrder) {
    for (const char* w : {"The", "dog", "barks"})
        Word(w);
    Punct(".");
    Inline(SYC_SGM, 48u << 16 | 1);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "The/DT dog/NN barks/VBZ ./. 100=3145729 127=2");
}

TEST_F(EtagRun, HeldItemsKeepTheirPlaces) {
    Word("we");
    Inline(SYC_SIL, 200);
    Word("have");
    Inline(SYC_SGM, 24u << 16 | 5); // a low mark does not end the sentence
    Word("closed");
    Inline(SYC_FLUSH, 0);
    Inline(SYC_SIL, 100); // no sentence pending: passes at once
    Word("dog");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "we/PRP 43=200 have/VBP 100=1572869 closed/VBN 125=0 43=100 dog/NN 127=2");
}

TEST_F(EtagRun, GivenTagsAndGarbageCells) {
    Item(SYC_LNGST, lngst({{Field::Word, "dog"}, {Field::Tag, "VB"}}));
    Item(SYC_LNGST, lngst({{Field::Word, "xqz"}, {Field::Comment, "_GARBAGE_"}}));
    Item(SYC_LNGST, lngst({{Field::Word, "the"}, {Field::Comment, "_TITLE_"}}));
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "dog/VB xqz/SYM the/DT 127=2");
}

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

TEST_F(EtagRun, HundredHeldItemsForceTheSentence) {
    Word("dog");
    for (int i = 0; i < 100; ++i)
        Inline(SYC_SIL, static_cast<uint32_t>(i));
    Word("barks");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_NE(Trace().find("too many other items, forcing processing"), std::string::npos);
    ASSERT_EQ(Scripted().sink.size(), 103u);
    EXPECT_EQ(Out().substr(0, 14), "dog/NN 43=0 43");
}

TEST_F(EtagRun, MissingLexiconStopsTheInit) {
    Resources("Syc.English.Tagger.Lexicon_cmp : absent.all\n");
    Word("dog");
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Trace().find("cannot find \"absent.all\" (tagger lexicon)"), std::string::npos)
        << Trace();
}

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
