// Registration of the accounts windows; see RegistoContas.h.
#include "RegistoContas.h"

#include "Clientes.h"
#include "ContasBancos.h"
#include "JanelasPrograma.h"
#include "ProcClienteTmp.h"
#include "Talvex64.h"

namespace talvex::accounts {

// Registers functions that create a new Clientes or ContasBancos window on each call, and a payee
// search that runs ProcClienteTmp as a local object, destroyed once its exec returns.
void registaJanelasContas() {
    using shellui::Janela;
    shellui::registaJanela(Janela::Clientes, [](QWidget*, const QString&) { return new Clientes; });
    shellui::registaJanela(Janela::ContasBancos,
                           [](QWidget*, const QString&) { return new ContasBancos; });
    entry::Talvex64::defineProcuraBeneficiario([](QWidget* pai) {
        ProcClienteTmp dialogo(pai);
        dialogo.exec();
    });
}

} // namespace talvex::accounts
