// The two exports of the engine library Sonaro.so: the class factory of
// the mode enumerator and the unload check. Loaded by the reader with
// dlopen from its own folder; the engine program is looked for beside it.
#include <atomic>
#include <new>

#include "TtsEngine.h"

using namespace platform::sapi;

namespace {

std::atomic<int> gLocks{0};

class EngineFactory final : public IClassFactory {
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
        ITTSEnumA* e = sonaro::tts::create_enum();
        if (e == nullptr) return E_OUTOFMEMORY;
        const HRESULT hr = e->QueryInterface(iid, out);
        e->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        gLocks += lock ? 1 : -1;
        return S_OK;
    }
};

EngineFactory gFactory;

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(const GUID* clsid, const GUID* iid, void** out) {
    if (out == nullptr || clsid == nullptr || iid == nullptr) return E_POINTER;
    *out = nullptr;
    if (*clsid != CLSID_EngineEnum) return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(*iid, out);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return gLocks.load() == 0 && sonaro::tts::live_objects() == 0 ? S_OK : S_FALSE;
}
