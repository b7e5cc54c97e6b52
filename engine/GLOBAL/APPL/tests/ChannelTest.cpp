// Tests of the channel definition file: set lines and their scheduling,
// task lists, external lines, voice lists, process sections, the refused
// keys, the rules applied after the lines, the module-voice table, the
// record in zone 1, the version listing and the small services.
#include "ApplTestSupport.h"
#include "ItemChain.h"

#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/StadBytes.h"

namespace {

// Start hook shared by the rows of kModules; it ignores its arguments and returns 1, so no case
// depends on what a module does when it starts.
int GInitOne(const uint8_t*, int, char**, void*) {
    return 1;
}
// Set on some rows of kModules and left null on the others, so the table holds modules with and
// without a close hook.
void GCloseNone(int) {}
// Has no line to open and returns a null handle; the waveout and null rows use it.
void* OpenInNull(SykTask*, const char*, const char*) {
    return nullptr;
}
// Hands back a value-initialised item and leaves the task untouched.
SycItem GetNull(SykTask*, void*) {
    return SycItem{};
}

// The first word of a name is what a "mdl" line must match exactly; the words after it are version
// text that VersionListing takes apart. That test also reads rows by position (1 is predoc, 5 is
// bppb) and expects seven, so new rows change its numbers. The "null" row has to stay: it is the
// task found in sets that were given no modules. Members left out of a row are null.
const SycModule kModules[] = {
    {.ginit = GInitOne, .gclose = GCloseNone, .name = "wininput"},
    {.ginit = GInitOne,
     .gclose = GCloseNone,
     .name = "predoc  1.0\t05/27/99 (document pre-processing)"},
    {.ginit = GInitOne, .name = "ini"},
    {.ginit = GInitOne, .name = "abrev 1.0 03/02/99 (abbreviations)"},
    {.ginit = GInitOne, .gclose = GCloseNone, .name = "waveout", .openIn = OpenInNull},
    {.ginit = GInitOne, .name = "bppb   1.0     03/02/99 (pre-processing - brazilian)"},
    {.name = "null", .openIn = OpenInNull, .get = GetNull},
};

// Fixture for cases that parse a channel file. A case writes its text through Load and then reads
// plan_, or desc_ when it wants the raw record.
class Channels : public ApplTest {
  protected:
    // The base set-up comes first because it loads the static data and calls VoiceReset; voices
    // loaded before it would be dropped again.
    void SetUp() override {
        ApplTest::SetUp();
        // The order of the voices in this file fixes their indexes, on which each flag string and
        // moduleVoices column below depends.
        ASSERT_EQ(VoiceLoad(Data("voix.dsc").c_str()), 1); // Ana, Bruno, Clara
    }

    // Parses `text` as the channel file; fills plan_ on success.
    bool Load(const std::string& text, const char* process = "") {
        // Every call overwrites the same file in the scratch directory, so messages that quote the
        // path can be rebuilt from dir_ and "canaux.dsc".
        std::string path = Write("canaux.dsc", text);
        const uint8_t* desc = SycLoadChannels(process, path.c_str(), kModules);
        // A refused file leaves desc_ and plan_ as they were, so a case has to assert that Load
        // succeeded before it looks at them.
        if (desc == nullptr) return false;
        desc_ = desc;
        // The plan is derived from the record in static data; the record itself is not freed here,
        // as TearDown releases the zones.
        SycChannelPlanFrom(desc, &plan_);
        return true;
    }

    // Names the tasks of a set in plan order, joined by single spaces. The plan holds only module
    // ids, so each is looked up in SycModuleVersions; a module listed twice appears twice, and an
    // id without a version row adds nothing, which makes the comparison fail.
    std::string TaskNames(int set) {
        std::string names;
        for (int t = 0; t < plan_.sets[set].taskCount; ++t)
            for (const SycModuleVersion& v : SycModuleVersions())
                if (v.moduleId == plan_.sets[set].moduleIds[t])
                    names += (names.empty() ? "" : " ") + v.taskName;
        return names;
    }

