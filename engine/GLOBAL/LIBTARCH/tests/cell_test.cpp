// Cells against a slow reference model (a map ordered by key address), and
// the edge cases of keys, texts and reports.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "libtarch.h"

using namespace tarch;

namespace {

// Filled by capture() in call order. SetUp empties it, and a test that wants to count the reports
// of one call empties it again first, so g_reports[0] is the first report since the last clear.
std::vector<std::string> g_reports;

// Formats the report as the hook receives it, so the tests compare finished text. vsnprintf cuts
// at 511 characters and ends the text; an expected report must stay below that.
void capture(const char* format, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    g_reports.push_back(buf);
}

// Gives each test an empty cell of its own and routes the library's reports into g_reports for as
// long as the test runs.
class CellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_reports.clear();
        old_ = set_report_hook(capture);
        c_ = cell_new();
    }
    void TearDown() override {
        // Freed while capture is still installed, so a report made by the free doesn't reach the
        // hook that was there before the test.
        cell_free(c_);
        set_report_hook(old_);
    }
    report_hook old_ = nullptr;
    cell* c_ = nullptr;
};

// Distinct addresses for keys; the same text at two addresses is two keys.
char g_keys[8][8] = {"word", "word", "punct", "eos", "tag", "xsc", "brkt", "cmt"};

TEST_F(CellTest, SettingTheSameKeyTwiceReplacesTheValue) {
    cell_iset(g_keys[0], 5, c_);
    cell_iset(g_keys[0], 7, c_);
    EXPECT_EQ(cell_get_num_keys(c_), 1);
    EXPECT_EQ(cell_iget(g_keys[0], c_), 7);
    // The second text is longer than the first (three bytes with its NUL against two), so the
    // replacement can't simply reuse the first one's room.
    cell_pset(g_keys[2], "a", c_);
    cell_pset(g_keys[2], "bc", c_);
    EXPECT_STREQ(cell_pget(g_keys[2], c_), "bc");
    EXPECT_EQ(cell_get_num_keys(c_), 2);
}

TEST_F(CellTest, EqualTextsAtTwoAddressesAreTwoKeysListedByAddress) {
    // Rows of one array lie in ascending order, so g_keys[1] is the higher address. It is set
    // first, so a listing in order of insertion would fail here.
    const char* hi = g_keys[1];
    const char* lo = g_keys[0];
    cell_iset(hi, 2, c_);
    cell_iset(lo, 1, c_);
    ASSERT_EQ(cell_get_num_keys(c_), 2);
    EXPECT_EQ(cell_get_key(1, c_), lo);
    EXPECT_EQ(cell_get_key(2, c_), hi);
    EXPECT_EQ(cell_iget(lo, c_), 1);
    EXPECT_EQ(cell_iget(hi, c_), 2);
}

TEST_F(CellTest, EmptyTextIsNotStored) {
    cell_pset(g_keys[0], "", c_);
    cell_pset(g_keys[0], nullptr, c_);
    EXPECT_EQ(cell_get_value_type(g_keys[0], c_), TARCH_ABSENT);
    // The cell still points at no entry: the refused texts left nothing behind, not even an entry
    // without a value.
    EXPECT_EQ(*c_, nullptr);
    cell_pset(g_keys[0], "kept", c_);
    // Setting an empty text is no way to delete a key: the earlier value stays.
    cell_pset(g_keys[0], "", c_);
    EXPECT_STREQ(cell_pget(g_keys[0], c_), "kept");
}

TEST_F(CellTest, BorrowedAndCopiedTextsReplaceEachOther) {
    char mine[] = "borrowed";
    cell_pset(g_keys[0], "copy", c_);
    cell_pset_nocopy(g_keys[0], mine, c_); // the copy is freed (leak check)
    EXPECT_EQ(cell_get_value_type(g_keys[0], c_), TARCH_BORROWED);
    // Compares addresses, not letters: a borrowed text is handed back as the caller's own pointer.
    EXPECT_EQ(cell_pget(g_keys[0], c_), mine);
    cell_pset(g_keys[0], "again", c_); // the borrowed text is left alone
    EXPECT_EQ(cell_get_value_type(g_keys[0], c_), TARCH_COPY);
    EXPECT_STREQ(mine, "borrowed");
    EXPECT_STREQ(cell_pget(g_keys[0], c_), "again");
    EXPECT_NE(cell_pget(g_keys[0], c_), mine);
}

