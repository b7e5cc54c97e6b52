// The label-pair file: what the check refuses, and a loaded file whose rows
// label constituents until it is forgotten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "enlp/Bracketing.h"
#include "enlp/LabelPairs.h"
#include "stad/SycStatic.h"

namespace {

TEST(LabelPairFile, DamagedRowsAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"# only a comment\n", "no rows"},
        {"DT NN\n", "a row needs"},
        {"DT NN (NP\n", "a row needs"},
        {"DT NN (NP 0.5 nil-(NP\n", "a row needs"},
        {"nil-(NP NN (NP 1\n", "bad child label"},       // a nil label only on the right
        {"(ZZ NN (NP 1\n", "bad child label"},           // no such label
        {"DT nil-(ZZ (NP 1\n", "bad child label"},
        {"ABCDEFGHIJKLMNOP NN (NP 1\n", "bad child label"}, // a tag of 16
        {"DT NN NP 1\n", "unknown label"},
        {"DT NN (NP 1.5\n", "bad weight"},
        {"DT NN (NP 0\n", "bad weight"},
        {"DT NN (NP nan\n", "bad weight"},
        {"DT NN (NP 0.5x\n", "bad weight"},
        {"DT NN (NP 0.5 (NP 0.5\n", "label twice"},
        {"DT NN (NP 1\nDT  NN (S 1\n", "line 2: pair named twice"},
    };
    for (const auto& [text, why] : cases) {
        size_t rows = 0, entries = 0;
        std::string error;
        EXPECT_FALSE(eng::check_label_pair_file(text, rows, entries, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
    }
    size_t rows = 0, entries = 0;
    std::string error;
    EXPECT_TRUE(eng::check_label_pair_file("# head\nDT NN (NP 0.9 nil-(NP 0.1\r\n\n(NP nil-(VP\t(S 1\n", rows,
                                           entries, error))
        << error;
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(entries, 3u);
}

class LabelPairFileLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        path_ = std::filesystem::temp_directory_path() / ("enlp_labels_" + std::to_string(::getpid()) + ".txt");
        for (tarch::cell*& c : cells_)
            c = tarch::cell_new();
    }
    void TearDown() override {
        for (tarch::cell* c : cells_)
            tarch::cell_free(c);
        use_index(nullptr);
        eng::forget_label_pair_file();
        std::filesystem::remove(path_);
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    void use_index(eng::LetterTrie* index) {
        eng::label_pairs_free(const_cast<eng::LetterTrie*>(eng::label_pair_index()));
        eng::set_label_pair_index(index);
    }
    // Each load its own file: static data keep an entry per name.
    bool Load(const std::string& text) {
        const std::filesystem::path p = path_.string() + std::to_string(++loads_);
        std::ofstream(p) << text;
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, p.c_str(), "/nonexistent", nullptr);
        const bool loaded = e && SycLoadStad(eng::load_label_pair_file, SYC_ZONE_EXEC, e, nullptr);
        std::filesystem::remove(p);
        return loaded && eng::install_label_pair_file(SYC_ZONE_EXEC, e.handle());
    }
    std::string Label(const std::string& parse) {
        std::istringstream in(parse);
        store_.clear();
        for (std::string t; in >> t;)
            store_.push_back(t);
        eng::Parse p;
        for (const std::string& s : store_)
            p.push_back(s == "(" ? eng::kOpenBracket : s == ")" ? eng::kCloseBracket : s.c_str());
        eng::label_parse(p, cells_);
        std::string out;
        for (const char* e : p)
            out += (out.empty() ? "" : " ") + std::string(e);
        return out;
    }
    std::filesystem::path path_;
    int loads_ = 0;
    std::vector<std::string> store_;
    std::vector<tarch::cell*> cells_ = std::vector<tarch::cell*>(40);
};