    // One digit per voice, in the order Ana, Bruno, Clara, so flags 1, 0 and 3 read "103". This
    // works only while a flag is a single digit.
    std::string Flags(int set) {
        std::string f;
        for (int v = 0; v < 3; ++v)
            f += static_cast<char>('0' + plan_.sets[set].voiceFlags[v]);
        return f;
    }

    SykChannelPlan plan_;
    // Points into static data, so it must not be read after the init zone has been freed.
    const uint8_t* desc_ = nullptr;
};

// One word after OUT on a set line, and what becomes of it.
struct PeriodCase {
    const char* word;
    bool ok;
    // The scheduling expected in the plan when ok is true; otherwise the number the error message
    // quotes.
    int value;
};

// Joins the channel fixture with the parameter, so each word runs with its own static data, trace
// and scratch file.
class ChannelPeriod : public Channels, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(ChannelPeriod, SchedulingWord) {
    const PeriodCase& c = GetParam();
    // For "50" the file reads OUT 50, mdl waveout, IN, mdl wininput; both named sets have a task,
    // so the result does not come from the rules for empty sets.
    bool ok = Load(std::string("OUT ") + c.word + "\nmdl waveout\nIN\nmdl wininput\n");
    ASSERT_EQ(ok, c.ok) << c.word;
    if (ok) {
        EXPECT_EQ(plan_.sets[SYK_SET_OUT].scheduling, c.value) << c.word;
        // The message checked below belongs to refused words only.
        return;
    }
    // The message quotes the number as it was parsed: "49" gives "( 49)", while "soon", which is
    // no number, gives "( 0)".
    std::string want = std::string("\tERREUR FATALE  \tPeriodicite d'appel ( ") +
                       std::to_string(c.value) + ") incorrecte dans " +
                       (dir_ / "canaux.dsc").string() + ", ensemble OUT. ( entre 50 et 1000 ms.)\n";
    EXPECT_NE(Trace().find(want), std::string::npos) << Trace();
}

// Both limits are included: 50 and 1000 pass, 49 and 1001 do not. The words map to values outside
// that range: standard and polled to -1, passed to -2, and null, no and external to 0. A zero is
// thus fine when it comes from one of these words, but "soon", also read as 0, is refused.
INSTANTIATE_TEST_SUITE_P(
    Words, ChannelPeriod,
    ::testing::Values(PeriodCase{"49", false, 49}, PeriodCase{"50", true, 50},
                      PeriodCase{"1000", true, 1000}, PeriodCase{"1001", false, 1001},
                      PeriodCase{"soon", false, 0}, PeriodCase{"standard", true, -1},
                      PeriodCase{"polled", true, -1}, PeriodCase{"passed", true, -2},
                      PeriodCase{"null", true, 0}, PeriodCase{"no", true, 0},
                      PeriodCase{"external", true, 0}));

// A channel file that must be refused, with the message expected in the trace.
struct FailCase {
    // Becomes the test's name through the lambda at the end of the list, so it must be unique and
    // made of letters and digits.
    const char* name;
    const char* text;
    // The process whose section is asked for; empty when the case does not depend on sections.
    const char* process;
    // A fragment of the trace, not the whole of it. The word FILE marks where the path goes, since
    // the scratch directory is known only at run time.
    const char* message;
};

class ChannelFailure : public Channels, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ChannelFailure, IsFatal) {
    const FailCase& c = GetParam();
    EXPECT_FALSE(Load(c.text, c.process));
    // Read once, after Load has returned, so that both checks see the same text.
    std::string t = Trace();
    std::string want = c.message;
    // Only the first FILE is replaced. A fragment without one, such as "canal #0: Ini", is
    // searched for as it is.
    size_t at = want.find("FILE");
    if (at != std::string::npos) want.replace(at, 4, (dir_ / "canaux.dsc").string());
    EXPECT_NE(t.find(want), std::string::npos) << t;
    // Whatever the specific cause, the general message about the file must be in the trace as
    // well.
    EXPECT_NE(t.find("impossible to read channel definition file "), std::string::npos);
}

// One task more than the 32 a set can take. It has namespace scope because FailCase stores only
// the pointer from c_str(), which must stay valid until the test runs.
const std::string k33 = [] {
    std::string s = "SYN\nmdl";
    for (int i = 0; i < 33; ++i)
        s += " ini";
    return s + "\n";
}();

