// The speech engine wrapper and the notify sink. See SpeechEngine.h.
#include "SpeechEngine.h"

#include "ReaderMessages.h"

namespace clipora {

// Loads the engine and audio libraries, takes a class factory from each, and joins an audio
// destination and an engine object into one selected voice. Texts, pauses, resets and levels then
// go to that engine object, while its callbacks come back through the sink as messages posted to
// the dialog. A voice can be selected only after both factories and the enumerator exist. Objects
// must be released while the library holding their code is still loaded, hence the order
// ReleaseMode, then UnloadEngine.
template <class T> static void releaseAndClear(T*& p) {
    if (p != nullptr) p->Release();
    p = nullptr;
}

FolderLoader::FolderLoader(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Only the two known names have a slot; for another name load fails, symbol gives null and unload
// does nothing.
Library* FolderLoader::find(std::string_view file) {
    if (file == kEngineLibrary) return &engine_;
    if (file == kAudioLibrary) return &audio_;
    return nullptr;
}

bool FolderLoader::load(std::string_view file) {
    Library* lib = find(file);
    return lib != nullptr && lib->load(folder_, file);
}

void* FolderLoader::symbol(std::string_view file, const char* name) {
    Library* lib = find(file);
    return lib != nullptr ? lib->symbol(name) : nullptr;
}

void FolderLoader::unload(std::string_view file) {
    if (Library* lib = find(file)) lib->unload();
}

// The one sink lives until the program ends, which is why its AddRef and Release count nothing.
CTtsNotifySink& CTtsNotifySink::instance() {
    static CTtsNotifySink sink;
    return sink;
}

HRESULT CTtsNotifySink::QueryInterface(const GUID& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_ITTSNotifySinkA || iid == IID_ITTSNotifySink2) {
        *out = static_cast<ITTSNotifySinkA*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

void CTtsNotifySink::setDialog(QObject* dialog) {
    std::lock_guard lk(mu_);
    m_hWndDialog = dialog;
}

std::array<std::uint8_t, 8> CTtsNotifySink::mouth() const {
    std::lock_guard lk(mu_);
    return m_mouth;
}

// The lock keeps setDialog from changing the pointer while the engine's thread is posting.
void CTtsNotifySink::post(int message) {
    std::lock_guard lk(mu_);
    postReaderMessage(m_hWndDialog.data(), message);
}

HRESULT CTtsNotifySink::AttribChanged(DWORD) {
    post(WM_ATTRIB_CHANGED);
    return 0;
}

HRESULT CTtsNotifySink::AudioStart(QWORD) {
    post(WM_AUDIO_START);
    return 0;
}

HRESULT CTtsNotifySink::AudioStop(QWORD) {
    post(WM_AUDIO_STOP);
    return 0;
}

HRESULT CTtsNotifySink::Visual(QWORD, char, char, DWORD, const TTSMOUTH* mouth) {
    // The bytes are stored before the message is posted, so the receiver finds them in mouth().
    // The inner block must end first: post takes the same non-recursive mutex and would otherwise
    // deadlock. Without mouth data the previous bytes stay, but the message is still sent.
    if (mouth != nullptr) {
        std::lock_guard lk(mu_);
        m_mouth = {mouth->bMouthHeight, mouth->bMouthWidth,        mouth->bMouthUpturn,
                   mouth->bJawOpen,     mouth->bTeethUpperVisible, mouth->bTeethLowerVisible,
                   mouth->bTonguePosn,  mouth->bLipTension};
    }
    post(WM_MOUTH_CHANGED);
    return 0;
}

CSpeechEngine::CSpeechEngine(std::unique_ptr<ModuleLoader> loader)
    : loader_(loader ? std::move(loader) : std::make_unique<FolderLoader>()) {}

CSpeechEngine::~CSpeechEngine() = default;

// A failure at any step returns at once and leaves what was already obtained in place.
// UnloadEngine tests each pointer and flag, so it can clean up after a partial load.
bool CSpeechEngine::LoadEngine() {
    if (!loader_->load(kEngineLibrary)) return false;
    m_hEngineLib = true;
    m_pfnEngineGetClassObject =
        reinterpret_cast<DllGetClassObjectFn>(loader_->symbol(kEngineLibrary, kGetClassObjectName));
    m_pfnEngineCanUnloadNow =
        reinterpret_cast<DllCanUnloadNowFn>(loader_->symbol(kEngineLibrary, kCanUnloadNowName));
    if (m_pfnEngineGetClassObject == nullptr || m_pfnEngineCanUnloadNow == nullptr) return false;
    if (m_pfnEngineGetClassObject(&CLSID_EngineEnum, &IID_IClassFactory,
                                  reinterpret_cast<void**>(&m_pEngineFactory)) != S_OK ||
        m_pEngineFactory == nullptr)
        return false;
    if (m_pEngineFactory->CreateInstance(nullptr, IID_ITTSEnumA,
                                         reinterpret_cast<void**>(&m_pEnum)) != S_OK ||
        m_pEnum == nullptr)
        return false;
    if (m_pEnum->Reset() != S_OK) return false;

    m_nModes = 0;
    auto& rows = voiceEntries();
    TTSMODEINFOA mode;
    ULONG fetched = 0;
    while (m_pEnum->Next(1, &mode, &fetched) == S_OK) {
        // Once the count reaches kVoiceRows, further modes are fetched but no longer matched.
        // Modes whose id has no row in the table are passed over.
        if (m_nModes >= kVoiceRows) continue;
        for (VoiceEntry& row : rows) {
            if (row.modeId == mode.gModeID) {
                row.installed = 1;
                row.modeInfo = mode;
                ++m_nModes;
                break;
            }
        }
    }
    // With no known voice the audio library is not loaded at all.
    if (m_nModes == 0) return false;

    if (!loader_->load(kAudioLibrary)) return false;
    m_hAudioLib = true;
    m_pfnAudioGetClassObject =
        reinterpret_cast<DllGetClassObjectFn>(loader_->symbol(kAudioLibrary, kGetClassObjectName));
    m_pfnAudioCanUnloadNow =
        reinterpret_cast<DllCanUnloadNowFn>(loader_->symbol(kAudioLibrary, kCanUnloadNowName));
    if (m_pfnAudioGetClassObject == nullptr || m_pfnAudioCanUnloadNow == nullptr) return false;
    return m_pfnAudioGetClassObject(&CLSID_AudioDest, &IID_IClassFactory,
                                    reinterpret_cast<void**>(&m_pAudioFactory)) == S_OK &&
           m_pAudioFactory != nullptr;
}

// Each library's objects are released before it is unloaded, since their Release code lives in it.
// The answer of CanUnloadNow is not used. Pointers and flags are cleared, so a second call does
// nothing.
void CSpeechEngine::UnloadEngine() {
    releaseAndClear(m_pEnum);
    releaseAndClear(m_pEngineFactory);
    if (m_hEngineLib) {
        if (m_pfnEngineCanUnloadNow != nullptr) m_pfnEngineCanUnloadNow();
        loader_->unload(kEngineLibrary);
        m_hEngineLib = false;
        m_pfnEngineCanUnloadNow = nullptr;
        m_pfnEngineGetClassObject = nullptr;
    }
    releaseAndClear(m_pAudioFactory);
    if (m_hAudioLib) {
        if (m_pfnAudioCanUnloadNow != nullptr) m_pfnAudioCanUnloadNow();
        loader_->unload(kAudioLibrary);
        m_hAudioLib = false;
        m_pfnAudioCanUnloadNow = nullptr;
        m_pfnAudioGetClassObject = nullptr;
    }
}

bool CSpeechEngine::SelectMode(const TTSMODEINFOA* mode) {
    // Modes are compared by address, not by content. Null while nothing is selected also returns
    // true here; null while a voice is selected returns false below and keeps that voice.
    if (mode == m_pCurrentMode) return true;
    if (m_pEngineFactory == nullptr || m_pAudioFactory == nullptr || m_pEnum == nullptr)
        return false;
    if (mode == nullptr) return false;
    // The old voice goes before the new one is built, so a failure after this point leaves no
    // voice selected and the caller must select one again.
    if (m_pCurrentMode != nullptr) ReleaseMode();
    if (m_pAudioFactory->CreateInstance(nullptr, IID_IAudioDest,
                                        reinterpret_cast<void**>(&m_pAudioDest)) != S_OK ||
        m_pAudioDest == nullptr)
        return false;
    // The sink needs its dialog before it is registered, or early callbacks would be dropped.
    CTtsNotifySink::instance().setDialog(m_hWndDialog);
    auto* sink = static_cast<ITTSNotifySinkA*>(&CTtsNotifySink::instance());
    // The steps run in order and stop at the first failure; ReleaseMode then undoes as many as
    // were done.
    if (m_pEnum->Select(mode->gModeID, &m_pCentral, m_pAudioDest) != S_OK ||
        m_pCentral == nullptr ||
        m_pCentral->Register(sink, IID_ITTSNotifySinkA, &m_dwSinkKey) != S_OK ||
        !ProbeAttributes(m_ranges)) {
        ReleaseMode();
        return false;
    }
    // The pointer is kept, not a copy, so the record must stay at its address while the voice is
    // selected.
    m_pCurrentMode = mode;
    return true;
}

// Sound is stopped and the sink unregistered before the engine object is released, and the audio
// destination it was given goes last. Each part is tested, so this also works on a half-built
// voice.
void CSpeechEngine::ReleaseMode() {
    if (m_pCentral != nullptr) {
        m_pCentral->AudioReset();
        if (m_dwSinkKey != 0) {
            m_pCentral->UnRegister(m_dwSinkKey);
            m_dwSinkKey = 0;
        }
        releaseAndClear(m_pCentral);
    }
    releaseAndClear(m_pAudioDest);
    m_pCurrentMode = nullptr;
}

// Finds the limits by setting the extremes and reading back what the engine made of them: if
// PitchSet(0) reads back as 50, pitchMin is 50. Current values are read first because the probing
// overwrites them. Afterwards the attributes stay at the last extreme set, so levels must be
// applied with SetPitchSpeed.
bool CSpeechEngine::ProbeAttributes(AttribRanges& out) {
    if (m_pCentral == nullptr) return false;
    ITTSAttributesA* a = nullptr;
    if (m_pCentral->QueryInterface(IID_ITTSAttributesA, reinterpret_cast<void**>(&a)) != S_OK ||
        a == nullptr)
        return false;
    out.pitchCurrent = out.pitchMin = out.pitchMax = 0;
    WORD w = 0;
    DWORD d = 0;
    const auto fail = [&] {
        a->Release();
        return false;
    };
    if (a->PitchGet(&w) != S_OK) return fail();
    out.pitchCurrent = w;
    if (a->PitchSet(0) != S_OK || a->PitchGet(&w) != S_OK) return fail();
    out.pitchMin = w;
    if (a->PitchSet(0xFFFF) != S_OK || a->PitchGet(&w) != S_OK) return fail();
    out.pitchMax = w;
    if (a->SpeedGet(&d) != S_OK) return fail();
    out.speedCurrent = d;
    if (a->SpeedSet(0) != S_OK || a->SpeedGet(&d) != S_OK) return fail();
    out.speedMin = d;
    if (a->SpeedSet(0xFFFFFFFF) != S_OK || a->SpeedGet(&d) != S_OK) return fail();
    out.speedMax = d;
    DWORD v0 = 0, v1 = 0, v2 = 0;
    if (a->VolumeGet(&v0) != S_OK || a->VolumeSet(0) != S_OK || a->VolumeGet(&v1) != S_OK ||
        a->VolumeSet(0xFFFFFFFF) != S_OK || a->VolumeGet(&v2) != S_OK)
        return fail();
    // Only the low 16 bits of a volume are kept: 0xFFFFFFFF becomes 0xFFFF.
    out.volumeCurrent = v0 & 0xFFFF;
    out.volumeMin = v1 & 0xFFFF;
    out.volumeMax = v2 & 0xFFFF;
    a->Release();
    return true;
}

// Without a selected voice this fails, whereas PauseAudio and ResumeAudio report S_OK when there
// is nothing to act on.
HRESULT CSpeechEngine::SpeakString(const char* text, std::uint32_t size) {
    if (m_pCurrentMode == nullptr || m_pCentral == nullptr) return E_FAIL;
    return m_pCentral->TextData(CHARSET_TEXT, 0, SDATA{text, size}, nullptr, IID_ITTSNotifySinkA);
}

void CSpeechEngine::StopAudio() {
    if (m_pCentral != nullptr) m_pCentral->AudioReset();
}

HRESULT CSpeechEngine::PauseAudio() {
    return m_pCentral != nullptr ? m_pCentral->AudioPause() : S_OK;
}

HRESULT CSpeechEngine::ResumeAudio() {
    return m_pCentral != nullptr ? m_pCentral->AudioResume() : S_OK;
}

// True means the attributes could be reached; the results of the single setters are not checked.
bool CSpeechEngine::SetPitchSpeed(std::uint16_t pitch, std::uint32_t speed) {
    if (m_pCurrentMode == nullptr || m_pCentral == nullptr) return false;
    ITTSAttributesA* a = nullptr;
    if (m_pCentral->QueryInterface(IID_ITTSAttributesA, reinterpret_cast<void**>(&a)) != S_OK ||
        a == nullptr)
        return false;
    a->PitchSet(pitch);
    a->SpeedSet(speed);
    // The volume is set to this fixed value on each call, which also replaces the extreme left by
    // ProbeAttributes.
    a->VolumeSet(0x7FFF);
    a->Release();
    return true;
}

} // namespace clipora
