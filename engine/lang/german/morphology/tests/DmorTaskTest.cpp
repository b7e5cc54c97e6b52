// The dmor task wired between two rings, with its global init building the
// block from the writer's files through static data: word pieces joined
// into words, markers, separators and punctuation, exceptions, long words
// and separators, the sentence ends, the 501-item cut, other voices, the
// interrupt, GermanLower, and the global init's failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "GermanMorphWriter.h"
#include "dmor/Dmor.h"
#include "dmor/MorphImage.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace {

// One small data set for the whole suite, a "[Section]" for each file. In [WordGram] a target of
// -1 marks an accepting state and names its tag: "der" ends in state 1 as %A, a chain of N pieces
// stays in state 2 and ends as %K, "kind" ends in state 5 as NOUN. State 6 loops on the letter "a"
// and accepts with %%, which shows no tag in the output, so a word of any number of "a" can be
// analysed.
const char* const kData =
    "[GTwolLex]\nID . .\nDEL % _\n[GTwolGram]\n0 ID 0\n0 DEL 0\n0 %% -1\n"
    "[FuncLex]\n%F der de:6\n"
    "[MorphLex]\nN haus haUs\nN t\x81r ty:6\nNOUN kind kInt\nA a a\nN weg ve:k\n"
    "[WordGram]\n0 %F 1\n1 %a -1\n0 N 2\n2 N 2\n2 %k -1\n0 NOUN 5\n5 noun -1\n"
    "0 A 6\n6 A 6\n6 %% -1\n";

// An HlpItem: the seven offsets, then the string area.
std::string Hlp(const std::string& word, const std::string& punct, const std::string& comment) {
    // The area starts with a NUL so that no text gets offset 0, which is left to mean an absent
    // field. Hlp("der", "(", "") gives offset 1 for the word and 1 + 4 = 5 for the mark.
    std::string area(1, '\0');
    int32_t off[7] = {};
    auto add = [&](int field, const std::string& text) {
        if (text.empty()) return;
        off[field] = static_cast<int32_t>(area.size());
        area += text + '\0';
    };
    add(0, word);
    add(1, punct);
    add(6, comment);
    std::string item(HLP_HEADER_SIZE, '\0');
    // Each offset is stored low byte first, independent of the host's byte order. The 28 bytes
    // written must fit in HLP_HEADER_SIZE, and the offsets count from the end of the header, not
    // from the start of the item.
    for (int f = 0; f < 7; ++f)
        for (int i = 0; i < 4; ++i)
            item[static_cast<size_t>(4 * f + i)] = static_cast<char>(off[f] >> (8 * i));
    item += area;
    // Pads to the full item size with zeros; a longer area would be cut here without notice.
    item.resize(HLP_ITEM_MAX, '\0');
    return item;
}

