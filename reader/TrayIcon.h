// The notification-area icon of the reader (CTrayIcon) over
// QSystemTrayIcon. The dialog creates it when the user minimises to the
// tray and removes it when the dialog comes back. Mouse events on the icon
// reach the dialog as WM_TRAY_NOTIFY with the icon id and a mouse message;
// a right click shows menu 233 (the tray menu) at the cursor.
//
// Invariants: every operation but Create does nothing and returns false
// while the icon is not enabled; the tip is cut to 63 characters.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace clipora {

// Mouse messages of WM_TRAY_NOTIFY.
inline constexpr int WM_LBUTTONDOWN = 0x0201;
inline constexpr int WM_LBUTTONDBLCLK = 0x0203;
inline constexpr int WM_RBUTTONUP = 0x0205;

// Commands of menu 233.
inline constexpr int ID_TRAY_READ = 32862;
inline constexpr int ID_TRAY_STOP = 32863;
inline constexpr int ID_TRAY_MAXIMISE = 32865;
inline constexpr int ID_TRAY_EXIT = 32867;

inline constexpr int kTipMax = 63;
inline constexpr int kNoticeMs = 6000; // how long the balloon stays

class CTrayIcon : public QObject {
    Q_OBJECT
  public:
    CTrayIcon();
    ~CTrayIcon() override;

    // Adds the icon; false when there is no notification area or no window.
    // `notify(iconId, mouseMessage)` receives the mouse events; a tray menu
    // command goes to `command`.
    bool Create(QObject* window, std::function<void(int, int)> notify,
                std::function<void(int)> command, const QString& tip, const QIcon& icon, int id);
    bool RemoveIcon();
    bool HideIcon();
    bool ShowIcon();
    bool ReAddIcon(); // HideIcon, then ShowIcon's result
    bool SetIcon(const QIcon& icon);
    bool SetTipText(const QString& tip);
    QString GetTipText() const;
    // A notice in the shell's balloon (no box to close); the last one is
    // kept for notice(). Empty: none.
    bool ShowNotice(const QString& text);
    QString notice() const { return notice_; }
    bool enabled() const { return m_bEnabled; }
    bool hidden() const { return m_bHidden; }
    // The tray menu as it is shown (null until created).
    QMenu* menu() const { return menu_.get(); }

    // The mouse event for the icon `id`: a right button release shows the
    // menu at the cursor. 1 when the message was for this icon, else 0.
    int OnTrayNotification(int id, int mouseMessage);

    // Whether a notification area exists; tests replace it.
    static std::function<bool()> available;

  private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    bool m_bEnabled = false;
    bool m_bHidden = false;
    int id_ = 0;
    QString tip_;
    QString notice_;
    QPointer<QObject> window_;
    std::function<void(int, int)> notify_;
    std::function<void(int)> command_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace clipora
