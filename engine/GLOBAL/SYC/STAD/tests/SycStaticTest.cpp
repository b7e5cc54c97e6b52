// Tests of the static data: the modes chosen by SycLoadStatic, the build
// allocator's bounds, the image file's layout, mapping an image back and
// using its entries without their files, the access-entry lifecycle (use
// counts, failures, names too long), and damaged images. Each test gets a
// fresh directory, a trace file to read back, and releases the zones.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty vector, just as an empty file does, so
// callers cannot tell these cases apart.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads byte by byte, so the result depends neither on the host's byte order nor on alignment. The
// top byte is widened before its shift because as an int a value of 128 or more would run into the
// sign bit.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// Reader used by the tests: copies the file into a block of the zone given
// as the argument, a 32-bit length first. Counts its calls.
int g_readerCalls = 0;

// Obeys the contract SycLoadStad relies on: 1 only once the block is filled and the entry has its
// handle and state, 0 with the entry untouched when there is no content or no room. The counter
// goes up first, so failed calls are counted too.
int CopyFileReader(int zone, SycStad entry, void*) {
    ++g_readerCalls;
    std::vector<uint8_t> bytes = ReadBytes(entry.name());
    if (bytes.empty()) return 0;
    // Room for the length word plus the content: the 11 bytes of "alpha beta\n" ask for 15. Offset
    // 0 is the allocator's failure value, never a block.
    uint32_t off = SycStaticDataMalloc(zone, 4 + bytes.size());
    if (off == 0) return 0;
    uint8_t* p = SycStaticPtr(zone, off);
    auto n = static_cast<uint32_t>(bytes.size());
    std::memcpy(p, &n, 4);
    std::memcpy(p + 4, bytes.data(), n);
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Works only on an entry filled by CopyFileReader: the text has no terminator, so its end comes
// from the length word in front of it.
std::string Loaded(SycStad entry) {
    const uint8_t* p = entry.data();
    return std::string(reinterpret_cast<const char*>(p + 4), Le32(p));
}

class StaticData : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a string literal.
        char tmpl[] = "/tmp/e2std_stadXXXXXX";
        dir_ = ::mkdtemp(tmpl);
        trace_ = std::tmpfile();
        // The trace is attached before a test makes its first call, so that messages from a
        // refused SycLoadStatic are captured as well.
        SycSetTraceFile(trace_);
        SycSetProcessName("VUDU32");
        g_readerCalls = 0;
    }
    void TearDown() override {
        // The zones are released while the trace is still attached, and the trace is detached
        // before it is closed, so no message can reach a closed stream. The temporary file
        // disappears by itself when closed.
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
        fs::remove_all(dir_);
    }
    // Returns everything traced since SetUp, not just what is new; a test that needs only later
    // lines remembers the length beforehand and searches from there.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string out;
        char buf[1024];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            out.append(buf, n);
        // Back to the end, so that later messages are appended. C also requires a positioning call
        // between reading and writing on the same stream.
        std::fseek(trace_, 0, SEEK_END);
        return out;
    }
    bool TraceHas(const std::string& text) { return Trace().find(text) != std::string::npos; }
    // The stream is a temporary, closed at the end of its statement, so the content is on disk
    // before the path is returned.
    std::string Make(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Builds an image holding "lexicon.txt" loaded in zone 0, "names.txt"
    // known but not loaded in zone 1, and one block in zone 1.
    std::string BuildImage() {
        Make("lexicon.txt", "alpha beta\n");
        Make("names.txt", "gamma\n");
        std::string image = Path("VUDU32.dat");
        // An image path in second place selects build mode; the two numbers are the capacities of
        // zones 0 and 1 in bytes.
        EXPECT_EQ(SycLoadStatic(nullptr, image.c_str(), 4096, 2048), 1);
        SycStad lex =
            SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "lexicon.txt", dir_.c_str(), nullptr);
        EXPECT_TRUE(lex);
        EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_EXEC, lex, nullptr), 1);
        // This entry is deliberately never loaded, so the image also holds one in the unloaded
        // state, which the tests of zone 1 depend on.
        EXPECT_TRUE(SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, "names.txt", dir_.c_str(), nullptr));
        uint32_t block = SycStaticDataCalloc(SYC_ZONE_INIT, 3, 4);
        EXPECT_NE(block, 0u);
        // A null path saves to the name already given to SycLoadStatic.
        EXPECT_EQ(SycSaveStatic(nullptr), 1);
        // Releases the build zones so that the caller can call SycLoadStatic again, this time to
        // map the image.
        SycFreeExecStatic();
        return image;
    }

    fs::path dir_;
    // Owned by the fixture: opened in SetUp, closed in TearDown; the reporting code only borrows
    // it.
    FILE* trace_ = nullptr;
};

