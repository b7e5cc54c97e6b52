// exsc in a run of the kernel between a source and a sink, with a lexicon
// and a rules file made by the writers: words leave transcribed in input
// order with the held items in their places; given transcriptions stay;
// the voice's variety picks the forms and a voice switch changes them;
// other languages pass unchanged; failures and overlong results leave the
// word without a transcription; the global init fails on missing or
// malformed files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "LexiconFixture.h"
#include "LngstItems.h"
#include "LngstTaskRun.h"
#include "APPL/EXCEPT/Except.h"
#include "RulesFixture.h"
#include "exsc/Exsc.h"
#include "sonaro_test/ScriptedRun.h"

namespace {

using namespace lngst_items;
using sonaro_test::Scripted;

// Feeds scripted items through the exsc row and compares what reaches the sink, flattened into one
// string, with the expected text. Setup writes a four-word lexicon, a rules file and a resource
// file naming both; a test then queues words and inline items, may change the voice flags, runs
// the row, and reads the sink and the trace. The files have to be in place before the run, because
// the row's initialisation fails without them.
const char* const kLexicon = "the /DT dh @\ndog /NN d * o g\ndo /VBP d * uu\nhello /UH h * e . l ou\n";

class ExscRun : public LngstTaskRun {
  protected:
    // The base class goes first because the files below are written into its dir_.
    void SetUp() override {
        LngstTaskRun::SetUp();
        englex::LexiconImage image;
        WriteLexicon(kLexicon, dir_.string(), &image);
        Rules(RulesText(kSmallRules));
        Resources("Syc.English.Transcriber.Lexicon_cmp : lexicon_range.all\n"
                  "Syc.English.Transcriber.Rules : trans_rules\n");
    }

    // Replaces the whole file, so a test can call it again after setup to swap the rules. The
    // temporary stream closes at the end of the statement, before a run reads the file.
    void Rules(const std::string& text) { std::ofstream((dir_ / "trans_rules").string()) << text; }
    // Without a tag the item carries no tag attribute at all, rather than an empty one.
    void Word(const std::string& w, const std::string& tag = "") {
        std::vector<std::pair<Field, std::string>> attrs{{Field::Word, w}};
        if (!tag.empty()) attrs.push_back({Field::Tag, tag});
        Item(SYC_LNGST, lngst(attrs));
    }
    int Run() { return RunRow(eng::ExscRow(), "exsc"); }

    // "word[xsc]" per English item, "KIND=value" else.
    std::string Out() {
        std::string s;
        for (const sonaro_test::TaskOut& o : Scripted().sink) {
            std::string t;
            if (o.kind == SYC_LNGST) {
                t = field_of(o.data, Field::Word);
                // A punctuation item has no word, so its mark stands in the word's place: a full
                // stop shows as .[] in the result.
                if (t.empty()) t = field_of(o.data, Field::Punct);
                t += "[" + field_of(o.data, Field::Xsc) + "]";
            } else {
                t = std::to_string(o.kind) + "=" + std::to_string(o.value);
            }
            s += (s.empty() ? "" : " ") + t;
        }
        return s;
    }
};

// Of these words the lexicon lists only "the" and "dog"; "don't" builds on the listed "do", and
// "tee" gets its t ii * from the rules. The inline items must keep their places: 48 shifted left
// by 16, plus 1, is the 3145729 seen after kind 100.
TEST_F(ExscRun, SentenceLeavesTranscribedInOrder) {
    Word("The", "DT");
    Inline(SYC_SIL, 200);
    Word("dog", "NN");
    Word("don't", "VBP");
    Word("tee", "NN");
    Item(SYC_LNGST, lngst({{Field::Punct, "."}, {Field::Tag, "."}}));
    Inline(SYC_SGM, 48u << 16 | 1);
    Word("42", "CD");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "The[dh @] 43=200 dog[d * o g] don't[d * uu . n t] tee[t ii *] .[] 100=3145729 "
                     "42[f * oo . t ii | t * uu] 127=2");
}

