// The lookup tables form; see Form_Tabelas.h.
#include "Form_Tabelas.h"

#include "CamposLimitados.h"
#include "Mensagens.h"
#include "db/DbError.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QSignalBlocker>

namespace talvex::admin {

// Edits one lookup list through a text box and a list widget, holding the changes in lista_ until
// gravaTabela writes them. The constructor only wires the controls; the first showEvent runs
// activa, which loads the entries and fills the widget. Row r of the widget stands for entry r of
// lista_, so the editing methods take the index that lista_ hands back and pass it to mostra or
// selecciona to keep both in step. eventFilter switches the editing buttons as the focus moves
// between the two controls, and closeEvent offers to save what is still pending.
Form_Tabelas::Form_Tabelas(int tipo, QWidget* pai) : QDialog(pai), lista_(tipo) {
    ui.setupUi(this);
    // A lookup entry is shown in the forms' lists: the width of an account's fields.
    shellui::LimitaTexto(ui.Texto, 50);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (pai) {
        const QRect area = pai->geometry();
        // Centres the form on its parent, but never left of or above the parent's corner: 800 wide
        // against 500 gives an offset of 150, while a form wider than the parent gets 0.
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }
    InstalaCoresFoco(ui.Texto, true);
    InstalaCoresFoco(ui.Listagem, false);
    ui.Texto->installEventFilter(this);
    ui.Listagem->installEventFilter(this);
    // Row -1 means that no row is current, and there is then no entry to copy.
    connect(ui.Listagem, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0) ui.Texto->setText(lista_.entradas().at(static_cast<std::size_t>(r)).texto);
    });
    connect(ui.Listagem, &QListWidget::itemDoubleClicked, this, [this] { ui.Texto->setFocus(); });
    connect(ui.Comando_0, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.Comando_1, &QPushButton::clicked, this, &Form_Tabelas::adiciona);
    connect(ui.Comando_2, &QPushButton::clicked, this, &Form_Tabelas::altera);
    connect(ui.Comando_3, &QPushButton::clicked, this, &Form_Tabelas::elimina);
    connect(ui.Comando_4, &QPushButton::clicked, this, &Form_Tabelas::gravaTabela);
}

void Form_Tabelas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activado_) activa();
}

void Form_Tabelas::activa() {
    // Set before processEvents, because an event handled there could show the form again and load
    // the list a second time.
    activado_ = true;
    ui.Painel->setTitle(QStringLiteral("Manutenção da &") + lista_.cabecalho());
    QApplication::processEvents();
    try {
        lista_.carrega();
    } catch (const db::DbError& e) {
        falha(e.number());
    }
    // After a failed read this shows the entries carrega had gathered up to then, possibly none.
    mostra(lista_.entradas().empty() ? std::nullopt : std::optional<int>(0));
}

void Form_Tabelas::mostra(std::optional<int> seleccionada) {
    {
        // The currentRowChanged handler indexes entradas(), so it is kept silent while the
        // widget's rows and the entries do not match.
        const QSignalBlocker bloqueio(ui.Listagem);
        ui.Listagem->clear();
        for (const EntradaTabela& e : lista_.entradas())
            ui.Listagem->addItem(e.texto);
    }
    if (seleccionada) {
        selecciona(*seleccionada);
    } else {
        ui.Texto->clear();
        ui.Texto->setFocus();
    }
}

void Form_Tabelas::selecciona(int linha) {
    ui.Listagem->setCurrentRow(linha);
    // Written here as well as in the row handler, because setCurrentRow signals nothing when the
    // row is already current. After a duplicate "lisboa" the box thus goes back to the stored
    // "Lisboa".
    ui.Texto->setText(lista_.entradas().at(static_cast<std::size_t>(linha)).texto);
}

// The checks every editing button makes first; the text box is cleaned as
// leaving it would clean it, so what is read is what may be stored.
bool Form_Tabelas::textoVazio() {
    if (!ui.Texto->text().trimmed().isEmpty()) {
        ui.Texto->setText(LimpaTextoProcura(ui.Texto->text()));
        // Tested again after the cleaning, so a text of which nothing remains counts as empty too.
        if (!ui.Texto->text().isEmpty()) return false;
    }
    shellui::bip();
    ui.Texto->setFocus();
    return true;
}