TEST_F(CellTest, IntegerReadOfATextGivesItsPointerBitsWithAReport) {
    char mine[] = "x";
    // mine ends with the test body, before TearDown frees the cell, so freeing an entry must not
    // touch a borrowed text.
    cell_pset_nocopy(g_keys[0], mine, c_);
    g_reports.clear();
    int32_t bits = cell_iget(g_keys[0], c_);
    // Only the low 32 bits of the address are compared. Where pointers are 64 bits wide the upper
    // half is lost, so the integer can't be turned back into the pointer.
    EXPECT_EQ(static_cast<uint32_t>(bits),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mine)));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/ENTRY (entry_get): key type not same\n");
}

TEST_F(CellTest, TextReadOfANumberReportsAndGivesNoPointer) {
    cell_iset(g_keys[0], 12345, c_);
    // The opposite mismatch is stricter: 12345 must not come back as an address that a caller
    // would then read.
    EXPECT_EQ(cell_pget(g_keys[0], c_), nullptr);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/ENTRY (entry_get): key type not same\n");
}

TEST_F(CellTest, SettingAnotherTypeIsRefused) {
    cell_iset(g_keys[0], 3, c_);
    // The first set fixes the key's type. A double for an integer key is reported and dropped, and
    // the key still reads 3.
    cell_fset(g_keys[0], 2.5, c_);
    EXPECT_EQ(cell_iget(g_keys[0], c_), 3);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports[0],
              "GLOBAL/LIBTARCH/ENTRY (entry_set): key type not same - value not changed\n");
}

TEST_F(CellTest, AbsentKeyReadsZeroAndReportsTheKey) {
    cell_iset(g_keys[0], 3, c_);
    EXPECT_EQ(cell_iget(g_keys[3], c_), 0);
    EXPECT_EQ(cell_fget(g_keys[3], c_), 0.0);
    EXPECT_EQ(cell_pget(g_keys[3], c_), nullptr);
    // One report for each of the three typed reads above; the text of the missing key is quoted in
    // it.
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/ENTRY (entry_get): No entry \"eos\"!\n");
    g_reports.clear();
    // 9 is no value type. The bad type is reported ahead of the missing key, and the call takes
    // the cell's entry, not the cell.
    entry_get(g_keys[3], 9, *c_);
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/ENTRY (entry_get): key type unknown\n");
}

TEST_F(CellTest, KeyByPositionOutsideTheRangeIsNull) {
    // Six keys take positions 1 to 6, so 0 and 7 below are the nearest positions outside the
    // range.
    for (int i = 2; i < 8; ++i)
        cell_iset(g_keys[i], i, c_);
    EXPECT_EQ(cell_get_key(0, c_), nullptr);
    EXPECT_EQ(cell_get_key(7, c_), nullptr);
    const char* highest = g_keys[2];
    for (int i = 2; i < 8; ++i)
        if (reinterpret_cast<uintptr_t>(g_keys[i]) > reinterpret_cast<uintptr_t>(highest))
            highest = g_keys[i];
    EXPECT_EQ(cell_get_key(6, c_), highest);
}