// Matching is exact, so "Ini" is unknown although "ini" exists. LineBeforeAnySet fails for the
// same reason as LineInSyn: lines ahead of any set line belong to SYN, and SYN takes no external
// line. The keys "canal" and "channel" share one message, which quotes "canal" for both.
// UndeclaredProcess asks for B in a file that declares only A.
INSTANTIATE_TEST_SUITE_P(
    Files, ChannelFailure,
    ::testing::Values(
        FailCase{"UnknownTask", "SYN\nmdl ini, nosuch\n", "",
                 "Tache inconnue dans FILE, ensemble SYN, canal #0: nosuch\n"},
        FailCase{"TaskNamesAreExact", "SYN\nmdl Ini\n", "", "canal #0: Ini\n"},
        FailCase{"ThirtyThreeTasks", k33.c_str(), "",
                 "Trop de taches declarees dans FILE, ensemble SYN, canal #0. (max 32)\n"},
        FailCase{"LineInSyn", "SYN\nmdl ini\ni/o plain x\n", "",
                 "Ligne de communication externe dans l'ensemble SYN dans FILE, canal #0.)\n"},
        FailCase{"LineBeforeAnySet", "i/o plain x\n", "", "ensemble SYN dans FILE"},
        FailCase{"Connect", "CONNECT a b\n", "",
                 "lignes \"CONNECT\" interdites pour SYC_1, dans FILE\n"},
        FailCase{"Canal", "IN\ncanal 2\n", "",
                 "lignes \"canal\" interdites pour SYC_1, dans FILE\n"},
        FailCase{"Channel", "channel\n", "", "lignes \"canal\" interdites pour SYC_1, dans FILE\n"},
        FailCase{"UnknownKey", "IN\nmodules ini\n", "",
                 "Cle de ligne (modules) inconnue dans FILE\n"},
        FailCase{"UndeclaredProcess", "PROCES A\nIN\nmdl ini\n", "B",
                 " Undeclared process B in FILE.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Channels, FixtureSectionOfProcess) {
    // The fixture file is read whole and written again as the scratch channel file, so it goes
    // through Load like the inline texts.
    ASSERT_TRUE(Load(
        [] {
            std::ifstream in(Data("canaux.dsc"));
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "VUDU32"));
    EXPECT_EQ(plan_.sets[SYK_SET_IN].scheduling, -1);
    EXPECT_EQ(TaskNames(SYK_SET_IN), "wininput");
    EXPECT_EQ(plan_.sets[SYK_SET_IN].lineMethod, SYC_ITF_PLAIN);
    EXPECT_EQ(plan_.sets[SYK_SET_IN].lineName, "");
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].scheduling, -2);
    EXPECT_EQ(TaskNames(SYK_SET_SYN), "predoc ini abrev");
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].lineMethod, SYC_ITF_BUFT);
    // The set lists "Ana ; Clara": the first voice gets 1, one after the semicolon gets 3, and
    // Bruno, not listed, gets 0.
    EXPECT_EQ(Flags(SYK_SET_SYN), "103");
    EXPECT_TRUE(plan_.sets[SYK_SET_SYN].hasParams);
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].params, "/c iso /x");
    EXPECT_EQ(TaskNames(SYK_SET_OUT), "waveout");
    EXPECT_EQ(plan_.sets[SYK_SET_OUT].lineMethod, SYC_ITF_SYC);
    EXPECT_EQ(plan_.sets[SYK_SET_OUT].lineName, "out.items");
    EXPECT_EQ(Flags(SYK_SET_OUT), "122");
    EXPECT_FALSE(plan_.sets[SYK_SET_OUT].hasParams);
    // Five modules used, each with its sets' smallest flags.
    EXPECT_EQ(plan_.moduleRows, 5);
    // Rows follow the first use of a module, going through IN, SYN and OUT, so the only task of IN
    // has row 0.
    EXPECT_EQ(plan_.moduleIds[0], SycModuleId("wininput"));
    EXPECT_EQ(plan_.moduleVoices[0][0], 1);
    EXPECT_EQ(plan_.moduleVoices[0][1], 3);

    // The listing is checked in pieces, because its first line carries the scratch path.
    std::string t = Trace();
    EXPECT_NE(t.find("Channel definition in\t"), std::string::npos);
    EXPECT_NE(t.find("SYN_SET\tpassed by standard syc scheduling\t\t\t// 1 canaux\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\t\tmdl\tpredoc ini abrev \t// taches\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\t\tvox\tAna ; Clara \t// voix traitees\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\t\ti/o\tout.items\t// lignes externes\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\t\tprm\t/c iso /x\t// parametres des taches\n"), std::string::npos) << t;
}

