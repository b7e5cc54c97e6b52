// The rules reader on files made by the rules writer (and damaged copies
// of them), the static-data block, loading and installing through
// SycLoadStad, and the lattice's transcriptions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "RulesFixture.h"
#include "engcommon/PrebuiltBlock.h"
#include "exsc/LetterToSound.h"
#include "exsc/PhoneTries.h"
#include "sonaro_test/ReportCapture.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

// Checks the rules from text to transcription: the writer's text is parsed into a set, encoded as
// a block, loaded through a static-data entry, installed as a view and run through the lattice.
// Small text helpers damage a good file in one place, so that a failure can be tied to its
// message. The fixtures build on one another: a trace capture first, then the static data and a
// rules file on disk, then a prebuilt block with its mark beside that file. Loading comes before
// installing, and the static data is renewed wherever a test plays a second run.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The expectation above records a missing pattern but does not stop the test, and replacing at
    // npos would throw.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The line of `s` starting with `key`, taken out.
std::string Cut(std::string& s, const std::string& key) {
    // Edits the caller's string and returns the removed part, so that a test can put it back
    // elsewhere.
    const size_t at = s.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    // A section ends at the first semicolon followed by a newline, which may lie lines further
    // down: an empty group has its closing brace on the next line. The 2 takes the semicolon and
    // the newline along.
    const size_t end = s.find(";\n", at) + 2;
    std::string line = s.substr(at, end - at);
    s.erase(at, end - at);
    return line;
}

// The byte offset of the block's last context number (header words 5, the
// count, and 12, where the numbers begin).
size_t LastContextNumber(const std::vector<uint8_t>& block) {
    // Words are 4 bytes wide, so word 5 is at byte 20 and word 12 at byte 48. They are copied out,
    // not read through a cast pointer, because a byte vector promises no word type.
    uint32_t count = 0, at = 0;
    std::memcpy(&count, block.data() + 4 * 5, 4);
    std::memcpy(&at, block.data() + 4 * 12, 4);
    EXPECT_GT(count, 0u);
    // The numbers take 2 bytes each: with a count of 3 the last one starts 4 bytes after the
    // first. Callers set the byte after this offset to 0xFF, which makes the number at least 255
    // in either byte order.
    return at + 2 * (count - 1);
}

class RulesRead : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    // A new, empty trace.
    void Fresh() {
        // The old capture is destroyed before the new one is made. Assigning the new one directly
        // would construct it while the old was still alive.
        capture_.reset();
        SycResetReporting();
        capture_ = std::make_unique<sonaro_test::ReportCapture>();
    }
    std::string Trace() { return capture_->text(); }
    std::unique_ptr<sonaro_test::ReportCapture> capture_;
};

// Correspondence 0 is an empty placeholder, so the 11 described ones are numbered from 1 and the
// count is 12. Group 0 belongs to the space and the letters follow, which puts c at 3 and e at 5.
TEST_F(RulesRead, WrittenFileReadsBack) {
    eng::RuleSet set;
    ASSERT_TRUE(eng::parse_rules_text(RulesText(kSmallRules), set)) << Trace();
    EXPECT_EQ(set.version, "test-1");
    ASSERT_EQ(set.correspondences.size(), 12u);
    EXPECT_EQ(set.correspondences[0].grapheme, "");
    EXPECT_EQ(set.correspondences[1].grapheme, " ");
    EXPECT_EQ(set.correspondences[1].phones, "| ");
    // Number 9 is eE, the silent e: empty phones are a valid value and must survive the reading.
    EXPECT_EQ(set.correspondences[9].phones, "");
    EXPECT_EQ(set.groups[0].size(), 1u);
    EXPECT_EQ(set.groups[3].size(), 2u); // cS, c
    EXPECT_EQ(set.groups[5].size(), 3u); // eE, e, ee
    ASSERT_EQ(set.rules.size(), 11u);
    // The context is stored as a correspondence number: "right e" names the label e, the tenth in
    // the description, and not eE or ee, which cover the same letter.
    EXPECT_EQ(set.rules[1].right, std::vector<uint16_t>{10});
    EXPECT_EQ(set.rules[1].weight, 5);
}

struct Damage {
    const char* name;
    // A plain function pointer is enough, since the edits capture nothing. Each edit takes its
    // text by value, so the good text stays whole for the next case.
    std::string (*edit)(std::string);
    const char* message;
};

