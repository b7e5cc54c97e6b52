// The default services: the program's printer for the whole run, the main
// window's pictures, the payment notice through the main window.
#include "talvex/printing/ServicosImpressao.h"

#include "Base.h"
#include "print/PainterPrinter.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/ImagensAssinatura.h"

#include <QCoreApplication>
#include <memory>

namespace talvex::printing {

namespace {

std::unique_ptr<print::Printer>& impressoraDoPrograma() {
    static std::unique_ptr<print::Printer> p;
    return p;
}

print::Printer& impressoraPadrao() {
    auto& p = impressoraDoPrograma();
    if (!p) {
        p = print::PainterPrinter::forPrinter(shellui::impressoraPrograma());
        // A document left open (no page break) goes out when the program ends.
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit,
                             [] { impressoraDoPrograma().reset(); });
    }
    return *p;
}

QImage figura(Figura f) {
    if (auto* base = shellui::janelaPrincipal())
        return f == Figura::Assinatura ? base->assinatura() : base->carimbo();
    return LeFigura(f);
}

ServicosImpressao padrao() {
    ServicosImpressao s;
    s.impressora = impressoraPadrao;
    s.assinatura = [] { return figura(Figura::Assinatura); };
    s.carimbo = [] { return figura(Figura::Carimbo); };
    s.actualizaSaldos = [] {};
    s.abreAvisoPagamento = [] {
        if (auto* base = shellui::janelaPrincipal()) base->abreJanela(shellui::Janela::AvisoPaga);
    };
    return s;
}

} // namespace

ServicosImpressao& servicosImpressao() {
    static ServicosImpressao s = padrao();
    return s;
}

void repoeServicosImpressao() {
    servicosImpressao() = padrao();
}

} // namespace talvex::printing
