// End to end through the engine process on the synthetic French voice of
// make-test-voice: prosodic words (SYC_PRO items, as the French analysis
// sends them) are read from an item stream by a channel that runs the
// French prosody, the unit matcher, regulation, synthesis and the audio
// output, and the audio test client writes the WAV; and a text through the
// whole French channel of the voice (pre-processing, fppf, file2sp with
// its data files, prosodial, synthesis). Every phone the prosody sends
// reaches the client as a phoneme position whose length is the phone's
// duration, to within one pitch period of the synthesis.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "FrenchDataWriter.h"
#include "ItemStreamWriter.h"
#include "SyntheticVoiceEngine.h"
#include "f2s_ten_oclock.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"
#include "prosodial/PrsCanvas.h"
#include "syk/SycItem.h"

extern char** environ;

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using e2e_test::StreamWriter;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 30000;
constexpr int kRate = 16000;

struct Word {
    int marker, pause;
    std::string phonemes;
};

// "Le petit chat dort." as the French analysis groups it: two prosodic
// words, the last one closing the sentence with a pause.
const std::vector<Word> kWords = {{5, 0, "LEPETI"}, {0, 500, "CH\"ADOR"}};

std::vector<uint8_t> Payload(const Word& w) {
    std::vector<uint8_t> b = {static_cast<uint8_t>(w.marker), static_cast<uint8_t>(w.marker >> 8),
                              static_cast<uint8_t>(w.pause), static_cast<uint8_t>(w.pause >> 8)};
    b.insert(b.end(), w.phonemes.begin(), w.phonemes.end());
    return b;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int MakeVoice(const fs::path& dir) {
    std::string exe = MAKE_TEST_VOICE_PATH, d = dir.string(), lang = "--lang", fr = "french";
    char* argv[] = {exe.data(), d.data(), lang.data(), fr.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A phone the prosody sends: its code and its duration over all parts.
struct SentPhone {
    std::string code;
    int ms;
};

// What the prosody sends for the words on the synthetic voice (female,
// no option: its signal file is neither a "dph" nor a "kup" one).
std::vector<SentPhone> ProsodyOf(const std::vector<Word>& words) {
    using namespace fra_prs;
    PrsVoiceOptions voice;
    voice.language = 1;
    voice.prosody = 2;
    auto c = std::make_unique<PrsCan>();
    c->voice = &voice;
    PrsSelectSex(*c);
    PrsResetCanvas(*c);
    for (const Word& w : words) {
        ++c->lastWord;
        const std::vector<uint8_t> b = Payload(w);
        EXPECT_EQ(ReadProsodicWord(*c, b), 1);
    }
    PrsRunSentence(*c);
    std::vector<SentPhone> out;
    for (int k = 0; k < c->outCount; ++k) {
        SycItem& it = c->out[static_cast<size_t>(k)];
        if (it.kind == SYC_PHO) {
            const uint8_t* p = it.data;
            std::string code(reinterpret_cast<const char*>(p + 2), 2);
            int ms = 0;
            for (int part = 0; part < p[0]; ++part)
                ms += p[8 + 4 * part];
            out.push_back({code, ms});
        } else if (it.kind == SYC_SIL) {
            out.push_back({"SIL", static_cast<int>(it.value)});
        }
        if (it.length < 0) SycRelease(nullptr, &it);
    }
    return out;
}

// The phones as the client hears them: each stretch's first record
// carries its code and length.
std::vector<SentPhone> Heard(const AudioSink& sink) {
    std::vector<SentPhone> heard;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        EXPECT_TRUE(r.has_value());
        if (!r.has_value() || r->lengthSamples == 0) continue;
        heard.push_back({std::string(r->phoneme.data(), 2), r->lengthSamples * 1000 / kRate});
    }
    return heard;
}

// The phones between the boundaries: the same codes in the same order,
// each as long as the prosody made it, give or take one period of the
// voice's lowest pitch (135 Hz, 7.4 ms): the synthesis cuts at pitch
// marks. The boundaries and the pause merge into the audio output's
// silences and are not compared.
std::vector<SentPhone> BetweenBoundaries(const std::vector<SentPhone>& v) {
    std::vector<SentPhone> out;
    for (const SentPhone& p : v)
        if (p.code != "# " && p.code != "^ " && p.code != "SIL") out.push_back(p);
    return out;
}

void ExpectSameDurations(const std::vector<SentPhone>& prosody, const std::vector<SentPhone>& heard,
                         const std::string& trace) {
    constexpr int kPeriodMs = 8;
    const std::vector<SentPhone> sent = BetweenBoundaries(prosody);
    const std::vector<SentPhone> got = BetweenBoundaries(heard);
    ASSERT_EQ(got.size(), sent.size()) << trace;
    for (size_t k = 0; k < sent.size(); ++k) {
        EXPECT_EQ(got[k].code, sent[k].code) << k;
        EXPECT_NEAR(got[k].ms, sent[k].ms, kPeriodMs) << k << " " << sent[k].code;
    }
}

} // namespace

TEST(FrenchProsodyEndToEnd, PhonesReachTheClientWithTheirDurations) {
    const fs::path dir = fs::temp_directory_path() / ("fr_e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(MakeVoice(dir), 0);
    const fs::path items = dir / "words.syc";
    {
        StreamWriter w(items.string());
        ASSERT_TRUE(w.ok());
        for (const Word& word : kWords)
            w.payload(SYC_PRO, Payload(word));
        w.inlineItem(SYC_FLUSH, 1); // the end of the text
        ASSERT_TRUE(w.ok());
    }
    {
        std::ofstream ch(dir / "canaux_items.dsc");
        ch << "// prosodic words from an item stream to audio\n"
              "IN  standard\nmdl  null\ni/o  syc  "
           << items.string()
           << "\nSYN  pass\nmdl  prosodial appr rgl tds waveout\nprm  /n 16000\n"
              "OUT  pass\nmdl  null\ni/o  null\n";
        std::ofstream ini(dir / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n[French]\nCustomCmdLine=/c "
            << (dir / "canaux_items.dsc").string() << " /v " << (dir / "voix.dsc").string()
            << " /r " << (dir / "rsrc.dsc").string() << " /e " << (dir / "trace.txt").string()
            << " /m\n";
    }
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 32000;
    so.wavPath = (dir / "out.wav").string();
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    ASSERT_EQ(c.attach(), Status::Ok);
    ASSERT_TRUE(c.connect(kWait).ok());
    auto init = c.init("French", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << ReadAll(dir / "trace.txt");
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    EXPECT_TRUE(c.shutdown(kWait).ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));

    const std::vector<SentPhone> sent = ProsodyOf(kWords);
    ASSERT_EQ(BetweenBoundaries(sent).size(), 11u); // L E P E T I CH A D O R
    const std::vector<SentPhone> heard = Heard(sink);
    ExpectSameDurations(sent, heard, trace);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().code, "# ");
    if (!HasFailure()) fs::remove_all(dir);
}

// "dix heures." through the voice's own channel: predoc ini abrev except
// fppf file2sp prosodial appr rgl tds waveout. file2sp reads its data files
// from the voice's folder; its one prosodic word is "DIZ/OE\"R", category 0
// with the sentence's long pause (as the channel test of file2sp shows).
TEST(FrenchProsodyEndToEnd, TextThroughTheWholeFrenchChannel) {
    synthetic_voice::SyntheticEngine e;
    e.language = {"french", "fra", "French"};
    ASSERT_NO_FATAL_FAILURE(e.Start("french_text", "dia", [](const fs::path& dir) {
        std::string error;
        ASSERT_TRUE(frdata::WriteFrenchData(f2s_test::TenOClockData(), dir.string(), 'a', &error)) << error;
        std::ofstream(dir / "rsrc.dsc", std::ios::app) << "Syc.File2sp.RdmDir : " << dir.string() << "\n";
    }));
    EngineClient& c = *e.client;
    AudioSink& sink = *e.sink;
    sink.textSent();
    auto spoken = c.speak("dix heures.", kWait);
    ASSERT_TRUE(spoken.ok());
    ASSERT_EQ(spoken.value, 1);
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << synthetic_voice::ReadAll(e.dir / "trace.txt");
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    EXPECT_TRUE(c.wait_status(1, kWait).ok());
    EXPECT_TRUE(c.shutdown(kWait).ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = synthetic_voice::ReadAll(e.dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav((e.dir / "out.wav").string(), wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    const std::vector<SentPhone> heard = Heard(sink);
    const std::vector<SentPhone> sent = ProsodyOf({{0, 875, "DIZ/OE\"R"}});
    std::string codes;
    for (const SentPhone& p : BetweenBoundaries(sent))
        codes += p.code;
    EXPECT_EQ(codes, "D I Z OER ");
    ExpectSameDurations(sent, heard, trace);
    if (!HasFailure()) fs::remove_all(e.dir);
}