// The replaced numbers are chosen just outside or well outside what kSmallRules holds: it has 11
// rules, so an entry reaching to 12 is too far, and its correspondences end at 11, so 12 and 40
// name none. A change to kSmallRules that renumbers them also changes the patterns searched for
// here.
const Damage kDamages[] = {
    {"rules before their count",
     [](std::string s) {
         // Cut shortens s, so it runs in a statement of its own before s is joined with the line.
         const std::string line = Cut(s, "Num_Trans_Rules");
         return s + line;
     },
     "format error (keyword)"},
    {"unknown keyword", [](std::string s) { return s + "Rule_Set = { } ;\n"; }, "format error (keyword)"},
    {"repeated section",
     [](std::string s) { return s + "Num_Trans_Rules = { 1 } ;\n"; }, "format error (keyword)"},
    {"correspondence out of order", [](std::string s) { return Replace(s, "{ 2 \"c\"", "{ 3 \"c\""); },
     "format error (Correspondences)"},
    {"group given twice", [](std::string s) { return s + "Z_graphemes = {\n} ;\n"; },
     "format error (Graphemes)"},
    {"group of no letter", [](std::string s) { return s + "a_graphemes = {\n} ;\n"; },
     "format error (Graphemes)"},
    {"group missing",
     [](std::string s) {
         Cut(s, "Z_graphemes");
         return s;
     },
     "format error (Graphemes)"},
    {"group entry past the rules", [](std::string s) { return Replace(s, "{ 1 0 1 }", "{ 1 0 12 }"); },
     "format error (Graphemes)"},
    {"group entry of no correspondence", [](std::string s) { return Replace(s, "{ 1 0 1 }", "{ 40 0 1 }"); },
     "format error (Graphemes)"},
    {"context of no correspondence", [](std::string s) { return Replace(s, "{ 10 0 }", "{ 12 0 }"); },
     "format error (Rules)"},
    {"cut short",
     [](std::string s) {
         // Takes off the end of the last section, so the text stops before everything declared has
         // been given.
         s.resize(s.size() - 40);
         return s;
     },
     "format error (underspecified)"},
    {"no version",
     [](std::string s) {
         Cut(s, "Trans_Rules_Version");
         return s;
     },
     "format error (underspecified)"},
};

TEST_F(RulesRead, DamagedFilesFailWithTheirMessage) {
    const std::string good = RulesText(kSmallRules);
    for (const Damage& d : kDamages) {
        // Several cases expect the same message, so an old trace could satisfy the search for the
        // wrong case.
        Fresh();
        eng::RuleSet set;
        EXPECT_FALSE(eng::parse_rules_text(d.edit(good), set)) << d.name;
        EXPECT_NE(Trace().find(d.message), std::string::npos) << d.name << "\n" << Trace();
        // A failed parse must leave nothing behind, even when sections before the damage were read
        // without error.
        EXPECT_TRUE(set.correspondences.empty()) << d.name;
    }
}

TEST_F(RulesRead, DeclaredSizeOneTooLargeIsUnderspecified) {
    // The first pass alters the declared text size and the second the declared number of rule
    // cells. Only the declaration is off by one; the sections hold what they held before, so the
    // space is not filled up.
    for (int which = 0; which < 2; ++which) {
        engrules::RulesSource src = RulesSourceOf(kSmallRules);
        (which == 0 ? src.textSizeExtra : src.ruleCellsExtra) = 1;
        eng::RuleSet set;
        EXPECT_FALSE(eng::parse_rules_text(RulesText(src), set));
        EXPECT_NE(Trace().find("TRANSCRIBER/XSCRULES"), std::string::npos);
        EXPECT_NE(Trace().find("format error (underspecified)"), std::string::npos) << which;
    }
}

TEST_F(RulesRead, DeclaredSizeOneTooSmallIsFull) {
    // The opposite of the case above: the content needs one more unit than was declared, so
    // storing it runs out of room and is refused with another message.
    for (int which = 0; which < 2; ++which) {
        engrules::RulesSource src = RulesSourceOf(kSmallRules);
        (which == 0 ? src.textSizeExtra : src.ruleCellsExtra) = -1;
        eng::RuleSet set;
        EXPECT_FALSE(eng::parse_rules_text(RulesText(src), set));
        EXPECT_NE(Trace().find("memory block full"), std::string::npos) << which;
    }
}

