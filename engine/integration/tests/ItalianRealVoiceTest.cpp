// The Italian voices made from festvox-italp16k (Chiara) and
// festvox-itapc16k (Marco), through the engine process on in-text phone
// sequences (the Italian codes with durations and pitch, written here as
// the prosody would send them): each phrase comes out as audible speech at
// the client, about as long as its phones' durations (0.8 to 1.4 times
// their sum), with the client told
// of every phone in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"

namespace {

using namespace synthetic_voice;

struct Phrase {
    const char* text;
    std::vector<std::pair<const char*, int>> phones; // code, duration in ms
};

const Phrase kPhrases[] = {
    {"la casa bella", {{"l", 50}, {"a", 71}, {"k", 80}, {"a", 170}, {"z", 68}, {"a", 71},
                       {"b", 71}, {"E", 105}, {"l", 50}, {"l", 50}, {"a", 156}}},
    {"buongiorno", {{"b", 71}, {"w", 45}, {"O", 65}, {"n", 53}, {"dZ", 91}, {"o", 130},
                    {"r", 38}, {"n", 53}, {"o", 140}}},
    {"grazie mille", {{"g", 58}, {"r", 38}, {"a", 140}, {"ts", 111}, {"j", 58}, {"e", 62},
                      {"m", 65}, {"i", 120}, {"l", 50}, {"l", 50}, {"e", 150}}},
    {"che cosa fai", {{"k", 80}, {"e", 62}, {"k", 80}, {"O", 130}, {"z", 68}, {"a", 71},
                      {"f", 93}, {"a", 150}, {"i", 120}}},
    {"ciao a tutti", {{"tS", 104}, {"a", 140}, {"o", 65}, {"a", 71}, {"t", 75}, {"u", 130},
                      {"t", 75}, {"t", 75}, {"i", 150}}},
};

// The phrase as an in-text phone sequence between pauses, the pitch
// falling from `high` to `high` - 50 Hz over it.
std::string ProsoText(const Phrase& p, int high, int* totalMs) {
    std::ostringstream s;
    s << "\\proso{# " << high << " 0 100 " << high << " 0";
    *totalMs = 200;
    const size_t n = p.phones.size();
    for (size_t i = 0; i < n; ++i) {
        const int from = high - static_cast<int>(50 * i / n),
                  to = high - static_cast<int>(50 * (i + 1) / n);
        s << " " << p.phones[i].first << "\" " << from << " 0 " << p.phones[i].second << " " << to
          << " 0";
        *totalMs += p.phones[i].second;
    }
    s << " # " << high - 50 << " 0 100 " << high - 50 << " 0}";
    return s.str();
}

struct RealVoice {
    const char* name;
    int high; // the pitch the phrases start at
};

void PrintTo(const RealVoice& v, std::ostream* os) {
    *os << v.name;
}

class ItalianRealVoice : public ::testing::TestWithParam<RealVoice> {};

TEST_P(ItalianRealVoice, PhonesBecomeAudibleSpeechOfTheirLength) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "voix.dsc"))
        << GetParam().name << " was not made (scripts/deps.sh installs its package)";
    const fs::path dir =
        fs::temp_directory_path() / (std::string("itvoice_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The Italian channel without its text modules: phones in, audio out.
    {
        std::ifstream in(voice / "canaux.dsc");
        std::ofstream out(dir / "canaux.dsc");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("mdl  predoc", 0) == 0 ? "mdl  predoc appr rgl tds waveout" : line)
                << "\n";
    }
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[Italian]\nCustomCmdLine=/c " << (dir / "canaux.dsc").string()
        << " /v " << (voice / "voix.dsc").string() << " /r " << (voice / "rsrc.dsc").string()
        << " /P ita /e " << (dir / "trace.txt").string() << " /m\n";
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string(), "SONARO_PACING=0"};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 2 * kRate;
    so.wavPath = (dir / "out.wav").string();
    so.paced = false;
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    ASSERT_EQ(c.attach(), Status::Ok);
    ASSERT_TRUE(c.connect(kWait).ok());
    auto init = c.init("Italian", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << ReadAll(dir / "trace.txt");
    std::vector<int> totals;
    for (size_t i = 0; i < std::size(kPhrases); ++i) {
        int total = 0;
        sink.textSent();
        auto spoken = c.speak(ProsoText(kPhrases[i], GetParam().high, &total), kWait);
        ASSERT_TRUE(spoken.ok() && spoken.value == 1) << kPhrases[i].text;
        ASSERT_TRUE(sink.waitForEnds(static_cast<int>(i) + 1, kWait)) << ReadAll(dir / "trace.txt");
        totals.push_back(total);
    }
    c.post_request(wire::REQ_CLOSE);
    c.wait_status(1, kWait);
    c.shutdown(kWait);
    ASSERT_TRUE(sink.close());

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    const std::vector<uint64_t> ends = AudioEnds(sink);
    ASSERT_EQ(ends.size(), std::size(kPhrases));
    uint64_t from = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        WavContent one;
        one.samples = wav.samples.substr(from, ends[i] - from);
        const double ms = static_cast<double>(one.samples.size() / 2) * 1000.0 / kRate;
        EXPECT_GT(PeakOf(one), 3000) << kPhrases[i].text;
        std::printf("%s: %s: %.0f ms for %d\n", GetParam().name, kPhrases[i].text, ms, totals[i]);
        EXPECT_GT(ms, 0.8 * totals[i]) << kPhrases[i].text;
        // Measured 0.9-1.05 (Chiara) and 1.05-1.3 (Marco) of the phones' sum.
        EXPECT_LT(ms, 1.4 * totals[i]) << kPhrases[i].text;
        from = ends[i];
    }
    // Every phone was announced, in order.
    std::string expected;
    for (const Phrase& p : kPhrases) {
        expected += "# ";
        for (const auto& [code, ms] : p.phones)
            expected += std::string(code) + (code[1] ? "" : " ");
        expected += "# ";
    }
    std::string heard = HeardPhonemes(sink, "");
    EXPECT_EQ(heard, expected);
    if (!HasFailure()) fs::remove_all(dir);
}

