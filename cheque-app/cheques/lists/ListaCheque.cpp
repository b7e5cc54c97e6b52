// The form ListaCheque; see ListaCheque.h.
#include "ListaCheque.h"

#include "CamposLimitados.h"
#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "db/DbError.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace talvex::lists {

namespace {

// The grid never has fewer rows than this, even with an empty listing.
constexpr int kLinhasIniciais = 7;
// Width in pixels (twips / 15) and alignment of the first six columns.
constexpr int kLarguras[] = {80, 176, 59, 20, 95, 110};
// Covers the first six columns; escreveLinha leaves the seventh with the default alignment.
constexpr Qt::Alignment kAlinhamentos[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                           Qt::AlignCenter, Qt::AlignCenter,
                                           Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
// Setting a property to a value it cannot take.
constexpr int kErroValorPropriedade = 380;
// A failure of the printer itself.
constexpr int kErroImpressora = 482;

// The default start of the period: for 14-03-2026 it gives 01-03-2026.
QDate primeiroDoMes(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

QString TextoAjudaFiltro() {
    static const char* const linhas[] = {
        "Poderá utilizar neste filtro 'Wildcards' tais como:",
        "'*' e '?'. Com estas opções as procuras podem",
        "ser bastante mais precisas, podendo procurar",
        "quaisquer conjunto de caracteres dentro do",
        "nome. Exemplos:",
        "*Ruduv* - procura todos os registos que tenham",
        "              o nome Ruduv.",
        "Ed????? - todos os nomes começados por 'Ed' e",
        "              cujo o primeiro nome tenha mais cinco",
        "              digitos.",
        "José* - todos os nomes começados por José",
        "*Zuzoroz - todos os nomes acabados em Zuzoroz",
        "PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS",
    };
    QString texto;
    for (std::size_t i = 0; i < std::size(linhas); ++i) {
        texto += QString::fromUtf8(linhas[i]);
        if (i + 1 < std::size(linhas)) texto += QStringLiteral("\t\r");
    }
    return texto;
}

// Builds the controls, connects the buttons and only then calls carrega, which needs both the
// controls and the grid helper to exist.
ListaCheque::ListaCheque(QWidget* pai) : QWidget(pai) {
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    shellui::RecusaDatasInexistentes(this);
    grelha_ = new shellui::GrelhaPorPedido(ui.listagem);
    ui.listagem->setHorizontalHeaderLabels(
        {QStringLiteral("Número"), QStringLiteral("A ordem de"), QStringLiteral("Data"),
         QStringLiteral("√"), QStringLiteral("Banco"), QStringLiteral("Quantia"), QString()});
    connect(ui.Visualizar, &QPushButton::clicked, this, &ListaCheque::visualiza);
    connect(ui.Imprimir, &QPushButton::clicked, this, &ListaCheque::imprime);
    // The clicked signal is sent for the user's clicks, not for setChecked, so code that sets the
    // box must call mudaPreDatados itself to adjust the start date.
    connect(ui.PreDatados, &QCheckBox::clicked, this, &ListaCheque::mudaPreDatados);
    connect(ui.SSCommand1, &QPushButton::clicked, this, &ListaCheque::ajudaFiltro);
    connect(ui.Sair, &QPushButton::clicked, this, &ListaCheque::sair);
    carrega();
}

// Placed in its MDI window: minimise and close buttons, no maximise.
bool ListaCheque::event(QEvent* e) {
    // This event arrives after the parent has changed, so parentWidget() is already the MDI
    // window. The flag limits the change of buttons to the first such window.
    if (e->type() == QEvent::ParentChange && !colocado_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            colocado_ = true;
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
        }
    }
    return QWidget::event(e);
}

// Sets the default criteria, fills both account boxes and blanks the grid. A database failure ends
// in one message with its number, and the form still opens.
void ListaCheque::carrega() {
    resize(580, 310);
    ui.DataX->setDate(primeiroDoMes(DataTrabalho));
    ui.DataY->setDate(DataTrabalho);
    // This text stays in the boxes when no accounts can be loaded; otherwise the first and last
    // codes replace it below.
    ui.ContaX->setEditText(QStringLiteral("Todos"));
    ui.ContaY->setEditText(QStringLiteral("Todos"));
    try {
        try {
            const QStringList contas = CodigosContas();
            ui.ContaX->addItems(contas);
            ui.ContaY->addItems(contas);
        } catch (const db::DbError& e) {
            // An empty account table is let through here so that the grid is still prepared. Any
            // other failure goes to the outer handler and skips that step.
            if (e.number() != db::erro::NoCurrentRecord) throw;
        }
        for (int c = 0; c < static_cast<int>(std::size(kLarguras)); ++c)
            ui.listagem->setColumnWidth(c, kLarguras[c]);
        limpaGrelha();
        // Thrown on purpose to reach the message below, and only after the columns and rows are
        // ready.
        if (ui.ContaX->count() == 0)
            throw db::DbError(kErroValorPropriedade, QStringLiteral("no accounts"));
        // The codes come sorted, so the first and the last one make the widest range the list
        // offers.
        ui.ContaX->setCurrentIndex(0);
        ui.ContaY->setCurrentIndex(ui.ContaY->count() - 1);
    } catch (const db::DbError& e) {
        shellui::msgBox(QStringLiteral("Erro Lista Cheques(Load) nº ") +
                        shellui::numeroErro(e.number()));
    }
}

// Rows are added up to the minimum but never removed; a grid that has grown keeps its size and is
// only blanked.
void ListaCheque::limpaGrelha() {
    if (ui.listagem->rowCount() < kLinhasIniciais) ui.listagem->setRowCount(kLinhasIniciais);
    for (int r = 0; r < ui.listagem->rowCount(); ++r)
        escreveLinha(r, LinhaGrelha{});
}

// Adds the row or the cells if they are missing and otherwise reuses them. The alignment is
// therefore set only when a cell is created, and the table owns the cell from setItem on.
void ListaCheque::escreveLinha(int linha, const LinhaGrelha& celulas) {
    if (linha >= ui.listagem->rowCount()) ui.listagem->setRowCount(linha + 1);
    for (int c = 0; c < kColunasGrelha; ++c) {
        QTableWidgetItem* item = ui.listagem->item(linha, c);
        if (!item) {
            item = new QTableWidgetItem;
            if (c < static_cast<int>(std::size(kAlinhamentos)))
                item->setTextAlignment(kAlinhamentos[c]);
            ui.listagem->setItem(linha, c, item);
        }
        item->setText(celulas[static_cast<std::size_t>(c)]);
    }
}

// Collects what the controls hold at this moment. The account boxes give their current text, so a
// typed value counts as well as a chosen one.
CriteriosListagem ListaCheque::criterios() const {
    CriteriosListagem c;
    c.desde = ui.DataX->date();
    c.ate = ui.DataY->date();
    c.contaDesde = ui.ContaX->currentText();
    c.contaAte = ui.ContaY->currentText();
    c.ordem = ui.OrdemX->text();
    c.preDatados = ui.PreDatados->isChecked();
    // The date order is the fallback when none of the other three options is checked.
    c.ordenacao = ui.ordena_2->isChecked()   ? Ordenacao::Numero
                  : ui.ordena_3->isChecked() ? Ordenacao::Chave
                  : ui.ordena_4->isChecked() ? Ordenacao::Entrada
                                             : Ordenacao::Data;
    return c;
}

// Runs the listing, keeps its lines in the form and lets the grid ask for each row's text when
// needed. The count and totals panels are written last, and only if the query went through.
void ListaCheque::visualiza() {
    ResultadoListagem r = ListaCheques(criterios());
    // The grid keeps its rows, blank past the new lines; the rows are
    // written as they come into view (a year of cheques is many rows).
    linhas_ = std::move(r.linhas);
    // Removes the cells of the previous listing, so no old text remains in rows that have not been
    // written yet; escreveLinha creates them again.
    ui.listagem->clearContents();
    // The row count never drops: 3 cheques in a new grid leave 7 rows, and 12 cheques in a grid of
    // 30 leave 30, the last 18 blank.
    const int linhas =
        std::max({ui.listagem->rowCount(), kLinhasIniciais, static_cast<int>(linhas_.size())});
    ui.listagem->setRowCount(linhas);
    // The function reads linhas_ each time a row is asked for, so that member must keep this
    // listing until the next one replaces it. Rows past its end are written blank.
    grelha_->reinicia(linhas, [this](int linha) {
        escreveLinha(linha, linha < static_cast<int>(linhas_.size())
                                ? linhas_[static_cast<std::size_t>(linha)]
                                : LinhaGrelha{});
    });
    // Any rows read before the failure are already in the grid, but the panels keep their earlier
    // text. Only the lines were moved out of r, so its error, count and total can still be used.
    if (r.erro) {
        shellui::msgBox(QStringLiteral("Erro de procura Nº ") + shellui::numeroErro(*r.erro),
                        Botoes::Ok, Icone::Nenhum, QStringLiteral("Mensagem de procura"));
        return;
    }
    ui.SSPanel3->setText(TextoContagem(r.numero));
    QString totais = TextoTotais(r.total);
    // Tells the user that the total is incomplete, for example "(1 quantia ilegível fora do
    // total)", with the plural from two on.
    if (r.ilegiveis > 0)
        totais += QStringLiteral("  (") + QString::number(r.ilegiveis) +
                  (r.ilegiveis == 1 ? QStringLiteral(" quantia ilegível fora do total)")
                                    : QStringLiteral(" quantias ilegíveis fora do total)"));
    ui.Informa->setText(totais);
}

// With pre-dated cheques the listing takes those after the start date, which is therefore fixed to
// the working date and locked. Clearing the box goes back to the first of the month, not to a date
// chosen earlier.
void ListaCheque::mudaPreDatados() {
    if (ui.PreDatados->isChecked()) {
        ui.DataX->setDate(DataTrabalho);
        ui.DataX->setEnabled(false);
    } else {
        ui.DataX->setEnabled(true);
        ui.DataX->setDate(primeiroDoMes(DataTrabalho));
    }
}

void ListaCheque::ajudaFiltro() {
    shellui::msgBox(TextoAjudaFiltro(), Botoes::Ok, Icone::Nenhum,
                    QStringLiteral("Ajuda do filtro de pesquisa"));
}

// The row source points back to this form and its linhas_, so the form must outlive the returned
// content. The panel texts and the company name are copied at once.
ConteudoLista ListaCheque::conteudo() const {
    // The listing's rows as the grid shows them, made as they print; the
    // grid's rows past them are blank.
    ConteudoLista c;
    c.linhasFonte = ui.listagem->rowCount();
    c.fonte = [this](int r) {
        return r < static_cast<int>(linhas_.size()) ? linhas_[static_cast<std::size_t>(r)]
                                                    : LinhaGrelha{};
    };
    c.contagem = ui.SSPanel3->text();
    c.totais = ui.Informa->text();
    c.nomeEmpresa = NomeEmpresa;
    return c;
}

// Success leaves from inside the try block; both kinds of printing failure set a number and fall
// through to the one message at the end.
void ListaCheque::imprime() {
    int erro = 0;
    try {
        ServicosLista& s = servicosLista();
        print::Printer& p = s.impressora();
        const ConteudoLista c = conteudo();
        // The row count given here is that of the grid, blank rows included, while printing stops
        // at the first blank one. The call to conclui below is made only when the list was printed
        // to its end.
        shellui::Impressao impressao(p, QStringLiteral("Listagem de Cheques"), c.linhas(), this);
        if (ImprimeListaCheques(p, c, s.larguraPagina_twips(),
                                [&](int r) { return impressao.avanca(r); }))
            impressao.conclui();
        return;
    } catch (const ErroImpressao& e) {
        erro = e.numero();
    } catch (const print::PrintError&) {
        erro = kErroImpressora;
    }
    shellui::msgBox(QStringLiteral("Erro na impressão de cheques Nº ") + shellui::numeroErro(erro),
                    Botoes::Ok, Icone::Nenhum, QStringLiteral("Mensagem de erro"));
}

// Inside an MDI area the surrounding window is the one to close; standing alone, the form closes
// itself.
void ListaCheque::sair() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace talvex::lists
