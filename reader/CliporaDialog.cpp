// The reader's main dialog. See CliporaDialog.h.
#include "CliporaDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include "AboutBox.h"
#include "Pictures.h"
#include "ReaderMessages.h"
#include "VoiceTable.h"

namespace clipora {

CCliporaDlg::CCliporaDlg(Setup setup, QWidget* parent)
    : QDialog(parent), m_engine(std::move(setup.loader)), settings_(std::move(setup.settings)),
      messageBox_(std::move(setup.messageBox)), showAbout_(std::move(setup.showAbout)) {
    ui.setupUi(this);
    setWindowIcon(QIcon(picture(234)));
    m_trayTimer.setInterval(kTrayTimerMs);
    connect(&m_trayTimer, &QTimer::timeout, this, &CCliporaDlg::OnTrayTimer);
    OnInitDialog();
}

CCliporaDlg::~CCliporaDlg() {
    // The libraries go with the wrapper's loader: nothing of theirs may be
    // left alive (a dialog that never closed, or closed without a voice).
    m_engine.ReleaseMode();
    m_engine.UnloadEngine();
}

void CCliporaDlg::message(const char* text) {
    message(QString::fromLatin1(text));
}

void CCliporaDlg::message(const QString& text) {
    if (messageBox_)
        messageBox_(text);
    else
        QMessageBox::information(this, QCoreApplication::applicationName(), text);
}

void CCliporaDlg::OnInitDialog() {
    m_bSpeaking = false;
    m_bTrayDoubleClick = false;
    m_nTrayTicks = 0;
    // White background for the dialog and its controls.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kFullHeight);

    m_menuButton().setToolTip(QStringLiteral("Click the left button to display the menu"));
    m_voiceButton().setToolTip(QStringLiteral("Click the left button to choose language"));

    MenuButton& menu = m_menuButton();
    menu.m_bPitchMedium = true;
    menu.m_bSpeedMedium = true;
    menu.m_bPitchHigh = menu.m_bPitchLow = menu.m_bSpeedFast = menu.m_bSpeedSlow = false;
    menu.m_bMouth = false;
    m_bMouthHidden = false;
    m_bInTray = false;

    // Join the viewer chain. Joining notifies once, and that notification
    // is skipped so the text already on the clipboard is not spoken.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &CCliporaDlg::OnDrawClipboard);
    OnDrawClipboard();

    setTopMost(true);
    m_bTopMost = true;
    menu.m_bOnTop = true;

    m_bAutoRead = false;
    menu.m_bAutomatic = false;
    m_bNoVoice = true;

    menu.setPixmap(picture(238));
    m_nVoiceRow = 0;
    menu.m_hWndNotify = this;
    m_voiceButton().m_hWndNotify = this;

    ui.speakButton->setIcon(QIcon(buttonPicture(QStringLiteral("PLAYU"))));
    ui.speakButton->setIconSize(QSize(25, 24));
    ui.stopButton->setIcon(QIcon(buttonPicture(QStringLiteral("STOPU"))));
    ui.stopButton->setIconSize(QSize(25, 24));
    ui.speakButton->setEnabled(true);
    ui.stopButton->setEnabled(true);
    connect(ui.speakButton, &QPushButton::clicked, this, &CCliporaDlg::OnSpeakButton);
    connect(ui.stopButton, &QPushButton::clicked, this, &CCliporaDlg::StopSpeaking);

    m_engine.m_hWndDialog = this;
    m_engine.LoadEngine(); // without an engine no voice can be selected later

    setBusy(false);
    m_bSpeaking = false;

    for (int row = 0; row < kVoiceRows; ++row)
        m_voiceButton().m_bAvailable[row] = voiceEntries()[row].installed != 0;

    LoadSettings();
    m_bCloseAfterStop = false;
}

void CCliporaDlg::setBusy(bool busy) {
    m_menuButton().m_bBusy = busy;
    m_voiceButton().m_bBusy = busy;
}

void CCliporaDlg::setSpeakPressed(bool pressed) {
    // Pressed, the button shows its down picture, as a bitmap button does.
    ui.speakButton->setDown(pressed);
    ui.speakButton->setIcon(
        QIcon(buttonPicture(pressed ? QStringLiteral("PLAYD") : QStringLiteral("PLAYU"))));
}

void CCliporaDlg::showFlag(int bitmap) {
    m_nShownFlag = bitmap;
    m_voiceButton().setPixmap(picture(bitmap));
}

void CCliporaDlg::setTopMost(bool on) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show(); // changing the flags hides the window
}

