// The reader's main dialog (CCliporaDlg): watches the clipboard and, when
// automatic reading is on, speaks every new text through the engine
// wrapper; the Speak and Stop buttons, the options and voice menus, the
// pitch and speed levels, the on-top, automatic and compact options with
// their settings file, the tray icon and the About box.
//
// Speech state (m_bSpeaking):
//
//   idle --SpeakClipboard hands over a new text--> speaking
//   speaking --WM_AUDIO_STOP--> idle (mouth at rest, Speak released)
//   speaking --StopSpeaking--> speaking (the engine answers WM_AUDIO_STOP)
//   speaking --close--> speaking, close deferred --WM_AUDIO_STOP--> closed
//
// While speaking, new clipboard texts are ignored (not queued), the Speak
// button shows pressed and both menu buttons are busy. The engine's pause
// and resume are offered by the wrapper; nothing in the dialog pauses.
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

#include "ReaderSettings.h"
#include "SpeechEngine.h"
#include "TrayIcon.h"
#include "ui_CliporaDialog.h"

namespace clipora {

inline constexpr int kClientWidth = 120;
inline constexpr int kFullHeight = 141;
inline constexpr int kCompactHeight = 77;
inline constexpr int kTrayIconId = 233;
inline constexpr int kTrayTimerMs = 50;
inline constexpr int kTrayTicks = 23;
inline constexpr const char* kTrayTip = "Click to play,Double click to Stop,Right button to menu";

class CCliporaDlg : public QDialog {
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
    // it, the voice in force before is selected again (m_bVoiceKept).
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
    QString m_strText;
    QString m_strLastText;
    QString m_strSpeaker;
    int m_nVoiceRow = 0;
    int m_nVoiceId = 0;
    int m_nFlagBitmap = 0;
    int m_nTrayTicks = 0;
    bool m_bTrayDoubleClick = false;
    bool m_bNoVoice = true;
    bool m_bSpeaking = false;
    bool m_bTopMost = false;
    bool m_bCloseAfterStop = false;
    bool m_bAutoRead = false;
    bool m_bForceRead = false;
    bool m_bMouthHidden = false;
    bool m_bInTray = false;
    std::uint32_t m_nPitchBase = 0, m_nPitchHigh = 0, m_nPitchLow = 0;
    std::uint32_t m_nSpeedBase = 0, m_nSpeedFast = 0, m_nSpeedSlow = 0;
    std::uint32_t m_nPitch = 0, m_nSpeed = 0;
    CSpeechEngine m_engine;
    CTrayIcon m_trayIcon;
    QTimer m_trayTimer;
    int m_nShownFlag = 0;      // the picture on the voice button now
    bool m_bClosed = false;    // the dialog has closed
    bool m_bVoiceKept = false; // the last SelectVoice kept the voice before

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override; // Escape
    void accept() override; // Enter: nothing

  private:
    void OnInitDialog();
    void message(const char* text);
    void message(const QString& text);
    void setBusy(bool busy);
    void setSpeakPressed(bool pressed);
    void showFlag(int bitmap);
    void setTopMost(bool on);
    void OnAudioStop();
    void OnSecondInstance();
    void redrawMouth();
    void restoreFromTray();

    ReaderSettings settings_;
    std::function<void(const QString&)> messageBox_;
    std::function<void()> showAbout_;
};

} // namespace clipora
