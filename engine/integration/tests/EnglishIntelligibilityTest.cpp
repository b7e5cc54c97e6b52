// English intelligibility of the real US English voice, as a listener would
// judge it: the engine process speaks the committed sentences (phones,
// durations and pitch from festival's own analysis, as in-text phone
// sequences) with the voice made from festvox-kallpc16k, and pocketsphinx
// recognises the WAVs (low noise added: digital silence confuses it). The
// source synthesiser, festival with the same diphones, speaks the same
// sentences for comparison, and a synthetic voice of buzz and noise with
// the same codes speaks them as the negative control. The voice ships in
// its small form (8-bit codes, packed segmentation): it must be recognised
// as well as the same diphones in the linear form (made here by
// build-voice), in half the bytes or less. The second US English voice,
// made from festvox-kdlpc16k in the small form, must pass the same bounds
// as the first. The voice's 8 kHz mode (upsampled to the recogniser's
// 16 kHz) must pass the first bound against the source cut to the same
// band.
//
// Recognitions run in background processes while the engine speaks the
// next voice, so the test takes about as long as the slowest recognition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "Recognition.h"
#include "SyntheticEnglishVoice.h"
#include "buildvoice/Coding.h"
#include "buildvoice/PhoneMap.h"
#include "buildvoice/VoiceWriter.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

using namespace recognition;

constexpr int kWait = 60000;
struct Sentence {
    std::string text, phones;
};

std::vector<Sentence> ReadSentences() {
    std::ifstream f(std::string(VANTOR_TEST_DATA) + "/english_phones.tsv");
    std::vector<Sentence> out;
    for (std::string line; std::getline(f, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) out.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return out;
}

// 16-bit samples at `from` Hz resampled to `to` Hz (band-limited, by
// build-voice's resampler).
std::string Resampled(const std::string& bytes, int from, int to) {
    if (from == to || bytes.size() < 6) return bytes;
    buildvoice::DiphoneSet set;
    set.rate = from;
    buildvoice::DiphoneUnit u;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        u.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8));
    const auto n = static_cast<int32_t>(u.samples.size());
    u.marks = {0, n / 2, n - 1};
    u.voiced = {0, 0, 0};
    u.boundary = 1;
    set.units.push_back(std::move(u));
    if (!buildvoice::ResampleSet(&set, to, nullptr)) return bytes;
    std::string out;
    for (float v : set.units[0].samples) {
        const auto x = static_cast<int16_t>(std::lround(std::clamp(v, -32767.0f, 32767.0f)));
        out += static_cast<char>(static_cast<uint16_t>(x) & 0xFF);
        out += static_cast<char>(static_cast<uint16_t>(x) >> 8);
    }
    return out;
}

// The engine process speaks each sentence with the voice of `section`
// (one text each) at `rate`; their samples, at the recogniser's rate and
// noise added, go to dir/sNN.wav.
::testing::AssertionResult SpeakAll(const fs::path& config, const std::string& section,
                                    const std::vector<Sentence>& sentences, const fs::path& dir,
                                    int rate = kRate) {
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + config.string(), "SONARO_PACING=0"};
    SinkOptions so;
    so.rate = static_cast<uint32_t>(rate);
    so.bufferBytes = 2 * static_cast<uint32_t>(rate);
    so.wavPath = (dir / "all.wav").string();
    so.paced = false;
    EngineClient* client = nullptr;
    AudioSink sink(so, [&client] {
        if (client != nullptr) client->post_request(wire::REQ_WAKE);
    });
    if (!sink.open()) return ::testing::AssertionFailure() << "cannot write " << so.wavPath;
    auto started = EngineClient::start(o);
    if (!started.ok()) return ::testing::AssertionFailure() << "engine did not start";
    EngineClient& c = *started.value;
    client = &c;
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    std::string failure;
    if (c.attach() != Status::Ok || !c.connect(kWait).ok()) {
        failure = "no connection";
    } else if (auto init = c.init(section, 0, kWait); !init.ok() || init.value != wire::kInitDone) {
        failure = "init failed: " + ReadAll(config / "trace.txt");
    }
    for (size_t i = 0; failure.empty() && i < sentences.size(); ++i) {
        sink.textSent();
        auto spoken = c.speak("\\proso{" + sentences[i].phones + "}", kWait);
        if (!spoken.ok() || spoken.value != 1)
            failure = "speak refused: " + sentences[i].text;
        else if (!sink.waitForEnds(static_cast<int>(i) + 1, kWait))
            failure = "no end of speech: " + sentences[i].text;
    }
    c.post_request(wire::REQ_CLOSE);
    c.wait_status(1, kWait);
    c.shutdown(kWait);
    client = nullptr;
    started.value.reset();
    if (!sink.close() && failure.empty()) failure = "cannot close the WAV";
    if (!failure.empty()) return ::testing::AssertionFailure() << section << ": " << failure;

    WavContent wav;
    if (!ReadWav(so.wavPath, wav)) return ::testing::AssertionFailure() << "unreadable WAV";
    std::vector<uint64_t> ends;
    for (const SinkEvent& e : sink.events())
        if (e.message == wire::MSG_AUDIO_END) ends.push_back(e.samplesBefore);
    if (ends.size() != sentences.size())
        return ::testing::AssertionFailure() << ends.size() << " ends for " << sentences.size();
    uint64_t from = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const std::string name = RecordingName(i);
        const std::string piece = Resampled(wav.samples.substr(from, ends[i] - from), rate, kRate);
        if (!PutWav(dir / (name + ".wav"), WithNoise(piece, static_cast<uint32_t>(i + 1))))
            return ::testing::AssertionFailure() << "cannot write " << name;
        from = ends[i];
    }
    return ::testing::AssertionSuccess();
}

