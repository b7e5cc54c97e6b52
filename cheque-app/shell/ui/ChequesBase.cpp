// The main window's cheque view; see ChequesBase.h.
#include "ChequesBase.h"

#include "database/BaseDados.h"

namespace talvex::shellui {

void AbreChequesNoUltimo() {
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1 order by date, ID"));
    RsTabela1.moveLast();
}

} // namespace talvex::shellui
