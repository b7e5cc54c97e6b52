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
#include "stad/SycStatic.h"
#include "syk/SykRun.h"
#include "tds/Tds.h"

namespace {

std::vector<SycItem> gScript; // what the source sends, in order
std::vector<Collected> gSink; // what reached the sink
size_t gNext = 0;
int gExited = 0;

int SrcInit(SykTask* t, const uint8_t*, int, char**, void*) {
    return SycOpen(t, 8, 0) != nullptr;
}
int SrcExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ:
            if (gNext < gScript.size()) {
                SycItem it = gScript[gNext++];
                if (it.length != 0) {
                    const int n = it.length;
                    const uint8_t* bytes = it.data;
                    it.length = static_cast<int16_t>(n);
                    SycTake(t, &it);
                    std::memcpy(it.data, bytes, static_cast<size_t>(n));
                }
                SycPut(t, &it);
            } else if (!gExited) {
                gExited = 1;
                SykExit(t, 2);
            } else {
                SykNullSeen(t);
            }
            break;
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int SinkExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
                break;
            }
            Collected c;
            c.kind = it.kind;
            c.value = it.value;
            if (it.length != 0) {
                SycKeep(t, &it);
                const int n = it.length < 0 ? -it.length : it.length;
                c.bytes.assign(it.data, it.data + n);
                SycRelease(t, &it);
            }
            gSink.push_back(c);
            if (it.kind == SYC_FIN) SykExit(t, static_cast<int>(it.value));
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

constexpr SycModule kModules[] = {
    {nullptr, SrcInit, SrcExec, SycFreePrivateData, nullptr, nullptr, "src 1.0"},
    TdsRow(),
    {nullptr, nullptr, SinkExec, nullptr, nullptr, nullptr, "sink 1.0"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "null"},
};

uint8_t gVoiceFlags[SYK_VOICE_FLAGS] = {};

bool LoadStatic(const SykOptions&, bool* build) {
    *build = false;
    return SycLoadStatic(nullptr, nullptr, 0, 0) == 1;
}
bool LoadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = SykChannelPlan{};
    plan->sets[SYK_SET_IN].taskCount = 1;
    plan->sets[SYK_SET_IN].moduleIds[0] = SycModuleId("src");
    plan->sets[SYK_SET_IN].lineMethod = SYC_ITF_NULL;
    plan->sets[SYK_SET_SYN].scheduling = SYK_SCHED_PASS;
    plan->sets[SYK_SET_SYN].taskCount = 2;
    plan->sets[SYK_SET_SYN].moduleIds[0] = SycModuleId("tds");
    plan->sets[SYK_SET_SYN].moduleIds[1] = SycModuleId("sink");
    std::memcpy(plan->sets[SYK_SET_SYN].voiceFlags, gVoiceFlags, sizeof gVoiceFlags);
    plan->sets[SYK_SET_OUT].taskCount = 1;
    plan->sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
    plan->sets[SYK_SET_OUT].lineMethod = SYC_ITF_NULL;
    return true;
}
void MasterInput(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        SycMasterMessage rq = *m;
        rq.msgClass = SYC_CLASS_RQT;
        rq.replyWanted = 0;
        SykMasterSend(&rq);
    } else if (m->msgClass == SYC_CLASS_ACK && m->kind == SYC_RQ_MODE) {
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

std::vector<std::vector<uint8_t>> gPayloads; // keeps the script's payloads alive

void Script(int kind, uint32_t value, std::vector<uint8_t> payload = {}) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    if (!payload.empty()) {
        gPayloads.push_back(std::move(payload));
        it.length = static_cast<int16_t>(gPayloads.back().size());
        it.data = gPayloads.back().data();
    }
    gScript.push_back(it);
}

class TdsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        gScript.clear();
        gSink.clear();
        gPayloads.clear();
        gPayloads.reserve(64);
        gNext = 0;
        gExited = 0;
        std::memset(gVoiceFlags, 0, sizeof gVoiceFlags);
        gVoiceFlags[0] = 1;
        std::snprintf(trace_, sizeof trace_, "/tmp/tds_run_%d.txt", static_cast<int>(::getpid()));
    }
    void TearDown() override { std::remove(trace_); }

    int Run() {
        SykRunConfig cfg;
        cfg.modules = kModules;
        cfg.loaders.loadStatic = LoadStatic;
        cfg.loaders.loadVoices = VoiceLoader;
        cfg.loaders.loadChannels = LoadPlan;
        cfg.loaders.finishStatic = SycFreeInitStatic;
        cfg.loaders.releaseStatic = SycFreeExecStatic;
        cfg.master.input = MasterInput;
        std::vector<std::string> args = {
            "VUDU32", "/e", trace_, "/g", "1", "/v", std::string(VANTOR_TEST_DATA) + "/voix.dsc"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        VoiceReset();
        const int rc = SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0,
                              SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0);
        if (rc != 0) {
            SycFreeInitStatic();
            SycFreeExecStatic();
        }
        return rc;
    }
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

bool LoadPlanWithParts(const SykOptions& o, std::span<const SycModule> m, SykChannelPlan* plan) {
    LoadPlan(o, m, plan);
    plan->sets[SYK_SET_SYN].hasParams = true;
    plan->sets[SYK_SET_SYN].params = "/C 1";
    return true;
}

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
    SykRunConfig cfg;
    cfg.modules = kModules;
    cfg.loaders.loadStatic = LoadStatic;
    cfg.loaders.loadVoices = VoiceLoader;
    cfg.loaders.loadChannels = LoadPlan;
    cfg.loaders.releaseStatic = SycFreeExecStatic;
    cfg.master.input = MasterInput;
    std::vector<std::string> args = {"VUDU32", "/e", trace_, "/v",
                                     std::string(VANTOR_TEST_DATA) + "/voix.dsc"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    VoiceReset();
    ASSERT_EQ(SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0, SYK_PHASE_INIT, 0), 0)
        << Trace();
    const auto* ctx = static_cast<const TdsContext*>(SykRunTask(SYK_SET_SYN, 0)->privateData);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->dictionaries.size(), 1u);
    EXPECT_EQ(ctx->voiceDict[0], ctx->voiceDict[2]);
    EXPECT_EQ(ctx->voiceDict[1], nullptr);
    EXPECT_EQ(ctx->currentVoice, 0);
    EXPECT_EQ(ctx->voiceReady, 1);
    SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0, SYK_PHASE_CLOSE, 0);
}

TEST_F(TdsRun, ResidentPartGivesTheSignalOfPartReferences) {
    Script(SYC_C_UAC, 3);
    Script(SYC_UAC_REF, 0, PartRef());
    std::vector<uint8_t> f = Frame(Marks(20, 100, 100), 1.0f, 1.0f, 0, "a ##");
    f[FAC_OFF_PART] = 0;
    Script(SYC_UAC_FAC, 0, f);
    f[FAC_OFF_PART] = 3; // the dictionary has one part
    Script(SYC_UAC_FAC, 0, f);
    SykRunConfig cfg;
    cfg.modules = kModules;
    cfg.loaders.loadStatic = LoadStatic;
    cfg.loaders.loadVoices = VoiceLoader;
    cfg.loaders.loadChannels = LoadPlanWithParts;
    cfg.loaders.finishStatic = SycFreeInitStatic;
    cfg.loaders.releaseStatic = SycFreeExecStatic;
    cfg.master.input = MasterInput;
    std::vector<std::string> args = {
        "VUDU32", "/e", trace_, "/g", "1", "/v", std::string(VANTOR_TEST_DATA) + "/voix.dsc"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    VoiceReset();
    ASSERT_EQ(SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0,
                     SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0),
              0)
        << Trace();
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