TEST_F(StaticData, ImageAndBuildTogetherMakeNoSense) {
    // Neither file exists, yet the error is about the combination: asking to map and to build at
    // once is refused as such, and no mode is entered.
    EXPECT_EQ(SycLoadStatic("a.dat", "b.dat", 0, 0), 0);
    EXPECT_TRUE(TraceHas(
        "\tERREUR FATALE  \tSaving already saved memory data base doesn't make great sense!\n"));
    EXPECT_EQ(SycStaticModeNow(), SycStaticMode::None);
}

TEST_F(StaticData, BuildAllocationPastTheZoneEndFailsAndKeepsTheFill) {
    // The first 4 bytes of a zone hold the head of its entry chain, which is why the first block
    // starts at 4 and why 0 can stand for failure. Only 60 of the 64 bytes are left for blocks.
    ASSERT_EQ(SycLoadStatic(nullptr, Path("x.dat").c_str(), 64, 0), 1);
    EXPECT_EQ(SycStaticModeNow(), SycStaticMode::Build);
    uint32_t a = SycStaticDataMalloc(SYC_ZONE_EXEC, 37); // 4 .. 41, fill 44
    EXPECT_EQ(a, 4u);
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_EXEC, 21), 0u); // would end at 68 > 64
    EXPECT_TRUE(
        TraceHas("manque de place d'allocation en #0. offset=44. MaxOffset[duration]=64. \n"));
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_EXEC, 20), 44u); // fill unchanged, exactly to the end
    // The fill now stands at 64, so even a single byte has to fail.
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_EXEC, 1), 0u);
}

TEST_F(StaticData, BuiltImageHoldsHeaderZonesChainsAndSignature) {
    std::string image = BuildImage();
    std::vector<uint8_t> f = ReadBytes(image);
    // 16 bytes of header and 33 of signature are the fixed part of an image; this check keeps the
    // header reads and the step back from the end within the file.
    ASSERT_GT(f.size(), 16u + 33u);
    // The header is four little-endian words: size of zone 0, size of zone 1, file offset of zone
    // 0, file offset of zone 1. The zones follow without gaps, then the signature.
    uint32_t size0 = Le32(&f[0]);
    uint32_t size1 = Le32(&f[4]);
    EXPECT_EQ(Le32(&f[8]), 16u);
    EXPECT_EQ(Le32(&f[12]), 16u + size0);
    EXPECT_EQ(f.size(), 16u + size0 + size1 + 33u);
    EXPECT_EQ(std::string(f.end() - 33, f.end()), "Orvane engine static image, 1995.");
    // Zone 0: the first word names the lexicon's entry, loaded, with its data.
    const uint8_t* z0 = &f[16];
    uint32_t head = Le32(z0);
    // A head of 0 would mean an empty chain, and a value of 1 to 3 would point into the head word
    // itself. With the next check the whole entry is known to lie inside the zone before its
    // fields are read.
    ASSERT_GE(head, 4u);
    ASSERT_LE(head + SYC_STAD_SIZE, size0);
    // The name is stored at the very start of the entry, zero-terminated and as a full path.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(z0 + head)), Path("lexicon.txt"));
    EXPECT_EQ(Le32(z0 + head + SYC_STAD_OFF_KIND), uint32_t(SYC_STAD_READER));
    EXPECT_EQ(Le32(z0 + head + SYC_STAD_OFF_STATE), uint32_t(SYC_STAD_LOADED));
    // A next offset of 0 ends the chain, so the lexicon is the only entry of zone 0.
    EXPECT_EQ(Le32(z0 + head + SYC_STAD_OFF_NEXT), 0u);
    // The handle is an offset from the start of the zone and not a pointer, so it stays valid
    // wherever the image is mapped.
    uint32_t data = Le32(z0 + head + SYC_STAD_OFF_HANDLE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(z0 + data + 4), Le32(z0 + data)),
              "alpha beta\n");
    // Zone 1: the entry that was never loaded is there, state 3.
    const uint8_t* z1 = &f[16 + size0];
    uint32_t head1 = Le32(z1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(z1 + head1)), Path("names.txt"));
    EXPECT_EQ(Le32(z1 + head1 + SYC_STAD_OFF_STATE), uint32_t(SYC_STAD_UNLOADED));
    EXPECT_TRUE(TraceHas("Donnees statiques " + Path("names.txt") + " non chargees.\n"));
    EXPECT_TRUE(TraceHas("MESSAGE\tSauvegarde des donnees statiques dans\t" + image + "\n"));
    // Zone 0 starts right behind the 16-byte header. The text stops before the size, which depends
    // on the length of the temporary path.
    EXPECT_TRUE(TraceHas("\tecriture des statiques d'execution     :\toffset=     16, size="));
}