// Base of the suites here: a task row between two rings plus a private folder for its data files.
// Tests queue items with Put, PutInline or Words, run the task with Exec, and read what came out
// with Take as strings, "type:text" for data items and "type=value" for inline ones. Open has to
// come before the first item.
class DmorWired : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a string literal.
        char tmpl[] = "/tmp/dmor-taskXXXXXX";
        dir_ = ::mkdtemp(tmpl);
    }
    void TearDown() override {
        // The row is taken down first, while its files still exist. The error_code form of
        // remove_all keeps a failed cleanup from throwing out of TearDown.
        WiredRow::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes the data set and the resource file; `drop` leaves one
    // resource out.
    std::string WriteData(const std::string& description, const std::string& drop = "") {
        std::string resources, error;
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(germandata::WriteMorphFiles(description, dir_, resources, error)) << error;
        std::string kept;
        size_t start = 0;
        // Copies the resource list line by line, and relies on the last line ending in a newline
        // too. A line is left out when it holds "." + drop + " ", so the dot and the space keep a
        // longer name that merely contains `drop`.
        while (start < resources.size()) {
            const size_t end = resources.find('\n', start);
            const std::string line = resources.substr(start, end - start);
            if (drop.empty() || line.find("." + drop + " ") == std::string::npos)
                kept += line + "\n";
            start = end + 1;
        }
        const std::string rsrc = dir_ + "/rsrc.dsc";
        std::ofstream(rsrc) << kept;
        return rsrc;
    }
    // Resources and voices are loaded before OpenRow, since the row's global init looks up its
    // files through them. A failed ASSERT here leaves Open but not the calling test.
    void Open(const std::string& description = kData, std::vector<std::string> args = {}) {
        ASSERT_EQ(SycLoadResources(WriteData(description).c_str()), 1);
        ASSERT_EQ(VoiceLoad(sonaro_test::TestData("voix.dsc").c_str()), 1);
        // Two voices get a nonzero flag: voice 0 is the one the task works for, voice 1 is there
        // for the pass-through test.
        std::vector<uint8_t> flags(SYK_VOICE_FLAGS, 0);
        flags[0] = 1; // Hans, German
        flags[1] = 2; // Ana, Brazilian
        OpenRow(ger::DmorRow(), flags, std::move(args));
    }
    void Words(const std::vector<std::string>& words) {
        for (const std::string& w : words)
            Put(SYC_ALL_PRE_WORD, w);
    }
    // Runs until the ending item has gone out.
    std::vector<std::string> Flush() {
        // The task holds a sentence back until something ends it, so the flush item goes in before
        // Exec. It comes out last itself, as "125=0".
        PutInline(SYC_FLUSH, 0);
        Exec();
        return Take();
    }
    std::string dir_;
};

using Out = std::vector<std::string>;

// haus and tür are both class N, so the grammar goes 0 to 2 and stays in 2. The result is one
// phonetic string with one tag and one separator, not two of each.
TEST_F(DmorWired, PiecesWithAJoinerAreOneWordAnalysedOnce) {
    Open();
    Words({"Haus", "_t\x81r"});
    EXPECT_EQ(Flush(), (Out{"66:haUsty:6 %K", "69: ", "125=0"})) << Trace();
}

// The first "Kind" carries "+" in place of its grammar tag, and the second shows the usual NOUN,
// so the marker holds for one word and does not leak into the next.
TEST_F(DmorWired, PlusPieceTagsTheWordAndSendsNothing) {
    Open();
    Words({"Kind", "+"});
    Put(SYC_ALL_PRE_WORD, "Kind");
    EXPECT_EQ(Flush(), (Out{"66:kInt +", "69: ", "66:kInt NOUN", "69: ", "125=0"}));
}

// The "(" leaves nothing between the two words, and the three marks after "Kind" come out as just
// a comma and a full stop. The "+" in the comment field tags the word as a separate "+" piece
// would.
TEST_F(DmorWired, HlpCellsWordsPunctuationAndComments) {
    Open();
    Put(SYC_GER_HLP, Hlp("der", "", ""));
    Put(SYC_GER_HLP, Hlp("", "(", ""));
    Put(SYC_GER_HLP, Hlp("Kind", "", "+"));
    Put(SYC_GER_HLP, Hlp("", "-", ""));
    Put(SYC_ALL_PRE_SEPR, " ");
    Put(SYC_ALL_PRE_SEPR, ".");
    EXPECT_EQ(Flush(), (Out{"66:de:6 %A", "69: ", "66:kInt +", "69: ", "66:,", "66:.", "125=0"}));
}

// A word that fails drops its separator as well, so no lone "69: " is left in the output.
TEST_F(DmorWired, UnknownWordSendsNothing) {
    Open();
    Words({"qqq"});
    EXPECT_EQ(Flush(), (Out{"125=0"}));
    EXPECT_NE(Trace().find("*** word 'qqq' cannot be analyzed"), std::string::npos);
    // a warning, not a fault that stops the run
    EXPECT_EQ(Trace().find("ERREUR FATALE"), std::string::npos) << Trace();
}

