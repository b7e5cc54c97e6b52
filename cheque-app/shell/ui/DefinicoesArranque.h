// The settings file at start-up. The program never runs on settings it
// cannot trust: a missing, short, unreadable or garbled "Talvex64.sys" is
// named, and the user either starts from the installation's settings (the
// old file kept beside as "Talvex64.sys.danificado") or stops the program.
#pragma once

namespace talvex::shellui {

// Reads the settings into the program's record. false: the user chose to
// stop, or the defaults could not be written (said why); nothing else of
// the program runs then.
bool PreparaDefinicoes();

} // namespace talvex::shellui