// The voice's linear form, made by build-voice from the same group file
// into `dir`, with the channel and resource files of the shipped voice.
bool WriteLinearVoice(const fs::path& dir) {
    if (Wait(Spawn({BUILD_VOICE_PATH, "festival", KAL_GROUP, "--map", EN_MAP_PATH, "--map",
                    EN_UNITS_MAP_PATH, "--out",
                    dir.string(), "--name", "KalLinear", "--lang", "en.USA.iso8859-1",
                    "--dict-lang", "en", "--sex", "M", "--pitch", "70,105,180", "--notice",
                    KAL_NOTICE, "--source", "festvox-kallpc16k", "--gain", "peak"})) != 0)
        return false;
    std::ofstream(dir / "voix.dsc") << ReadAll(dir / "kallinear.voix");
    e2e_test::CopyChannelFiles(KAL_VOICE_DIR, dir);
    return true;
}

// The bytes of a voice folder's own files: not the notices, nor the
// language data its resource file names (the same in every English voice).
uintmax_t FolderBytes(const fs::path& dir) {
    std::set<std::string> data;
    std::ifstream rsrc(dir / "rsrc.dsc");
    for (std::string line; std::getline(rsrc, line);)
        if (const size_t colon = line.find(" : "); colon != std::string::npos) data.insert(line.substr(colon + 3));
    uintmax_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.rfind("NOTICE", 0) != 0 && data.count(name) == 0) n += e.file_size();
    }
    return n;
}

// A voice's section; a mode at another rate (a subfolder of the voice)
// takes the voice's resource file.
std::string Section(const std::string& name, const fs::path& voice, const fs::path& config,
                    const fs::path& resources = {}) {
    const fs::path rsrc = resources.empty() ? voice / "rsrc.dsc" : resources;
    return "[" + name + "]\nCustomCmdLine=/c " + (voice / "canaux.dsc").string() + " /v " +
           (voice / "voix.dsc").string() + " /r " + rsrc.string() + " /P eng /e " +
           (config / "trace.txt").string() + " /m\n";
}