TEST_F(LabelPairFileLoad, TheLoadedRowsLabelUntilForgotten) {
    const char* parse = "( ( ( DT NN ) ( VBD ( IN ( DT NN ) ) ) ) . )";
    use_index(eng::label_pairs_build());
    // The compiled-in rows: "(NP" and "(PP", no row for VBD (PP nor (NP (PP.
    EXPECT_EQ(Label(parse), "( ( (NP DT NN ) ( VBD (PP IN (NP DT NN ) ) ) ) . )");
    ASSERT_TRUE(Load("# made\nDT NN (NP 0.9 nil-(NP 0.1\nIN (NP (PP 0.8 (ADVP 0.2\n"
                     "VBD (PP (VP 0.7 nil-(VP 0.3\n(NP (VP (S 0.6 nil-(S 0.4\n"));
    use_index(eng::label_pairs_build());
    ASSERT_EQ(eng::label_pair_rows().size(), 4u);
    EXPECT_NE(eng::label_pair_find(eng::label_pair_index(), "VBD (PP"), nullptr);
    EXPECT_EQ(eng::label_pair_find(eng::label_pair_index(), "TO (VP"), nullptr); // a compiled-in row gone
    EXPECT_EQ(Label(parse), "( (S (NP DT NN ) (VP VBD (PP IN (NP DT NN ) ) ) ) . )");
    // A run whose best label is a nil one leaves its bracket plain.
    ASSERT_TRUE(Load("DT NN nil-(NP 0.6 (NP 0.4\n"));
    use_index(eng::label_pairs_build());
    EXPECT_EQ(Label("( ( DT NN ) . )"), "( ( DT NN ) . )");
    eng::forget_label_pair_file();
    use_index(eng::label_pairs_build());
    EXPECT_EQ(eng::label_pair_rows().size(), 5u);
    EXPECT_EQ(Label("( ( DT NN ) . )"), "( (NP DT NN ) . )");
}

TEST_F(LabelPairFileLoad, AnInstalledFileLabelsThroughItsOwnIndexAsTheEngineRunsIt) {
    // The parser's global init builds no trie over an installed file.
    const char* parse = "( ( ( DT NN ) ( VBD ( IN ( DT NN ) ) ) ) . )";
    ASSERT_TRUE(Load("DT NN (NP 0.9 nil-(NP 0.1\nIN (NP (PP 0.8 (ADVP 0.2\n"
                     "VBD (PP (VP 0.7 nil-(VP 0.3\n(NP (VP (S 0.6 nil-(S 0.4\n"));
    use_index(nullptr);
    const char* labelled = "( (S (NP DT NN ) (VP VBD (PP IN (NP DT NN ) ) ) ) . )";
    EXPECT_EQ(Label(parse), labelled);
    EXPECT_EQ(Label(parse), labelled); // from what was kept of the first
    // Another file: its own rows, nothing kept of the last one's.
    ASSERT_TRUE(Load("DT NN (ADJP 0.9\nIN (ADJP (PP 0.8\n"));
    EXPECT_EQ(Label(parse), "( ( (ADJP DT NN ) ( VBD (PP IN (ADJP DT NN ) ) ) ) . )");
}

TEST_F(LabelPairFileLoad, ADamagedFileFailsItsLoad) {
    std::ofstream(path_) << "DT NN (NP 0.5\nDT NN (S 0.5\n";
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
    ASSERT_TRUE(e);
    EXPECT_FALSE(SycLoadStad(eng::load_label_pair_file, SYC_ZONE_EXEC, e, nullptr));
    EXPECT_EQ(e.state(), SYC_STAD_FAILED);
    EXPECT_EQ(eng::label_pair_rows().size(), 5u);
}