TEST_F(Channels, OtherSectionEndsAtNextProcess) {
    // Both sections have an IN set. If section A ran on past "PROCES B", wininput would turn up in
    // the result or the period of 200 would be lost.
    ASSERT_TRUE(Load("PROCES A\nIN 200\nmdl predoc\nPROCES B\nIN\nmdl wininput\n", "A"));
    EXPECT_EQ(TaskNames(SYK_SET_IN), "predoc");
    EXPECT_EQ(plan_.sets[SYK_SET_IN].scheduling, 200);
    // A periodic IN set makes a passed SYN set standard.
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].scheduling, -1);
}

TEST_F(Channels, WithoutProcessTheFirstDeclaredSectionCounts) {
    // Load passes an empty process name by default; section A is then used and B ignored, instead
    // of the two being merged.
    ASSERT_TRUE(Load("PROCES A\nIN\nmdl predoc\nPROCES B\nIN\nmdl wininput\n"));
    EXPECT_EQ(TaskNames(SYK_SET_IN), "predoc");
}

TEST_F(Channels, NoSetLinesLeaveNullEverywhere) {
    // A GROUP line is accepted without effect, unlike an unknown key such as "modules", which
    // refuses the whole file.
    ASSERT_TRUE(Load("// nothing but a comment\nGROUP x\n"));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(TaskNames(s), "null") << s;
    // An empty standard IN set is not scheduled; the passed SYN set is.
    EXPECT_EQ(plan_.sets[SYK_SET_IN].scheduling, 0);
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].scheduling, -1);
    EXPECT_EQ(plan_.sets[SYK_SET_OUT].scheduling, -2);
    // Without any "vox" line the first voice has 1 and the others 3. That differs from a "vox"
    // line with an empty list, which gives "100".
    EXPECT_EQ(Flags(SYK_SET_IN), "133");
}

TEST_F(Channels, ModulesBeforeSetLinesGoToSyn) {
    // The counterpart of LineBeforeAnySet: the same default to SYN, but with a key that SYN
    // accepts.
    ASSERT_TRUE(Load("mdl bppb\n"));
    EXPECT_EQ(TaskNames(SYK_SET_SYN), "bppb");
    EXPECT_EQ(TaskNames(SYK_SET_IN), "null");
}

TEST_F(Channels, ThirtyTwoTasksFit) {
    std::string text = "SYN\nmdl";
    // Gives " abrev;ini abrev;ini" and so on, 16 of each, which also shows that blanks and
    // semicolons both separate task names.
    for (int i = 0; i < 32; ++i)
        text += i % 2 ? ";ini" : " abrev";
    ASSERT_TRUE(Load(text + "\n"));
    // The limit counts entries, not distinct modules: 32 tasks fit, while the module table below
    // needs just two rows.
    EXPECT_EQ(plan_.sets[SYK_SET_SYN].taskCount, 32);
    EXPECT_EQ(plan_.moduleRows, 2);
}

// An "i/o" line with the method number and line name it must produce.
struct LineCase {
    const char* line;
    int method;
    const char* name;
};

class ChannelLine : public Channels, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ChannelLine, MethodAndName) {
    ASSERT_TRUE(Load(std::string("IN\nmdl wininput\n") + GetParam().line + "\n"));
    EXPECT_EQ(plan_.sets[SYK_SET_IN].lineMethod, GetParam().method) << GetParam().line;
    EXPECT_EQ(plan_.sets[SYK_SET_IN].lineName, GetParam().name) << GetParam().line;
}

