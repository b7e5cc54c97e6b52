// The cheques of a "Selecção" run: the rows of the cheque form's selection
// as RsTabela1 holds it, read without moving the form off its row.
#include "talvex/printing/FormularioCheque.h"

#include "database/BaseDados.h"

namespace talvex::printing {

std::vector<qint64> FormularioCheque::seleccao() const {
    return ChequesDeRsTabela1();
}

std::vector<qint64> ChequesDeRsTabela1() {
    std::vector<qint64> ids;
    if (!RsTabela1.isOpen() || !RsTabela1.hasField("ID")) {
        db::Recordset todos = BaseDados.snapshot("Select ID from Tabela1");
        for (; !todos.eof(); todos.moveNext())
            ids.push_back(todos.value("ID").toLongLong());
        return ids;
    }
    if (RsTabela1.recordCount() == 0) return ids;
    const bool sobreLinha = !RsTabela1.eof() && !RsTabela1.bof();
    const db::Bookmark onde = sobreLinha ? RsTabela1.bookmark() : db::Bookmark{};
    for (RsTabela1.moveFirst(); !RsTabela1.eof(); RsTabela1.moveNext())
        ids.push_back(RsTabela1.value("ID").toLongLong());
    if (sobreLinha)
        RsTabela1.setBookmark(onde);
    else
        RsTabela1.moveFirst();
    return ids;
}

} // namespace talvex::printing
