// What the printing and the posting reach outside themselves, replaceable
// by tests: the program's printer, the signature and stamp pictures, the
// balance panel's refresh and the payment-notice form.
//
// Defaults: the printer named by the main window and the settings form
// (impressoraPrograma(), the system's default when empty), made by
// criaImpressora when first asked for and made again for the next printout
// once another printer is chosen; the main window's pictures (or the
// picture files when there is no main window); no balance panel to
// refresh; the payment notice opened through the main window.
#pragma once

#include "print/Printer.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace talvex::printing {

struct ServicosImpressao {
    // The printer to print on; may throw print::PrintError.
    std::function<print::Printer&()> impressora;
    // Makes the printer of a name for the default `impressora`
    // (shellui::criaImpressora).
    std::function<std::unique_ptr<print::Printer>(const QString& nome)> criaImpressora;
    std::function<QImage()> assinatura;
    std::function<QImage()> carimbo;
    // ActualizaSaldos of the balance panel.
    std::function<void()> actualizaSaldos;
    // Loads and shows the payment-notice form, not modal.
    std::function<void()> abreAvisoPagamento;
};

ServicosImpressao& servicosImpressao();
void repoeServicosImpressao();

} // namespace talvex::printing
