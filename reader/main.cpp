// Clipora: the clipboard reader. Runs once per user; a second start brings
// the first copy back and ends. The program ends when the dialog closes.
#include <QApplication>

#include "ReaderProgram.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    clipora::SingleInstance instance;
    if (instance.tellRunning()) return 0;
    return clipora::runReader(app, instance, clipora::CCliporaDlg::Setup{});
}
