// The engine library as the reader loads it (Sonaro.so and Audrel.so from
// the program's folder), against the real Sonaro engine process with the
// test voice of tests/data: the modes it offers, the refusal of a mode the
// engine cannot start, a text handed over and stopped with exactly one
// AudioStop, the attributes, and the text bytes with their code page.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "ModeInfo.h"
#include "Mouth.h"
#include "TtsEngine.h"
#include "platform/sapi/library.h"

namespace fs = std::filesystem;
using namespace platform::sapi;
using sonaro::tts::TtsCentral;

namespace {

// Records the engine's calls; limited to these tests.
class RecordingSink final : public ITTSNotifySinkA {
  public:
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (iid == IID_ITTSNotifySinkA) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT AttribChanged(DWORD) override { return 0; }
    HRESULT AudioStart(QWORD) override {
        std::lock_guard lk(mu);
        ++starts;
        cv.notify_all();
        return 0;
    }
    HRESULT AudioStop(QWORD) override {
        std::lock_guard lk(mu);
        ++stops;
        cv.notify_all();
        return 0;
    }
    HRESULT Visual(QWORD, char, char engine, DWORD, const TTSMOUTH* m) override {
        std::lock_guard lk(mu);
        ++visuals;
        lastPhoneme = engine;
        lastMouth = *m;
        return 0;
    }
    bool WaitStarts(int n, int ms) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return starts >= n; });
    }
    bool WaitStops(int n, int ms) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return stops >= n; });
    }
    std::mutex mu;
    std::condition_variable cv;
    int starts = 0, stops = 0, visuals = 0;
    char lastPhoneme = 0;
    TTSMOUTH lastMouth{};
};

// The reader's 18 mode ids.
constexpr const char* kReaderModes[] = {
    "{1B9AC531-526D-11D4-9AFA-00105A40EA60}", "{1B9AC535-526D-11D4-9AFA-00105A40EA60}",
    "{1B9AC537-526D-11D4-9AFA-00105A40EA60}", "{1B9AC53B-526D-11D4-9AFA-00105A40EA60}",
    "{1B9AC54B-526D-11D4-9AFA-00105A40EA60}", "{1B9AC54F-526D-11D4-9AFA-00105A40EA60}",
    "{1B9AC53D-526D-11D4-9AFA-00105A40EA60}", "{1B9AC547-526D-11D4-9AFA-00105A40EA60}",
    "{1B9AC543-526D-11D4-9AFA-00105A40EA60}", "{1B9AC551-526D-11D4-9AFA-00105A40EA60}",
    "{1B9AC555-526D-11D4-9AFA-00105A40EA60}", "{2A0EF83C-ED18-4564-BA6E-C1B04398093E}",
    "{55EC51DF-3B28-4E4C-A459-3ABDF61FB163}", "{1B9AC562-526D-11D4-9AFA-00105A40EA60}",
    "{70DA88F3-5277-11D4-9AFA-00105A40EA60}", "{70DA88F7-5277-11D4-9AFA-00105A40EA60}",
    "{8C824CC3-1AE5-4037-858C-63CF91C80591}", "{C82DD157-5308-478C-AF60-770209A3C3AB}",
};

constexpr GUID kLuiza = guid("{2A0EF83C-ED18-4564-BA6E-C1B04398093E}");
constexpr GUID kTiago = guid("{55EC51DF-3B28-4E4C-A459-3ABDF61FB163}");

class EngineLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sonaro_lib_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "Orvane TTS Tools.ini")
            << "[KestraPath]\nError=null\n[LUIZA16CT]\nData=" << VANTOR_TEST_DATA
            << "\n[DANIEL16CT]\nData=" << VANTOR_TEST_DATA << "/wave\n";
        std::ofstream(dir_ / "Audrel.ini")
            << "[Output]\nWaveFile=" << (dir_ / "out.wav").string() << "\n";
        ::setenv("SONARO_CONFIG_DIR", dir_.c_str(), 1);
        ASSERT_TRUE(engine_.load(program_folder(), "Sonaro.so")) << engine_.error();
        ASSERT_TRUE(audio_.load(program_folder(), "Audrel.so")) << audio_.error();
        auto eget = reinterpret_cast<DllGetClassObjectFn>(engine_.symbol(kGetClassObjectName));
        auto aget = reinterpret_cast<DllGetClassObjectFn>(audio_.symbol(kGetClassObjectName));
        ASSERT_NE(eget, nullptr);
        ASSERT_NE(aget, nullptr);
        ASSERT_EQ(eget(&CLSID_EngineEnum, &IID_IClassFactory, efac_.put_void()), S_OK);
        ASSERT_EQ(aget(&CLSID_AudioDest, &IID_IClassFactory, afac_.put_void()), S_OK);
        ASSERT_EQ(efac_->CreateInstance(nullptr, IID_ITTSEnumA, enum_.put_void()), S_OK);
    }
    void TearDown() override {
        ::unsetenv("SONARO_CONFIG_DIR");
        fs::remove_all(dir_);
    }
    HRESULT Select(const GUID& mode, Ref<ITTSCentralA>& central) {
        Ref<IAudioDest> dest;
        EXPECT_EQ(afac_->CreateInstance(nullptr, IID_IAudioDest, dest.put_void()), S_OK);
        return enum_->Select(mode, central.put(), reinterpret_cast<IUnknown*>(dest.get()));
    }

    // The library's engine object on the stand-in engine (tests/audio_peer.cpp),
    // `sink` registered under `key`.
    void StartOnPeer(Ref<IAudioDest>& dest, RecordingSink& sink, DWORD& key, TtsCentral*& c) {
        ASSERT_EQ(afac_->CreateInstance(nullptr, IID_IAudioDest, dest.put_void()), S_OK);
        HRESULT hr = E_FAIL;
        c = TtsCentral::start(sonaro::tts::mode_row(kLuiza), dest.get(), AUDIO_PEER_PATH, hr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(hr, S_OK);
        ASSERT_EQ(c->Register(reinterpret_cast<IUnknown*>(static_cast<ITTSNotifySinkA*>(&sink)),
                              IID_ITTSNotifySinkA, &key),
                  S_OK);
    }

    fs::path dir_;
    Library engine_, audio_;
    Ref<IClassFactory> efac_, afac_;
    Ref<ITTSEnumA> enum_;
};

// Every mode the enumerator offers; the last Next fetches none.
std::vector<TTSMODEINFOA> AllModes(ITTSEnumA* e) {
    EXPECT_EQ(e->Reset(), S_OK);
    std::vector<TTSMODEINFOA> modes;
    TTSMODEINFOA m;
    ULONG got = 0;
    while (e->Next(1, &m, &got) == S_OK)
        modes.push_back(m);
    EXPECT_EQ(got, 0u);
    return modes;
}

TEST_F(EngineLibrary, OffersOnlyTheModesWhoseVoiceHasData) {
    // Two voice sections with data; a third whose folder lacks the files.
    std::ofstream(dir_ / "Orvane TTS Tools.ini", std::ios::app)
        << "[PAVEL16]\nData=" << dir_.string() << "\n";
    const auto modes = AllModes(enum_.get());
    std::vector<std::string> speakers;
    for (const TTSMODEINFOA& m : modes)
        speakers.emplace_back(field_text(m.szSpeaker));
    EXPECT_EQ(speakers, (std::vector<std::string>{"Daniel", "Luiza"}));
    // Skip passes over the offered modes only.
    ASSERT_EQ(enum_->Reset(), S_OK);
    ASSERT_EQ(enum_->Skip(1), S_OK);
    TTSMODEINFOA m;
    ULONG got = 0;
    ASSERT_EQ(enum_->Next(1, &m, &got), S_OK);
    EXPECT_EQ(field_text(m.szSpeaker), "Luiza");
    EXPECT_EQ(enum_->Skip(1), S_FALSE);
}

