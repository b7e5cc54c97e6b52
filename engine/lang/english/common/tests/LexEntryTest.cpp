// Lookup results: the entry texts of the lexicon read into LexResult and
// the answers of lex_pron and lex_entry_tags for both varieties, the
// homograph parts, the malformed parts that are skipped, and the limits of
// the record (16 triples, 255-byte areas) that are never passed.
#include <gtest/gtest.h>

#include <string>

#include "LexiconFixture.h"
#include "engcommon/LexEntry.h"

namespace {

using namespace eng;

// Fills LexResult records from entry lines, from single lex_entry_add calls and from a lexicon on
// disk, then asks them for pronunciations and tags. A record comes from lex_entry_new, gathers
// what is read into it, and goes back through lex_entry_free once the returned strings have been
// compared. Variant 826 picks the same form of "tomato" as LEX_BRITISH, and 850 the same as
// LEX_AMERICAN.
struct PronCase {
    const char* line;  // word and entry text
    const char* tag;   // null: none
    int variant;
    const char* pron;  // null: none
    const char* tags;  // null: none
};

class LexPron : public ::testing::TestWithParam<PronCase> {};

TEST_P(LexPron, AnswersForTagAndVariant) {
    const PronCase& c = GetParam();
    LexResult* e = lex_entry_new();
    ASSERT_NE(e, nullptr);
    const std::string line = c.line;
    // The word is the text before the first slash, while the whole line goes in as the entry.
    // Without a slash, as in "x k a t", find gives npos and the whole line serves as the word.
    lex_entry_read_line(e, line.substr(0, line.find('/')).c_str(), c.line);
    const char* p = lex_pron(e, c.tag, c.variant);
    if (c.pron)
        EXPECT_STREQ(p, c.pron);
    else
        EXPECT_EQ(p, nullptr);
    const char* t = lex_entry_tags(e);
    if (c.tags)
        EXPECT_STREQ(t, c.tags);
    else
        EXPECT_EQ(t, nullptr);
    lex_entry_free(e);
}

// Where two parts claim one tag the earlier wins: in "x/NN k a t // NN/VB d o g" NN keeps "k a t"
// and only VB gets "d o g". A tag without a pronunciation of its own, like VB in "x/NN k // VB",
// is still listed and answers with the entry's first one.
INSTANTIATE_TEST_SUITE_P(
    Entries, LexPron,
    ::testing::Values(
        PronCase{"cat/NN k a t", "NN", 826, "k a t", "NN"},
        PronCase{"cat/NN k a t", "NN", 850, "k a t", "NN"},
        PronCase{"cat/NN k a t", "VB", 850, "k a t", "NN"},
        PronCase{"cat/NN k a t", nullptr, 826, "k a t", "NN"},
        PronCase{"tomato/NN t @ m aa t ou / t @ m ei t ou", "NN", 826, "t @ m aa t ou", "NN"},
        PronCase{"tomato/NN t @ m aa t ou / t @ m ei t ou", "NN", 850, "t @ m ei t ou", "NN"},
        // A tag the entry lacks, or none, keeps the variety asked for.
        PronCase{"tomato/NN t @ m aa t ou / t @ m ei t ou", "JJ", 850, "t @ m ei t ou", "NN"},
        PronCase{"tomato/NN t @ m aa t ou / t @ m ei t ou", nullptr, 850, "t @ m ei t ou", "NN"},
        PronCase{"tomato/NN t @ m aa t ou / t @ m ei t ou", nullptr, 826, "t @ m aa t ou", "NN"},
        PronCase{"x/NN b r / a m // VB v ii", "VB", 850, "v ii", "NN/VB"},
        PronCase{"x/NN b r / a m // VB v ii", "NN", 850, "a m", "NN/VB"},
        PronCase{"x/NN b r / a m // VB v ii", "VB", 826, "v ii", "NN/VB"},
        PronCase{"x/NN k a t // NN/VB d o g", "NN", 826, "k a t", "NN/VB"},
        PronCase{"x/NN k a t // NN/VB d o g", "VB", 850, "d o g", "NN/VB"},
        PronCase{"x/NN/VB", "NN", 826, nullptr, "NN/VB"},
        PronCase{"x/NN k // VB", "VB", 850, "k", "NN/VB"},
        PronCase{"x k a t", "NN", 826, "k a t", nullptr},
        PronCase{"x/NN k a t //", "NN", 826, "k a t", "NN"},
        PronCase{"x/NN   \t\n", "NN", 826, nullptr, "NN"}));

TEST(LexEntry, MalformedPartsAreSkippedOthersRead) {
    LexResult* e = lex_entry_new();
    testing::internal::CaptureStderr();
    // The middle part holds just a slash and is dropped, yet NN before it and VB after it are
    // read.
    lex_entry_read_line(e, "x", "x/NN k // / // VB v");
    // Reading a second line does not clear the record: the tags checked below are still those of
    // the first.
    lex_entry_read_line(e, "y", "//");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(lex_entry_tags(e), "NN/VB");
    EXPECT_STREQ(lex_pron(e, "VB", 826), "v");
    EXPECT_NE(err.find("COMMON/LEXICON ("), std::string::npos) << err;
    lex_entry_free(e);
    lex_entry_free(nullptr);
}

TEST(LexEntry, AddReportsAConflictAndKeepsTheFirst) {
    LexResult* e = lex_entry_new();
    EXPECT_EQ(lex_entry_add(e, "k a t", "NN", 0), 0);
    // Variant 0 filled NN for both varieties, so another text for 826 is a conflict and returns 1.
    EXPECT_EQ(lex_entry_add(e, "d o g", "NN", 826), 1);
    EXPECT_STREQ(lex_pron(e, "NN", 826), "k a t");
    // The same text again is no conflict, so NN passes and VB is added for 850 alone.
    EXPECT_EQ(lex_entry_add(e, "k a t", "NN/VB", 850), 0);
    EXPECT_STREQ(lex_entry_tags(e), "NN/VB");
    EXPECT_STREQ(lex_pron(e, "VB", 826), "k a t"); // British slot empty: the American one
    lex_entry_free(e);
}

// Overfills each part of the record in turn; what does not fit is left out whole, and lookups fall
// back to the first pronunciation.
TEST(LexEntry, LimitsOfTheRecordAreKept) {
    LexResult* e = lex_entry_new();
    std::string tags;
    for (int i = 0; i < 20; ++i)
        tags += (i ? "/T" : "T") + std::to_string(i);
    lex_entry_add(e, "a", tags.c_str(), 0);
    // The counter is in bytes, three to a triple: of the 20 tags T0 to T19 the first 16 are kept,
    // which makes 48.
    EXPECT_EQ(e->bytes[LEX_TRIPLE_BYTES], 3 * LEX_TRIPLES_MAX);
    EXPECT_STREQ(lex_pron(e, "T15", 826), "a");
    EXPECT_STREQ(lex_pron(e, "T16", 826), "a"); // not kept: the first pronunciation
    EXPECT_EQ(std::string(lex_entry_tags(e)).find("T16"), std::string::npos);

    LexResult* f = lex_entry_new();
    const std::string longTag(200, 'A');
    lex_entry_add(f, "a", longTag.c_str(), 0);
    // 200 bytes of the first tag and 201 of this one exceed the 255 of the area, so the tag list
    // stays as it was, with no shortened tag.
    lex_entry_add(f, "b", (longTag + "B").c_str(), 0); // would pass the tag area
    EXPECT_STREQ(lex_entry_tags(f), longTag.c_str());
    const std::string longPron(253, 'p');
    // Counted with their ending nulls, "a" takes 2 bytes and this text 254, together 256, one more
    // than the area holds.
    lex_entry_add(f, longPron.c_str(), "C", 0); // would pass the pronunciation area
    EXPECT_LE(f->bytes[LEX_PRON_USED], LEX_PRON_AREA);
    EXPECT_STREQ(lex_pron(f, "C", 826), "a");
    lex_entry_free(e);
    lex_entry_free(f);
}

class LexLookup : public LexiconFixture {};

// One record serves three lookups in a row, which shows that lex_lookup starts afresh each time,
// unlike lex_entry_read_line: after "read" the NN of "tomato" is gone.
TEST_F(LexLookup, FoundWordsAreReadNotFoundLeaveItEmpty) {
    Make("tomato /NN t @ m aa t ou / t @ m ei t ou\nread /VB r ii d // VBD r e d\n");
    LexResult* e = lex_entry_new();
    ASSERT_EQ(lex_lookup(lex_, "tomato", e), 1);
    EXPECT_STREQ(lex_pron(e, "NN", LEX_BRITISH), "t @ m aa t ou");
    EXPECT_STREQ(lex_pron(e, "NN", LEX_AMERICAN), "t @ m ei t ou");
    ASSERT_EQ(lex_lookup(lex_, "read", e), 1);
    EXPECT_STREQ(lex_entry_tags(e), "VB/VBD");
    EXPECT_STREQ(lex_pron(e, "VBD", LEX_AMERICAN), "r e d");
    EXPECT_EQ(lex_lookup(lex_, "reed", e), 0);
    EXPECT_EQ(lex_entry_tags(e), nullptr);
    // A null tag accepts whatever pronunciation comes first, so a null answer here means that
    // nothing of "read" was left behind.
    EXPECT_EQ(lex_pron(e, nullptr, LEX_BRITISH), nullptr);
    lex_entry_free(e);
}

} // namespace
