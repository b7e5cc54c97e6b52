// The database side of ContasBancos; see MovimentosConta.h.
#include "MovimentosConta.h"

#include "Mensagens.h"
#include "Saldos.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

#include <QHash>
#include <QStringList>

namespace talvex::accounts {

namespace {

// Reads, shows, saves and deletes the movements of the table contas for the statement grid.
// Visualizar fills an Extracto: an opening balance summed by the database in row 1, then the
// filtered movements from row 2, of which only keys and amounts are loaded at first.
// LeLinhasExtracto, registered as the grid's reader, fills in the other cells later and keeps the
// stored values in `lido`. GravaMovimentos compares each line with that copy and with the row as
// it stands now, so that only changed lines are written and another program's change is not
// overwritten. The shared recordset RsContas is replaced by viewing, saving and deleting.
const QString kDebito = QStringLiteral("débito");
const QString kCredito = QStringLiteral("Crédito");

Currency valorOuZero(const db::Recordset& rs, const QString& campo) {
    const QVariant v = rs.value(campo);
    return v.isValid() ? v.value<Currency>() : Currency{};
}

// A movement amount as the grid shows it: empty for an empty field.
QString celulaValor(const db::Recordset& rs, const QString& campo) {
    // A Null field gives an empty cell and a stored 0 gives a formatted zero. valorDaCelula keeps
    // the same distinction on the way back, so an untouched Null does not look like a change.
    const QVariant v = rs.value(campo);
    if (!v.isValid()) return {};
    return FormataMoeda(v.value<Currency>().ten_thousandths, QString::fromLatin1(kPadraoValor));
}

// An amount cell as the field's value: a blank cell stays an empty field;
// one that is no amount stops the save (13) rather than store 0.
QVariant valorDaCelula(const QString& celula) {
    if (celula.trimmed().isEmpty()) return {};
    const auto v = LeMoedaRegional(celula.trimmed());
    if (!v) throw db::DbError(db::erro::TypeMismatch, TextoMontanteInvalido(celula));
    return QVariant::fromValue(Currency::fromTenThousandths(*v));
}

// These names drive both the copy taken from a row and the comparison in iguais. A further field
// must also be added to camposDaLinha and to the setValue calls of gravaLinhas, or it would be
// compared without being written.
const QStringList& camposGravados() {
    static const QStringList c{QStringLiteral("Date"),
                               QStringLiteral("descrição"),
                               QStringLiteral("Banco"),
                               kDebito,
                               kCredito,
                               QStringLiteral("pica")};
    return c;
}

// The fields a save writes, as the row holds them.
QVariantMap camposMovimento(const db::Recordset& rs) {
    QVariantMap m;
    for (const QString& c : camposGravados())
        m.insert(c, rs.value(c));
    return m;
}

// The same fields as the grid line would write them.
QVariantMap camposDaLinha(const LinhaExtracto& l) {
    const auto data = LeData(l.celulas[0].trimmed());
    QVariantMap m;
    m.insert(QStringLiteral("Date"), data ? QVariant(*data) : QVariant());
    // An empty text stands for a Null field here, because textOr showed the Null as an empty cell.
    m.insert(QStringLiteral("descrição"),
             l.celulas[1].isEmpty() ? QVariant() : QVariant(l.celulas[1]));
    m.insert(QStringLiteral("Banco"), l.celulas[2].isEmpty() ? QVariant() : QVariant(l.celulas[2]));
    m.insert(kDebito, valorDaCelula(l.celulas[3]));
    m.insert(kCredito, valorDaCelula(l.celulas[4]));
    m.insert(QStringLiteral("pica"), l.visto);
    return m;
}

// Null equals only Null. Amounts are compared as Currency and the tick as a boolean, so that a
// different variant type for the same value does not count as a change; the remaining fields are
// compared as text.
bool iguais(const QVariantMap& a, const QVariantMap& b) {
    for (const QString& c : camposGravados()) {
        const QVariant x = a.value(c), y = b.value(c);
        if (x.isValid() != y.isValid()) return false;
        if (!x.isValid()) continue;
        if (x.canConvert<Currency>() && y.canConvert<Currency>() &&
            x.metaType() == QMetaType::fromType<Currency>()) {
            if (x.value<Currency>() != y.value<Currency>()) return false;
        } else if (c == QStringLiteral("pica")) {
            if (x.toBool() != y.toBool()) return false;
        } else if (x.toString() != y.toString()) {
            return false;
        }
    }
    return true;
}

QString qualMovimento(const LinhaExtracto& l) {
    return QStringLiteral("O movimento de ") + l.celulas[0].trimmed() + QStringLiteral(" \"") +
           l.celulas[1].trimmed() + QStringLiteral("\"");
}

} // namespace

QString TextoMovimentoAlterado(const LinhaExtracto& l) {
    return qualMovimento(l) +
           QStringLiteral(" foi alterado por outro programa depois de ser lido (erro 3197).\n\r"
                          "Nada foi gravado: carregue em Visualizar para ver os movimentos como "
                          "estão guardados e refaça a alteração.");
}

// The two numbers alone are not enough, since the database layer may raise them too. The test
// relies on the opening words that qualMovimento gives to both conflict texts, so those words and
// this prefix must change together.
bool ConflitoMovimento(const db::DbError& e) {
    return (e.number() == db::erro::ChangedByOther || e.number() == db::erro::RecordDeleted) &&
           e.text().startsWith(QStringLiteral("O movimento "));
}

QString TextoMovimentoEliminado(const LinhaExtracto& l) {
    return qualMovimento(l) +
           QStringLiteral(" foi eliminado por outro programa depois de ser lido (erro 3167).\n\r"
                          "Nada foi gravado: carregue em Visualizar para ver os movimentos como "
                          "estão guardados.");
}

// Each condition with a "?" appends its value at the same step, so the order of `valores` matches
// the placeholders. For one account, debits only, from 1 to 31 March, the result is "Banco = ? and
// débito > 0 and Date between ? and ?" with three values. With `abertura` the date part becomes
// "Date < ?" with 1 March, so no movement falls into both selections.
QString CondicaoMovimentos(const FiltroMovimentos& f, bool abertura, QVariantList& valores) {
    QStringList c;
    if (!f.banco.isEmpty() && f.banco != kTodasContas) {
        c << QStringLiteral("Banco = ?");
        valores << f.banco;
    }
    // The ticked filter takes precedence over debits and credits. Without it, both of those set or
    // neither set means no condition on the amount.
    if (f.picados) {
        c << QStringLiteral("pica = ?");
        valores << true;
    } else if (f.debitos && !f.creditos) {
        c << QStringLiteral("débito > 0");
    } else if (f.creditos && !f.debitos) {
        c << QStringLiteral("Crédito > 0");
    }
    if (abertura) {
        if (f.desde) {
            c << QStringLiteral("Date < ?");
            valores << *f.desde;
        }
    } else if (f.desde && f.ate) {
        // Both end dates are included; if either is absent, the list has no date limit.
        c << QStringLiteral("Date between ? and ?");
        valores << *f.desde << *f.ate;
    }
    // Callers put this text straight after "where", so an empty filter still needs a condition
    // that is true for each row.
    return c.isEmpty() ? QStringLiteral("1 = 1") : c.join(QStringLiteral(" and "));
}

LinhaExtracto SaldoAnterior(const FiltroMovimentos& f) {
    QVariantList v;
    const QString onde = CondicaoMovimentos(f, true, v);
    // Summed by the database: years of movements before the range need not
    // come to the program one by one.
    const QVariant soma = BaseDados.scalar(
        QStringLiteral("Select sum(coalesce(Crédito, 0)) - sum(coalesce(débito, 0)) from "
                       "contas where ") +
            onde,
        v);
    // The sum comes back in ten-thousandths: credits of 100 and debits of 30 give 700000, which is
    // 70.
    const Currency saldo = Currency::fromTenThousandths(soma.isValid() ? soma.toLongLong() : 0);
    LinhaExtracto l;
    l.celulas[2] = QStringLiteral(" ");
    const QString zero = FormataSaldo({});
    if (saldo == Currency{}) {
        l.celulas[1] = QStringLiteral("Sem Saldo Anterior");
        l.celulas[3] = zero;
        l.celulas[4] = zero;
    } else if (saldo > Currency{}) {
        l.celulas[1] = QStringLiteral("Saldo Anterior Credor");
        l.celulas[3] = zero;
        l.celulas[4] = FormataSaldo(saldo);
    } else {
        l.celulas[1] = QStringLiteral("Saldo Anterior Devedor");
        // The sign is turned, because the debit column shows a debtor balance as a positive
        // amount: -70 appears as 70.
        l.celulas[3] = FormataSaldo(-saldo);
        l.celulas[4] = zero;
    }
    return l;
}

namespace {

// A stored movement's line, every cell filled.
void preencheLinha(LinhaExtracto& l, const db::Recordset& rs) {
    const QVariant data = rs.value(QStringLiteral("Date"));
    l.celulas[0] = data.isValid() ? FormataData(data.toDate()) : QString();
    l.celulas[1] = rs.textOr(QStringLiteral("descrição"));
    l.celulas[2] = rs.textOr(QStringLiteral("Banco"));
    l.celulas[3] = celulaValor(rs, kDebito);
    l.celulas[4] = celulaValor(rs, kCredito);
    l.celulas[7] = rs.textOr(QStringLiteral("ID"));
    l.visto = rs.yesNo(QStringLiteral("pica"));
    // This copy is what gravaLinhas later compares with the grid and with the database, so it must
    // come from the same read as the cells.
    l.lido = camposMovimento(rs);
    l.temValores = true;
    l.debito = valorOuZero(rs, kDebito);
    l.credito = valorOuZero(rs, kCredito);
    l.porLer = false;
}

} // namespace

// Fetches a whole batch of lines with one query. The rows may come back in any order, so they are
// matched through their ID. A line whose row has gone meanwhile gets no data and keeps `porLer`,
// which makes gravaLinhas pass over it.
void LeLinhasExtracto(const std::vector<LinhaExtracto*>& linhas) {
    if (linhas.empty()) return;
    QHash<qlonglong, LinhaExtracto*> porId;
    QVariantList ids;
    QStringList marcas;
    for (LinhaExtracto* l : linhas) {
        const qlonglong id = l->celulas[7].toLongLong();
        porId.insert(id, l);
        ids << id;
        marcas << QStringLiteral("?");
    }
    db::Recordset rs = BaseDados.snapshot(
        QStringLiteral("Select * from contas where ID in (") + marcas.join(u',') + u')', ids);
    for (; !rs.eof(); rs.moveNext())
        if (LinhaExtracto* l = porId.value(rs.value(QStringLiteral("ID")).toLongLong())) {
            const Currency saldo = l->saldo;
            preencheLinha(*l, rs);
            l->saldo = saldo;
        }
}

void InsereMovimentos(Extracto& e, const FiltroMovimentos& f) {
    QVariantList v;
    const QString onde = CondicaoMovimentos(f, false, v);
    RsContas.close();
    // The ID settles the order of movements on the same date, so the lines and their running
    // balances come out alike at each viewing.
    RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas where ") + onde +
                                      QStringLiteral(" order by Date, ID"),
                                  v);
    // One pass over the keys and amounts; the other cells are read as the
    // lines are looked at (Extracto::linha).
    db::RowCopy copia;
    // The order of this list fixes the column numbers used in the callback: 0 is the ID, 1 the
    // debit, 2 the credit and 3 the description.
    RsContas.copyRest({RsContas.fieldIndex(QStringLiteral("ID")), RsContas.fieldIndex(kDebito),
                       RsContas.fieldIndex(kCredito),
                       RsContas.fieldIndex(QStringLiteral("descrição"))},
                      copia);
    e.proximaLinha = 2;
    // Row 1 belongs to the opening balance. The minimum keeps the insertion inside the grid when
    // that line could not be added.
    e.insereVarias(std::min(e.proximaLinha, e.linhasGrelha()), copia.size(),
                   [&copia](std::size_t i, LinhaExtracto& l) {
                       l.porLer = true;
                       l.celulas[7] = QString::number(copia.value(i, 0).toLongLong());
                       l.temValores = true;
                       l.debito = copia.isNull(i, 1) ? Currency{} : copia.currency(i, 1);
                       l.credito = copia.isNull(i, 2) ? Currency{} : copia.currency(i, 2);
                       // Noted now, because the description cell itself stays unread until the
                       // line is looked at.
                       l.semDescricao = copia.isNull(i, 3) || copia.text(i, 3).trimmed().isEmpty();
                   });
    e.proximaLinha += static_cast<int>(copia.size());
    e.defineLeitor(LeLinhasExtracto);
}

