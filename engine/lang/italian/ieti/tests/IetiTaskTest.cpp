// The tagger task ieti wired between two rings: tags of punctuation,
// symbols, lexicon words and the suffix classes in their contexts; user
// exceptions; control items passing while no word waits; other voices; a
// full stock; the lexicon's global load and its failures.
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "ItaWiredTask.h"
#include "ItalianLexiconWriter.h"
#include "italian/Ieti.h"

using namespace ita_test;

namespace {

// Drives the tagger task through its rings and compares what comes out with short text lines. A
// test writes a lexicon, opens the task for an Italian or another voice, puts items in, runs the
// task and takes the results. Words stay in the stock until a sentence mark, a flush or a full
// stock sends them on, so most expectations depend on which item closes the stretch. In the
// expected lines [20] is SYC_PRO, [100] the sentence mark and [125] the flush.
const char kLexicon[] = "la = RD/PP\n"
                        "il = RD\n"
                        "di = EP\n"
                        "a causa di = FR\n"
                        "e = FC\n"
                        "uno = FS\n";

class Ieti : public ItaWired {
  protected:
    // The description uses "word = tags" lines, which ItalianLexiconText turns into the load
    // format. The file and the resource naming it must exist before Open. With italian false the
    // same lexicon is set up for another voice.
    void OpenWith(const std::string& description, bool italian = true) {
        std::string text, error;
        ASSERT_TRUE(tools::ItalianLexiconText(description, &text, &error)) << error;
        Write("fw.dat", text);
        Resources("Syc.Italiano.Etichetta.Lessico : fw.dat\n");
        Open(ita::IetiRow(), italian);
    }
    // Feeds the words ("," "." and other marks as punctuation), a sentence
    // mark, and gives "text/tag" per HLP item, [kind] per other item.
    std::string Tagged(const std::vector<std::string>& words) {
        for (const std::string& w : words) {
            // Only the first character decides, so "!!" and "|x" go in as punctuation, while "#"
            // and "@" go in as words and reach the symbol rules. The empty test keeps w[0] from
            // being looked up for an empty word.
            const bool punct =
                !w.empty() && std::string(",.;:!?-()\"'`|").find(w[0]) != std::string::npos;
            Put(SYC_ITA_HLP, punct ? Punct(w) : Word(w));
        }
        PutInline(SYC_SGM, kSentenceMark);
        Run();
        return Line(TakeItems());
    }
    static std::string Line(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == SYC_ITA_HLP) {
                const std::string w = Field(o, kWord);
                // An item without a word shows its punctuation text instead, and a missing tag
                // leaves nothing after the slash, as in "|/".
                s += (w.empty() ? Field(o, kPunct) : w) + "/" + Field(o, kTag);
            } else {
                s += "[" + std::to_string(o.kind) + "]";
            }
        }
        return s;
    }
};

struct TagCase {
    std::vector<std::string> words;
    const char* tagged;
};

class IetiTags : public Ieti, public ::testing::WithParamInterface<TagCase> {};

TEST_P(IetiTags, StretchIsTagged) {
    OpenWith(kLexicon);
    EXPECT_EQ(Tagged(GetParam().words), GetParam().tagged) << Trace();
}

