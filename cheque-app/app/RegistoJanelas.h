// Where the program's forms are plugged into the main window's menus; see
// RegistoJanelas.cpp.
#pragma once

namespace talvex::app {

// Registers the factory of every window that has been built so far.
void registaJanelasPrograma();

} // namespace talvex::app
