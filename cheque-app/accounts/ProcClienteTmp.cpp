// The payee search dialog; see ProcClienteTmp.h.
#include "ProcClienteTmp.h"

#include "EventosCampo.h"
#include "Mensagens.h"
#include "ProcuraContas.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QGuiApplication>
#include <QScreen>

namespace talvex::accounts {

using shellui::msgBox;
using shellui::numeroErro;

// Lists payee names and narrows them by a part of the name. The constructor prepares the controls
// and ends with carrega, so the dialog opens already filled with the whole table; each later
// procura replaces the grid. Both paths hand their names to mostra, and a database error in either
// becomes a message instead of leaving the dialog.
ProcClienteTmp::ProcClienteTmp(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    ui.Listagem->setColumnWidth(0, 1250 / 15);
    ui.Listagem->setColumnWidth(1, 3260 / 15);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    InstalaCoresFoco(ui.Nome, false);
    AoSair(ui.Nome, [this] {
        ui.Nome->setText(LimpaTextoProcura(ui.Nome));
        FocoSaida(ui.Nome);
    });
    connect(ui.Procurar, &QPushButton::clicked, this, &ProcClienteTmp::procura);
    connect(ui.Sair, &QPushButton::clicked, this, &ProcClienteTmp::sair);
    carrega();
}

QRadioButton* ProcClienteTmp::tipo(int i) const {
    // Anything but 2 gives Tipo1, so an index out of range still returns a button.
    return i == 2 ? ui.Tipo2 : ui.Tipo1;
}

// Setting the row count first makes the grid fit the new list, and an empty list clears it. Column
// 0 receives an empty item in each row, since only the names are supplied.
void ProcClienteTmp::mostra(const QStringList& nomes) {
    ui.Listagem->setRowCount(static_cast<int>(nomes.size()));
    for (int r = 0; r < nomes.size(); ++r) {
        auto* codigo = new QTableWidgetItem(QString());
        codigo->setTextAlignment(Qt::AlignCenter);
        ui.Listagem->setItem(r, 0, codigo);
        auto* nome = new QTableWidgetItem(nomes[r]);
        nome->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui.Listagem->setItem(r, 1, nome);
    }
}

void ProcClienteTmp::carrega() {
    try {
        mostra(CarregaBeneficiarios());
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na procura nº ") + numeroErro(e.number()));
    }
}

void ProcClienteTmp::procura() {
    ui.Nome->setText(LimpaTextoProcura(ui.Nome));
    ui.Listagem->setRowCount(0);
    try {
        const ResultadoBeneficiarios r = ProcuraBeneficiarios(ui.Nome->text());
        // Tests the rows, not the names: a match whose names are all blank gives linhas above 0
        // and an empty nomes, so the grid stays empty without the message.
        if (r.linhas == 0) {
            msgBox(QStringLiteral("Não encontrei o registo no ficheiro."), Botoes::Ok,
                   Icone::Nenhum, QStringLiteral("Mensagem de informação de Procura"));
            return;
        }
        mostra(r.nomes);
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na procura nº ") + numeroErro(e.number()));
    }
}

// Leaves the flag at 0, the value the caller reads as no pick.
void ProcClienteTmp::sair() {
    EncontrouRegisto = 0;
    close();
}

} // namespace talvex::accounts
