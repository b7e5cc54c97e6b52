// Test fixture of the administration forms; see Fixture.h.
#include "Fixture.h"

#include "database/BaseDados.h"

namespace teste {

// Opens the database in the constructor body, when pasta has already been built and is the current
// folder. Rows are written to Tabelas with bound parameters and read back as plain Linha values,
// so a test can compare them after further changes to the table.
BaseTeste::BaseTeste() { talvex::AbreBaseDados(1); }

BaseTeste::~BaseTeste() = default;

QString BaseTeste::caminho(const QString& nome) const { return pasta.filePath(nome); }

int BaseTeste::tabela(int tipo, const QVariant& designacao, const QVariant& valor,
                      const QVariant& permissoes) {
    talvex::BaseDados.execute(
        QStringLiteral(
            "insert into Tabelas (Tipo, Designação, Valor, permissões) values (?, ?, ?, ?)"),
        {tipo, designacao, valor, permissoes});
    // Takes the highest Item as the new row's, which holds while Item numbers grow and nothing
    // else inserts in between.
    return talvex::BaseDados.scalar(QStringLiteral("select max(Item) from Tabelas")).toInt();
}

std::vector<Linha> BaseTeste::linhas() const {
    std::vector<Linha> l;
    auto rs = talvex::BaseDados.snapshot(QStringLiteral("Select * from Tabelas order by Item"));
    for (; !rs.eof(); rs.moveNext())
        l.push_back({rs.value(QStringLiteral("Item")).toInt(),
                     rs.value(QStringLiteral("Tipo")).toInt(),
                     rs.textOr(QStringLiteral("Designação")), rs.textOr(QStringLiteral("Valor")),
                     rs.textOr(QStringLiteral("permissões"))});
    return l;
}

std::vector<Linha> BaseTeste::linhasDoTipo(int tipo) const {
    std::vector<Linha> l;
    // Filtering keeps the Item order of linhas.
    for (const Linha& x : linhas())
        if (x.tipo == tipo) l.push_back(x);
    return l;
}

} // namespace teste