TEST_F(RulesRead, SectionsInAnotherOrderLoad) {
    std::string text = RulesText(kSmallRules);
    // The version goes to the end and the group count to the front. The rest keeps its order, so
    // the rule count still comes before the rules, which the reader does insist on.
    const std::string version = Cut(text, "Trans_Rules_Version");
    const std::string groups = Cut(text, "Num_Graphemes");
    eng::RuleSet set;
    EXPECT_TRUE(eng::parse_rules_text(groups + text + version, set)) << Trace();
}

TEST_F(RulesRead, SixteenContextNumbersAreTooMany) {
    std::string description = kSmallRules;
    // t is correspondence 5, so fifteen of them are written as a list of fives, and the
    // replacement below slips in a sixteenth. The first parse has to succeed to show that 15 is
    // the limit and that the later failure comes from the added number alone.
    description += "rule a 1 left";
    for (int i = 0; i < 15; ++i)
        description += " t";
    description += "\n";
    std::string text = RulesText(description);
    eng::RuleSet set;
    ASSERT_TRUE(eng::parse_rules_text(text, set)) << Trace(); // 15 fit
    text = Replace(text, "{ 5 5 5", "{ 5 5 5 5");
    EXPECT_FALSE(eng::parse_rules_text(text, set));
    EXPECT_NE(Trace().find("CONTEXT_SIZE too small (< 16)"), std::string::npos) << Trace();
}

TEST_F(RulesRead, BlockRoundTripAndDamagedBlocks) {
    eng::RuleSet set, back;
    ASSERT_TRUE(eng::parse_rules_text(RulesText(kSmallRules), set));
    std::vector<uint8_t> block = eng::encode_rules(set);
    ASSERT_TRUE(eng::decode_rules(block, back));
    // Comparing the re-encoded bytes covers every stored field at once, without a comparison of
    // the sets.
    EXPECT_EQ(eng::encode_rules(back), block);
    // The cuts reach from nothing, through less than one 4-byte word, to a single missing byte: a
    // block has to be complete to be decoded.
    for (size_t cut : {size_t{0}, size_t{3}, block.size() / 2, block.size() - 1})
        EXPECT_FALSE(eng::decode_rules(std::span<const uint8_t>(block).first(cut), back)) << cut;
    std::vector<uint8_t> bad = block;
    bad[LastContextNumber(bad) + 1] = 0xFF; // a number past the correspondences
    EXPECT_FALSE(eng::decode_rules(bad, back));
    // Starts again from the good block, so that the refusal below is due to the format word alone.
    bad = block;
    bad[4] = 1; // the first block format
    EXPECT_FALSE(eng::decode_rules(bad, back));
}

// The engine reads the block in place: a view of it transcribes as the
// parsed set does, and is refused where its words are not aligned.
TEST_F(RulesRead, ViewOfTheBlockReadsAsTheSet) {
    eng::RuleSet set;
    ASSERT_TRUE(eng::parse_rules_text(RulesText(kSmallRules), set));
    const std::vector<uint8_t> block = eng::encode_rules(set);
    eng::RuleView view;
    ASSERT_TRUE(view.attach(block));
    EXPECT_EQ(view.version(), "test-1");
    ASSERT_EQ(view.correspondence_count(), set.correspondences.size());
    // Starts at 1 because number 0 is the placeholder.
    for (uint16_t c = 1; c < set.correspondences.size(); ++c) {
        EXPECT_EQ(view.grapheme(c), set.correspondences[c].grapheme) << c;
        EXPECT_EQ(view.phones(c), set.correspondences[c].phones) << c;
    }
    ASSERT_EQ(view.rule_count(), set.rules.size());
    for (size_t r = 0; r < set.rules.size(); ++r) {
        const eng::RuleRef x = view.rule(r);
        EXPECT_EQ(std::vector<uint16_t>(x.left.begin(), x.left.end()), set.rules[r].left) << r;
        EXPECT_EQ(std::vector<uint16_t>(x.right.begin(), x.right.end()), set.rules[r].right) << r;
        EXPECT_EQ(x.weight, set.rules[r].weight) << r;
    }
    eng::PhoneTries tries;
    ASSERT_TRUE(eng::phone_tries_build(tries));
    // The last run has letters that no group covers, so both forms must also agree on what they
    // leave out.
    for (const char* run : {" cat ", " dog ", " tee ", " cete ", " xyz "})
        EXPECT_EQ(eng::rules_transcription(view, tries, run, nullptr, 500),
                  eng::rules_transcription(set, tries, run, nullptr, 500))
            << run;
    // Only non-stopping checks stand between the build and this call, so the tries are freed even
    // when a comparison fails.
    eng::phone_tries_free(tries);
    // The vector's storage is aligned, so a copy that begins one byte in is sure to be misaligned
    // while its content stays valid.
    std::vector<uint8_t> shifted(block.size() + 1);
    std::memcpy(shifted.data() + 1, block.data(), block.size());
    EXPECT_FALSE(view.attach(std::span<const uint8_t>(shifted).subspan(1)));
    // The view was attached to a good block before; a refused attach must empty it and not leave
    // it on the old one.
    EXPECT_EQ(view.correspondence_count(), 0u);
}