TEST_F(CellTest, CopyOfAnEmptyCellIsEmptyAndCopiesAreIndependent) {
    cell* e = cell_copy(c_);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(cell_get_num_keys(e), 0);
    cell_free(e);
    EXPECT_EQ(cell_copy(nullptr), nullptr);

    char mine[] = "b";
    cell_pset(g_keys[0], "a", c_);
    cell_pset_nocopy(g_keys[2], mine, c_);
    cell_fset(g_keys[3], 1.5, c_);
    // The cursor is part of what a copy carries over, so it is moved off its starting place before
    // the copy is made.
    cell_get_key(2, c_); // cursor in the middle
    cell* k = cell_copy(c_);
    EXPECT_EQ((*k)->cursor_index, (*c_)->cursor_index);
    EXPECT_EQ(cell_get_key(2, k), cell_get_key(2, c_));
    // A copied text gets storage of its own in the new cell, while a borrowed one keeps pointing
    // at the caller's array.
    EXPECT_NE(cell_pget(g_keys[0], k), cell_pget(g_keys[0], c_));
    EXPECT_EQ(cell_pget(g_keys[2], k), mine);
    // Emptying the source first shows that the copy's values don't live in the source's entries.
    cell_clear(c_);
    EXPECT_STREQ(cell_pget(g_keys[0], k), "a");
    EXPECT_EQ(cell_fget(g_keys[3], k), 1.5);
    cell_free(k);
}

TEST_F(CellTest, NullCellIsReportedByName) {
    EXPECT_EQ(cell_iset(g_keys[0], 1, nullptr), nullptr);
    EXPECT_EQ(cell_pget(g_keys[0], nullptr), nullptr);
    EXPECT_EQ(cell_get_num_keys(nullptr), 0);
    // Each of the three calls makes one report carrying its own name, and returns null or 0.
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/CELL (cell_iset): NULL cell\n");
    EXPECT_EQ(g_reports[1], "GLOBAL/LIBTARCH/CELL (cell_pget): NULL cell\n");
    EXPECT_EQ(g_reports[2], "GLOBAL/LIBTARCH/CELL (cell_get_num_keys): NULL cell\n");
}

// Entries with no text or a short one reuse freed blocks of their thread;
// a text one letter longer than the largest that fits has a block of its
// own. Both read back after blocks were freed and taken again, also when
// the cell is freed by another thread than the one that filled it.
TEST_F(CellTest, TextsAroundTheReusedBlockSizeReadBackAfterReuse) {
    // Letters that fill a 64-byte block after the entry header and the NUL. Were the header 40
    // bytes, this would be 23. The header must stay below 64 bytes, or the unsigned subtraction
    // wraps to a huge length.
    const size_t fits = 64 - sizeof(entry) - 1;
    const std::string texts[] = {"", "a", std::string(fits, 'x'), std::string(fits + 1, 'y'),
                                 std::string(200, 'z')};
    // The second and third rounds can take blocks freed by the round before. Only the middle round
    // frees the filled cell on another thread.
    for (int round = 0; round < 3; ++round) {
        cell* c = cell_new();
        for (size_t i = 0; i < std::size(texts); ++i) {
            // An empty text would not be stored, so slot 0 holds an integer and stands for the
            // entry without text. The text checks below therefore start at 1.
            if (texts[i].empty()) {
                cell_iset(g_keys[i], static_cast<int32_t>(round), c);
            } else {
                cell_pset(g_keys[i], texts[i].c_str(), c);
            }
        }
        cell_fset(g_keys[6], 0.25 * round, c);
        for (size_t i = 1; i < std::size(texts); ++i)
            EXPECT_EQ(cell_pget(g_keys[i], c), texts[i]) << i;
        EXPECT_EQ(cell_iget(g_keys[0], c), round);
        EXPECT_EQ(cell_fget(g_keys[6], c), 0.25 * round);
        cell* k = cell_copy(c);
        if (round == 1) {
            // Joined at once, so the original's blocks are already given back when the copy is
            // read below.
            std::thread([c] { cell_free(c); }).join();
        } else {
            cell_free(c);
        }
        for (size_t i = 1; i < std::size(texts); ++i)
            EXPECT_EQ(cell_pget(g_keys[i], k), texts[i]) << i;
        std::thread([k] { cell_free(k); }).join();
    }
    EXPECT_TRUE(g_reports.empty());
}

// Random operations on a cell and on a map ordered by key address.
struct Model {
    // Tells which field holds the value: i for TARCH_INT, f for TARCH_DOUBLE, s for TARCH_COPY,
    // borrowed for TARCH_BORROWED.
    int type;
    int32_t i;
    double f;
    std::string s;
    const char* borrowed;
};

