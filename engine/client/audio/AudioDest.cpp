// ALSA and WAV file output of the audio library. See AudioDest.h.
#include "AudioDest.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace sonaro::audio {

namespace {

// Sends 16-bit samples to a WAV file or to ALSA, whichever WaveFormatSet has opened: after it
// succeeds, one of file_ and pcm_ is set and the other is null. DataSet adds samples, FreeSpace
// tells the sender how much more to bring, Drain waits for the playing to end and Flush cuts it
// short. For a file, data_bytes_ counts the samples it holds; it feeds the header and, at playback
// speed, bounds a simulated play position kept in clock_start_ and clock_bytes_. These five calls
// hold mu_, while the private helpers take no lock themselves.
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// In microseconds, as snd_pcm_set_params takes it: 0.2 seconds of buffered sound.
constexpr unsigned kAlsaLatencyUs = 200000;

// Guards the set below, which all objects share and their own mu_ cannot protect. WaveFormatSet
// takes it while already holding mu_, so never lock them the other way round.
std::mutex gFilesMu;
std::set<std::string> gFilesStarted; // WAV files this process has begun

// The file's data size when it holds a 44-byte header of format `f`, as
// this library writes it; nullopt for any other content.
std::optional<std::uint32_t> appendable(std::FILE* file, const WaveFormat& f) {
    unsigned char have[44];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(have, 1, 44, file) != 44)
        return std::nullopt;
    // This seek also leaves the position where DataSet goes on writing; a stream opened for update
    // needs one between a read and a write.
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long end = std::ftell(file);
    if (end < 44) return std::nullopt;
    // Taken from the file's length, not from the header, whose size field may lag behind: a file
    // of 60 bytes holds 16 bytes of samples.
    const auto data = static_cast<std::uint32_t>(end - 44);
    unsigned char want[44];
    wave_header(f, 0, want);
    // Everything but the two size fields must match.
    if (std::memcmp(have, want, 4) != 0 || std::memcmp(have + 8, want + 8, 32) != 0)
        return std::nullopt;
    return data;
}

} // namespace

std::filesystem::path configured_wave_file() {
    const auto dir = platform::settings::engine_config_dir();
    if (dir.empty()) return {};
    const std::string v =
        platform::settings::get_profile_string(dir / "Audrel.ini", "Output", "WaveFile", "");
    return std::filesystem::path(v);
}

// Only the exact value "1" turns it on; a missing folder or setting leaves it off.
bool configured_playback_speed() {
    const auto dir = platform::settings::engine_config_dir();
    if (dir.empty()) return false;
    return platform::settings::get_profile_string(dir / "Audrel.ini", "Output", "PlaybackSpeed",
                                                  "") == "1";
}

void wave_header(const WaveFormat& f, std::uint32_t data_bytes, unsigned char out[44]) {
    const std::uint16_t align = static_cast<std::uint16_t>(f.channels * f.bits_per_sample / 8);
    std::memcpy(out, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36: 8 bytes
    // of samples give 44 here.
    put32(out + 4, 36 + data_bytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1); // PCM
    put16(out + 22, f.channels);
    put32(out + 24, f.samples_per_sec);
    put32(out + 28, f.samples_per_sec * align);
    put16(out + 32, align);
    put16(out + 34, f.bits_per_sample);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, data_bytes);
}

AudioDest::AudioDest(std::filesystem::path wave_file, bool playback_speed)
    : wave_file_(std::move(wave_file)), playback_speed_(playback_speed) {}

// Adds the time since clock_start_ to clock_bytes_, cut down to whole frames so that a Flush never
// splits a sample. At 8000 Hz mono, 0.0501 seconds make 801.6 bytes, hence 800. The result never
// exceeds data_bytes_, so callers may subtract it from that without wrapping, and equality means
// that nothing is left to play.
std::uint32_t AudioDest::played_bytes() const {
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start_).count();
    const DWORD frame = format_.channels * 2u;
    const double bytes = s * format_.samples_per_sec * frame;
    const auto ahead = static_cast<std::uint64_t>(bytes) / frame * frame;
    const std::uint64_t played = clock_bytes_ + ahead;
    return played < data_bytes_ ? static_cast<std::uint32_t>(played) : data_bytes_;
}

