// The document pre-processing task in real channels of the task run:
// null (plain input), predoc, ini, null (plain output).
#include "FrontChannel.h"

#include "Predoc.h"

namespace {

const std::string kS = "SYC_PTM_SEPR { }", kFin = "SYC_FIN STREAM";
std::string W(const std::string& w) {
    return "SYC_PTM_WORD {" + w + "}";
}

// What predoc puts at its init, ahead of everything: SYC_DIACR and SYC_ALPHA.
std::vector<std::string> Body(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("SYC_DIACR", 0) != 0 && l.rfind("SYC_ALPHA", 0) != 0) out.push_back(l);
    return out;
}

struct PredocCase {
    const char* label;
    std::string input;
    std::vector<std::string> expected; // without the SYC_DIACR and SYC_ALPHA items
};

class PredocIni : public FrontChannel, public ::testing::WithParamInterface<PredocCase> {};

TEST_P(PredocIni, GivesWordsAndControlItems) {
    auto lines = Compact(Run({"predoc", "ini"}, GetParam().input));
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(Body(lines), GetParam().expected) << trace_;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PredocIni,
    ::testing::Values(
        PredocCase{"PauseBetweenTwoWords",
                   front_test::ReadAll(std::string(VANTOR_TEST_DATA) + "/pause.txt"),
                   {W("a"), "SYC_SIL 2000 ms", kS, W("b."), kS, kFin}},
        PredocCase{"SpeedAndSwitch",
                   "\\speed{100}go \\S++ x.\n",
                   {"SYC_PARAM MOD_DUREE # -50", W("go"), kS,
                    "SYC_SWITCH_TXT Switch SAPI d'\xE9pellation = 4", kS, W("x."), kS, kFin}},
        PredocCase{
            "MalformedSequenceStaysText", "\\gain 5.\n", {W("\\gain"), kS, W("5."), kS, kFin}},
        PredocCase{"RefusedRawItemIsDropped",
                   "a \\raw{127, 0, 02} b.\n",
                   {W("a"), kS, kS, W("b."), kS, kFin}},
        PredocCase{"CommentDisappears", "a\\{not spoken} b.\n", {W("a"), kS, W("b."), kS, kFin}},
        PredocCase{"ParagraphThenChapter",
                   "One.\n\n\nTwo.\n\n\n\n",
                   {W("One."), kS, "SYC_SGM PRG # 1", "SYC_SGM CHP # 1", W("Two."), kS,
                    "SYC_SGM PRG # 2", "SYC_SGM CHP # 2", kFin}},
        PredocCase{"LeadingEmptyLinesGiveNothing", "\n\nHi.\n", {W("Hi."), kS, kFin}},
        PredocCase{"SpelledPassagesAreNumbered",
                   "\\rspl<{}a \\rspl>{} \\rspl<{}b \\rspl>{}.\n",
                   {"SYC_SGM SPD # 1", W("a"), kS, "SYC_SGM SPF # 1", kS, "SYC_SGM SPD # 2", W("b"),
                    kS, "SYC_SGM SPF # 2", W("."), kS, kFin}},
        PredocCase{"DecimalPointEndsNoSentence",
                   "It is 3.5 m.\n",
                   {W("It"), kS, W("is"), kS, W("3.5"), kS, W("m."), kS, kFin}}),
    [](const ::testing::TestParamInfo<PredocCase>& i) { return std::string(i.param.label); });

TEST_F(FrontChannel, LongSentenceOfABrazilianVoiceIsCutAfterTwoThousandCharacters) {
    std::string text;
    while (text.size() < 2100)
        text += "palavra ";
    text += "fim.\n";
    // Lines of the plain input hold at most 511 characters: one word per line.
    std::string input;
    for (size_t i = 0; i < text.size(); i += 8)
        input += text.substr(i, 8) + "\n";
    auto lines = Compact(Run({"predoc", "ini"}, input));
    ASSERT_EQ(runResult_, 0) << trace_;
    int periods = 0;
    for (auto& l : lines)
        periods += l == W(".");
    EXPECT_EQ(periods, 1);
    EXPECT_NE(trace_.find("PREDOC: phrase trop longue, decoupe de la phrase.\n"),
              std::string::npos);
}