QString ExisteChequesPreDatados(const QString& conta, const QDate& dataTrabalho) {
    // The two modules mark "all accounts" with constants of their own, so the grid's one is
    // translated first.
    const balances::PreDatados p = balances::SomaChequesPreDatados(
        conta == kTodasContas ? balances::kTodos : conta, dataTrabalho);
    balances::ReabreTodosCheques();
    QString aviso = QStringLiteral("Existem, ") + QString::number(p.cheques) +
                    QStringLiteral(" Cheques Pré-datados no valor de ") +
                    FormataMoeda(p.total.ten_thousandths, u"###,###,###,##0.00");
    if (!p.ilegiveis.isEmpty()) aviso += u'\n' + balances::AvisoQuantiasIlegiveis(p);
    return aviso;
}

bool ErroBloqueio(int n) {
    // 3197: the optimistic check found the row changed by another user.
    return n == 3046 || n == 3158 || (n >= 3186 && n <= 3189) || n == 3218 || n == 3260 ||
           n == db::erro::ChangedByOther;
}

// The limit named in the text is that of a 64-bit count of ten-thousandths: 9223372036854775807 /
// 10000 is 922337203685477.5807.
QString TextoMontanteInvalido(const QString& texto) {
    return QStringLiteral("O montante ") + texto.trimmed() +
           QStringLiteral(" não é válido: o maior montante é 922.337.203.685.477,58.");
}

