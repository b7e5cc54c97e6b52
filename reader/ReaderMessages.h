// The reader's private window messages (WM_USER + n) as Qt events posted
// to the main dialog. Posting is safe from any thread (the engine's notify
// sink posts from the engine library's thread); the event carries no data,
// the receiver reads it from a member of the sender.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace clipora {

inline constexpr int WM_USER = 0x0400;
enum ReaderMessage : int {
    WM_AUDIO_START = WM_USER + 1,
    WM_AUDIO_STOP = WM_USER + 2,
    WM_ATTRIB_CHANGED = WM_USER + 3,
    WM_MOUTH_CHANGED = WM_USER + 4,
    WM_RESELECT_VOICE = WM_USER + 5,
    WM_MENU_CODE = WM_USER + 6,
    WM_SECOND_INSTANCE = WM_USER + 7,
    WM_STOP_SPEAKING = WM_USER + 8,
    WM_TRAY_NOTIFY = WM_USER + 10,
    WM_TRAY_CLICK = WM_USER + 11,
    WM_TRAY_RESTORE = WM_USER + 12,
};

// One event type for all of them; message() tells which.
class ReaderEvent : public QEvent {
  public:
    static QEvent::Type eventType() {
        static const int t = QEvent::registerEventType();
        return static_cast<QEvent::Type>(t);
    }
    explicit ReaderEvent(int message) : QEvent(eventType()), message_(message) {}
    int message() const { return message_; }

  private:
    int message_;
};

// PostMessage(window, message, 0, 0); a null window drops it.
inline void postReaderMessage(QObject* window, int message) {
    if (window != nullptr) QCoreApplication::postEvent(window, new ReaderEvent(message));
}

} // namespace clipora