TEST(EnglishVoice, RecognisedNearlyAsWellAsItsSourceAndFarBetterThanNoise) {
    const std::vector<Sentence> sentences = ReadSentences();
    std::vector<std::string> texts;
    for (const Sentence& s : sentences)
        texts.push_back(s.text);
    ASSERT_GE(sentences.size(), 50u);
    ASSERT_TRUE(fs::exists(fs::path(KAL_VOICE_DIR) / "kal1.ana"))
        << "the US English voice was not made (install festvox-kallpc16k: scripts/deps.sh)";
    ASSERT_TRUE(fs::exists(std::string(kModel) + "/en-us.lm.bin"))
        << "pocketsphinx-en-us is not installed (scripts/deps.sh)";

    const fs::path base =
        fs::temp_directory_path() / ("english_intelligibility_" + std::to_string(::getpid()));
    fs::remove_all(base);
    ASSERT_TRUE(fs::exists(fs::path(KED_VOICE_DIR) / "ked1.ana"))
        << "the second US English voice was not made (install festvox-kdlpc16k: scripts/deps.sh)";
    for (const char* d :
         {"config", "synth", "kal", "source", "control", "linear", "linearvoice", "ked", "kal8",
          "source8"})
        fs::create_directories(base / d);
    std::string error;
    buildvoice::VoiceSpec synth;
    synth.name = "Synth";
    ASSERT_TRUE(e2e_test::WriteSyntheticVoice(base / "synth", synth, KAL_VOICE_DIR, &error))
        << error;
    ASSERT_TRUE(WriteLinearVoice(base / "linearvoice"));
    const uintmax_t linearBytes = FolderBytes(base / "linearvoice"),
                    smallBytes = FolderBytes(KAL_VOICE_DIR);
    EXPECT_LE(2 * smallBytes, linearBytes) << smallBytes << " bytes against " << linearBytes;
    const fs::path dict = base / "words.dict";
    ASSERT_TRUE(WriteDictionary(dict)) << "cannot read " << kLexicon << " (festlex-poslex)";
    std::ofstream(base / "config" / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n"
        << Section("Kal", KAL_VOICE_DIR, base / "config")
        << Section("Synth", base / "synth", base / "config")
        << Section("KalLinear", base / "linearvoice", base / "config")
        << Section("Ked", KED_VOICE_DIR, base / "config")
        << Section("Kal8", fs::path(KAL_VOICE_DIR) / "08", base / "config",
                   fs::path(KAL_VOICE_DIR) / "rsrc.dsc");

    ASSERT_TRUE(SpeakWithSource(texts, base / "source"));
    const pid_t source = StartRecognition(base / "source", sentences.size(), dict);
    // The source in the telephone band, the reference of the 8 kHz mode.
    for (size_t i = 0; i < sentences.size(); ++i) {
        const std::string name = RecordingName(i) + ".wav";
        WavContent w;
        ASSERT_TRUE(ReadWav((base / "source" / name).string(), w)) << name;
        ASSERT_TRUE(PutWav(base / "source8" / name,
                           Resampled(Resampled(w.samples, kRate, 8000), 8000, kRate)));
    }
    const pid_t source8 = StartRecognition(base / "source8", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Kal", sentences, base / "kal"));
    const pid_t kal = StartRecognition(base / "kal", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Synth", sentences, base / "control"));
    const pid_t control = StartRecognition(base / "control", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "KalLinear", sentences, base / "linear"));
    const pid_t linear = StartRecognition(base / "linear", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Ked", sentences, base / "ked"));
    const pid_t ked = StartRecognition(base / "ked", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Kal8", sentences, base / "kal8", 8000));
    const pid_t kal8 = StartRecognition(base / "kal8", sentences.size(), dict);
    ASSERT_EQ(Wait(source), 0);
    ASSERT_EQ(Wait(kal), 0);
    ASSERT_EQ(Wait(control), 0);
    ASSERT_EQ(Wait(linear), 0);
    ASSERT_EQ(Wait(ked), 0);
    ASSERT_EQ(Wait(kal8), 0);
    ASSERT_EQ(Wait(source8), 0);

    const double werSource = WordErrorRate(base / "source", texts);
    const double werKal = WordErrorRate(base / "kal", texts);
    const double werControl = WordErrorRate(base / "control", texts);
    const double werLinear = WordErrorRate(base / "linear", texts);
    const double werKed = WordErrorRate(base / "ked", texts);
    const double wer8k = WordErrorRate(base / "kal8", texts);
    const double werSource8k = WordErrorRate(base / "source8", texts);
    RecordProperty("wer_second_voice", std::to_string(werKed));
    RecordProperty("wer_linear", std::to_string(werLinear));
    RecordProperty("wer_8khz", std::to_string(wer8k));
    RecordProperty("wer_source_8khz", std::to_string(werSource8k));
    RecordProperty("wer_source", std::to_string(werSource));
    RecordProperty("wer_engine", std::to_string(werKal));
    RecordProperty("wer_control", std::to_string(werControl));
    std::printf("word error rate: source %.1f %%, engine %.1f %% (small form, %ju bytes), "
                "linear form %.1f %% (%ju bytes), second voice %.1f %%, 8 kHz mode %.1f %% "
                "(source in that band %.1f %%), synthetic voice %.1f %%\n",
                werSource, werKal, smallBytes, werLinear, linearBytes, werKed, wer8k, werSource8k,
                werControl);
    EXPECT_LE(werKal, werSource + 10.0);
    EXPECT_LE(werKal, 35.0);
    EXPECT_GE(werControl, 90.0);
    EXPECT_LE(std::fabs(werLinear - werKal), 5.0);
    // The telephone band costs a wide-band recogniser words: the 8 kHz
    // mode is held to the source in the same band.
    EXPECT_LE(wer8k, werSource8k + 10.0);
    EXPECT_LE(werKed, werSource + 10.0);
    EXPECT_LE(werKed, 35.0);
    if (!HasFailure()) fs::remove_all(base);
}

} // namespace
