// Plugs the accounts windows into the main window's registry: the account
// records window, the movements window, and the payee search the cheque
// form opens. The program's main calls it once, before the main window
// loads.
#pragma once

namespace talvex::accounts {

void registaJanelasContas();

} // namespace talvex::accounts
