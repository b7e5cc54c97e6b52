// The reader's main dialog. See CliporaDialog.h.
#include "CliporaDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "AboutBox.h"
#include "Pictures.h"
#include "ReaderMessages.h"
#include "VoiceTable.h"

namespace clipora {

// Joins the reader's window, clipboard and tray icon to the speech core. Clipboard changes,
// buttons, menu codes and tray clicks end in calls to m_core, which answers through callbacks such
// as stateChanged() and pitchChecked() that update the controls. Reader messages come in through
// event(), the end of audio among them. Closing while speech is under way takes two steps:
// OnCancel() stops the speech and OnAudioStop() then finishes the close. Messages raised during
// construction wait until the window is shown.
CCliporaDlg::CCliporaDlg(Setup setup, QWidget* parent)
    : QDialog(parent), m_engine(std::move(setup.loader)),
      m_core(m_engine, std::move(setup.settings), *this), messageBox_(std::move(setup.messageBox)),
      showAbout_(std::move(setup.showAbout)) {
    ui.setupUi(this);
    setWindowIcon(QIcon(picture(234)));
    m_trayTimer.setInterval(kTrayTimerMs);
    connect(&m_trayTimer, &QTimer::timeout, this, &CCliporaDlg::OnTrayTimer);
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { notice(QString()); });
    // While this is set, message() queues its texts instead of opening a box over a window that is
    // not on screen yet.
    starting_ = true;
    OnInitDialog();
    starting_ = false;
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

void CCliporaDlg::OnInitDialog() {
    m_bTrayDoubleClick = false;
    m_nTrayTicks = 0;
    // White background for the dialog and its controls.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Centred in a window the caption may widen.
    const int offset = (windowWidth() - kClientWidth) / 2;
    // Only direct children are moved. Deeper widgets travel with their parents and would otherwise
    // be shifted twice.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->move(w->x() + offset, w->y());
    setHeight(kFullHeight);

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
    // QClipboard sends nothing on connecting, so the first notification is made by hand. It uses
    // up m_bSkipFirstDraw, and the next real change reaches the core.
    OnDrawClipboard();

    setTopMost(true);
    m_bTopMost = true;
    menu.m_bOnTop = true;

    menu.m_bAutomatic = false;

    menu.setPixmap(picture(238));
    m_core.m_nVoiceRow = 0;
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

    for (int row = 0; row < kVoiceRows; ++row)
        m_voiceButton().m_bAvailable[row] = voiceEntries()[row].installed != 0;

    // Stored settings come after the defaults set above, so that they override them, and after the
    // engine and the voice rows are ready.
    LoadSettings();
    m_bCloseAfterStop = false;
    // The position depends on the width, so it is worked out after the size is fixed.
    move(openingPosition());
}

int CCliporaDlg::windowWidth() const {
    QFont title = font();
    title.setBold(true);
    // The caption is measured in bold, and kCaptionRoom adds space for what else the title bar
    // holds.
    const int caption = QFontMetrics(title).horizontalAdvance(windowTitle()) + kCaptionRoom;
    return std::max(kClientWidth, caption);
}

void CCliporaDlg::setHeight(int height) {
    setFixedSize(windowWidth(), height);
}

QPoint CCliporaDlg::openingPosition() const {
    constexpr int kMargin = 24; // room for the window's frame
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return pos();
    const QRect free = screen->availableGeometry();
    // The window goes to the top right corner. On a free area from 0 to 1919 a window 300 wide
    // lands at x = 1919 - 300 - 24 = 1595.
    return {free.right() - width() - kMargin, free.top() + kMargin};
}

void CCliporaDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (pendingMessages_.empty()) return;
    // After the window is painted, and outside the show that is under way.
    QTimer::singleShot(0, this, [this] {
        // The list is emptied before the first box opens. A modal box runs its own event loop, and
        // a show event arriving in it would otherwise find the same messages again.
        const std::vector<QString> pending = std::move(pendingMessages_);
        pendingMessages_.clear();
        for (const QString& text : pending)
            message(text);
    });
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
    // Visibility and place are read before the flag changes, because afterwards the window is
    // hidden. During startup it is not visible yet, so nothing is shown early.
    const bool visible = isVisible();
    const QPoint where = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) { // changing the flags hides the window
        move(where);
        show();
    }
}

