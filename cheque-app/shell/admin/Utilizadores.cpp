// The users form; see Utilizadores.h.
#include "Utilizadores.h"

#include "CamposLimitados.h"
#include "Mensagens.h"
#include "database/ErrosDados.h"
#include "db/DbError.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QFocusEvent>

namespace talvex::admin {

namespace {
// Shows the stored users in a table and lets one be entered, changed or deleted. A click on a row
// fills the boxes through escolhe, a double click runs elimina, and grava gathers the boxes into a
// request for GravaUtilizador and reloads the table on success. The hidden columns 1 and 2 carry
// the stored hash and the rights string, so choosing a user needs no further database read.
// codigoGuardado_ holds the chosen user's hash while the code boxes show only a mask; it is set in
// escolhe and dropped there or in novo.
const QString kTituloErro = QStringLiteral("Erro de operação");
} // namespace

Utilizadores::Utilizadores(QWidget* pai) : QDialog(pai) {
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    ui.Listagem->setColumnHidden(1, true);
    ui.Listagem->setColumnHidden(2, true);
    for (QLineEdit* campo : {ui.Nome, ui.Pass, ui.Cpass})
        InstalaCoresFoco(campo, true);
    InstalaFiltroTeclas(ui.Pass, FiltroTeclas::Numero);
    InstalaFiltroTeclas(ui.Cpass, FiltroTeclas::Numero);
    ui.Cpass->installEventFilter(this);
    // A double click raises cellClicked for its first click too, so the boxes already show the
    // user when elimina asks its question.
    connect(ui.Listagem, &QTableWidget::cellClicked, this, [this](int r, int) { escolhe(r); });
    connect(ui.Listagem, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { elimina(r); });
    connect(ui.Novo, &QPushButton::clicked, this, &Utilizadores::novo);
    connect(ui.gravar, &QPushButton::clicked, this, &Utilizadores::grava);
    connect(ui.Sair, &QPushButton::clicked, this, &QDialog::close);
    CarregaUtilizadores();
}

// The order here is the order of the characters in the rights string, for reading in escolhe and
// for writing in grava. Swapping two boxes would swap those rights for users already stored.
std::array<QCheckBox*, kDireitos> Utilizadores::caixasDireitos() const {
    return {ui.Acertos, ui.Contas, ui.Listagens, ui.saldos, ui.EliminarCheques, ui.EliminaCC};
}

QString Utilizadores::celula(int linha, int coluna) const {
    const QTableWidgetItem* i = ui.Listagem->item(linha, coluna);
    // The blank rows at the end of the table have no items, so a cell without one reads as empty
    // text.
    return i ? i->text() : QString();
}

void Utilizadores::CarregaUtilizadores() {
    // Going down to 0 first discards the old items; the blank rows are then made afresh.
    ui.Listagem->setRowCount(0);
    ui.Listagem->setRowCount(kLinhasMinimas);
    try {
        // Without the qualifier the name would mean this member, not the function that reads the
        // rows.
        const auto linhas = admin::CarregaUtilizadores();
        int r = 0;
        for (const LinhaUtilizador& u : linhas) {
            // Each user is inserted above the blank rows, which move down: three users give ten
            // rows, the last seven blank.
            ui.Listagem->insertRow(r);
            ui.Listagem->setItem(r, 0, new QTableWidgetItem(u.nome));
            ui.Listagem->setItem(r, 1, new QTableWidgetItem(u.codigo));
            ui.Listagem->setItem(r, 2, new QTableWidgetItem(u.permissoes));
            ++r;
        }
    } catch (const db::DbError&) {
        // The list keeps what it had filled; no message.
    }
}

// A click on a blank row empties the name and code boxes and unticks the rights, since its cells
// read as empty.
void Utilizadores::escolhe(int linha) {
    ui.Nome->setText(celula(linha, 0));
    const QString codigo = celula(linha, 1);
    if (codigo.isEmpty()) {
        codigoGuardado_.reset();
        ui.Pass->clear();
        ui.Cpass->clear();
    } else {
        // The hash is kept aside and the boxes get the mask, so saving without touching them keeps
        // the user's present code.
        codigoGuardado_ = codigo;
        ui.Pass->setText(CodigoOculto());
        ui.Cpass->setText(CodigoOculto());
    }
    const auto direitos = DireitosDoTexto(celula(linha, 2));
    const auto caixas = caixasDireitos();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->setChecked(direitos[i]);
}

void Utilizadores::novo() {
    // Without a stored hash GravaUtilizador treats the code boxes as a newly typed code, so the
    // last chosen user's code cannot pass to the new one.
    codigoGuardado_.reset();
    ui.Nome->clear();
    ui.Pass->clear();
    ui.Cpass->clear();
    for (QCheckBox* c : caixasDireitos())
        c->setChecked(false);
    ui.Nome->setFocus();
}

void Utilizadores::grava() {
    PedidoGravacao p;
    p.nome = ui.Nome->text();
    p.codigo = ui.Pass->text();
    p.confirmacao = ui.Cpass->text();
    const auto caixas = caixasDireitos();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        p.direitos[i] = caixas[i]->isChecked();
    // Sent along even when a new code was typed; GravaUtilizador uses it only if the boxes still
    // hold the mask.
    p.codigoGuardado = codigoGuardado_;
    // Filled in only for ErroBase; the other results leave it at 0.
    int erro = 0;
    switch (GravaUtilizador(p, &erro)) {
    case ResultadoGravacao::Gravado:
        // Reads the table again, since the user may be new or have other rights now. The boxes
        // keep their contents.
        CarregaUtilizadores();
        return;
    case ResultadoGravacao::DadosIncorrectos:
        shellui::msgBox(QStringLiteral("Dados incorrectos."), Botoes::Ok, Icone::Critico,
                        kTituloErro);
        return;
    case ResultadoGravacao::NomeReservado:
        shellui::msgBox(
            QStringLiteral("O nome \"") + p.nome.trimmed() +
                QStringLiteral("\" está reservado e não pode ser dado a um utilizador."),
            Botoes::Ok, Icone::Critico, kTituloErro);
        return;
    case ResultadoGravacao::ErroBase:
        shellui::msgBox(MensagemErroDados(erro,
                                          QStringLiteral("Não foi possível gravar o utilizador ") +
                                              p.nome.trimmed(),
                                          QStringLiteral("O utilizador não foi gravado; os outros "
                                                         "ficaram como estavam.")),
                        Botoes::Ok, Icone::Critico, kTituloErro);
        return;
    }
}

void Utilizadores::elimina(int linha) {
    const QString nome = celula(linha, 0);
    const Resposta r = shellui::msgBox(
        QStringLiteral("Deseja eliminar o utilizador ") + nome + QStringLiteral("?"),
        Botoes::SimNao, Icone::Nenhum, QStringLiteral("Mensagem de Aviso"));
    // Done before the answer is looked at, so the focus goes to the name box after a No as well.
    ui.Nome->setFocus();
    if (r != Resposta::Sim) return;
    int erro = 0;
    if (EliminaUtilizador(nome, &erro)) {
        // Taking out the one row is enough; the other rows still match the database as it was
        // read, and no reload is needed.
        ui.Listagem->removeRow(linha);
        return;
    }
    shellui::msgBox(
        MensagemErroDados(erro, QStringLiteral("Não foi possível eliminar o utilizador ") + nome,
                          QStringLiteral("O utilizador não foi eliminado; está "
                                         "guardado como estava.")),
        Botoes::Ok, Icone::Critico, kTituloErro);
}

// Leaving the confirmation box with a text unlike the one in Pass beeps and sends the focus back
// to Pass. Leaving Pass checks nothing, as the confirmation may not be typed yet. This is only an
// early warning: GravaUtilizador compares both texts again.
bool Utilizadores::eventFilter(QObject* o, QEvent* e) {
    // Only a move to another field counts as leaving, not the window losing
    // the focus to a message box.
    if (o == ui.Cpass && e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
        ui.Cpass->text() != ui.Pass->text()) {
        shellui::bip();
        ui.Pass->setFocus();
    }
    // The event goes on to the box in either case, so it still handles its own loss of focus.
    return QDialog::eventFilter(o, e);
}

} // namespace talvex::admin