bool CCliporaDlg::event(QEvent* e) {
    if (e->type() != ReaderEvent::eventType()) return QDialog::event(e);
    switch (static_cast<ReaderEvent*>(e)->message()) {
    case WM_AUDIO_START:
        update();
        break;
    case WM_AUDIO_STOP:
        OnAudioStop();
        break;
    case WM_ATTRIB_CHANGED:
        break;
    case WM_MOUTH_CHANGED:
        m_mouthView().m_mouth = CTtsNotifySink::instance().mouth();
        redrawMouth();
        break;
    case WM_RESELECT_VOICE:
        if (m_voiceButton().m_nVoice > 0) {
            const int previous = m_nVoiceId;
            m_nVoiceId = m_voiceButton().m_nVoice;
            if (!SelectVoice() && m_bVoiceKept) {
                // The voice in force goes on: the menu shows it again.
                m_nVoiceId = previous;
                m_voiceButton().m_nVoice = previous;
            }
        }
        break;
    case WM_MENU_CODE:
        OnMenuCode(m_menuButton().m_nMenuCode);
        break;
    case WM_SECOND_INSTANCE:
        OnSecondInstance();
        break;
    case WM_STOP_SPEAKING:
        StopSpeaking();
        break;
    case WM_TRAY_CLICK:
        if (m_bSpeaking) {
            StopSpeaking();
        } else {
            m_bForceRead = true;
            SpeakClipboard();
        }
        break;
    case WM_TRAY_RESTORE:
        restoreFromTray();
        break;
    default:
        break;
    }
    return true;
}

void CCliporaDlg::redrawMouth() {
    m_mouthView().repaint();
}

void CCliporaDlg::OnDrawClipboard() {
    if (m_bSkipFirstDraw) {
        m_bSkipFirstDraw = false;
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr && data->hasText() && m_bAutoRead && !m_bSpeaking) {
        if (m_bNoVoice)
            message("There is not any locutor selected");
        else
            SpeakClipboard();
    }
    // Qt delivers the change to every viewer itself: nothing to pass on.
}

void CCliporaDlg::SpeakClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        m_bForceRead = false;
        return;
    }
    m_strText = QGuiApplication::clipboard()->text();
    if (m_strText.isEmpty()) {
        message("Nothing selected in your clipboard");
    } else if (m_bSpeaking) {
        // ignored while speaking, and not remembered
    } else if (m_bNoVoice) {
        message("No Engine selected");
    } else if (m_engine.SelectMode(&voiceEntries()[m_nVoiceRow].modeInfo)) {
        const bool isNew = m_bForceRead || m_strText != m_strLastText;
        m_strLastText = m_strText;
        if (isNew) {
            m_bSpeaking = true;
            setBusy(true);
            // The clipboard's text as it stands (UTF-8 here), with its zero:
            // the engine library converts it for the voice's language.
            QByteArray bytes = m_strText.toUtf8();
            bytes.append('\0');
            if (m_engine.SpeakString(bytes.constData(), static_cast<std::uint32_t>(bytes.size()))) {
                setSpeakPressed(true);
            } else {
                // A text the engine did not take will never end: back to idle.
                m_bSpeaking = false;
                setBusy(false);
            }
        }
    }
    m_bForceRead = false;
}

void CCliporaDlg::OnSpeakButton() {
    if (m_bNoVoice) {
        message("No engine selected");
        return;
    }
    m_bForceRead = true;
    SpeakClipboard();
}

void CCliporaDlg::StopSpeaking() {
    m_engine.StopAudio();
}

void CCliporaDlg::OnAudioStop() {
    m_mouthView().m_mouth = kRestShape;
    redrawMouth();
    m_bSpeaking = false;
    setBusy(false);
    setSpeakPressed(false);
    if (m_bCloseAfterStop) {
        m_bCloseAfterStop = false;
        OnCancel();
    }
}

void CCliporaDlg::OnMenuCode(int code) {
    switch (code) {
    case ' ':
        m_bForceRead = true;
        SpeakClipboard();
        break;
    case '!':
        StopSpeaking();
        break;
    case '#':
        SetPitchHigh();
        break;
    case '$':
        SetPitchMedium();
        break;
    case '%':
        SetPitchLow();
        break;
    case '&':
        SetSpeedFast();
        break;
    case '\'':
        SetSpeedMedium();
        break;
    case '(':
        SetSpeedSlow();
        break;
    case ')':
        ToggleOnTopMost();
        break;
    case '*':
        ToggleAutomatic();
        break;
    case '+':
        CreateTrayIcon();
        break;
    case ',':
        if (showAbout_) {
            showAbout_();
        } else {
            CAboutDlg about(this);
            about.exec();
        }
        break;
    case '-':
        ToggleMouth();
        break;
    default:
        break;
    }
}