TEST_F(FrontChannel, Windows1252TextKeepsItsLettersWhenItsCodePageIsNamed) {
    const std::string latin = front_test::ReadAll(Data("emissao1252.txt"));
    // Named by the client: the in-text code-page sequence before the text.
    auto named = Compact(Run({"predoc", "ini"}, "\\alpha{cp1252}\n" + latin));
    EXPECT_EQ(Body(named)[1], W("Emiss\xE3o")) << trace_; // after the separator of the first line
    // Named by an item from upstream.
    auto item = Compact(Run({"predoc", "ini"}, "SYC_ALPHA iso\n" + latin));
    EXPECT_EQ(Body(item)[0], W("Emiss\xE3o"));
    // Announced as DOS text (as the text input task does at start), it is converted.
    auto dos = Compact(Run({"predoc", "ini"}, "SYC_ALPHA dos\n" + latin));
    EXPECT_EQ(Body(dos)[0], W("Emisso"));
}

TEST_F(FrontChannel, OptionPStripsDiacritics) {
    front_test::RunOptions o;
    o.moduleArgs = {"/p"};
    auto lines = Compact(Run({"predoc", "ini"}, "caf\xE9.\n", o));
    ASSERT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(lines[0], "SYC_DIACR Texte sans accents");
    EXPECT_EQ(Body(lines), (std::vector<std::string>{W("cafe."), kS, kFin}));
}

TEST_F(FrontChannel, ProsoPhonesAndPhoneWordsBecomeItems) {
    auto lines =
        Compact(Run({"predoc", "ini"}, "\\proso{sil 120 aa\" 100 0 [80 110 0]}\\phone{aa\"}\n"));
    ASSERT_EQ(runResult_, 0) << trace_;
    auto body = Body(lines);
    ASSERT_GE(body.size(), 3u) << trace_;
    EXPECT_EQ(body[0], "SYC_SIL 120 ms");
    EXPECT_EQ(body[1].rfind("SYC_PHO", 0), 0u) << body[1] << trace_;
    EXPECT_EQ(body[2].rfind("SYC_EXCEPT {ortho[a]", 0), 0u) << body[2];
}

TEST(PredocStrip, TableOfTheAccentedLetters) {
    EXPECT_EQ(PredocStripChar(0xE9), 'e');
    EXPECT_EQ(PredocStripChar(0xC7), 'C');
    EXPECT_EQ(PredocStripChar(0xD1), 'n');
    EXPECT_EQ(PredocStripChar(0xDF), 'b');
    EXPECT_EQ(PredocStripChar(0x9F), 'Y');
    EXPECT_EQ(PredocStripChar(0xF7), '/');
    EXPECT_EQ(PredocStripChar(0x80), 0x80); // the euro sign and the degree sign stay
    EXPECT_EQ(PredocStripChar(0xB0), 0xB0);
    EXPECT_EQ(PredocStripChar(0xA4), 0);
    EXPECT_EQ(PredocStripChar('x'), 'x');
}

} // namespace

namespace {

class PredocWired : public WiredTask {};

TEST_F(PredocWired, BookmarkBecomesANotificationAtItsPlace) {
    Open(PredocRow(), "voix.dsc");
    Take(); // SYC_DIACR and SYC_ALPHA of the init
    Put(SYC_TXT, std::string("ab\x01\x05\x00\x00\x00"
                             "cd.\n",
                             11));
    PutInline(SYC_FIN, 2);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:ab", "124=5", "1:cd.\n", "127=2"})) << Trace();
}

TEST_F(PredocWired, ControlBytesAreDropped) {
    Open(PredocRow(), "voix.dsc");
    Take();
    Put(SYC_TXT, std::string("a\x03"
                             "b\x04\x05"
                             "c\x00"
                             "d.\n",
                             10));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:abcd.\n", "125=0"})) << Trace();
}

TEST_F(PredocWired, IncompleteSentenceWaitsForTheSegmentEnd) {
    Open(PredocRow(), "voix.dsc");
    Take();
    Put(SYC_TXT, "Hello world. How");
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:Hello world."}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1: How", "125=0"}));
}