TEST_F(DmorWired, ALongUnknownWordIsReportedOncePerPiece) {
    Open();
    Words({std::string(3000, 'q')});
    Flush();
    const std::string t = Trace();
    // Counts the matches by searching on from one past the last hit. 20 * 149 = 2980 letters fill
    // the whole pieces and the remaining 20 make the 21st, each reported by itself.
    size_t reports = 0;
    for (size_t at = t.find("cannot be analyzed"); at != std::string::npos;
         at = t.find("cannot be analyzed", at + 1))
        ++reports;
    EXPECT_EQ(reports, 21u); // 20 pieces of 149 letters and the rest
}

// The plain word of 300 letters comes out as 149 + 149 + 2. From the HlpItem just 150 letters come
// out, as 149 + 1, so the two input paths have different limits. The letter "a" is used because
// the grammar accepts pieces of any length made of it.
TEST_F(DmorWired, LongWordsAreSplit) {
    Open();
    Words({std::string(300, 'a')});
    Put(SYC_GER_HLP, Hlp(std::string(300, 'a'), "", ""));
    EXPECT_EQ(Flush(), (Out{"66:" + std::string(149, 'a'), "69: ", "66:" + std::string(149, 'a'),
                            "69: ", "66:aa", "69: ", "66:" + std::string(149, 'a'), "69: ",
                            "66:a", "69: ", "125=0"}));
    EXPECT_NE(Trace().find("*** very long input word has been split"), std::string::npos);
}

// Eleven dots and a comma are 12 characters, which come out as a piece of 10 and a piece of 2.
TEST_F(DmorWired, LongSeparatorIsSplit) {
    Open();
    Put(SYC_ALL_PRE_SEPR, "...........,");
    EXPECT_EQ(Flush(), (Out{"66:..........", "66:.,", "125=0"}));
    // The text must match the task's report letter for letter, spelling included.
    EXPECT_NE(Trace().find("*** very long input spearator has been split"), std::string::npos);
}

// The first exception brings its own phonetics, which go out with the tag and a trailing space; an
// analysed word has no such space. The second has no phonetics, so "Kind" is analysed, and of its
// tag "xy+" the "+" is what appears.
TEST_F(DmorWired, ExceptionsGivePhoneticsOrAreAnalysed) {
    Open();
    SycItem e = ExceptMake(&task_, "%K", "haUs", "", "Haus", "");
    // The string takes a copy of the item's bytes, so the item can be released straight after Put.
    Put(SYC_EXCEPT, std::string(reinterpret_cast<char*>(e.data), SYC_EXCEPT_SIZE));
    SycRelease(&task_, &e);
    e = ExceptMake(&task_, "xy+", "", "Kind", "Kind", "");
    Put(SYC_EXCEPT, std::string(reinterpret_cast<char*>(e.data), SYC_EXCEPT_SIZE));
    SycRelease(&task_, &e);
    EXPECT_EQ(Flush(), (Out{"66:haUs %K ", "69: ", "66:kInt +", "69: ", "125=0"}));
}

TEST_F(DmorWired, WordLeftOverAtTheEndIsAnalysed) {
    Open();
    // "_" is a marker: "haus" waits for more and is flushed at the end.
    Words({"Haus", "_"});
    EXPECT_EQ(Flush(), (Out{"66:haUs %K", "69: ", "125=0"}));
    EXPECT_NE(Trace().find("*** word part left over at end of sentence"), std::string::npos);
}

TEST_F(DmorWired, MarksBelowTheLimitAreBufferedFromItOnTheyEndTheSentence) {
    Open();
    Words({"der"});
    // One below the limit: Exec gives no output, and the mark later leaves after the word, so
    // input order is kept.
    PutInline(SYC_SGM, 3145727);
    Exec();
    EXPECT_TRUE(Take().empty()); // buffered with the word
    PutInline(SYC_SGM, 3145728);
    Exec();
    // The sentence ended without a SYC_FLUSH.
    EXPECT_EQ(Take(), (Out{"66:de:6 %A", "69: ", "100=3145727", "100=3145728"}));
}