void CCliporaDlg::OnSecondInstance() {
    if (m_bInTray) {
        restoreFromTray();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void CCliporaDlg::restoreFromTray() {
    show();
    m_trayIcon.RemoveIcon();
    m_bInTray = false;
}

// Voices, levels and settings.

bool CCliporaDlg::SelectVoice() {
    m_bVoiceKept = false;
    const QString previousSpeaker = m_strSpeaker;
    const int previousFlag = m_nFlagBitmap;
    const int previousRow = m_nVoiceRow;
    const TTSMODEINFOA* previousMode = m_engine.m_pCurrentMode;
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
        if (previousMode != nullptr) {
            m_strSpeaker = previousSpeaker;
            m_nFlagBitmap = previousFlag;
            m_bVoiceKept = true;
        }
        return false;
    }
    m_nVoiceRow = found;
    if (!m_engine.SelectMode(&voiceEntries()[found].modeInfo)) {
        message(QStringLiteral("Can't select :") + m_strSpeaker);
        // The refused selection released the voice in force; it is taken
        // again with its levels, so the reader does not fall mute.
        if (previousMode != nullptr && m_engine.SelectMode(previousMode)) {
            m_strSpeaker = previousSpeaker;
            m_nFlagBitmap = previousFlag;
            m_nVoiceRow = previousRow;
            m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
            m_bVoiceKept = true;
        }
        return false;
    }
    const Levels l = computeLevels(m_engine.m_ranges.pitchCurrent, m_engine.m_ranges.speedCurrent);
    m_nPitchHigh = l.pitchHigh;
    m_nPitchBase = l.pitchBase;
    m_nPitchLow = l.pitchLow;
    m_nSpeedFast = l.speedFast;
    m_nSpeedBase = l.speedBase;
    m_nSpeedSlow = l.speedSlow;
    m_nPitch = l.pitchBase;
    m_nSpeed = l.speedBase;
    m_bNoVoice = false;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    showFlag(m_nFlagBitmap);
    settings_.write(kFlag, "IDflag", m_nFlagBitmap);
    settings_.write(kFlag, "IDSpeaker", m_nVoiceRow);
    settings_.write(kFlag, "IDVoice", m_nVoiceId);
    settings_.write(kFlag, "Enabled", "1");
    m_voiceButton().m_nVoice = m_nVoiceId;
    return true;
}

namespace {

void checkOne(bool& a, bool& b, bool& c, int which) {
    a = which == 0;
    b = which == 1;
    c = which == 2;
}

} // namespace

void CCliporaDlg::SetPitchHigh() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bPitchHigh, m.m_bPitchMedium, m.m_bPitchLow, 0);
    m_nPitch = m_nPitchHigh;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Pitch", "1");
}

void CCliporaDlg::SetPitchMedium() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bPitchHigh, m.m_bPitchMedium, m.m_bPitchLow, 1);
    m_nPitch = m_nPitchBase;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Pitch", "2");
}

void CCliporaDlg::SetPitchLow() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bPitchHigh, m.m_bPitchMedium, m.m_bPitchLow, 2);
    m_nPitch = m_nPitchLow;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Pitch", "3");
}

void CCliporaDlg::SetSpeedFast() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bSpeedFast, m.m_bSpeedMedium, m.m_bSpeedSlow, 0);
    m_nSpeed = m_nSpeedFast;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Speed", "1");
}

void CCliporaDlg::SetSpeedMedium() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bSpeedFast, m.m_bSpeedMedium, m.m_bSpeedSlow, 1);
    m_nSpeed = m_nSpeedBase;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Speed", "2");
}

void CCliporaDlg::SetSpeedSlow() {
    if (m_bNoVoice) return;
    MenuButton& m = m_menuButton();
    checkOne(m.m_bSpeedFast, m.m_bSpeedMedium, m.m_bSpeedSlow, 2);
    m_nSpeed = m_nSpeedSlow;
    m_engine.SetPitchSpeed(static_cast<std::uint16_t>(m_nPitch), m_nSpeed);
    settings_.write(kOptions, "Speed", "3");
}

void CCliporaDlg::ToggleOnTopMost() {
    m_bTopMost = !m_bTopMost;
    m_menuButton().m_bOnTop = m_bTopMost;
    setTopMost(m_bTopMost);
    settings_.write(kOptions, "OnTopMost", m_bTopMost ? "1" : "0");
}

void CCliporaDlg::ToggleAutomatic() {
    m_bAutoRead = !m_bAutoRead;
    m_menuButton().m_bAutomatic = m_bAutoRead;
    settings_.write(kOptions, "Automatic", m_bAutoRead ? "1" : "0");
}

