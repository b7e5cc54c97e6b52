// The default services: the program's printer, the main window's pictures,
// the payment notice through the main window.
#include "talvex/printing/ServicosImpressao.h"

#include "Base.h"
#include "Impressoras.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/ImagensAssinatura.h"

#include <QCoreApplication>

namespace talvex::printing {

namespace {

// The printer made last and the name it was made for; freed before the
// application object goes, as a printer needs it.
struct ImpressoraFeita {
    std::unique_ptr<print::Printer> impressora;
    QString nome;
};

ImpressoraFeita& feita() {
    static ImpressoraFeita f;
    return f;
}

print::Printer& impressoraPadrao() {
    ImpressoraFeita& f = feita();
    const QString agora = shellui::impressoraPrograma();
    // A printer chosen in the settings serves from the next printout on; a
    // job under way stays on the printer it began on.
    if (!f.impressora || (agora != f.nome && !f.impressora->documentOpen())) {
        static const bool libertaNoFim = [] {
            qAddPostRoutine([] { feita().impressora.reset(); });
            return true;
        }();
        (void)libertaNoFim;
        f.impressora.reset();
        f.impressora = servicosImpressao().criaImpressora(agora);
        f.nome = agora;
    }
    return *f.impressora;
}

QImage figura(Figura f) {
    if (auto* base = shellui::janelaPrincipal())
        return f == Figura::Assinatura ? base->assinatura() : base->carimbo();
    return LeFigura(f);
}

ServicosImpressao padrao() {
    ServicosImpressao s;
    s.impressora = impressoraPadrao;
    s.criaImpressora = shellui::criaImpressora;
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
    feita().impressora.reset();
    feita().nome.clear();
}

} // namespace talvex::printing
