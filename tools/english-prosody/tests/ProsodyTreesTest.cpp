// The accent and boundary stage's fitted trees: their sections in the trees
// file (read, refused, kept through the block, put in use), the fitter's
// set and threshold tests, the engine's trace read back, the teacher's
// decisions matched to the engine's words, and the shipped trees against
// the teacher on held-out sentences (the build's own output).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClassTreeFitter.h"
#include "EngineTrace.h"
#include "PitchTreeFit.h"
#include "ProsodyTreeFit.h"
#include "ShippedTreesData.h"
#include "TeacherDump.h"
#include "epro/TrainedTrees.h"

namespace enprosody {
namespace {

constexpr const char* kPitch = "f0 1 0\n-1 0 0 0 190 200 210 200 180\n";

// Break after a word followed directly by punctuation, or when the next
// word is a conjunction or preposition and four syllables have passed.
constexpr const char* kBreak = "break 7\n"
                               "above words_to_punctuation 0 0.5 1 2\n"
                               "leaf 1\n"
                               "set tag 1 3 6 12 21\n"
                               "above word_syllables_since_boundary 0 3.5 4 5\n"
                               "leaf 2\n"
                               "leaf 1\n"
                               "leaf 2\n";

eng::ProsodyFeatures features(int32_t toPunctuation, int32_t nextTag, int32_t syllables) {
    eng::ProsodyFeatures f;
    f.tag.fill(eng::OUTSIDE);
    f.tag[8] = nextTag;
    f.wordsToPunctuation = toPunctuation;
    f.wordSyllablesSinceBoundary = syllables;
    return f;
}

TEST(ProsodyTreesFile, ATableIsReadAndPutInUse) {
    eng::TrainedTrees t;
    std::string error;
    ASSERT_TRUE(eng::parse_trained_trees(std::string(kPitch) + kBreak, t, error)) << error;
    ASSERT_EQ(t.tables[eng::PT_BREAK].nodes.size(), 7u);
    EXPECT_TRUE(t.tables[eng::PT_BOUNDARY].nodes.empty());
    std::vector<eng::TreeNode> storage;
    const eng::ProsodyTree view = eng::table_view(t.tables[eng::PT_BREAK], eng::PT_BREAK, storage);
    eng::use_prosody_tree(eng::PT_BREAK, &view);
    const struct {
        int32_t toPunctuation, next, syllables;
        int want;
    } cases[] = {{0, 17, 1, 1}, {2, 12, 5, 1}, {2, 21, 2, 2}, {2, 17, 9, 2}, {eng::NO_PUNCTUATION_AHEAD, 21, 4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(eng::break_tree(features(c.toPunctuation, c.next, c.syllables)), c.want)
            << c.toPunctuation << " " << c.next << " " << c.syllables;
    eng::use_prosody_tree(eng::PT_BREAK, nullptr);
    // The compiled-in table is back: a head-0 word before a noun breaks
    // only at punctuation.
    EXPECT_EQ(eng::break_tree(features(2, 12, 5)), 2);
}

TEST(ProsodyTreesFile, DamagedTablesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"break 2\nset tag 1 0 1 12\nleaf 1\n", "out of range"},          // a branch back to itself
        {"break 2\nset tag 1 1 2 12\nleaf 1\n", "out of range"},          // past the table
        {"break 3\nset colour 1 1 2 12\nleaf 1\nleaf 2\n", "unknown feature"},
        {"break 3\nset stress -7 1 2 2\nleaf 1\nleaf 2\n", "out of range"}, // the syllable window starts at -6
        {"break 3\nabove words_to_punctuation 1 0.5 1 2\nleaf 1\nleaf 2\n", "out of range"}, // a scalar
        {"break 3\nset tag 1 1 2\nleaf 1\nleaf 2\n", "needs its feature"},
        {"boundary 1\nleaf 3\n", "out of range"},                          // H-L% is no boundary tree result
        {"accent_type 1\nleaf 5\n", "out of range"},
        {"break 2\nset tag 1 1\n", "needs its feature"},
        {"break 3\nset tag 1 1 2 12\nleaf 1\n", "cut short"},
        {"break 1\nleaf 1\nbreak 1\nleaf 2\n", "given twice"},
        {"break 1\nroot 1\n", "unknown node kind"},
        {"break 0\n", "bad table section head"},
    };
    for (const auto& [table, why] : cases) {
        eng::TrainedTrees t;
        std::string error;
        EXPECT_FALSE(eng::parse_trained_trees(std::string(kPitch) + table, t, error)) << table;
        EXPECT_NE(error.find(why), std::string::npos) << table << " -> " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

TEST(ProsodyTreesFile, TheBlockAndTheWrittenFileKeepTheTables) {
    eng::TrainedTrees t, back, again;
    std::string error;
    const std::string text = std::string(kPitch) + kBreak + "accent 3\nset stress 0 1 2 2 3\nleaf 1\nleaf 2\n";
    ASSERT_TRUE(eng::parse_trained_trees(text, t, error)) << error;
    const auto block = eng::encode_trained_trees(t);
    ASSERT_TRUE(eng::decode_trained_trees(block.data(), block.size(), back));
    EXPECT_EQ(eng::encode_trained_trees(back), block);
    EXPECT_EQ(back.tables[eng::PT_ACCENT].values, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(back.tables[eng::PT_BREAK].values, (std::vector<int32_t>{12, 21}));
    for (size_t cut : {block.size() - 1, block.size() - 40})
        EXPECT_FALSE(eng::decode_trained_trees(block.data(), cut, back)) << cut;
    std::ostringstream out;
    write_trees_file(t, {"head"}, out);
    ASSERT_TRUE(eng::parse_trained_trees(out.str(), again, error)) << error << "\n" << out.str();
    EXPECT_EQ(eng::encode_trained_trees(again), block);
}

// Rows whose class is set by the next word's class (12 or 21 against the
// rest) when more than three syllables have passed; a third question is noise.
ClassExamples examples() {
    ClassExamples e;
    e.questions = {{eng::TF_WORD_SYLLABLES, 0, false},
                   {eng::TF_TAG, 1, true},
                   {eng::TF_WORD_SYLLABLES_SINCE_BOUNDARY, 0, false}};
    const int32_t tags[] = {12, 17, 21, 25, 9};
    for (int i = 0; i < 500; ++i) {
        eng::ProsodyFeatures f;
        f.wordSyllables = i % 3;
        f.tag[8] = tags[i % 5];
        f.wordSyllablesSinceBoundary = (i / 5) % 8;
        const bool joint = f.tag[8] == 12 || f.tag[8] == 21;
        e.add(f, joint && f.wordSyllablesSinceBoundary > 3 ? 1 : 2);
    }
    return e;
}

TEST(ClassTreeFitter, FindsTheSetAndTheThresholdThatDecide) {
    const ClassExamples e = examples();
    const eng::TableTree t = fit_class_tree(e, 5, 10);
    // Three tests at most are needed; sibling leaves of one class are joined.
    ASSERT_EQ(t.nodes.size(), 5u);
    bool set = false, threshold = false;
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const eng::TreeNode& n = t.nodes[i];
        if (n.kind == eng::TN_SET) {
            set = true;
            EXPECT_EQ(n.feature, eng::TF_TAG);
            EXPECT_EQ(n.offset, 1);
            const std::vector<int32_t> in(t.values.begin() + t.setFirst[i],
                                          t.values.begin() + t.setFirst[i] + t.setCount[i]);
            EXPECT_TRUE(in == (std::vector<int32_t>{12, 21}) || in == (std::vector<int32_t>{9, 17, 25})) << in.size();
        } else if (n.kind == eng::TN_THRESHOLD) {
            threshold = true;
            EXPECT_EQ(n.feature, eng::TF_WORD_SYLLABLES_SINCE_BOUNDARY);
            EXPECT_DOUBLE_EQ(n.threshold, 3.5);
        }
    }
    EXPECT_TRUE(set && threshold);
    for (size_t r = 0; r < e.rows(); ++r)
        ASSERT_EQ(classify(t, e, r), e.y[r]) << r;
    EXPECT_EQ(majority_class(e), 2);
    // Too few rows for a leaf: the root alone, the majority.
    const eng::TableTree root = fit_class_tree(e, 400, 10);
    ASSERT_EQ(root.nodes.size(), 1u);
    EXPECT_EQ(root.nodes[0].leaf[0], 2);
}

constexpr const char* kTrace =
    "sonaro-run      epro:syn[0][8] <something else>\n"
    ">>>english/prosody/src/ToBITrace.cpp<<<\n"
    "We -1 bi(0,2) si(2) PRP(20) head(0) (s:16) pform(3) w ii (l:0.000) (s:0.000) lex_stress(3) \n"
    "met 0 bi(2,0) si(3) VBD(25) head(2) (s:21) pform(5) m e t (l:0.100) (s:0.200) lex_stress(3) H* 1 L-H% 6 \n"
    "punc(I,I, 2, 0)\n"
    "today 0 bi(3,0) si(4) NN(17) head(1) (s:23) pform(-) t @ (s:0.000) lex_stress(0) d ei (l:0.000) "
    "(s:0.000) lex_stress(3) L-L% 4 \n"
    "punc(I.I, 1, 2)\n"
    "Another report\n"
    ">>>english/prosody/src/ToBITrace.cpp<<<\n"
    "Broken -1 bi(0 si(2)\n"
    ">>>english/prosody/src/ToBITrace.cpp<<<\n"
    "Yes -1 bi(1,0) si(1) UH(15) head(0) (s:20) pform(6) y e s (l:0.000) (s:0.000) lex_stress(3) L-L% 4 \n";

TEST(EngineTrace, TheWordsPhrasingAndSyllablesAreReadBack) {
    std::istringstream in(kTrace);
    size_t bad = 0;
    const auto s = read_engine_trace(in, bad);
    EXPECT_EQ(bad, 1u);
    ASSERT_EQ(s.size(), 2u);
    const eng::Sentence& a = s[0];
    ASSERT_EQ(a.words.size(), 3u);
    ASSERT_EQ(a.punctuation.size(), 2u);
    ASSERT_EQ(a.wordOrder.size(), 5u);
    EXPECT_TRUE(a.wordOrder[2].punct);
    EXPECT_EQ(a.punctuation[0].text, ",");
    EXPECT_EQ(a.punctuation[0].tag, 2);
    EXPECT_EQ(a.punctuation[1].eos, "yes");
    const eng::Word& met = a.words[1];
    EXPECT_EQ(met.text, "met");
    EXPECT_EQ(met.tag, 25);
    EXPECT_EQ(met.tagText, "VBD");
    EXPECT_EQ(met.breakIndex, 2);
    EXPECT_EQ(met.breakType, 0);
    EXPECT_EQ(met.syntaxIndex, 3);
    EXPECT_EQ(met.head, 2);
    ASSERT_GE(met.syntax, 1);
    EXPECT_EQ(a.syntax[static_cast<size_t>(met.syntax)].form, 5);
    EXPECT_EQ(a.words[2].syntax, -1);
    ASSERT_EQ(a.words[2].syllables.size(), 2u);
    EXPECT_EQ(a.syllables[static_cast<size_t>(a.words[2].syllables[1])].lexStress, 3);
    // The syllable's phonemes, not the trees' accents and tones.
    const eng::Syllable& m = a.syllables[static_cast<size_t>(met.syllables[0])];
    ASSERT_EQ(m.phonemes.size(), 3u);
    EXPECT_EQ(a.phonemes[static_cast<size_t>(m.phonemes[2])].label, "t");
    EXPECT_EQ(a.syllables.size(), 4u);
    EXPECT_EQ(s[1].words[0].text, "Yes");
    EXPECT_EQ(letters_of("Don't-stop 9!"), "dontstop9");
}

// Festival's reading of "We met, today." with its break after "met".
constexpr const char* kTeacher = "S We met, today.\n"
                                 "W w1 NB prp we\n"
                                 "W w2 B vbd met\n"
                                 "W w3 BB nn today\n"
                                 "Y s1 w1 1 NONE NONE\n"
                                 "Y s2 w2 1 L+H* L-H%\n"
                                 "Y s3 w3 0 NONE NONE\n"
                                 "Y s4 w3 1 H* L-L%\n"
                                 "P pau 0.1 0 0\n"
                                 "E\n";

TEST(ProsodyTreeFit, FestivalsDecisionsBecomeExamplesOnTheEnginesWords) {
    std::istringstream t(kTeacher), e(kTrace);
    size_t bad = 0;
    const auto utts = read_teacher_dump(t, bad);
    ASSERT_EQ(utts.size(), 1u);
    auto engine = read_engine_trace(e, bad);
    engine.resize(1);
    const TreeExamples ex = tree_examples(engine, utts);
    EXPECT_EQ(ex.matched, 1u);
    const auto& rows = held_out_sentence(utts[0].text) ? ex.held : ex.train;
    // Break decisions: "We" only ("met" is before a comma, "today" last).
    ASSERT_EQ(rows[eng::PT_BREAK].y, std::vector<int>{2});
    // Tones at the comma and at the end.
    EXPECT_EQ(rows[eng::PT_BOUNDARY].y, (std::vector<int>{6, 4}));
    // Four syllables, two accented: L+H* and H*.
    EXPECT_EQ(rows[eng::PT_ACCENT].y, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(rows[eng::PT_ACCENT_TYPE].y, (std::vector<int>{3, 1}));
    // The teacher's history is the one the features carry: after the
    // comma's L-H%, the end's boundary decision sees it.
    const ClassExamples& b = rows[eng::PT_BOUNDARY];
    size_t previous = 0;
    while (b.questions[previous].feature != eng::TF_PREVIOUS_BOUNDARY)
        ++previous;
    EXPECT_EQ(b.x[b.questions.size() + previous], 6);
    EXPECT_EQ(boundary_class("H-H%"), 6);
    EXPECT_EQ(boundary_class("H-L%"), 1);
    EXPECT_EQ(boundary_class("NONE"), 0);
    EXPECT_EQ(accent_type_class("L*+H"), 2);
    EXPECT_EQ(accent_type_class("!H*"), 1);
}

// The shipped trees against the teacher on the sentences they were not
// fitted on: each takes more of festival's decisions than its majority
// class does.
TEST(ShippedTrees, TheFittedTablesBeatTheMajorityOnHeldOutSentences) {
    const auto shipped = read_shipped_trees();
    if (!shipped || !std::filesystem::exists(shipped->dir / "engine.txt"))
        GTEST_SKIP() << "the English prosody's trees are not made (festival not installed)";
    ASSERT_EQ(shipped->error, "");
    const eng::TrainedTrees& t = shipped->trees;
    std::ifstream c(shipped->dir / "engine.txt");
    size_t bad = 0;
    const auto engine = read_engine_trace(c, bad);
    const TreeExamples ex = tree_examples(engine, shipped->teacher);
    EXPECT_GE(ex.heldSentences, 300u);
    for (int k : kFittedTrees) {
        const eng::TableTree& tree = t.tables[static_cast<size_t>(k)];
        ASSERT_FALSE(tree.nodes.empty()) << k;
        const ClassExamples& held = ex.held[static_cast<size_t>(k)];
        const int majority = majority_class(ex.train[static_cast<size_t>(k)]);
        size_t right = 0, base = 0;
        for (size_t r = 0; r < held.rows(); ++r) {
            right += classify(tree, held, r) == held.y[r];
            base += held.y[r] == majority;
        }
        std::printf("%s: %zu held-out decisions, %.1f %% as festival (majority %.1f %%)\n",
                    eng::table_section_name(k), held.rows(), 100.0 * static_cast<double>(right) / held.rows(),
                    100.0 * static_cast<double>(base) / held.rows());
        EXPECT_GE(held.rows(), 300u) << k;
        EXPECT_GT(right, base) << k;
    }
}

} // namespace
} // namespace enprosody
