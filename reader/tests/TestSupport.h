// Helpers of the reader's tests: a temporary settings file, pumping the
// event loop, and a receiver that records the reader messages posted to it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderMessages.h"

namespace testsupport {

inline void pump(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    } while (t.elapsed() < ms);
}

template <class Pred> bool pumpUntil(Pred p, int ms) {
    QElapsedTimer t;
    t.start();
    while (!p()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

class Receiver : public QObject {
  public:
    std::vector<int> messages;
    bool event(QEvent* e) override {
        if (e->type() == clipora::ReaderEvent::eventType()) {
            messages.push_back(static_cast<clipora::ReaderEvent*>(e)->message());
            return true;
        }
        return QObject::event(e);
    }
};

// Counts the reader messages that reach the object it filters.
class MessageCounter : public QObject {
  public:
    int count(int message) const {
        int n = 0;
        for (int m : seen)
            n += m == message;
        return n;
    }
    std::vector<int> seen;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == clipora::ReaderEvent::eventType())
            seen.push_back(static_cast<clipora::ReaderEvent*>(e)->message());
        return false;
    }
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace testsupport
