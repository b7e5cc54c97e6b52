// The file2sp task: voice switches and their announcement, where sentence
// input cuts, and what the output sends for a sentence (the word groups as
// SYC_PRO items with their category and pause, the marks after them, the
// items held inside the sentence).
#include "f2s_task.h"

#include "file2sp/F2sTables.h"

namespace {

using f2s_test::F2sTask;

struct Pro {
    int category, pause;
    std::string bytes;
};

// The SYC_PRO items of an output as {category, pause, bytes}; other items
// as their kind (value in parentheses when inline).
std::vector<std::string> Show(const std::vector<sonaro_test::TaskOut>& out) {
    std::vector<std::string> s;
    for (const auto& o : out) {
        if (o.kind == SYC_PRO && o.data.size() >= 4) {
            const int cat = static_cast<int16_t>(o.data[0] | o.data[1] << 8);
            const int pause = static_cast<int16_t>(o.data[2] | o.data[3] << 8);
            s.push_back("PRO " + std::to_string(cat) + " " + std::to_string(pause) + " " +
                        std::string(o.data.begin() + 4, o.data.end()));
        } else if (o.data.empty()) {
            s.push_back(std::string(ItemKindNameOf(o.kind)) + "(" + std::to_string(o.value >> 16) + "," +
                        std::to_string(o.value & 0xFFFF) + ")");
        } else {
            s.push_back(ItemKindNameOf(o.kind));
        }
    }
    return s;
}

TEST_F(F2sTask, FrenchVoiceIsAnnouncedOnceWhenSwitchedTo) {
    Open({2, 1}); // Ana starts: passive
    PutInline(SYC_VOX, 0);
    PutInline(SYC_VOX, 0);
    Exec();
    const std::vector<std::string> expected = {"SYC_VOX(0,0)", "SYC_LANG(0,1)", "SYC_C_PRO(0,2)", "SYC_C_PHO(0,0)",
                                               "SYC_VOX(0,0)"};
    EXPECT_EQ(Show(TakeItems()), expected);
    EXPECT_EQ(Ctx()->french_active, 1);
}

TEST_F(F2sTask, PassiveTaskPassesTextUnchanged) {
    Open({2, 1});
    Text("Ola");
    Put(SYC_FRA_HLP, std::string(28, '\0'));
    Exec();
    const std::vector<std::string> got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "1:Ola");
    EXPECT_EQ(Ctx()->french_active, 0);
}

