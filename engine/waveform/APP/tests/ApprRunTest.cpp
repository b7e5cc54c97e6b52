// The appr task in a run of the kernel: a source sends phone items and
// marks as a prosody task does, appr runs between it and a sink that
// records everything it receives. The test voice "Ana" (tests/data) has a
// diphone dictionary, a phoneme rule dropping d after b and a unit rule
// reading the unit k+a as k+e. Items are written as short texts: unit items
// as "UAC length:unit number".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "appr/Appr.h"
#include "appr/ApprAccess.h"
#include "sonaro_test/ScriptedRun.h"
#include "stad/SycStatic.h"
#include "syk/SykRun.h"

namespace {

using sonaro_test::ScriptItem;
// Refers to the script inside the shared test state, so a test sets what the source sends by
// assigning to it before the run.
std::vector<ScriptItem>& gScript = sonaro_test::Scripted().script;
uint8_t* const gVoiceFlags = sonaro_test::Scripted().voiceFlags;
// RunChannel fills this list afresh at each call.
std::vector<std::string> gSink; // the sink's items as texts

// Reads two bytes, low byte first, as a signed number: FE FF gives -2.
int I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// n is the number of data bytes. Phone items with fewer than four are reported as short, because
// the code is read from bytes 2 and 3.
std::string Text(const SycItem& it, const uint8_t* data, int n) {
    if (n < 4 && (it.kind == SYC_PHO || it.kind == SYC_PHO_PROSO))
        return "K" + std::to_string(it.kind) + " short";
    auto code = [&]() {
        std::string c(reinterpret_cast<const char*>(data + 2), 2);
        if (c[1] == ' ') c.resize(1);
        return c;
    };
    switch (it.kind) {
    case SYC_PHO:
        return "PHO " + code();
    case SYC_PHO_PROSO:
        // A prosody item must be exactly 48 bytes long; any other size shows as a question mark
        // and fails the comparison.
        return n == 48 ? "PROSO " + code() : "PROSO ?";
    case SYC_UAC_ID: {
        if (n != UAC_ID_SIZE) return "UAC ?";
        // The position is in bytes 4 to 7, low byte first. The top byte is made unsigned before
        // the shift, since shifting it as an int could run into the sign bit.
        const int32_t pos = static_cast<int32_t>(data[4] | data[5] << 8 | data[6] << 16 |
                                                 static_cast<uint32_t>(data[7]) << 24);
        // Units are numbered from 1: position 0 is unit 1, and one UNIT_SEG_STEP further is unit
        // 2.
        return "UAC " + std::to_string(I16(data)) + ":" + std::to_string(pos / UNIT_SEG_STEP + 1);
    }
    case SYC_VOX:
        return "VOX " + std::to_string(it.value);
    case SYC_C_UAC:
        return "C_UAC " + std::to_string(it.value);
    case SYC_SIL:
        return "SIL " + std::to_string(it.value);
    case SYC_SGM:
        // The mark number is in the upper 16 bits, so 40 << 16 prints as 40. The lower half is not
        // shown and so not compared.
        return "SGM " + std::to_string(it.value >> 16);
    case SYC_FLUSH:
        return "FLUSH";
    case SYC_FIN:
        return "FIN " + std::to_string(it.value);
    default:
        return "K" + std::to_string(it.kind);
    }
}

// A phone of one part: code, duration in ms, pitch 100 (0 for pauses).
ScriptItem Phone(const char* code, int ms = 80) {
    // The 12 bytes hold a header with the part count in byte 0, the code in bytes 2 and 3 and the
    // pitch in byte 4, then the one part with its duration in byte 8.
    std::vector<uint8_t> p(12, 0);
    p[0] = 1;
    p[2] = static_cast<uint8_t>(code[0]);
    // For a code of one character code[1] is the closing zero, which is replaced by the blank that
    // pads codes.
    p[3] = static_cast<uint8_t>(code[1] ? code[1] : ' ');
    p[4] = code[0] == '#' ? 0 : 100;
    // The duration is written to a single byte, so ms must not exceed 255.
    p[8] = static_cast<uint8_t>(ms);
    return ScriptItem{SYC_PHO, 0, p};
}
ScriptItem Plain(int kind, uint32_t value = 0) {
    return ScriptItem{kind, value, {}};
}

// Runs the asked phases of the channel and turns what the sink recorded into texts. With
// SYK_PHASE_INIT alone the channel stays open, so a test can call the task itself and close it
// with a second call.
int RunChannel(const char* trace, int phases = SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE) {
    const int rc = sonaro_test::RunScripted(ApprRow(), "appr",
                                            std::string(VANTOR_TEST_DATA) + "/voix.dsc", trace,
                                            phases);
    gSink.clear();
    for (const sonaro_test::TaskOut& o : sonaro_test::Scripted().sink) {
        SycItem it;
        it.kind = static_cast<int16_t>(o.kind);
        it.value = o.value;
        gSink.push_back(Text(it, o.data.data(), static_cast<int>(o.data.size())));
    }
    return rc;
}

// A missing trace file gives an empty text, so this can be used in a failure message at any time.
std::string ReadTrace(const char* path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// One item per line lets GoogleTest show a mismatch as a line-by-line difference.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v)
        s += x + "\n";
    return s;
}

struct RunCase {
    const char* label;
    std::vector<ScriptItem> script;
    std::vector<std::string> sink;
};

// GoogleTest finds this overload by the type of its argument and prints the label in place of the
// whole case.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.label;
}