// Each case opens a fresh task, so the flags start clear and the first word sets the context for
// the second. "la" has D as second letter of "RD/PP", which sets a, and "piano" becomes CN. "di"
// has P in "EP", which clears a, and "piano" stays CW. "casa" ends in none of the listed letters,
// so "vicino" after it is CW.
INSTANTIATE_TEST_SUITE_P(
    Rules, IetiTags,
    ::testing::Values(
        // Lexicon tags; second letter A, D or S sets the noun context.
        TagCase{{"la", "piano"}, "la/RD/PP piano/CN [100]"},
        TagCase{{"uno", "piano"}, "uno/FS piano/CN [100]"},
        TagCase{{"di", "piano"}, "di/EP piano/CW [100]"},
        // C or P as second letter (or FR) sets the verb context for -ino.
        TagCase{{"e", "cammino"}, "e/FC cammino/CV [100]"},
        TagCase{{"a causa di", "vicino"}, "a causa di/FR vicino/CV [100]"},
        TagCase{{"casa", "vicino"}, "casa/CW vicino/CW [100]"},
        TagCase{{"grande", "vicino"}, "grande/CW vicino/CV [100]"},
        // After an unknown word in -o: -ano -ero give CN, -ono CW.
        TagCase{{"libro", "piano"}, "libro/CW piano/CN [100]"},
        TagCase{{"libro", "nero"}, "libro/CW nero/CN [100]"},
        TagCase{{"libro", "sono"}, "libro/CW sono/CW [100]"},
        TagCase{{"il", "sono"}, "il/RD sono/CN [100]"}, TagCase{{"piano"}, "piano/CW [100]"},
        // Punctuation and symbols.
        TagCase{{"?"}, "?/? [100]"}, TagCase{{"-"}, "-/: [100]"}, TagCase{{"!!"}, "!!/. [100]"},
        TagCase{{"..."}, ".../: [100]"}, TagCase{{"\""}, "\"/\" [100]"},
        TagCase{{"'"}, "'/'' [100]"}, TagCase{{"("}, "(/( [100]"},
        TagCase{{"\" ,"}, "\" ,/: [100]"}, TagCase{{"|"}, "|/ [100]"}, TagCase{{"#"}, "#/## [100]"},
        TagCase{{"@", "%", "&", "*", "=", "$"}, "@/@% %/@% &/&& */** =/== $/$$ [100]"}));

// "|" is in neither character set, so punct_tag gives null for "|x". The text then goes through
// the suffix rules, which yield CW, and the trace reports the change of treatment.
TEST_F(Ieti, LongMarkOutsideTheTableIsTaggedAsAWord) {
    OpenWith(kLexicon);
    EXPECT_EQ(Tagged({"|x"}), "|x/CW [100]");
    EXPECT_NE(Trace().find("\"|x\" punctuation treated as a word by tagger\n"), std::string::npos);
}

TEST_F(Ieti, GarbageAndTaggedCellsKeepTheirTags) {
    OpenWith(kLexicon);
    // A cell whose comment is _GARBAGE_ comes out as SYM. The next word already carries NOM, which
    // must survive, since the suffix rules alone would give "casa" CW.
    Put(SYC_ITA_HLP, HlpPayload({{kWord, "%%&"}, {kComment, "_GARBAGE_"}}));
    Put(SYC_ITA_HLP, Word("casa", "NOM"));
    PutInline(SYC_FLUSH, 0);
    Run();
    EXPECT_EQ(Line(TakeItems()), "%%&/SYM casa/NOM [125]");
}