// The cut keeps a sentence without an end from being held back for ever. Of the output strings, 0
// and 1 are the word and its separator, 2 to 501 the first 500 silences, 502 the inserted mark,
// and 503 to 602 the other 100.
TEST_F(DmorWired, ItemsWithoutAnEndAreCutOnceAt501) {
    Open();
    Words({"der"});
    for (int i = 0; i < 600; ++i)
        PutInline(SYC_SIL, 1);
    Exec();
    const Out out = Take();
    // The word and 500 SYC_SIL make 501; the rest go at once after the cut.
    ASSERT_EQ(out.size(), 2u + 500u + 1u + 100u);
    EXPECT_EQ(out[501], "43=1");
    // A sentence mark, not a SYC_FLUSH: the text's audio does not end there.
    EXPECT_EQ(out[502], "100=3145728");
    EXPECT_EQ(std::count(out.begin(), out.end(), "100=3145728"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "125=0"), 0);
}

// Between the two voice items the word keeps its input type 65 and the exception its type 79. Once
// voice 0 is back, the same word is analysed and comes out as type 66.
TEST_F(DmorWired, OtherVoiceItemsPassUnchanged) {
    Open();
    PutInline(SYC_VOX, 1);
    Words({"Haus"});
    SycItem e = ExceptMake(&task_, "", "haUs", "", "Haus", "");
    Put(SYC_EXCEPT, std::string(reinterpret_cast<char*>(e.data), SYC_EXCEPT_SIZE));
    SycRelease(&task_, &e);
    PutInline(SYC_VOX, 0);
    Words({"Haus"});
    const Out out = Flush();
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], "10=1");
    EXPECT_EQ(out[1], "65:Haus");
    // The exception's data is a raw structure, so just its type is compared.
    EXPECT_EQ(out[2].substr(0, 3), "79:");
    EXPECT_EQ(out[3], "10=0");
    EXPECT_EQ(out[4], "66:haUs %K");
}

// SYC_FIN ends the sentence without a flush: the buffered word goes out first, then the item with
// its value 5 unchanged.
TEST_F(DmorWired, FinEndsTheTaskAfterTheOutput) {
    Open();
    Words({"der"});
    PutInline(SYC_FIN, 5);
    Exec();
    EXPECT_EQ(Take(), (Out{"66:de:6 %A", "69: ", "127=5"}));
}

TEST_F(DmorWired, ClearInterruptDropsTheSentence) {
    Open();
    Words({"der"});
    // Lets the task take the word into its sentence before the interrupt, so that the clear acts
    // on the task's own buffer.
    Exec();
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(Flush(), (Out{"125=0"}));
    // The return value tells the two interrupts apart: 1 for the clear, 0 for the pause.
    EXPECT_EQ(row_.intr(&task_, SYC_INT_PAUSE, nullptr), 0);
}

TEST_F(DmorWired, InitReportsItsSteps) {
    Open();
    const std::string t = Trace();
    EXPECT_NE(t.find("Module dmor, Acces et chargements globaux :"), std::string::npos);
    EXPECT_NE(t.find("\tfunction word lexicon:\t" + dir_ + "/FuncLex.txt\n"), std::string::npos);
    EXPECT_TRUE(ger::MorphDataBlock().writable());
}

// These tests skip Open and call LoadMorphData themselves, so that its return value of 0 can be
// checked.
class DmorInitFails : public DmorWired {};

