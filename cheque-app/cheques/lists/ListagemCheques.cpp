// The cheque listing: query, rows, totals; see ListagemCheques.h.
#include "ListagemCheques.h"

#include "database/BaseDados.h"
#include "db/DbError.h"
#include "db/JetText.h"
#include "talvex/runtime/Quantia.h"

#include <algorithm>

namespace talvex::lists {

namespace {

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

QString textoData(const db::Recordset& rs) {
    const QVariant v = rs.value(QStringLiteral("Date"));
    return v.isValid() ? FormataData(v.toDate()) : QString();
}

} // namespace

ResultadoListagem ListaCheques(const CriteriosListagem& c) {
    ResultadoListagem r;
    try {
        QString sql = QStringLiteral("Select * from Tabela1 where Banco between ? and ?");
        QVariantList p{c.contaDesde, c.contaAte};
        if (!c.ordem.isEmpty()) {
            sql += QStringLiteral(" and Ordem like ?");
            p << c.ordem;
        }
        if (c.preDatados) {
            sql += QStringLiteral(" and Date > ?");
            p << c.desde;
        } else {
            sql += QStringLiteral(" and Date between ? and ?");
            p << c.desde << c.ate;
        }
        sql += QStringLiteral(" order by ") + campoOrdenacao(c.ordenacao);
        RsTabela1 = BaseDados.snapshot(sql, p);

        while (!RsTabela1.eof()) {
            LinhaGrelha linha;
            const QString quantia = RsTabela1.textOr(QStringLiteral("quantia")).trimmed();
            if (!quantia.isEmpty()) {
                // An amount this program cannot read (an old file's) is shown
                // as such in its own row and left out of the total; the rest
                // of the list is still shown.
                const auto valor = LeQuantiaGuardada(quantia);
                if (valor)
                    r.total += *valor;
                else
                    ++r.ilegiveis;
                linha[0] = RsTabela1.textOr(QStringLiteral("ncheque"));
                linha[1] = RsTabela1.textOr(QStringLiteral("Ordem"));
                linha[2] = textoData(RsTabela1);
                linha[3] = RsTabela1.yesNo(QStringLiteral("impresso")) ? QStringLiteral("S")
                                                                       : QStringLiteral("N");
                linha[4] = RsTabela1.textOr(QStringLiteral("Banco"));
                linha[5] = valor ? FormataMoeda(*valor, QString::fromLatin1(kPadraoGrelha))
                                 : TextoQuantiaIlegivel(quantia);
                linha[6] = RsTabela1.textOr(QStringLiteral("Chave"));
            }
            r.linhas.push_back(linha);
            ++r.numero;
            RsTabela1.moveNext();
        }
    } catch (const db::DbError& e) {
        r.erro = e.number();
    }
    return r;
}

QString TextoQuantiaIlegivel(const QString& quantia) {
    return QStringLiteral("ilegível: ") + quantia;
}

QString TextoContagem(int numero) {
    return QStringLiteral("Número de Cheques: ") + QString::number(numero);
}

QString TextoTotais(Moeda total) {
    const double escudos = (static_cast<double>(total) / kMoedaUnidade) * kTaxaEscudo;
    return QStringLiteral("Total Euros: ") +
           FormataMoeda(total, QString::fromLatin1(kPadraoTotais)) +
           QStringLiteral(" -  Total PTE: ") + Formata(escudos, QString::fromLatin1(kPadraoTotais));
}

QStringList CodigosContas() {
    RsClientes.close();
    RsClientes = BaseDados.snapshot(QStringLiteral("Select * from clientes"));
    QStringList codigos;
    while (!RsClientes.eof()) {
        codigos << RsClientes.text(QStringLiteral("Sigla"));
        RsClientes.moveNext();
    }
    std::stable_sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return codigos;
}

} // namespace talvex::lists