// Italian text through the voice's own channel as it is installed (the
// whole Italian module, the tagger reading the voice's fw.dat): audible
// speech with the words' phones in order.
TEST_P(ItalianRealVoice, TextThroughTheWholeChannelIsSpoken) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "fw.dat")) << GetParam().name << " has no tagger lexicon";
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("ittext_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[Italian]\nCustomCmdLine=/c " << (voice / "canaux.dsc").string()
        << " /v " << (voice / "voix.dsc").string() << " /r " << (voice / "rsrc.dsc").string()
        << " /P ita /e " << (dir / "trace.txt").string() << " /m\n";
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string(), "SONARO_PACING=0"};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 2 * kRate;
    so.wavPath = (dir / "out.wav").string();
    so.paced = false;
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    ASSERT_EQ(c.attach(), Status::Ok);
    ASSERT_TRUE(c.connect(kWait).ok());
    auto init = c.init("Italian", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << ReadAll(dir / "trace.txt");
    sink.textSent();
    auto spoken = c.speak("\\alpha{cp1252}Buongiorno, la casa della nonna \xe8 bella.", kWait);
    ASSERT_TRUE(spoken.ok() && spoken.value == 1);
    ASSERT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    c.post_request(wire::REQ_CLOSE);
    c.wait_status(1, kWait);
    c.shutdown(kWait);
    ASSERT_TRUE(sink.close());

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    EXPECT_GT(PeakOf(wav), 3000);
    EXPECT_GT(wav.samples.size() / 2, static_cast<size_t>(kRate)); // over a second
    const std::string heard = HeardPhonemes(sink, "");
    size_t at = 0;
    // Two-letter codes run into the next one here ("dZO").
    for (const char* word : {"b w O n dZO r n o ", "k a s a ", "n O n n a ", "E b E l l a "}) {
        const size_t found = heard.find(word, at);
        EXPECT_NE(found, std::string::npos) << word << " in " << heard;
        if (found != std::string::npos) at = found;
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Voices, ItalianRealVoice,
                         ::testing::Values(RealVoice{"Chiara", 240}, RealVoice{"Marco", 140}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