TEST_F(StaticData, MappedImageEntryLoadsWithoutItsFile) {
    std::string image = BuildImage();
    fs::remove(dir_ / "lexicon.txt"); // the image must be enough
    // Building the image ran the reader once; from here a count of 0 means that the data came from
    // the image alone.
    g_readerCalls = 0;
    // Messages from the build are still in the trace, so the search for a load message below
    // starts at this length.
    size_t mark = Trace().size();
    ASSERT_EQ(SycLoadStatic(image.c_str(), nullptr, 0, 0), 1) << Trace();
    EXPECT_EQ(SycStaticModeNow(), SycStaticMode::Mapped);
    EXPECT_EQ(std::string(SycStaticImagePath()), image);
    EXPECT_EQ(std::string(SycStaticImageDir()), dir_.string());
    // The request shares only its last component with the stored full path: the directories differ
    // and the separator is a backslash. The entry is found all the same.
    SycStad lex =
        SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "data\\lexicon.txt", "/nowhere", nullptr);
    ASSERT_TRUE(lex);
    EXPECT_TRUE(lex.inImage());
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_EXEC, lex, nullptr), 1);
    EXPECT_EQ(g_readerCalls, 0);
    EXPECT_EQ(Loaded(lex), "alpha beta\n");
    EXPECT_EQ(Trace().find("Chargement de", mark), std::string::npos);
    // Unloading an image entry changes nothing.
    SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, lex, nullptr);
    // The data belongs to the image, so the entry stays loaded even though its only load has been
    // matched by an unload.
    EXPECT_EQ(lex.state(), SYC_STAD_LOADED);
}

TEST_F(StaticData, MappedImageEntryNotLoadedAtBuildCannotBeLoaded) {
    std::string image = BuildImage();
    ASSERT_EQ(SycLoadStatic(image.c_str(), nullptr, 0, 0), 1);
    // BuildImage puts one entry in zone 1, so the head of that chain is names.txt.
    SycStad inImage = SycStadFirst(SYC_ZONE_INIT);
    ASSERT_TRUE(inImage);
    ASSERT_TRUE(inImage.inImage());
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_INIT, inImage, nullptr), 0);
    EXPECT_TRUE(TraceHas("Chargements complementaires impossibles (demande pour " +
                         Path("names.txt") + ")\n"));
    // Asked by name, it comes back as a new entry that loads from its file.
    SycStad copy = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, "names.txt", dir_.c_str(), nullptr);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy.inImage());
    // The new entry goes in at the head of the chain, in front of the image's unloaded one, so a
    // walk meets the usable entry first.
    EXPECT_EQ(SycStadFirst(SYC_ZONE_INIT), copy);
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_INIT, copy, nullptr), 1);
    EXPECT_EQ(Loaded(copy), "gamma\n");
    // Blocks allocated after the image stay 32-bit offsets from the base.
    uint32_t off = SycStaticDataMalloc(SYC_ZONE_EXEC, 100);
    EXPECT_NE(off, 0u);
    // Filling the block shows that memory handed out after the image is writable over its whole
    // length.
    std::memset(SycStaticPtr(SYC_ZONE_EXEC, off), 0x5A, 100);
    SycStaticDataFree(SYC_ZONE_EXEC, off);
}

struct Damage {
    const char* what;
    size_t at; // byte to change, counted from the end when `fromEnd`
    bool fromEnd;
    uint8_t value;
};

