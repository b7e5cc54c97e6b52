// Clipboard phrases; see FraseSintetizador.h.
#include "FraseSintetizador.h"

#include "Saldos.h"
#include "talvex/runtime/Configuracao.h"

#include <QClipboard>
#include <QGuiApplication>

namespace talvex::entry {

// Builds the short Portuguese phrases about a cheque and puts them on the clipboard. The form's
// handlers give a phrase to DescreveCampo, which tests the current settings and passes it to
// PoeFrase; the save operation tests its own settings and calls PoeFrase directly.
bool DescricaoLigada(const Configuracao& cfg) {
    return (cfg.Sintetizador & cfg.DescreveCheque) != 0;
}

bool SaldoFalado(const Configuracao& cfg) {
    // The two values must share a set bit: 1 with 2 counts as off.
    return (cfg.SaldoFinal & cfg.Sintetizador) != 0;
}

QString FraseConta(const QString& banco) {
    return QStringLiteral("Conta ") + banco;
}

QString FraseEmissao(const QString& emissao) {
    return QStringLiteral("Emissão em ") + emissao;
}

QString FraseOrdem(const QString& ordem) {
    return QStringLiteral("À ordem de ") + ordem;
}

QString FrasePreDatado(const QString& dias) {
    return QStringLiteral("Cheque Prédatado a ") + dias + QStringLiteral(" dias");
}

QString FraseSaldo(const QString& conta, db::Currency saldo) {
    return QStringLiteral("O saldo da conta ") + conta + QStringLiteral(" é de ") +
           balances::TextoSaldoSimples(saldo);
}

void PoeFrase(const QString& frase) {
    QClipboard* area = QGuiApplication::clipboard();
    if (!area) return; // no clipboard to be had: the phrase is skipped
    area->clear();
    area->setText(frase);
}

void DescreveCampo(const QString& frase) {
    if (DescricaoLigada(ConfiguracaoPrograma())) PoeFrase(frase);
}

} // namespace talvex::entry