void Form_Tabelas::falha(int numero) {
    const MensagemFalha m = MensagemFalhaTabela(numero);
    shellui::msgBox(m.texto, Botoes::Ok, m.bloqueio ? Icone::Informacao : Icone::Exclamacao,
                    m.titulo);
}

// Back in Texto as entering it leaves it: the whole text selected, so the
// next entry typed replaces it (the focus may never have left the box, as
// when the button is pressed by its key).
void Form_Tabelas::focaTexto() {
    ui.Texto->setFocus();
    FocoEntrada(ui.Texto);
}

void Form_Tabelas::adiciona() {
    if (textoVazio()) return;
    bool duplicada = false;
    const int i = lista_.adiciona(ui.Texto->text(), &duplicada);
    if (duplicada) {
        shellui::bip();
        // A duplicate has changed nothing in lista_, so the widget needs no refill; the entry that
        // already holds the text is selected instead.
        selecciona(i);
    } else {
        mostra(i);
    }
    focaTexto();
}

void Form_Tabelas::altera() {
    if (textoVazio()) return;
    const int actual = ui.Listagem->currentRow();
    if (actual < 0) {
        shellui::bip();
        return;
    }
    bool duplicada = false;
    // The index can move with the letter order: changing "Alfa" to "Zeta" in Alfa, Beta, Gama
    // turns row 0 into row 2, so the returned index must be used from here on, not actual.
    const int i = lista_.altera(actual, ui.Texto->text(), &duplicada);
    if (duplicada) {
        shellui::bip();
        selecciona(i);
    } else {
        mostra(i);
    }
    focaTexto();
}

void Form_Tabelas::elimina() {
    if (ui.Texto->text().trimmed().isEmpty()) {
        shellui::bip();
        ui.Texto->setFocus();
        return;
    }
    // The current row decides which entry goes; the text box only has to be non-blank.
    const int actual = ui.Listagem->currentRow();
    if (actual < 0) {
        shellui::bip();
        return;
    }
    const auto seguinte = lista_.elimina(actual);
    mostra(seguinte);
    // mostra has already made a row current, so the filter finds one when the focus arrives and
    // leaves Comando_3 enabled for the next deletion. With an empty list mostra has put the focus
    // in Texto.
    if (seguinte) ui.Listagem->setFocus();
}

void Form_Tabelas::gravaTabela() {
    setWindowTitle(QStringLiteral("A gravar a ") + lista_.cabecalho() + QStringLiteral("..."));
    try {
        lista_.grava();
    } catch (const db::DbError& e) {
        falha(e.number());
        // lista_ keeps its unsaved mark after a failure, so another save takes up what is left and
        // closing asks again.
        return;
    }
    setWindowTitle(QStringLiteral("Vantor 64 - Tabelas"));
}

void Form_Tabelas::PerguntaGravarTabela() {
    shellui::bip();
    const Resposta r =
        shellui::msgBox(QStringLiteral("A ") + lista_.cabecalho() +
                            QStringLiteral(" não foi gravada em disco.\rDeseja gravá-la agora?"),
                        Botoes::SimNao, Icone::Questao, QStringLiteral("Gravar Tabela"));
    if (r == Resposta::Sim) gravaTabela();
}

void Form_Tabelas::closeEvent(QCloseEvent* e) {
    // The answer only decides whether gravaTabela runs; the event is accepted either way.
    if (lista_.alterada()) PerguntaGravarTabela();
    e->accept();
}

bool Form_Tabelas::eventFilter(QObject* o, QEvent* e) {
    // The button states change only when one of the two controls gains the focus. Moving on to a
    // button alters none of them, so the button just enabled can still be pressed.
    const bool seleccionada = ui.Listagem->currentRow() >= 0;
    if (o == ui.Texto && e->type() == QEvent::FocusIn) {
        ui.Comando_1->setEnabled(true);
        ui.Comando_2->setEnabled(seleccionada);
        ui.Comando_3->setEnabled(false);
    } else if (o == ui.Texto && e->type() == QEvent::FocusOut) {
        ui.Texto->setText(LimpaTextoProcura(ui.Texto->text()));
    } else if (o == ui.Listagem && e->type() == QEvent::FocusIn) {
        ui.Comando_1->setEnabled(false);
        ui.Comando_2->setEnabled(false);
        ui.Comando_3->setEnabled(seleccionada);
    }
    return QDialog::eventFilter(o, e);
}

} // namespace talvex::admin