// Takes the fixture for BuildImage and the trace, and the parameter interface for the damage to
// apply.
class DamagedImage : public StaticData, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedImage, IsRefusedBeforeUse) {
    std::string image = BuildImage();
    std::vector<uint8_t> f = ReadBytes(image);
    const Damage& d = GetParam();
    // Counted from the end, 1 is the last byte of the file, so `at` must be at least 1 there; from
    // the start, 0 is the first byte.
    f[d.fromEnd ? f.size() - d.at : d.at] = d.value;
    // Opening for output truncates, so the whole image is written again with one byte changed, and
    // the temporary stream is closed before the image is loaded.
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
    EXPECT_EQ(SycLoadStatic(image.c_str(), nullptr, 0, 0), 0) << d.what;
    EXPECT_TRUE(TraceHas("Invalid static data file " + image + "\n")) << d.what;
    EXPECT_EQ(SycStaticModeNow(), SycStaticMode::None);
}

// Positions follow the little-endian header. Byte 3 is the top byte of zone 0's size, so 0x40
// makes it at least 0x40000000; byte 14 lies in zone 1's offset and adds at least 0x100000; byte
// 18 lies in the first word of zone 0, at 16, and sends the chain head to 0x7F0000 or beyond. Byte
// 0 is the low byte of zone 0's size. A change to the header layout must move these numbers too.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedImage,
                         ::testing::Values(Damage{"signature", 1, true, '!'},
                                           Damage{"zone 0 size past the end", 3, false, 0x40},
                                           Damage{"zone 1 offset past the end", 14, false, 0x10},
                                           Damage{"chain head past the zone", 18, false, 0x7F},
                                           Damage{"zone 0 size cutting its entries", 0, false,
                                                  0x02}));

TEST_F(StaticData, TruncatedImageIsRefused) {
    // Ten bytes are fewer than the 16-byte header, so the size has to be checked before any header
    // word is read.
    std::string image = Make("short.dat", "0123456789");
    EXPECT_EQ(SycLoadStatic(image.c_str(), nullptr, 0, 0), 0);
    EXPECT_TRUE(TraceHas("Invalid static data file"));
}

TEST_F(StaticData, MissingImageIsReported) {
    EXPECT_EQ(SycLoadStatic(Path("none.dat").c_str(), nullptr, 0, 0), 0);
    EXPECT_TRUE(TraceHas("Impossible to find static data file  " + Path("none.dat") + "\n"));
}

TEST_F(StaticData, SavingOutsideBuildModeIsAnInternalError) {
    // With both paths null the zones are ready for plain use, but no image has been prepared that
    // could be saved.
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(SycSaveStatic(Path("x.dat").c_str()), 0);
    EXPECT_TRUE(TraceHas("\tINTERVENTION   \tErreur interne, sauvegarde de base de "
                         "donneesdemandee, mais non preparee"));
    // The refusal comes before the output file is opened, so not even an empty file is left
    // behind.
    EXPECT_FALSE(fs::exists(dir_ / "x.dat"));
}

TEST_F(StaticData, SaveThatCannotCreateItsFileFails) {
    // Build mode starts although the directory does not exist: the path is first opened by
    // SycSaveStatic, so a bad path shows up only there.
    ASSERT_EQ(SycLoadStatic(nullptr, Path("no/such/dir/x.dat").c_str(), 1024, 1024), 1);
    EXPECT_EQ(SycSaveStatic(nullptr), 0);
    EXPECT_TRUE(TraceHas("Impossible d'ouvrir en ecriture le fichier de donnees statiques " +
                         Path("no/such/dir/x.dat") + "\n"));
}

TEST_F(StaticData, DefaultImageNameIsTheProcessName) {
    // The default name, the process name from SetUp plus ".dat", is relative, so the image lands
    // in the current directory. That directory is shared by the whole process and is put back
    // before the fixture removes dir_.
    fs::path saved = fs::current_path();
    fs::current_path(dir_);
    ASSERT_EQ(SycLoadStatic(nullptr, "", 1024, 1024), 1);
    EXPECT_EQ(SycSaveStatic(nullptr), 1);
    fs::current_path(saved);
    EXPECT_TRUE(fs::exists(dir_ / "VUDU32.dat"));
}

TEST_F(StaticData, NoAllocationBeforeTheZonesArePrepared) {
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_EXEC, 8), 0u);
    EXPECT_TRUE(TraceHas(
        "\tATTENTION      \tTentative de SycStaticDataMalloc sur base de donnees pre-chargee\n"));
}

