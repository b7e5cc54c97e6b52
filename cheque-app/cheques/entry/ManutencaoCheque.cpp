// Cheque record maintenance; see ManutencaoCheque.h. Assigning the form's
// boxes runs their change handlers at once, so the fields are written in
// an order that leaves the stored words and number on the form: the amount
// before the words, the account before the number.
#include "ManutencaoCheque.h"

#include "ConsultasCheque.h"
#include "FraseSintetizador.h"
#include "Saldos.h"
#include "Talvex64.h"

#include "EstadoAcesso.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "db/FileNames.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/Quantia.h"

namespace talvex::entry {

namespace {

using shellui::msgBox;

// Carries out the record operations of the cheque form: new, save, delete and show. The public
// entry takes an operation code, runs its function and, unless that returns false, reopens the
// database and looks for the form's cheque again in RsTabela1. The functions reach the form
// through its widgets and its chequeLido copy, and the database mostly through the shared
// recordsets. That copy, taken when a row is shown or saved, is what the next save compares with
// the stored row. Database errors of an operation end in one handler.
const QString kSqlCheque = QStringLiteral("Select * from Tabela1 where Banco = ? and ncheque = ?");
const QString kSqlPorId = QStringLiteral("Select * from Tabela1 where ID = ?");

QString qualCheque(const QVariantMap& campos) {
    return QStringLiteral("O cheque Nº ") + campos.value(QStringLiteral("ncheque")).toString() +
           QStringLiteral(" da conta ") + campos.value(QStringLiteral("Banco")).toString();
}
// The messages of a row another program changed (3197) or deleted (3167)
// since the form read it.
QString MensagemAlterado(const QVariantMap& campos) {
    return qualCheque(campos) +
           QStringLiteral(" foi alterado por outro programa depois de ser mostrado aqui (erro "
                          "3197).\nNada foi gravado; mostre-o de novo para ver o que está "
                          "guardado.");
}
QString MensagemEliminado(const QVariantMap& campos) {
    return qualCheque(campos) +
           QStringLiteral(" foi eliminado por outro programa depois de ser mostrado aqui (erro "
                          "3167).\nNada foi gravado; para o guardar outra vez use \"Novo\".");
}

QString contaDe(const Talvex64& f) {
    return f.banco()->currentText();
}
// Trimmed because the box shows " 125" with its sign blank while Tabela1 stores "125"; a lookup
// with kSqlCheque depends on both sides agreeing.
QString numeroDe(const Talvex64& f) {
    return f.ncheque()->text().trimmed();
}

// false: the operation ends here, without the closing steps.
bool novo(Talvex64& f) {
    const Configuracao& cfg = ConfiguracaoPrograma();
    f.quantia()->setText(QString());
    f.emissao()->setText(Aparado(cfg.LocalEmissao));
    QDate data = DataTrabalho;
    // Datado picks one of the five buttons, whose caption is a number of days. With "30" on the
    // chosen button the cheque is dated 30 days after DataTrabalho; a value outside 1 to 5 leaves
    // the date there.
    if (cfg.Datado >= 1 && cfg.Datado <= 5)
        data = data.addDays(static_cast<qint64>(ValorInicial(f.preDatado(cfg.Datado)->text())));
    f.data()->setDate(data);
    f.ordem()->setEditText(QString());
    f.extenso()->setText(QString());
    // A new cheque has not been printed, whatever the last one was.
    f.impresso()->setChecked(false);
    f.quantia()->setEnabled(true);
    // Without a copy of a read row, grava skips its comparison with the stored row and treats a
    // row found under this account and number as another cheque.
    f.defineChequeLido(std::nullopt);
    f.ncheque()->setText(QStringLiteral("1"));
    f.manutencao()->setText(QStringLiteral("Gravar"));
    f.quantia()->setFocus(Qt::OtherFocusReason);

    RsClientes.close();
    RsClientes =
        BaseDados.snapshot(QStringLiteral("Select * from clientes where Sigla = ?"), {contaDe(f)});
    // The form is already cleared and stands at number 1 here; the false return keeps the
    // dispatcher from reopening the database.
    if (RsClientes.eof()) return false;
    if (RsClientes.isNull(QStringLiteral("ultimoch"))) {
        // With no ultimoch and no stored cheque, "0" is set and the test below turns it into "1".
        f.ncheque()->setText(NumeroSeguinte(contaDe(f), nullptr).value_or(QStringLiteral("0")));
    } else {
        const QString ultimo = RsClientes.text(QStringLiteral("ultimoch"));
        // Passing a last number guarantees a result, so the optional can be dereferenced.
        f.ncheque()->setText(*NumeroSeguinte(contaDe(f), &ultimo));
    }
    if (ValorInicial(f.ncheque()->text()) < 1) f.ncheque()->setText(QStringLiteral("1"));
    return true;
}

bool grava(Talvex64& f) {
    const Configuracao& cfg = ConfiguracaoPrograma();
    const QString conta = contaDe(f);
    if (f.quantia()->text().trimmed().isEmpty() || conta.trimmed().isEmpty()) {
        msgBox(QStringLiteral("O cheque não pode ser gravado sem Quantia e/ou Conta"), Botoes::Ok,
               Icone::Critico, QStringLiteral("Erro do Operador"));
        f.quantia()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // quantiaAceite shows its own message and moves the focus, so the refusal is silent here. The
    // dereference on the next line relies on it having found a value.
    if (!f.quantiaAceite()) return false;
    const Moeda quantia = *LeQuantia(f.quantia()->text());
    // The account is looked up before the cheque is written, so that a
    // cheque of an unknown account is never stored.
    if (BaseDados.snapshot(QStringLiteral("Select Sigla from clientes where Sigla = ?"), {conta})
            .eof())
        throw db::DbError(db::erro::NoCurrentRecord, QStringLiteral("conta inexistente"));

    const QString numero = numeroDe(f);
    // A cheque that came from the database is read again by ID and its fields are compared with
    // the copy. A change in one field stops the save; testing eof first avoids reading the fields
    // of a deleted row.
    if (const auto& lido = f.chequeLido()) {
        db::Recordset agora = BaseDados.snapshot(kSqlPorId, {lido->id});
        if (agora.eof() || LeChequeLido(agora).campos != lido->campos) {
            msgBox(agora.eof() ? MensagemEliminado(lido->campos) : MensagemAlterado(lido->campos),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Cheque mudado noutro programa"));
            return false;
        }
    }
    RsTabela1.close();
    RsTabela1 = BaseDados.dynaset(kSqlCheque, {conta, numero});
    // A row found under this account and number is the form's own only when the IDs match. If the
    // form holds ID 7 and the search finds ID 9, the checks below decide whether row 9 may be
    // replaced.
    if (!RsTabela1.eof() &&
        (!f.chequeLido() || f.chequeLido()->id != RsTabela1.value(QStringLiteral("ID")).toLongLong())) {
        // Another cheque already holds this account and number.
        const QString qual = QStringLiteral("O cheque Nº ") + numero + QStringLiteral(" da conta ") +
                             conta;
        // The movement key is the account followed by the number, which saiNumero takes from the
        // box as shown. Both " 125" and the trimmed "125" are therefore looked up.
        if (RsTabela1.yesNo(QStringLiteral("impresso")) || ChequeJaLancado(conta + numero) ||
            ChequeJaLancado(conta + f.ncheque()->text())) {
            msgBox(qual + QStringLiteral(" já existe e foi impresso ou registado em conta "
                                         "corrente; não pode ser substituído.\nEscolha outro "
                                         "número para este cheque."),
                   Botoes::Ok, Icone::Critico, QStringLiteral("Número de cheque ocupado"));
            f.ncheque()->setFocus(Qt::OtherFocusReason);
            return false;
        }
        const QString pergunta =
            qual + QStringLiteral(" já existe (à ordem de ") +
            RsTabela1.textOr(QStringLiteral("Ordem")) + QStringLiteral(", no valor de ") +
            MostraQuantia(RsTabela1.textOr(QStringLiteral("quantia"))) +
            QStringLiteral(").\nDeseja substituí-lo por este?");
        if (msgBox(pergunta, Botoes::SimNao, Icone::Questao,
                   QStringLiteral("Número de cheque ocupado")) != Resposta::Sim) {
            f.ncheque()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Editing covers the form's own row as well as one the user agreed to replace, which keeps its
    // ID.
    if (RsTabela1.eof())
        RsTabela1.addNew();
    else
        RsTabela1.edit();
    RsTabela1.setValue(QStringLiteral("quantia"), QuantiaGuardada(quantia));
    RsTabela1.setValue(QStringLiteral("emissão"), f.emissao()->text());
    RsTabela1.setValue(QStringLiteral("Date"), f.data()->date());
    RsTabela1.setValue(QStringLiteral("Ordem"), f.ordem()->currentText());
    RsTabela1.setValue(QStringLiteral("extenso"), f.extenso()->text());
    RsTabela1.setValue(QStringLiteral("Chave"), f.chave()->text());
    RsTabela1.setValue(QStringLiteral("ncheque"), numeroDe(f));
    RsTabela1.setValue(QStringLiteral("Banco"), conta);
    RsTabela1.setValue(QStringLiteral("impresso"), f.impresso()->isChecked());
    RsTabela1.update();
    // The saved row is read back by ID, so the copy holds the values as the database returns them
    // and the next save does not take this one for another program's change.
    const qint64 id = RsTabela1.value(QStringLiteral("ID")).toLongLong();
    f.defineChequeLido(LeChequeLido(BaseDados.snapshot(kSqlPorId, {id})));

    // Comes after the row is stored, so a refused save leaves the account's last number alone.
    GravaUltimoCheque(conta, f.ncheque()->text());

    f.manutencao()->setText(QStringLiteral("Novo"));

    if (cfg.SaldoFinal) {
        db::Currency saldo;
        balances::SaldoDeConta(conta, 1, saldo, DataTrabalho);
        const QString mensagem = FraseSaldo(conta, saldo);
        if (cfg.Sintetizador) PoeFrase(mensagem);
        msgBox(mensagem, Botoes::Ok, Icone::Informacao, QStringLiteral("Informação de Saldo"));
    }
    return true;
}

// Reads the current row of RsTabela1 without moving it, so the caller positions the recordset
// first. Null fields get a value the form can use, such as the configured place of issue,
// DataTrabalho or number "1".
void mostra(Talvex64& f) {
    const Configuracao& cfg = ConfiguracaoPrograma();
    f.manutencao()->setText(QStringLiteral("Novo"));
    db::Recordset& rs = RsTabela1;
    f.quantia()->setText(MostraQuantia(rs.textOr(QStringLiteral("quantia"))));
    f.emissao()->setText(rs.textOr(QStringLiteral("emissão"), cfg.LocalEmissao));
    f.data()->setDate(rs.isNull(QStringLiteral("Date")) ? DataTrabalho
                                                        : rs.date(QStringLiteral("Date")));
    f.ordem()->setEditText(rs.textOr(QStringLiteral("Ordem")));
    f.extenso()->setText(rs.textOr(QStringLiteral("extenso")));
    f.chave()->setText(rs.textOr(QStringLiteral("Chave")));
    f.banco()->setEditText(rs.textOr(QStringLiteral("Banco")));
    f.ncheque()->setText(rs.textOr(QStringLiteral("ncheque"), QStringLiteral("1")));
    f.impresso()->setChecked(rs.yesNo(QStringLiteral("impresso")));
    // Off a row there is nothing to compare later, so the form then counts as holding a new
    // cheque.
    f.defineChequeLido(rs.isOpen() && !rs.eof() && !rs.bof() ? std::optional(LeChequeLido(rs))
                                                             : std::nullopt);
    // A missing picture leaves the background as it is.
    f.carregaFundoConta(f.banco()->currentText());
}

bool elimina(Talvex64& f) {
    const QString pergunta = QStringLiteral("Tem certeza que deseja apagar o cheque à ordem de") +
                             QStringLiteral("\n\r") + f.ordem()->currentText() +
                             QStringLiteral("\n\r") + QStringLiteral("no valor de ") +
                             f.quantia()->text();
    if (msgBox(pergunta, Botoes::OkCancelar, Icone::Nenhum, QStringLiteral("Mensagem de aviso")) !=
        Resposta::Ok)
        return false;
    RsTabela1.close();
    RsTabela1 = BaseDados.dynaset(kSqlCheque, {contaDe(f), numeroDe(f)});
    RsTabela1.remove();
    f.quantia()->setFocus(Qt::OtherFocusReason);
    f.manutencao()->setText(QStringLiteral("Novo"));
    RsTabela1.close();
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1"));
    // After the delete the form shows the last row of the whole table. When none is left, moveLast
    // raises NoCurrentRecord and the dispatcher tells the user there is no record.
    RsTabela1.moveLast();
    mostra(f);
    return true;
}

// A database or disk failure of an operation, in words.
QString MensagemFalhaCheque(std::uint8_t operacao, int numero, const QString& conta,
                            const QString& ncheque) {
    const QString qual =
        QStringLiteral("o cheque Nº ") + ncheque + QStringLiteral(" da conta ") + conta;
    switch (operacao) {
    case OpGravar:
        return MensagemErroDados(numero, QStringLiteral("Não foi possível gravar ") + qual,
                                 QStringLiteral("O cheque não foi gravado e continua no "
                                                "formulário; os cheques já guardados ficaram como "
                                                "estavam."));
    case OpEliminar:
        return MensagemErroDados(numero, QStringLiteral("Não foi possível eliminar ") + qual,
                                 QStringLiteral("O cheque não foi eliminado; está guardado como "
                                                "estava."));
    default:
        return MensagemErroDados(numero, QStringLiteral("Não foi possível ler os cheques"),
                                 QStringLiteral("Nada foi gravado nem mudado."));
    }
}

// The dispatcher searches RsTabela1 straight after this, so the second call has to leave that
// recordset open.
void reabre() {
    AbreBaseDados(0);
    AbreBaseDados(2);
}

} // namespace

// The map takes every field, ID included, because grava compares whole maps; a field left out here
// would hide a change to it.
Talvex64::ChequeLido LeChequeLido(const db::Recordset& rs) {
    Talvex64::ChequeLido l;
    for (const QString& campo : rs.fieldNames())
        l.campos.insert(campo, rs.value(campo));
    l.id = l.campos.value(QStringLiteral("ID")).toLongLong();
    return l;
}

// The box is ticked before the database is tried, so a cheque without a row carries the mark into
// its first save. A database error is reported here and not thrown on; the tick then stays on the
// form.
void MarcaChequeImpresso(Talvex64& f) {
    f.impresso()->setChecked(true);
    const QString conta = contaDe(f);
    const QString numero = numeroDe(f);
    try {
        db::Recordset rs = BaseDados.dynaset(kSqlCheque, {conta, numero});
        if (rs.eof()) return; // not stored yet: its save takes the ticked box
        rs.edit();
        rs.setValue(QStringLiteral("impresso"), true);
        rs.update();
        const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
        // The form's copy follows, or its next save would see another program's change.
        if (f.chequeLido() && f.chequeLido()->id == id)
            f.defineChequeLido(LeChequeLido(BaseDados.snapshot(kSqlPorId, {id})));
    } catch (const db::DbError& e) {
        const QString qual =
            qualCheque({{QStringLiteral("ncheque"), numero}, {QStringLiteral("Banco"), conta}});
        msgBox(
            MensagemErroDados(
                e.number(),
                qual + QStringLiteral(" foi impresso, mas a marca de impresso não ficou gravada"),
                QStringLiteral("O cheque está guardado como estava, sem a marca; grave-o para a "
                               "guardar.")),
            Botoes::Ok, Icone::Exclamacao, QStringLiteral("Marca de impresso"));
    }
}

void ManutencaoCheque(std::uint8_t operacao) {
    if (Talvex64* f = Talvex64::instancia()) ManutencaoCheque(*f, operacao);
}

// A false return from Novo, Gravar or Eliminar ends here without reopening; Mostra has no such
// exit. An unknown code does no work of its own but still reopens and searches.
void ManutencaoCheque(Talvex64& f, std::uint8_t operacao) {
    try {
        switch (operacao) {
        case OpNovo:
            if (!novo(f)) return;
            break;
        case OpGravar:
            if (!grava(f)) return;
            break;
        case OpEliminar:
            if (!elimina(f)) return;
            break;
        case OpMostra:
            mostra(f);
            break;
        default:
            break;
        }
        reabre();
        // Reopening loses the row RsTabela1 stood on, so the cheque is found again by account and
        // trimmed number. A number just proposed by Novo is not stored yet, and the search then
        // finds no row.
        RsTabela1.findFirst(QStringLiteral("Banco = ? and ncheque = ?"), {contaDe(f), numeroDe(f)});
    } catch (const db::DbError& e) {
        // One message serves several cases, among them a save for an unknown account and a delete
        // that emptied the table.
        if (e.number() == db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Não existe nenhum registo no ficheiro"));
        else
            msgBox(MensagemFalhaCheque(operacao, e.number(), contaDe(f), numeroDe(f)), Botoes::Ok,
                   Icone::Critico, QStringLiteral("Manutenção de Cheques"));
        if (ErroDeDisco(e.number())) {
            // Nothing was written; closing the file now would not open it
            // again on a disk that takes nothing, so only the view goes back.
            try {
                RsTabela1.close();
                RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from tabela1"));
            } catch (const db::DbError&) {
                // the next operation says it again
            }
            return;
        }
        reabre();
    }
}

} // namespace talvex::entry
