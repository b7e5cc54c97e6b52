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

        // The fields by place, looked up once.
        const int colQuantia = RsTabela1.fieldIndex(QStringLiteral("quantia"));
        const int colNumero = RsTabela1.fieldIndex(QStringLiteral("ncheque"));
        const int colOrdem = RsTabela1.fieldIndex(QStringLiteral("Ordem"));
        const int colData = RsTabela1.fieldIndex(QStringLiteral("Date"));
        const int colImpresso = RsTabela1.fieldIndex(QStringLiteral("impresso"));
        const int colBanco = RsTabela1.fieldIndex(QStringLiteral("Banco"));
        const int colChave = RsTabela1.fieldIndex(QStringLiteral("Chave"));
        while (!RsTabela1.eof()) {
            LinhasListagem::Lida l;
            l.quantia = RsTabela1.value(colQuantia).toString().trimmed();
            if (!l.quantia.isEmpty()) {
                // An amount this program cannot read (an old file's) is shown
                // as such in its own row and left out of the total; the rest
                // of the list is still shown.
                l.valor = LeQuantiaGuardada(l.quantia);
                if (l.valor)
                    r.total += *l.valor;
                else
                    ++r.ilegiveis;
                l.ncheque = RsTabela1.value(colNumero).toString();
                l.ordem = RsTabela1.value(colOrdem).toString();
                l.data = RsTabela1.value(colData).toDate();
                l.impresso = RsTabela1.value(colImpresso).toBool();
                l.banco = RsTabela1.value(colBanco).toString();
                l.chave = RsTabela1.value(colChave).toString();
            }
            r.linhas.lidas_.push_back(std::move(l));
            ++r.numero;
            RsTabela1.moveNext();
        }
    } catch (const db::DbError& e) {
        r.erro = e.number();
    }
    return r;
}

LinhaGrelha LinhasListagem::operator[](std::size_t i) const {
    const Lida& l = lidas_[i];
    LinhaGrelha linha;
    if (l.quantia.isEmpty()) return linha;
    linha[0] = l.ncheque;
    linha[1] = l.ordem;
    linha[2] = l.data.isValid() ? FormataData(l.data) : QString();
    linha[3] = l.impresso ? QStringLiteral("S") : QStringLiteral("N");
    linha[4] = l.banco;
    linha[5] = l.valor ? FormataMoeda(*l.valor, QString::fromLatin1(kPadraoGrelha))
                       : TextoQuantiaIlegivel(l.quantia);
    linha[6] = l.chave;
    return linha;
}

std::vector<LinhaGrelha> LinhasListagem::todas() const {
    std::vector<LinhaGrelha> v;
    v.reserve(lidas_.size());
    for (std::size_t i = 0; i < lidas_.size(); ++i)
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
