// The account statements window; see CliListExtratos.h.
#include "CliListExtratos.h"

#include "Balancete.h"
#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "ExportaGrelhaExcel.h"
#include "ImpressaoExtractos.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "ServicosRelatorios.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace talvex::reports {

namespace {

// Drives the account statements window around the model Extractos. visualizar passes the code
// range, period and balance option to constroi, which reports progress back while it runs, and
// then redraws the grid through mostraGrelha. Grid cells are created only as rows come into view,
// so exporta and imprimir take the rows from the model and not from the table. The constructor
// disables the main window and closeEvent enables it again.
constexpr int kTwipsPorPixel = 15;
// One width for each grid column, so a new column needs an entry here. Divided by kTwipsPorPixel
// with the fraction cut off: 1160 becomes 77 pixels and 330 becomes 22.
constexpr int kLarguras_twips[] = {1160, 2315, 1080, 1305, 1305, 1305, 330, 700, 700, 700, 700};

// Adding the left and top of the available area keeps the result right when a taskbar shifts that
// area. An 800 pixel window in a 1920 pixel area starting at 0 goes to x = 560. Without a primary
// screen the window stays where it is.
void centra(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + (r.height() - w->height()) / 2);
    }
}

Qt::Alignment alinhamento(int c) {
    if (c <= 1) return Qt::AlignLeft | Qt::AlignBottom;
    if (c <= 5) return Qt::AlignRight | Qt::AlignVCenter;
    if (c == kColunaVisto) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

CliListExtratos::CliListExtratos(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    shellui::RecusaDatasInexistentes(this);
    // The window deletes itself when closed, so it must be created on the heap and its pointer not
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // No control box: the window closes through "&Sair".
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    DesactivaJanelaPrincipal();
    centra(this);

    grelha_ = new shellui::GrelhaPorPedido(ui.Listagem);
    ui.Listagem->setColumnCount(kColunasExtractos);
    QStringList cabecalhos = CabecalhosExtractos();
    // Columns without a heading get an empty text, since the table would otherwise show their
    // column number.
    while (cabecalhos.size() < kColunasExtractos)
        cabecalhos << QString();
    ui.Listagem->setHorizontalHeaderLabels(cabecalhos);
    for (int c = 0; c < kColunasExtractos; ++c)
        ui.Listagem->setColumnWidth(c, kLarguras_twips[c] / kTwipsPorPixel);
    ui.Listagem->verticalHeader()->hide();
    // The period starts as the month so far: a working date of 17 May gives 1 May to 17 May.
    ui.DataX->setDate(QDate(DataTrabalho.year(), DataTrabalho.month(), 1));
    ui.DataY->setDate(DataTrabalho);
    InstalaCoresFoco(ui.ClienteX, false);
    InstalaCoresFoco(ui.ClienteY, false);

    connect(ui.Visualizar, &QPushButton::clicked, this, &CliListExtratos::visualizar);
    connect(ui.Excel, &QPushButton::clicked, this, &CliListExtratos::exporta);
    connect(ui.Imprimir, &QPushButton::clicked, this, &CliListExtratos::imprimir);
    connect(ui.Sair, &QPushButton::clicked, this, &QDialog::close);
    // Shows the model's blank rows before the first listing is asked for.
    mostraGrelha();
}

// Pairs with DesactivaJanelaPrincipal in the constructor; "Sair" gets here through QDialog::close.
void CliListExtratos::closeEvent(QCloseEvent* e) {
    ActivaJanelaPrincipal();
    e->accept();
}

void CliListExtratos::mostraProgresso(double valor) {
    ui.Percentagem->setStyleSheet(ui.Percentagem->value() > 50
                                      ? QStringLiteral("QProgressBar { color: white; }")
                                      : QString());
    ui.Percentagem->setValue(static_cast<int>(valor));
}

void CliListExtratos::mostraGrelha() {
    QTableWidget* g = ui.Listagem;
    // linhasGrelha counts the heading, which the table keeps in its header and not as a row.
    g->setRowCount(modelo.linhasGrelha() - 1);
    // Both pictures are fetched once and captured by the row function, instead of being asked for
    // again for each row.
    const QImage certo = servicosRelatorios().visto(1);
    const QImage cruz = servicosRelatorios().visto(0);
    const QColor barra = palette().color(QPalette::ButtonText);
    const QColor verde(128, 255, 128);
    // Rows are written as they come into view.
    grelha_->reinicia(modelo.linhasGrelha() - 1, [=, this](int linha) {
        const int r = linha + 1;
        // The model is read when the row is drawn, not when this function was set up, so the row
        // is checked against the model's size at that moment.
        if (r >= modelo.linhasGrelha()) return;
        const LinhaExtractos& l = modelo.linha(r);
        for (int c = 0; c < kColunasExtractos; ++c) {
            auto* i = new QTableWidgetItem(l.celulas[std::size_t(c)]);
            i->setTextAlignment(alinhamento(c));
            if (c <= kColunaVisto && l.tipo == LinhaExtractos::Tipo::Separador)
                i->setBackground(barra);
            if (c <= kColunaVisto && l.tipo == LinhaExtractos::Tipo::Conta) i->setBackground(verde);
            // Three states: tick, cross, or no picture at all for rows whose visto is Nenhum.
            if (c == kColunaVisto && l.visto != LinhaExtractos::Visto::Nenhum)
                i->setData(
                    Qt::DecorationRole,
                    QPixmap::fromImage(l.visto == LinhaExtractos::Visto::Certo ? certo : cruz));
            // The table takes ownership of the item and deletes it.
            g->setItem(r - 1, c, i);
        }
    });
    ui.Num_cli->setText(QString::number(modelo.contas));
    ui.Num_doc->setText(QString::number(modelo.movimentos));
}

// constroi shows its own error message and returns false when it stops early. The grid is redrawn
// in both cases, with the rows built so far.
void CliListExtratos::visualizar() {
    const bool completo = modelo.constroi(
        ui.ClienteX->text(), ui.ClienteY->text(), ui.DataX->date(), ui.DataY->date(),
        ui.Opcao0->isChecked(), [this](double v) { mostraProgresso(v); });
    mostraGrelha();
    // The model adds up its totals as its last step, so they are written only after a complete
    // build.
    if (completo) {
        ui.Tdebito->setText(
            FormataMoeda(modelo.totalDebito.ten_thousandths, kFormatoTotalExtractos));
        ui.Tcredito->setText(
            FormataMoeda(modelo.totalCredito.ten_thousandths, kFormatoTotalExtractos));
        ui.Tsaldo->setText(
            FormataMoeda(modelo.totalSaldo().ten_thousandths, kFormatoTotalExtractos));
    }
    ui.Percentagem->setValue(0);
    ui.Percentagem->setStyleSheet(QString());
}

void CliListExtratos::exporta() {
    shellui::ConteudoGrelha c;
    c.titulo = windowTitle();
    for (int col = 0; col < ui.Listagem->columnCount(); ++col) {
        const QTableWidgetItem* i = ui.Listagem->horizontalHeaderItem(col);
        c.cabecalhos << (i ? i->text() : QString());
    }
    c.linhas = ui.Listagem->rowCount();
    // Reads the model because table items exist only for rows that have been in view. r counts
    // from 0, so it is grid row r + 1; a row past the model's end gives an empty list.
    c.linha = [this](int r) {
        QStringList celulas;
        if (r + 1 < modelo.linhasGrelha())
            for (const QString& t : modelo.linha(r + 1).celulas)
                celulas << t;
        return celulas;
    };
    ExportaGrelhaExcel(c, this);
}

void CliListExtratos::imprimir() {
    ConteudoExtractos c;
    // Only a pointer is passed, so the model must not be rebuilt while the printing runs.
    c.extractos = &modelo;
    c.contaX = ui.ClienteX->text();
    c.contaY = ui.ClienteY->text();
    c.desde = ui.DataX->date();
    c.ate = ui.DataY->date();
    // The totals are taken as the text on screen, so the printout shows the same figures in the
    // same format.
    c.totalDebito = ui.Tdebito->text();
    c.totalCredito = ui.Tcredito->text();
    c.totalSaldo = ui.Tsaldo->text();
    c.nomeEmpresa = NomeEmpresa;
    c.certo = servicosRelatorios().visto(1);
    c.cruz = servicosRelatorios().visto(0);
    try {
        print::Printer& p = servicosRelatorios().impressora();
        shellui::Impressao impressao(p, windowTitle(), 0, this);
        ImprimeExtractos(p, c, p.pageWidth());
        // Reached only when the whole listing was printed; a PrintError leaves the block and
        // destroys impressao without this call.
        impressao.conclui();
    } catch (const print::PrintError& e) {
        shellui::msgBox(QStringLiteral("Erro na impressora nº ") + shellui::numeroErro(482) +
                            QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                        Botoes::Ok, Icone::Critico);
    }
}

} // namespace talvex::reports
