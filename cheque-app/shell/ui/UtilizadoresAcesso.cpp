// The log-in's rows of Tabelas; see UtilizadoresAcesso.h.
#include "UtilizadoresAcesso.h"

#include "database/BaseDados.h"

namespace talvex::shellui {

namespace {
// Reads users and their rights from Tabelas through the shared RsTabelas, and replaces clear codes
// through a recordset of its own, so the write leaves RsTabelas alone. CodigoEmClaro recognises
// the codes that CifraCodigoGuardado is meant to replace. Both trim the stored value, so they
// agree on codes kept with blanks around them.
const QString kSelecaoTabelas = QStringLiteral("Select * from Tabelas order by item");
constexpr int kTipoUtilizador = 1;
} // namespace

std::vector<UtilizadorListado> LeUtilizadoresAcesso() {
    std::vector<UtilizadorListado> r;
    RsTabelas = BaseDados.snapshot(kSelecaoTabelas);
    for (; !RsTabelas.eof(); RsTabelas.moveNext()) {
        const QVariant tipo = RsTabelas.value(QStringLiteral("Tipo"));
        // Filtered here and not in the query, because RsTabelas must be left on the whole table.
        if (!tipo.isValid() || tipo.toInt() != kTipoUtilizador) continue;
        if (RsTabelas.isNull(QStringLiteral("Designação"))) continue;
        r.push_back({RsTabelas.text(QStringLiteral("Designação")),
                     RsTabelas.textOr(QStringLiteral("Valor"))});
    }
    return r;
}

std::optional<QString> PermissoesGuardadas(const QString& nome) {
    RsTabelas = BaseDados.snapshot(kSelecaoTabelas);
    RsTabelas.findFirst(QStringLiteral("Tipo = ? and Designação = ?"), {kTipoUtilizador, nome});
    if (RsTabelas.noMatch()) return std::nullopt;
    return RsTabelas.textOr(QStringLiteral("permissões"));
}

bool CodigoEmClaro(const QString& guardado) {
    const QString t = guardado.trimmed();
    // Without this test an empty code would pass the loop below and count as clear.
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int CifraCodigoGuardado(const QString& nome, const QString& emClaro, const QString& hash) {
    db::Recordset rs = BaseDados.dynaset(
        QStringLiteral("Select * from Tabelas where Tipo = ? and Designação = ? and trim(Valor) = ?"),
        {kTipoUtilizador, nome, emClaro.trimmed()});
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        rs.edit();
        rs.setValue(QStringLiteral("Valor"), hash);
        rs.update();
        ++n;
    }
    return n;
}

} // namespace talvex::shellui