// When the first word is a known method it sets the number: syc 0, syc_nblk 2, plain 10, null 99.
// Any other word is taken as the name and the method is 0, as with "data.items". A name after
// "plain" is dropped, so "plain stdin" leaves it empty, and "-" stands for no name.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChannelLine,
    ::testing::Values(LineCase{"i/o syc in.items", 0, "in.items"},
                      LineCase{"i/o syc_nblk pipe", 2, "pipe"}, LineCase{"i/o plain stdin", 10, ""},
                      LineCase{"i/o null", 99, ""}, LineCase{"i/o data.items", 0, "data.items"},
                      LineCase{"i/o -", 0, ""}, LineCase{"i/o plain", 10, ""}));

TEST_F(Channels, LongLineNameIsKeptAndReported) {
    // A name of 130 characters brings a warning, not a refusal: the file still loads and the name
    // arrives uncut.
    std::string name(130, 'n');
    ASSERT_TRUE(Load("OUT\nmdl waveout\ni/o syc " + name + "\n"));
    EXPECT_EQ(plan_.sets[SYK_SET_OUT].lineName, name);
    std::string t = Trace();
    EXPECT_NE(t.find("Nom de ligne externe tres long dans "), std::string::npos);
    EXPECT_NE(t.find("\tDanger uniquement pour fonction interactive\n"), std::string::npos);
}

// A voice list, the flags it gives and whether it must be reported.
struct VoxCase {
    const char* list;
    const char* flags; // Ana, Bruno, Clara
    bool unknownReported;
};

class ChannelVoices : public Channels, public ::testing::WithParamInterface<VoxCase> {};

TEST_P(ChannelVoices, Flags) {
    // For the empty list the line is "vox" followed by a blank, so the key is present with nothing
    // after it.
    ASSERT_TRUE(Load(std::string("IN\nmdl wininput\nvox ") + GetParam().list + "\n"));
    EXPECT_EQ(Flags(SYK_SET_IN), GetParam().flags) << GetParam().list;
    // Compared in both directions: a list of known voices must not leave the message in the trace
    // either.
    EXPECT_EQ(Trace().find("Unknown voice in ") != std::string::npos, GetParam().unknownReported);
}

// The first voice named gets 1, others before a semicolon 2, those after it 3, and voices not
// covered 0. "Bruno +" gives Bruno 1 and the rest 2, while "all" and "toutes" start from Ana. An
// unknown name in first place leaves the 1 on Ana, so "Nobody Clara" is "102"; in second place it
// adds nothing, so "Bruno Nobody" is "010". Case counts, which makes "ana" unknown.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChannelVoices,
    ::testing::Values(VoxCase{"Bruno", "010", false}, VoxCase{"Bruno, Clara", "012", false},
                      VoxCase{"Clara ; Ana", "301", false}, VoxCase{"all", "122", false},
                      VoxCase{"Bruno +", "212", false}, VoxCase{"toutes", "122", false},
                      VoxCase{"Clara ; tous", "331", false}, VoxCase{"", "100", false},
                      VoxCase{"Nobody", "100", true}, VoxCase{"Nobody Clara", "102", true},
                      VoxCase{"Bruno Nobody", "010", true}, VoxCase{"ana", "100", true}));

TEST_F(Channels, ModuleVoiceTableTakesSmallestFlag) {
    // The module ini is in both sets. IN gives it 0, 1, 3 for the three voices and SYN 0, 2, 1, so
    // the smaller values are 0, 1, 1. The module wininput is in IN alone and keeps 3 for Clara.
    ASSERT_TRUE(Load("IN\nmdl wininput ini\nvox Bruno ; Clara\nSYN\nmdl ini\nvox Clara, Bruno\n"));
    ASSERT_EQ(plan_.moduleRows, 2);
    EXPECT_EQ(plan_.moduleIds[1], SycModuleId("ini"));
    EXPECT_EQ(plan_.moduleVoices[1][0], 0);
    EXPECT_EQ(plan_.moduleVoices[1][1], 1);
    EXPECT_EQ(plan_.moduleVoices[1][2], 1);
    EXPECT_EQ(plan_.moduleVoices[0][2], 3);
}

