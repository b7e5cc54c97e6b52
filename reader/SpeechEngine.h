// The reader's speech engine wrapper (CSpeechEngine) and its one notify
// sink (CTtsNotifySink). The wrapper loads the engine library "Sonaro.so"
// and the audio library "Audrel.so" through a ModuleLoader (by default
// from the program's own folder, never the search path), finds which of
// the 18 VoiceEntry rows the engine offers, selects one mode at a time
// with an audio destination, probes pitch, speed and volume, speaks
// texts, stops, and releases everything.
//
// Lifecycle: not loaded --LoadEngine--> loaded --SelectMode--> one mode
// selected (SelectMode replaces it; the same mode again does nothing)
// --ReleaseMode--> loaded --UnloadEngine--> not loaded. The owner calls
// ReleaseMode before UnloadEngine; the destructor releases nothing.
//
// Threads: all calls on the dialog's thread. The sink may be called on
// the engine library's thread: it only stores the mouth bytes and posts
// messages to the dialog.
#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "VoiceTable.h"
#include "platform/sapi/library.h"
#include "platform/sapi/sapi.h"

namespace clipora {

using namespace platform::sapi;

inline constexpr const char* kEngineLibrary = "Sonaro.so";
inline constexpr const char* kAudioLibrary = "Audrel.so";

// Where the libraries come from.
class ModuleLoader {
  public:
    virtual ~ModuleLoader() = default;
    // Loads the library `file`; false when it cannot be loaded.
    virtual bool load(std::string_view file) = 0;
    virtual void* symbol(std::string_view file, const char* name) = 0;
    virtual void unload(std::string_view file) = 0;
};

// dlopen from one absolute folder (the program's folder by default).
class FolderLoader final : public ModuleLoader {
  public:
    explicit FolderLoader(std::filesystem::path folder = program_folder());
    bool load(std::string_view file) override;
    void* symbol(std::string_view file, const char* name) override;
    void unload(std::string_view file) override;

  private:
    Library* find(std::string_view file);
    std::filesystem::path folder_;
    Library engine_, audio_;
};

struct AttribRanges {
    std::uint32_t pitchCurrent = 0, pitchMin = 0, pitchMax = 0;
    std::uint32_t speedCurrent = 0, speedMin = 0, speedMax = 0;
    std::uint32_t volumeCurrent = 0, volumeMin = 0, volumeMax = 0;
};

class CTtsNotifySink final : public ITTSNotifySinkA {
  public:
    static CTtsNotifySink& instance();

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT AttribChanged(DWORD attribute) override;
    HRESULT AudioStart(QWORD time_stamp) override;
    HRESULT AudioStop(QWORD time_stamp) override;
    HRESULT Visual(QWORD time_stamp, char ipa, char engine, DWORD hints,
                   const TTSMOUTH* mouth) override;

    void setDialog(QObject* dialog);
    std::array<std::uint8_t, 8> mouth() const;

  private:
    CTtsNotifySink() = default;
    void post(int message);
    mutable std::mutex mu_;
    QPointer<QObject> m_hWndDialog;
    std::array<std::uint8_t, 8> m_mouth{};
};

class CSpeechEngine {
  public:
    explicit CSpeechEngine(std::unique_ptr<ModuleLoader> loader = nullptr);
    virtual ~CSpeechEngine();
    CSpeechEngine(const CSpeechEngine&) = delete;
    CSpeechEngine& operator=(const CSpeechEngine&) = delete;

    bool LoadEngine();
    void UnloadEngine();
    bool SelectMode(const TTSMODEINFOA* mode);
    void ReleaseMode();
    bool ProbeAttributes(AttribRanges& out);
    HRESULT SpeakString(const char* text, std::uint32_t size);
    void StopAudio();
    bool SetPitchSpeed(std::uint16_t pitch, std::uint32_t speed);
    HRESULT PauseAudio();
    HRESULT ResumeAudio();

    QObject* m_hWndDialog = nullptr;
    AttribRanges m_ranges;
    const TTSMODEINFOA* m_pCurrentMode = nullptr;
    int m_nModes = 0;
    DWORD m_dwSinkKey = 0;

  private:
    std::unique_ptr<ModuleLoader> loader_;
    bool m_hAudioLib = false;
    DllCanUnloadNowFn m_pfnAudioCanUnloadNow = nullptr;
    DllGetClassObjectFn m_pfnAudioGetClassObject = nullptr;
    IClassFactory* m_pAudioFactory = nullptr;
    bool m_hEngineLib = false;
    DllCanUnloadNowFn m_pfnEngineCanUnloadNow = nullptr;
    DllGetClassObjectFn m_pfnEngineGetClassObject = nullptr;
    IClassFactory* m_pEngineFactory = nullptr;
    ITTSEnumA* m_pEnum = nullptr;
    ITTSCentralA* m_pCentral = nullptr;
    IAudioDest* m_pAudioDest = nullptr;
};

} // namespace clipora