bool CCliporaDlg::event(QEvent* e) {
    // The cast below is valid only for this event type; everything else belongs to QDialog.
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
        // The shape is read from the sink when the message is handled, as the message itself is
        // not asked for it.
        m_mouthView().m_mouth = CTtsNotifySink::instance().mouth();
        redrawMouth();
        break;
    case WM_RESELECT_VOICE:
        if (m_voiceButton().m_nVoice > 0) {
            // The id is overwritten before the attempt, so the old one is kept for going back. It
            // returns only when selecting fails and the core kept its voice; in other cases the
            // new id stays.
            const int previous = m_core.m_nVoiceId;
            m_core.m_nVoiceId = m_voiceButton().m_nVoice;
            if (!SelectVoice() && m_core.m_bVoiceKept) {
                // The voice in force goes on: the menu shows it again.
                m_core.m_nVoiceId = previous;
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
        // One click on the tray icon works as a toggle: it stops speech under way, or else reads
        // the clipboard.
        if (m_core.speaking())
            StopSpeaking();
        else
            m_core.ReadForced(clipboardText());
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
    // repaint() draws at once, where update() could merge several mouth shapes into one paint.
    m_mouthView().repaint();
}

ReaderCore::Text CCliporaDlg::clipboardText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without text gives no value, which the core can tell from a text that is empty.
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return QGuiApplication::clipboard()->text();
}

void CCliporaDlg::OnDrawClipboard() {
    if (m_bSkipFirstDraw) {
        m_bSkipFirstDraw = false;
        return;
    }
    // The second argument tells the core whether this program itself put the content on the
    // clipboard.
    m_core.ClipboardChanged(clipboardText(), QGuiApplication::clipboard()->ownsClipboard());
    // Qt delivers the change to every viewer itself: nothing to pass on.
}

void CCliporaDlg::SpeakClipboard() {
    m_core.SpeakText(clipboardText());
}

void CCliporaDlg::OnSpeakButton() {
    m_core.SpeakButton(clipboardText());
}

void CCliporaDlg::StopSpeaking() {
    m_core.Stop();
}

void CCliporaDlg::OnAudioStop() {
    // The core must take note of the end first, since the question below depends on its updated
    // state.
    m_core.AudioStopped();
    // A replaced text's end: its successor is under way.
    if (m_core.speaking()) return;
    m_mouthView().m_mouth = kRestShape;
    redrawMouth();
    setBusy(false);
    setSpeakPressed(false);
    // This finishes a close that OnCancel() put off. Speech is over by now, so the call goes
    // through to the end.
    if (m_bCloseAfterStop) {
        m_bCloseAfterStop = false;
        OnCancel();
    }
}

void CCliporaDlg::OnMenuCode(int code) {
    // The codes are consecutive characters from the space (32) to '-' (45). Code 34, the double
    // quote, has no case and does nothing; the About box is ',' or 44.
    switch (code) {
    case ' ':
        m_core.ReadForced(clipboardText());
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
        // A handler given in the setup replaces the box, whose exec() would block until it is
        // closed.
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
    // In the tray the window is hidden, so it needs its saved place back and its icon removed.
    // Otherwise it is enough to undo minimising and bring it to the front.
    if (m_bInTray) {
        restoreFromTray();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void CCliporaDlg::restoreFromTray() {
    // The place saved by CreateTrayIcon() is set before showing, so the window does not appear
    // elsewhere first.
    move(trayPosition_);
    show();
    m_trayIcon.RemoveIcon();
    m_bInTray = false;
}

// Voices, levels and settings: the core's, shown here.

bool CCliporaDlg::SelectVoice() {
    return m_core.SelectVoice();
}

void CCliporaDlg::SetPitchHigh() {
    // Levels run from 0 for high to 2 for low, and for speed from 0 for fast to 2 for slow.
    // checkOne() uses the same order for the menu marks, so the two must change together.
    m_core.SetPitch(0);
}

void CCliporaDlg::SetPitchMedium() {
    m_core.SetPitch(1);
}

void CCliporaDlg::SetPitchLow() {
    m_core.SetPitch(2);
}

void CCliporaDlg::SetSpeedFast() {
    m_core.SetSpeed(0);
}

void CCliporaDlg::SetSpeedMedium() {
    m_core.SetSpeed(1);
}

void CCliporaDlg::SetSpeedSlow() {
    m_core.SetSpeed(2);
}

void CCliporaDlg::ToggleOnTopMost() {
    m_bTopMost = !m_bTopMost;
    m_menuButton().m_bOnTop = m_bTopMost;
    setTopMost(m_bTopMost);
    m_core.settings().write(kOptions, "OnTopMost", m_bTopMost ? "1" : "0");
}

void CCliporaDlg::ToggleAutomatic() {
    m_core.ToggleAutomatic();
}

void CCliporaDlg::ToggleMouth() {
    // The menu's m_bMouth and the stored "Mouth" value both follow the hidden state: true and "1"
    // mean the compact window without the mouth.
    if (m_bMouthHidden) {
        m_bMouthHidden = false;
        m_menuButton().m_bMouth = false;
        setHeight(kFullHeight);
        m_core.settings().write(kOptions, "Mouth", "0");
    } else {
        m_bMouthHidden = true;
        m_menuButton().m_bMouth = true;
        setHeight(kCompactHeight);
        m_core.settings().write(kOptions, "Mouth", "1");
    }
}

void CCliporaDlg::LoadSettings() {
    const ReaderSettings& settings = m_core.settings();
    // With no stored value the window stays on top, as OnInitDialog() set it; a stored value other
    // than 1 turns that off.
    if (auto top = settings.read(kOptions, "OnTopMost")) {
        m_bTopMost = *top == 1;
        m_menuButton().m_bOnTop = m_bTopMost;
        setTopMost(m_bTopMost);
    }
    // Toggling is right here only because OnInitDialog() has just set the mouth as shown. It also
    // writes the same "1" back to the settings.
    if (settings.read(kOptions, "Mouth") == 1) ToggleMouth();
    m_core.LoadSettings();
}

namespace {

void checkOne(bool& a, bool& b, bool& c, int which) {
    // A value outside 0 to 2 leaves all three marks off.
    a = which == 0;
    b = which == 1;
    c = which == 2;
}

} // namespace

void CCliporaDlg::message(const QString& text) {
    if (starting_) {
        pendingMessages_.push_back(text);
        return;
    }
    // A handler from the setup takes the place of both the log line and the box.
    if (messageBox_) {
        messageBox_(text);
        return;
    }
    // Also in the session's log: a box may be closed unread.
    std::fprintf(stderr, "Clipora: box: %s\n", text.toLocal8Bit().constData());
    QMessageBox::information(this, QCoreApplication::applicationName(), text);
}

void CCliporaDlg::notice(const QString& text) {
    if (!text.isEmpty()) std::fprintf(stderr, "Clipora: %s\n", text.toLocal8Bit().constData());
    // Over the mouth, in the compact window too (it grows for the notice).
    ui.noticeLabel->setText(text);
    ui.noticeLabel->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        ui.noticeLabel->raise();
        // The compact height would cut off the notice, so the window grows for as long as it is
        // shown. m_bMouthHidden stays true, which lets the empty notice below shrink it again.
        if (m_bMouthHidden) setHeight(kFullHeight);
        // Starting a running timer restarts it, so a notice that replaces another gets its full
        // time. When it runs out, the timer calls notice() with an empty text.
        noticeTimer_.start();
    } else {
        noticeTimer_.stop();
        if (m_bMouthHidden) setHeight(kCompactHeight);
    }
    m_trayIcon.ShowNotice(text);
    if (m_trayIcon.enabled())
        m_trayIcon.SetTipText(text.isEmpty() ? QString::fromLatin1(kTrayTip) : text);
}

QString CCliporaDlg::shownNotice() const {
    // isHidden() looks at the label's own state. isVisible() would be false whenever the dialog is
    // hidden, for instance in the tray, even with a notice set.
    return ui.noticeLabel->isHidden() ? QString() : ui.noticeLabel->text();
}

void CCliporaDlg::stateChanged(int state) {
    // A pause must leave the busy marks and the pressed button as they are.
    if (state == ReaderCore::Paused) return; // still under way
    const bool speaking = state == ReaderCore::Speaking;
    setBusy(speaking);
    setSpeakPressed(speaking);
}

void CCliporaDlg::voiceShown(int flagBitmap) {
    showFlag(flagBitmap);
}

void CCliporaDlg::voiceChosen(int voiceId) {
    m_voiceButton().m_nVoice = voiceId;
}

void CCliporaDlg::pitchChecked(int level) {
    MenuButton& m = m_menuButton();
    checkOne(m.m_bPitchHigh, m.m_bPitchMedium, m.m_bPitchLow, level);
}

void CCliporaDlg::speedChecked(int level) {
    MenuButton& m = m_menuButton();
    checkOne(m.m_bSpeedFast, m.m_bSpeedMedium, m.m_bSpeedSlow, level);
}

void CCliporaDlg::automaticChanged(bool on) {
    m_menuButton().m_bAutomatic = on;
}

// Tray.

void CCliporaDlg::CreateTrayIcon() {
    const bool ok = m_trayIcon.Create(
        this, [this](int id, int msg) { OnTrayNotify(id, msg); },
        [this](int command) { OnTrayCommand(command); }, QString::fromLatin1(kTrayTip), QIcon(),
        kTrayIconId);
    // Without an icon the window must stay visible, since there would be no tray entry to bring it
    // back.
    if (!ok) {
        message("Can't create Tray icon");
        return;
    }
    m_trayIcon.SetIcon(QIcon(picture(234)));
    // The place is kept before hiding, for restoreFromTray().
    trayPosition_ = pos();
    hide();
    m_bInTray = true;
}

void CCliporaDlg::OnTrayNotify(int id, int mouseMessage) {
    if (mouseMessage == WM_LBUTTONDBLCLK) m_bTrayDoubleClick = true;
    // A press does not act at once, because it may be the first half of a double click. The timer
    // gives the second half time to arrive, and OnTrayTimer() decides.
    if (mouseMessage == WM_LBUTTONDOWN) m_trayTimer.start();
    m_trayIcon.OnTrayNotification(id, mouseMessage);
}

void CCliporaDlg::OnTrayTimer() {
    ++m_nTrayTicks;
    // A double click wins over the single one. Setting the ticks back to zero also keeps the test
    // below from posting a click as well.
    if (m_bTrayDoubleClick) {
        m_bTrayDoubleClick = false;
        m_nTrayTicks = 0;
        m_trayTimer.stop();
        postReaderMessage(this, WM_TRAY_RESTORE);
    }
    // Ticks are counted before the test, so the single click is posted on tick kTrayTicks + 1
    // after the press.
    if (m_nTrayTicks > kTrayTicks) {
        m_nTrayTicks = 0;
        m_trayTimer.stop();
        postReaderMessage(this, WM_TRAY_CLICK);
    }
}

void CCliporaDlg::OnTrayCommand(int command) {
    switch (command) {
    case ID_TRAY_READ:
        // Unlike a click on the icon, this command does not stop speech that is under way.
        m_core.ReadForcedUnlessSpeaking(clipboardText());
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
    // The close button, Escape, the tray menu and the end of speech can all lead here, and the
    // teardown must run once.
    if (m_bClosed) return;
    if (m_core.speaking()) {
        m_core.Stop();
        // The window stays open until the audio has ended. OnAudioStop() sees this flag and calls
        // OnCancel() again.
        m_bCloseAfterStop = true;
        return;
    }
    // Without a voice the engine is left for the destructor to release.
    if (!m_core.m_bNoVoice) {
        m_engine.ReleaseMode();
        m_engine.UnloadEngine();
    }
    // Clipboard changes after this point must not make a closed reader speak.
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    m_trayIcon.RemoveIcon();
    m_bClosed = true;
    // The base class is named on purpose: the override would come back to OnCancel(), return at
    // m_bClosed and never finish the dialog.
    QDialog::reject(); // finished: the program's loop ends
}

void CCliporaDlg::reject() {
    // QDialog calls reject() for Escape, so that key takes the same path as the other ways of
    // closing.
    OnCancel();
}

// Accepting does nothing, so the dialog cannot finish without passing through OnCancel().
void CCliporaDlg::accept() {}

void CCliporaDlg::closeEvent(QCloseEvent* e) {
    OnCancel();
    // If speech still has to stop, the event is refused and the window stays until OnAudioStop()
    // completes the close.
    if (!m_bClosed) e->ignore();
}

} // namespace clipora