TEST_F(EngineLibrary, OffersEveryModeOfTheEngineTableWithItsSpeaker) {
    // Every voice of the table with data.
    {
        std::ofstream ini(dir_ / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n";
        for (int row = 0; row < sonaro::tts::mode_count(); ++row) {
            TTSMODEINFOA m;
            ASSERT_TRUE(sonaro::tts::mode_info(row, m));
            ini << "[" << field_text(m.szStyle) << "]\nData=" << VANTOR_TEST_DATA << "\n";
        }
    }
    const auto modes = AllModes(enum_.get());
    ASSERT_EQ(modes.size(), 70u);
    for (const char* text : kReaderModes) {
        const GUID id = guid(text);
        const auto it = std::find_if(modes.begin(), modes.end(),
                                     [&](const TTSMODEINFOA& x) { return x.gModeID == id; });
        ASSERT_NE(it, modes.end()) << text;
        EXPECT_FALSE(field_text(it->szSpeaker).empty());
    }
    const int luiza = sonaro::tts::mode_row(kLuiza);
    ASSERT_GE(luiza, 0);
    EXPECT_EQ(field_text(modes[luiza].szSpeaker), "Luiza");
    EXPECT_EQ(modes[luiza].language.LanguageID, LANG_PORTUGUESE_BR);
    EXPECT_EQ(sonaro::tts::mode_rate(luiza), 16000u);
}

struct LanguageCase {
    const char* mode;
    WORD language;
    const char* prefix;
};

class TextBytes : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TextBytes, CarryTheCodePageOfTheModeAndReadPastAZero) {
    const int row = sonaro::tts::mode_row(guid(GetParam().mode));
    ASSERT_GE(row, 0);
    EXPECT_EQ(sonaro::tts::mode_language(row), GetParam().language);
    // A zero inside the text is a blank; the one that ends it is nothing.
    const char text[] = "Conta 12\0rest";
    EXPECT_EQ(TtsCentral::engine_text(row, text, sizeof text),
              std::string(GetParam().prefix) + "Conta 12 rest");
}

INSTANTIATE_TEST_SUITE_P(Modes, TextBytes,
                         ::testing::Values(LanguageCase{"{2A0EF83C-ED18-4564-BA6E-C1B04398093E}",
                                                        LANG_PORTUGUESE_BR, "\\alpha{cp1252}"},
                                           LanguageCase{"{8C824CC3-1AE5-4037-858C-63CF91C80591}",
                                                        LANG_POLISH, "\\alpha{iso8859-2}"},
                                           LanguageCase{"{1B9AC562-526D-11D4-9AFA-00105A40EA60}",
                                                        LANG_RUSSIAN, "\\alpha{cp1251}"},
                                           LanguageCase{"{1B9AC53D-526D-11D4-9AFA-00105A40EA60}",
                                                        LANG_ENGLISH_US, "\\alpha{cp1252}"},
                                           LanguageCase{"{C82DD157-5308-478C-AF60-770209A3C3AB}",
                                                        LANG_SPANISH_LATAM, "\\alpha{cp1252}"}));

TEST_F(EngineLibrary, SelectorIsTheVoiceSectionWhenConfiguredElseTheTableRow) {
    EXPECT_EQ(sonaro::tts::mode_selector(sonaro::tts::mode_row(kLuiza)), "LUIZA16CT");
    const int tiago = sonaro::tts::mode_row(kTiago);
    EXPECT_EQ(sonaro::tts::mode_selector(tiago), "@" + std::to_string(tiago) + "|TIAGO16CT");
}

TEST_F(EngineLibrary, AModeTheEngineCannotStartIsRefused) {
    Ref<ITTSCentralA> central;
    // No section and no static-data image: the engine's init fails.
    EXPECT_NE(Select(kTiago, central), S_OK);
    EXPECT_FALSE(central);
    EXPECT_EQ(Select(guid("{00000000-0000-0000-0000-000000000001}"), central), E_INVALIDARG);
}