void CCliporaDlg::ToggleMouth() {
    if (m_bMouthHidden) {
        m_bMouthHidden = false;
        m_menuButton().m_bMouth = false;
        setFixedSize(kClientWidth, kFullHeight);
        settings_.write(kOptions, "Mouth", "0");
    } else {
        m_bMouthHidden = true;
        m_menuButton().m_bMouth = true;
        setFixedSize(kClientWidth, kCompactHeight);
        settings_.write(kOptions, "Mouth", "1");
    }
}

void CCliporaDlg::LoadSettings() {
    if (auto top = settings_.read(kOptions, "OnTopMost")) {
        m_bTopMost = *top == 1;
        m_menuButton().m_bOnTop = m_bTopMost;
        setTopMost(m_bTopMost);
    }
    if (settings_.read(kOptions, "Automatic") == 1) ToggleAutomatic();
    if (settings_.read(kOptions, "Mouth") == 1) ToggleMouth();

    bool restored = false;
    if (auto flag = settings_.read(kFlag, "IDflag")) {
        const int bitmap = *flag;
        m_nVoiceRow = settings_.read(kFlag, "IDSpeaker").value_or(0);
        m_nVoiceId = settings_.read(kFlag, "IDVoice").value_or(0);
        m_voiceButton().m_nVoice = m_nVoiceId;
        // A stored row outside the table names no row: the first is used.
        if (m_nVoiceRow < 0 || m_nVoiceRow >= kVoiceRows) m_nVoiceRow = 0;
        if (settings_.read(kFlag, "Enabled") == 1) {
            showFlag(bitmap);
            SelectVoice();
            m_bNoVoice = false;
            restored = true;
        }
    }
    if (!restored) showFlag(kNoVoiceFlag);

    switch (settings_.read(kOptions, "Pitch").value_or(0)) {
    case 1:
        SetPitchHigh();
        break;
    case 2:
        SetPitchMedium();
        break;
    case 3:
        SetPitchLow();
        break;
    default:
        break;
    }
    switch (settings_.read(kOptions, "Speed").value_or(0)) {
    case 1:
        SetSpeedFast();
        break;
    case 2:
        SetSpeedMedium();
        break;
    case 3:
        SetSpeedSlow();
        break;
    default:
        break;
    }
}

// Tray.

void CCliporaDlg::CreateTrayIcon() {
    const bool ok = m_trayIcon.Create(
        this, [this](int id, int msg) { OnTrayNotify(id, msg); },
        [this](int command) { OnTrayCommand(command); }, QString::fromLatin1(kTrayTip), QIcon(),
        kTrayIconId);
    if (!ok) {
        message("Can't create Tray icon");
        return;
    }
    m_trayIcon.SetIcon(QIcon(picture(234)));
    hide();
    m_bInTray = true;
}

void CCliporaDlg::OnTrayNotify(int id, int mouseMessage) {
    if (mouseMessage == WM_LBUTTONDBLCLK) m_bTrayDoubleClick = true;
    if (mouseMessage == WM_LBUTTONDOWN) m_trayTimer.start();
    m_trayIcon.OnTrayNotification(id, mouseMessage);
}

void CCliporaDlg::OnTrayTimer() {
    ++m_nTrayTicks;
    if (m_bTrayDoubleClick) {
        m_bTrayDoubleClick = false;
        m_nTrayTicks = 0;
        m_trayTimer.stop();
        postReaderMessage(this, WM_TRAY_RESTORE);
    }
    if (m_nTrayTicks > kTrayTicks) {
        m_nTrayTicks = 0;
        m_trayTimer.stop();
        postReaderMessage(this, WM_TRAY_CLICK);
    }
}

void CCliporaDlg::OnTrayCommand(int command) {
    switch (command) {
    case ID_TRAY_READ:
        m_bForceRead = true;
        if (!m_bSpeaking) SpeakClipboard();
        break;
    case ID_TRAY_STOP:
        StopSpeaking();
        break;
    case ID_TRAY_MAXIMISE:
        restoreFromTray();
        break;
    case ID_TRAY_EXIT:
        OnCancel();
        break;
    default:
        break;
    }
}

// Closing.

void CCliporaDlg::OnCancel() {
    if (m_bClosed) return;
    if (m_bSpeaking) {
        m_engine.StopAudio();
        m_bCloseAfterStop = true;
        return;
    }
    if (!m_bNoVoice) {
        m_engine.ReleaseMode();
        m_engine.UnloadEngine();
    }
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    m_trayIcon.RemoveIcon();
    m_bClosed = true;
    QDialog::reject(); // finished: the program's loop ends
}

void CCliporaDlg::reject() {
    OnCancel();
}

void CCliporaDlg::accept() {}

void CCliporaDlg::closeEvent(QCloseEvent* e) {
    OnCancel();
    if (!m_bClosed) e->ignore();
}

} // namespace clipora