TEST_F(StaticData, TooLongNameIsRefused) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    // 257 characters is the longest name accepted and 258 the first refused. No file of either
    // name exists, so entries of this kind are made without looking for one.
    std::string name257(257, 'n');
    std::string name258(258, 'n');
    EXPECT_TRUE(SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, name257.c_str(), nullptr));
    EXPECT_FALSE(SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, name258.c_str(), nullptr));
    EXPECT_TRUE(TraceHas("nom de fichier trop long pour stockage en acces:\n(" + name258 + ")\n"));
}

TEST_F(StaticData, UseCountsKeepAnEntryUntilTheLastUnload) {
    Make("lexicon.txt", "delta\n");
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, "lexicon.txt", dir_.c_str(), nullptr);
    ASSERT_TRUE(e);
    // Asking again for the same file gives back the same entry, not a second one, so both
    // requesters share one use count.
    EXPECT_EQ(SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, "lexicon.txt", dir_.c_str(), nullptr), e);
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_INIT, e, nullptr), 1);
    // The second load finds the entry loaded and only raises the use count, so the reader has run
    // once for two uses.
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_INIT, e, nullptr), 1);
    EXPECT_EQ(g_readerCalls, 1);
    EXPECT_EQ(e.useCount(), 2);
    // The count goes from 2 to 1, so the data must stay readable; the next unload brings it to 0,
    // and only then are the state and the handle reset.
    SycUnloadStad(1, nullptr, SYC_ZONE_INIT, e, nullptr);
    EXPECT_EQ(e.state(), SYC_STAD_LOADED);
    EXPECT_EQ(Loaded(e), "delta\n");
    SycUnloadStad(1, nullptr, SYC_ZONE_INIT, e, nullptr);
    EXPECT_EQ(e.state(), SYC_STAD_UNLOADED);
    EXPECT_EQ(e.handle(), 0u);
    EXPECT_TRUE(TraceHas("\tChargement de\t\t" + Path("lexicon.txt") + "\n"));
}

TEST_F(StaticData, FailedReaderMarksTheEntryAndDeniesLaterLoads) {
    // The file exists, so the entry is created; the failure comes later, from the reader, which
    // returns 0 when there are no bytes.
    Make("empty.txt", "");
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "empty.txt", dir_.c_str(), nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_EXEC, e, nullptr), 0);
    EXPECT_EQ(e.state(), SYC_STAD_FAILED);
    EXPECT_TRUE(TraceHas("\tATTENTION      \tEchec du chargement de " + Path("empty.txt") + "\n"));
    // The failed state sticks: a later load is refused with a message of its own instead of
    // reporting a fresh failure.
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_EXEC, e, nullptr), 0);
    EXPECT_TRUE(TraceHas("Acces denie pour le chargement de " + Path("empty.txt") + "\n"));
    // A null entry is also answered with 0.
    EXPECT_EQ(SycLoadStad(CopyFileReader, SYC_ZONE_EXEC, SycStad(), nullptr), 0);
}

TEST_F(StaticData, NotFoundFileGivesNoEntry) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    EXPECT_FALSE(SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "none.txt", dir_.c_str(), nullptr));
    // A failed lookup must not leave a half-made entry in the chain.
    EXPECT_FALSE(SycStadFirst(SYC_ZONE_EXEC));
}

TEST_F(StaticData, DescriptorAndStreamEntriesOpenAndClose) {
    Make("raw.bin", "RAW");
    Make("text.txt", "line one\n");
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    SycStad raw = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_FD, "raw.bin", dir_.c_str(), nullptr);
    SycStad txt = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_STREAM, "text.txt", dir_.c_str(), nullptr);
    ASSERT_TRUE(raw);
    ASSERT_TRUE(txt);
    // Entries of these two kinds are opened by SycLoadStad itself, so no reader is passed.
    ASSERT_EQ(SycLoadStad(nullptr, 0, raw, nullptr), 1);
    ASSERT_EQ(SycLoadStad(nullptr, 0, txt, nullptr), 1);
    // The zero fill ends the string, since read stores just the 3 bytes of the file.
    char buf[16] = {};
    ASSERT_EQ(::read(raw.fd(), buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "RAW");
    ASSERT_NE(txt.stream(), nullptr);
    ASSERT_NE(std::fgets(buf, sizeof buf, txt.stream()), nullptr);
    EXPECT_STREQ(buf, "line one\n");
    SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, raw, nullptr);
    SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, txt, nullptr);
    EXPECT_EQ(raw.state(), SYC_STAD_UNLOADED);
    // The stream pointer is cleared on closing, so the entry does not hand out a closed FILE.
    EXPECT_EQ(txt.stream(), nullptr);
    EXPECT_TRUE(TraceHas("\tOuverture(f) de\t\t" + Path("text.txt") + "\n"));
    EXPECT_TRUE(TraceHas("\tFermeture de\t\t" + Path("raw.bin") + "\n"));
}

