// One reader per user and desktop session: the first copy listens on a
// local socket named after the window class, the caption and the user; a
// second start finds it, tells it (the first copy's dialog gets
// WM_SECOND_INSTANCE) and ends at once.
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
    // True when another copy answered and was told; this copy then ends.
    bool tellRunning();
    // Starts listening; every later start posts WM_SECOND_INSTANCE to `dialog`.
    bool listen(QObject* dialog);

  private:
    QString name_;
    QLocalServer server_;
    QPointer<QObject> dialog_;
};

} // namespace clipora