TEST_F(EngineLibrary, ATextIsTakenAndAResetEndsItWithOneAudioStop) {
    Ref<ITTSCentralA> central;
    ASSERT_EQ(Select(kLuiza, central), S_OK);
    RecordingSink sink;
    DWORD key = 0;
    ASSERT_EQ(central->Register(reinterpret_cast<IUnknown*>(static_cast<ITTSNotifySinkA*>(&sink)),
                                IID_ITTSNotifySinkA, &key),
              S_OK);
    EXPECT_NE(key, 0u);

    Ref<ITTSAttributesA> attrs;
    ASSERT_EQ(central->QueryInterface(IID_ITTSAttributesA, attrs.put_void()), S_OK);
    ASSERT_EQ(attrs->PitchSet(120), S_OK);
    WORD pitch = 0;
    ASSERT_EQ(attrs->PitchGet(&pitch), S_OK);
    EXPECT_EQ(pitch, 120);
    ASSERT_EQ(attrs->SpeedSet(150), S_OK);
    DWORD speed = 0;
    ASSERT_EQ(attrs->SpeedGet(&speed), S_OK);
    EXPECT_EQ(speed, 150u);
    ASSERT_EQ(attrs->VolumeSet(0x7FFF), S_OK);
    DWORD volume = 0;
    ASSERT_EQ(attrs->VolumeGet(&volume), S_OK);
    EXPECT_EQ(volume, 0x7FFFu);

    // A text of letters the voice has none of is refused, and said so.
    const char chinese[] = "\xE4\xBD\xA0\xE5\xA5\xBD";
    EXPECT_EQ(central->TextData(CHARSET_TEXT, 0, SDATA{chinese, sizeof chinese}, nullptr,
                                IID_ITTSNotifySinkA),
              TTS_E_TEXT_UNREADABLE);
    const char text[] = "Emiss\xC3\xA3o em Lisboa";
    ASSERT_EQ(
        central->TextData(CHARSET_TEXT, 0, SDATA{text, sizeof text}, nullptr, IID_ITTSNotifySinkA),
        S_OK);
    // One text at a time.
    EXPECT_EQ(
        central->TextData(CHARSET_TEXT, 0, SDATA{text, sizeof text}, nullptr, IID_ITTSNotifySinkA),
        E_FAIL);
    ASSERT_EQ(central->AudioReset(), S_OK);
    ASSERT_TRUE(sink.WaitStops(1, 20000));
    // A reset without a text owes no stop.
    ASSERT_EQ(central->AudioReset(), S_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.stops, 1);
    EXPECT_EQ(central->UnRegister(key), S_OK);
    EXPECT_EQ(central->UnRegister(key), E_INVALIDARG);
    central.reset();
    attrs.reset();
    enum_.reset();
    auto can = reinterpret_cast<DllCanUnloadNowFn>(engine_.symbol(kCanUnloadNowName));
    efac_.reset();
    EXPECT_EQ(can(), S_OK);
}

TEST_F(EngineLibrary, WithTheAudioOutputInTheChannelEachTextEndsByItself) {
    Ref<ITTSCentralA> central;
    ASSERT_EQ(Select(guid("{1B9AC53D-526D-11D4-9AFA-00105A40EA60}"), central), S_OK); // Daniel
    RecordingSink sink;
    DWORD key = 0;
    ASSERT_EQ(central->Register(reinterpret_cast<IUnknown*>(static_cast<ITTSNotifySinkA*>(&sink)),
                                IID_ITTSNotifySinkA, &key),
              S_OK);
    for (int i = 1; i <= 2; ++i) {
        const char text[] = "Hello there";
        ASSERT_EQ(central->TextData(CHARSET_TEXT, 0, SDATA{text, sizeof text}, nullptr,
                                    IID_ITTSNotifySinkA),
                  S_OK);
        ASSERT_TRUE(sink.WaitStops(i, 20000)) << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sink.stops, 2);
    central->UnRegister(key);
}

