// The account listings window; see ListaClientes.h.
#include "ListaClientes.h"

#include "ExportaGrelhaExcel.h"
#include "ImpressaoListagens.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "ServicosRelatorios.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace talvex::reports {

using shellui::msgBox;

namespace {

// A pixel is 15 twips at 96 dots per inch. The division drops fractions: 1065 gives 71 pixels, 470
// gives 31.
constexpr int kTwipsPorPixel = 15;
constexpr int kLarguras_twips[] = {1065, 2265, 1710, 1030, 1030, 1030, 470, 240};

// Uses the area free of task bars and adds its left and top, which need not be 0. Without a screen
// the window stays where it is.
void centra(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + (r.height() - w->height()) / 2);
    }
}

} // namespace

QString TextoAjudaFiltro() {
    static const char* const linhas[] = {"Poderá utilizar neste filtro 'Wildcards' tais como:",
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
                                         "PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS"};
    QString t;
    for (std::size_t i = 0; i < std::size(linhas); ++i) {
        t += QString::fromUtf8(linhas[i]);
        // The separator goes between lines only, so the text has none at its end.
        if (i + 1 < std::size(linhas)) t += QStringLiteral("\t\r");
    }
    return t;
}

ListaClientes::ListaClientes(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // Qt deletes the window once it is closed, so it has to be created with new and no pointer to
    // it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The main window stays disabled while this one is open. closeEvent enables it again, so the
    // two calls belong together.
    DesactivaJanelaPrincipal();
    centra(this);

    ui.Listagem->setColumnCount(kColunasListagem);
    QStringList cabecalhos = CabecalhosListagem();
    cabecalhos << QString() << QString();
    ui.Listagem->setHorizontalHeaderLabels(cabecalhos);
    // Only the first eight columns get a width here; kLarguras_twips has exactly that many
    // entries.
    for (int c = 0; c < 8; ++c)
        ui.Listagem->setColumnWidth(c, kLarguras_twips[c] / kTwipsPorPixel);
    ui.Listagem->verticalHeader()->hide();

    ui.NomeX->setText(QStringLiteral(" ")); // one blank: every name sorts after it
    // The position in this list is what imprimir works with, through currentIndex. Inserting or
    // reordering entries changes which printout is chosen, whatever the number given as item data.
    ui.TipoListagem->addItem(QStringLiteral("Condensada"), 0);
    ui.TipoListagem->addItem(QStringLiteral("Normal"), 1);
    ui.TipoListagem->addItem(QStringLiteral("Etiqueta 105 x 37 mm Papel A4 2x8 = 16 unidades"), 2);
    ui.TipoListagem->addItem(QStringLiteral("Etiqueta 52,5 x 29,7 mm Papel A4 4x10 = 40 unidades"),
                             3);
    ui.TipoListagem->addItem(QStringLiteral("Etiqueta 52,5 x 24,2 mm Papel A4 4x11 = 44 unidades"),
                             4);
    ui.TipoListagem->addItem(QStringLiteral("Etiqueta 52,5 x 21,2 mm Papel A4 4x14 = 56 unidades"),
                             5);
    ui.TipoListagem->setCurrentIndex(0);

    for (QLineEdit* campo : {ui.CodigoX, ui.CodigoY, ui.NomeX, ui.TipoX, ui.TipoY})
        InstalaCoresFoco(campo, false);

    connect(ui.Visualizar, &QPushButton::clicked, this, &ListaClientes::visualizar);
    connect(ui.Excel, &QPushButton::clicked, this, &ListaClientes::exporta);
    connect(ui.DesSel0, &QPushButton::clicked, this, &ListaClientes::limpa);
    connect(ui.DesSel1, &QPushButton::clicked, this, &ListaClientes::selecciona);
    connect(ui.Inserir, &QPushButton::clicked, this, &ListaClientes::inserir);
    connect(ui.Ajuda, &QPushButton::clicked, this, &ListaClientes::ajuda);
    connect(ui.Imprimir, &QPushButton::clicked, this, &ListaClientes::imprimir);
    // Goes through close, and so through closeEvent, which gives the main window back.
    connect(ui.Sair, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.Listagem, &QTableWidget::cellClicked, this, &ListaClientes::cliqueGrelha);
    mostraGrelha();
}

ListaClientes::~ListaClientes() = default;

void ListaClientes::closeEvent(QCloseEvent* e) {
    ActivaJanelaPrincipal();
    e->accept();
}

// Button i stands for order i + 1, so Ordenacao3 gives the value 3. The buttons here and the
// values of OrdemListagem must keep the same order. With none checked the order is by code.
OrdemListagem ListaClientes::ordem() const {
    const QRadioButton* botoes[] = {ui.Ordenacao1, ui.Ordenacao2, ui.Ordenacao3,
                                    ui.Ordenacao4, ui.Ordenacao5, ui.Ordenacao6};
    for (int i = 0; i < 6; ++i)
        if (botoes[i]->isChecked()) return static_cast<OrdemListagem>(i + 1);
    return OrdemListagem::Codigo;
}

