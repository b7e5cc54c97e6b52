// The prosodic markers: group closes by label class, the sentence type
// from the closing punctuation word, the sentence end and a few word rules.
#include <vector>

#include "f2s_words.h"
#include "file2sp/Markers.h"

namespace {

using f2s_test::DataDir;
using f2s_test::Sentence;
using f2s_test::WordIn;

class Markers : public ::testing::Test {
  protected:
    void TearDown() override { f2s_test::Unload(); }
    void Load(const std::string& data) { ASSERT_EQ(f2s_test::LoadData(dir_, data), 1); }
    // One word per group, labels as given (the last group's label 0).
    static void Groups(Sentence& s, const std::vector<int>& labels) {
        s->breath_last = static_cast<int>(labels.size()) - 1;
        for (size_t g = 0; g < labels.size(); ++g)
            s->breath_groups[g] = {static_cast<uint8_t>(g), static_cast<uint8_t>(g), labels[g]};
    }
    DataDir dir_;
};

TEST_F(Markers, OneGroupIsClosedByAFullStopWithCodeZero) {
    Load("set 0 a\n");
    Sentence s({WordIn("bonjour", "a"), WordIn("..")});
    Groups(s, {0});
    s->breath_groups[0].last = 1;
    f2s::AssignProsodicMarkers(s.get());
    EXPECT_EQ(s->group_marks[0].mark, '.');
    EXPECT_EQ(s->group_marks[0].code, 0);
    EXPECT_EQ(s->group_marks[0].pause, 0);
    // ".." without a preceding "..": the plain sentence end, 90.
    EXPECT_EQ(s->markers[0].marker, 90);
}

// Four groups closed by rule 31 (label 32, of class C: Sets record 45).
TEST_F(Markers, RunOfFourGroupsLabelled32) {
    Load("set 45 \\x20\n");
    Sentence s({WordIn("a"), WordIn("b"), WordIn("c"), WordIn("d"), WordIn("e"), WordIn("..")});
    Groups(s, {32, 32, 32, 32, 0});
    s->breath_groups[4].last = 5;
    f2s::AssignProsodicMarkers(s.get());
    std::vector<int> codes, pauses;
    for (int g = 0; g < 4; ++g) {
        codes.push_back(s->group_marks[g].code);
        pauses.push_back(s->group_marks[g].pause);
        EXPECT_EQ(s->group_marks[g].mark, '+');
    }
    EXPECT_EQ(codes, (std::vector<int>{72, 73, 72, 71}));
    EXPECT_EQ(pauses, (std::vector<int>{5, 5, 5, 11}));
    // Each group's last word carries its close.
    EXPECT_EQ(s->markers[1].marker, 73);
    EXPECT_EQ(s->markers[1].pause, 5);
}

struct EndCase {
    const char* name;
    std::vector<std::string> words;
    std::string work_text;
    int flags0;
    int marker, pause;
};

class SentenceEnd : public Markers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SentenceEnd, MarkerOfTheLastWord) {
    const EndCase& t = GetParam();
    Load("set 0 a\n");
    std::vector<WordIn> words;
    for (const std::string& w : t.words)
        words.emplace_back(w, w.size() == 2 && w[0] == w[1] ? "" : "a");
    words[0].flags = t.flags0;
    Sentence s(words);
    Groups(s, {0});
    s->breath_groups[0].last = static_cast<uint8_t>(words.size() - 1);
    f2s::pset(s->work_text.p(), 256, t.work_text);
    f2s::AssignProsodicMarkers(s.get());
    // The word before the closing word, or the last word when there is none.
    const std::string& last = t.words.back();
    const int L = static_cast<int>(words.size()) - (last.size() == 2 && last[0] == last[1] ? 1 : 0);
    EXPECT_EQ(s->markers[L - 1].marker, t.marker);
    EXPECT_EQ(s->markers[L - 1].pause, t.pause);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentenceEnd,
    ::testing::Values(EndCase{"Plain", {"il", "dort", ".."}, "il dort .", 0, 90, 0},
                      EndCase{"Ellipsis", {"il", "dort", ".."}, "il dort ...", 0, 54, 0},
                      EndCase{"QuestionStart", {"il", "dort", "??"}, "il dort ?", 0x40, 19, 90},
                      EndCase{"ShortExclamationOfThreeMarks", {"oh", "!!"}, "oh !!!", 0, 56, 0},
                      EndCase{"ShortExclamation", {"oh", "!!"}, "oh !", 0, 53, 1},
                      EndCase{"Semicolon", {"il", "dort", ";;"}, "il dort ;", 0, 42, 0},
                      EndCase{"Colon", {"il", "dort", "::"}, "il dort :", 0, 69, 3},
                      // No closing word: the sentence ends on the last word.
                      EndCase{"NoClosingWord", {"il", "dort", "bien"}, "il dort bien", 0, 90, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Markers, DeterminerRunGetsOneMarkerOnItsLastWord) {
    Load("set 0 a\ncondset 629 30\n");
    Sentence s({WordIn("tous", "a", 30), WordIn("les", "a", 30), WordIn("chats", "a", 9), WordIn("..")});
    Groups(s, {0});
    s->breath_groups[0].last = 3;
    f2s::AssignProsodicMarkers(s.get());
    EXPECT_EQ(s->markers[0].marker, 0);
    EXPECT_EQ(s->markers[1].marker, 6);
    EXPECT_EQ(s->markers[2].marker, 90);
}

TEST_F(Markers, DeBeforeAVowelOfCategory109LosesItsVowel) {
    Load("set 0 a e o\ncondset 629 30\n");
    Sentence s({WordIn("de", "de", 30), WordIn("orange", "oranze", 109), WordIn("..")});
    Groups(s, {0});
    s->breath_groups[0].last = 2;
    f2s::AssignProsodicMarkers(s.get());
    EXPECT_EQ(s.Phonemes(0), "d");
    EXPECT_EQ(s->markers[0].marker, 0);
}

} // namespace
