// The Brazilian chain over the shipped data: text through the installed
// voice's own pre-processing, grammar, transcriber and prosody (its
// rsrc.dsc, lexicon and phoneme description), run by the sonaro-run driver
// on plain item files; the phone codes that come out, against a table of
// office sentences, and the cheque program's own amounts 50-59 and 150-159
// as its words write them, each "cinquenta" with its glide and no pause
// inside the number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "talvex/words/Extenso.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kModules = "predoc ini abrev except bppb bgra bfon bpsd";

// UTF-8 to Windows-1252 for the Latin-1 letters of the tables and of the
// cheque program's words.
std::string ToCp1252(const std::string& utf8) {
    std::string s;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size())
            s += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        else
            s += static_cast<char>(c);
    }
    return s;
}

std::vector<std::string> Phones(const std::vector<std::string>& texts) {
    return sonaro_test::ChainPhones(SONARO_RUN_EXE, (fs::path(VOICES_DIR) / "Luiza").string(), "brz",
                                    kModules, texts);
}

struct Row {
    std::string text, phones;
};

std::vector<Row> Table() {
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/chain_sentences.tsv");
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        rows.push_back({ToCp1252(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return rows;
}

TEST(BrazilianChain, OfficeSentencesGiveTheirPhones) {
    const std::vector<Row> rows = Table();
    ASSERT_GE(rows.size(), 40u);
    std::vector<std::string> texts;
    for (const Row& r : rows)
        texts.push_back(r.text);
    const std::vector<std::string> got = Phones(texts);
    ASSERT_EQ(got.size(), rows.size());
    int right = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(got[i], rows[i].phones) << rows[i].text;
        right += got[i] == rows[i].phones;
    }
    std::printf("%d of %zu sentences right\n", right, rows.size());
}

size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

// The words the cheque program writes for 50-59 and 150-159 euros, and for
// those amounts with as many cents, spoken as they come: every "cinquenta"
// with the glide of its qu, and no pause inside a number (the one pause a
// phrase may hold falls between the euros and the cents).
TEST(BrazilianChain, ChequeAmountsSayCinquentaWithItsGlide) {
    std::vector<std::string> texts;
    for (int base : {50, 150})
        for (int k = 0; k < 10; ++k) {
            const talvex::Moeda amount = talvex::Moeda{base + k} * talvex::kMoedaUnidade;
            texts.push_back(ToCp1252(talvex::Capitaliza(talvex::ExtensoDeQuantia(amount)).toStdString()));
            texts.push_back(ToCp1252(talvex::ExtensoDeQuantia(amount + (50 + k) * 100).toStdString()));
        }
    const std::vector<std::string> got = Phones(texts);
    ASSERT_EQ(got.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const bool cents = i % 2 == 1;
        EXPECT_EQ(Count(got[i], "ss i~ kk uu e~ tt aa"), Count(texts[i], "inquenta")) << got[i];
        EXPECT_EQ(Count(got[i], "ss i~ kk e~"), 0u) << got[i];
        EXPECT_EQ(Count(got[i], "##"), cents ? 3u : 2u) << got[i];
        if (cents) {
            // The pause follows the currency word, before "e" and the cents.
            EXPECT_NE(got[i].find("uu r^ uu zz ## ii ss i~ kk uu e~ tt aa"), std::string::npos) << got[i];
        }
    }
}

} // namespace
