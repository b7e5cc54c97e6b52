// One rule for the dates of every form: a date box never moves a day its
// month does not have to another day. The box goes back to the date it had
// and says "A data 31-02-2026 não existe…" (RecusaDataInexistente), with the
// focus left on the day for the correction.
#pragma once

class QWidget;

namespace talvex::shellui {

// Hooks every date box of `formulario` (its children at the time of the call).
void RecusaDatasInexistentes(QWidget* formulario);

} // namespace talvex::shellui
