// Stop, then the next text, as the reader does it with an installed voice:
// the engine library (Sonaro.so and Audrel.so from the build's folder)
// speaks a long text in real time, the user stops it after a while and
// copies the next one; the next one starts speaking at once, without
// waiting for the audio the engine had already paced ahead of real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "InstalledVoiceRun.h"
#include "platform/sapi/library.h"
#include "platform/sapi/sapi.h"

namespace fs = std::filesystem;
using namespace platform::sapi;
using namespace installedvoices;

namespace {

class StartSink final : public ITTSNotifySinkA {
  public:
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        *out = iid == IID_ITTSNotifySinkA ? this : nullptr;
        return *out != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT AttribChanged(DWORD) override { return 0; }
    HRESULT AudioStart(QWORD) override { return count(starts); }
    HRESULT AudioStop(QWORD) override { return count(stops); }
    HRESULT Visual(QWORD, char, char, DWORD, const TTSMOUTH*) override { return 0; }
    bool Wait(const int& what, int n, int ms) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return what >= n; });
    }
    std::mutex mu;
    std::condition_variable cv;
    int starts = 0, stops = 0;

  private:
    HRESULT count(int& what) {
        std::lock_guard lk(mu);
        ++what;
        cv.notify_all();
        return 0;
    }
};

constexpr GUID kLuiza = guid("{2A0EF83C-ED18-4564-BA6E-C1B04398093E}");

TEST(VoiceStop, TheTextAfterAStopStartsAtOnce) {
    if (!fs::exists(fs::path(BUILD_DIR) / "voices" / "Luiza" / "voix.dsc"))
        GTEST_SKIP() << "Luiza was not made";
    InstalledVoices voices("voicestop");
    ASSERT_EQ(voices.status(), 0);
    std::ofstream(voices.engine() / "Audrel.ini")
        << "[Output]\nWaveFile=" << (voices.config() / "out.wav").string() << "\n";
    Library engine, audio;
    const fs::path bin = fs::path(BUILD_DIR) / "bin";
    ASSERT_TRUE(engine.load(bin, "Sonaro.so")) << engine.error();
    ASSERT_TRUE(audio.load(bin, "Audrel.so")) << audio.error();
    auto eget = reinterpret_cast<DllGetClassObjectFn>(engine.symbol(kGetClassObjectName));
    auto aget = reinterpret_cast<DllGetClassObjectFn>(audio.symbol(kGetClassObjectName));
    ASSERT_NE(eget, nullptr);
    ASSERT_NE(aget, nullptr);
    IClassFactory *efac = nullptr, *afac = nullptr;
    ITTSEnumA* enumerator = nullptr;
    IAudioDest* dest = nullptr;
    ITTSCentralA* central = nullptr;
    ASSERT_EQ(eget(&CLSID_EngineEnum, &IID_IClassFactory, reinterpret_cast<void**>(&efac)), S_OK);
    ASSERT_EQ(aget(&CLSID_AudioDest, &IID_IClassFactory, reinterpret_cast<void**>(&afac)), S_OK);
    ASSERT_EQ(efac->CreateInstance(nullptr, IID_ITTSEnumA, reinterpret_cast<void**>(&enumerator)),
              S_OK);
    ASSERT_EQ(afac->CreateInstance(nullptr, IID_IAudioDest, reinterpret_cast<void**>(&dest)), S_OK);
    ASSERT_EQ(enumerator->Select(kLuiza, &central, reinterpret_cast<IUnknown*>(dest)), S_OK);
    StartSink sink;
    DWORD key = 0;
    ASSERT_EQ(central->Register(reinterpret_cast<IUnknown*>(static_cast<ITTSNotifySinkA*>(&sink)),
                                IID_ITTSNotifySinkA, &key),
              S_OK);

    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Pague por este cheque a quantia de cem reais. ";
    // The stop and the next text, five times over: the text after each stop
    // is spoken (a purge report handled while the next text was being given
    // once ended that text in about two rounds of five), and soon.
    long long slowest = -1;
    std::string each;
    for (int round = 0; round < 5; ++round) {
        const int starts = sink.starts, stops = sink.stops;
        ASSERT_EQ(central->TextData(CHARSET_TEXT, 0,
                                    SDATA{text.c_str(), static_cast<DWORD>(text.size() + 1)},
                                    nullptr, IID_ITTSNotifySinkA),
                  S_OK);
        ASSERT_TRUE(sink.Wait(sink.starts, starts + 1, 30000));
        // By now the engine runs the paced lead ahead of what is heard.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ASSERT_EQ(central->AudioReset(), S_OK);
        ASSERT_TRUE(sink.Wait(sink.stops, stops + 1, 5000));
        const auto stopped = std::chrono::steady_clock::now();
        const char next[] = "Conta 12.";
        ASSERT_EQ(central->TextData(CHARSET_TEXT, 0, SDATA{next, sizeof next}, nullptr,
                                    IID_ITTSNotifySinkA),
                  S_OK);
        ASSERT_TRUE(sink.Wait(sink.starts, starts + 2, 10000))
            << "round " << round + 1 << ": the text after the stop was never spoken";
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - stopped)
                                 .count();
        slowest = std::max(slowest, ms);
        each += (each.empty() ? "" : ", ") + std::to_string(ms);
        // It speaks to its end: one stop for it, no more.
        ASSERT_TRUE(sink.Wait(sink.stops, stops + 2, 20000)) << "round " << round + 1;
        {
            std::lock_guard lk(sink.mu);
            EXPECT_EQ(sink.stops, stops + 2) << "round " << round + 1;
            EXPECT_EQ(sink.starts, starts + 2) << "round " << round + 1;
        }
    }
    std::printf("the next text spoke at most %lld ms after the stop (%s)\n", slowest,
                each.c_str());
    // Waiting out the paced audio took more than a second; the next text's
    // own start takes a small part of that.
    EXPECT_LT(slowest, 1000);

    central->UnRegister(key);
    central->Release();
    dest->Release();
    enumerator->Release();
    afac->Release();
    efac->Release();
}

} // namespace
