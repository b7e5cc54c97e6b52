// The table of rights checks and their messages; see Direitos.h.
#include "Direitos.h"
#include "EstadoAcesso.h"

#include <array>
#include <cassert>

namespace talvex::shellui {

namespace {

// Decides whether a user may run an operation: the check's value picks a row of a constant table,
// and that row says which character of the rights string counts and how to read it.
// verificaDireito asks temDireito first and shows the text from textoRecusa only on a refusal; all
// of them take the row from regraDireito. The log-in state defined at the end is never read by
// these functions, which get name and rights as arguments.
constexpr const char* NegadoPermissao =
    "Acesso Negado! Não possui permissão para aceder a esta opção.";
constexpr const char* OperadorSemPermissao = "O operador %1 não tem permissão para aceder a esta opção.";

// One row per Verificacao, in the order of the enumeration.
constexpr std::array<RegraDireito, 9> Regras{{
    {Verificacao::MenuTabelas, 2, false, true, NegadoPermissao, "Aviso de acesso", Icone::Informacao},
    {Verificacao::MenuListagens, 3, false, true, NegadoPermissao, "Aviso de acesso",
     Icone::Informacao},
    {Verificacao::ContasBancosActiva, 2, true, false, OperadorSemPermissao, "Erro de permissão",
     Icone::Exclamacao},
    {Verificacao::ContasBancosLinha, 3, true, false, OperadorSemPermissao, "Erro de permissão",
     Icone::Exclamacao},
    {Verificacao::SaldoUpTotais, 4, false, true, nullptr, nullptr, Icone::Nenhum},
    {Verificacao::EliminarCheque, 5, false, true, "Não tem Permissão para eliminar cheques.",
     "Controlo de utilizadores", Icone::Critico},
    {Verificacao::GrelhaMovimentos, 6, false, true, "Não tem Permissão para alterar movimentos.",
     "Controlo de utilizadores", Icone::Critico},
    {Verificacao::EliminarMovimento, 6, false, true, "Não tem Permissão para eliminar movimentos.",
     "Controlo de utilizadores", Icone::Critico},
    {Verificacao::SoSupervisor, 0, false, true,
     "Acesso Negado! Só o Supervisor do sistema é que tem acesso a esta opção.", "Aviso de acesso",
     Icone::Informacao},
}};

} // namespace

const RegraDireito& regraDireito(Verificacao v) {
    // The enumeration's value is the index, so a new or moved check needs the same change in
    // Regras; the assert notices a mismatch only in builds that keep asserts.
    const auto& r = Regras[static_cast<std::size_t>(v)];
    assert(r.verificacao == v);
    return r;
}

bool temDireito(Verificacao v, const QString& nomeUtilizador, const QString& permissoes) {
    const RegraDireito& r = regraDireito(v);
    if (r.supervisorPassa && nomeUtilizador == NomeSupervisor) return true;
    // Position 0 has no character to consult; leaving here also keeps the index below from
    // becoming -1.
    if (r.posicao == 0) return false;
    if (permissoes.size() < r.posicao) return !r.recusaSeNaoUm;
    const QChar c = permissoes.at(r.posicao - 1);
    // With "11110001", EliminarCheque reads position 5, a "0", and is refused, while
    // ContasBancosLinha reads position 3, a "1", and passes.
    return r.recusaSeNaoUm ? c == QLatin1Char('1') : c != QLatin1Char('0');
}

QString textoRecusa(Verificacao v, const QString& nomeUtilizador) {
    const RegraDireito& r = regraDireito(v);
    if (!r.mensagem) return {};
    QString t = QString::fromUtf8(r.mensagem);
    // arg() on a text without a place marker makes Qt log a warning, hence the test.
    return t.contains(QLatin1String("%1")) ? t.arg(nomeUtilizador) : t;
}

bool verificaDireito(Verificacao v, const QString& nomeUtilizador, const QString& permissoes) {
    if (temDireito(v, nomeUtilizador, permissoes)) return true;
    const RegraDireito& r = regraDireito(v);
    if (r.mensagem)
        msgBox(textoRecusa(v, nomeUtilizador), Botoes::Ok, r.icone, QString::fromUtf8(r.titulo));
    return false;
}

} // namespace talvex::shellui

namespace talvex {
QString NomeUtilizador;
QString PermissoesUtilizador;
QDate DataTrabalho;
} // namespace talvex
