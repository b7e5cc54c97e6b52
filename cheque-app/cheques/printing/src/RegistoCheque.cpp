// Posting printed cheques to the current account: one movement row of
// contas per cheque, found by its posting key, then (for a run's cheque)
// the cheque record dated, numbered and marked printed, the balance panel
// refreshed and the database reopened.
#include "talvex/printing/RegistoCheque.h"

#include "talvex/printing/Erros.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/Quantia.h"

#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "database/Mensagens.h"

#include <QStringList>
#include <functional>

namespace talvex::printing {

namespace {

const QString kJaRegistado = QStringLiteral("O Cheque já foi registado em conta corrente");

QString SemBrancos(const QString& s) {
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == u' ')
        ++i;
    while (j > i && s[j - 1] == u' ')
        --j;
    return s.mid(i, j - i);
}

struct QuantiaIlegivel {
    QString mensagem;
};

struct Movimento {
    QDate data;
    QString descricao;
    db::Currency debito;
    QString banco;
    QString teste;
};

// Writes the movement into the first row holding one of `chaves` (or a new
// row), then runs `depois`, refreshes the balances and reopens the database.
ResultadoRegisto Grava(const QStringList& chaves, const Movimento& m,
                       const std::function<void()>& depois) {
    try {
        RsContas.close();
        QString sql = QStringLiteral("Select * from contas where teste = ?");
        QVariantList valores{chaves.front()};
        for (qsizetype i = 1; i < chaves.size(); ++i) {
            sql += QStringLiteral(" or teste = ?");
            valores.push_back(chaves[i]);
        }
        RsContas = BaseDados.dynaset(sql + QStringLiteral(" order by ID"), valores);
        const bool existe = !RsContas.eof();
        if (existe) {
            MsgBox(kJaRegistado, Botoes::Ok, Icone::Informacao,
                   QStringLiteral("Informação do cheque"));
            RsContas.moveFirst();
            RsContas.edit();
        } else {
            RsContas.addNew();
        }
        RsContas.setValue(QStringLiteral("Date"), m.data);
        RsContas.setValue(QStringLiteral("descrição"), m.descricao);
        RsContas.setValue(QStringLiteral("débito"), QVariant::fromValue(m.debito));
        RsContas.setValue(QStringLiteral("Crédito"), QVariant::fromValue(db::Currency{}));
        RsContas.setValue(QStringLiteral("Banco"), m.banco);
        RsContas.setValue(QStringLiteral("teste"), m.teste);
        RsContas.update();
        depois();
        servicosImpressao().actualizaSaldos();
        AbreBaseDados(0);
        AbreBaseDados(2);
        return existe ? ResultadoRegisto::Reescrito : ResultadoRegisto::Novo;
    } catch (const db::DbError& e) {
        if (RsContas.isOpen() && RsContas.editing()) RsContas.cancelUpdate();
        if (e.number() == db::erro::DuplicateKey)
            MsgBox(kJaRegistado);
        else
            MsgBox(MensagemErroDados(e.number(),
                                     QStringLiteral("O cheque foi impresso, mas não foi possível "
                                                    "registá-lo em conta corrente (") +
                                         m.descricao + QStringLiteral(", conta ") + m.banco + u')',
                                     QStringLiteral("O movimento não foi gravado: registe-o à mão "
                                                    "nos movimentos da conta.")),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Registo em conta corrente"));
        return ResultadoRegisto::Falhou;
    } catch (const ErroImpressao& e) {
        MsgBox(ComNumero(QStringLiteral("Erro (regista cheque) nº "), e.numero()));
        return ResultadoRegisto::Falhou;
    }
}

// The amount to post, read as the amount box reads it; a text that is no
// amount posts nothing and says why.
db::Currency Debito(const QString& texto) {
    const LeituraQuantia l = LeQuantiaTexto(texto);
    if (!l.valor) throw QuantiaIlegivel{MensagemQuantia(l.erro, texto)};
    return db::Currency{*l.valor};
}

} // namespace

ResultadoRegisto RegistaChequeFormulario(FormularioCheque& form) {
    const QString banco = form.banco();
    // The key is built with the trimmed number, exactly as it is stored,
    // so that the cheque is found again when it is posted a second time.
    const QString numero = SemBrancos(form.ncheque());
    Movimento m;
    try {
        m = Movimento{form.data(), QStringLiteral("Cheque Nº ") + numero, Debito(form.quantia()),
                      banco, banco + numero};
    } catch (const QuantiaIlegivel& e) {
        MsgBox(e.mensagem);
        return ResultadoRegisto::Falhou;
    }
    return Grava({m.teste}, m, [] {});
}

ResultadoRegisto RegistaChequeSeleccao(qint64 id, const QDate& dataEmissao, const QString& numero) {
    Movimento m;
    QStringList chaves;
    QString novoNumero;
    try {
        db::Recordset linha =
            BaseDados.snapshot(QStringLiteral("Select * from Tabela1 where ID = ?"), {id});
        if (linha.eof()) throw db::DbError(db::erro::NoCurrentRecord, "Nenhum registo actual.");
        const QString banco = linha.textOr(QStringLiteral("Banco"));
        const QString antigo = linha.textOr(QStringLiteral("ncheque"));
        // An empty run number renumbers nothing.
        novoNumero = SemBrancos(numero).isEmpty() ? antigo : SemBrancos(numero);
        // The stored amount as the box would show it, so one with more than
        // two decimals is refused rather than posted rounded.
        const QString quantia = MostraQuantia(linha.textOr(QStringLiteral("quantia")));
        m = Movimento{dataEmissao, QStringLiteral("Cheque Nº ") + novoNumero, Debito(quantia),
                      banco, banco + novoNumero};
        chaves = QStringList{banco + antigo};
        if (novoNumero != antigo) chaves.push_back(banco + novoNumero);
    } catch (const db::DbError& e) {
        MsgBox(MensagemErroDados(e.number(),
                                 QStringLiteral("Não foi possível ler o cheque para o registar em "
                                                "conta corrente"),
                                 QStringLiteral("Nada foi registado em conta corrente.")),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Registo em conta corrente"));
        return ResultadoRegisto::Falhou;
    } catch (const QuantiaIlegivel& e) {
        MsgBox(QStringLiteral("Cheque Nº ") + novoNumero + QStringLiteral(": ") + e.mensagem);
        return ResultadoRegisto::Falhou;
    }
    return Grava(chaves, m, [&] {
        RsTabela1.close();
        RsTabela1 = BaseDados.dynaset(QStringLiteral("Select * from Tabela1 where ID = ?"), {id});
        if (RsTabela1.eof()) return; // gone since it was read: the movement stands
        RsTabela1.edit();
        RsTabela1.setValue(QStringLiteral("Date"), dataEmissao);
        RsTabela1.setValue(QStringLiteral("ncheque"), novoNumero);
        RsTabela1.setValue(QStringLiteral("impresso"), true);
        RsTabela1.update();
    });
}

} // namespace talvex::printing