TEST_F(Channels, RecordLayoutInZone) {
    // SYN is left out on purpose, to see what the record holds for a set that the file does not
    // declare.
    ASSERT_TRUE(Load("IN 300\nmdl wininput\nOUT\nmdl waveout\ni/o syc out\n"));
    const uint8_t* in = desc_ + CHAN_OFF_SETS;
    // Set records lie one after another in the order IN, SYN, OUT, so OUT starts two record sizes
    // after the first.
    const uint8_t* out = desc_ + CHAN_OFF_SETS + 2 * CHAN_SET_SIZE;
    // This is 64 although only two modules are used; the end of the used rows shows in the ids
    // instead.
    EXPECT_EQ(LoadI32(desc_ + CHAN_OFF_NROWS), 64);
    EXPECT_EQ(LoadI32(desc_ + CHAN_OFF_MODIDS), SycModuleId("wininput"));
    // Ids take four bytes each. Slots 0 and 1 are used, and -1 in slot 2 marks the first free row.
    EXPECT_EQ(LoadI32(desc_ + CHAN_OFF_MODIDS + 2 * 4), -1);
    EXPECT_EQ(LoadI32(in + CHAN_SET_DECLARED), 1);
    EXPECT_EQ(LoadI32(in + CHAN_SET_CHANNELS), 1);
    EXPECT_EQ(LoadI32(in + CHAN_SET_SCHED), 300);
    EXPECT_EQ(LoadI32(desc_ + CHAN_OFF_SETS + CHAN_SET_SIZE + CHAN_SET_DECLARED), 0);
    // An undeclared set still gets its default method.
    EXPECT_EQ(LoadI32(desc_ + CHAN_OFF_SETS + CHAN_SET_SIZE + CHAN_SET_METHOD), SYC_ITF_BUFT);
    // The field holds an offset into the init zone, not an address, and has to go through
    // SycStaticPtr. Zero means no name, hence the check before it is resolved.
    uint32_t name = static_cast<uint32_t>(LoadI32(out + CHAN_SET_LINE));
    ASSERT_NE(name, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(SycStaticPtr(SYC_ZONE_INIT, name)), "out");
    EXPECT_EQ(LoadI32(out + CHAN_SET_PARAMS), 0);
}

TEST_F(Channels, ChannelFileFromResources) {
    std::string chan = Write("mine.dsc", "IN\nmdl predoc\n");
    std::string rsrc = Write("rsrc.dsc", "Syc.CanauxDsc : " + chan + "\n");
    ASSERT_EQ(SycLoadResources(rsrc.c_str()), 1);
    // With an empty path the file name comes from the resource Syc.CanauxDsc, so the resources
    // must be loaded first.
    ASSERT_NE(SycLoadChannels(nullptr, "", kModules), nullptr);
    EXPECT_NE(Trace().find("Channel definition in\t" + chan), std::string::npos);
}

TEST_F(Channels, MissingFile) {
    EXPECT_EQ(SycLoadChannels(nullptr, (dir_ / "none.dsc").c_str(), kModules), nullptr);
    // A file that is not there is reported as impossible to find; one that is there but refused,
    // as impossible to read.
    EXPECT_NE(Trace().find("impossible to find channel definition file "), std::string::npos);
}