// Passes the texts on exactly as typed, with no trimming or checking here.
IntervalosListagem ListaClientes::intervalos() const {
    IntervalosListagem i;
    i.codigoX = ui.CodigoX->text();
    i.codigoY = ui.CodigoY->text();
    i.nomeX = ui.NomeX->text();
    i.nomeY = ui.NomeY->text();
    i.tipoX = ui.TipoX->text();
    i.tipoY = ui.TipoY->text();
    return i;
}

void ListaClientes::erro(int numero) {
    msgBox(QStringLiteral("Erro Listagens de Contas nº ") + shellui::numeroErro(numero), Botoes::Ok,
           Icone::Critico);
}

// Redraws the whole table from the model; the handlers change the model and then call this. Model
// row 0 is the heading row, which the table keeps in its header, so model row r is table row r -
// 1, and 5 model rows give 4 table rows.
void ListaClientes::mostraGrelha() {
    QTableWidget* g = ui.Listagem;
    g->setRowCount(modelo.linhasGrelha() - 1);
    for (int r = 1; r < modelo.linhasGrelha(); ++r) {
        const LinhaListagem& l = modelo.linha(r);
        for (int c = 0; c < kColunasListagem; ++c) {
            // Items from an earlier redraw are kept and only get a new text. A new one belongs to
            // the table after setItem, which also deletes the items of rows that setRowCount takes
            // away.
            QTableWidgetItem* i = g->item(r - 1, c);
            if (!i) {
                i = new QTableWidgetItem;
                i->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                g->setItem(r - 1, c, i);
            }
            i->setText(l[std::size_t(c)]);
        }
    }
    ui.Nclientes->setText(QString::number(modelo.processados));
    ui.Sclientes->setText(QString::number(modelo.seleccionados));
}

// The grid is redrawn after a database error too, so it shows whatever the model holds at that
// point and not the previous listing.
void ListaClientes::visualizar() {
    try {
        modelo.lista(ordem(), intervalos());
    } catch (const db::DbError& e) {
        erro(e.number());
    }
    mostraGrelha();
}

// Exports the table as shown, unmarked rows and untitled columns included. The window's title
// names the workbook.
void ListaClientes::exporta() {
    ExportaGrelhaExcel(*ui.Listagem);
}

void ListaClientes::limpa() {
    modelo.limpaSeleccao();
    mostraGrelha();
}

void ListaClientes::selecciona() {
    modelo.seleccionaTodos();
    mostraGrelha();
}

// The table counts rows from 0 and the model from 1 after its heading, hence the + 1.
void ListaClientes::cliqueGrelha(int linhaTabela, int coluna) {
    try {
        modelo.clique(linhaTabela + 1, coluna);
    } catch (const db::DbError& e) {
        erro(e.number());
    }
    mostraGrelha();
    // A click on the code stays there, one on any other column moves to the mark column. Setting
    // the current cell does not emit cellClicked, so this handler is not entered again.
    ui.Listagem->setCurrentCell(linhaTabela, coluna == 0 ? 0 : kColunaMarca);
}

void ListaClientes::inserir() {
    // When the search returns false, nothing is inserted and the grid stays as it is.
    if (!servicosRelatorios().procuraConta(this)) return;
    try {
        // Receives the shared RsClientes itself and not a code, so nothing may move that recordset
        // between the search and this call.
        modelo.insere(RsClientes);
    } catch (const db::DbError& e) {
        erro(e.number());
    }
    mostraGrelha();
}

void ListaClientes::ajuda() {
    msgBox(TextoAjudaFiltro(), Botoes::Ok, Icone::Informacao,
           QStringLiteral("Ajuda do filtro de pesquisa"));
}

// Entry 2 prints the two-column labels and entries 3 to 5 the four-column ones, which need the
// index for their row height. Entry 1 is the normal list, and anything else, even no selection
// (-1), the condensed one.
void ListaClientes::imprimir() {
    const int tipo = ui.TipoListagem->currentIndex();
    try {
        print::Printer& p = servicosRelatorios().impressora();
        shellui::Impressao impressao(p, windowTitle(), 0, this);
        if (tipo == 2)
            ImprimeEtiquetasDuasColunas(p, modelo.linhas());
        else if (tipo >= 3 && tipo <= 5)
            ImprimeEtiquetasQuatroColunas(p, modelo.linhas(), tipo);
        else
            ImprimeListagem(p, modelo.linhas(),
                            tipo == 1 ? VarianteListagem::Normal : VarianteListagem::Condensada,
                            NomeEmpresa, p.pageWidth());
        // Reached only when the printout returned without throwing. That includes the two-column
        // labels stopped at an unknown account, since they return normally after their message.
        impressao.conclui();
    } catch (const print::PrintError& e) {
        // `impressao` is already destroyed when a handler runs, so it is gone before the message
        // shows. The number is the same for all printer errors; the text of the exception tells
        // them apart.
        msgBox(QStringLiteral("Erro na impressora nº ") + shellui::numeroErro(482) +
                   QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
               Botoes::Ok, Icone::Critico);
    } catch (const db::DbError& e) {
        // Among the printouts, the two-column labels are the ones that look up RsClientes.
        erro(e.number());
    }
}

} // namespace talvex::reports
