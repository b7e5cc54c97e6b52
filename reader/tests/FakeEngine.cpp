// The test-only engine and audio library. See FakeEngine.h.
#include "FakeEngine.h"

#include "VoiceTable.h"

namespace fake {

namespace {

// Shared by the fakes below: tests set the failure switches and modes in it, and the fakes record
// calls there.
EngineState gState;

// One static object plays the engine for every selection. Reference counts are constants, so a
// Release is counted for the tests but destroys nothing.
class Central final : public ITTSCentralA, public ITTSAttributesA {
  public:
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        // The cast matters: the attributes interface is the second base, and the caller reads the
        // void pointer as exactly that type.
        if (iid == IID_ITTSAttributesA) {
            *out = static_cast<ITTSAttributesA*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override {
        ++gState.releasesOfCentral;
        return 0;
    }
    // Copies dwSize bytes, so the terminating zero stays in the recorded text. Nothing is played
    // and no sink call follows; a test reports start and end itself through audioStart() and
    // audioStop(). A refused text is not recorded.
    HRESULT TextData(DWORD, DWORD, SDATA t, IUnknown*, GUID) override {
        if (gState.failTextData) return E_FAIL;
        gState.texts.emplace_back(static_cast<const char*>(t.pData), t.dwSize);
        return S_OK;
    }
    HRESULT AudioPause() override { return S_OK; }
    HRESULT AudioResume() override { return S_OK; }
    // Counts the purge without reporting AudioStop, which lets a test look at the state between
    // the request and the end of audio.
    HRESULT AudioReset() override {
        ++gState.resets;
        return S_OK;
    }
    HRESULT Register(IUnknown* sink, GUID iid, DWORD* key) override {
        ++gState.registers;
        void* s = nullptr;
        // The sink hands out the pointer for iid, which is then read as ITTSNotifySinkA, so iid
        // must name that interface. On refusal the previous sink stays.
        if (sink->QueryInterface(iid, &s) != S_OK) return E_NOINTERFACE;
        gState.sink = static_cast<ITTSNotifySinkA*>(s);
        *key = 7;
        return S_OK;
    }
    HRESULT UnRegister(DWORD) override {
        ++gState.unregisters;
        // From here audioStart(), visual() and audioStop() do nothing, whatever key was passed.
        gState.sink = nullptr;
        return S_OK;
    }
    HRESULT PitchGet(WORD* p) override {
        *p = gState.pitch;
        return S_OK;
    }
    HRESULT PitchSet(WORD p) override {
        gState.pitch = p;
        return S_OK;
    }
    HRESULT SpeedGet(DWORD* s) override {
        *s = gState.speed;
        return S_OK;
    }
    // Records the pair when the speed arrives, so the pitch must be set first: pitch 200, then
    // speed 100 gives {200, 100}. After 1000 pairs the speed still changes but the list no longer
    // grows.
    HRESULT SpeedSet(DWORD s) override {
        gState.speed = s;
        if (gState.pitchSpeedSets.size() < 1000)
            gState.pitchSpeedSets.emplace_back(gState.pitch, s);
        return S_OK;
    }
    HRESULT VolumeGet(DWORD* v) override {
        *v = gState.volume;
        return S_OK;
    }
    HRESULT VolumeSet(DWORD v) override {
        gState.volume = v;
        return S_OK;
    }
};

Central gCentral;

class Enum final : public ITTSEnumA {
  public:
    HRESULT QueryInterface(const GUID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    // Continues from next_, which lasts between calls until Reset. With two modes left and a count
    // of three it copies two, sets fetched to 2 and returns S_FALSE.
    HRESULT Next(ULONG count, TTSMODEINFOA* modes, ULONG* fetched) override {
        ULONG n = 0;
        while (n < count && next_ < gState.modes.size())
            modes[n++] = gState.modes[next_++];
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG) override { return S_OK; }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    // Counts the attempt before deciding. The all-zero mode fails, as for a row never filled in; a
    // failure leaves the selected mode and the caller's pointer unchanged. A mode need not be
    // listed in gState.modes to succeed.
    HRESULT Select(GUID mode, ITTSCentralA** central, IUnknown*) override {
        ++gState.selects;
        if (gState.failSelect || mode == GUID{}) return E_FAIL;
        for (const GUID& g : gState.refusedModes)
            if (g == mode) return E_FAIL;
        gState.selected = mode;
        *central = &gCentral;
        return S_OK;
    }

  private:
    std::size_t next_ = 0;
};

Enum gEnum;

class Audio final : public IAudioDest {
  public:
    HRESULT QueryInterface(const GUID&, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT WaveFormatSet(const WaveFormat&) override { return S_OK; }
    HRESULT FreeSpace(DWORD* b, BOOL*) override {
        *b = 0;
        return S_OK;
    }
    HRESULT DataSet(const void*, DWORD) override { return S_OK; }
    HRESULT Flush() override { return S_OK; }
    HRESULT Drain() override { return S_OK; }
};

Audio gAudio;

// Ignores the requested interface id and passes on what make_ returns, so the callable must
// already have cast its object to the interface the caller expects.
template <class Make> class Factory final : public IClassFactory {
  public:
    explicit Factory(Make make) : make_(make) {}
    HRESULT QueryInterface(const GUID&, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT CreateInstance(IUnknown*, const GUID&, void** out) override {
        *out = make_();
        return S_OK;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

  private:
    Make make_;
};

auto gEngineFactory = Factory([]() -> void* { return static_cast<ITTSEnumA*>(&gEnum); });
auto gAudioFactory = Factory([]() -> void* { return static_cast<IAudioDest*>(&gAudio); });

HRESULT engineGet(const GUID* clsid, const GUID*, void** out) {
    if (*clsid != CLSID_EngineEnum) return CLASS_E_CLASSNOTAVAILABLE;
    *out = static_cast<IClassFactory*>(&gEngineFactory);
    return S_OK;
}
HRESULT audioGet(const GUID* clsid, const GUID*, void** out) {
    if (*clsid != CLSID_AudioDest) return CLASS_E_CLASSNOTAVAILABLE;
    *out = static_cast<IClassFactory*>(&gAudioFactory);
    return S_OK;
}
HRESULT canUnload() {
    return S_OK;
}

class Loader final : public clipora::ModuleLoader {
  public:
    // Loading fails just for the audio library, and only while missingAudioLibrary is set.
    bool load(std::string_view file) override {
        return !(file == clipora::kAudioLibrary && gState.missingAudioLibrary);
    }
    // Apart from the unload query, the file decides the answer and the name is ignored: the engine
    // library gets engineGet, another file audioGet.
    void* symbol(std::string_view file, const char* name) override {
        if (std::string_view(name) == kCanUnloadNowName) return reinterpret_cast<void*>(&canUnload);
        return file == clipora::kEngineLibrary ? reinterpret_cast<void*>(&engineGet)
                                               : reinterpret_cast<void*>(&audioGet);
    }
    void unload(std::string_view) override {}
};

} // namespace

EngineState& state() {
    return gState;
}

// The voice table is program-wide and filled in by LoadEngine, so it is restored too; otherwise
// one test's installed rows would show up in the next.
void reset() {
    gState = EngineState{};
    clipora::resetVoiceEntries();
}

TTSMODEINFOA mode(const char* g, const char* speaker, WORD language) {
    TTSMODEINFOA m;
    m.gModeID = guid(g);
    set_field(m.szSpeaker, speaker);
    m.language.LanguageID = language;
    return m;
}

// Gives 18 modes, one for each table row: 17 from the voice ids and one added by hand.
std::vector<TTSMODEINFOA> allReaderModes() {
    std::vector<TTSMODEINFOA> out;
    for (int id = 1; id <= 21; ++id) {
        auto v = clipora::findVoiceId(id);
        // Skips the gaps 16, 18 and 20, and voice 21, whose row -1 must not index the table.
        if (!v || v->row < 0) continue;
        TTSMODEINFOA m;
        m.gModeID = clipora::voiceEntries()[v->row].modeId;
        set_field(m.szSpeaker, v->speaker);
        // Voices other than 15 and 17 are all given Brazilian Portuguese, whatever their name
        // suggests.
        m.language.LanguageID = id == 15   ? LANG_POLISH
                                : id == 17 ? LANG_RUSSIAN
                                           : LANG_PORTUGUESE_BR;
        out.push_back(m);
    }
    // Row 8 has no voice id.
    out.push_back(mode("{1B9AC543-526D-11D4-9AFA-00105A40EA60}", "Grant", LANG_ENGLISH_US));
    return out;
}

void audioStart() {
    if (gState.sink) gState.sink->AudioStart(0);
}
void visual(const TTSMOUTH& m) {
    if (gState.sink) gState.sink->Visual(0, 0, 'a', 0, &m);
}
// Calls the sink directly on the caller's thread; the tests pump events afterwards before checking
// the dialog.
void audioStop() {
    if (gState.sink) gState.sink->AudioStop(0);
}

// Each loader is new but reads the shared state, so switches changed later through state() still
// take effect.
std::unique_ptr<clipora::ModuleLoader> loader() {
    return std::make_unique<Loader>();
}

} // namespace fake