class RulesLoad : public RulesRead {
  protected:
    // The capture is made first, so that reports from loading the static data reach the trace as
    // well.
    void SetUp() override {
        RulesRead::SetUp();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        path_ = std::filesystem::temp_directory_path() /
                ("exsc_rules_" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    // Returns the entry in whatever state the load left it, and the callers check that state. The
    // entry is tested with EXPECT because the stopping checks of the test framework cannot be used
    // in a function that returns a value.
    SycStad Load(const std::string& text) {
        std::ofstream(path_) << text;
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
        EXPECT_TRUE(e);
        SycLoadStad(eng::load_rules, SYC_ZONE_EXEC, e, nullptr);
        return e;
    }
    std::filesystem::path path_;
};

// Loading only fills the entry; the rules can be used once install_rules has accepted its block.
// Releasing undoes both steps: the entry becomes unloaded and the installed view empty.
TEST_F(RulesLoad, LoadedBlockInstallsAndReleases) {
    SycStad e = Load(RulesText(kSmallRules));
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    ASSERT_TRUE(eng::install_rules(e.handle()));
    EXPECT_EQ(eng::installed_rules().version(), "test-1");
    eng::release_rules(e);
    EXPECT_EQ(e.state(), SYC_STAD_UNLOADED);
    EXPECT_EQ(eng::installed_rules().correspondence_count(), 0u);
}

TEST_F(RulesLoad, MalformedFileMarksTheEntryFailed) {
    engrules::RulesSource src = RulesSourceOf(kSmallRules);
    src.textSizeExtra = 1;
    SycStad e = Load(RulesText(src));
    EXPECT_EQ(e.state(), SYC_STAD_FAILED);
    EXPECT_NE(Trace().find("format error (underspecified)"), std::string::npos);
}

// The prebuilt block beside the rules file ("FILE.blk").
class RulesPrebuilt : public RulesLoad {
  protected:
    // The rules path differs by process but not by test, so a block or mark left here would be
    // picked up by the next test of the same process. Removing a file that does not exist is no
    // error, so tests without a mark need no special case.
    void TearDown() override {
        std::filesystem::remove(BlockPath());
        std::filesystem::remove(MarkPath());
        RulesLoad::TearDown();
    }
    std::string MarkPath() const { return BlockPath() + eng::kCheckMarkSuffix; }
    // A new run: fresh static data.
    void NewRun() {
        SycFreeInitStatic();
        SycFreeExecStatic();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    std::string BlockPath() const { return path_.string() + eng::kPrebuiltSuffix; }
    static std::vector<uint8_t> BlockOf(const std::string& text) {
        eng::RuleSet set;
        EXPECT_TRUE(eng::parse_rules_text(text, set));
        return eng::encode_rules(set);
    }
    // Replaces an earlier block file entirely. Binary mode keeps the bytes as they are on every
    // platform.
    void WriteBlock(const std::vector<uint8_t>& image) {
        std::ofstream(BlockPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // Differs from kSmallRules in one character of the version, so the text has the same length
    // and the version alone tells which set was taken.
    static std::string OtherText() {
        std::string d = kSmallRules;
        d.replace(d.find("test-1"), 6, "test-2");
        return RulesText(d);
    }
};

TEST_F(RulesPrebuilt, BlockMadeFromTheTextIsTakenInsteadOfParsing) {
    const std::string text = RulesText(kSmallRules);
    // Bound to this text but holding the other set: seeing "test-2" shows
    // the block was used and the text not parsed.
    WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, text, BlockOf(OtherText())));
    SycStad e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED) << Trace();
    ASSERT_TRUE(eng::install_rules(e.handle()));
    EXPECT_EQ(eng::installed_rules().version(), "test-2");
    eng::release_rules(e);
}

// A stale block is not a failure, unlike a damaged one: it is reported, the text is parsed in its
// place, and the version read is therefore test-1. One image is bound to another text, the other
// has a changed byte in its header.
TEST_F(RulesPrebuilt, StaleBlockIsReportedAndTheTextParsed) {
    const std::string text = RulesText(kSmallRules);
    std::vector<uint8_t> older = eng::prebuilt_image(eng::kRulesBlockTag, text, BlockOf(OtherText()));
    older[6] = '1'; // written by a build before this block layout
    const std::vector<uint8_t> images[] = {
        eng::prebuilt_image(eng::kRulesBlockTag, OtherText(), BlockOf(OtherText())), older};
    for (const std::vector<uint8_t>& image : images) {
        // Each image gets fresh static data and an empty trace, so the report must come from this
        // load and not from the one before.
        SycFreeInitStatic();
        SycFreeExecStatic();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        Fresh();
        WriteBlock(image);
        SycStad e = Load(text);
        ASSERT_EQ(e.state(), SYC_STAD_LOADED) << Trace();
        EXPECT_NE(Trace().find("is stale"), std::string::npos) << Trace();
        ASSERT_TRUE(eng::install_rules(e.handle()));
        EXPECT_EQ(eng::installed_rules().version(), "test-1");
        eng::release_rules(e);
    }
}

// A block is stamped by its text, never by the file's time: the text's
// block is the same bytes whenever it is made, and it is taken whatever
// time its file has; a block of another text of the same size is stale
// whatever time it was made at.
TEST_F(RulesPrebuilt, BlockIsStampedByItsTextNotByTheFileTime) {
    const std::string text = RulesText(kSmallRules);
    // Equal sizes matter below: a check by length alone could not tell the two texts apart.
    ASSERT_EQ(OtherText().size(), text.size());
    std::ofstream(path_) << text;
    std::string error;
    ASSERT_TRUE(eng::write_prebuilt_block(BlockPath(), eng::kRulesBlockTag, text, BlockOf(text), error))
        << error;
    std::ifstream first(BlockPath(), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    // Moves the text's time back by 50 hours between the two writings; if any file time went into
    // the block, the bytes compared below would differ.
    std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) - std::chrono::hours(50));
    ASSERT_TRUE(eng::write_prebuilt_block(BlockPath(), eng::kRulesBlockTag, text, BlockOf(text), error))
        << error;
    std::ifstream second(BlockPath(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>()), before);
    struct Step {
        std::string blockText;
        const char* version;
        bool stale;
    };
    // Each block holds the other set: seeing "test-2" shows it was taken.
    for (const Step& step : {Step{text, "test-2", false}, Step{OtherText(), "test-1", true}}) {
        SycFreeInitStatic();
        SycFreeExecStatic();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        Fresh();
        std::ofstream(path_) << text;
        WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, step.blockText, BlockOf(OtherText())));
        // Makes the text file newer than the block in both steps, so a comparison of times would
        // call both stale, yet only the second one may be.
        std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) + std::chrono::seconds(2));
        // Repeats the steps of Load by hand, because Load writes the text file again and would
        // undo the time just set.
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
        ASSERT_TRUE(e);
        SycLoadStad(eng::load_rules, SYC_ZONE_EXEC, e, nullptr);
        ASSERT_EQ(e.state(), SYC_STAD_LOADED) << Trace();
        EXPECT_EQ(Trace().find("is stale") != std::string::npos, step.stale) << Trace();
        ASSERT_TRUE(eng::install_rules(e.handle()));
        EXPECT_EQ(eng::installed_rules().version(), step.version);
        eng::release_rules(e);
    }
}

