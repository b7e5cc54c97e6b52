// Defaults of the report windows' outside services; see ServicosRelatorios.h.
#include "ServicosRelatorios.h"

#include "Base.h"
#include "ProcCliente.h"
#include "database/BaseDados.h"
#include "talvex/printing/ServicosImpressao.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace talvex::reports {

namespace {

ServicosRelatorios padrao() {
    ServicosRelatorios s;
    // The printer is looked up at each call, not when the struct is built. The explicit return
    // type keeps it a reference.
    s.impressora = []() -> print::Printer& { return printing::servicosImpressao().impressora(); };
    s.procuraConta = [](QWidget* pai) {
        // Cleared first, or a 1 left by an earlier search would count as a pick when this one is
        // cancelled.
        EncontrouRegisto = 0;
        accounts::ProcCliente procura(pai);
        procura.exec();
        return EncontrouRegisto == 1;
    };
    s.visto = [](int i) {
        if (shellui::Base* base = shellui::janelaPrincipal()) return base->visto(i).toImage();
        return shellui::FiguraVisto(i);
    };
    return s;
}

} // namespace

ServicosRelatorios& servicosRelatorios() {
    static ServicosRelatorios s = padrao();
    return s;
}

void repoeServicosRelatorios() {
    // Assigns into the one static object, so references already handed out stay valid and see the
    // defaults again.
    servicosRelatorios() = padrao();
}

void DesactivaJanelaPrincipal() {
    if (shellui::Base* base = shellui::janelaPrincipal()) base->setEnabled(false);
}

void ActivaJanelaPrincipal() {
    if (shellui::Base* base = shellui::janelaPrincipal()) base->setEnabled(true);
}

} // namespace talvex::reports