TEST_F(StaticData, PlainBlocksAreOffsetsAndFreedBlocksAreReused) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    uint32_t a = SycStaticDataCalloc(SYC_ZONE_EXEC, 10, 100);
    ASSERT_NE(a, 0u);
    const uint8_t* p = SycStaticPtr(SYC_ZONE_EXEC, a);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(p[i], 0);
    uint32_t b = SycStaticDataMalloc(SYC_ZONE_EXEC, 5000000); // larger than one commit step
    ASSERT_NE(b, 0u);
    std::memset(SycStaticPtr(SYC_ZONE_EXEC, b), 1, 5000000);
    SycStaticDataFree(SYC_ZONE_EXEC, b);
    // Freeing the topmost block lowers the fill to its start, so a much smaller request gets the
    // same offset.
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_EXEC, 64), b); // top block given back
    // The product does not fit in size_t; the call must fail instead of allocating a wrapped size.
    EXPECT_EQ(SycStaticDataCalloc(SYC_ZONE_EXEC, SIZE_MAX / 2, 4), 0u);
    EXPECT_TRUE(TraceHas("calloc("));
}

// A large data file is mapped in place behind a writable prefix: its bytes
// read as in the file, later blocks never share its read-only pages, and
// once freed its range is plain writable memory again.
TEST_F(StaticData, FileMappedInPlaceReadsAsTheFileAndItsRangeIsWritableOnceFreed) {
    std::string content(10000, '\0');
    // Neighbouring bytes differ (3, 10, 17 and so on, modulo 256), so data shifted by a few bytes
    // would not compare equal.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + 3);
    const std::string path = Make("voice.ana", content);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    // Moves the fill off a page boundary, so the mapping below has to find its own alignment.
    ASSERT_NE(SycStaticDataMalloc(SYC_ZONE_EXEC, 3), 0u);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const uint32_t off = SycStaticDataMapFile(SYC_ZONE_EXEC, fd, content.size(), 4);
    ::close(fd); // the mapping outlives the descriptor
    ASSERT_NE(off, 0u);
    uint8_t* p = SycStaticPtr(SYC_ZONE_EXEC, off);
    std::memset(p, 0xAB, 4);
    // The file can only be mapped at a page start, so the 4-byte prefix sits at the end of the
    // page before it. That is why the prefix takes writes while the file's pages stay read-only.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p + 4) % page, 0u);
    EXPECT_EQ(std::memcmp(p + 4, content.data(), content.size()), 0);
    const uint32_t after = SycStaticDataMalloc(SYC_ZONE_EXEC, 100);
    ASSERT_NE(after, 0u);
    // The rest of the file's last page is off limits as well. With 4096-byte pages, 10000 bytes
    // round up to 3 pages, so the next block may start no earlier than 12288 bytes after p + 4.
    EXPECT_GE(SycStaticPtr(SYC_ZONE_EXEC, after), p + 4 + (content.size() + page - 1) / page * page);
    std::memset(SycStaticPtr(SYC_ZONE_EXEC, after), 1, 100);
    SycStaticDataFree(SYC_ZONE_EXEC, after);
    SycStaticDataFree(SYC_ZONE_EXEC, off);
    const uint32_t again = SycStaticDataMalloc(SYC_ZONE_EXEC, 20000);
    ASSERT_NE(again, 0u);
    uint8_t* q = SycStaticPtr(SYC_ZONE_EXEC, again);
    // Together with the next check this proves that the new block covers the whole former file
    // range; otherwise the fill below would not test those pages.
    EXPECT_LE(q, p + 4);
    EXPECT_GT(q + 20000, p + 4 + content.size());
    std::memset(q, 2, 20000); // the old file range takes writes
    SycStaticDataFree(SYC_ZONE_EXEC, again);
    // A block that starts inside the file (past a header of its own) is
    // freed by that offset.
    const int fd1 = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // With no prefix the block starts at the file's first byte.
    const uint32_t whole = SycStaticDataMapFile(SYC_ZONE_EXEC, fd1, content.size(), 0);
    ::close(fd1);
    ASSERT_NE(whole, 0u);
    // Byte 100 is 703 modulo 256, that is 191. The cast is needed because a signed char would
    // compare as -65.
    EXPECT_EQ(SycStaticPtr(SYC_ZONE_EXEC, whole)[100], static_cast<uint8_t>(content[100]));
    SycStaticDataFree(SYC_ZONE_EXEC, whole + 100);
    const uint32_t reused = SycStaticDataMalloc(SYC_ZONE_EXEC, 20000);
    ASSERT_NE(reused, 0u);
    // Starting at or below the old mapping, 20000 bytes reach past its 10000, so the fill that
    // follows writes over all of it.
    EXPECT_LE(SycStaticPtr(SYC_ZONE_EXEC, reused), SycStaticPtr(SYC_ZONE_EXEC, whole));
    std::memset(SycStaticPtr(SYC_ZONE_EXEC, reused), 3, 20000);
    SycFreeExecStatic();
    // A zone written to an image must hold the bytes themselves.
    ASSERT_EQ(SycLoadStatic(nullptr, Path("VUDU32.dat").c_str(), 65536, 4096), 1);
    const int fd2 = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The zone has 65536 bytes, ample for the 10004 needed, so the refusal is due to build mode
    // and not to space.
    EXPECT_EQ(SycStaticDataMapFile(SYC_ZONE_EXEC, fd2, content.size(), 4), 0u);
    ::close(fd2);
}

