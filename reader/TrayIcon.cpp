// The notification-area icon. See TrayIcon.h.
#include "TrayIcon.h"

#include <QCoreApplication>
#include <QCursor>

namespace clipora {

// Shows a tray icon with a small command menu and reports to its owner through two callbacks. A
// click becomes a mouse message number passed to notify, and OnTrayNotification takes such a
// number and opens the menu for the right button; a menu choice goes to command. Create must
// succeed first: m_bEnabled guards the other calls, which otherwise change nothing.
std::function<bool()> CTrayIcon::available = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
};

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() {
    RemoveIcon();
}

bool CTrayIcon::Create(QObject* window, std::function<void(int, int)> notify,
                       std::function<void(int)> command, const QString& tip, const QIcon& icon,
                       int id) {
    if (!available() || window == nullptr) {
        m_bEnabled = false;
        return false;
    }
    window_ = window;
    notify_ = std::move(notify);
    command_ = std::move(command);
    id_ = id;
    tip_ = tip.left(kTipMax);
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip_);
    menu_ = std::make_unique<QMenu>();
    QMenu* popup = menu_.get();
    const std::pair<const char*, int> items[] = {{"Read", ID_TRAY_READ},
                                                 {"Stop", ID_TRAY_STOP},
                                                 {"Maximise", ID_TRAY_MAXIMISE},
                                                 {"Exit", ID_TRAY_EXIT}};
    for (const auto& [caption, cmd] : items) {
        QAction* a = popup->addAction(QString::fromLatin1(caption));
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int c = cmd;
        // Queued: a command may remove the icon, and with it this menu,
        // which must first finish the mouse release that triggered it.
        connect(
            a, &QAction::triggered, this,
            [this, c] {
                if (command_) command_(c);
            },
            Qt::QueuedConnection);
    }
    // The menu is not handed to the icon as its context menu; it opens only through
    // OnTrayNotification.
    connect(icon_.get(), &QSystemTrayIcon::activated, this, &CTrayIcon::onActivated);
    icon_->show();
    m_bEnabled = true;
    m_bHidden = false;
    return true;
}

void CTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    int message = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        message = WM_LBUTTONDOWN;
        break;
    case QSystemTrayIcon::DoubleClick:
        message = WM_LBUTTONDBLCLK;
        break;
    case QSystemTrayIcon::Context:
        message = WM_RBUTTONUP;
        break;
    default:
        // Other activations, such as a middle click, are not reported.
        return;
    }
    if (notify_) notify_(id_, message);
}

// Gives 0 when there is no icon, the id is another's or the menu is missing, and 1 when the
// message counts as handled.
int CTrayIcon::OnTrayNotification(int id, int mouseMessage) {
    if (!m_bEnabled || id != id_) return 0;
    if (mouseMessage == WM_RBUTTONUP) {
        if (!menu_) return 0;
        menu_->popup(QCursor::pos());
    }
    // The left button would bring a hidden window to the foreground; a
    // hidden Qt window has nothing to raise.
    return 1;
}

// Clearing m_bEnabled makes later calls stop before they touch the deleted icon, and lets the
// destructor run after an explicit removal.
bool CTrayIcon::RemoveIcon() {
    if (!m_bEnabled) return false;
    icon_.reset();
    menu_.reset();
    m_bEnabled = false;
    return true;
}

bool CTrayIcon::HideIcon() {
    if (!m_bEnabled) return false;
    // Hiding a hidden icon counts as success, while ShowIcon gives false for one already visible.
    if (m_bHidden) return true;
    icon_->hide();
    m_bHidden = true;
    return true;
}

bool CTrayIcon::ShowIcon() {
    if (!m_bEnabled || !m_bHidden) return false;
    icon_->show();
    m_bHidden = false;
    return true;
}

bool CTrayIcon::ReAddIcon() {
    // The result can be ignored: an icon hidden before or just now is shown next, and without an
    // icon ShowIcon gives false.
    HideIcon();
    return ShowIcon();
}

bool CTrayIcon::SetIcon(const QIcon& icon) {
    if (!m_bEnabled) return false;
    icon_->setIcon(icon);
    return true;
}

bool CTrayIcon::SetTipText(const QString& tip) {
    if (!m_bEnabled) return false;
    tip_ = tip.left(kTipMax);
    icon_->setToolTip(tip_);
    return true;
}

bool CTrayIcon::ShowNotice(const QString& text) {
    if (!m_bEnabled) return false;
    // The text is kept even when no balloon can be shown, and an empty one clears it without a
    // balloon. True therefore means only that the icon exists.
    notice_ = text;
    // The shell's balloon goes by itself; nothing waits for the user.
    if (!text.isEmpty() && QSystemTrayIcon::supportsMessages())
        icon_->showMessage(QCoreApplication::applicationName(), text, QSystemTrayIcon::Information,
                           kNoticeMs);
    return true;
}

QString CTrayIcon::GetTipText() const {
    return m_bEnabled ? tip_ : QString();
}

} // namespace clipora
