// What the report windows reach outside themselves, replaceable by tests:
// the program's printer, the account search and the tick and cross pictures
// of the main window.
//
// Defaults: the printer the main window chose (shared with the cheque
// printouts), the modal account search ProcCliente, the main window's `visto` pictures (a
// drawn tick and cross when there is no main window).
#pragma once

#include "print/Printer.h"

#include <QImage>
#include <functional>

class QWidget;

namespace talvex::reports {

struct ServicosRelatorios {
    std::function<print::Printer&()> impressora;
    // Shows the account search modally after setting EncontrouRegisto to 0;
    // true when the user picked an account (RsClientes is on it).
    std::function<bool(QWidget* pai)> procuraConta;
    // 0 the cross, 1 the tick.
    std::function<QImage(int)> visto;
};

ServicosRelatorios& servicosRelatorios();
void repoeServicosRelatorios();

// The main window is disabled while a report window is open.
void DesactivaJanelaPrincipal();
void ActivaJanelaPrincipal();

} // namespace talvex::reports