QString TextoBloqueio() {
    return QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n\r"
                          "Aguarde uns segundos, e tente a operação novamente");
}

namespace {

// The updatable view of the movement of one ID, within the filter's
// account; an ID that is no movement gives an empty view, where a new row
// can be added.
db::Recordset vistaMovimento(const QString& banco, const QString& id) {
    // A blank ID becomes -1 so that the view comes back empty and is ready for addNew.
    const qlonglong n = id.trimmed().isEmpty() ? -1 : id.trimmed().toLongLong();
    if (banco.isEmpty() || banco == kTodasContas)
        return BaseDados.dynaset(QStringLiteral("Select * from contas where ID = ?"), {n});
    // With an account filter, a movement that another program moved to a different account is not
    // found either, and gravaLinhas reports it as deleted.
    return BaseDados.dynaset(QStringLiteral("Select * from contas where Banco = ? and ID = ?"),
                             {banco, n});
}

void gravaLinhas(const Extracto& e, const QString& banco) {
    // Every changed stored line is checked before anything is written: a
    // movement another program deleted is never added back, one it changed
    // is never overwritten. An unchanged line, and a line never read from
    // the database, leaves its row as it is now.
    std::vector<int> aGravar;
    // Starts at 2 because row 1 is the opening balance, which is no stored movement.
    for (int r = 2; r < e.linhasGrelha(); ++r) {
        // linhaSemLer avoids loading the lines that were never looked at; they cannot have been
        // edited and are skipped just below.
        const LinhaExtracto& l = e.linhaSemLer(r);
        if (l.terminaExtracto()) break;
        if (l.porLer || l.eliminado) continue;
        if (l.id().trimmed().isEmpty()) {
            aGravar.push_back(r);
            continue;
        }
        // Converting here makes an invalid amount in a stored line stop the save before the first
        // write. New lines are converted only in the second pass.
        const QVariantMap novo = camposDaLinha(l);
        if (!l.lido.isEmpty() && iguais(novo, l.lido)) continue; // not changed here
        db::Recordset rs = vistaMovimento(banco, l.id());
        if (rs.eof()) throw db::DbError(db::erro::RecordDeleted, TextoMovimentoEliminado(l));
        // Compares the row as it is now with the copy from reading time. If the debit was read as
        // 10, changed here to 12 and elsewhere to 15, 15 differs from 10 and the save stops.
        if (!l.lido.isEmpty() && !iguais(camposMovimento(rs), l.lido))
            throw db::DbError(db::erro::ChangedByOther, TextoMovimentoAlterado(l));
        aGravar.push_back(r);
    }
    for (const int r : aGravar) {
        const LinhaExtracto& l = e.linhaSemLer(r);
        RsContas.close();
        // Each line gets its own view, opened anew: one row to edit for a stored movement, an
        // empty one for a new line.
        RsContas = vistaMovimento(banco, l.id());
        if (l.id().trimmed().isEmpty()) {
            RsContas.addNew();
        } else {
            RsContas.edit();
        }
        const auto data = LeData(l.celulas[0].trimmed());
        RsContas.setValue(QStringLiteral("Date"), data ? QVariant(*data) : QVariant());
        RsContas.setValue(QStringLiteral("descrição"), l.celulas[1]);
        RsContas.setValue(QStringLiteral("Banco"), l.celulas[2]);
        RsContas.setValue(kDebito, valorDaCelula(l.celulas[3]));
        RsContas.setValue(kCredito, valorDaCelula(l.celulas[4]));
        RsContas.setValue(QStringLiteral("pica"), l.visto);
        RsContas.update();
    }
}

} // namespace

