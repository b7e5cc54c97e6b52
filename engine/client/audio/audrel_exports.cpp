// The two exports of the audio library Audrel.so: the class factory of
// the audio-destination object and the unload check. Loaded by the reader
// with dlopen from its own folder.
#include <atomic>

#include "AudioDest.h"

using namespace platform::sapi;

namespace {

// Hands out the one static factory, which creates audio destinations, and tells the loader whether
// the library is still in use. A caller gets the factory from DllGetClassObject, calls
// CreateInstance and releases it. References to the factory and LockServer calls share the counter
// gLocks, and DllCanUnloadNow answers S_OK only when it is zero.
std::atomic<int> gLocks{0};

class AudioFactory final : public IClassFactory {
  public:
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static and never deleted, so the returned 2 and 1 are fixed values, not real
    // counts.
    ULONG AddRef() override {
        ++gLocks;
        return 2;
    }
    ULONG Release() override {
        --gLocks;
        return 1;
    }
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* dest = new (std::nothrow) sonaro::audio::AudioDest(
            sonaro::audio::configured_wave_file(), sonaro::audio::configured_playback_speed());
        if (dest == nullptr) return E_OUTOFMEMORY;
        const HRESULT hr = dest->QueryInterface(iid, out);
        // The object starts with one reference and QueryInterface adds the caller's; giving up the
        // first leaves the caller as sole owner. If the interface was refused, this deletes the
        // object.
        dest->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        gLocks += lock ? 1 : -1;
        return S_OK;
    }
};

AudioFactory gFactory;

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(const GUID* clsid, const GUID* iid, void** out) {
    if (out == nullptr || clsid == nullptr || iid == nullptr) return E_POINTER;
    *out = nullptr;
    if (*clsid != CLSID_AudioDest) return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(*iid, out);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return gLocks.load() == 0 ? S_OK : S_FALSE;
}
