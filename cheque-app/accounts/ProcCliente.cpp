// The account search dialog; see ProcCliente.h.
#include "ProcCliente.h"

#include "EventosCampo.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace talvex::accounts {

using shellui::msgBox;
using shellui::numeroErro;

namespace {

// Finds an account by part of its code, name or number and hands the picked one back through
// shared state. The procura method cleans the typed text, queries through ProcuraContas and fills
// the grid. The escolhe method then takes the first cell of the current row, asks for
// confirmation, closes the dialog and lets EscolheConta move RsClientes and set EncontrouRegisto.
// Both steps ask campo which option button is on, so the buttons decide the column searched and
// the field the pick is sought in.
constexpr int kLarguraColuna0_px = 1250 / 15;
// Integer division drops the remainder: 3260 / 15 gives 217 pixels here, and 1250 / 15 gives 83
// above.
constexpr int kLarguraColuna1_px = 3260 / 15;

// Works on the available area, which leaves out task bars and may not start at 0,0, hence the
// added left and top. A 400 pixel dialog in an area 1920 wide starting at 0 lands at x = 760.
// Without a primary screen the widget stays where it is.
void centra(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + (r.height() - w->height()) / 2);
    }
}

QTableWidgetItem* celula(const QString& texto, Qt::Alignment a) {
    auto* i = new QTableWidgetItem(texto);
    i->setTextAlignment(a | Qt::AlignVCenter);
    return i;
}

} // namespace

ProcCliente::ProcCliente(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    ui.Listagem->setColumnWidth(0, kLarguraColuna0_px);
    ui.Listagem->setColumnWidth(1, kLarguraColuna1_px);
    centra(this);

    InstalaCoresFoco(ui.Nome, true);
    AoSair(ui.Nome, [this] { saiNome(); });
    AoTeclar(ui.Listagem, [this](QKeyEvent* k) {
        if (k->key() != Qt::Key_Space) return false;
        escolhe();
        return true;
    });
    connect(ui.Tipo1, &QRadioButton::clicked, this, &ProcCliente::mudaOpcao);
    connect(ui.Tipo2, &QRadioButton::clicked, this, &ProcCliente::mudaOpcao);
    connect(ui.Tipo3, &QRadioButton::clicked, this, &ProcCliente::mudaOpcao);
    connect(ui.Procurar, &QPushButton::clicked, this, &ProcCliente::procura);
    connect(ui.Sair, &QPushButton::clicked, this, &ProcCliente::sair);
    connect(ui.Listagem, &QTableWidget::cellDoubleClicked, this, [this] { escolhe(); });
}

// An index other than 1 or 3 falls to Tipo2, so the result is a button for every i.
QRadioButton* ProcCliente::tipo(int i) const {
    return i == 1 ? ui.Tipo1 : i == 3 ? ui.Tipo3 : ui.Tipo2;
}

CampoProcura ProcCliente::campo() const {
    if (ui.Tipo1->isChecked()) return CampoProcura::Sigla;
    if (ui.Tipo3->isChecked()) return CampoProcura::Conta;
    return CampoProcura::Designacao;
}

// Column 0 carries the account number only in the Conta search; the other two put the code there
// and share a heading. The header item is used unchecked, so the form must define one for column
// 0.
void ProcCliente::mudaOpcao() {
    ui.Listagem->horizontalHeaderItem(0)->setText(
        campo() == CampoProcura::Conta ? QStringLiteral("Conta") : QStringLiteral("Sigla"));
}

void ProcCliente::saiNome() {
    ui.Nome->setText(LimpaTextoProcura(ui.Nome));
    FocoSaida(ui.Nome);
}

void ProcCliente::procura() {
    // The text is cleaned whether or not the box was left before the click.
    ui.Nome->setText(LimpaTextoProcura(ui.Nome));
    // Emptied before the query, so a search that finds nothing or fails leaves no earlier rows to
    // pick from.
    ui.Listagem->setRowCount(0);
    try {
        const std::vector<LinhaProcura> linhas = ProcuraContas(ui.Nome->text(), campo());
        if (linhas.empty()) {
            msgBox(QStringLiteral("Não encontrei o registo no  ficheiro."), Botoes::Ok,
                   Icone::Nenhum, QStringLiteral("Mensagem de informação de Procura"));
            return;
        }
        ui.Listagem->setRowCount(static_cast<int>(linhas.size()));
        for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
            const LinhaProcura& l = linhas[static_cast<std::size_t>(r)];
            ui.Listagem->setItem(r, 0, celula(l.coluna0, Qt::AlignHCenter));
            ui.Listagem->setItem(r, 1, celula(l.coluna1, Qt::AlignLeft));
            ui.Listagem->setItem(r, 2, celula(l.coluna2, Qt::AlignLeft));
        }
        // Makes the first row current, so the space bar has a row to act on without a click. Only
        // reached with at least one row.
        ui.Listagem->setCurrentCell(0, 0);
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na procura nº ") + numeroErro(e.number()));
    }
}

void ProcCliente::escolhe() {
    const int r = ui.Listagem->currentRow();
    // Without a current row (-1) or without an item in the cell the text ends up empty, and the
    // pick stops with no message.
    const QTableWidgetItem* i = r < 0 ? nullptr : ui.Listagem->item(r, 0);
    const QString texto = i ? i->text() : QString();
    if (texto.isEmpty()) return;
    const CampoProcura c = campo();
    const QString pergunta = QStringLiteral("Confirma abrir a Conta ") +
                             (c == CampoProcura::Conta ? QStringLiteral("com a Conta: ")
                                                       : QStringLiteral("com a Sigla: ")) +
                             texto + QStringLiteral("?");
    if (msgBox(pergunta, Botoes::SimNao, Icone::Nenhum, QStringLiteral("Mensagem da procura")) !=
        Resposta::Sim)
        return;
    // Closed before the lookup, so its messages come up with the dialog gone. A caller waiting in
    // exec resumes only after this method returns, when RsClientes is already in place.
    close();
    try {
        switch (EscolheConta(texto, c)) {
        case Escolha::Encontrada:
            break;
        // A cell holding only blanks gets past the isEmpty check above and ends here, since
        // EscolheConta trims before testing.
        case Escolha::Invalida:
            msgBox(QStringLiteral("Conta inválido"), Botoes::Ok, Icone::Nenhum,
                   QStringLiteral("Problemas na Procura"));
            break;
        case Escolha::NaoEncontrada:
            msgBox(QStringLiteral("Não encontrei a conta"), Botoes::Ok, Icone::Nenhum,
                   QStringLiteral("Problemas na Procura"));
            break;
        }
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na procura nº ") + numeroErro(e.number()));
    }
}

// Clearing the flag tells the caller nothing was picked. Closing by the title bar does not pass
// here, so that path depends on the caller having set the flag to 0 first.
void ProcCliente::sair() {
    EncontrouRegisto = 0;
    close();
}

} // namespace talvex::accounts