TEST_F(F2sTask, VoiceTheChannelDoesNotListMakesThePassive) {
    Open({1, 0});
    EXPECT_EQ(Ctx()->french_active, 1);
    PutInline(SYC_VOX, 1);
    Exec();
    EXPECT_EQ(Ctx()->french_active, 0);
    int voice = -1; // the default voice: Julie
    EXPECT_EQ(f2s::F2sInterrupt(&task_, SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(Ctx()->french_active, 1);
}

TEST_F(F2sTask, StartingFrenchAnnouncesAtOpen) {
    Open();
    const std::vector<std::string> expected = {"SYC_LANG(0,1)", "SYC_C_PRO(0,2)", "SYC_C_PHO(0,0)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

TEST_F(F2sTask, UnknownDialectFailsTheOpen) {
    ASSERT_EQ(f2s::F2sLoad(nullptr, 0, nullptr, nullptr), 1);
    sonaro_test::ReportCapture rep;
    std::string a0 = "file2sp", a1 = "/x", a2 = "zz";
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    const uint8_t flags[36] = {1};
    SykTask t;
    EXPECT_EQ(f2s::F2sOpen(&t, flags, 3, argv, nullptr), 0);
    EXPECT_NE(rep.text().find("-x zz: Valeur d'option inconnue"), std::string::npos);
    EXPECT_EQ(t.privateData, nullptr);
}

struct CutCase {
    const char* text;
    const char* sentence;
    int kind;
};

class F2sCut : public F2sTask, public ::testing::WithParamInterface<CutCase> {};

TEST_P(F2sCut, SentenceEndsWhereTheTextSays) {
    Open();
    TakeItems();
    Text(GetParam().text);
    PutInline(SYC_FLUSH, 3);
    f2s::F2sContext* c = Ctx();
    ASSERT_GT(f2s::ReadSentence(c), 0);
    EXPECT_EQ(f2s::pstr_text(c->sentence.p()), GetParam().sentence);
    EXPECT_EQ(c->cut_kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, F2sCut,
    ::testing::Values(CutCase{"Il vient, dit-il.", "Il vient,", 5}, CutCase{"Quoi?! Non.", "Quoi?!", 2},
                      CutCase{"Il part. Elle reste.", "Il part.", 10}, CutCase{"Il part; elle reste.", "Il part;", 4},
                      CutCase{"Voici M. Dupont.", "Voici M. Dupont.", 11},
                      CutCase{"un por-\ntrait.", "un portrait.", 11}));

TEST_F(F2sTask, TextWithoutPunctuationCutsAfter28Words) {
    Open();
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "mot ";
    Text(text);
    PutInline(SYC_FLUSH, 3);
    f2s::F2sContext* c = Ctx();
    ASSERT_GT(f2s::ReadSentence(c), 0);
    std::string expected;
    for (int i = 0; i < 28; ++i)
        expected += i ? " mot" : "mot";
    expected += ','; // a sentence that ends without punctuation gets a comma
    EXPECT_EQ(f2s::pstr_text(c->sentence.p()), expected);
    EXPECT_EQ(c->cut_kind, 14);
}

TEST_F(F2sTask, LongTextCutsBeforeARule12Word) {
    Open();
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "mot ";
    text += "mais ";
    for (int i = 0; i < 20; ++i)
        text += "mot ";
    Text(text);
    PutInline(SYC_FLUSH, 3);
    f2s::F2sContext* c = Ctx();
    ASSERT_GT(f2s::ReadSentence(c), 0);
    EXPECT_EQ(c->cut_kind, 13);
    EXPECT_EQ(f2s::pstr_text(c->sentence.p()), "mot mot mot mot mot mot mot mot mot mot ,");
}

// The word count reached at a leading '*' would cut before the first
// character; the sentence runs to the scan position instead, so the text
// is used up.
TEST_F(F2sTask, CountReachedAtALeadingStarStillCuts) {
    Open();
    std::string text = "*";
    for (int i = 0; i < 30; ++i)
        text += "mot ";
    Text(text);
    PutInline(SYC_FLUSH, 3);
    f2s::F2sContext* c = Ctx();
    ASSERT_GT(f2s::ReadSentence(c), 0);
    EXPECT_EQ(c->sentence.b[1], '*');
    EXPECT_LT(c->input_text.len(), static_cast<int>(text.size()) - 1);
}

// Long words fill the input before 28 words or a punctuation mark: the
// full text is cut rather than waiting for text that cannot come in.
TEST_F(F2sTask, FullInputWithoutACutIsCut) {
    Open();
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += std::string(30, 'a') + " ";
    Text(text);
    f2s::F2sContext* c = Ctx();
    ASSERT_GT(f2s::ReadSentence(c), 0);
    EXPECT_EQ(c->cut_kind, 14);
    EXPECT_LT(c->input_text.len(), 229);
}

TEST_F(F2sTask, OptionUKeepsTheLineEndHyphen) {
    Open({1, 2}, {"file2sp", "/u"});
    Text("un por-\ntrait.");
    PutInline(SYC_FLUSH, 3);
    ASSERT_GT(f2s::ReadSentence(Ctx()), 0);
    EXPECT_EQ(f2s::pstr_text(Ctx()->sentence.p()), "un por-\ntrait.");
}

TEST_F(F2sTask, LongPauseMarkerGivesCategoryZeroThenMark48) {
    Open();
    TakeItems();
    Text("bonjour.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 0 875 bonjour", "SYC_SGM(48,1)", "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

// Every word of these sentences is of condition 629 (a determiner run;
// 12 is the default category the analysis gives them): the markers leave
// all but the sentence's last word unmarked, so the output joins them.
class F2sTaskJoined : public F2sTask {
  protected:
    F2sTaskJoined() { extra_ = "condset 629 12\n"; }
};

TEST_F(F2sTaskJoined, FourUnmarkedWordsJoinAndTheFifthClosesWithCategory64) {
    Open();
    TakeItems();
    Text("un deux cinq sept neuf six.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 64 0 un/deux/cinq/sept/neuf", "PRO 0 875 six",
                                               "SYC_SGM(48,1)", "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

TEST_F(F2sTaskJoined, ItemInsideTheSentenceFollowsItsWord) {
    Open();
    TakeItems();
    Text("un deux ");
    PutInline(SYC_TAG, 7);
    Text("cinq.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 0 875 un/deux/cinq", "SYC_TAG(0,7)", "SYC_SGM(48,1)",
                                               "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

TEST_F(F2sTaskJoined, HeldBreakItemClosesTheGroup) {
    Open();
    TakeItems();
    Text("un ");
    PutInline(SYC_SGM, (10u << 16) | 1u);
    Text("deux.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 64 0 un", "SYC_SGM(10,1)", "PRO 0 875 deux", "SYC_SGM(48,1)",
                                               "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

TEST_F(F2sTask, DebugParametersSwitchTheTraces) {
    Open();
    int16_t pair[2] = {5, 1};
    EXPECT_EQ(f2s::F2sInterrupt(&task_, SYC_INT_PARAM, pair), 1);
    EXPECT_EQ(Ctx()->trace_p, 1);
    int16_t off[2] = {4, 0};
    EXPECT_EQ(f2s::F2sInterrupt(&task_, SYC_INT_PARAM, off), 1);
    EXPECT_EQ(Ctx()->trace, 1); // trace_p keeps it on
    int16_t unknown[2] = {9, 1};
    EXPECT_EQ(f2s::F2sInterrupt(&task_, SYC_INT_PARAM, unknown), 0);
    EXPECT_EQ(unknown[0], 0);
}

TEST_F(F2sTask, NumberDialectOption) {
    Open({1, 2}, {"file2sp", "/x", "ch"});
    EXPECT_EQ(Ctx()->number_dialect, 2002);
}

} // namespace

namespace {

// An HLP record as fppf sends it: the word or the punctuation in the string area.
std::string Hlp(const std::string& word, const std::string& punct, const std::string& phone = "") {
    std::string rec(28, '\0');
    rec += '\0';
    auto field = [&rec](int off, const std::string& text) {
        if (text.empty()) return;
        const uint32_t at = static_cast<uint32_t>(rec.size() - 28);
        for (int i = 0; i < 4; ++i)
            rec[static_cast<size_t>(off + i)] = static_cast<char>((at >> (8 * i)) & 0xFF);
        rec += text;
        rec += '\0';
    };
    field(0, word);
    field(4, punct);
    field(16, phone);
    return rec;
}

TEST_F(F2sTask, HlpWordsMakeTheSentence) {
    Open();
    TakeItems();
    Put(SYC_FRA_HLP, Hlp("", " "));
    Exec();
    Put(SYC_FRA_HLP, Hlp("cinq", ""));
    Put(SYC_FRA_HLP, Hlp("six", ""));
    Put(SYC_FRA_HLP, Hlp("", "."));
    PutInline(SYC_NIP_F2S, 0);
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 0 875 cinq/six", "SYC_SGM(48,1)", "SYC_NIP_F2S(0,0)",
                                               "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

// An exception word inside a sentence: its phonetic form replaces the
// phonemes of the group after the word before it, with that group's
// category and pause.
TEST_F(F2sTaskJoined, PhoneticExceptionReplacesTheNextGroup) {
    Open();
    TakeItems();
    Put(SYC_FRA_HLP, Hlp("un", ""));
    Put(SYC_FRA_HLP, Hlp("York", "", "JRK"));
    Put(SYC_FRA_HLP, Hlp("", "."));
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> expected = {"PRO 64 0 un", "PRO 0 875 JRK", "SYC_SGM(48,1)", "SYC_FLUSH(0,3)"};
    EXPECT_EQ(Show(TakeItems()), expected);
}

TEST_F(F2sTaskJoined, OptionBSendsTheGroupsAsText) {
    Open({1, 2}, {"file2sp", "/b"});
    TakeItems();
    Text("un deux.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::vector<std::string> got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string("16:un deux : un/deux") + '\0');
}

TEST_F(F2sTask, TracesOfTheThreeOptions) {
    Open({1, 2}, {"file2sp", "/t", "/p", "/l"});
    TakeItems();
    sonaro_test::ReportCapture rep;
    SycSetTraceLevel(1);
    Text("un 21 chats.");
    PutInline(SYC_FLUSH, 3);
    Exec();
    const std::string t = rep.text();
    for (const char* piece : {"Lexique individuel: un", "Table des terminaisons: chats", "S final d\x82tach\x82",
                              " Transcrit: c > c", "R\x8Agles pour liaisons", "R\x8Agles pour e instable",
                              " g12 "})
        EXPECT_NE(t.find(piece), std::string::npos) << piece;
}


// A word whose lexicon form is empty says nothing and adds no segment to
// the phonetic sentence; the output passes over it, and the boundary it
// carries goes to the spoken word before it when that word leaves its
// group open or the silent word ends the sentence.
class F2sTaskSilentWord : public f2s_test::F2sTask {
  protected:
    F2sTaskSilentWord() { extra_ = "word zut - 10\n"; }
};

TEST_F(F2sTaskSilentWord, ItsBoundaryGoesToTheSpokenWordBefore) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // «un» closes by default (5, made 25 before a word of more than one
        // syllable); the sentence end sits on «deux»; the silent «..»'s own
        // default marker does not replace it
        {"un deux.", {"PRO 25 0 un", "PRO 0 875 deux", "SYC_SGM(48,1)", "SYC_FLUSH(0,3)"}},
        // the sentence end sits on the silent «zut»: «deux» takes it
        {"un deux zut.", {"PRO 5 0 un", "PRO 0 875 deux", "SYC_SGM(48,2)", "SYC_FLUSH(0,3)"}},
        // a silent first word takes no segment of the others
        {"zut un deux.", {"PRO 25 0 un", "PRO 0 875 deux", "SYC_SGM(48,3)", "SYC_FLUSH(0,3)"}},
    };
    Open();
    TakeItems();
    for (const Case& k : cases) {
        Text(k.text);
        PutInline(SYC_FLUSH, 3);
        Exec();
        EXPECT_EQ(Show(TakeItems()), k.expected) << k.text;
    }
}

} // namespace
