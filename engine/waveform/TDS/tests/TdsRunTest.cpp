// The tds task in a run of the kernel: a source task sends what the
// regulator sends (protocol code, a reference with its signal inline, unit
// frames, a pause, a flush, the end), tds runs between it and a sink that
// records everything it receives. Covers the init with the voice's
// dictionary and the window table, the items' order at the sink, the
// phoneme file's values in the synchronisation records, the refusals of a
// wrong protocol code and of a voice whose dictionary is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "TdsTestSupport.h"
#include "sonaro_test/ScriptedRun.h"
#include "stad/SycStatic.h"
#include "syk/SykRun.h"
#include "tds/Tds.h"

namespace {

std::vector<Collected> gSink; // what reached the sink
uint8_t* const gVoiceFlags = sonaro_test::Scripted().voiceFlags;

void Script(int kind, uint32_t value, std::vector<uint8_t> payload = {}) {
    sonaro_test::Scripted().script.push_back({kind, value, std::move(payload)});
}

std::string Voices() {
    return std::string(VANTOR_TEST_DATA) + "/voix.dsc";
}

// Runs tds between the source and the sink; gSink gets what the sink got.
int RunTds(const char* trace, int phases = SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE) {
    const int rc = sonaro_test::RunScripted(TdsRow(), "tds", Voices(), trace, phases);
    gSink.clear();
    for (const sonaro_test::TaskOut& o : sonaro_test::Scripted().sink)
        gSink.push_back(Collected{o.kind, o.value, o.data});
    return rc;
}

class TdsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        sonaro_test::ResetScripted();
        gSink.clear();
        std::snprintf(trace_, sizeof trace_, "/tmp/tds_run_%d.txt", static_cast<int>(::getpid()));
    }
    void TearDown() override { std::remove(trace_); }

    int Run() { return RunTds(trace_); }
    std::string Trace() {
        std::ifstream f(trace_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    char trace_[64] = {};
};

} // namespace

TEST_F(TdsRun, UnitsBecomeSamplesWithTheirRecordsAhead) {
    Script(SYC_C_UAC, 3);
    Script(SYC_UAC_REF, 0, InlineRef(16000, PulseTrain(40, 100, 9000)));
    Script(SYC_UAC_FAC, 0, Frame(Marks(12, 100, 100), 1.0f, 1.0f, 1, "a b ", 5));
    Script(SYC_UAC_FAC, 0, Frame(Marks(12, 100, 1500), 1.0f, 1.0f, 0, "b ##", 5));
    Script(SYC_SIL, 250);
    Script(SYC_FLUSH, 0);
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string t = Trace();
    EXPECT_NE(t.find("\tfenetrage\t\tHanning\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\tdescript. de dicophone\t"), std::string::npos);
    ASSERT_FALSE(gSink.empty());
    EXPECT_EQ(gSink.front().kind, SYC_C_SIG);
    EXPECT_EQ(gSink.back().kind, SYC_FIN);
    long described = 0, sent = 0;
    bool sawA = false;
    size_t silAt = 0;
    for (size_t i = 0; i < gSink.size(); ++i) {
        const Collected& c = gSink[i];
        EXPECT_NE(c.kind, SYC_C_UAC); // the protocol code stops at tds
        EXPECT_NE(c.kind, SYC_UAC_FAC);
        if (c.kind == SYC_PHO_SYNC) {
            described += c.i16(SYNC_OFF_SAMPLES);
            if (c.bytes[0] == 'a' && c.bytes[1] == ' ') {
                sawA = true;
                // The phoneme file's codes and values for "a".
                EXPECT_EQ(c.i16(SYNC_OFF_CODES), 0xaa);
                EXPECT_EQ(c.i16(SYNC_OFF_CODES + 2), 0xbb);
                EXPECT_EQ(c.bytes[SYNC_OFF_VALUES], 1);
                EXPECT_EQ(c.bytes[SYNC_OFF_VALUES + 15], 16);
            }
        }
        if (c.kind == SYC_SIG) {
            sent += static_cast<long>(c.bytes.size() / 2);
            EXPECT_LE(sent, described);
        }
        if (c.kind == SYC_SIL) silAt = i;
    }
    EXPECT_TRUE(sawA);
    EXPECT_GT(sent, 1500);
    // 250 ms at 16 kHz: one record of 4,000 samples right before the pause.
    ASSERT_GT(silAt, 0u);
    EXPECT_EQ(gSink[silAt].value, 250u);
    EXPECT_EQ(gSink[silAt - 1].kind, SYC_PHO_SYNC);
    EXPECT_EQ(gSink[silAt - 1].i16(SYNC_OFF_SAMPLES), 4000);
    EXPECT_EQ(gSink[silAt + 1].kind, SYC_FLUSH);
}

