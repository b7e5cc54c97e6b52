// The reader's single-instance check. See SingleInstance.h.
#include "SingleInstance.h"

#include <QLocalSocket>

#include <unistd.h>

#include "ReaderMessages.h"

namespace clipora {

QString instanceName() {
    // The window class and caption the first copy is found by, per user.
    return QStringLiteral("CliporaClassName-Clipora.-%1").arg(::getuid());
}

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

bool SingleInstance::tellRunning() {
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(1000)) return false;
    s.write("1");
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(QObject* dialog) {
    dialog_ = dialog;
    // Only this user may connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        // A socket left by a copy that did not end cleanly.
        QLocalServer::removeServer(name_);
        if (!server_.listen(name_)) return false;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            postReaderMessage(dialog_.data(), WM_SECOND_INSTANCE);
        }
    });
    return true;
}

} // namespace clipora