AudioDest::~AudioDest() {
    close();
}

HRESULT AudioDest::QueryInterface(const GUID& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IAudioDest) {
        *out = static_cast<IAudioDest*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG AudioDest::AddRef() {
    return ++refs_;
}

ULONG AudioDest::Release() {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

// Safe to repeat, as each output is set to null once closed. The header is patched while file_ is
// still open, and the ALSA drain blocks until the buffered sound has played.
void AudioDest::close() {
    if (file_ != nullptr) {
        patch_header();
        std::fclose(file_);
        file_ = nullptr;
    }
    if (pcm_ != nullptr) {
        snd_pcm_drain(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
}

// Rewrites the whole header from format_ and data_bytes_, then returns to the old position so that
// the next DataSet still appends.
bool AudioDest::patch_header() {
    unsigned char h[44];
    wave_header(format_, data_bytes_, h);
    long end = std::ftell(file_);
    // A new file is at position 0; samples must start after the header, at 44.
    if (end < 44) end = 44;
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    const bool ok = std::fwrite(h, 1, sizeof h, file_) == sizeof h;
    std::fseek(file_, end, SEEK_SET);
    return ok && std::fflush(file_) == 0;
}

HRESULT AudioDest::WaveFormatSet(const WaveFormat& format) {
    std::lock_guard lk(mu_);
    if (format.bits_per_sample != 16 || format.channels < 1 || format.channels > 2 ||
        format.samples_per_sec == 0)
        return E_INVALIDARG;
    // Must come before format_ and data_bytes_ change, because closing writes the old file's
    // header from them.
    close();
    format_ = format;
    data_bytes_ = 0;
    if (!wave_file_.empty()) {
        // The first object of a run starts the file; later ones (another
        // voice, a restarted engine) go on after what is there, so nothing
        // spoken in this run is lost.
        bool first = false;
        {
            std::lock_guard fl(gFilesMu);
            // The insertion succeeds only for the first object to name this path, which then
            // truncates whatever an earlier run left there.
            first = gFilesStarted.insert(wave_file_.string()).second;
        }
        if (!first) {
            file_ = std::fopen(wave_file_.c_str(), "r+b");
            if (file_ != nullptr) {
                if (auto data = appendable(file_, format)) {
                    data_bytes_ = *data;
                    return S_OK;
                }
                std::fclose(file_);
                file_ = nullptr;
            }
        }
        // Reached by the first object, and by later ones whose format differs from the file's or
        // which could not open it.
        file_ = std::fopen(wave_file_.c_str(), "wb");
        if (file_ == nullptr) return E_FAIL;
        if (!patch_header()) {
            std::fclose(file_);
            file_ = nullptr;
            return E_FAIL;
        }
        return S_OK;
    }
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        pcm_ = nullptr;
        return E_FAIL;
    }
    // The 1 lets ALSA resample when the device does not support the rate.
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           format.channels, format.samples_per_sec, 1, kAlsaLatencyUs) < 0) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT AudioDest::FreeSpace(DWORD* bytes, BOOL* eof) {
    std::lock_guard lk(mu_);
    if (bytes == nullptr) return E_POINTER;
    if (eof != nullptr) *eof = 0;
    *bytes = 0;
    if (file_ != nullptr) {
        *bytes = kFileRoomBytes;
        if (playback_speed_) {
            // One second of samples ahead of the playing, as a card buffers.
            const std::uint32_t ahead = data_bytes_ - played_bytes();
            // 8000 Hz mono gives 16000 bytes; with 4000 of them still unplayed, 12000 are free.
            const std::uint32_t buffer = format_.samples_per_sec * format_.channels * 2u;
            *bytes = ahead < buffer ? std::min<DWORD>(buffer - ahead, kFileRoomBytes) : 0;
        }
        return S_OK;
    }
    if (pcm_ == nullptr) return E_FAIL;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    if (avail < 0) {
        // An underrun or a suspend shows up as a negative count; recovery prepares the device
        // again, after which the count is asked for once more.
        if (snd_pcm_recover(pcm_, static_cast<int>(avail), 1) < 0) return E_FAIL;
        avail = snd_pcm_avail_update(pcm_);
        if (avail < 0) return E_FAIL;
    }
    // ALSA counts frames, callers count bytes: 3200 free stereo frames are 12800 bytes. The
    // product is made in 64 bits before it is capped.
    const std::uint64_t b = static_cast<std::uint64_t>(avail) * format_.channels * 2;
    *bytes = b > 0xFFFFFFu ? 0xFFFFFFu : static_cast<DWORD>(b);
    return S_OK;
}

HRESULT AudioDest::DataSet(const void* data, DWORD bytes) {
    std::lock_guard lk(mu_);
    if (data == nullptr && bytes != 0) return E_POINTER;
    const DWORD frame = format_.channels * 2u;
    // Only whole frames are taken, so in stereo 6 bytes are refused although they are three full
    // samples.
    if (bytes % frame != 0) return E_INVALIDARG;
    if (file_ != nullptr) {
        if (playback_speed_ && played_bytes() >= data_bytes_) {
            // Nothing left to play: the playing starts again with these.
            clock_start_ = std::chrono::steady_clock::now();
            clock_bytes_ = data_bytes_;
        }
        if (std::fwrite(data, 1, bytes, file_) != bytes) return E_FAIL;
        data_bytes_ += bytes;
        return S_OK;
    }
    if (pcm_ == nullptr) return E_FAIL;
    const auto* p = static_cast<const unsigned char*>(data);
    snd_pcm_uframes_t left = bytes / frame;
    // ALSA may take fewer frames than offered, so the rest is offered again; after a recovered
    // error the same frames are retried.
    while (left > 0) {
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
        if (n < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return E_FAIL;
            continue;
        }
        left -= static_cast<snd_pcm_uframes_t>(n);
        p += static_cast<std::size_t>(n) * frame;
    }
    return S_OK;
}

HRESULT AudioDest::Flush() {
    std::lock_guard lk(mu_);
    if (file_ != nullptr && playback_speed_) {
        // What was not played yet is never heard: it leaves the file.
        const std::uint32_t played = played_bytes();
        if (played < data_bytes_) {
            // Samples still in the stdio buffer must reach the file before the cut, or a later
            // flush would write them behind it.
            std::fflush(file_);
            if (::ftruncate(::fileno(file_), 44 + static_cast<off_t>(played)) != 0) return E_FAIL;
            // The old position lies beyond the cut; writing there would leave a gap of zeros. With
            // 4000 bytes played the file now ends at 4044.
            std::fseek(file_, 0, SEEK_END);
            data_bytes_ = played;
            patch_header();
        }
        // Counts everything kept as played, which ends a waiting Drain and makes the next DataSet
        // restart the clock.
        clock_bytes_ = data_bytes_;
    }
    if (pcm_ != nullptr) {
        // Dropping discards the queued sound and stops the device; it must be prepared before it
        // takes samples again.
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
    return S_OK;
}

HRESULT AudioDest::Drain() {
    std::unique_lock lk(mu_);
    if (file_ != nullptr) {
        // Until the last sample is played; a Flush meanwhile ends the wait.
        while (playback_speed_ && played_bytes() < data_bytes_) {
            // The lock is given up while sleeping so that Flush and DataSet can get in; samples
            // added meanwhile are waited for too.
            lk.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lk.lock();
            // WaveFormatSet may have closed the file while the lock was free.
            if (file_ == nullptr) return E_FAIL;
        }
        return patch_header() ? S_OK : E_FAIL;
    }
    if (pcm_ == nullptr) return E_FAIL;
    snd_pcm_drain(pcm_);
    // A drained device is stopped, so it is made ready for the next DataSet.
    snd_pcm_prepare(pcm_);
    return S_OK;
}

} // namespace sonaro::audio
