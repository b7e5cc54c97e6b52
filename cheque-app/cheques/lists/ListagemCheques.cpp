// The cheque listing: query, rows, totals; see ListagemCheques.h.
#include "ListagemCheques.h"

#include "database/BaseDados.h"
#include "db/DbError.h"
#include "db/JetText.h"
#include "talvex/runtime/Quantia.h"

#include <algorithm>

namespace talvex::lists {

namespace {

// The result is joined to the SQL as text, since a column name cannot be a bound parameter. It can
// only be one of these four fixed names, with the date for anything not matched above.
QString campoOrdenacao(Ordenacao o) {
    switch (o) {
    case Ordenacao::Numero:
        return QStringLiteral("ncheque");
    case Ordenacao::Chave:
        return QStringLiteral("Chave");
    case Ordenacao::Entrada:
        return QStringLiteral("ID");
    case Ordenacao::Data:
        break;
    }
    return QStringLiteral("Date");
}

} // namespace

// Builds the query from the criteria, copies the needed fields of all rows and then adds up the
// amounts in a second pass. A database failure is returned in erro instead of being thrown, so the
// caller has to look at it.
ResultadoListagem ListaCheques(const CriteriosListagem& c) {
    ResultadoListagem r;
    try {
        QString sql = QStringLiteral("Select * from Tabela1 where Banco between ? and ?");
        // The values must be added in the same order as the question marks in the text, so each
        // condition extends both together.
        QVariantList p{c.contaDesde, c.contaAte};
        // An empty pattern leaves the condition out, which lists every payee.
        if (!c.ordem.isEmpty()) {
            sql += QStringLiteral(" and Ordem like ?");
            p << c.ordem;
        }
        // Here the start date itself is excluded and there is no upper limit: from 14-03 the first
        // cheque listed is one of 15-03. The normal period includes both its ends.
        if (c.preDatados) {
            sql += QStringLiteral(" and Date > ?");
            p << c.desde;
        } else {
            sql += QStringLiteral(" and Date between ? and ?");
            p << c.desde << c.ate;
        }
        sql += QStringLiteral(" order by ") + campoOrdenacao(c.ordenacao);
        RsTabela1 = BaseDados.snapshot(sql, p);
        // The grid's fields of every row, read once; a row's text is made
        // when the grid shows it.
        RsTabela1.copyRest({RsTabela1.fieldIndex(QStringLiteral("quantia")),
                            RsTabela1.fieldIndex(QStringLiteral("ncheque")),
                            RsTabela1.fieldIndex(QStringLiteral("Ordem")),
                            RsTabela1.fieldIndex(QStringLiteral("Date")),
                            RsTabela1.fieldIndex(QStringLiteral("impresso")),
                            RsTabela1.fieldIndex(QStringLiteral("Banco")),
                            RsTabela1.fieldIndex(QStringLiteral("Chave"))},
                           r.linhas.copia_);
    } catch (const db::DbError& e) {
        // The rows read before the failure are still listed.
        r.erro = e.number();
    }
    LinhasListagem& l = r.linhas;
    // This list runs parallel to the copied rows, with an empty entry where there is no readable
    // amount, so that one index serves both.
    l.valores_.reserve(l.copia_.size());
    for (std::size_t i = 0; i < l.copia_.size(); ++i) {
        const QString quantia = l.copia_.text(i, LinhasListagem::Quantia).trimmed();
        std::optional<Moeda> valor;
        // A blank amount is neither added nor reported, but the row still counts. With the amounts
        // 10, blank and unreadable, the count is 3, the total 10 and ilegiveis 1.
        if (!quantia.isEmpty()) {
            // An amount this program cannot read (an old file's) is shown
            // as such in its own row and left out of the total; the rest
            // of the list is still shown.
            valor = LeQuantiaGuardada(quantia);
            if (valor)
                r.total += *valor;
            else
                ++r.ilegiveis;
        }
        l.valores_.push_back(valor);
        ++r.numero;
    }
    return r;
}

// Makes the seven cell texts anew on each call; the index must be below size().
LinhaGrelha LinhasListagem::operator[](std::size_t i) const {
    LinhaGrelha linha;
    const QString quantia = copia_.text(i, Quantia).trimmed();
    // A row without an amount is returned entirely blank, number included.
    if (quantia.isEmpty()) return linha;
    const std::optional<Moeda>& valor = valores_[i];
    linha[0] = copia_.value(i, Numero).toString();
    linha[1] = copia_.value(i, Ordem).toString();
    const QDate data = copia_.value(i, Data).toDate();
    // A missing date gives an empty cell.
    linha[2] = data.isValid() ? FormataData(data) : QString();
    linha[3] = copia_.value(i, Impresso).toBool() ? QStringLiteral("S") : QStringLiteral("N");
    linha[4] = copia_.value(i, Banco).toString();
    linha[5] = valor ? FormataMoeda(*valor, QString::fromLatin1(kPadraoGrelha))
                     : TextoQuantiaIlegivel(quantia);
    linha[6] = copia_.value(i, Chave).toString();
    return linha;
}

// Makes the text of every row at once, which the row-by-row access of the grid avoids.
std::vector<LinhaGrelha> LinhasListagem::todas() const {
    std::vector<LinhaGrelha> v;
    v.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        v.push_back((*this)[i]);
    return v;
}

QString TextoQuantiaIlegivel(const QString& quantia) {
    return QStringLiteral("ilegível: ") + quantia;
}

QString TextoContagem(int numero) {
    return QStringLiteral("Número de Cheques: ") + QString::number(numero);
}

QString TextoTotais(Moeda total) {
    // The amount is stored as a whole number of small units. It is converted to double before the
    // division so that the fraction is not lost, and only the escudo figure goes through this
    // rounding type.
    const double escudos = (static_cast<double>(total) / kMoedaUnidade) * kTaxaEscudo;
    return QStringLiteral("Total Euros: ") +
           FormataMoeda(total, QString::fromLatin1(kPadraoTotais)) +
           QStringLiteral(" -  Total PTE: ") + Formata(escudos, QString::fromLatin1(kPadraoTotais));
}

// Reads the codes through the shared recordset RsClientes, which is closed first and then replaced
// by a new snapshot.
QStringList CodigosContas() {
    RsClientes.close();
    RsClientes = BaseDados.snapshot(QStringLiteral("Select * from clientes"));
    QStringList codigos;
    while (!RsClientes.eof()) {
        codigos << RsClientes.text(QStringLiteral("Sigla"));
        RsClientes.moveNext();
    }
    // Sorted without regard to case, so "banco1" and "BANCO1" stand together, and codes that
    // differ only in case keep the order in which they were read. The form takes its default range
    // from the two ends of this list.
    std::stable_sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return codigos;
}

} // namespace talvex::lists
