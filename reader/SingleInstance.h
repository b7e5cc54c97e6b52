// One reader per user and desktop session. The first copy takes a lock
// (flock on a file in the user's runtime folder, held until it ends) and
// then listens on a local socket named after the window class, the caption
// and the user; a second start finds the lock taken, tells the running copy
// through the socket (its dialog gets WM_SECOND_INSTANCE) and ends at once.
// The lock comes before the socket: two copies started together cannot both
// take it, and only its holder may remove a socket left by a copy that died.
// Callers: main.cpp; the tests use their own names.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>

namespace clipora {

QString instanceName();

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString name = instanceName());
    ~SingleInstance() override;
    // True when this copy now holds the lock (the only copy running).
    bool acquire();
    // True when another copy answered within `waitMs` and was told. A copy
    // that holds the lock may not listen yet (it is still starting): the
    // call tries again until the time is up.
    bool tellRunning(int waitMs = 1000);
    // Takes the lock when not yet held, then listens; every later start
    // posts WM_SECOND_INSTANCE to `dialog`. False when another copy holds
    // the lock or the socket cannot be made.
    bool listen(QObject* dialog);
    // The lock file (tests).
    QString lockPath() const;

  private:
    QString name_;
    int lockFd_ = -1;
    QLocalServer server_;
    QPointer<QObject> dialog_;
};

} // namespace clipora
