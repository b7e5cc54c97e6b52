// The audio-destination object of the audio library (Audrel.so): takes the
// engine's 16-bit PCM and plays it through ALSA, or, when the setting
// [Output] WaveFile of Audrel.ini in the engine's configuration folder
// names a file, writes it there as a WAV file instead.
//
// Callers: the engine library, on its channel reader thread, through IAudioDest.
// Invariants: no output is open before WaveFormatSet succeeds; the WAV
// header's sizes are brought up to date at every Drain and at the end, so
// a written file is always readable up to the last drained text.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/sapi/sapi.h"

struct _snd_pcm;

namespace sonaro::audio {

using namespace platform::sapi;

// The WAV file the setting names, or empty for the sound card.
std::filesystem::path configured_wave_file();

// The 44-byte header of a mono or stereo PCM file holding `data_bytes`.
void wave_header(const WaveFormat& f, std::uint32_t data_bytes, unsigned char out[44]);

class AudioDest final : public IAudioDest {
  public:
    // `wave_file` empty: ALSA's "default" device.
    explicit AudioDest(std::filesystem::path wave_file);

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT WaveFormatSet(const WaveFormat& format) override;
    HRESULT FreeSpace(DWORD* bytes, BOOL* eof) override;
    HRESULT DataSet(const void* data, DWORD bytes) override;
    HRESULT Flush() override;
    HRESULT Drain() override;

    // Bytes of samples written to the file so far (tests).
    std::uint32_t written() const { return data_bytes_; }

  private:
    ~AudioDest();
    void close();
    bool patch_header();

    std::atomic<ULONG> refs_{1};
    std::mutex mu_;
    std::filesystem::path wave_file_;
    WaveFormat format_;
    std::FILE* file_ = nullptr;
    std::uint32_t data_bytes_ = 0;
    _snd_pcm* pcm_ = nullptr;
};

// Room reported while writing a file: the engine sends at most this much.
inline constexpr DWORD kFileRoomBytes = 32768;

} // namespace sonaro::audio
