// The trial balance window; see BalancoCL.h.
#include "BalancoCL.h"

#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "ExportaGrelhaExcel.h"
#include "ImpressaoBalancete.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "ServicosRelatorios.h"
#include "db/DbError.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace talvex::reports {

namespace {

constexpr int kTwipsPorPixel = 15;
// One width for each grid column, as the constructor indexes this array up to kColunasBalancete.
// At 15 twips a pixel, 1080 gives 72 pixels and 1365 gives 91.
constexpr int kLarguras_twips[] = {1080, 1365, 1365, 1365, 1365, 1365, 1365};

void centra(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // Half the spare room goes on each side: in an area 1920 wide, a window of 700 starts 610
        // from the left edge. Adding r.left() and r.top() keeps this right when the area does not
        // begin at 0, 0.
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + (r.height() - w->height()) / 2);
    }
}

} // namespace

BalancoCL::BalancoCL(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    shellui::RecusaDatasInexistentes(this);
    // The window deletes itself when closed, so it must be created with new and its pointer not
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // No close box: the window closes through "&Sair".
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    // Paired with ActivaJanelaPrincipal in closeEvent; a way out that skips closeEvent would leave
    // the main window disabled.
    DesactivaJanelaPrincipal();
    centra(this);

    // The column count comes before the labels, since the table only labels columns it already
    // has.
    ui.Listagem->setColumnCount(kColunasBalancete);
    ui.Listagem->setHorizontalHeaderLabels(CabecalhosBalancete());
    for (int c = 0; c < kColunasBalancete; ++c)
        ui.Listagem->setColumnWidth(c, kLarguras_twips[c] / kTwipsPorPixel);
    ui.Listagem->verticalHeader()->hide();
    // The period starts as the working month so far: a DataTrabalho of 17 March gives 1 March to
    // 17 March.
    ui.DataX->setDate(QDate(DataTrabalho.year(), DataTrabalho.month(), 1));
    ui.DataY->setDate(DataTrabalho);
    InstalaCoresFoco(ui.CodigoX, false);
    InstalaCoresFoco(ui.CodigoY, false);

    connect(ui.Visualizar, &QPushButton::clicked, this, &BalancoCL::visualizar);
    connect(ui.Excel, &QPushButton::clicked, this, &BalancoCL::exporta);
    connect(ui.Imprimir, &QPushButton::clicked, this, &BalancoCL::imprimir);
    connect(ui.Sair, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.Listagem, &QTableWidget::cellClicked, this, [this](int r, int) { cliqueGrelha(r); });
    // No build has run yet, so this shows the model's ten blank rows.
    mostraGrelha();
}

void BalancoCL::closeEvent(QCloseEvent* e) {
    ActivaJanelaPrincipal();
    e->accept();
}

void BalancoCL::mostraProgresso(double valor) {
    // Past half way the text turns white on the filled part.
    ui.Percentagem->setStyleSheet(ui.Percentagem->value() > 50
                                      ? QStringLiteral("QProgressBar { color: white; }")
                                      : QString());
    // The cast drops the fraction, so 66.7 shows as 66. The value set here is the one the next
    // call's colour test reads.
    ui.Percentagem->setValue(static_cast<int>(valor));
}

void BalancoCL::mostraGrelha() {
    QTableWidget* g = ui.Listagem;
    // linhasGrelha counts the heading as row 0, but here the heading is the table's own header.
    // Grid row r therefore goes to table row r - 1: with 11 data rows linhasGrelha is 12 and the
    // table gets 11.
    g->setRowCount(modelo.linhasGrelha() - 1);
    for (int r = 1; r < modelo.linhasGrelha(); ++r)
        for (int c = 0; c < kColunasBalancete; ++c) {
            auto* i = new QTableWidgetItem(modelo.linha(r)[std::size_t(c)]);
            i->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignBottom)
                                       : (Qt::AlignRight | Qt::AlignVCenter));
            // The table takes ownership of the item and deletes the one it replaces, so nothing is
            // freed here.
            g->setItem(r - 1, c, i);
        }
}

void BalancoCL::visualizar() {
    ui.Tcp->setText(QStringLiteral("0"));
    ui.Tmp->setText(QStringLiteral("0"));
    // A finished build leaves the bar at 100 with white text, so both are reset before the first
    // step.
    ui.Percentagem->setStyleSheet(QString());
    ui.Percentagem->setValue(0);
    const bool completo =
        modelo.constroi(ui.CodigoX->text(), ui.CodigoY->text(), ui.DataX->date(), ui.DataY->date(),
                        ui.Todos1->isChecked(), [this](double v) { mostraProgresso(v); });
    // Runs after a failed build too, so the rows inserted before the error are seen, and the
    // movements counted up to then go to Tmp.
    mostraGrelha();
    ui.Tmp->setText(QString::number(modelo.movimentosProcessados));
    // A build that stopped on an error leaves the totals and Tcp as they were.
    if (completo) {
        PintaLinhasGrelha(ui.Listagem);
        ui.Tcp->setText(QString::number(modelo.contasProcessadas));
        // Same order as the indexes constroi uses in totais: 0 and 1 previous, 2 and 3 period, 4
        // debtor, 5 creditor.
        QLabel* rotulos[] = {ui.SAdebito,  ui.SAcredito, ui.SMdebito,
                             ui.SMcredito, ui.STdebito,  ui.STcredito};
        for (int i = 0; i < 6; ++i)
            rotulos[i]->setText(FormataMontante(modelo.totais[std::size_t(i)]));
        // A finished build shows as finished; the next one starts from 0.
        mostraProgresso(100);
    }
}

void BalancoCL::exporta() {
    ExportaGrelhaExcel(*ui.Listagem);
}

void BalancoCL::cliqueGrelha(int linhaTabela) {
    // Undoes the shift made in mostraGrelha: table row 0 is grid row 1.
    modelo.clique(linhaTabela + 1);
}

void BalancoCL::imprimir() {
    ConteudoBalancete c;
    // Points at the model's own rows without copying them, so the model must not be rebuilt until
    // ImprimeBalancete returns.
    c.linhas = &modelo.linhas();
    const QLabel* rotulos[] = {ui.SAdebito,  ui.SAcredito, ui.SMdebito,
                               ui.SMcredito, ui.STdebito,  ui.STcredito};
    // Totals are taken as the text on the labels, so the paper shows the same figures as the
    // window.
    for (int i = 0; i < 6; ++i)
        c.totais[std::size_t(i)] = rotulos[i]->text();
    c.desde = ui.DataX->date();
    c.ate = ui.DataY->date();
    c.nomeEmpresa = NomeEmpresa;
    try {
        print::Printer& p = servicosRelatorios().impressora();
        shellui::Impressao impressao(p, QStringLiteral("Balancete de Contas"), 0, this);
        ImprimeBalancete(p, c, p.pageWidth());
        // Reached only when ImprimeBalancete returned normally; an exception leaves `impressao` to
        // its destructor, without conclui.
        impressao.conclui();
    } catch (const print::PrintError& e) {
        // The number shown is fixed at 482 for every PrintError; what went wrong is in the text on
        // the second line.
        shellui::msgBox(QStringLiteral("Erro na impressora nº ") + shellui::numeroErro(482) +
                            QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                        Botoes::Ok, Icone::Critico);
    } catch (const db::DbError& e) {
        shellui::msgBox(QStringLiteral("Erro Balancete de Contas nº ") +
                            shellui::numeroErro(e.number()),
                        Botoes::Ok, Icone::Nenhum);
    }
}

} // namespace talvex::reports
