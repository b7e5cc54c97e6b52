// sonaro-run: the engine's channel run on plain item files, with the
// engine's module table (see SonaroRunDriver.h for the options).
#include "SonaroRunDriver.h"
#include "modules/SonaroModules.h"

int main(int argc, char** argv) {
    SonaroInstallItemText();
    return SonaroRunMain(argc, argv, SonaroModuleTable());
}
