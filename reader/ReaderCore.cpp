// The reader's logic without widgets. See ReaderCore.h.
#include "ReaderCore.h"

#include <QByteArray>

#include <vector>

#include "VoiceScript.h"
#include "VoiceTable.h"

namespace clipora {

ReaderCore::ReaderCore(CSpeechEngine& engine, ReaderSettings settings, ReaderListener& listener)
    : engine_(engine), settings_(std::move(settings)), listener_(listener) {}

void ReaderCore::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    listener_.stateChanged(s);
}

void ReaderCore::ClipboardChanged(const Text& text, bool own) {
    // Programs clear or fill the clipboard without the user (the cheque
    // program when it saves): only a text is an answer's cause.
    if (own || !text || text->isEmpty()) return;
    if (m_bAutoRead) {
        if (!m_bNoVoice) {
            SpeakText(text);
        } else if (!m_bNoVoiceSaid) {
            // Once per start: every copy in another program would bring it back.
            m_bNoVoiceSaid = true;
            listener_.message(QStringLiteral("There is not any locutor selected"));
        }
    }
}

void ReaderCore::SpeakText(const Text& text) {
    if (!text) {
        m_bForceRead = false;
        return;
    }
    m_strText = *text;
    if (m_strText.isEmpty()) {
        listener_.message(QStringLiteral("Nothing selected in your clipboard"));
    } else if (m_bNoVoice) {
        listener_.message(QStringLiteral("No Engine selected"));
    } else if (engine_.SelectMode(&voiceEntries()[m_nVoiceRow].modeInfo)) {
        const bool isNew = m_bForceRead || m_strText != m_strLastText;
        m_strLastText = m_strText;
        if (isNew) {
            const auto& mode = voiceEntries()[m_nVoiceRow].modeInfo;
            if (VoiceCanRead(m_strText, mode.language.LanguageID))
                speakNow(m_strText);
            else
                noticeUnreadable();
        }
    }
    m_bForceRead = false;
}