void GravaMovimentos(const Extracto& e, const QString& banco) {
    // One transaction for the whole grid, so the lines reach the disk
    // together; a failure still keeps the lines written before it.
    auto desfaz = [] {
        try {
            BaseDados.execute(QStringLiteral("ROLLBACK"));
        } catch (const db::DbError&) {
            // no transaction left to undo
        }
    };
    // IMMEDIATE takes the write lock at the start, so no other connection can change a row between
    // the check in gravaLinhas and its update. It stands outside the try: if it fails, no
    // transaction has been opened that needs ending.
    BaseDados.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        gravaLinhas(e, banco);
    } catch (...) {
        try {
            // After a conflict found in the first pass this commits nothing, as no line has been
            // written by then.
            BaseDados.execute(QStringLiteral("COMMIT"));
        } catch (const db::DbError&) {
            desfaz();
        }
        // Passes on the error that stopped the save, not one from the COMMIT above, so that the
        // caller can test it with ConflitoMovimento or ErroBloqueio.
        throw;
    }
    try {
        BaseDados.execute(QStringLiteral("COMMIT"));
    } catch (const db::DbError&) {
        // Without the rollback a failed COMMIT could leave the transaction open, and the next
        // BEGIN would fail.
        desfaz();
        throw;
    }
}

