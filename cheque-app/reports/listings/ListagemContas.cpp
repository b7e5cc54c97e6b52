// The account listing model; see ListagemContas.h.
#include "ListagemContas.h"

#include "Mensagens.h"
#include "database/BaseDados.h"

namespace talvex::reports {

using shellui::msgBox;

// Builds and keeps the rows of the account listing. lista turns the chosen order and ranges into a
// bound query through ConsultaListagem, puts the result in the shared recordset RsClientes and
// copies its records, through LinhaDoRegisto, in front of the blank rows. The data rows therefore
// come first and processados is the last of them, which bounds the loops that mark or clear them.
// clique later searches RsClientes again for the address, so that recordset has to stay open after
// the listing.
const QStringList& CabecalhosListagem() {
    static const QStringList h = {QStringLiteral("Código"),        QStringLiteral("Nome"),
                                  QStringLiteral("Código Postal"), QStringLiteral("NIF"),
                                  QStringLiteral("Telefone"),      QStringLiteral("Fax"),
                                  QStringLiteral("Tipo"),          QStringLiteral("S")};
    return h;
}

// Only Nome and TipoConta filter on their own range; the other orders keep the code range and
// change just the sort. CodigoPostal with codes 100 to 200 gives "Sigla >= ? and Sigla <= ? order
// by Cpostal" with the values 100 and 200. The values must stand in the order of the question
// marks.
Consulta ConsultaListagem(OrdemListagem ordem, const IntervalosListagem& i) {
    const QString base = QStringLiteral("Select * from clientes where ");
    const QVariantList codigos = {i.codigoX, i.codigoY};
    const QString porCodigo = QStringLiteral("Sigla >= ? and Sigla <= ? order by ");
    switch (ordem) {
    case OrdemListagem::Codigo:
        return {base + porCodigo + QStringLiteral("Sigla"), codigos};
    case OrdemListagem::Nome:
        return {base + QStringLiteral("Nome >= ? and Nome <= ? order by Nome"), {i.nomeX, i.nomeY}};
    case OrdemListagem::CodigoPostal:
        return {base + porCodigo + QStringLiteral("Cpostal"), codigos};
    case OrdemListagem::TipoConta:
        return {base + QStringLiteral("TipoConta >= ? and TipoConta <= ? order by TipoConta, Nome"),
                {i.tipoX, i.tipoY}};
    case OrdemListagem::TipoDeposito:
        return {base + porCodigo + QStringLiteral("TipoDeposito"), codigos};
    case OrdemListagem::Chave:
        return {base + porCodigo + QStringLiteral("Chave"), codigos};
    }
    // A value outside the enumeration falls back to the order by code.
    return {base + porCodigo + QStringLiteral("Sigla"), codigos};
}

// The position in campos is the grid column, so the two must change together. The null entry
// stands at kColunaMarca and takes the mark instead of a field, which is why a new row starts
// selected.
LinhaListagem LinhaDoRegisto(const db::Recordset& rs) {
    static const char* const campos[] = {"Sigla", "Nome",      "Cpostal", "Chave",  "Telefone",
                                         "Email", "TipoConta", nullptr,   "morada", "localidade"};
    LinhaListagem l;
    for (int c = 0; c < kColunasListagem; ++c)
        l[std::size_t(c)] = campos[c] ? rs.textOr(QString::fromLatin1(campos[c])) : kMarca;
    return l;
}

ListagemContas::ListagemContas() {
    limpa();
}

// Grid row 1 is element 0, because the heading is not stored. Row 0 or a row past the end makes
// at() throw std::out_of_range.
LinhaListagem& ListagemContas::linha(int r) {
    return linhas_.at(std::size_t(r - 1));
}
const LinhaListagem& ListagemContas::linha(int r) const {
    return linhas_.at(std::size_t(r - 1));
}

void ListagemContas::limpa() {
    linhas_.assign(kLinhasVaziasListagem, LinhaListagem{});
}

void ListagemContas::lista(OrdemListagem ordem, const IntervalosListagem& intervalos) {
    limpa();
    const Consulta q = ConsultaListagem(ordem, intervalos);
    RsClientes.close();
    RsClientes = BaseDados.snapshot(q.sql, q.parametros);
    // Set before the empty check, so a selection without accounts leaves both counters at zero.
    processados = seleccionados = 0;
    if (RsClientes.eof()) {
        msgBox(QStringLiteral("Não encontrei o registo no  ficheiro."), Botoes::Ok, Icone::Nenhum,
               QStringLiteral("Mensagem de informação de Procura"));
        return;
    }
    std::vector<LinhaListagem> novas;
    for (RsClientes.moveFirst(); !RsClientes.eof(); RsClientes.moveNext())
        novas.push_back(LinhaDoRegisto(RsClientes));
    // Inserting at the front pushes the blank rows down: 3 accounts give 17 stored rows and, with
    // the heading, 18 grid rows.
    linhas_.insert(linhas_.begin(), novas.begin(), novas.end());
    processados = seleccionados = static_cast<int>(novas.size());
}

// Sets the count outright instead of adding to it, so rows that were already marked are not
// counted twice.
void ListagemContas::seleccionaTodos() {
    for (int r = 1; r <= processados; ++r)
        linha(r)[kColunaMarca] = kMarca;
    seleccionados = processados;
}

void ListagemContas::limpaSeleccao() {
    for (int r = 1; r <= processados; ++r)
        linha(r)[kColunaMarca].clear();
    seleccionados = 0;
}

void ListagemContas::clique(int r, int c) {
    // The heading is row 0 and the last row is linhasGrelha() - 1; other clicks change nothing.
    if (r < 1 || r >= linhasGrelha()) return;
    QString& marca = linha(r)[kColunaMarca];
    if (marca.trimmed().isEmpty()) {
        marca = kMarca;
        ++seleccionados;
    } else {
        marca.clear();
        --seleccionados;
    }
    // The mark has already been toggled here, so a click on the code column does both things, and
    // the toggle stands even when the search below finds nothing.
    if (c != 0) return;
    const QString codigo = linha(r)[0];
    if (codigo.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Código do cliente inválido"), Botoes::Ok, Icone::Nenhum,
               QStringLiteral("Problemas na procura"));
        return;
    }
    // The search moves the current record of RsClientes, and the message below reads its fields
    // from there.
    RsClientes.findFirst(QStringLiteral("Sigla = ?"), {codigo});
    if (RsClientes.noMatch()) {
        msgBox(QStringLiteral("Não encontrei o Cliente"), Botoes::Ok, Icone::Nenhum,
               QStringLiteral("Problemas na Procura"));
        return;
    }
    msgBox(QStringLiteral("Nome: ") + RsClientes.textOr(QStringLiteral("Nome")) +
               QStringLiteral("\r\n") + QStringLiteral("Morada: ") +
               RsClientes.textOr(QStringLiteral("morada")) + QStringLiteral("\r\n") +
               QStringLiteral("Localidade: ") + RsClientes.textOr(QStringLiteral("localidade")) +
               QStringLiteral("\r\n") + QStringLiteral("Telefone: ") +
               RsClientes.textOr(QStringLiteral("Telefone")),
           Botoes::Ok, Icone::Nenhum, QStringLiteral("Informação do cliente"));
}

// The counter goes up first because it gives the position: with 3 accounts it becomes 4 and the
// row enters at element 3, grid row 4, after the last account and before the blank rows. The row
// arrives marked, so the selected count rises too.
void ListagemContas::insere(const db::Recordset& rs) {
    ++processados;
    linhas_.insert(linhas_.begin() + (processados - 1), LinhaDoRegisto(rs));
    ++seleccionados;
}

} // namespace talvex::reports