// The given d o g g differs from the lexicon's d * o g, so its survival shows it was not
// overwritten.
TEST_F(ExscRun, GivenTranscriptionStaysAndExceptionsPass) {
    Item(SYC_LNGST, lngst({{Field::Word, "dog"}, {Field::Xsc, "d o g g"}}));
    Item(SYC_EXCEPT, std::vector<uint8_t>(SYC_EXCEPT_SIZE, 0));
    Word("dog");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "dog[d o g g] 79=0 dog[d * o g] 127=2");
}

TEST_F(ExscRun, VarietyFollowsTheVoice) {
    Scripted().voiceFlags[0] = 2;
    Scripted().voiceFlags[1] = 1; // Mary, American, current
    Word("Z");
    Word("42");
    Inline(SYC_VOX, 0); // to Kate, British
    Word("Z");
    Word("42");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "Z[z * ii] 42[f * oo r . t ii | t * uu] 10=0 Z[z * e d] 42[f * oo . t ii | t * uu] 127=2");
}

// The lexicon does list "dog", so the empty brackets come from the voice's language and not from a
// failed lookup.
TEST_F(ExscRun, OtherLanguagePassesUnchanged) {
    Scripted().voiceFlags[0] = 0;
    Scripted().voiceFlags[2] = 1; // Ana, Brazilian
    Word("dog");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "dog[] 127=2");
}

TEST_F(ExscRun, UntranscribableAndOverlongWordsStayBare) {
    Word("%%");          // named: fine
    std::string longWord = "dog";
    // 81 parts of 10 characters make about 810, well past the limit. The apostrophe queued
    // afterwards shows that later words are still transcribed.
    for (int i = 0; i < 80; ++i)
        longWord += "-dog"; // 81 parts of 10 characters: past 767
    Word(longWord);
    Word("'");
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    EXPECT_TRUE(out.starts_with("%%[p @ . s * e n t | p @ . s * e n t] ")) << out;
    EXPECT_TRUE(out.ends_with(longWord + "[] '[@ . p * o s . t r @ . f ii] 127=2"));
    EXPECT_NE(Trace().find("maximum transciption length exceeded for"), std::string::npos) << Trace();
}

// A word that yields nothing does not fail the run: the result is still 0 and only the trace
// tells.
TEST_F(ExscRun, WordWithoutResultIsReported) {
    Word("-");
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "-[] 127=2");
    EXPECT_NE(Trace().find("failed to transcribe \"-\""), std::string::npos) << Trace();
}

TEST_F(ExscRun, InitFailsOnMissingOrMalformedFiles) {
    const struct {
        const char* what;
        // Kept as a function so that the damage happens inside the loop, after the files have been
        // written afresh.
        std::function<void()> damage;
        std::vector<const char*> messages;
    } cases[] = {
        {"lexicon", [&] { Resources("Syc.English.Transcriber.Lexicon_cmp : absent.all\n"); },
         {"cannot find \"absent.all\" (transcription lexicon)"}},
        {"rules", [&] { std::filesystem::remove(dir_ / "trans_rules"); },
         {"cannot find \"trans_rules\" (transcription rules)"}},
        {"malformed rules",
         [&] {
             engrules::RulesSource src = RulesSourceOf(kSmallRules);
             src.textSizeExtra = 1;
             Rules(RulesText(src));
         },
         {"TRANSCRIBER/XSCRULES", "format error (underspecified)", "cannot load transcription rules from"}},
        {"totals", [&] { std::filesystem::remove(dir_ / "total.all"); },
         {"cannot get \"total.all\" for Main Lexicon."}},
    };
    for (const auto& c : cases) {
        // The framework has already set the fixture up once, so the loop tears down before it sets
        // up. Each case thus damages a complete set of files, and the last set is left to the
        // framework's own teardown.
        TearDown();
        SetUp();
        c.damage();
        Word("dog");
        EXPECT_NE(Run(), 0) << c.what;
        for (const char* m : c.messages)
            EXPECT_NE(Trace().find(m), std::string::npos) << c.what << ": " << m << "\n" << Trace();
    }
}

} // namespace