// The audio protocol against a stand-in engine (tests/audio_peer.cpp):
// the room and state answers, the first samples starting the audio, the
// phoneme's mouth shape, the end of a text, and samples after a reset
// dropped rather than played.
TEST_F(EngineLibrary, SamplesPhonemesAndTheEndReachTheSinkAndTheOutput) {
    Ref<IAudioDest> dest;
    RecordingSink sink;
    DWORD key = 0;
    TtsCentral* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnPeer(dest, sink, key, c));
    const char one[] = "Conta 1";
    ASSERT_EQ(c->TextData(CHARSET_TEXT, 0, SDATA{one, sizeof one}, nullptr, IID_ITTSNotifySinkA),
              S_OK);
    ASSERT_TRUE(sink.WaitStops(1, 10000));
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(sink.visuals, 1);
    EXPECT_EQ(sink.lastPhoneme, 'a');
    const TTSMOUTH a = sonaro::tts::mouth_for_phoneme('a', ' ');
    EXPECT_EQ(sink.lastMouth.bMouthHeight, a.bMouthHeight);
    EXPECT_EQ(sink.lastMouth.bMouthWidth, a.bMouthWidth);

    const char two[] = "hold on";
    ASSERT_EQ(c->TextData(CHARSET_TEXT, 0, SDATA{two, sizeof two}, nullptr, IID_ITTSNotifySinkA),
              S_OK);
    ASSERT_TRUE(sink.WaitStarts(2, 10000));
    ASSERT_EQ(c->AudioReset(), S_OK);
    ASSERT_TRUE(sink.WaitStops(2, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sink.stops, 2);
    EXPECT_EQ(c->UnRegister(key), S_OK);
    c->Release();
    dest.reset(); // closes the file
    // Two texts of 640 bytes; the block after the reset was not written.
    EXPECT_EQ(fs::file_size(dir_ / "out.wav"), 44u + 640u + 640u);
}

// The owner gives the next text as soon as a stop has ended the last one;
// the library sends it once the engine's purge report is in, and the
// handling of that report, on the pump's thread, must not end the new text
// (it did, now and then: the next text was never heard). Many rounds, as
// the two threads meet at their own pace.
TEST_F(EngineLibrary, TheTextGivenRightAfterAStopIsSpoken) {
    Ref<IAudioDest> dest;
    RecordingSink sink;
    DWORD key = 0;
    TtsCentral* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnPeer(dest, sink, key, c));
    const char first[] = "hold the first";
    ASSERT_EQ(c->TextData(CHARSET_TEXT, 0, SDATA{first, sizeof first}, nullptr,
                          IID_ITTSNotifySinkA),
              S_OK);
    ASSERT_TRUE(sink.WaitStarts(1, 10000));
    for (int round = 1; round <= 60; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(c->AudioReset(), S_OK);
        ASSERT_TRUE(sink.WaitStops(round, 10000));
        const char next[] = "hold the next";
        ASSERT_EQ(c->TextData(CHARSET_TEXT, 0, SDATA{next, sizeof next}, nullptr,
                              IID_ITTSNotifySinkA),
                  S_OK);
        ASSERT_TRUE(sink.WaitStarts(round + 1, 10000)) << "the text after the stop was dropped";
        std::lock_guard lk(sink.mu);
        ASSERT_EQ(sink.stops, round) << "the text after the stop was ended by the old one's purge";
    }
    ASSERT_EQ(c->AudioReset(), S_OK);
    EXPECT_EQ(c->UnRegister(key), S_OK);
    c->Release();
}

// An engine whose run ends while it speaks sends no end of data: the end of
// the run ends the text, once, and the engine is made to quit.
TEST_F(EngineLibrary, TheEndOfTheEnginesRunEndsTheText) {
    Ref<IAudioDest> dest;
    RecordingSink sink;
    DWORD key = 0;
    TtsCentral* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnPeer(dest, sink, key, c));
    const char text[] = "the run ends";
    ASSERT_EQ(c->TextData(CHARSET_TEXT, 0, SDATA{text, sizeof text}, nullptr, IID_ITTSNotifySinkA),
              S_OK);
    ASSERT_TRUE(sink.WaitStops(1, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.stops, 1);
    EXPECT_EQ(sink.starts, 0);
    EXPECT_EQ(c->UnRegister(key), S_OK);
    c->Release();
}