TEST_F(RulesPrebuilt, ToolOutputEqualsTheParsedBlock) {
    const std::string text = RulesText(kSmallRules);
    std::string error;
    ASSERT_TRUE(eng::write_prebuilt_block(BlockPath(), eng::kRulesBlockTag, text, BlockOf(text), error))
        << error;
    SycStad e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED) << Trace();
    const uint8_t* p = e.data();
    // The entry is read through a bare pointer, so the length to compare comes from the block
    // expected.
    const std::vector<uint8_t> want = BlockOf(text);
    EXPECT_EQ(std::vector<uint8_t>(p, p + want.size()), want);
}

TEST_F(RulesPrebuilt, DamagedBlockFileFailsTheLoad) {
    const std::string text = RulesText(kSmallRules);
    const std::vector<uint8_t> good = eng::prebuilt_image(eng::kRulesBlockTag, text, BlockOf(text));
    // Hides the outer struct of the same name within this test: a case here carries a finished
    // image instead of an edit of the text.
    struct Damage {
        const char* name;
        std::vector<uint8_t> image;
    };
    std::vector<Damage> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"block cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // Copied so that good stays intact for the cases after it. A block file must have exactly the
    // right length: one byte too many is refused like one too few.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"trailing byte", longer});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    // The content is good but stored under another tag, so it must not be taken for rules.
    cases.push_back({"tag", eng::prebuilt_image("duration", text, BlockOf(text))});
    std::vector<uint8_t> inner = good;
    inner[eng::kPrebuiltHeaderSize] ^= 1; // the block's own size
    cases.push_back({"inner size", inner});
    for (const Damage& d : cases) {
        SycFreeInitStatic();
        SycFreeExecStatic();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        WriteBlock(d.image);
        SycStad e = Load(text);
        // Although the text beside it is good, the load does not fall back on parsing: a damaged
        // block fails the entry, where a stale one is only reported.
        EXPECT_EQ(e.state(), SYC_STAD_FAILED) << d.name;
        EXPECT_NE(Trace().find(".blk"), std::string::npos) << d.name << "\n" << Trace();
    }
}