// A zeroed block is zero also where an earlier, freed block wrote: both on
// memory handed out before and on memory never handed out.
TEST_F(StaticData, ZeroedBlocksAreZeroAfterFreedBlocksWrote) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    // Stays allocated, so the block freed below does not start at the beginning of the zone.
    ASSERT_NE(SycStaticDataMalloc(SYC_ZONE_EXEC, 100), 0u);
    const uint32_t dirty = SycStaticDataMalloc(SYC_ZONE_EXEC, 6000);
    ASSERT_NE(dirty, 0u);
    std::memset(SycStaticPtr(SYC_ZONE_EXEC, dirty), 0x5A, 6000);
    SycStaticDataFree(SYC_ZONE_EXEC, dirty);
    // 12000 bytes: the first 6000 lie where the freed block wrote 0x5A, the rest on memory not
    // handed out before. Clearing may be skipped only where the memory is known to be fresh.
    const uint32_t z = SycStaticDataCalloc(SYC_ZONE_EXEC, 3000, 4); // over it and past it
    ASSERT_NE(z, 0u);
    const uint8_t* p = SycStaticPtr(SYC_ZONE_EXEC, z);
    for (int i = 0; i < 12000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // Releasing zone 1 before its first use is allowed and leaves it ready for allocation.
    SycFreeInitStatic();
    const uint32_t w = SycStaticDataMalloc(SYC_ZONE_INIT, 5000);
    ASSERT_NE(w, 0u);
    std::memset(SycStaticPtr(SYC_ZONE_INIT, w), 0x77, 5000);
    SycFreeInitStatic(); // the zone's pages go back to the system
    const uint32_t again = SycStaticDataCalloc(SYC_ZONE_INIT, 5000, 1);
    ASSERT_NE(again, 0u);
    const uint8_t* q = SycStaticPtr(SYC_ZONE_INIT, again);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(q[i], 0) << i;
}

TEST_F(StaticData, AllocationTableHasALimit) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    // One byte each, so that the number of table slots runs out and not the space of the zone.
    for (int i = 0; i < SYC_DATA_NB; ++i)
        ASSERT_NE(SycStaticDataMalloc(SYC_ZONE_INIT, 1), 0u) << i;
    EXPECT_EQ(SycStaticDataMalloc(SYC_ZONE_INIT, 1), 0u);
    // The limit is spelled out in the expected text, so a change of SYC_DATA_NB has to be made
    // here too.
    EXPECT_TRUE(TraceHas("SYC_DATA_NB insuffisant (32768)\n"));
    SycFreeInitStatic(); // zone 1 released: allocations possible again
    EXPECT_NE(SycStaticDataMalloc(SYC_ZONE_INIT, 1), 0u);
    EXPECT_TRUE(TraceHas("Freeing init static datas\n"));
}

} // namespace
