// The two picture buttons of the main dialog: the menu button, which drops
// the options menu (menu 148), and the voice button, which drops the voice
// menu (menu 158). They keep no settings of their own: the dialog writes
// their public members, the buttons mirror them into the menu before
// showing it, and a choice is posted to m_hWndNotify (WM_MENU_CODE,
// WM_RESELECT_VOICE) with the choice left in m_nMenuCode or m_nVoice.
//
// The menus are built on the first click and kept for the button's life,
// so check marks set in one showing persist into the next.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QPointer>

#include <array>
#include <memory>

#include "VoiceTable.h"

namespace clipora {

// Commands of menu 148.
enum OptionsCommand : int {
    ID_READ = 32833,
    ID_STOP = 32834,
    ID_ABOUT = 32871,
    ID_TOPMOST = 32806,
    ID_AUTOMATIC = 32857,
    ID_MOUTH = 32873,
    ID_MINIMISE = 32859,
    ID_SPEED_FAST = 32849,
    ID_SPEED_MEDIUM = 32850,
    ID_SPEED_SLOW = 32851,
    ID_PITCH_HIGH = 32852,
    ID_PITCH_MEDIUM = 32853,
    ID_PITCH_LOW = 32854,
};

class MenuButton : public QLabel {
    Q_OBJECT
  public:
    explicit MenuButton(QWidget* parent = nullptr);

    QMenu* m_pMenu;
    bool m_bMenuLoaded = false;
    QPointer<QObject> m_hWndNotify;
    int m_nMenuCode = 0;
    bool m_bBusy = false;
    bool m_bOnTop = false, m_bAutomatic = false, m_bMouth = false;
    bool m_bPitchHigh = false, m_bPitchMedium = false, m_bPitchLow = false;
    bool m_bSpeedFast = false, m_bSpeedMedium = false, m_bSpeedSlow = false;

    // Steps before showing: load once, enable, gray and check the items.
    void prepareMenu();
    // A chosen item: sets m_nMenuCode, adjusts check marks, posts.
    void onCommand(int command);
    QAction* action(int command) const;

  protected:
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void loadMenu();
};

class VoiceButton : public QLabel {
    Q_OBJECT
  public:
    explicit VoiceButton(QWidget* parent = nullptr);

    QMenu* m_pMenu;
    bool m_bMenuLoaded = false;
    QPointer<QObject> m_hWndNotify;
    int m_nVoice = 0;
    bool m_bBusy = false;
    std::array<bool, kVoiceRows> m_bAvailable{};

    void prepareMenu();
    void onCommand(int command);
    QAction* action(int command) const;

  protected:
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void loadMenu();
};

} // namespace clipora
