// The users of the log-in; see GestaoUtilizadores.h.
#include "GestaoUtilizadores.h"

#include "CodigoAcesso.h"
#include "Direitos.h"
#include "database/BaseDados.h"
#include "db/DbError.h"

namespace talvex::admin {

namespace {

// Reads, stores and deletes the user rows of Tabelas, and turns a rights string into check-box
// values and back. GravaUtilizador checks the request first, then hashes a newly typed code or
// keeps the stored hash, and last writes the row found by type and name. The shared RsTabelas is
// reopened after a write so that it shows the new state. Database errors in the two writing
// routines come back as a number, while those of the load reach the caller as exceptions.
const QString kTodasTabelas = QStringLiteral("Select * from Tabelas");
const QString kCampoNome = QStringLiteral("Designação");

// An empty text passes. Only 0 to 9 count, not the digits of other scripts that QChar::isDigit
// would accept.
bool soAlgarismos(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

std::vector<LinhaUtilizador> CarregaUtilizadores() {
    std::vector<LinhaUtilizador> linhas;
    RsTabelas.close();
    RsTabelas = BaseDados.snapshot(QStringLiteral("Select * from Tabelas where Tipo = ?"),
                                   {kTipoUtilizador});
    while (!RsTabelas.eof()) {
        linhas.push_back({RsTabelas.textOr(kCampoNome), RsTabelas.textOr(QStringLiteral("Valor")),
                          RsTabelas.textOr(QStringLiteral("permissões"))});
        RsTabelas.moveNext();
    }
    return linhas;
}

// "101" ticks positions 0 and 2 and leaves the other four clear; characters beyond the sixth are
// ignored.
std::array<bool, kDireitos> DireitosDoTexto(const QString& permissoes) {
    std::array<bool, kDireitos> d{};
    for (int i = 0; i < kDireitos && i < permissoes.size(); ++i)
        d[i] = permissoes[i] == u'1';
    return d;
}

QString TextoDosDireitos(const std::array<bool, kDireitos>& direitos) {
    QString s;
    for (bool d : direitos)
        s += d ? u'1' : u'0';
    return s;
}

bool NomeReservado(const QString& nome) {
    const QString n = nome.trimmed();
    return n.compare(shellui::NomeSupervisor, Qt::CaseInsensitive) == 0 ||
           n.compare(shellui::NomeGeral, Qt::CaseInsensitive) == 0;
}

QString CodigoOculto() {
    // None of these characters is a numeral, so the mask can never equal a code that soAlgarismos
    // accepts.
    return QString(6, QChar(0x2022));
}

ResultadoGravacao GravaUtilizador(const PedidoGravacao& p, int* erro) {
    if (p.nome.trimmed().isEmpty() || p.codigo != p.confirmacao)
        return ResultadoGravacao::DadosIncorrectos;
    // The mask counts as "code unchanged" only when a stored hash came with it; otherwise it fails
    // the numerals check below.
    const bool mantem = p.codigoGuardado && p.codigo == CodigoOculto();
    if (!mantem && !soAlgarismos(p.codigo)) return ResultadoGravacao::DadosIncorrectos;
    if (NomeReservado(p.nome)) return ResultadoGravacao::NomeReservado;
    // The kept value is already a hash and goes back as it is; hashing it again would store a hash
    // of the hash.
    const QString valor = mantem ? *p.codigoGuardado : shellui::cifraCodigo(p.codigo);
    if (valor.isEmpty()) {
        if (erro) *erro = 7; // out of memory while hashing
        return ResultadoGravacao::ErroBase;
    }
    try {
        db::Recordset rs = BaseDados.dynaset(kTodasTabelas);
        // The name is the key, so saving a chosen user under another name adds a second row and
        // leaves the first. Tipo is part of the search to keep lookup entries with the same text
        // out of it.
        rs.findFirst(QStringLiteral("Tipo = ? and Designação = ?"), {kTipoUtilizador, p.nome});
        if (rs.noMatch())
            rs.addNew();
        else
            rs.edit();
        rs.setValue(QStringLiteral("Tipo"), kTipoUtilizador);
        rs.setValue(kCampoNome, p.nome);
        rs.setValue(QStringLiteral("Valor"), valor);
        rs.setValue(QStringLiteral("permissões"), TextoDosDireitos(p.direitos));
        rs.update();
        rs.close();
        RsTabelas.close();
        RsTabelas = BaseDados.snapshot(kTodasTabelas);
    } catch (const db::DbError& e) {
        if (erro) *erro = e.number();
        return ResultadoGravacao::ErroBase;
    }
    return ResultadoGravacao::Gravado;
}

bool EliminaUtilizador(const QString& nome, int* erro) {
    try {
        db::Recordset rs = BaseDados.dynaset(kTodasTabelas);
        rs.findFirst(QStringLiteral("Tipo = ? and Designação = ?"), {kTipoUtilizador, nome});
        // A name that is not found is no error: nothing is removed and the result is still true.
        if (!rs.noMatch()) rs.remove();
        rs.close();
        RsTabelas.close();
        RsTabelas = BaseDados.snapshot(kTodasTabelas);
    } catch (const db::DbError& e) {
        if (erro) *erro = e.number();
        return false;
    }
    return true;
}

} // namespace talvex::admin
