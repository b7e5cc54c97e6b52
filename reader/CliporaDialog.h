// The reader's main dialog (CCliporaDlg): watches the clipboard and, when
// automatic reading is on, speaks every new text through the engine
// wrapper; the Speak and Stop buttons, the options and voice menus, the
// pitch and speed levels, the on-top, automatic and compact options with
// their settings file, the tray icon and the About box.
//
// The speech state, the clipboard decision, the voice and its levels live
// in the plain ReaderCore (m_core, its head comment has the state diagram);
// the dialog hands it the clipboard's text and the engine's WM_AUDIO_STOP
// and shows what it reports. While a text is under way the Speak button
// shows pressed and both menu buttons are busy. Closing while speaking is
// deferred: the stop is asked, and the dialog closes at WM_AUDIO_STOP.
// Nothing in the dialog pauses.
//
// Messages (ReaderMessages.h) are handled in event(); the buttons and the
// notify sink post them with no data, the handler reads the sender's
// member. Everything runs on the GUI thread.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "ReaderCore.h"
#include "ReaderSettings.h"
#include "SpeechEngine.h"
#include "TrayIcon.h"
#include "ui_CliporaDialog.h"

namespace clipora {

inline constexpr int kClientWidth = 120;
// Beside the caption the frame draws the icon and its buttons: the window
// is at least this much wider than the caption's text, or the frame shows
// "..." in its place. The controls stay centred in the wider window.
inline constexpr int kCaptionRoom = 96;
inline constexpr int kFullHeight = 141;
inline constexpr int kCompactHeight = 77;
inline constexpr int kTrayIconId = 233;
inline constexpr int kTrayTimerMs = 50;
inline constexpr int kTrayTicks = 23;
inline constexpr const char* kTrayTip = "Click to play,Double click to Stop,Right button to menu";

class CCliporaDlg : public QDialog, private ReaderListener {
    Q_OBJECT
  public:
    struct Setup {
        std::unique_ptr<ModuleLoader> loader; // null: the program's folder
        ReaderSettings settings;
        std::function<void(const QString&)> messageBox; // null: a message box
        std::function<void()> showAbout;                // null: the About box
    };
    explicit CCliporaDlg(Setup setup, QWidget* parent = nullptr);
    ~CCliporaDlg() override;

    // Operations other parts of the reader call.
    void SpeakClipboard();
    void StopSpeaking();
    void OnMenuCode(int code);
    // True when the chosen voice is now in force. When the engine refuses
    // it, the voice in force before is selected again (m_core.m_bVoiceKept).
    bool SelectVoice();
    void LoadSettings();
    void SetPitchHigh();
    void SetPitchMedium();
    void SetPitchLow();
    void SetSpeedFast();
    void SetSpeedMedium();
    void SetSpeedSlow();
    void ToggleOnTopMost();
    void ToggleAutomatic();
    void ToggleMouth();
    void CreateTrayIcon();
    void OnSpeakButton();
    void OnCancel();
    void OnDrawClipboard();
    void OnTrayNotify(int id, int mouseMessage);
    void OnTrayTimer();
    void OnTrayCommand(int command);

    Ui::CliporaDialog ui;
    MouthView& m_mouthView() { return *ui.m_mouthView; }
    VoiceButton& m_voiceButton() { return *ui.m_voiceButton; }
    MenuButton& m_menuButton() { return *ui.m_menuButton; }

    bool m_bSkipFirstDraw = true;
    int m_nTrayTicks = 0;
    bool m_bTrayDoubleClick = false;
    bool m_bTopMost = false;
    bool m_bCloseAfterStop = false;
    bool m_bMouthHidden = false;
    bool m_bInTray = false;
    CSpeechEngine m_engine;
    ReaderCore m_core; // after m_engine: it drives it
    CTrayIcon m_trayIcon;
    QTimer m_trayTimer;
    // The notice the window shows now (empty: none).
    QString shownNotice() const;
    int m_nShownFlag = 0;   // the picture on the voice button now
    bool m_bClosed = false; // the dialog has closed

    // Where the window opens: the top right corner of the screen's free
    // area, clear of the centred log-in and message boxes of the cheque
    // program beside it.
    QPoint openingPosition() const;

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override; // Escape
    void accept() override; // Enter: nothing

  private:
    void OnInitDialog();
    // The window's width: the controls' or the caption's, the wider.
    int windowWidth() const;
    void setHeight(int height);
    void message(const char* text);
    void setBusy(bool busy);
    void setSpeakPressed(bool pressed);
    void showFlag(int bitmap);
    void setTopMost(bool on);
    void OnAudioStop();
    void OnSecondInstance();
    void redrawMouth();
    void restoreFromTray();
    ReaderCore::Text clipboardText() const;

    // What the core reports.
    void message(const QString& text) override;
    void notice(const QString& text) override;
    void stateChanged(int state) override;
    void voiceShown(int flagBitmap) override;
    void voiceChosen(int voiceId) override;
    void pitchChecked(int level) override;
    void speedChecked(int level) override;
    void automaticChanged(bool on) override;

    std::function<void(const QString&)> messageBox_;
    std::function<void()> showAbout_;
    // Messages of the start-up wait until the window is on the screen.
    bool starting_ = false;
    std::vector<QString> pendingMessages_;
    QPoint trayPosition_; // where the window was when it went to the tray
    QTimer noticeTimer_;  // the window's notice goes after a while
};

} // namespace clipora
