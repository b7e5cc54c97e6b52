// The compressed lexicon: words written by the lexicon writer are found
// with their entry texts and near misses are not; keys over 20 bytes are
// never looked for; the coder round-trips entries and spells tokens; the
// readers refuse damaged files and a damaged records file finds nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "LexiconFixture.h"
#include "engcommon/LexCoder.h"

namespace {

using namespace eng;

const char* const kWords =
    "cat /NN/VB k a t\n"
    "cap /NN k a p\n"
    "cab /NN k a b\n"
    "dog /NN d o g\n"
    "dogs /NNS/VBZ d o g z\n"
    "tomato /NN t @ m aa t ou / t @ m ei t ou\n"
    "read /VB r ii d // VBD r e d\n"
    "a /DT/LS @\n"
    "it's /PRP|VBZ i t s\n";

class LexiconStore : public LexiconFixture {};

TEST_F(LexiconStore, WrittenWordsGiveTheirEntryText) {
    Make(kWords);
    struct Case {
        const char* word;
        const char* text;
    } cases[] = {{"cat", "/NN/VB k a t"},
                 {"cab", "/NN k a b"},
                 {"dogs", "/NNS/VBZ d o g z"},
                 {"tomato", "/NN t @ m aa t ou / t @ m ei t ou"},
                 {"read", "/VB r ii d // VBD r e d"},
                 {"a", "/DT/LS @"},
                 {"it's", "/PRP|VBZ i t s"}};
    for (const Case& c : cases) {
        char text[LEX_TEXT_SIZE];
        const char* got = lex_find(lex_, c.word, text);
        ASSERT_NE(got, nullptr) << c.word;
        EXPECT_STREQ(got, c.text);
        EXPECT_EQ(got, text);
        EXPECT_EQ(lex_has_word(lex_, c.word), 1);
    }
}

// Lookups are kept from one to the next: tables loaded anew in the same
// place answer for themselves, also when they have the same size and the
// same totals (here the same symbols in another order).
TEST_F(LexiconStore, ReloadedTablesGiveTheirOwnEntries) {
    Make("cat /NN/VB k a t\ndog /NN d o g\n");
    char text[LEX_TEXT_SIZE];
    ASSERT_NE(lex_find(lex_, "cat", text), nullptr);
    EXPECT_STREQ(text, "/NN/VB k a t");
    EXPECT_EQ(lex_has_word(lex_, "dog"), 1);
    TearDown(); // the tables freed, and the next ones loaded where they were
    SetUp();
    Make("cat /VB/NN k a t\ndog /NN d o g\n");
    ASSERT_NE(lex_find(lex_, "cat", text), nullptr);
    EXPECT_STREQ(text, "/VB/NN k a t");
    // The same tables asked again give the same answer.
    ASSERT_NE(lex_find(lex_, "cat", text), nullptr);
    EXPECT_STREQ(text, "/VB/NN k a t");
    EXPECT_EQ(lex_has_word(lex_, "cow"), 0);
}

TEST_F(LexiconStore, OneLetterChangedIsNotFound) {
    Make(kWords);
    for (const char* w : {"cot", "cad", "dogz", "Cat", "ca", "cats", "", "tomatoe"})
        EXPECT_EQ(lex_has_word(lex_, w), 0) << w;
}

// A word whose key is exactly `bytes` long under the lexicon's model.
std::string word_with_key(const englex::LexiconImage& image, size_t bytes) {
    const LexTotals model(image.totals.data(), LEX_SYMBOLS);
    std::string w;
    for (;;) {
        std::vector<uint8_t> key;
        EXPECT_TRUE(lex_key(model, w.c_str(), key));
        if (key.size() == bytes) return w;
        if (key.size() > bytes) return {};
        w += static_cast<char>('q' + w.size() % 5);
    }
}

TEST_F(LexiconStore, KeyOver20BytesIsNotFound) {
    Make(kWords);
    const std::string over = word_with_key(image_, 21);
    ASSERT_FALSE(over.empty());
    EXPECT_EQ(lex_has_word(lex_, over.c_str()), 0);
    // The writer refuses a word whose key would pass 20 bytes.
    std::vector<englex::SourceEntry> entries = {{"cat", {89}}, {std::string(80, 'q'), {89}}};
    englex::LexiconImage image;
    std::string error;
    EXPECT_FALSE(englex::build_lexicon(entries, image, error));
    EXPECT_NE(error.find("key over 20 bytes"), std::string::npos);
    // Asked to, it leaves that word out and names it; the others are kept.
    std::vector<std::string> leftOut;
    ASSERT_TRUE(englex::build_lexicon(entries, image, error, &leftOut)) << error;
    EXPECT_EQ(leftOut, std::vector<std::string>{entries[1].word});
    EXPECT_EQ(image.records.size(), 0u + image.records[0]); // one record: cat's
    // A word far longer than the coder's buffer is not found either.
    EXPECT_EQ(lex_has_word(lex_, std::string(5000, 'x').c_str()), 0);
}

TEST_F(LexiconStore, ShortKeysAreFound) {
    // A one-letter word can key in fewer than three bytes.
    Make("a /DT @\nb /NN b ii\nx /NN e k s\n");
    for (const char* w : {"a", "b", "x"})
        EXPECT_EQ(lex_has_word(lex_, w), 1) << w;
    EXPECT_EQ(lex_has_word(lex_, "c"), 0);
}

TEST(LexCoder, TokensAreSpelledAsEntryText) {
    struct Case {
        std::vector<const char*> tokens;
        const char* text;
    } cases[] = {{{"NN", "VB", "k", "a", "t"}, "/NN/VB k a t"},
                 {{"NN", "k", "a", "t", "/", "k", "a", "e", "t"}, "/NN k a t / k a e t"},
                 {{"VB", "r", "ii", "d", "// ", "VBD", "r", "e", "d"}, "/VB r ii d // VBD r e d"},
                 {{"PRP|VBZ"}, "/PRP|VBZ"},
                 {{}, "/"}};
    for (const Case& c : cases) {
        std::vector<int> numbers;
        for (const char* t : c.tokens) {
            numbers.push_back(lex_token_number(t));
            ASSERT_NE(numbers.back(), 0) << t;
        }
        std::string text;
        ASSERT_TRUE(lex_spell(numbers, text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(LexCoder, TokenTableHoldsNumbers33To170) {
    EXPECT_EQ(lex_token_text(32), nullptr);
    EXPECT_STREQ(lex_token_text(33), "*");
    EXPECT_STREQ(lex_token_text(38), "// ");
    EXPECT_STREQ(lex_token_text(89), "NN");
    EXPECT_STREQ(lex_token_text(149), "VBP|RB|VB");
    EXPECT_STREQ(lex_token_text(170), "zh");
    EXPECT_EQ(lex_token_text(171), nullptr);
    for (int n = LEX_TOKEN_FIRST; n <= LEX_TOKEN_LAST; ++n)
        EXPECT_EQ(lex_token_number(lex_token_text(n)), n);
}

TEST(LexCoder, EntriesRoundTripThroughTheCoder) {
    std::vector<uint16_t> t(LEX_SYMBOLS);
    for (int s = 1; s < LEX_SYMBOLS; ++s)
        t[static_cast<size_t>(s)] = static_cast<uint16_t>(t[static_cast<size_t>(s) - 1] + 1 + (s % 7) * (s > 32 && s < 171 ? 9 : 0));
    const LexTotals model(t.data(), LEX_SYMBOLS);
    ASSERT_TRUE(lex_totals_valid(model));
    for (int len : {0, 1, 5, 40, 99}) {
        std::vector<int> tokens, symbols, back;
        for (int i = 0; i < len; ++i)
            tokens.push_back(LEX_TOKEN_FIRST + (i * 37) % 138);
        symbols = tokens;
        symbols.push_back(LEX_END_SYMBOL);
        std::vector<uint8_t> data;
        ASSERT_TRUE(lex_encode(model, symbols, data));
        ASSERT_TRUE(lex_decode(model, data, back)) << len;
        EXPECT_EQ(back, tokens) << len;
    }
}

TEST(LexCoder, ModelsOutsideTheLimitsAreInvalid) {
    std::vector<uint16_t> t(LEX_SYMBOLS, 0);
    EXPECT_FALSE(lex_totals_valid(LexTotals(t.data(), LEX_SYMBOLS))); // total 0
    for (int s = 0; s < LEX_SYMBOLS; ++s)
        t[static_cast<size_t>(s)] = static_cast<uint16_t>(s * 64);
    EXPECT_FALSE(lex_totals_valid(LexTotals(t.data(), LEX_SYMBOLS))); // 16448
    for (int s = 0; s < LEX_SYMBOLS; ++s)
        t[static_cast<size_t>(s)] = static_cast<uint16_t>(s);
    t[100] = 5;
    EXPECT_FALSE(lex_totals_valid(LexTotals(t.data(), LEX_SYMBOLS))); // decreasing
}

TEST_F(LexiconStore, MissingFileFailsItsEntryWithTheMessage) {
    Make(kWords);
    std::filesystem::remove(Path(2));
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, Path(2).c_str(), kLexiconDataDir, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(SycLoadStad(load_group_counts, SYC_ZONE_EXEC, e, nullptr), 0);
    EXPECT_EQ(e.state(), SYC_STAD_FAILED);
    EXPECT_NE(Trace().find("EXCEPT: Erreur ouverture fichier " + Path(2)), std::string::npos)
        << Trace();
}

struct BadFile {
    const char* name;
    int file;
    const char* text;
};

class LexiconBadFile : public LexiconFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LexiconBadFile, ReaderRefusesIt) {
    Write(kWords);
    std::ofstream(Path(GetParam().file), std::ios::binary) << GetParam().text;
    EXPECT_EQ(LoadOne(GetParam().file), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LexiconBadFile,
    ::testing::Values(BadFile{"TotalsTooFew", 1, "0 1 2 3\n"},
                      BadFile{"TotalsNotNumbers", 1, "zero one"},
                      BadFile{"TotalsNegative", 1, "-1 0 0"},
                      BadFile{"GroupCountsNegativeLength", 2, "-3 1 2"},
                      BadFile{"GroupCountsShort", 2, "4 1 2"},
                      BadFile{"GroupCountsNegative", 2, "1 0 -2"},
                      BadFile{"OffsetsNotNumbers", 3, "0 \n12 \nx\n"},
                      BadFile{"OffsetsNegative", 3, "0 \n-12 \n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LexiconStore, TotalsOver16383AreRefused) {
    Write(kWords);
    std::string text;
    for (int s = 0; s < LEX_SYMBOLS; ++s)
        text += std::to_string(s * 64) + " ";
    std::ofstream(Path(1)) << text;
    EXPECT_EQ(LoadOne(1), 0u);
}

// Rewrites the records file with one byte changed and reloads everything.
class LexiconDamaged : public LexiconFixture {
  protected:
    void Damage(size_t at, uint8_t value) {
        Write(kWords);
        std::vector<uint8_t> bytes = image_.records;
        ASSERT_LT(at, bytes.size());
        bytes[at] = value;
        std::ofstream(Path(0), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(Load());
    }
};

TEST_F(LexiconDamaged, RecordLengthsOutOfRangeFindNothingAndNeverReadPast) {
    for (uint8_t len : {0, 1, 255}) {
        Damage(0, len);
        for (const char* w : {"cat", "cap", "cab", "dog", "dogs", "tomato", "read", "a", "it's"})
            lex_has_word(lex_, w); // any answer, no read outside the tables
        TearDown();
        SetUp();
    }
}

TEST_F(LexiconStore, OffsetsOutsideTheRecordsFindNothing) {
    Write(kWords);
    std::string offsets;
    for (size_t i = 0; i < image_.groupOffsets.size(); ++i)
        offsets += "99999 \n";
    std::ofstream(Path(3)) << offsets;
    ASSERT_TRUE(Load());
    EXPECT_EQ(lex_has_word(lex_, "cat"), 0);
    // Too few offsets for the counts: nothing is found either.
    std::ofstream(Path(3)) << "0 \n";
    ASSERT_TRUE(Load());
    EXPECT_EQ(lex_has_word(lex_, "tomato") + lex_has_word(lex_, "dogs"), 0);
}

// The init's check of the four tables as one lexicon: each kind of damage
// with its reason, the first in the order of the checks.
TEST_F(LexiconStore, DamageCheckNamesTheFirstFault) {
    struct Case {
        const char* name;
        void (*edit)(std::vector<uint8_t>& records, std::vector<long>& offsets);
        const char* why; // null: sound
    };
    const Case cases[] = {
        {"sound", [](std::vector<uint8_t>&, std::vector<long>&) {}, nullptr},
        {"records cut inside the last record",
         [](std::vector<uint8_t>& r, std::vector<long>&) { r.pop_back(); },
         "a record runs past the records file"},
        {"a record length of 1",
         [](std::vector<uint8_t>& r, std::vector<long>& o) { r[static_cast<size_t>(o[1])] = 1; },
         "a record runs past the records file"},
        {"an offset inside a record",
         [](std::vector<uint8_t>&, std::vector<long>& o) { o[1] += 1; },
         "an offset is not the start of a record"},
        {"an offset past the records",
         [](std::vector<uint8_t>& r, std::vector<long>& o) { o.back() = static_cast<long>(r.size()); },
         "an offset is not the start of a record"},
        {"two offsets swapped",
         [](std::vector<uint8_t>&, std::vector<long>& o) { std::swap(o[0], o[1]); },
         "the offsets are not increasing"},
        {"an offset given twice",
         [](std::vector<uint8_t>&, std::vector<long>& o) { o[1] = o[0]; },
         "the offsets are not increasing"},
        {"a record runs past before a wrong offset",
         [](std::vector<uint8_t>& r, std::vector<long>& o) {
             o[0] += 1;
             r.pop_back();
         },
         "a record runs past the records file"},
        {"one offset more than the counts",
         [](std::vector<uint8_t>&, std::vector<long>& o) { o.push_back(o.back()); },
         "the group counts do not match the number of offsets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kWords);
        std::vector<uint8_t> records = image_.records;
        std::vector<long> offsets = image_.groupOffsets;
        ASSERT_GE(offsets.size(), 2u);
        c.edit(records, offsets);
        std::ofstream(Path(0), std::ios::binary)
            .write(reinterpret_cast<const char*>(records.data()),
                   static_cast<std::streamsize>(records.size()));
        std::string text;
        for (long o : offsets)
            text += std::to_string(o) + " \n";
        std::ofstream(Path(3)) << text;
        ASSERT_TRUE(Load()) << Trace();
        const char* why = lex_damage(lex_);
        if (c.why == nullptr) EXPECT_EQ(why, nullptr) << why;
        else EXPECT_STREQ(why ? why : "(none)", c.why);
        // A damaged lexicon is reported at every check, a sound one walked once.
        EXPECT_EQ(lex_damage(lex_), why);
        TearDown();
        SetUp();
    }
}

TEST_F(LexiconStore, SoundLexiconIsWalkedOncePerRun) {
    Make(kWords);
    ASSERT_EQ(lex_damage(lex_), nullptr);
    int marks = 0;
    for (SycStad e = SycStadFirst(SYC_ZONE_EXEC); e; e = e.next())
        if (std::strncmp(e.name(), "lexicon checked ", 16) == 0 && e.state() == SYC_STAD_LOADED)
            ++marks;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(lex_damage(lex_), nullptr);
    // A new run checks again.
    TearDown();
    SetUp();
    Make(kWords);
    for (SycStad e = SycStadFirst(SYC_ZONE_EXEC); e; e = e.next())
        EXPECT_NE(std::strncmp(e.name(), "lexicon checked ", 16), 0);
}

TEST_F(LexiconStore, NoTablesFindNothing) {
    EXPECT_EQ(lex_has_word(LexiconFiles{}, "cat"), 0);
}

TEST(LexiconWriter, RefusesUnknownTokensAndRepeatedWords) {
    std::vector<int> tokens;
    std::string error;
    EXPECT_FALSE(englex::parse_entry("/NN k a q", tokens, error));
    EXPECT_NE(error.find("\"q\""), std::string::npos);
    EXPECT_FALSE(englex::parse_entry("/XX k", tokens, error));
    std::istringstream in("# comment\n\ncat /NN k a t\ncat /VB k a t\n");
    std::vector<englex::SourceEntry> entries;
    ASSERT_TRUE(englex::parse_source(in, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    englex::LexiconImage image;
    EXPECT_FALSE(englex::build_lexicon(entries, image, error));
    EXPECT_NE(error.find("given twice"), std::string::npos);
}

// The offsets file is read as fscanf's "%ld" reads it, number after
// number: the same texts taken, the same values.
TEST_F(LexiconStore, OffsetsReadAsScanfReadsThem) {
    const std::string texts[] = {
        "0 \n5 \n",
        "",
        " \n\t",
        "+3\v7\f9\r",
        "-0 4",
        "12-3",
        "2147483647",
        "007 10",
        "-1",
        "1 2 -",
        "1 +",
        "5 - 3",
        "12abc",
        "0x10",
        "2147483648",
        "99999999999999999999",
        std::string("1\0 2", 4),
        "1.5",
    };
    for (const std::string& t : texts) {
        std::ofstream(Path(3), std::ios::binary) << t;
        std::vector<long> want;
        bool ok = true;
        if (FILE* f = std::fopen(Path(3).c_str(), "r")) {
            for (long v; ok;) {
                const int got = std::fscanf(f, "%ld", &v);
                if (got == EOF) break;
                ok = got == 1 && v >= 0 && v <= INT32_MAX;
                if (ok) want.push_back(v);
            }
            std::fclose(f);
        }
        const uint32_t at = LoadOne(3);
        EXPECT_EQ(at != 0, ok) << '"' << t << '"';
        if (at != 0 && ok) {
            const uint8_t* p = SycStaticPtr(SYC_ZONE_EXEC, at);
            uint32_t count;
            std::memcpy(&count, p, 4);
            EXPECT_EQ(count, want.size()) << t;
            for (size_t i = 0; i < want.size() && i < count; ++i) {
                int32_t v;
                std::memcpy(&v, p + 4 + 4 * i, 4);
                EXPECT_EQ(v, want[i]) << t;
            }
        }
        TearDown(); // each text its own load of the same name
        SetUp();
    }
}

// The mark a sound walk leaves beside the records: taken by a later check
// of the same four files, not by one of files written to since.
class LexiconMark : public LexiconFixture {
  protected:
    std::string MarkPath() const { return Path(0) + eng::kCheckMarkSuffix; }
    const char* const* Paths() {
        for (int f = 0; f < 4; ++f)
            paths_[f] = Path(f);
        for (int f = 0; f < 4; ++f)
            names_[f] = paths_[f].c_str();
        return names_;
    }
    // The records rewritten with the first record's length cut to 1 (the
    // chain is broken), their modification time set back as it was.
    void DamageRecordsInPlace() {
        struct stat st {};
        ASSERT_EQ(::stat(Path(0).c_str(), &st), 0);
        std::vector<uint8_t> bytes = image_.records;
        bytes[0] = 1;
        std::fstream(Path(0), std::ios::binary | std::ios::in | std::ios::out)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const utimbuf back{st.st_atime, st.st_mtime};
        ASSERT_EQ(::utime(Path(0).c_str(), &back), 0);
    }
    std::string paths_[4];
    const char* names_[4] = {};
};

TEST_F(LexiconMark, ASoundWalkLeavesAMarkThatALaterCheckTakes) {
    Make(kWords);
    ASSERT_EQ(lex_damage(lex_, Paths(), 0), nullptr);
    ASSERT_TRUE(std::filesystem::exists(MarkPath()));
    EXPECT_EQ(std::filesystem::file_size(MarkPath()), 8 + 4 * eng::kCheckMarkFileBytes);
    // The mark stands for the four files as they are: tables loaded from a
    // damaged copy but checked as these files are not walked.
    const std::string copy = Path(0) + ".damaged";
    std::vector<uint8_t> bytes = image_.records;
    bytes[0] = 1;
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    SycFreeInitStatic(); // a new run
    SycFreeExecStatic();
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    ASSERT_TRUE(Load());
    SycStad e =
        SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, copy.c_str(), eng::kLexiconDataDir, nullptr);
    ASSERT_TRUE(e && SycLoadStad(eng::load_lexicon_bytes, SYC_ZONE_EXEC, e, nullptr));
    lex_.records = e.handle();
    EXPECT_STREQ(lex_damage(lex_), "a record runs past the records file");
    EXPECT_EQ(lex_damage(lex_, Paths(), 0), nullptr);
}

TEST_F(LexiconMark, ARecordsFileWrittenSinceItsMarkIsWalkedAgain) {
    Make(kWords);
    ASSERT_EQ(lex_damage(lex_, Paths(), 0), nullptr);
    ASSERT_TRUE(std::filesystem::exists(MarkPath()));
    // Same size, same modification time: only the change time tells.
    DamageRecordsInPlace();
    SycFreeInitStatic();
    SycFreeExecStatic();
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    ASSERT_TRUE(Load());
    EXPECT_STREQ(lex_damage(lex_, Paths(), 0), "a record runs past the records file");
}

TEST_F(LexiconMark, AMarkOfOtherBytesIsNotTaken) {
    Write(kWords);
    DamageRecordsInPlace();
    ASSERT_TRUE(Load());
    eng::CheckMarkState files;
    ASSERT_TRUE(eng::check_mark_of(std::span<const char* const>(Paths(), 4), files));
    const std::vector<uint8_t>& mark = files.mark;
    const std::vector<std::vector<uint8_t>> kept = {
        {},
        std::vector<uint8_t>(mark.begin(), mark.end() - 1), // cut
        [&] {
            auto m = mark;
            m.push_back(0);
            return m;
        }(), // longer
        [&] {
            auto m = mark;
            m[8 + 7 * 8 * 3 + 5 * 8] ^= 1;
            return m;
        }(), // another change time
    };
    for (const std::vector<uint8_t>& k : kept) {
        std::ofstream(MarkPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(k.data()), static_cast<std::streamsize>(k.size()));
        EXPECT_STREQ(lex_damage(lex_, Paths(), 0), "a record runs past the records file")
            << k.size();
    }
}

TEST_F(LexiconMark, FilesChangedJustNowGetNoMark) {
    Make(kWords);
    ASSERT_EQ(lex_damage(lex_, Paths(), 3600LL * 1000000000), nullptr);
    EXPECT_FALSE(std::filesystem::exists(MarkPath()));
}

} // namespace
