// English intelligibility of the real US English voice, as a listener would
// judge it: the engine process speaks the committed sentences (phones,
// durations and pitch from festival's own analysis, as in-text phone
// sequences) with the voice made from festvox-kallpc16k, and pocketsphinx
// recognises the WAVs (low noise added: digital silence confuses it). The
// source synthesiser, festival with the same diphones, speaks the same
// sentences for comparison, and a synthetic voice of buzz and noise with
// the same codes speaks them as the negative control. The same diphones in
// the voice's small form (8-bit codes, packed segmentation, made here by
// build-voice) must be recognised as well as the linear form, in half the
// bytes or less. The second US English voice, made from festvox-kdlpc16k
// in the small form, must pass the same bounds as the first.
//
// Recognitions run in background processes while the engine speaks the
// next voice, so the test takes about as long as the slowest recognition.
#include <gtest/gtest.h>

#include <unistd.h>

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

// The engine process speaks each sentence with the voice of `section`
// (one text each); their samples, noise added, go to dir/sNN.wav.
::testing::AssertionResult SpeakAll(const fs::path& config, const std::string& section,
                                    const std::vector<Sentence>& sentences, const fs::path& dir) {
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + config.string(), "SONARO_PACING=0"};
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 2 * kRate;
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
        if (!PutWav(dir / (name + ".wav"), WithNoise(wav.samples.substr(from, ends[i] - from),
                                                     static_cast<uint32_t>(i + 1))))
            return ::testing::AssertionFailure() << "cannot write " << name;
        from = ends[i];
    }
    return ::testing::AssertionSuccess();
}

// The voice's small form, made by build-voice from the same group file
// into `dir`, with the channel and resource files of the linear form.
bool WriteSmallVoice(const fs::path& dir) {
    if (Wait(Spawn({BUILD_VOICE_PATH, "festival", KAL_GROUP, "--map", EN_MAP_PATH, "--map",
                    EN_UNITS_MAP_PATH, "--out",
                    dir.string(), "--name", "KalSmall", "--lang", "en.USA.iso8859-1",
                    "--dict-lang", "en", "--sex", "M", "--pitch", "70,105,180", "--notice",
                    KAL_NOTICE, "--source", "festvox-kallpc16k", "--coding", "mulaw",
                    "--segmentation", "packed"})) != 0)
        return false;
    std::ofstream(dir / "voix.dsc") << ReadAll(dir / "kalsmall.voix");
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

std::string Section(const std::string& name, const fs::path& voice, const fs::path& config) {
    return "[" + name + "]\nCustomCmdLine=/c " + (voice / "canaux.dsc").string() + " /v " +
           (voice / "voix.dsc").string() + " /r " + (voice / "rsrc.dsc").string() + " /P eng /e " +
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
         {"config", "synth", "kal", "source", "control", "small", "smallvoice", "ked"})
        fs::create_directories(base / d);
    std::string error;
    buildvoice::VoiceSpec synth;
    synth.name = "Synth";
    ASSERT_TRUE(e2e_test::WriteSyntheticVoice(base / "synth", synth, KAL_VOICE_DIR, &error))
        << error;
    ASSERT_TRUE(WriteSmallVoice(base / "smallvoice"));
    const uintmax_t linearBytes = FolderBytes(KAL_VOICE_DIR),
                    smallBytes = FolderBytes(base / "smallvoice");
    EXPECT_LE(2 * smallBytes, linearBytes) << smallBytes << " bytes against " << linearBytes;
    const fs::path dict = base / "words.dict";
    ASSERT_TRUE(WriteDictionary(dict)) << "cannot read " << kLexicon << " (festlex-poslex)";
    std::ofstream(base / "config" / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n"
        << Section("Kal", KAL_VOICE_DIR, base / "config")
        << Section("Synth", base / "synth", base / "config")
        << Section("KalSmall", base / "smallvoice", base / "config")
        << Section("Ked", KED_VOICE_DIR, base / "config");

    ASSERT_TRUE(SpeakWithSource(texts, base / "source"));
    const pid_t source = StartRecognition(base / "source", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Kal", sentences, base / "kal"));
    const pid_t kal = StartRecognition(base / "kal", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Synth", sentences, base / "control"));
    const pid_t control = StartRecognition(base / "control", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "KalSmall", sentences, base / "small"));
    const pid_t small = StartRecognition(base / "small", sentences.size(), dict);
    ASSERT_TRUE(SpeakAll(base / "config", "Ked", sentences, base / "ked"));
    const pid_t ked = StartRecognition(base / "ked", sentences.size(), dict);
    ASSERT_EQ(Wait(source), 0);
    ASSERT_EQ(Wait(kal), 0);
    ASSERT_EQ(Wait(control), 0);
    ASSERT_EQ(Wait(small), 0);
    ASSERT_EQ(Wait(ked), 0);

    const double werSource = WordErrorRate(base / "source", texts);
    const double werKal = WordErrorRate(base / "kal", texts);
    const double werControl = WordErrorRate(base / "control", texts);
    const double werSmall = WordErrorRate(base / "small", texts);
    const double werKed = WordErrorRate(base / "ked", texts);
    RecordProperty("wer_second_voice", std::to_string(werKed));
    RecordProperty("wer_small", std::to_string(werSmall));
    RecordProperty("wer_source", std::to_string(werSource));
    RecordProperty("wer_engine", std::to_string(werKal));
    RecordProperty("wer_control", std::to_string(werControl));
    std::printf("word error rate: source %.1f %%, engine %.1f %%, small form %.1f %% "
                "(%ju bytes against %ju), second voice %.1f %%, synthetic voice %.1f %%\n",
                werSource, werKal, werSmall, smallBytes, linearBytes, werKed, werControl);
    EXPECT_LE(werKal, werSource + 10.0);
    EXPECT_LE(werKal, 35.0);
    EXPECT_GE(werControl, 90.0);
    EXPECT_LE(std::fabs(werSmall - werKal), 5.0);
    EXPECT_LE(werKed, werSource + 10.0);
    EXPECT_LE(werKed, 35.0);
    if (!HasFailure()) fs::remove_all(base);
}

} // namespace
