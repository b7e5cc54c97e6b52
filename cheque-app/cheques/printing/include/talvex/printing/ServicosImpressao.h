// What the printing and the posting reach outside themselves, replaceable
// by tests: the program's printer, the signature and stamp pictures, the
// balance panel's refresh and the payment-notice form.
//
// Defaults: the printer named by the main window (impressoraPrograma(),
// the system's default when empty), kept for the whole run so that cheques
// printed without a page break share one open document; the main window's
// pictures (or the picture files when there is no main window); no balance
// panel to refresh; the payment notice opened through the main window.
#pragma once

#include "print/Printer.h"

#include <QImage>
#include <functional>

namespace talvex::printing {

struct ServicosImpressao {
    // The printer to print on; may throw print::PrintError.
    std::function<print::Printer&()> impressora;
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