TEST_F(Channels, VersionListing) {
    // The listing is built straight from the table; no channel file is needed.
    SycBuildModuleVersions(kModules);
    const auto& v = SycModuleVersions();
    ASSERT_EQ(v.size(), 7u);
    // Row 1 is cut at blanks and tabs, whatever their number: first word, second word, then the
    // remainder in one piece with its inner blanks. Row 0 has a single word, so its version is
    // empty.
    EXPECT_EQ(v[1].taskName, "predoc");
    EXPECT_EQ(v[1].version, "1.0");
    EXPECT_EQ(v[1].rest, "05/27/99 (document pre-processing)");
    EXPECT_EQ(v[0].version, "");
    EXPECT_EQ(v[5].moduleId, SycModuleId("bppb"));
    SycPrintVersions();
    std::string t = Trace();
    EXPECT_NE(t.find("MESSAGE\tVUDU32     \tcompiled      \tOct 10 2001 09:05:56\n\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("MESSAGE\tkernel     \tversion 1.1\t28/11/94\n"), std::string::npos) << t;
    EXPECT_NE(t.find("MESSAGE\tbppb     \tversion 1.0\t03/02/99 (pre-processing - brazilian)\n"),
              std::string::npos)
        << t;
    // A module without version text gets its bare name, with no padding and no "version" column.
    EXPECT_NE(t.find("MESSAGE\twininput\n"), std::string::npos) << t;
}

TEST_F(ItemChain, PutSgmNumbersPhraseMarksAndWraps) {
    // Starts two steps before the wrap. The marks carry 32765, 32766 and then 0 in their low 16
    // bits, and the counter ends at 1, so 32767 is never used as a number. The high part stays 48:
    // the values are 3178493, 3178494 and 3145728.
    int counter = 32765;
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(SycPutSgm(&task_, &counter), 0);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(TakeDown(), "100=" + std::to_string((48 << 16) | 32765));
    EXPECT_EQ(TakeDown(), "100=" + std::to_string((48 << 16) | 32766));
    EXPECT_EQ(TakeDown(), "100=" + std::to_string(48 << 16));
}

TEST_F(ItemChain, PutDataPutsThePayload) {
    char text[] = "mot";
    // The length 3 leaves out the terminating zero, and the item must come back with exactly these
    // three characters.
    EXPECT_GT(SycPutData(SYC_WORD, text, 3, &task_), 0);
    EXPECT_EQ(TakeDown(), "26:mot");
}

TEST_F(Channels, ZoneOneTablesAreGoneAfterInit) {
    std::string rsrc = Write("rsrc.dsc", "A : b\n");
    ASSERT_EQ(SycLoadResources(rsrc.c_str()), 1);
    ASSERT_NE(VoiceTable(), nullptr);
    // From here on the init tables are gone, and each service must answer with an empty result
    // instead of reading them. TearDown frees the same zone again, so a second call has to be
    // possible.
    SycFreeInitStatic();
    EXPECT_EQ(VoiceTable(), nullptr);
    EXPECT_STREQ(VoiceDirectory(), "");
    SycVoice v;
    EXPECT_FALSE(VoiceRecord(0, &v));
    EXPECT_EQ(GetResource(nullptr, "A", nullptr), nullptr);
    // Names live in zone 0 and serve the whole run.
    EXPECT_STREQ(VoiceGet(2), "Clara");
    EXPECT_EQ(VoiceFind("Bruno"), 1);
}

// A run that builds an image after reading resources, voices and channels,
// then a run that maps it: the mapped run reads none of the files.
TEST_F(ApplTest, MappedRunTakesChannelsAndVoicesFromImage) {
    // The lines end in CR LF, as in the other two files, so the carriage return must not end up in
    // a last field or name.
    std::string voices = Write("voix.dsc", "Ana fr - f 1 2 3 4 5 6 lu r d l\r\n"
                                           "Bob en.GBR - m 7 8 9 10 11 12 - r2 d2 -\r\n");
    std::string chan = Write("canaux.dsc", "IN 100\r\nmdl wininput\r\nvox Bob\r\n"
                                           "OUT\r\nmdl waveout\r\ni/o syc out.items\r\n");
    std::string rsrc = Write("rsrc.dsc", "Syc.CanauxDsc : canaux.dsc\r\nSyc.VoxDsc : voix.dsc\r\n");
    std::filesystem::create_directories(dir_ / "img");
    std::string image = (dir_ / "img" / "test.dat").string();
    // The fixture has already loaded plain static data; it is released so that the next load can
    // start in image-building mode.
    SycFreeInitStatic();
    SycFreeExecStatic();

    // The first argument names an image to map and the second one to build. Only the second is
    // given here; the mapped run further down does the reverse.
    ASSERT_EQ(SycLoadStatic(nullptr, image.c_str(), 400000, 200000), 1);
    ASSERT_EQ(SycLoadResources(rsrc.c_str()), 1);
    ASSERT_EQ(VoiceLoad(voices.c_str()), 1);
    ASSERT_NE(SycLoadChannels("", chan.c_str(), kModules), nullptr);
    // Saving must come after all three files have been read and before the zones are freed, or the
    // image would lack their tables.
    ASSERT_EQ(SycSaveStatic(image.c_str()), 1);
    // Drops everything the first run left in memory, so that what the second run finds can only
    // come from the image.
    VoiceReset();
    SycResetResources();
    SycFreeInitStatic();
    SycFreeExecStatic();
    // With the sources deleted, a mapped run that still tried to open one of them would fail.
    for (const std::string& f : {voices, chan, rsrc})
        std::filesystem::remove(f);

    ASSERT_EQ(SycLoadStatic(image.c_str(), nullptr, 0, 0), 1);
    // Empty names are enough, and all three loads still report success, because the tables are in
    // the mapped image.
    ASSERT_EQ(SycLoadResources(""), 1);
    ASSERT_EQ(VoiceLoad(""), 1);
    const uint8_t* desc = SycLoadChannels("", "", kModules);
    ASSERT_NE(desc, nullptr) << Trace();
    SykChannelPlan plan;
    SycChannelPlanFrom(desc, &plan);
    EXPECT_EQ(plan.sets[SYK_SET_IN].scheduling, 100);
    // The list "vox Bob" gives Bob, voice 1, the flag 1 and leaves Ana, voice 0, at 0.
    EXPECT_EQ(plan.sets[SYK_SET_IN].voiceFlags[1], 1);
    EXPECT_EQ(plan.sets[SYK_SET_IN].voiceFlags[0], 0);
    EXPECT_EQ(plan.sets[SYK_SET_OUT].lineName, "out.items");
    EXPECT_EQ(plan.moduleIds[1], SycModuleId("waveout"));
    EXPECT_EQ(VoiceCount(), 2);
    EXPECT_STREQ(VoiceGet(1), "Bob");
    SycVoice v;
    ASSERT_TRUE(VoiceRecord(1, &v));
    // The voice line says en.GBR, and 826 is the ISO 3166 numeric code for GBR.
    EXPECT_EQ(v.country, 826);
    EXPECT_EQ(v.pitchMin, 7);
    // The directory is that of the image, not the one voix.dsc was read from, so voice data is
    // looked for beside the image.
    EXPECT_EQ(std::string(VoiceDirectory()), (dir_ / "img").string());
    char dir[SYC_PATH_MAX];
    // The value comes back as it was written, still relative; dir receives the directory it is
    // relative to, which is now the image's.
    EXPECT_STREQ(GetResource(dir, "Syc", "VoxDsc", nullptr), "voix.dsc");
    EXPECT_EQ(std::filesystem::path(dir), std::filesystem::path(SycStaticImageDir()));
}

struct OemCase {
    // An int, so that a character from a signed char can be passed as a negative value.
    int c;
    bool letter;
    bool vowel;
};

class OemLetters : public ::testing::TestWithParam<OemCase> {};

TEST_P(OemLetters, Classify) {
    EXPECT_EQ(IsLetterOem(GetParam().c), GetParam().letter) << GetParam().c;
    EXPECT_EQ(IsVowelOem(GetParam().c), GetParam().vowel) << GetParam().c;
}

// Codes above 127 are those of the DOS (OEM) code pages: 129 is u with diaeresis, 130 e acute, 164
// and 165 the two forms of n with tilde. Only lower-case vowels count as vowels, so 'U' and 154,
// the capital of 129, are letters but not vowels. 165 is still a letter and 166 no longer one. The
// value 0x82 - 256 is -126, which is 130 read through a signed char, and must be classified like
// 130.
INSTANTIATE_TEST_SUITE_P(Codes, OemLetters,
                         ::testing::Values(OemCase{'a', true, true}, OemCase{'b', true, false},
                                           OemCase{'U', true, false}, OemCase{'1', false, false},
                                           OemCase{129, true, true}, OemCase{130, true, true},
                                           OemCase{154, true, false}, OemCase{160, true, true},
                                           OemCase{163, true, true}, OemCase{164, true, false},
                                           OemCase{165, true, false}, OemCase{166, false, false},
                                           OemCase{0x82 - 256, true, true},
                                           OemCase{0, false, false}));

} // namespace
