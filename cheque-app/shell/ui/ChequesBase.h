// The main window's one read of the cheque table, kept out of the form:
// at its load RsTabela1 becomes every cheque ordered by date and ID,
// standing on the last, where the cheque form then shows it from.
#pragma once

namespace talvex::shellui {

// Throws db::DbError; 3021 when there is no cheque (the view stays open).
void AbreChequesNoUltimo();

} // namespace talvex::shellui
