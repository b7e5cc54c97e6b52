// The printing dialog: its load, the key check on leaving the key box, the
// duplicate tick that enables the number tick, and the two buttons.
#include "Impressao.h"

#include "talvex/printing/Erros.h"
#include "talvex/printing/FormularioCheque.h"
#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Configuracao.h"

#include "DatasFormulario.h"
#include "Relogio.h"
#include "database/BaseDados.h"
#include "database/Mensagens.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPixmap>

namespace talvex::printing {

namespace {

// The blue crossing mark drawn beside "Cruzar o Cheque".
QPixmap MarcaCruzamento() {
    QPixmap p(30, 30);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 255), 2));
    g.drawLine(QPointF(18, 2), QPointF(4, 28));
    g.drawLine(QPointF(26, 2), QPointF(12, 28));
    return p;
}

} // namespace

Impressao::Impressao(FormularioCheque* f, QWidget* pai) : QDialog(pai), form(f) {
    ui.setupUi(this);
    shellui::RecusaDatasInexistentes(this);
    // No control box: no system menu, no minimise, maximise or close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui.marcaCruzamento->setPixmap(MarcaCruzamento());
    InstalaCoresFoco(ui.Chave);
    ui.Chave->installEventFilter(this);
    ui.Chave->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    // Clicking a button takes the focus, so the key box is left first.
    ui.Imprimir->setFocusPolicy(Qt::StrongFocus);
    ui.cancelar->setFocusPolicy(Qt::StrongFocus);
    connect(ui.duplicado, &QCheckBox::toggled, ui.Numero, &QWidget::setEnabled);
    connect(ui.Imprimir, &QToolButton::clicked, this, &Impressao::imprime);
    connect(ui.cancelar, &QToolButton::clicked, this, &Impressao::cancela);
}

bool Impressao::carrega() {
    try {
        OpcoesImpressao o = PresetsImpressao(ConfiguracaoPrograma(), shellui::Relogio::hoje());
        mostraOpcoes(o);
        ui.Numero->setEnabled(false);
        ui.Parametros->setEnabled(ModoImpressao == QStringLiteral("selecção"));
        // The run prints the cheques the cheque form has selected.
        seleccao_ = form ? form->seleccao() : ChequesDeRsTabela1();
        return true;
    } catch (const ErroImpressao& e) {
        MsgBox(ComNumero(QStringLiteral("Erro de iniciação da impressão nº "), e.numero()));
    } catch (const db::DbError& e) {
        MsgBox(ComNumero(QStringLiteral("Erro de iniciação da impressão nº "), e.number()));
    }
    return false;
}

OpcoesImpressao Impressao::opcoes() const {
    OpcoesImpressao o;
    o.cruzar = ui.Cruzar->isChecked();
    o.modelo = ui.Modelo2->isChecked() ? 2 : 1;
    o.duplicado = ui.duplicado->isChecked();
    o.numero = ui.Numero->isChecked();
    o.saltoPagina = ui.SaltoP->isChecked();
    o.margem = ui.margem->isChecked();
    o.orientacao = ui.Orientacao1->isChecked() ? 1 : 2;
    o.slot = ui.ncheque0->isChecked() ? 0 : ui.ncheque1->isChecked() ? 1 : 2;
    o.assinarCheque = ui.AssinarCheque->isChecked();
    o.chave = ui.Chave->text();
    o.dataInicial = ui.Datainicial->date();
    o.chequeInicial = ui.chequeinicial->text();
    o.gravarCheque = ui.GravarCh->isChecked();
    o.gravarCC = ui.GravarCC->isChecked();
    return o;
}

void Impressao::mostraOpcoes(const OpcoesImpressao& o) {
    ui.Cruzar->setChecked(o.cruzar);
    (o.modelo == 2 ? ui.Modelo2 : ui.Modelo1)->setChecked(true);
    ui.duplicado->setChecked(o.duplicado);
    ui.Numero->setChecked(o.numero);
    ui.SaltoP->setChecked(o.saltoPagina);
    ui.margem->setChecked(o.margem);
    (o.orientacao == 2 ? ui.Orientacao2 : ui.Orientacao1)->setChecked(true);
    (o.slot == 2 ? ui.ncheque2 : o.slot == 1 ? ui.ncheque1 : ui.ncheque0)->setChecked(true);
    ui.AssinarCheque->setChecked(o.assinarCheque);
    ui.Chave->setText(o.chave);
    ui.Datainicial->setDate(o.dataInicial);
    ui.chequeinicial->setText(o.chequeInicial);
    ui.GravarCh->setChecked(o.gravarCheque);
    ui.GravarCC->setChecked(o.gravarCC);
}

bool Impressao::eventFilter(QObject* objecto, QEvent* evento) {
    if (objecto == ui.Chave && evento->type() == QEvent::FocusOut) {
        // Leaving for another control of the dialog; a message box or
        // another window taking the focus is no leaving.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) verificaChave();
    }
    return QDialog::eventFilter(objecto, evento);
}

void Impressao::verificaChave() {
    // Every leaving of the box, an empty key included; the key stays typed.
    if (!ChaveValida(ui.Chave->text(), ConfiguracaoPrograma()))
        MsgBox(QStringLiteral("Palavra chave inválida."), Botoes::Ok, Icone::Critico,
               QStringLiteral("Certificação da Chave"));
}

void Impressao::imprime() {
    OpcoesImpressao o = opcoes();
    ImpressaoCheques impressao(o, form);
    impressao.opcoesMudaram = [this, &o] { mostraOpcoes(o); };
    try {
        impressao.Imprimir(seleccao_);
    } catch (const db::DbError& e) {
        // Only the cheque form's own save can get here; nothing may escape a click.
        MsgBox(ComNumero(QStringLiteral("Erro de Impressão Nº "), e.number()));
    }
    mostraOpcoes(o);
    close();
}

void Impressao::cancela() {
    close();
}

Impressao* AbreImpressao(FormularioCheque* form, QWidget* pai) {
    auto* dialogo = new Impressao(form, pai);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    if (!dialogo->carrega()) {
        delete dialogo;
        return nullptr;
    }
    // Stands for disabling the main window: nothing else is reachable.
    dialogo->setWindowModality(Qt::ApplicationModal);
    dialogo->show();
    return dialogo;
}

} // namespace talvex::printing
