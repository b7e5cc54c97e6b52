// One QApplication for a widget test binary, made on first use and kept to
// the end of the process (tests of several files share it).
#pragma once

#include <QApplication>

inline QApplication& AplicacaoTeste() {
    static int argc = 1;
    static char nome[] = "talvex_runtime_widgets_test";
    static char* argv[] = {nome, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}
