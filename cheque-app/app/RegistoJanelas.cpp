// The one list of the program's windows that the main window can open. A
// form joins it with one line here, for example
//     registaJanela(Janela::Cheques, [](QWidget* pai, const QString&) {
//         return new talvex::cheques::FormCheque(pai);
//     });
// (link its library in this folder's CMakeLists.txt). A window missing from
// the list is answered by the main window with "ainda não está disponível".
#include "RegistoJanelas.h"

#include "Avisopaga.h"
#include "BalancoCL.h"
#include "CliListExtratos.h"
#include "Configura.h"
#include "ContasBancos.h"
#include "Diario.h"
#include "ExportaGrelhaExcel.h"
#include "Form_Tabelas.h"
#include "JanelasPrograma.h"
#include "ListaClientes.h"
#include "ListaCheque.h"
#include "ProTexto.h"
#include "RegistoContas.h"
#include "SaldoUp.h"
#include "Talvex64.h"
#include "Utilizadores.h"

namespace talvex::app {

namespace {
QWidget* fechaEApaga(QWidget* janela) {
    janela->setAttribute(Qt::WA_DeleteOnClose);
    return janela;
}
} // namespace

void registaJanelasPrograma() {
    using namespace talvex::shellui;
    esqueceJanelas();
    registaJanela(Janela::Cheques, [](QWidget*, const QString&) { return new talvex::entry::Talvex64; });
    registaJanela(Janela::SaldoUp,
                  [](QWidget*, const QString&) { return new talvex::balances::SaldoUp; });
    registaJanela(Janela::ListaCheque,
                  [](QWidget*, const QString&) { return new talvex::lists::ListaCheque; });
    registaJanela(Janela::Diario, [](QWidget*, const QString&) { return new talvex::journal::Diario; });
    // The shell's dialogs are made afresh at each opening and freed on closing.
    registaJanela(Janela::Utilizadores, [](QWidget* pai, const QString&) {
        return fechaEApaga(new talvex::admin::Utilizadores(pai));
    });
    registaJanela(Janela::Configura, [](QWidget* pai, const QString&) {
        return fechaEApaga(new talvex::admin::Configura(pai));
    });
    registaJanela(Janela::FormTabelas, [](QWidget* pai, const QString& lista) {
        return fechaEApaga(new talvex::admin::Form_Tabelas(lista.toInt(), pai));
    });
    registaJanela(Janela::AvisoPaga,
                  [](QWidget*, const QString&) { return new talvex::correspondence::Avisopaga; });
    registaJanela(Janela::ProTexto,
                  [](QWidget*, const QString&) { return new talvex::correspondence::ProTexto; });
    talvex::accounts::registaJanelasContas();
    // The report windows are top-level (no owner), so disabling the main
    // window while they are open leaves them usable; they free themselves.
    registaJanela(Janela::ListaClientes,
                  [](QWidget*, const QString&) { return new talvex::reports::ListaClientes; });
    registaJanela(Janela::CliListExtratos,
                  [](QWidget*, const QString&) { return new talvex::reports::CliListExtratos; });
    registaJanela(Janela::BalancoCL, [](QWidget*, const QString&) { return new talvex::reports::BalancoCL; });
    talvex::accounts::ContasBancos::exportaGrelha() =
        [](const talvex::shellui::ConteudoGrelha& grelha, QWidget* janela) {
            talvex::reports::ExportaGrelhaExcel(grelha, janela);
        };
}

} // namespace talvex::app
