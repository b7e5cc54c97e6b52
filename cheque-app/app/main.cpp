// Entry point of talvex64: the application object, the program's windows,
// then the start-up routine and the event loop of the main window. Runs in
// the folder that holds talvex64.mdb, Talvex64.sys and talvex64.ini.
#include "RegistoJanelas.h"

#include "Base.h"
#include "Principal.h"
#include "TraducoesQt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantor 64"));
    // Qt's dialogs and menus speak Portuguese like the rest of the program.
    talvex::shellui::InstalaTraducoesQt(app);
    // The splash and the log-in close before the main window exists; the run
    // must not end with them.
    QApplication::setQuitOnLastWindowClosed(false);
    talvex::app::registaJanelasPrograma();
    talvex::shellui::Base* base = talvex::shellui::Main();
    if (!base) return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}
