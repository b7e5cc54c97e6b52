// How the accounts windows sit in the main window's MDI area: a fixed
// border with a minimise and a close button but no maximise button, and,
// for the movements window, centred in the area once it has been placed.
// Called from a form's ParentChange; does nothing outside an MDI area.
#pragma once

class QWidget;

namespace talvex::accounts {

// True once the form's MDI window has been set up (later calls do nothing).
bool ColocaJanelaFixa(QWidget* form, bool centra);

} // namespace talvex::accounts
