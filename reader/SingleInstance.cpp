// The reader's single-instance check. See SingleInstance.h.
#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ReaderMessages.h"

namespace clipora {

// Keeps a program to one running copy with a file lock and a local socket that share one name. The
// lock decides who is first; the socket only carries the knock of a later start, which becomes a
// posted message for the dialog. Listening takes the lock itself when it is not yet held.
QString instanceName() {
    // The window class and caption the first copy is found by, per user.
    return QStringLiteral("CliporaClassName-Clipora.-%1").arg(::getuid());
}

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    // The socket goes first, while the lock still keeps a new copy from listening under the same
    // name.
    server_.close();
    if (lockFd_ >= 0) ::close(lockFd_); // releases the lock
}

QString SingleInstance::lockPath() const {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    return QDir(folder).filePath(name_ + QStringLiteral(".lock"));
}

bool SingleInstance::acquire() {
    // A second open of the file would conflict with this copy's own flock, so a repeated call,
    // such as the one from listen, must end here.
    if (lockFd_ >= 0) return true;
    const QByteArray path = QFile::encodeName(lockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::tellRunning(int waitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        QLocalSocket s;
        s.connectToServer(name_);
        // One try lasts at most 200 ms, and at least one is made even when waitMs is 0.
        if (s.waitForConnected(std::max(1, std::min(200, waitMs)))) {
            s.write("1");
            s.waitForBytesWritten(1000);
            s.disconnectFromServer();
            return true;
        }
        if (t.elapsed() >= waitMs) return false;
        QThread::msleep(20);
    }
}

bool SingleInstance::listen(QObject* dialog) {
    if (!acquire()) return false;
    dialog_ = dialog;
    // Only this user may connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        // The lock is ours: a socket there was left by a copy that died.
        QLocalServer::removeServer(name_);
        if (!server_.listen(name_)) return false;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // The connection itself is the signal; the byte sent is not read. One newConnection may
        // stand for several waiting sockets, so all are taken.
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            postReaderMessage(dialog_.data(), WM_SECOND_INSTANCE);
        }
    });
    return true;
}

} // namespace clipora