// A word longer than its language's scanners read whole is cut into
// pieces they read (French: 25 letters); a control sequence keeps the
// word limit of 256.
TEST_F(PredocWired, OverlongWordIsCutWithAReport) {
    Open(PredocRow(), "voix_fr.dsc");
    Take();
    Put(SYC_TXT, std::string(60, 'm') + ".\n");
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:" + std::string(25, 'm') + " " +
                                                    std::string(25, 'm') + " " +
                                                    std::string(10, 'm') + ".\n",
                                                "125=0"}));
    const std::string t = Trace();
    EXPECT_NE(t.find("PREDOC: mot trop long, decoupe du mot.\n"), std::string::npos);
    EXPECT_NE(t.find("cut words longer than 25 characters into pieces"), std::string::npos);
    // So is the word that follows a sequence, as a client's text follows
    // the sequence that names its code page.
    Put(SYC_TXT, "\\alpha{cp1252}" + std::string(30, 'm') + ".\n");
    PutInline(SYC_FLUSH, 0);
    Exec();
    const std::vector<std::string> after = Take();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[after.size() - 2], "1:" + std::string(25, 'm') + " " + std::string(5, 'm') + ".\n");
}

// A run of figures longer than any language reads as one number is read
// in groups: threes, the last four as two pairs, a zero that leads a group
// alone; runs of 15 figures or fewer are left as they are.
TEST_F(PredocWired, LongRunsOfFiguresAreReadInGroups) {
    Open(PredocRow(), "voix_fr.dsc");
    Take();
    Put(SYC_TXT, "A 1234567890123456 B 123456789012345 C PL61109010140000071219812874.\n");
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "1:A 123, 456, 789, 0, 12, 34, 56 B 123456789012345 C PL611, 0, 90, "
                          "101, 400, 0, 0, 0, 712, 198, 128, 74.\n",
                          "125=0"}));
}

TEST_F(PredocWired, SpelledPassagesCountTheirBeginnings) {
    Open(PredocRow(), "voix.dsc");
    Take();
    PutInline(SYC_SGM, 24u << 16);
    PutInline(SYC_SGM, 25u << 16);
    PutInline(SYC_SGM, 24u << 16);
    Exec();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{std::to_string(100) + "=" + std::to_string((24u << 16) | 1),
                                        "100=" + std::to_string((25u << 16) | 1),
                                        "100=" + std::to_string((24u << 16) | 2)}));
}

} // namespace

namespace {

TEST_F(PredocWired, ParameterInterruptChangesTheBookmarkByte) {
    Open(PredocRow(), "voix.dsc");
    Take();
    uint8_t block[272] = {14, 0, 2};
    EXPECT_EQ(PredocInterrupt(&task_, SYC_INT_PARAM, block), 0);
    Put(SYC_TXT, std::string("x\x02\x09\x00\x00\x00y.\n", 9));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:x", "124=9", "1:y.\n", "125=0"}));
}

TEST_F(PredocWired, ResetEmptiesTheBufferAndAnnouncesTheVoice) {
    Open(PredocRow(), "voix.dsc");
    Take();
    Put(SYC_TXT, "never finished");
    Exec();
    EXPECT_TRUE(Take().empty());
    int voice = 1;
    EXPECT_EQ(PredocInterrupt(&task_, SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"3=1", "4=0"}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"125=0"}));
}

} // namespace