TEST_F(Ieti, ExceptionSetsTheWordBeforeItAndGoesNoFurther) {
    OpenWith(kLexicon);
    Put(SYC_ITA_HLP, Word("Casa"));
    // The exception follows its word in the ring and applies only if it names that word. Here it
    // supplies both the tag and the transcription.
    SycItem e = ExceptMake(&up_, "NOM", "'kaza", "", "Casa", "");
    SycPut(&up_, &e);
    Put(SYC_ITA_HLP, Word("rosa"));
    SycItem other = ExceptMake(&up_, "ADJ", "r'Oza", "", "bella", "");
    SycPut(&up_, &other); // names another word: nothing changes
    PutInline(SYC_FLUSH, 0);
    Run();
    auto out = TakeItems();
    // Two words and the flush: both exceptions were consumed, including the one that matched
    // nothing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Field(out[0], kTag), "NOM");
    EXPECT_EQ(Field(out[0], kXsc), "'kaza");
    EXPECT_EQ(Field(out[1], kTag), "CW");
    EXPECT_EQ(Field(out[1], kXsc), "");
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

TEST_F(Ieti, ControlItemsPassAtOnceWhileNoWordWaits) {
    OpenWith(kLexicon);
    PutInline(SYC_PRO, 3);
    Put(SYC_ITA_HLP, Word("casa"));
    // This item arrives behind a waiting word, so it must wait too, or it would overtake "casa".
    // The first run therefore gives only the earlier SYC_PRO.
    PutInline(SYC_PRO, 4);
    Run();
    EXPECT_EQ(Line(TakeItems()), "[20]");
    PutInline(SYC_SGM, 24u << 16); // a low mark waits with the words
    PutInline(SYC_FLUSH, 0);
    Run();
    EXPECT_EQ(Line(TakeItems()), "casa/CW [20] [100] [125]");
}

TEST_F(Ieti, OtherVoicePassesEverythingUntagged) {
    OpenWith(kLexicon, false);
    Put(SYC_ITA_HLP, Word("la"));
    // For an Italian voice this exception would be consumed; here it must come out as an item of
    // its own, after the word it names.
    SycItem e = ExceptMake(&up_, "NOM", "'la", "", "la", "");
    SycPut(&up_, &e);
    PutInline(SYC_FLUSH, 0);
    Run();
    auto out = TakeItems();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Field(out[0], kWord), "la");
    EXPECT_EQ(Field(out[0], kTag), "");
    EXPECT_EQ(out[1].kind, SYC_EXCEPT);
}

TEST_F(Ieti, FullStockIsForcedOutTaggedInPortions) {
    OpenWith(kLexicon);
    // No mark or flush follows the words, so only the full stock can force output. Of the 520
    // words 500 come out, and the last 20 are not sent in this run.
    for (int i = 0; i < 520; ++i)
        Put(SYC_ITA_HLP, Word("casa"));
    Run();
    auto out = TakeItems();
    EXPECT_NE(Trace().find("too many items stocked, forcing processing\n"), std::string::npos);
    ASSERT_EQ(out.size(), 500u);
    for (const auto& o : out)
        EXPECT_EQ(Field(o, kTag), "CW");
}

TEST_F(Ieti, InterruptDropsTheStock) {
    OpenWith(kLexicon);
    Put(SYC_ITA_HLP, Word("casa"));
    PutInline(SYC_PRO, 1);
    Run();
    int voice = 1;
    // The reset both switches the voice and empties the stock. A single item afterwards shows that
    // the first "casa" and the SYC_PRO behind it are gone.
    EXPECT_EQ(ita::IetiIntr(&task_, SYC_INT_RESET, &voice), 1);
    Put(SYC_ITA_HLP, Word("casa")); // Ana is not Italian: held and passed
    Run();
    auto out = TakeItems();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(Field(out[0], kTag), "");
}

TEST_F(Ieti, MissingLexiconFailsTheGlobalInit) {
    Resources("Syc.Italiano.Etichetta.Lessico : absent.dat\n");
    // The global hook is called directly, without opening a task; 0 means failure, and the trace
    // must name the file.
    EXPECT_EQ(ita::IetiGlobalInit(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_NE(Trace().find("impossible de trouver l'userdic absent.dat\n"), std::string::npos);
}

TEST_F(Ieti, EmptyLexiconFailsTheGlobalInit) {
    // Written raw, without ItalianLexiconText, to get a file that exists but holds only a comment.
    // Two messages are expected: one about the missing entries and one naming the file that failed
    // to load.
    Write("fw.dat", "// nothing\n");
    Resources("Syc.Italiano.Etichetta.Lessico : fw.dat\n");
    EXPECT_EQ(ita::IetiGlobalInit(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_NE(Trace().find("aucune entree dans le fichier"), std::string::npos);
    EXPECT_NE(Trace().find("TAGGER : Erreur SycLoadStad pour le fichier fw.dat\n"),
              std::string::npos);
}

} // namespace
