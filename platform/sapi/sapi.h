// The speech interfaces between the reader and the two outside libraries
// (the engine library and the audio-destination library): GUIDs, result
// codes, the mode and mouth records, and the interfaces as abstract
// classes. Both sides include this file; nothing here does any work.
//
// Objects follow the reference-counting rules of their Windows namesakes:
// QueryInterface and every creating call hand out a counted reference that
// the receiver releases. Slots keep the order of the original interfaces;
// the calls neither side uses are left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sapi {

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using QWORD = std::uint64_t;
using ULONG = std::uint32_t;
using BOOL = int;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
// TextData: the text has letters, but none the voice can read (nor read in
// its own letters); nothing was spoken. The caller tells the user.
inline constexpr HRESULT TTS_E_TEXT_UNREADABLE = static_cast<HRESULT>(0x80040A01u);

inline constexpr bool succeeded(HRESULT hr) {
    return hr >= 0;
}

struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    friend bool operator==(const GUID&, const GUID&) = default;
};

namespace detail {
constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
constexpr bool hex_run(std::string_view s, std::size_t at, std::size_t n, std::uint32_t& out) {
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = hex_digit(s[at + i]);
        if (d < 0) return false;
        out = out << 4 | static_cast<std::uint32_t>(d);
    }
    return true;
}
} // namespace detail

// "{1B9AC531-526D-11D4-9AFA-00105A40EA60}", hex digits of either case;
// none for anything else.
constexpr std::optional<GUID> parse_guid(std::string_view s) {
    if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' ||
        s[19] != '-' || s[24] != '-')
        return std::nullopt;
    GUID g;
    std::uint32_t v = 0;
    if (!detail::hex_run(s, 1, 8, v)) return std::nullopt;
    g.data1 = v;
    if (!detail::hex_run(s, 10, 4, v)) return std::nullopt;
    g.data2 = static_cast<std::uint16_t>(v);
    if (!detail::hex_run(s, 15, 4, v)) return std::nullopt;
    g.data3 = static_cast<std::uint16_t>(v);
    constexpr std::size_t at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!detail::hex_run(s, at[i], 2, v)) return std::nullopt;
        g.data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}
constexpr GUID guid(std::string_view s) {
    return parse_guid(s).value();
}
std::string guid_text(const GUID& g); // upper case, with braces

// Classes asked of the libraries and the interfaces they hand out.
inline constexpr GUID CLSID_EngineEnum = guid("{EB056AD1-3EBA-11D3-97DB-00105A40EA60}");
inline constexpr GUID CLSID_AudioDest = guid("{C7487C97-BA4E-4A0D-9A09-281B992AD464}");
inline constexpr GUID IID_IUnknown = guid("{00000000-0000-0000-C000-000000000046}");
inline constexpr GUID IID_IClassFactory = guid("{00000001-0000-0000-C000-000000000046}");
inline constexpr GUID IID_ITTSEnumA = guid("{05EB6C6D-DBAB-11CD-B3CA-00AA0047BA4F}");
inline constexpr GUID IID_IAudioDest = guid("{2EC34DA0-C743-11CD-80E5-00AA003E4B50}");
inline constexpr GUID IID_ITTSAttributesA = guid("{0FD6E2A1-E77D-11CD-B3CA-00AA0047BA4F}");
// Sink registration, and the notify id of TextData.
inline constexpr GUID IID_ITTSNotifySinkA = guid("{05EB6C6F-DBAB-11CD-B3CA-00AA0047BA4F}");
// The second id the reader's sink answers.
inline constexpr GUID IID_ITTSNotifySink2 = guid("{C0FA8F40-4A46-101B-931A-00AA0047BA4F}");

inline constexpr DWORD CHARSET_TEXT = 0;

// Windows language ids the engine library reports in its modes.
inline constexpr WORD LANG_FRENCH = 0x040C, LANG_ENGLISH_UK = 0x0809, LANG_ENGLISH_US = 0x0409,
                      LANG_GERMAN = 0x0407, LANG_SPANISH = 0x0C0A, LANG_SPANISH_LATAM = 0x080A,
                      LANG_PORTUGUESE_BR = 0x0416, LANG_ITALIAN = 0x0410, LANG_RUSSIAN = 0x0419,
                      LANG_POLISH = 0x0415;

// The Windows code page of texts for a language: 1250 Polish, 1251
// Russian, 1252 every other language the engine has.
int code_page_for_language(WORD language_id);

inline constexpr std::size_t TTSI_NAMELEN = 262;
inline constexpr std::size_t LANG_LEN = 64;

struct LANGUAGEA {
    WORD LanguageID = 0;
    std::array<char, LANG_LEN> szDialect{};
};