void ReaderCore::speakNow(const QString& text) {
    // The text under way ends now; the engine ends it with its AudioStop
    // and takes the next text at once.
    if (owedStops_ > 0) engine_.StopAudio();
    // The text as it stands (UTF-8 here), with its zero: the engine
    // library converts it for the voice's language. A text the engine did
    // not take will never end and is owed no AudioStop.
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    // The engine has the last word on what its voice can read.
    const HRESULT hr =
        engine_.SpeakString(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    if (hr == TTS_E_TEXT_UNREADABLE) noticeUnreadable();
    if (hr != S_OK) return;
    ++owedStops_;
    listener_.notice(QString());
    setState(Speaking);
}

void ReaderCore::noticeUnreadable() {
    listener_.notice(QStringLiteral("%1 cannot read this text: none of its letters "
                                    "is in the voice's alphabet.")
                         .arg(m_strSpeaker));
}

void ReaderCore::SpeakButton(const Text& text) {
    if (m_bNoVoice) {
        listener_.message(QStringLiteral("No engine selected"));
        return;
    }
    ReadForced(text);
}

void ReaderCore::ReadForced(const Text& text) {
    m_bForceRead = true;
    SpeakText(text);
}

void ReaderCore::ReadForcedUnlessSpeaking(const Text& text) {
    m_bForceRead = true;
    if (!speaking()) SpeakText(text);
}

void ReaderCore::Stop() {
    engine_.StopAudio();
}

bool ReaderCore::Pause() {
    if (state_ != Speaking || engine_.PauseAudio() != S_OK) return false;
    setState(Paused);
    return true;
}

bool ReaderCore::Resume() {
    if (state_ != Paused || engine_.ResumeAudio() != S_OK) return false;
    setState(Speaking);
    return true;
}

void ReaderCore::AudioStopped() {
    // The end of a replaced text arrives after its successor began.
    if (owedStops_ > 0) --owedStops_;
    if (owedStops_ == 0) setState(Idle);
}

// Voices, levels and settings.

QString ReaderCore::failureText() const {
    const QString wanted = m_strSpeaker.isEmpty() ? QStringLiteral("?") : m_strSpeaker;
    const QString why = m_lastFailure == NotInstalled
                            ? QStringLiteral("this voice is not installed")
                            : QStringLiteral("the engine could not load this voice");
    return QStringLiteral("Can't select :%1 (%2)").arg(wanted, why);
}

bool ReaderCore::takeAnotherVoice() {
    const QString failure = failureText();
    const int wantedFlag = m_nFlagBitmap;
    // The voices of the same language first, then the others in table order.
    std::vector<int> candidates;
    for (int pass = 0; pass < 2; ++pass)
        for (int id = 1; id <= kMaxVoiceId; ++id)
            if (auto v = findVoiceId(id); v && v->row >= 0 && voiceEntries()[v->row].installed &&
                                          (v->flagBitmap == wantedFlag) == (pass == 0))
                candidates.push_back(id);
    const int storedId = m_nVoiceId;
    for (int id : candidates) {
        if (id == storedId) continue;
        m_nVoiceId = id;
        if (selectVoice(false)) {
            listener_.message(QStringLiteral("%1. Reading with %2.").arg(failure, m_strSpeaker));
            return true;
        }
    }
    m_nVoiceId = storedId;
    m_bNoVoice = true;
    listener_.message(failure + QStringLiteral(", and no other voice can be loaded."));
    return false;
}

bool ReaderCore::SelectVoice() {
    return selectVoice(true);
}

bool ReaderCore::selectVoice(bool chosen) {
    m_bVoiceKept = false;
    m_lastFailure = NoFailure;
    const QString previousSpeaker = m_strSpeaker;
    const int previousFlag = m_nFlagBitmap;
    const int previousRow = m_nVoiceRow;
    const TTSMODEINFOA* previousMode = engine_.m_pCurrentMode;
    if (auto v = findVoiceId(m_nVoiceId)) {
        m_strSpeaker = QString::fromUtf8(v->speaker.data(), static_cast<int>(v->speaker.size()));
        m_nFlagBitmap = v->flagBitmap;
    }
    const QByteArray speaker = m_strSpeaker.toUtf8();
    int found = -1;
    for (int row = 0; row < kVoiceRows && found < 0; ++row)
        if (field_text(voiceEntries()[row].modeInfo.szSpeaker) ==
            std::string_view(speaker.constData(), static_cast<std::size_t>(speaker.size())))
            found = row;
    if (found < 0) {
        // No installed row offers it: the voice in force stays, as it was.
        m_lastFailure = NotInstalled;
        if (chosen) listener_.message(failureText());
        if (previousMode != nullptr) {
            m_strSpeaker = previousSpeaker;
            m_nFlagBitmap = previousFlag;
            m_bVoiceKept = true;
        }
        return false;
    }
    m_nVoiceRow = found;
    if (!engine_.SelectMode(&voiceEntries()[found].modeInfo)) {
        m_lastFailure = Refused;
        if (chosen) listener_.message(failureText());
        // The refused selection released the voice in force; it is taken
        // again with its levels, so the reader does not fall mute.
        if (previousMode != nullptr && engine_.SelectMode(previousMode)) {
            m_strSpeaker = previousSpeaker;
            m_nFlagBitmap = previousFlag;
            m_nVoiceRow = previousRow;
            applyLevels();
            m_bVoiceKept = true;
        }
        return false;
    }
    const Levels l = computeLevels(engine_.m_ranges.pitchCurrent, engine_.m_ranges.speedCurrent);
    m_nPitchHigh = l.pitchHigh;
    m_nPitchBase = l.pitchBase;
    m_nPitchLow = l.pitchLow;
    m_nSpeedFast = l.speedFast;
    m_nSpeedBase = l.speedBase;
    m_nSpeedSlow = l.speedSlow;
    m_nPitch = l.pitchBase;
    m_nSpeed = l.speedBase;
    m_bNoVoice = false;
    applyLevels();
    listener_.voiceShown(m_nFlagBitmap);
    // A voice taken in place of the stored one leaves the stored choice
    // alone: it is tried again at the next start.
    if (chosen) {
        settings_.write(kFlag, "IDflag", m_nFlagBitmap);
        settings_.write(kFlag, "IDSpeaker", m_nVoiceRow);
        settings_.write(kFlag, "IDVoice", m_nVoiceId);
        settings_.write(kFlag, "Enabled", "1");
    }
    listener_.voiceChosen(m_nVoiceId);
    return true;
}

void ReaderCore::applyLevels() {
    engine_.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
}

namespace {

// The stored value of a level: 1, 2, 3 for its three choices.
const char* const kLevelValues[] = {"1", "2", "3"};

} // namespace

void ReaderCore::SetPitch(int level) {
    if (m_bNoVoice || level < 0 || level > 2) return;
    listener_.pitchChecked(level);
    const std::uint32_t values[] = {m_nPitchHigh, m_nPitchBase, m_nPitchLow};
    m_nPitch = values[level];
    applyLevels();
    settings_.write(kOptions, "Pitch", kLevelValues[level]);
}

void ReaderCore::SetSpeed(int level) {
    if (m_bNoVoice || level < 0 || level > 2) return;
    listener_.speedChecked(level);
    const std::uint32_t values[] = {m_nSpeedFast, m_nSpeedBase, m_nSpeedSlow};
    m_nSpeed = values[level];
    applyLevels();
    settings_.write(kOptions, "Speed", kLevelValues[level]);
}

void ReaderCore::ToggleAutomatic() {
    m_bAutoRead = !m_bAutoRead;
    listener_.automaticChanged(m_bAutoRead);
    settings_.write(kOptions, "Automatic", m_bAutoRead ? "1" : "0");
}

void ReaderCore::LoadSettings() {
    if (settings_.read(kOptions, "Automatic") == 1) ToggleAutomatic();

    bool restored = false;
    if (auto flag = settings_.read(kFlag, "IDflag")) {
        const int bitmap = *flag;
        m_nVoiceRow = settings_.read(kFlag, "IDSpeaker").value_or(0);
        m_nVoiceId = settings_.read(kFlag, "IDVoice").value_or(0);
        listener_.voiceChosen(m_nVoiceId);
        // A stored row outside the table names no row: the first is used.
        if (m_nVoiceRow < 0 || m_nVoiceRow >= kVoiceRows) m_nVoiceRow = 0;
        if (settings_.read(kFlag, "Enabled") == 1) {
            listener_.voiceShown(bitmap);
            restored = selectVoice(false) || takeAnotherVoice();
        }
    }
    if (!restored) listener_.voiceShown(kNoVoiceFlag);

    // Stored as 1, 2, 3; anything else leaves the voice's own level.
    const int pitch = settings_.read(kOptions, "Pitch").value_or(0);
    if (pitch >= 1 && pitch <= 3) SetPitch(pitch - 1);
    const int speed = settings_.read(kOptions, "Speed").value_or(0);
    if (speed >= 1 && speed <= 3) SetSpeed(speed - 1);
}

} // namespace clipora