TEST(Mouth, ShapesByPhonemeClass) {
    using sonaro::tts::mouth_for_phoneme;
    EXPECT_EQ(mouth_for_phoneme('p', 0).bMouthHeight, 0);
    EXPECT_GT(mouth_for_phoneme('a', 0).bMouthHeight, mouth_for_phoneme('i', 0).bMouthHeight);
    EXPECT_LT(mouth_for_phoneme('u', 0).bMouthWidth, mouth_for_phoneme('e', 0).bMouthWidth);
    const TTSMOUTH rest = mouth_for_phoneme('#', 0);
    EXPECT_EQ(rest.bMouthWidth, 192);
    EXPECT_EQ(rest.bMouthUpturn, 128);
}

} // namespace

namespace {

// A voice of `lang` whose channel ends after the document pre-processing:
// what it writes to `items` is the input of the language's own first task.
void FrontEndVoice(const fs::path& dir, const char* name, const char* lang, const fs::path& items) {
    fs::create_directories(dir);
    std::ofstream(dir / "voix.dsc") << "// A voice of the code-page tests\n"
                                    << name << "   " << lang
                                    << "  -  F  90 200 320  100 100  80  hibr  ana.rgl  "
                                       "ana16.dsc  l.16000\n";
    std::ofstream(dir / "canaux.dsc")
        << "// The front end up to the language's first task\nIN  standard\nmdl  wininput\n"
           "SYN  pass\nmdl  predoc\nOUT  pass\nmdl  null\ni/o  plain "
        << items.string() << "\n";
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct FirstTaskCase {
    const char* name;
    const char* mode;
    const char* section;
    const char* lang;
    const char* utf8;
    const char* expected; // bytes the first task must read
};

class FirstTaskInput : public EngineLibrary, public ::testing::WithParamInterface<FirstTaskCase> {};

TEST_P(FirstTaskInput, HoldsTheTextInTheSetThePreProcessingReads) {
    const FirstTaskCase& c = GetParam();
    // The data folder lies in the test's own folder, not the temporary
    // one: the engine's module options read a path's letters after a "/"
    // as options, and "/tmp" carries "p", which strips the accents.
    const fs::path voice =
        fs::current_path() / ("tts_first_task_" + std::to_string(::getpid()) + "_" + c.name);
    const fs::path items = dir_ / "items.txt";
    FrontEndVoice(voice, c.name, c.lang, items);
    std::ofstream(dir_ / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[" << c.section << "]\nData=" << voice.string() << "\n";
    Ref<ITTSCentralA> central;
    ASSERT_EQ(Select(guid(c.mode), central), S_OK);
    const std::string text = std::string(c.utf8) + ".\n";
    ASSERT_EQ(central->TextData(CHARSET_TEXT, 0,
                                SDATA{text.c_str(), static_cast<DWORD>(text.size() + 1)}, nullptr,
                                IID_ITTSNotifySinkA),
              S_OK);
    const std::string want = c.expected;
    EXPECT_TRUE(WaitFor([&] { return ReadAll(items).find(want) != std::string::npos; }, 20000))
        << ReadAll(items);
    central->AudioReset();
    central.reset();
    fs::remove_all(voice);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FirstTaskInput,
    ::testing::Values(
        FirstTaskCase{"Zofia", "{8C824CC3-1AE5-4037-858C-63CF91C80591}", "ZOFIA16CT",
                      "pl.POL.iso8859-2",
                      "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
                      "ja\xC5\xBA\xC5\x84 \xC4\x84\xC5\x81\xC5\x9A\xC5\xB9\xC5\xBB",
                      "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1 \xA1\xA3\xA6\xAC\xAF"},
        FirstTaskCase{"Pavel", "{1B9AC562-526D-11D4-9AFA-00105A40EA60}", "PAVEL16", "ru.RUS.cp1251",
                      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80",
                      "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0"}),
    [](const ::testing::TestParamInfo<FirstTaskCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

HRESULT Register(ITTSCentralA* central, RecordingSink& sink, DWORD& key) {
    return central->Register(reinterpret_cast<IUnknown*>(static_cast<ITTSNotifySinkA*>(&sink)),
                             IID_ITTSNotifySinkA, &key);
}

bool Reaped(int pid) {
    // A zombie still answers signal 0; a reaped process is gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST_F(EngineLibrary, AnEngineThatDiedIsReapedAndTheNextTextStartsANewOne) {
    Ref<ITTSCentralA> central;
    ASSERT_EQ(Select(guid("{1B9AC53D-526D-11D4-9AFA-00105A40EA60}"), central), S_OK); // Daniel
    auto* c = static_cast<TtsCentral*>(central.get());
    RecordingSink sink;
    DWORD key = 0;
    ASSERT_EQ(Register(central.get(), sink, key), S_OK);
    Ref<ITTSAttributesA> attrs;
    ASSERT_EQ(central->QueryInterface(IID_ITTSAttributesA, attrs.put_void()), S_OK);
    ASSERT_EQ(attrs->SpeedSet(170), S_OK);

    // Killed while a text is taken: that text ends, the zombie goes.
    const std::string big(200000, 'a');
    ASSERT_EQ(central->TextData(CHARSET_TEXT, 0,
                                SDATA{big.c_str(), static_cast<DWORD>(big.size() + 1)}, nullptr,
                                IID_ITTSNotifySinkA),
              S_OK);
    const int first = c->engine_pid();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ASSERT_TRUE(sink.WaitStops(1, 10000));
    EXPECT_TRUE(WaitFor([&] { return Reaped(first); }, 5000));
    EXPECT_FALSE(c->engine_running());

    // The next text is spoken by a new engine with the speed set before.
    const char text[] = "Hello again";
    ASSERT_EQ(
        central->TextData(CHARSET_TEXT, 0, SDATA{text, sizeof text}, nullptr, IID_ITTSNotifySinkA),
        S_OK);
    EXPECT_NE(c->engine_pid(), first);
    ASSERT_TRUE(sink.WaitStops(2, 20000));
    DWORD speed = 0;
    ASSERT_EQ(attrs->SpeedGet(&speed), S_OK);
    EXPECT_EQ(speed, 170u);
    central->UnRegister(key);
}

TEST_F(EngineLibrary, ATextLargerThanTheMappingIsTakenAndStoppable) {
    Ref<ITTSCentralA> central;
    ASSERT_EQ(Select(kLuiza, central), S_OK);
    auto* c = static_cast<TtsCentral*>(central.get());
    RecordingSink sink;
    DWORD key = 0;
    ASSERT_EQ(Register(central.get(), sink, key), S_OK);
    const int first = c->engine_pid();
    std::string text;
    while (text.size() < (2u << 20))
        text += "Conta 12, Emiss\xC3\xA3o em Lisboa. ";
    ASSERT_EQ(central->TextData(CHARSET_TEXT, 0,
                                SDATA{text.c_str(), static_cast<DWORD>(text.size() + 1)}, nullptr,
                                IID_ITTSNotifySinkA),
              S_OK);
    EXPECT_NE(c->engine_pid(), first); // a new engine with a mapping that holds it
    ASSERT_EQ(central->AudioReset(), S_OK);
    ASSERT_TRUE(sink.WaitStops(1, 1000)); // the stop is at once
    // A text right after the stop is taken, not lost to the purge.
    const char next[] = "Conta 12";
    ASSERT_EQ(
        central->TextData(CHARSET_TEXT, 0, SDATA{next, sizeof next}, nullptr, IID_ITTSNotifySinkA),
        S_OK);
    ASSERT_EQ(central->AudioReset(), S_OK);
    ASSERT_TRUE(sink.WaitStops(2, 1000));
    central->UnRegister(key);
}

} // namespace
