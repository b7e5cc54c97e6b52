// The one list of the program's windows that the main window can open. A
// form joins it with one line here, for example
//     registaJanela(Janela::Cheques, [](QWidget* pai, const QString&) {
//         return new talvex::cheques::FormCheque(pai);
//     });
// (link its library in this folder's CMakeLists.txt). A window missing from
// the list is answered by the main window with "ainda não está disponível".
#include "RegistoJanelas.h"

#include "JanelasPrograma.h"
#include "SaldoUp.h"
#include "Talvex64.h"

namespace talvex::app {

void registaJanelasPrograma() {
    using namespace talvex::shellui;
    esqueceJanelas();
    registaJanela(Janela::Cheques, [](QWidget*, const QString&) { return new talvex::entry::Talvex64; });
    registaJanela(Janela::SaldoUp,
                  [](QWidget*, const QString&) { return new talvex::balances::SaldoUp; });
}

} // namespace talvex::app