class ApprRun : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        // The script, the voice flags and the sink records are shared by the tests of this
        // program, so each test begins by clearing them.
        sonaro_test::ResetScripted();
        gSink.clear();
        // The process number keeps test programs running side by side from writing to the same
        // trace file.
        std::snprintf(trace_, sizeof trace_, "/tmp/appr_run_%d.txt", static_cast<int>(::getpid()));
    }
    void TearDown() override { std::remove(trace_); }
    char trace_[64] = {};
};

TEST_P(ApprRun, SinkReceives) {
    gScript = GetParam().script;
    ASSERT_EQ(RunChannel(trace_), 0) << ReadTrace(trace_);
    EXPECT_EQ(Join(gSink), Join(GetParam().sink)) << ReadTrace(trace_);
}

// PROSO items show the phones as they came in, PHO items what is left after the rules. In the
// first case d is in the former only. Each sentence has one unit between neighbouring phones,
// silences included: ## a b a ## gives four. A mark inside a sentence does not cut it: the unit 30
// from a to b is still made around SGM 5. An unknown q is skipped and a joins b by the same unit
// 30. Two pauses merge, 100 + 50 = 150, and cut the sentence in two.
INSTANTIATE_TEST_SUITE_P(
    Channel, ApprRun,
    ::testing::Values(
        RunCase{"SentenceGetsUnitsAndTheMarkFollows",
                {Phone("a"), Phone("b"), Phone("d"), Phone("a"), Plain(SYC_SGM, 40u << 16),
                 Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO a", "PROSO b", "PROSO d", "PROSO a", "PHO ##",
                 "UAC 2:2", "PHO a", "UAC 2:30", "PHO b", "UAC 2:102", "PHO a", "UAC 2:26",
                 "PHO ##", "SGM 40", "FLUSH", "FIN 2"}},
        RunCase{"UnitRuleRewritesTheUnit",
                {Phone("k"), Phone("a"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO k", "PROSO a", "PHO ##", "UAC 2:7", "PHO k",
                 "UAC 2:153", "PHO a", "UAC 2:26", "PHO ##", "FLUSH", "FIN 2"}},
        RunCase{"CodesStopHereAndALowMarkKeepsItsPlace",
                {Plain(SYC_LANG, 10), Plain(SYC_C_PHO, 0), Phone("a"), Plain(SYC_SGM, 5u << 16),
                 Phone("b"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO a", "PROSO b", "PHO ##", "UAC 2:2", "PHO a", "UAC 2:30",
                 "SGM 5", "PHO b", "UAC 2:101", "PHO ##", "FLUSH", "FIN 2"}},
        RunCase{"UnknownPhonemeIsLeftOut",
                {Phone("a"), Phone("q"), Phone("b"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO a", "PROSO q", "PROSO b", "PHO ##", "UAC 2:2", "PHO a",
                 "UAC 2:30", "PHO b", "UAC 2:101", "PHO ##", "FLUSH", "FIN 2"}},
        RunCase{"VoiceOutsideTheChannelPassesPhones",
                {Plain(SYC_VOX, 1), Phone("a"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "VOX 1", "PHO a", "FLUSH", "FIN 2"}},
        RunCase{"PausesMergeAndCutTheSentence",
                {Phone("a"), Phone("##", 100), Phone("##", 50), Phone("b"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO a", "PROSO ##", "PROSO ##", "PROSO b", "PHO ##",
                 "UAC 2:2", "PHO a", "UAC 2:26", "PHO ##", "SIL 150", "PHO ##", "UAC 2:5", "PHO b",
                 "UAC 2:101", "PHO ##", "FLUSH", "FIN 2"}},
        // A sentence ended by its mark keeps the pause it ends with, and
        // the next one the pause it begins with (the text's first does not).
        RunCase{"PausesAroundASentenceMarkAreKept",
                {Phone("##", 90), Phone("a"), Phone("##", 100), Plain(SYC_SGM, 48u << 16),
                 Phone("##", 60), Phone("b"), Plain(SYC_FLUSH)},
                {"VOX 0", "C_UAC 3", "PROSO ##", "PROSO a", "PROSO ##", "PHO ##", "UAC 2:2",
                 "PHO a", "UAC 2:26", "PHO ##", "SIL 100", "SGM 48", "PROSO ##", "PROSO b",
                 "SIL 60", "PHO ##", "UAC 2:5", "PHO b", "UAC 2:101", "PHO ##", "FLUSH",
                 "FIN 2"}}),
    [](const auto& i) { return std::string(i.param.label); });

// The fixture takes parameters, but a TEST_F has none, so GetParam must not be called here.
TEST_F(ApprRun, LongSentenceIsCutAfter248Phones) {
    for (int i = 0; i < 300; ++i)
        gScript.push_back(Phone(i % 2 ? "a" : "b"));
    gScript.push_back(Plain(SYC_FLUSH));
    ASSERT_EQ(RunChannel(trace_), 0) << ReadTrace(trace_);
    int phones = 0, silences = 0, units = 0;
    size_t firstSil = 0;
    for (size_t i = 0; i < gSink.size(); ++i) {
        // rfind with position 0 compares only the start of the text, and the result counts as 0 or
        // 1.
        phones += gSink[i].rfind("PHO ", 0) == 0;
        units += gSink[i].rfind("UAC ", 0) == 0;
        // The second condition counts every SIL 0, but the index is stored for the first one only.
        if (gSink[i] == "SIL 0" && silences++ == 0) firstSil = i;
    }
    // 300 phones, two leading and two closing silences.
    EXPECT_EQ(phones, 304);
    // Each of the two parts has one unit fewer than it has phones: 304 - 2 = 302.
    EXPECT_EQ(units, 302);
    // This must hold before firstSil is used: with no silence found it would still be 0, and
    // firstSil - 1 would wrap round.
    ASSERT_EQ(silences, 1);
    EXPECT_EQ(gSink[firstSil - 1], "PHO ##");
    size_t next = firstSil + 1;
    // Steps over what the second part puts before its phones, such as their PROSO items.
    while (next < gSink.size() && gSink[next].rfind("PHO ", 0) != 0)
        ++next;
    ASSERT_LT(next, gSink.size());
    EXPECT_EQ(gSink[next], "PHO ##"); // the second part's leading silence
}

TEST_F(ApprRun, VoiceWithoutDescriptorFailsTheInit) {
    // Flags count from 0 and messages from 1: index 1 is the voice the trace calls #2. The flag
    // brings it into the init, which then fails as a whole because the descriptor cannot be found.
    gVoiceFlags[1] = 2;
    EXPECT_EQ(RunChannel(trace_), 1);
    const std::string t = ReadTrace(trace_);
    EXPECT_NE(t.find("Impossible de localiser le descripteur de dicophone nowhere.dsc,"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Acces impossible a la voix #2 (Bia), module appr.\n"), std::string::npos)
        << t;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after the last hit, so overlapping hits count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(ApprRun, VoicesNamingOneDescriptorShareItAndDashTakesItsRules) {
    gVoiceFlags[2] = 3; // Cia: same descriptor, rules "-", loaded on demand
    // The phones k and a are those of the unit rule. Unit 153 in the sink, the same as for Ana,
    // shows that Cia really works with the rule file found through the dash.
    gScript = {Plain(SYC_VOX, 2), Phone("k"), Phone("a"), Plain(SYC_FLUSH)};
    ASSERT_EQ(RunChannel(trace_), 0) << ReadTrace(trace_);
    const std::string t = ReadTrace(trace_);
    // The descriptor line appears for both voices but the phoneme list only once, so the tables
    // behind it are loaded a single time and shared.
    EXPECT_EQ(Count(t, "\tdescript. de dicophone\t"), 2u) << t;
    EXPECT_EQ(Count(t, "\tliste de phonemes\t"), 1u) << t;
    EXPECT_EQ(Count(t, "/ana.rgl\n"), 2u) << t; // Cia's "-" finds the descriptor's rule file
    // The on-demand voice loads its tables when it becomes current.
    EXPECT_EQ(Join(gSink), Join({"VOX 0", "C_UAC 3", "VOX 2", "VOX 2", "C_UAC 3", "PROSO k",
                                 "PROSO a", "PHO ##", "UAC 2:7", "PHO k", "UAC 2:153", "PHO a",
                                 "UAC 2:26", "PHO ##", "FLUSH", "FIN 2"}));
}

// What appr has put into the sink's input ring so far.
std::vector<std::string> Drain(SykTask* sink) {
    std::vector<std::string> got;
    // SycGet answers with kind SYC_NULL once the ring is empty, which ends the loop.
    for (SycItem it = SycGet(sink); it.kind != SYC_NULL; it = SycGet(sink)) {
        // Only items with data are kept; the number of bytes returned is what Text may read.
        int n = it.length != 0 ? SycKeep(sink, &it) : 0;
        got.push_back(Text(it, it.data, n));
        // The item is released only after Text has copied what it needs from its data.
        SycRelease(sink, &it);
    }
    return got;
}

TEST_F(ApprRun, ResetInterruptSwitchesVoiceAndWritesItBack) {
    gVoiceFlags[2] = 2;
    // Only the init is run, so no script is played and each item the sink gets below comes from
    // the init or from an interrupt.
    ASSERT_EQ(RunChannel(trace_, SYK_PHASE_INIT), 0) << ReadTrace(trace_);
    // In this set task 0 is appr and task 1 is the sink.
    SykTask* appr = SykRunTask(SYK_SET_SYN, 0);
    SykTask* sink = SykRunTask(SYK_SET_SYN, 1);
    ASSERT_NE(appr, nullptr);
    EXPECT_EQ(Drain(sink), (std::vector<std::string>{"VOX 0", "C_UAC 3"})); // put from the init
    // One call of the interrupt: the voice asked for, the result, the voice number written back
    // and the items the sink must then hold. The steps build on each other, since each starts from
    // the voice the one before has left.
    struct Step {
        int voice, result, written;
        std::vector<std::string> items;
    };
    const Step steps[] = {{2, 1, 2, {"VOX 2", "C_UAC 3"}},
                          {-1, 1, 0, {"VOX 0", "C_UAC 3"}}, // the standard voice
                          {1, 1, 1, {}},                    // not in the channel: phones pass
                          {0, 1, 0, {"VOX 0", "C_UAC 3"}}};
    for (const Step& s : steps) {
        // The interrupt writes the voice now in force through the pointer, so it gets a copy: -1
        // goes in and 0 comes back.
        int v = s.voice;
        EXPECT_EQ(ApprInterrupt(appr, SYC_INT_RESET, &v), s.result) << s.voice;
        EXPECT_EQ(v, s.written) << s.voice;
        // Draining after every step also empties the ring, so the items of one step cannot show up
        // in the next.
        EXPECT_EQ(Drain(sink), s.items) << s.voice;
    }
    EXPECT_EQ(ApprInterrupt(appr, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(ApprInterrupt(appr, SYC_INT_PAUSE, nullptr), 0);
    // Closes the channel left open by the init above. It comes last because the task pointers
    // belong to that run.
    EXPECT_EQ(RunChannel(trace_, SYK_PHASE_CLOSE), 0);
}

} // namespace
