// The payee table of the payment notice. See Moradas.h.
#include "Moradas.h"

namespace talvex::correspondence {

namespace {

std::vector<Morada> linhas(db::Recordset rs) {
    std::vector<Morada> r;
    for (; !rs.eof(); rs.moveNext())
        r.push_back({rs.textOr(QStringLiteral("Nome")), rs.textOr(QStringLiteral("morada1")),
                     rs.textOr(QStringLiteral("morada2")), rs.textOr(QStringLiteral("Cpostal"))});
    return r;
}

} // namespace

std::vector<Morada> Moradas::todas() const {
    return linhas(bd_.snapshot(QStringLiteral("Select * from moradas")));
}

std::vector<Morada> Moradas::comNome(const QString& nome) const {
    // names are stored cut, so a longer one is sought as it was stored
    return linhas(bd_.snapshot(QStringLiteral("Select * from moradas where Nome = ?"),
                               {nome.left(kTamanhoNomeMorada)}));
}

std::vector<Morada> Moradas::comecadasPor(const QString& inicio) const {
    // a prefix compared as text, so no character of the name acts as a wildcard
    return linhas(bd_.snapshot(
        QStringLiteral("Select * from moradas where substr(Nome, 1, ?) = ? COLLATE JET"),
        {static_cast<int>(inicio.size()), inicio}));
}

void Moradas::grava(const Morada& m) const {
    // Sought by the name as it is stored, or a long name would add a row at
    // every save.
    const QString nome = m.nome.left(kTamanhoNomeMorada);
    db::Recordset rs = bd_.dynaset(QStringLiteral("Select * from moradas where Nome = ?"), {nome});
    if (rs.eof())
        rs.addNew();
    else
        rs.edit();
    rs.setValue(QStringLiteral("Nome"), nome);
    rs.setValue(QStringLiteral("morada1"), m.morada1);
    rs.setValue(QStringLiteral("morada2"), m.morada2);
    rs.setValue(QStringLiteral("Cpostal"), m.cpostal);
    rs.update();
}

} // namespace talvex::correspondence
