// The voices' small forms through the engine process: a voice in 8-bit
// codes with packed segmentation (and one at 8 kHz) speaks in-text phones
// to a WAV that is not silent, and a damaged packed voice is refused when
// it is loaded at init, with a message naming what does not fit, not found
// by the first text that reaches the damaged unit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "AudioSink.h"
#include "SyntheticEnglishVoice.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 60000;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The phones of the first committed English sentence.
std::string FirstPhones() {
    std::ifstream f(std::string(VANTOR_TEST_DATA) + "/english_phones.tsv");
    std::string line;
    std::getline(f, line);
    return line.substr(line.find('\t') + 1);
}

// Writes `bytes` over `file` at `at`.
void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct EngineRun {
    int32_t init = 0;
    uint64_t sampleBytes = 0;
    int rate = 0;
    std::string trace;
};

// Writes the synthetic voice of `spec` into `dir` (then `damage` runs on
// it), inits the engine on it and, when the init succeeds, speaks the phones.
EngineRun Speak(const fs::path& dir, const buildvoice::VoiceSpec& spec,
          const std::function<void(const fs::path&)>& damage, int rate) {
    EngineRun run;
    std::string error;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directories(dir / "channel");
    // The English channel with the English data, its output at the voice's rate.
    e2e_test::CopyChannelFiles(EN_VOICE_FILES, dir / "channel");
    std::string channel = ReadAll(fs::path(EN_VOICE_FILES) / "canaux.dsc");
    const size_t at = channel.find("/n 16000");
    if (at != std::string::npos) channel.replace(at, 8, "/n " + std::to_string(rate));
    std::ofstream(dir / "channel" / "canaux.dsc") << channel;
    if (!e2e_test::WriteSyntheticVoice(dir / "voice", spec, dir / "channel", &error)) {
        ADD_FAILURE() << error;
        return run;
    }
    if (damage) damage(dir / "voice");
    const fs::path v = dir / "voice";
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[Small]\nCustomCmdLine=/c " << (v / "canaux.dsc").string()
        << " /v " << (v / "voix.dsc").string() << " /r " << (v / "rsrc.dsc").string()
        << " /P eng /e " << (dir / "trace.txt").string() << " /m\n";
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string(), "SONARO_PACING=0"};
    SinkOptions so;
    so.rate = rate;
    so.bufferBytes = 2 * rate;
    so.wavPath = (dir / "out.wav").string();
    so.paced = false;
    EngineClient* client = nullptr;
    AudioSink sink(so, [&client] {
        if (client != nullptr) client->post_request(wire::REQ_WAKE);
    });
    auto started = EngineClient::start(o);
    if (!sink.open() || !started.ok()) {
        ADD_FAILURE() << "engine or sink did not start";
        return run;
    }
    EngineClient& c = *started.value;
    client = &c;
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    if (c.attach() == Status::Ok && c.connect(kWait).ok()) {
        auto init = c.init("Small", 0, kWait);
        run.init = init.ok() ? init.value : -1;
        if (run.init == wire::kInitDone) {
            sink.textSent();
            auto spoken = c.speak("\\proso{" + FirstPhones() + "}", kWait);
            EXPECT_TRUE(spoken.ok() && spoken.value == 1);
            EXPECT_TRUE(sink.waitForEnds(1, kWait));
            run.sampleBytes = sink.sampleBytes();
        }
    }
    if (run.init == wire::kInitDone) {
        c.post_request(wire::REQ_CLOSE);
        c.wait_status(1, kWait);
    }
    c.shutdown(kWait);
    client = nullptr;
    started.value.reset();
    sink.close();
    run.trace = ReadAll(dir / "trace.txt");
    return run;
}

fs::path Dir(const std::string& name) {
    return fs::temp_directory_path() / ("smallvoice_" + name + "_" + std::to_string(::getpid()));
}

struct Form {
    const char* name;
    buildvoice::SampleCoding coding;
    bool packed;
    int rate;
};

class SmallVoice : public ::testing::TestWithParam<Form> {};

TEST_P(SmallVoice, SpeaksPhonesAtItsRate) {
    buildvoice::VoiceSpec spec;
    spec.name = "Small";
    spec.coding = GetParam().coding;
    spec.packed = GetParam().packed;
    spec.rate = GetParam().rate;
    const EngineRun run = Speak(Dir(GetParam().name), spec, {}, GetParam().rate);
    ASSERT_EQ(run.init, wire::kInitDone) << run.trace;
    // The sentence lasts about three seconds: at least one at the rate.
    EXPECT_GT(run.sampleBytes, static_cast<uint64_t>(2 * GetParam().rate)) << run.trace;
    fs::remove_all(Dir(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SmallVoice,
    ::testing::Values(Form{"MuLawPacked", buildvoice::SampleCoding::MuLaw, true, 16000},
                      Form{"ALawFixed", buildvoice::SampleCoding::ALaw, false, 16000},
                      Form{"LinearPacked8k", buildvoice::SampleCoding::Linear, true, 8000},
                      Form{"MuLawPacked11k", buildvoice::SampleCoding::MuLaw, true, 11025}),
    [](const auto& i) { return std::string(i.param.name); });

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* message;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class PackedVoiceDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(PackedVoiceDamaged, IsRefusedAtInit) {
    buildvoice::VoiceSpec spec;
    spec.name = "Small";
    spec.coding = buildvoice::SampleCoding::MuLaw;
    spec.packed = true;
    const EngineRun run = Speak(Dir(GetParam().name), spec, GetParam().apply, 16000);
    EXPECT_EQ(run.init, wire::kInitFailed);
    EXPECT_NE(run.trace.find(GetParam().message), std::string::npos) << run.trace;
    fs::remove_all(Dir(GetParam().name));
}

// small1.seg holds packed records back to back, the first at 0: signal
// start (bytes 0-3), end (4-7), inner mark count (10-11).
INSTANTIATE_TEST_SUITE_P(
    Files, PackedVoiceDamaged,
    ::testing::Values(Damage{"SignalCut",
                             [](const fs::path& d) {
                                 fs::resize_file(d / "small1.ana", fs::file_size(d / "small1.ana") / 2);
                             },
                             "small1.ana cut"},
                      Damage{"RecordEndAltered",
                             [](const fs::path& d) {
                                 Overwrite(d / "small1.seg", 4, std::string("\xff\xff\xff\x7f", 4));
                             },
                             "hors du signal"},
                      // Noise over a stretch of units: the segmentation
                      // still fits, the signal no longer matches its check.
                      Damage{"UnitsOverwrittenWithRandomBytes",
                             [](const fs::path& d) {
                                 std::string noise(4096, '\0');
                                 uint32_t x = 12345;
                                 for (char& c : noise) {
                                     x = x * 1103515245u + 12345u;
                                     c = static_cast<char>(x >> 24);
                                 }
                                 Overwrite(d / "small1.ana",
                                           static_cast<std::streamoff>(
                                               fs::file_size(d / "small1.ana") / 3),
                                           noise);
                             },
                             "small1.ana altered"},
                      Damage{"RecordMarkCountAltered",
                             [](const fs::path& d) {
                                 Overwrite(d / "small1.seg", 10, std::string("\xc8\x00", 2));
                             },
                             "enregistrement illisible"}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

} // namespace