TEST_F(DmorInitFails, MissingResourceStopsTheInit) {
    // kData has no [ClusLex] section, yet the init needs the resource: the writer lists it even
    // for a description without one.
    ASSERT_EQ(SycLoadResources(WriteData(kData, "ClusLex").c_str()), 1);
    EXPECT_EQ(ger::LoadMorphData(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_NE(Trace().find("*** cannot access resource 'ClusLex' for cluster lexicon"),
              std::string::npos);
}

TEST_F(DmorInitFails, MissingFileStopsTheInit) {
    ASSERT_EQ(SycLoadResources(WriteData(kData).c_str()), 1);
    // The resource still names the file, so the lookup succeeds and opening fails. That gives
    // another report than a missing resource, with the path in it.
    std::filesystem::remove(dir_ + "/WordGram.txt");
    EXPECT_EQ(ger::LoadMorphData(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_NE(Trace().find("*** cannot find word grammar '" + dir_ + "/WordGram.txt'"),
              std::string::npos)
        << Trace();
}

// The block saved beside the files at the first init and mapped by the
// next ones; whatever spoils the saved image, the block is built again
// from the files and saved anew.
class DmorSavedBlock : public DmorWired {
  protected:
    std::string Image() const { return dir_ + "/" + dmor::kMorphImageName; }
    // A fresh run's global init; the trace of that init alone.
    std::string Init() {
        // The trace grows over the whole test, so the text from before this init is cut off;
        // otherwise an earlier run's lines would satisfy the checks. The init reads the rsrc.dsc
        // that WriteData left, so WriteData must have run.
        const size_t before = Trace().size();
        EXPECT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        EXPECT_EQ(SycLoadResources((dir_ + "/rsrc.dsc").c_str()), 1);
        EXPECT_EQ(ger::LoadMorphData(nullptr, 0, nullptr, nullptr), 1);
        return Trace().substr(before);
    }
    // Returns a copy of all the block's bytes, since the next Init replaces the block it came
    // from.
    std::vector<uint8_t> Block() const {
        const dmor::MorphBlock m = ger::MorphDataBlock();
        return m ? std::vector<uint8_t>(m.base(), m.base() + dmor::kMorphDataSize)
                 : std::vector<uint8_t>{};
    }
    static bool Mapped(const std::string& trace) {
        return trace.find("\tmorphology image:\t") != std::string::npos;
    }
};

TEST_F(DmorSavedBlock, FirstInitSavesTheBlockTheNextMapsIt) {
    WriteData(kData);
    const std::string first = Init();
    EXPECT_FALSE(Mapped(first));
    EXPECT_NE(first.find("morphology image written"), std::string::npos) << first;
    const std::vector<uint8_t> built = Block();
    ASSERT_TRUE(std::filesystem::exists(Image()));
    const std::string second = Init();
    EXPECT_TRUE(Mapped(second)) << second;
    // A build from the files reports each lexicon with "lexicon:" and a tab, so the absence of
    // that text shows that the image alone was used.
    EXPECT_EQ(second.find("lexicon:\t"), std::string::npos) << "no file read again";
    EXPECT_TRUE(Block() == built);
    // Still writable: a new tag goes into this engine's own copy of a page.
    EXPECT_TRUE(ger::MorphDataBlock().writable());
}

TEST_F(DmorSavedBlock, MappedBlockAnalysesAsTheBuiltOne) {
    Open();
    Words({"Haus", "_t\x81r", "der"});
    const Out built = Flush();
    ASSERT_TRUE(std::filesystem::exists(Image()));
    // Calls the base class and not this fixture's own TearDown, which would delete the folder and
    // the image in it. Open then writes the same source files again, and the image must still be
    // accepted, so rewriting a file with equal content must not count as a change.
    WiredRow::TearDown(); // a new run over the same folder
    WiredRow::SetUp();
    Open();
    EXPECT_TRUE(Mapped(Trace())) << Trace();
    Words({"Haus", "_t\x81r", "der"});
    EXPECT_EQ(Flush(), built);
}

TEST_F(DmorSavedBlock, SpoiledImageIsBuiltAgainAndSaved) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // reach the byte editor through the static sEdit below.
        void (*spoil)(const std::string& image, const std::string& dir);
        const char* report;
    };
    auto edit = [](const std::string& path, size_t at, uint8_t value) {
        // Opening for both input and output keeps the file's content; output alone would empty it.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(value));
    };
    static decltype(edit) sEdit = edit;
    const Case cases[] = {
        {"cut by a byte",
         [](const std::string& image, const std::string&) {
             std::filesystem::resize_file(image, std::filesystem::file_size(image) - 1);
         },
         "damaged"},
        {"a block byte changed",
         [](const std::string& image, const std::string&) {
             // Changes a byte inside the block, past the header, while the file size stays right,
             // so the content itself has to be checked.
             sEdit(image, dmor::kMorphImageHeaderSize + 12345, 0x5A);
         },
         "damaged"},
        {"not an image",
         [](const std::string& image, const std::string&) { std::ofstream(image) << "text\n"; },
         "damaged"},
        {"another build version",
         [](const std::string& image, const std::string&) {
             // Byte 12 of the header belongs to the version. A mismatch there is reported in the
             // same words as changed source files.
             sEdit(image, 12, dmor::kMorphImageVersion + 1);
         },
         "made from other files"},
        {"a source file changed",
         [](const std::string&, const std::string& dir) {
             // Repeats a line that kData already has. A second equal line still adds an entry, so
             // the new block differs from the first.
             std::ofstream(dir + "/MorphLex.txt", std::ios::app) << "N weg ve:k\n";
         },
         "made from other files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the source files afresh and removes the image, so each case starts from a clean
        // build whatever the one before it spoiled.
        WriteData(kData);
        std::filesystem::remove(Image());
        Init();
        const std::vector<uint8_t> fromFiles = Block();
        c.spoil(Image(), dir_);
        const std::string again = Init();
        EXPECT_FALSE(Mapped(again)) << again;
        EXPECT_NE(again.find(c.report), std::string::npos) << again;
        EXPECT_NE(again.find("morphology image written"), std::string::npos) << again;
        // In the other cases the sources are untouched, so the rebuilt block must equal the first
        // byte for byte.
        if (std::string(c.name) != "a source file changed") {
            EXPECT_TRUE(Block() == fromFiles);
        }
        EXPECT_TRUE(Mapped(Init())) << "saved anew";
    }
}

TEST(GermanLower, FoldsAsTheTableSays) {
    struct Row {
        std::vector<int> in;
        int out;
    };
    // The table lists 34 codes; 156 to 159 are the four between 128 and 165 that it leaves out.
    // 129, 132 and 148 stand in their own rows because they map to themselves.
    const Row rows[] = {{{128, 135}, 's'},
                        {{129, 150, 151, 152, 154, 163}, 0x81},
                        {{130, 137, 144}, 'e'},
                        {{132, 136, 142}, 0x84},
                        {{134, 143, 147, 149, 155, 162}, 'o'},
                        {{139, 140, 141, 161}, 'i'},
                        {{148, 153}, 0x94},
                        {{164, 165}, 'n'},
                        {{131, 133, 138, 145, 146, 160}, 'a'}};
    std::vector<int> seen;
    for (const Row& r : rows)
        for (int c : r.in) {
            EXPECT_EQ(ger::GermanLower(static_cast<uint8_t>(c)), r.out) << c;
            seen.push_back(c);
        }
    // Checks the other 222 codes: ASCII capitals move up by 32, as 'H' 72 to 'h' 104, and the rest
    // must come back unchanged.
    for (int c = 0; c < 256; ++c) {
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        const int want = c >= 'A' && c <= 'Z' ? c + 32 : c;
        EXPECT_EQ(ger::GermanLower(static_cast<uint8_t>(c)), want) << c;
    }
    EXPECT_EQ(seen.size(), 38u - 4u); // 128 to 165 less the four unchanged
}

} // namespace
