// The reader's logic without widgets (ReaderCore): the speech state, what
// a clipboard text does, the voice in force with its pitch and speed
// levels, and their settings. The dialog owns the engine wrapper and the
// widgets; it hands the core the clipboard's text, forwards the engine's
// WM_AUDIO_STOP to AudioStopped, and shows what the listener reports.
//
// Speech state:
//
//            Speak (a new or forced text, engine takes it)
//   Idle ------------------------------------------------> Speaking
//    ^  ^                                                  |     ^
//    |  |              AudioStopped                        |     |
//    |  +--------------------------------------------------+     |
//    |                                              Pause  |     | Resume
//    |               AudioStopped                          v     |
//    +----------------------------------------------------- Paused
//
//   Stop asks the engine to end the text; the state changes only when its
//   AudioStopped arrives (the engine sends one per text it took, so the
//   core counts the texts still owed one). A new text that arrives while
//   Speaking or Paused replaces the one under way: it is purged, then the
//   new one is spoken, so the user always hears the text of the field
//   now in use. Only the tray's Read waits for the end instead.
//
// Clipboard texts: a text copied while automatic reading is on is spoken;
// the same text as the last one is not spoken again unless the reading is
// forced (Speak button, menu, tray). A clipboard change without text, with
// an empty one or with the reader's own is never answered by a message.
// A text the voice cannot read at all (VoiceScript.h) is not handed over:
// a notice says so, in the window and the tray, without a box.
//
// Voices: SelectVoice takes the voice m_nVoiceId names. When the engine
// refuses it, the voice in force before is selected again with its levels
// (m_bVoiceKept), so the reader never falls mute. At start-up a stored
// voice that cannot be had is reported once and another installed voice
// speaks in its place (the stored choice stays for the next start).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "ReaderSettings.h"
#include "SpeechEngine.h"

namespace clipora {

// What the core reports to its owner. All calls on the owner's thread.
class ReaderListener {
  public:
    virtual ~ReaderListener() = default;
    virtual void message(const QString& text) = 0;
    // Shown without a box (window and tray); replaced by the next one,
    // cleared (empty) when a text is spoken.
    virtual void notice(const QString& text) = 0;
    virtual void stateChanged(int state) = 0;    // a ReaderCore::State
    virtual void voiceShown(int flagBitmap) = 0; // the voice button's picture
    virtual void voiceChosen(int voiceId) = 0;   // the voice menu's mark
    virtual void pitchChecked(int level) = 0;    // 0 high, 1 medium, 2 low
    virtual void speedChecked(int level) = 0;    // 0 fast, 1 medium, 2 slow
    virtual void automaticChanged(bool on) = 0;
};

class ReaderCore {
  public:
    enum State { Idle, Speaking, Paused };
    // The clipboard's text; none when the clipboard holds no text.
    using Text = std::optional<QString>;

    ReaderCore(CSpeechEngine& engine, ReaderSettings settings, ReaderListener& listener);

    State state() const { return state_; }
    bool speaking() const { return state_ != Idle; } // a text is under way
    ReaderSettings& settings() { return settings_; }

    // The clipboard changed; `own`: the reader itself put it there.
    void ClipboardChanged(const Text& text, bool own = false);
    // Speaks the text unless it is the last one again (and not forced).
    void SpeakText(const Text& text);
    // Forced readings: the Speak button, and the menu's or tray's read.
    void SpeakButton(const Text& text);
    void ReadForced(const Text& text);
    void ReadForcedUnlessSpeaking(const Text& text);
    void Stop();
    bool Pause();
    bool Resume();
    // The engine ended the text (its WM_AUDIO_STOP).
    void AudioStopped();

    bool SelectVoice();
    void SetPitch(int level);
    void SetSpeed(int level);
    void ToggleAutomatic();
    // Automatic reading, the stored voice, pitch and speed.
    void LoadSettings();

    QString m_strText;
    QString m_strLastText;
    QString m_strSpeaker;
    int m_nVoiceRow = 0;
    int m_nVoiceId = 0;
    int m_nFlagBitmap = 0;
    bool m_bNoVoice = true;
    bool m_bNoVoiceSaid = false; // the clipboard's "no voice" was said this run
    bool m_bAutoRead = false;
    bool m_bForceRead = false;
    bool m_bVoiceKept = false; // the last SelectVoice kept the voice before
    std::uint32_t m_nPitchBase = 0, m_nPitchHigh = 0, m_nPitchLow = 0;
    std::uint32_t m_nSpeedBase = 0, m_nSpeedFast = 0, m_nSpeedSlow = 0;
    std::uint32_t m_nPitch = 0, m_nSpeed = 0;

  private:
    enum Failure { NoFailure, NotInstalled, Refused };
    // `chosen`: the user's choice, stored and reported when refused; else
    // a voice taken at start-up, neither stored nor reported here.
    bool selectVoice(bool chosen);
    // The stored voice failed at start-up: one message naming it and why,
    // and the first voice that loads (its own language first) speaks.
    bool takeAnotherVoice();
    // "Can't select :" with the speaker and why the last selection failed.
    QString failureText() const;
    void setState(State s);
    // Hands the text to the engine, purging the one under way first.
    void speakNow(const QString& text);
    void noticeUnreadable();
    void applyLevels();

    CSpeechEngine& engine_;
    ReaderSettings settings_;
    ReaderListener& listener_;
    State state_ = Idle;
    int owedStops_ = 0; // texts the engine took and has not yet ended
    Failure m_lastFailure = NoFailure;
};

} // namespace clipora
