// Clipora: the clipboard reader. Runs once per user; a second start brings
// the first copy back and ends. The dialog runs modally; the program ends
// when it closes.
#include <QApplication>

#include "CliporaDialog.h"
#include "SingleInstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    clipora::SingleInstance instance;
    if (instance.tellRunning()) return 0;
    clipora::CCliporaDlg dialog(clipora::CCliporaDlg::Setup{});
    instance.listen(&dialog);
    dialog.exec();
    return 0;
}
