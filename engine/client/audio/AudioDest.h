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
#include <chrono>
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
// [Output] PlaybackSpeed=1: the WAV file takes the samples as a sound card
// plays them (one second of room ahead), a Flush drops what would not yet
// have been heard and a Drain waits until the last sample is played, so
// the file holds what a listener heard (tests across programs).
bool configured_playback_speed();

// The 44-byte header of a mono or stereo PCM file holding `data_bytes`.
void wave_header(const WaveFormat& f, std::uint32_t data_bytes, unsigned char out[44]);

class AudioDest final : public IAudioDest {
  public:
    // `wave_file` empty: ALSA's "default" device.
    explicit AudioDest(std::filesystem::path wave_file, bool playback_speed = false);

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
    // At playback speed: the bytes of the file played by now.
    std::uint32_t played_bytes() const;

    std::atomic<ULONG> refs_{1};
    std::mutex mu_;
    std::filesystem::path wave_file_;
    WaveFormat format_;
    std::FILE* file_ = nullptr;
    std::uint32_t data_bytes_ = 0;
    bool playback_speed_ = false;
    std::chrono::steady_clock::time_point clock_start_{}; // playing since
    std::uint32_t clock_bytes_ = 0;                       // bytes played before
    _snd_pcm* pcm_ = nullptr;
};

// Room reported while writing a file: the engine sends at most this much.
inline constexpr DWORD kFileRoomBytes = 32768;

} // namespace sonaro::audio
