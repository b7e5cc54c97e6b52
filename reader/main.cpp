// Clipora: the clipboard reader. Runs once per user; a second start brings
// the first copy back and ends. The program ends when the dialog closes.
#include <QApplication>

#include "ReaderProgram.h"

namespace {
// A copy that holds the lock may still be loading its engine.
constexpr int kTellWaitMs = 10000;
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    clipora::SingleInstance instance;
    if (!instance.acquire()) {
        instance.tellRunning(kTellWaitMs);
        return 0;
    }
    return clipora::runReader(app, instance, clipora::CCliporaDlg::Setup{});
}
