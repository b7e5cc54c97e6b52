// The start-up routine `Main` of the cheque program: splash, database,
// log-in, settings record, main window, in that fixed order. Called once by
// the program's main before its event loop; tests drive it with scripted
// messages and a fixture folder.
#pragma once

#include <functional>

namespace talvex::shellui {

class Base;

// Wires the shell's services (message boxes, outside programs, ending the
// program) and reads the installation settings of the current folder.
// Main runs it first; tests that build windows without Main run it too.
void preparaServicos();

// Runs the start-up. Returns the main window, shown and maximised, or null
// when the run is over (the log-in was left, or a failure ended it); the
// caller then returns from main.
Base* Main();

// One step of Main under its handler: errors 75, 53 and 58 skip the step
// (true: the next step runs); any other error shows "Problemas na abertura
// ou fecho das bases de dados. Código:" with its number and answers false
// (the run ends). True when the step ran through.
bool PassoMain(const std::function<void()>& passo);

} // namespace talvex::shellui
