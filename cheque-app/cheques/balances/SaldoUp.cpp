// The balance panel; see SaldoUp.h. Places are given in twips and drawn at
// 15 twips to the pixel.
#include "SaldoUp.h"

#include "Base.h"
#include "Direitos.h"
#include "EstadoAcesso.h"
#include "Saldos.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

namespace talvex::balances {

namespace {

constexpr int kTwipsPorPixel = 15;
constexpr int px(int twips) {
    return twips / kTwipsPorPixel;
}

SaldoUp* aberto = nullptr;

void pintaFundo(QLabel* caixa, std::uint32_t bgr) {
    QPalette p = caixa->palette();
    p.setColor(QPalette::Window, CorBGR(bgr));
    caixa->setPalette(p);
}

QString quantia(Currency c) {
    return FormataMoeda(c.ten_thousandths, kFormatoQuantia);
}

} // namespace

SaldoUp::SaldoUp(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    aberto = this;
    setFixedSize(px(1905), px(3285));
    ui.Saldo->setAutoFillBackground(true);
    pintaFundo(ui.Saldo, 0xFFFFFF);
    ui.Figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ui.Titular->setEditText(kTodos);
    connect(ui.Titular, &QComboBox::activated, this, [this](int) { actualizaSaldos(); });
}

SaldoUp::~SaldoUp() {
    if (aberto == this) aberto = nullptr;
}

SaldoUp* SaldoUp::instancia(bool abre) {
    if (aberto || !abre) return aberto;
    if (shellui::Base* base = shellui::janelaPrincipal())
        base->abreJanela(shellui::Janela::SaldoUp, false, {}, true);
    return aberto;
}

bool SaldoUp::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) entraNaJanela();
    return QWidget::event(e);
}

// Placed in its MDI window: fixed border without minimise or maximise
// buttons, docked at the top right, and the rights check on activation.
void SaldoUp::entraNaJanela() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || colocado) return;
    colocado = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Docked once the main window has placed and shown it.
    QTimer::singleShot(0, sub, [sub] {
        int esquerda = 0;
        if (QWidget* principal = sub->window(); principal && principal != sub)
            esquerda = principal->width() - px(1995) - px(195);
        sub->move(std::max(esquerda, 0), px(15));
    });
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive)) activada();
            });
}

void SaldoUp::activada() {
    if (!shellui::temDireito(shellui::Verificacao::SaldoUpTotais)) escondeTotais();
}

void SaldoUp::escondeTotais() {
    ui.SSPanel1->hide();
    ui.Painel->show();
}

void SaldoUp::mostraPreDatados() {
    ui.SSPanel2->show();
    setFixedHeight(px(6150));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
}

void SaldoUp::actualizaSaldos() {
    Currency debito, credito;
    long movimentos = 0;
    const QString conta = ui.Titular->currentText();
    SomaMovimentos(conta, debito, credito, movimentos);
    const Currency saldo = credito - debito;
    ui.debito->setText(quantia(debito));
    ui.Credito->setText(quantia(credito));
    ui.Saldo->setText(quantia(saldo));
    ui.Movimentos->setText(FormataMoeda(Moeda{movimentos} * kMoedaUnidade, kFormatoContagem));
    pintaFundo(ui.Saldo, CorSaldo(saldo));
    somaPreDatados(conta);
}

void SaldoUp::somaPreDatados(const QString& conta) {
    PreDatados p;
    try {
        p = SomaChequesPreDatados(conta, DataTrabalho);
    } catch (const db::DbError&) {
        return; // the boxes keep their texts; RsTabela1 stays on the selection
    }
    ui.Ncheques->setText(QString::number(p.cheques));
    ui.PreSaldo->setText(quantia(p.total));
    // A total that left out unreadable amounts says so where it is shown.
    const QString aviso = AvisoQuantiasIlegiveis(p);
    ui.PreSaldo->setToolTip(aviso);
    ui.Ncheques->setToolTip(aviso);
    ui.PreSaldo->setStyleSheet(aviso.isEmpty() ? QString() : QStringLiteral("color: #c00000"));
    // The difference of the two figures as they are shown.
    const Moeda saldo = LeMoedaRegional(ui.Saldo->text()).value_or(0);
    const Moeda preSaldo = LeMoedaRegional(ui.PreSaldo->text()).value_or(0);
    ui.SaldoReal->setText(FormataMoeda(saldo - preSaldo, kFormatoQuantia));
    try {
        ReabreTodosCheques();
    } catch (const db::DbError&) {
        // the routine ends quietly, RsTabela1 on the pre-dated selection
    }
}

void ActualizaSaldos() {
    if (SaldoUp* painel = SaldoUp::instancia()) painel->actualizaSaldos();
}

} // namespace talvex::balances