TEST(CellModel, RandomOperationsAgreeWithTheReferenceModel) {
    report_hook old = set_report_hook(nullptr);
    // Never written, so the forty keys hold the same bytes and differ by address alone.
    static char keys[40][2];
    // Static because cell_pset_nocopy keeps pointers to these texts in the cell.
    static char texts[5][4] = {"aa", "bbb", "c", "dd", "eee"};
    // The fixed seed repeats the same sequence of operations, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        cell* c = cell_new();
        std::map<uintptr_t, Model> model;
        for (int step = 0; step < 400; ++step) {
            const char* key = keys[rng() % 40];
            uintptr_t ka = reinterpret_cast<uintptr_t>(key);
            auto it = model.find(ka);
            // A set runs only when the key is absent or of a fitting type, since a refused set
            // would leave cell and model apart. Operation 7 only reads back. Clearing comes up
            // once in 160 steps and copying once in 80, about 2.5 and 5 times a round.
            int op = rng() % 8;
            if (op == 0 && (it == model.end() || it->second.type == TARCH_INT)) {
                int32_t v = static_cast<int32_t>(rng());
                cell_iset(key, v, c);
                model[ka] = {TARCH_INT, v, 0, {}, nullptr};
            } else if (op == 1 && (it == model.end() || it->second.type == TARCH_DOUBLE)) {
                double v = static_cast<double>(rng()) / 7.0;
                cell_fset(key, v, c);
                model[ka] = {TARCH_DOUBLE, 0, v, {}, nullptr};
            } else if (op == 2 && (it == model.end() || it->second.type >= TARCH_COPY)) {
                const char* t = texts[rng() % 5];
                cell_pset(key, t, c);
                model[ka] = {TARCH_COPY, 0, 0, t, nullptr};
            } else if (op == 3 && (it == model.end() || it->second.type >= TARCH_COPY)) {
                const char* t = texts[rng() % 5];
                cell_pset_nocopy(key, t, c);
                model[ka] = {TARCH_BORROWED, 0, 0, t, t};
            } else if (op == 4) {
                // Reaches one position past each end: with 3 keys n runs from 0 to 4, and 0 and 4
                // must give null.
                int n = static_cast<int>(rng() % (model.size() + 2));
                const char* k = cell_get_key(n, c);
                if (n < 1 || n > static_cast<int>(model.size())) {
                    EXPECT_EQ(k, nullptr);
                } else {
                    auto m = model.begin();
                    std::advance(m, n - 1);
                    EXPECT_EQ(reinterpret_cast<uintptr_t>(k), m->first);
                }
            } else if (op == 5 && rng() % 20 == 0) {
                cell_clear(c);
                model.clear();
            } else if (op == 6 && rng() % 10 == 0) {
                // The copy takes the original's place for the rest of the round, so later steps
                // also test a copied cell.
                cell* k = cell_copy(c);
                cell_free(c);
                c = k;
            }
            // Read back the touched key.
            it = model.find(ka);
            if (it == model.end()) {
                EXPECT_EQ(cell_get_value_type(key, c), TARCH_ABSENT);
            } else {
                const Model& m = it->second;
                // Asserted before the value is read, because a read as the wrong type gives a
                // different result and a report.
                ASSERT_EQ(cell_get_value_type(key, c), m.type);
                if (m.type == TARCH_INT) {
                    EXPECT_EQ(cell_iget(key, c), m.i);
                }
                if (m.type == TARCH_DOUBLE) {
                    EXPECT_EQ(cell_fget(key, c), m.f);
                }
                if (m.type == TARCH_COPY) {
                    EXPECT_EQ(cell_pget(key, c), m.s);
                }
                if (m.type == TARCH_BORROWED) {
                    // Compares pointers, where the TARCH_COPY case above compares letters.
                    EXPECT_EQ(cell_pget(key, c), m.borrowed);
                }
            }
            ASSERT_EQ(cell_get_num_keys(c), static_cast<int>(model.size()));
        }
        // Full walk in key order.
        int n = 1;
        for (auto& [ka, m] : model)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(cell_get_key(n++, c)), ka);
        cell_free(c);
    }
    set_report_hook(old);
}

} // namespace
