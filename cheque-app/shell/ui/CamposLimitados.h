// Text boxes that take no more than their stored field holds. A key past
// the limit is refused and a paste is cut to it, each time with a message
// that names the limit, so nothing is stored longer than its field or
// printed past its frame. Text put in by code is not limited.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace talvex::shellui {

// Limits `campo` to `limite` characters.
void LimitaTexto(QLineEdit* campo, int limite);

// Every text box of `formulario` with a maximum length of its own (the
// forms' fixed widths) says so when the user runs into it.
void AvisaLimitesTexto(QWidget* formulario);

// The message: "Este campo aceita no máximo 50 caracteres; …".
QString MensagemLimiteTexto(int limite);

// Shows that message once the key being handled is done, the focus back on
// `campo` (for key filters of their own that refuse a key past a limit).
void AvisaLimiteTexto(QLineEdit* campo, int limite);

} // namespace talvex::shellui
