// Test fixture of the cheque lists; see Fixture.h.
#include "Fixture.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"

namespace teste {

// Opens the test database only after the members are built, so the folder of `pasta` is already
// the current one; each helper then inserts one row with bound values, a default QVariant standing
// for Null.
BaseTeste::BaseTeste() { talvex::AbreBaseDados(1); }

BaseTeste::~BaseTeste() = default;

void BaseTeste::conta(const QVariant& sigla) {
    talvex::BaseDados.execute(QStringLiteral("insert into clientes (Sigla) values (?)"), {sigla});
}

void BaseTeste::cheque(const Cheque& c) {
    talvex::BaseDados.execute(
        QStringLiteral(
            "insert into Tabela1 (Banco, ncheque, Chave, Date, quantia, Ordem, impresso) "
            "values (?, ?, ?, ?, ?, ?, ?)"),
        {c.banco, c.ncheque, c.chave, c.data, c.quantia, c.ordem, c.impresso});
}

} // namespace teste