TEST_F(TdsRun, WrongProtocolCodeEndsTheRun) {
    Script(SYC_C_UAC, 2);
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Trace().find("Code d'UAC incorrect: desaccord Regulateur-Tds.\n"), std::string::npos)
        << Trace();
    ASSERT_FALSE(gSink.empty());
    EXPECT_EQ(gSink.back().kind, SYC_FIN);
    EXPECT_EQ(gSink.back().value, static_cast<uint32_t>(TDS_EXIT));
}

TEST_F(TdsRun, VoiceWithoutItsDictionaryFailsTheInit) {
    gVoiceFlags[1] = 2; // Bia names a descriptor that does not exist
    EXPECT_EQ(Run(), 1);
    const std::string t = Trace();
    EXPECT_NE(t.find("Impossible de localiser le descripteur de dicophone nowhere.dsc,"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Acces impossible a la voix #2 (Bia), module tds.\n"), std::string::npos) << t;
}

TEST_F(TdsRun, UnhandledVoicePassesUnitItemsThrough) {
    gVoiceFlags[0] = 0; // tds is given no voice
    Script(SYC_UAC_REF, 0, InlineRef(16000, PulseTrain(4, 100, 9000)));
    Script(SYC_UAC_FAC, 0, Frame(Marks(4, 100), 1.0f, 1.0f, 0, "a ##"));
    ASSERT_EQ(Run(), 0) << Trace();
    std::vector<int> kinds;
    for (const Collected& c : gSink)
        kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_FIN})) << Trace();
}

namespace {

// SYC_UAC_REF naming the dictionary's parts.
std::vector<uint8_t> PartRef() {
    std::vector<uint8_t> v(8);
    Put16(v, 0, TDS_REF_PART);
    Put16(v, 2, 3);
    Put32(v, 4, 16000);
    return v;
}

} // namespace

TEST_F(TdsRun, VoicesSharingADescriptorShareOneDictionary) {
    gVoiceFlags[2] = 2; // Caio names Ana's descriptor
    ASSERT_EQ(RunTds(trace_, SYK_PHASE_INIT), 0) << Trace();
    const auto* ctx = static_cast<const TdsContext*>(SykRunTask(SYK_SET_SYN, 0)->privateData);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->dictionaries.size(), 1u);
    EXPECT_EQ(ctx->voiceDict[0], ctx->voiceDict[2]);
    EXPECT_EQ(ctx->voiceDict[1], nullptr);
    EXPECT_EQ(ctx->currentVoice, 0);
    EXPECT_EQ(ctx->voiceReady, 1);
    RunTds(trace_, SYK_PHASE_CLOSE);
}

TEST_F(TdsRun, ResidentPartGivesTheSignalOfPartReferences) {
    Script(SYC_C_UAC, 3);
    Script(SYC_UAC_REF, 0, PartRef());
    std::vector<uint8_t> f = Frame(Marks(20, 100, 100), 1.0f, 1.0f, 0, "a ##");
    f[FAC_OFF_PART] = 0;
    Script(SYC_UAC_FAC, 0, f);
    f[FAC_OFF_PART] = 3; // the dictionary has one part
    Script(SYC_UAC_FAC, 0, f);
    sonaro_test::Scripted().synParams = "/C 1";
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string t = Trace();
    EXPECT_NE(t.find("\tsignal de parole[0]\t"), std::string::npos) << t;
    long sent = 0;
    int peak = 0;
    for (const Collected& c : gSink)
        if (c.kind == SYC_SIG) {
            sent += static_cast<long>(c.bytes.size() / 2);
            for (size_t i = 0; i + 1 < c.bytes.size(); i += 2)
                peak = std::max(peak, std::abs(c.i16(static_cast<int>(i))));
        }
    EXPECT_EQ(sent, 1900);
    EXPECT_GT(peak, 4000); // the part's pulses, not silence
    // The frame naming a part the dictionary lacks ends the run.
    EXPECT_NE(t.find("reference a une partietds incorrecte (erreur interne)\n"), std::string::npos)
        << t;
    ASSERT_FALSE(gSink.empty());
    EXPECT_EQ(gSink.back().value, static_cast<uint32_t>(TDS_EXIT));
}