TEST_F(RulesPrebuilt, BlockWithBadContentDoesNotInstall) {
    const std::string text = RulesText(kSmallRules);
    std::vector<uint8_t> block = BlockOf(text);
    block[LastContextNumber(block) + 1] = 0xFF; // a number past the correspondences
    WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, text, block));
    SycStad e = Load(text);
    // The load succeeds because the wrapping is right and bound to this text; the bad context
    // number is found only when the installation reads the entries.
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    EXPECT_FALSE(eng::install_rules(e.handle()));
}

// The entry checks of a prebuilt block leave their mark beside it; a block
// file written since (its modification time set back) is checked again.
TEST_F(RulesPrebuilt, ACheckedBlockLeavesAMarkAndOneWrittenSinceIsCheckedAgain) {
    const std::string text = RulesText(kSmallRules);
    std::vector<uint8_t> block = BlockOf(text);
    WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, text, block));
    SycStad e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    ASSERT_TRUE(eng::install_rules(e.handle(), 0));
    ASSERT_TRUE(std::filesystem::exists(MarkPath()));
    // Kept so that it can be put back after the file has been changed.
    const auto written = std::filesystem::last_write_time(BlockPath());
    block[LastContextNumber(block) + 1] = 0xFF; // a number past the correspondences
    std::vector<uint8_t> image = eng::prebuilt_image(eng::kRulesBlockTag, text, block);
    // Opening for both reading and writing overwrites the file in place without emptying it first.
    // The new image is as long as the old, so with the time put back neither size nor modification
    // time gives the change away.
    std::fstream(BlockPath(), std::ios::binary | std::ios::in | std::ios::out)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    std::filesystem::last_write_time(BlockPath(), written);
    NewRun();
    e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    // Had the old mark been accepted, the bad number would have gone unread and the installation
    // would have succeeded, as it does in the next test.
    EXPECT_FALSE(eng::install_rules(e.handle(), 0));
}

