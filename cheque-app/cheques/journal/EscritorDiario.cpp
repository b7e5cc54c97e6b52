// The financial journal's text; see EscritorDiario.h.
#include "EscritorDiario.h"

#include "Acesso.h"
#include "EstadoAcesso.h"
#include "Mensagens.h"
#include "Relogio.h"
#include "Saldos.h"
#include "database/BaseDados.h"
#include "db/DbError.h"
#include "talvex/runtime/Formatos.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlockFormat>

namespace talvex::journal {

namespace {

// The three texts are UTF-8 and are decoded when written. An account's line is inicio, the
// account, meio and then the formatted balance, so the blanks at their ends separate the parts.
struct DadosSeccao {
    QColor cor;
    const char* cabecalho;
    const char* inicio;
    const char* meio;
};

// Indexed by Seccao.
const DadosSeccao kSeccoes[] = {
    {QColor(128, 0, 0), "Informação sobre contas negativas", "- A conta ",
     " enconta-se com saldo negativo de "},
    {QColor(0, 128, 0), "Informação do saldo das contas Tipo: ", "- A conta ",
     " enconta-se com saldo de "},
    {QColor(0, 0, 128), "Informação do valor em pré-datados: ", "- Na conta ",
     " existe o valor pré-datado de "},
};

// Zero qualifies in no section. A balance of -5 qualifies in all three, while +5 qualifies in the
// type and pre-dated sections but not in the negative one.
bool qualifica(Seccao s, db::Currency saldo) {
    return s == Seccao::Negativas ? saldo < db::Currency{} : saldo != db::Currency{};
}

} // namespace

QString LinhaTracos() {
    return QString(73, u'-') + u' ';
}

QString Saudacao(const QTime& hora) {
    return hora < QTime(12, 0) ? QStringLiteral("Bom dia ") : QStringLiteral("Boa tarde ");
}

ServicosDiario ServicosDiarioPrograma() {
    ServicosDiario s;
    s.saldoDeConta = &balances::SaldoDeConta;
    s.areaTransferencia = [](const QString& texto) {
        QClipboard* c = QApplication::clipboard();
        c->clear();
        c->setText(texto);
    };
    s.agora = &shellui::Relogio::agora;
    return s;
}

// The cursor is held by reference, so it must outlive the writer. formato_ starts from the
// cursor's own format, and properties that the build never sets, such as the font family, carry
// over from there.
EscritorDiario::EscritorDiario(QTextCursor& cursor, ServicosDiario servicos)
    : cursor_(cursor), servicos_(std::move(servicos)), formato_(cursor.charFormat()) {}

void EscritorDiario::ajustaFormato() {
    cursor_.setCharFormat(formato_);
}
void EscritorDiario::escreve(const QString& texto) {
    cursor_.insertText(texto, formato_);
}
// The default block format keeps the new paragraph from inheriting the alignment or indent of the
// one before it.
void EscritorDiario::quebra() {
    cursor_.insertBlock(QTextBlockFormat(), formato_);
}
void EscritorDiario::negrito(bool b) {
    formato_.setFontWeight(b ? QFont::Bold : QFont::Normal);
    ajustaFormato();
}
void EscritorDiario::tamanho(double pontos) {
    formato_.setFontPointSize(pontos);
    ajustaFormato();
}
void EscritorDiario::cor(const QColor& c) {
    formato_.setForeground(c);
    ajustaFormato();
}

void EscritorDiario::IniciaDiario(const QDate& data, const Configuracao& cfg) {
    // Clearing the marks lets a second build on the same writer print its section headings again.
    comCabecalho_ = {};
    tipoConta_ = Aparado(cfg.TipoConta);
    // Each step runs on; a missing current row passes to the next step,
    // any other failure ends the build with its message.
    auto passo = [](auto&& accao) {
        // True means go on to the next step. A missing current row gives up only the rest of its
        // own step, and text already inserted stays. Exceptions other than DbError pass through to
        // the caller.
        try {
            accao();
            return true;
        } catch (const db::DbError& e) {
            if (e.number() == db::erro::NoCurrentRecord) return true;
            shellui::msgBox(QStringLiteral("Erro iniciação Diário: ") +
                            shellui::numeroErro(e.number()));
            return false;
        }
    };
    // MostraSaldoConta catches its own DbError, so one failing account shows a message and the
    // loop goes on to the next. Only errors from the query or from reading and moving through the
    // rows end up in passo.
    auto porConta = [&](const QString& sql, const QVariantList& p, Seccao s) {
        RsClientes.close();
        RsClientes = BaseDados.snapshot(sql, p);
        while (!RsClientes.eof()) {
            MostraSaldoConta(RsClientes.text(QStringLiteral("Sigla")), s, data);
            RsClientes.moveNext();
        }
    };

    if (!passo([&] {
            negrito(true);
            tamanho(18);
            escreve(QStringLiteral("Diário do dia ") + shellui::formatoDataSistema()(data));
            quebra();
            tamanho(10);
            negrito(false);
        }))
        return;
    // A setting that is off skips its step through the short circuit; only a step that ran and
    // failed returns here.
    if (cfg.BoasVindas && !passo([&] {
            // The clock is read once, so the greeting and the printed time agree: at 12:00 the
            // text has "Boa tarde " and "12:00".
            const QDateTime agora = servicos_.agora();
            const QString frase = Saudacao(agora.time()) + NomeUtilizador +
                                  QStringLiteral(". Início da sessão às ") +
                                  agora.time().toString(QStringLiteral("hh:mm"));
            negrito(true);
            escreve(frase);
            quebra();
            negrito(false);
            if (cfg.Sintetizador) servicos_.areaTransferencia(frase);
        }))
        return;
    const QString todas = QStringLiteral("Select * from clientes");
    if (cfg.ContasNegativas && !passo([&] { porConta(todas, {}, Seccao::Negativas); })) return;
    if (cfg.SaldoContasTipo && !passo([&] {
            porConta(QStringLiteral("Select * from clientes where TipoConta = ?"), {tipoConta_},
                     Seccao::TipoConta);
        }))
        return;
    if (cfg.AvPreDatados && !passo([&] { porConta(todas, {}, Seccao::PreDatados); })) return;
    // This replaces the greeting put on the clipboard earlier. It takes the whole document,
    // including journals from earlier builds, but not the closing line of dashes, which is written
    // afterwards.
    if (cfg.Sintetizador && cfg.Diario)
        servicos_.areaTransferencia(cursor_.document()->toPlainText());
    quebra();
    escreve(LinhaTracos());
    quebra();
}

void EscritorDiario::MostraSaldoConta(const QString& conta, Seccao seccao, const QDate& data) {
    // The enum value serves as balance mode, index into kSeccoes and index into the heading marks,
    // so the three orders must stay in step.
    const auto indice = static_cast<std::size_t>(seccao);
    const DadosSeccao& d = kSeccoes[indice];
    const QTextCharFormat antes = formato_;
    try {
        db::Currency saldo;
        servicos_.saldoDeConta(conta, static_cast<std::uint8_t>(seccao), saldo, data);
        if (qualifica(seccao, saldo)) {
            cor(d.cor);
            // The heading waits for the first account that qualifies, so a section without one
            // leaves no trace. It takes the section's colour, which is already set.
            if (!comCabecalho_[indice]) {
                tamanho(10);
                negrito(false);
                quebra();
                escreve(LinhaTracos());
                tamanho(12);
                negrito(true);
                quebra();
                QString cabecalho = QString::fromUtf8(d.cabecalho);
                if (seccao == Seccao::TipoConta) cabecalho += tipoConta_;
                escreve(cabecalho);
                tamanho(10);
                negrito(false);
                comCabecalho_[indice] = true;
            }
            quebra();
            escreve(QString::fromUtf8(d.inicio));
            negrito(true);
            escreve(conta);
            negrito(false);
            escreve(QString::fromUtf8(d.meio));
            negrito(true);
            escreve(FormataMoeda(saldo.ten_thousandths, FormatoValor));
        }
        // This also runs for accounts that don't qualify, so whatever follows, including the
        // closing dashes, starts in normal weight and black.
        negrito(false);
        cor(Qt::black);
    } catch (const db::DbError& e) {
        // A failure may come midway through a line, with bold or the section colour still on.
        // Restoring the format keeps that from spreading to later text.
        formato_ = antes;
        ajustaFormato();
        shellui::msgBox(QStringLiteral("Erro Saldo contas(diario) cod: ") +
                        shellui::numeroErro(e.number()));
    }
}

} // namespace talvex::journal