// The block the loader keeps (and the build prebuilds): its rows are found
// by its own index; each kind of damage to a good one is refused whole,
// nothing installed.
TEST(LabelPairBlock, ADamagedBlockIsRefused) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(
        eng::encode_label_pair_file("DT NN (NP 0.9 nil-(NP 0.1\n(NP (VP (S 1\n", good, error))
        << error;
    ASSERT_TRUE(eng::install_label_pair_block(good));
    ASSERT_EQ(eng::label_pair_rows().size(), 2u);
    const eng::LabelPairRow* row = eng::label_pair_find(nullptr, "(NP (VP");
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->pair, "(NP (VP");
    ASSERT_EQ(row->entries.size(), 1u);
    EXPECT_EQ(row->entries[0].label, eng::constituent_label_number("(S"));
    EXPECT_EQ(eng::label_pair_find(nullptr, "DT NN")->entries[1].weight, 0.1);
    EXPECT_EQ(eng::label_pair_find(nullptr, "DT N"), nullptr);
    EXPECT_EQ(eng::label_pair_find(nullptr, "TO (VP"), nullptr); // a compiled-in row
    eng::forget_label_pair_file();
    // Header: size, format, rows, entries, name bytes; rows from byte 20
    // (name at, first entry, count); entries (label, 0, weight); names.
    auto word = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    auto weight = [](std::vector<uint8_t>& b, size_t at, double v) {
        std::memcpy(b.data() + at, &v, 8);
    };
    const size_t entries = 20 + 2 * 12;
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
        {"size word", [&](auto& b) { word(b, 0, static_cast<uint32_t>(b.size() - 4)); }},
        {"format", [&](auto& b) { word(b, 4, eng::kLabelPairsBlockFormat + 1); }},
        {"no rows", [&](auto& b) { word(b, 8, 0); }},
        {"more entries than fit", [&](auto& b) { word(b, 12, 1000); }},
        {"name past the names", [&](auto& b) { word(b, 20, 1000); }},
        {"empty name", [&](auto& b) { word(b, 32, 5); }},
        {"no entries", [&](auto& b) { word(b, 28, 0); }},
        {"entries past the end", [&](auto& b) { word(b, 24, 2); }},
        {"label number", [&](auto& b) { word(b, entries, eng::LABEL_COUNT); }},
        {"weight 0", [&](auto& b) { weight(b, entries + 8, 0); }},
        {"weight above 1", [&](auto& b) { weight(b, entries + 8, 1.5); }},
        {"weight not a number", [&](auto& b) { weight(b, entries + 8, std::nan("")); }},
        {"names not ended", [&](auto& b) { word(b, 16, 3); }},
        {"cut", [&](auto& b) { b.resize(b.size() - 4); }},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<uint8_t> b = good;
        damage(b);
        EXPECT_FALSE(eng::install_label_pair_block(b)) << what;
        EXPECT_FALSE(eng::label_pair_file_installed()) << what;
        EXPECT_EQ(eng::label_pair_rows().size(), 5u) << what; // the compiled-in rows
    }
}

// The block made at build time beside the text is what the loader takes;
// one damaged inside is refused at install.
TEST_F(LabelPairFileLoad, ThePrebuiltBlockIsTakenAndChecked) {
    const std::string text = "DT NN (NP 0.9 nil-(NP 0.1\n";
    std::ofstream(path_) << text;
    std::vector<uint8_t> block;
    std::string error;
    ASSERT_TRUE(eng::encode_label_pair_file(text, block, error));
    const std::string blk = path_.string() + eng::kPrebuiltSuffix;
    block[20 + 12] = eng::LABEL_COUNT; // the first entry's label
    ASSERT_TRUE(eng::write_prebuilt_block(blk, eng::kLabelPairsBlockTag, text, block, error))
        << error;
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
    ASSERT_TRUE(e);
    ASSERT_TRUE(SycLoadStad(eng::load_label_pair_file, SYC_ZONE_EXEC, e, nullptr));
    EXPECT_FALSE(eng::install_label_pair_file(SYC_ZONE_EXEC, e.handle()));
    std::filesystem::remove(blk);
}

} // namespace