void EliminaMovimento(const QString& id) {
    {
        db::Recordset rs = BaseDados.dynaset(QStringLiteral("Select * from contas where ID = ?"),
                                             {id.trimmed().toLongLong()});
        // An ID that is no longer in the table removes nothing and raises no error.
        if (!rs.eof()) rs.remove();
        rs.close();
    }
    RsContas.close();
    // Reopened after the deletion, so the snapshot lacks the deleted row. It holds the movements
    // of all accounts, not those of the last filter.
    RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas"));
}

// Clears the grid and rebuilds it in a fixed order: opening balance, movements, totals, then the
// notice on post-dated cheques. A failed opening balance is reported and the movements are still
// listed; a failure in the movements is reported and returns before `concluida` is set.
// NoCurrentRecord is passed over without a message in both steps.
ResultadoVista Visualizar(Extracto& e, const FiltroMovimentos& f, const QDate& dataTrabalho) {
    using shellui::msgBox;
    using shellui::numeroErro;
    ResultadoVista r;
    e.limpa();
    try {
        e.insere(1, SaldoAnterior(f));
    } catch (const db::DbError& x) {
        if (x.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro Saldo Anterior nº ") + numeroErro(x.number()));
    }
    try {
        InsereMovimentos(e, f);
    } catch (const db::DbError& x) {
        if (x.number() != db::erro::NoCurrentRecord) {
            msgBox(QStringLiteral("Erro: Manutênção de Contas nº ") + numeroErro(x.number()));
            return r;
        }
    }
    // With five movements proximaLinha ends at 7, so this gives 6: the opening balance and the
    // five lines.
    r.linhasExtracto = e.proximaLinha - 1;
    // Can run before the lines are fully read, because InsereMovimentos has already stored the
    // debit and credit of each one.
    e.calculaTotais();
    try {
        r.mensagem = ExisteChequesPreDatados(f.banco, dataTrabalho);
    } catch (const db::DbError&) {
        // The notice stays empty; the statement itself is complete.
    }
    r.concluida = true;
    return r;
}

} // namespace talvex::accounts