// What an engine says of one of its modes. Strings are zero-terminated.
struct TTSMODEINFOA {
    GUID gEngineID;
    std::array<char, TTSI_NAMELEN> szMfgName{};
    std::array<char, TTSI_NAMELEN> szProductName{};
    GUID gModeID;
    std::array<char, TTSI_NAMELEN> szModeName{};
    LANGUAGEA language;
    std::array<char, TTSI_NAMELEN> szSpeaker{};
    std::array<char, TTSI_NAMELEN> szStyle{};
    WORD wGender = 0; // 1 female, 2 male
    WORD wAge = 0;
    DWORD dwFeatures = 0;
    DWORD dwInterfaces = 0;
    DWORD dwEngineFeatures = 0;
};

// Copies `s` into a fixed field, cut to leave the terminating zero.
template <std::size_t N> void set_field(std::array<char, N>& field, std::string_view s) {
    field.fill('\0');
    const std::size_t n = s.size() < N - 1 ? s.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = s[i];
}
template <std::size_t N> std::string_view field_text(const std::array<char, N>& field) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return {field.data(), n};
}

// Mouth shape of a visual notification, in this byte order.
struct TTSMOUTH {
    std::uint8_t bMouthHeight = 0;
    std::uint8_t bMouthWidth = 0;
    std::uint8_t bMouthUpturn = 0;
    std::uint8_t bJawOpen = 0;
    std::uint8_t bTeethUpperVisible = 0;
    std::uint8_t bTeethLowerVisible = 0;
    std::uint8_t bTonguePosn = 0;
    std::uint8_t bLipTension = 0;
};
static_assert(sizeof(TTSMOUTH) == 8);

struct SDATA {
    const void* pData = nullptr;
    DWORD dwSize = 0;
};

// PCM format of an audio destination.
struct WaveFormat {
    std::uint32_t samples_per_sec = 16000;
    std::uint16_t channels = 1;
    std::uint16_t bits_per_sample = 16;
};

class IUnknown {
  public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
  public:
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

  protected:
    ~IClassFactory() = default;
};

class ITTSNotifySinkA : public IUnknown {
  public:
    virtual HRESULT AttribChanged(DWORD attribute) = 0;
    virtual HRESULT AudioStart(QWORD time_stamp) = 0;
    virtual HRESULT AudioStop(QWORD time_stamp) = 0;
    virtual HRESULT Visual(QWORD time_stamp, char ipa_phoneme, char engine_phoneme, DWORD hints,
                           const TTSMOUTH* mouth) = 0;

  protected:
    ~ITTSNotifySinkA() = default;
};

class ITTSCentralA : public IUnknown {
  public:
    virtual HRESULT TextData(DWORD charset, DWORD flags, SDATA text, IUnknown* notify,
                             GUID notify_iid) = 0;
    virtual HRESULT AudioPause() = 0;
    virtual HRESULT AudioResume() = 0;
    virtual HRESULT AudioReset() = 0;
    virtual HRESULT Register(IUnknown* sink, GUID sink_iid, DWORD* key) = 0;
    virtual HRESULT UnRegister(DWORD key) = 0;

  protected:
    ~ITTSCentralA() = default;
};

class ITTSEnumA : public IUnknown {
  public:
    virtual HRESULT Next(ULONG count, TTSMODEINFOA* modes, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Select(GUID mode, ITTSCentralA** central, IUnknown* audio) = 0;

  protected:
    ~ITTSEnumA() = default;
};

class ITTSAttributesA : public IUnknown {
  public:
    virtual HRESULT PitchGet(WORD* pitch) = 0;
    virtual HRESULT PitchSet(WORD pitch) = 0;
    virtual HRESULT SpeedGet(DWORD* speed) = 0;
    virtual HRESULT SpeedSet(DWORD speed) = 0;
    virtual HRESULT VolumeGet(DWORD* volume) = 0;
    virtual HRESULT VolumeSet(DWORD volume) = 0;

  protected:
    ~ITTSAttributesA() = default;
};

// Where an engine sends its samples.
class IAudioDest : public IUnknown {
  public:
    // Opens the output for this format; fails when it cannot be played.
    virtual HRESULT WaveFormatSet(const WaveFormat& format) = 0;
    // Bytes the destination takes now without waiting.
    virtual HRESULT FreeSpace(DWORD* bytes, BOOL* eof) = 0;
    virtual HRESULT DataSet(const void* data, DWORD bytes) = 0;
    // Discards what has not been played.
    virtual HRESULT Flush() = 0;
    // Returns once everything handed over has been played (or written).
    virtual HRESULT Drain() = 0;

  protected:
    ~IAudioDest() = default;
};

// The two exports of each library.
using DllGetClassObjectFn = HRESULT (*)(const GUID* clsid, const GUID* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowName = "DllCanUnloadNow";

} // namespace platform::sapi