// A mark of the block file as it is stands for an earlier run's checks:
// the entries are not read again (the header and sections still are).
TEST_F(RulesPrebuilt, AMarkOfTheBlockFileAsItIsIsTaken) {
    const std::string text = RulesText(kSmallRules);
    std::vector<uint8_t> block = BlockOf(text);
    // Without a mark this block is refused, so a successful installation below proves that the
    // entries were not read.
    block[LastContextNumber(block) + 1] = 0xFF;
    WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, text, block));
    // A named string, because the array below points into it; the characters of a temporary would
    // be gone after the statement.
    const std::string blockPath = BlockPath();
    const char* const paths[1] = {blockPath.c_str()};
    eng::CheckMarkState file;
    // The mark describes the block file as it is now, so it can be taken only after the block has
    // been written.
    ASSERT_TRUE(eng::check_mark_of(paths, file));
    std::ofstream(MarkPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.mark.data()),
               static_cast<std::streamsize>(file.mark.size()));
    SycStad e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    EXPECT_TRUE(eng::install_rules(e.handle(), 0));
    eng::release_rules(e);
    // Its header damaged, the same block is refused with the mark too.
    block[4] ^= 0xFF; // the format word
    WriteBlock(eng::prebuilt_image(eng::kRulesBlockTag, text, block));
    // Rewriting the block made the earlier mark out of date. A new one is needed so that the
    // refusal comes from the header and not from a mark that no longer fits.
    ASSERT_TRUE(eng::check_mark_of(paths, file));
    std::ofstream(MarkPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.mark.data()),
               static_cast<std::streamsize>(file.mark.size()));
    NewRun();
    e = Load(text);
    ASSERT_EQ(e.state(), SYC_STAD_LOADED);
    EXPECT_FALSE(eng::install_rules(e.handle(), 0));
}

// Runs the lattice on a parsed set, without static data or files. A run is the word with a space
// on each side, since the boundary is a correspondence of its own: the closing one gives the bar
// at the end of the results. The limit is the largest number of characters to return.
class Lattice : public RulesRead {
  protected:
    void SetUp() override {
        RulesRead::SetUp();
        ASSERT_TRUE(eng::phone_tries_build(tries_));
        ASSERT_TRUE(eng::parse_rules_text(RulesText(kSmallRules), set_)) << Trace();
    }
    void TearDown() override { eng::phone_tries_free(tries_); }
    std::string Run(const char* run, const char* tag = nullptr, size_t limit = 500) {
        return eng::rules_transcription(set_, tries_, run, tag, limit);
    }
    eng::PhoneTries tries_;
    eng::RuleSet set_;
};

TEST_F(Lattice, WordsThroughTheRules) {
    EXPECT_EQ(Run(" cat "), "k a * t | ");
    EXPECT_EQ(Run(" dog "), "d o * g | ");
    EXPECT_EQ(Run(" tee "), "t ii * | ");  // ee (weight 10) beats e e
    EXPECT_EQ(Run(" cete "), "s e * t | "); // c before e, silent final e
    // The full result has 10 characters; with a limit of 4 just the first two phones with their
    // spaces remain.
    EXPECT_EQ(Run(" cat ", nullptr, 4), "k a ");
    EXPECT_EQ(Trace().find("can't find rule"), std::string::npos);
}

// The default rule of weight 0 takes the label of the deepest near miss
// tried before it; a letter no group covers is reported and left silent.
TEST_F(Lattice, NearMissLabelsTheDefaultEntry) {
    // Replaces the set made in setup. Here c becomes s only before both a and t, so a word can
    // meet the first half of the context and miss the second.
    ASSERT_TRUE(eng::parse_rules_text(RulesText("version v\n"
                                                "corr # \" \" \"| \"\n"
                                                "corr cS c \"s \"\n"
                                                "corr c c \"k \"\n"
                                                "corr a a \"a \"\n"
                                                "corr t t \"t \"\n"
                                                "rule # 0\nrule cS 5 right a t\nrule c 0\n"
                                                "rule a 0\nrule t 0\n"),
                                      set_));
    EXPECT_EQ(Run(" cat "), "s a * t | ");
    // The rule for s matches the a and then fails at b, yet its label is the one the weight-0
    // entry for c takes, so the result is s and not k. The b has no group and adds nothing.
    EXPECT_EQ(Run(" cab "), "s a * | ");
    EXPECT_NE(Trace().find("TRANSCRIBER/PHONEME"), std::string::npos);
    // The message gives the text before the letter, the letter itself and the text after it.
    EXPECT_NE(Trace().find("can't find rule for: \" ca\" 'b' \" \""), std::string::npos) << Trace();
    // No c occurs here, so the plain labels come out: the s from the runs before must not carry
    // over.
    EXPECT_EQ(Run(" ta "), "t a * | ");
}

} // namespace
