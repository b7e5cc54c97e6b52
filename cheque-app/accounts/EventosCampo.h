// Small event hooks the accounts forms put on their fields: a handler for
// leaving a field (focus out), for a key before the field types it, and for
// a press of a button (as opposed to its release). Each hook is a child of
// the field and dies with it.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace talvex::accounts {

// Runs `aoSair` when the focus moves from the field to another control
// (not when a popup or another window takes it).
void AoSair(QWidget* campo, std::function<void()> aoSair);
// `tecla` sees each key press first; true means the key is consumed.
void AoTeclar(QWidget* campo, std::function<bool(QKeyEvent*)> tecla);

} // namespace talvex::accounts
