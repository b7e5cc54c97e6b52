// The movements window: the view (opening line, filters, order, totals,
// scrolling, notice), line entry and correction in the grid, ticks,
// deletion, the save, rights refusals, the entry keys and leaving.
#include "Ambiente.h"

#include "ContasBancos.h"
#include "EstadoAcesso.h"
#include "Extracto.h"
#include "MovimentosConta.h"
#include "database/BaseDados.h"
#include "db/Database.h"
#include "talvex/runtime/DataEscrita.h"
#include "talvex/testsupport/DiscoMorto.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// First day of the filter in these tests. The last is the work date, 14 December: a movement of
// the 14th is in range, and a cheque dated the 15th already counts as post-dated.
const QDate kDesde(2026, 12, 1);

// ---- the view, without a window ----------------------------------------------------

struct Mov {
    const char* banco;
    QDate data;
    const char* debito;
    const char* credito;
    bool pica;
};

// One case stores its movements, builds the view with its filter and compares the result with the
// texts expected in the grid, given as they are formatted for the user.
struct CasoVista {
    const char* nome;
    std::vector<Mov> movimentos;
    FiltroMovimentos filtro;
    const char* abertura;            // column 1 of row 1
    const char* aberturaD;           // its debit
    const char* aberturaC;           // its credit
    // One balance for each movement shown, in order. The whole list is compared, so a line too
    // many or too few fails as well as a wrong figure.
    std::vector<const char*> saldos; // column 5 from row 2 on
    const char* saldoFinal;
    // The opening line is counted, so this is the number of movements shown plus one, and 1 for an
    // empty account.
    int totalMov;
};

// By default debits and credits are both shown. Setting p asks for the ticked movements, and the d
// and c options then have no effect, as the PicadosIgnoramAsOpcoes case shows.
FiltroMovimentos filtro(const char* banco, bool d = true, bool c = true, bool p = false) {
    FiltroMovimentos f;
    f.banco = QString::fromUtf8(banco);
    f.desde = kDesde;
    f.ate = teste::kDataTrabalho;
    f.debitos = d;
    f.creditos = c;
    f.picados = p;
    return f;
}

class VistaTest : public ::testing::TestWithParam<CasoVista> {
  protected:
    teste::Ambiente a;
};

TEST_P(VistaTest, Extracto) {
    const CasoVista& c = GetParam();
    for (const Mov& m : c.movimentos)
        a.movimento(QString::fromUtf8(m.banco), m.data, teste::euros(m.debito),
                    teste::euros(m.credito), QStringLiteral("Mov"), m.pica);
    // The movements were inserted straight into the database, so the shared records are refreshed
    // before the view is built from them.
    a.refresca();
    Extracto e;
    const ResultadoVista r = Visualizar(e, c.filtro, teste::kDataTrabalho);
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(e.linha(1).celulas[0], QString());
    EXPECT_EQ(e.linha(1).celulas[1], QString::fromUtf8(c.abertura));
    EXPECT_EQ(e.linha(1).celulas[3], QString::fromUtf8(c.aberturaD));
    EXPECT_EQ(e.linha(1).celulas[4], QString::fromUtf8(c.aberturaC));
    std::vector<QString> saldos;
    // The movements run from row 2 up to, but not including, proximaLinha. That row is the first
    // blank one, as the last expectation of this test confirms.
    for (int row = 2; row < e.proximaLinha; ++row)
        saldos.push_back(e.linha(row).celulas[5]);
    std::vector<QString> esperado;
    for (const char* s : c.saldos)
        esperado.push_back(QString::fromUtf8(s));
    EXPECT_EQ(saldos, esperado);
    EXPECT_EQ(FormataSaldo(e.saldo), QString::fromUtf8(c.saldoFinal));
    EXPECT_EQ(r.linhasExtracto, c.totalMov);
    EXPECT_TRUE(e.linha(e.proximaLinha).terminaExtracto());
}

// The filter works on the opening balance as well as on the lines. In SoDebitos the November
// credit of 500 is left out, so the opening is the debit of 20 and the December debit of 5 gives
// -25,00. In PicadosIgnoramAsOpcoes credits are switched off, yet the ticked credit of 9 is shown:
// -20 + 9 = -11,00. In ForaDoIntervalo both end days are included: 4 on the 1st, less 1 on the
// 14th, gives 3,00, and the 15th is left out.
INSTANTIATE_TEST_SUITE_P(
    Casos, VistaTest,
    ::testing::Values(
        CasoVista{
            "ContaVazia", {}, filtro("BPI"), "Sem Saldo Anterior", "0,00", "0,00", {}, "0,00", 1},
        CasoVista{"AnteriorDevedor",
                  {{"BPI", QDate(2026, 11, 5), "150", "", false},
                   {"BPI", QDate(2026, 12, 3), "", "100", false}},
                  filtro("BPI"),
                  "Saldo Anterior Devedor",
                  "150,00",
                  "0,00",
                  {"-50,00"},
                  "-50,00",
                  2},
        CasoVista{"AnteriorCredor",
                  {{"BPI", QDate(2026, 11, 5), "", "1234.5", false}},
                  filtro("BPI"),
                  "Saldo Anterior Credor",
                  "0,00",
                  "1.234,50",
                  {},
                  "1.234,50",
                  1},
        CasoVista{"OutraContaNaoEntra",
                  {{"CGD", QDate(2026, 12, 3), "10", "", false},
                   {"BPI", QDate(2026, 12, 4), "", "7", false}},
                  filtro("BPI"),
                  "Sem Saldo Anterior",
                  "0,00",
                  "0,00",
                  {"7,00"},
                  "7,00",
                  2},
        CasoVista{"TodasAsContasNumExtracto",
                  {{"CGD", QDate(2026, 12, 3), "10", "", false},
                   {"BPI", QDate(2026, 12, 4), "", "7", false}},
                  filtro("Todas"),
                  "Sem Saldo Anterior",
                  "0,00",
                  "0,00",
                  {"-10,00", "-3,00"},
                  "-3,00",
                  3},
        CasoVista{"SoDebitos",
                  {{"BPI", QDate(2026, 11, 5), "20", "", false},
                   {"BPI", QDate(2026, 11, 6), "", "500", false},
                   {"BPI", QDate(2026, 12, 3), "5", "", false},
                   {"BPI", QDate(2026, 12, 4), "", "9", false}},
                  filtro("BPI", true, false),
                  "Saldo Anterior Devedor",
                  "20,00",
                  "0,00",
                  {"-25,00"},
                  "-25,00",
                  2},
        CasoVista{"PicadosIgnoramAsOpcoes",
                  {{"BPI", QDate(2026, 11, 5), "20", "", true},
                   {"BPI", QDate(2026, 11, 6), "", "500", false},
                   {"BPI", QDate(2026, 12, 3), "", "9", true},
                   {"BPI", QDate(2026, 12, 4), "3", "", false}},
                  filtro("BPI", true, false, true),
                  "Saldo Anterior Devedor",
                  "20,00",
                  "0,00",
                  {"-11,00"},
                  "-11,00",
                  2},
        CasoVista{"ForaDoIntervalo",
                  {{"BPI", QDate(2026, 12, 15), "20", "", false},
                   {"BPI", QDate(2026, 12, 1), "", "4", false},
                   {"BPI", QDate(2026, 12, 14), "1", "", false}},
                  filtro("BPI"),
                  "Sem Saldo Anterior",
                  "0,00",
                  "0,00",
                  {"4,00", "3,00"},
                  "3,00",
                  3}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(VistaDetalheTest, MesmaDataPelaOrdemDoIdECelulasVazias) {
    teste::Ambiente a;
    // Inserted first but dated later, so it has the lowest ID and still must come after the
    // movement of the 2nd. The third insert shares its date and follows it by ID.
    const int primeiro = a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 5), {},
                                     teste::euros("3"), QStringLiteral("segundo dia"));
    a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 2), teste::euros("1"), {},
                QStringLiteral("primeiro dia"), true);
    const int terceiro = a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 5), teste::euros("2"),
                                     {}, QStringLiteral("depois"));
    a.refresca();
    Extracto e;
    Visualizar(e, filtro("BPI"), teste::kDataTrabalho);
    EXPECT_EQ(e.linha(2).celulas[0], QStringLiteral("02-12-2026"));
    EXPECT_TRUE(e.linha(2).visto);
    // Column 7 carries the ID of the movement as text; a line typed in and not saved yet has it
    // empty.
    EXPECT_EQ(e.linha(3).celulas[7], QString::number(primeiro));
    EXPECT_EQ(e.linha(3).celulas[3], QString()); // an empty debit shows empty
    EXPECT_EQ(e.linha(4).celulas[7], QString::number(terceiro));
    // The expected text is plain 0,00, made by cutting off the minus sign: a balance that comes
    // down to zero from a positive one must show no sign.
    EXPECT_EQ(e.linha(4).celulas[5], QStringLiteral("-0,00").mid(1)); // -1 +3 -2 = 0
    EXPECT_EQ(e.linha(2).celulas[2], QStringLiteral("BPI"));
}

TEST(VistaDetalheTest, DozeMovimentosDaoProximaLinha14) {
    teste::Ambiente a;
    for (int i = 1; i <= 12; ++i)
        a.movimento(QStringLiteral("BPI"), QDate(2026, 12, i), teste::euros("1"), {});
    a.refresca();
    Extracto e;
    const ResultadoVista r = Visualizar(e, filtro("BPI"), teste::kDataTrabalho);
    EXPECT_EQ(e.proximaLinha, 14);
    // The twelve movements fill rows 2 to 13, which leaves 14 as the next row, while the count
    // takes in the opening line and gives 13.
    EXPECT_EQ(r.linhasExtracto, 13);
    EXPECT_EQ(e.linhasGrelha(), 10 + 1 + 12);
    // A second view starts again from the built grid.
    Visualizar(e, filtro("CGD"), teste::kDataTrabalho);
    // CGD has no movements, so the grid is back to its ten rows and the opening line. Rows left
    // over from the first view would make it 23.
    EXPECT_EQ(e.linhasGrelha(), 11);
}

struct CasoAviso {
    const char* conta;
    const char* texto;
};

class AvisoTest : public ::testing::TestWithParam<CasoAviso> {};

// Five cheques that each test one condition of the notice: the amount may be blank, the date must
// be after the work date, the cheque must be printed, and the account must match unless all are
// asked for.
TEST_P(AvisoTest, ChequesPreDatados) {
    teste::Ambiente a;
    a.cheque(QStringLiteral("BPI"), QStringLiteral("100.50"), QDate(2026, 12, 20), true);
    a.cheque(QStringLiteral("BPI"), {}, QDate(2026, 12, 15), true); // blank amount, counted
    a.cheque(QStringLiteral("BPI"), QStringLiteral("7"), teste::kDataTrabalho,
             true); // today: not counted
    a.cheque(QStringLiteral("BPI"), QStringLiteral("9"), QDate(2026, 12, 21), false); // not printed
    // The year after, and another account: it is missing from the BPI notice and enters the one
    // for all accounts, with no upper limit on the date.
    a.cheque(QStringLiteral("CGD"), QStringLiteral("1000"), QDate(2027, 1, 2), true);
    a.refresca();
    EXPECT_EQ(ExisteChequesPreDatados(QString::fromUtf8(GetParam().conta), teste::kDataTrabalho),
              QString::fromUtf8(GetParam().texto));
    // Working out the notice must leave the shared cheque records as they were, with all five
    // still there whatever account was asked for.
    EXPECT_EQ(RsTabela1.recordCount(), 5);
}

// For BPI the 100.50 cheque and the blank one count, which makes 2 and 100,50. Asking for all
// accounts adds the CGD cheque of 1000, which makes 3 and 1.100,50. An account with no cheques
// still gets a notice, with zeros.
INSTANTIATE_TEST_SUITE_P(
    Casos, AvisoTest,
    ::testing::Values(CasoAviso{"BPI", "Existem, 2 Cheques Pré-datados no valor de 100,50"},
                      CasoAviso{"Todas", "Existem, 3 Cheques Pré-datados no valor de 1.100,50"},
                      CasoAviso{"MONT", "Existem, 0 Cheques Pré-datados no valor de 0,00"}));

// The cheque that cannot be read is counted, so the notice says 2, but it adds nothing to the sum,
// which stays at 100,00. A second line names it so that the user knows the sum is incomplete.
TEST(AvisoIlegivel, AChequeWhoseAmountIsNoAmountIsNamedInTheNotice) {
    teste::Ambiente a;
    a.cheque(QStringLiteral("BPI"), QStringLiteral("100.00"), QDate(2026, 12, 20), true);
    a.cheque(QStringLiteral("BPI"), QStringLiteral("abc"), QDate(2026, 12, 20), true);
    a.refresca();
    const QString aviso = ExisteChequesPreDatados(QStringLiteral("BPI"), teste::kDataTrabalho);
    EXPECT_TRUE(aviso.startsWith(
        QStringLiteral("Existem, 2 Cheques Pré-datados no valor de 100,00\nO cheque BPI Nº ")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("não se lê e não está somado")));
}

// Builds a statement by hand, without a database, to test calculaTotais alone. The lines go to
// rows 1, 2 and 4, which leaves row 3 blank.
TEST(ExtractoTest, TotaisContamALinhaDeAberturaEParamNoPrimeiroBranco) {
    Extracto e;
    LinhaExtracto abertura;
    abertura.celulas[1] = QStringLiteral("Saldo Anterior Credor");
    abertura.celulas[3] = QStringLiteral("0,00");
    abertura.celulas[4] = QStringLiteral("10,00");
    e.insere(1, abertura);
    e.insere(2, LinhaDaEntrada(kDesde, QStringLiteral("a"), QStringLiteral("BPI"),
                               QStringLiteral("2,5"), QStringLiteral("0"), {}));
    // A line after the first blank one is not counted.
    e.insere(4, LinhaDaEntrada(kDesde, QStringLiteral("b"), QStringLiteral("BPI"),
                               QStringLiteral("100"), QStringLiteral("0"), {}));
    // Goes from row 1 to the first blank line, filling in the running balance and the totals and
    // setting proximaLinha to that blank row. Here 10,00 less 2,50 gives 7,50 on row 2.
    e.calculaTotais();
    EXPECT_EQ(e.proximaLinha, 3);
    EXPECT_EQ(e.linha(2).celulas[3], QStringLiteral("2,50"));
    EXPECT_EQ(e.linha(2).celulas[5], QStringLiteral("7,50"));
    EXPECT_EQ(FormataSaldo(e.totalDebito), QStringLiteral("2,50"));
    EXPECT_EQ(FormataSaldo(e.totalCredito), QStringLiteral("10,00"));
    // Still empty, because the calculation stopped at row 3. Any line put after a gap is therefore
    // outside the balance and the totals.
    EXPECT_EQ(e.linha(4).celulas[5], QString());
}

// ---- the window ---------------------------------------------------------------------

class ContasBancosTest : public ::testing::Test {
  protected:
    // Starting point of the window tests: a ticked debit of 10 on row 2 (id1) and a credit of 50
    // on row 3 (id2), both in BPI, so the balance is 40,00 and the next free row is 4.
    void SetUp() override {
        a.conta(QStringLiteral("BPI"), QStringLiteral("Banco BPI"));
        a.conta(QStringLiteral("CGD"), QStringLiteral("Caixa"));
        id1 = a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 2), teste::euros("10"), {},
                          QStringLiteral("Cheque Nº 1"), true);
        id2 = a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 3), {}, teste::euros("50"),
                          QStringLiteral("Depósito Nº 2"));
        a.refresca();
    }
    // The window with the filter on BPI.
    std::unique_ptr<ContasBancos> janelaBpi() {
        auto w = std::make_unique<ContasBancos>();
        // Puts the account name in the box as if typed; saiBanco then does what leaving the box
        // does, checking the name and building the view for it.
        w->banco()->setEditText(QStringLiteral("BPI"));
        w->saiBanco();
        return w;
    }
    // The environment belongs to the fixture and the windows are locals of each test, so a window
    // is always destroyed before the database and the message recorder it uses.
    teste::Ambiente a;
    int id1 = 0, id2 = 0;
};

TEST_F(ContasBancosTest, CarregaComTodasEOsTotais) {
    ContasBancos w;
    auto& ui = w.controlos();
    EXPECT_EQ(ui.Banco->currentText(), QStringLiteral("Todas"));
    // The two accounts and the entry for all of them. BancoL, the account a new line goes to,
    // cannot offer all of them and starts at the first account.
    EXPECT_EQ(ui.Banco->count(), 3);
    EXPECT_EQ(ui.BancoL->currentText(), QStringLiteral("BPI"));
    EXPECT_EQ(ui.DataX->date(), kDesde);
    EXPECT_EQ(ui.Listagem->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));
    EXPECT_EQ(ui.TotaisD->text(), QStringLiteral("10,00"));
    EXPECT_EQ(ui.TotaisC->text(), QStringLiteral("50,00"));
    EXPECT_EQ(ui.Saldo->text(), QStringLiteral("40,00"));
    // Two movements and the opening line. The opening line is counted even when there is no
    // earlier balance.
    EXPECT_EQ(ui.Total_mov->text(), QStringLiteral("3"));
    EXPECT_FALSE(w.saldoNegativo());
    EXPECT_EQ(ui.Mensagem->text(),
              QStringLiteral("Existem, 0 Cheques Pré-datados no valor de 0,00"));
    // Table row 0 is grid row 1 (the opening line); the tick shows.
    EXPECT_EQ(ui.Listagem->item(0, 1)->text(), QStringLiteral("Sem Saldo Anterior"));
    EXPECT_TRUE(ui.Listagem->item(1, 6)->data(Qt::DecorationRole).isValid());
}

// The window opens at its own size with every column of the grid in view.
TEST_F(ContasBancosTest, AJanelaAbreComTodasAsColunasDaGrelhaAVista) {
    ContasBancos w;
    // Outside the main window nothing gives the window its size, so the test does. The events are
    // then processed so that the layout is done and the viewport width is the real one.
    w.resize(w.sizeHint());
    w.show();
    QApplication::processEvents();
    const QTableWidget* g = w.controlos().Listagem;
    int colunas = 0;
    for (int c = 0; c < g->columnCount(); ++c)
        colunas += g->columnWidth(c);
    EXPECT_GE(g->viewport()->width(), colunas);
    // A scroll bar with a maximum of zero has nowhere to go, which confirms from the grid's side
    // that no column is hidden.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ContasBancosTest, FiltroDeContaBloqueiaBancoLEContaDesconhecidaVoltaATodas) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    EXPECT_EQ(ui.NomeConta->text(), QStringLiteral("Banco BPI"));
    // With the filter on one account, new lines can go to that account only, so the box is fixed
    // on it. It is freed again once all accounts are shown.
    EXPECT_FALSE(ui.BancoL->isEnabled());
    EXPECT_EQ(ui.BancoL->currentText(), QStringLiteral("BPI"));
    ui.Banco->setEditText(QStringLiteral("NADA"));
    w->saiBanco();
    EXPECT_EQ(ui.Banco->currentText(), QStringLiteral("Todas"));
    EXPECT_EQ(ui.NomeConta->text(), QStringLiteral("Todas as contas registadas"));
    EXPECT_TRUE(ui.BancoL->isEnabled());
}

TEST_F(ContasBancosTest, InserirEGravarEscreveAsLinhas) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    ui.Data_Mov->setDate(QDate(2026, 12, 10));
    ui.Designacao_mov->setText(QStringLiteral("Estorno 5"));
    ui.Debito_mov->setText(QStringLiteral("12,5"));
    ui.Credito_mov->setText(QStringLiteral("abc")); // not a number: 0
    // Puts the line in the grid only. The database still has two movements until gravar is called,
    // which the count before the save checks.
    w->clicaLinha();
    EXPECT_TRUE(w->alterado());
    const Extracto& e = w->extracto();
    EXPECT_EQ(e.proximaLinha, 5);
    EXPECT_EQ(e.linha(4).celulas[0], QStringLiteral("10-12-2026"));
    EXPECT_EQ(e.linha(4).celulas[3], QStringLiteral("12,50"));
    EXPECT_EQ(e.linha(4).celulas[4], QStringLiteral("0,00"));
    // The earlier balance of 40,00 less the new debit of 12,50. The credit that was not a number
    // counts as 0 and does not stop the line.
    EXPECT_EQ(ui.Saldo->text(), QStringLiteral("27,50"));
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 2);

    w->gravar();
    EXPECT_FALSE(w->alterado());
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 3);
    // Compared as stored, in ten-thousandths: 12,50 is 125000. This proves that the decimal comma
    // was read as such and that nothing was rounded.
    EXPECT_EQ(a.valor(QStringLiteral("select débito from contas where descrição = ?"),
                      {QStringLiteral("Estorno 5")})
                  .value<db::Currency>(),
              db::Currency::fromTenThousandths(125000));
    // Unchanged lines are written back as they were: the empty debit stays empty.
    EXPECT_FALSE(
        a.valor(QStringLiteral("select débito from contas where ID = ?"), {id2}).isValid());
    EXPECT_TRUE(a.valor(QStringLiteral("select pica from contas where ID = ?"), {id1}).toBool());
    EXPECT_EQ(w->extracto().linha(4).celulas[7].isEmpty(), false); // rebuilt from the file
    // The save works on the shared connection and records, so it must hand them back usable: the
    // database open, and RsContas a snapshot again.
    EXPECT_TRUE(BaseDados.isOpen());
    EXPECT_EQ(RsContas.kind(), db::Recordset::Kind::Snapshot);
}

// A number no amount can hold is refused with a message, never put in the
// grid as 0.
TEST_F(ContasBancosTest, MontanteDemasiadoGrandeERecusadoComMensagem) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    ui.Designacao_mov->setText(QStringLiteral("Depósito Nº 9"));
    // Amounts are 64-bit counts of ten-thousandths, which reach about 922 million million. This
    // number, with its 17 digits, is over a hundred times that.
    ui.Credito_mov->setText(QStringLiteral("99999999999999999"));
    w->clicaLinha();
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              TextoMontanteInvalido(QStringLiteral("99999999999999999")));
    EXPECT_EQ(w->extracto().proximaLinha, 4) << "no line was put in the grid";
    // The refused text stays in the field so that the user can correct it instead of typing it
    // again.
    EXPECT_EQ(ui.Credito_mov->text(), QStringLiteral("99999999999999999"));
}

// A grid line whose amount is no amount stops the save at that line with
// error 13; the lines before it are written, nothing is stored as 0.
TEST(GravaMovimentosTest, CelulaQueNaoEMontantePara13) {
    teste::Ambiente a;
    a.refresca();
    Extracto e;
    // There is no opening line here: the save takes movements from row 2 on, so the first one goes
    // there.
    e.insere(2, LinhaDaEntrada(QDate(2026, 12, 5), QStringLiteral("bom"), QStringLiteral("BPI"),
                               QStringLiteral("5"), QStringLiteral("0"), {}));
    LinhaExtracto mau = LinhaDaEntrada(QDate(2026, 12, 6), QStringLiteral("mau"),
                                       QStringLiteral("BPI"), QStringLiteral("0"),
                                       QStringLiteral("0"), {});
    // Written straight into the credit cell, because a line made by LinhaDaEntrada already has its
    // amounts formatted and could not carry such a text.
    mau.celulas[4] = QStringLiteral("1.2.3,,4");
    e.insere(3, mau);
    // Stays 0 if nothing is thrown, so a save that quietly accepts the bad cell fails the check on
    // the error number.
    int numero = 0;
    try {
        GravaMovimentos(e, QStringLiteral("BPI"));
    } catch (const db::DbError& x) {
        numero = x.number();
    }
    EXPECT_EQ(numero, db::erro::TypeMismatch);
    // The good line came first and stays stored after the error: GravaMovimentos on its own does
    // not take back the rows it has already written.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 1);
    EXPECT_EQ(a.valor(QStringLiteral("select descrição from contas")).toString(),
              QStringLiteral("bom"));
}

TEST_F(ContasBancosTest, AlterarSubstituiALinhaClicadaESemVisto) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    // A click on any column but the tick makes this line the target: its text goes to the entry
    // fields and the button changes from inserting to altering.
    w->clicaGrelha(2, 1);
    EXPECT_EQ(ui.Bot_Linha->text(), QStringLiteral("&Alterar"));
    EXPECT_EQ(ui.Designacao_mov->text(), QStringLiteral("Cheque Nº 1"));
    // A later click on a blank line beeps and does not move the target.
    w->clicaGrelha(6, 1);
    EXPECT_EQ(a.mensagens.bips, 1);
    ui.Designacao_mov->setText(QStringLiteral("Cheque Nº 1 corrigido"));
    w->clicaLinha();
    EXPECT_EQ(ui.Bot_Linha->text(), QStringLiteral("&Inserir"));
    const Extracto& e = w->extracto();
    EXPECT_EQ(e.linha(2).celulas[1], QStringLiteral("Cheque Nº 1 corrigido"));
    // The corrected line keeps its ID, so the save updates that movement. Without the ID it would
    // be added as a new one, and the count below would be 3.
    EXPECT_EQ(e.linha(2).id(), QString::number(id1));
    // Correcting a line takes its tick away, since the tick was given to the old text; the save
    // then stores it unticked.
    EXPECT_FALSE(e.linha(2).visto);
    EXPECT_EQ(e.proximaLinha, 4);
    w->gravar();
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 2);
    EXPECT_EQ(
        a.valor(QStringLiteral("select descrição from contas where ID = ?"), {id1}).toString(),
        QStringLiteral("Cheque Nº 1 corrigido"));
    EXPECT_FALSE(a.valor(QStringLiteral("select pica from contas where ID = ?"), {id1}).toBool());
}

TEST_F(ContasBancosTest, VistoMudaSoNaGrelhaAteGravar) {
    auto w = janelaBpi();
    // Column 6 is the tick. A click there changes the tick at once and leaves the entry fields out
    // of it.
    w->clicaGrelha(3, 6);
    EXPECT_TRUE(w->extracto().linha(3).visto);
    EXPECT_TRUE(w->alterado()); // a tick not saved yet: Sair asks
    EXPECT_FALSE(a.valor(QStringLiteral("select pica from contas where ID = ?"), {id2}).toBool());
    // The opening line has no tick and a click on it only beeps.
    w->clicaGrelha(1, 6);
    w->clicaGrelha(1, 2);
    EXPECT_FALSE(w->extracto().linha(1).visto);
    // One beep for the tick column and one for another column of the opening line, which is
    // neither a movement to tick nor one to correct.
    EXPECT_EQ(a.mensagens.bips, 2);
    w->gravar();
    EXPECT_TRUE(a.valor(QStringLiteral("select pica from contas where ID = ?"), {id2}).toBool());
}

TEST_F(ContasBancosTest, DuploCliqueEliminaDaBaseDeDadosLogo) {
    auto w = janelaBpi();
    // The recorded No answers one question only. The second double click below goes through
    // without another answer being set.
    a.mensagens.respondeCom(Resposta::Nao);
    w->duploCliqueGrelha(2);
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 2);
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("Deseja eliminar a linha do Extracto?"));
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, QStringLiteral("Mensagem de Aviso"));
    w->duploCliqueGrelha(2);
    // Unlike an inserted or corrected line, a confirmed deletion does not wait for gravar: the row
    // has already gone from the database, and the grid, the balance and RsContas follow.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 1);
    EXPECT_EQ(w->extracto().proximaLinha, 3);
    EXPECT_EQ(w->controlos().Saldo->text(), QStringLiteral("50,00"));
    EXPECT_EQ(RsContas.recordCount(), 1);

    // A line never saved leaves the grid only.
    auto& ui = w->controlos();
    ui.Designacao_mov->setText(QStringLiteral("novo"));
    w->clicaLinha();
    // This line sits on row 3 with no ID, so there is nothing to delete in the database. It leaves
    // the grid, and the stored count stays at 1.
    w->duploCliqueGrelha(3);
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 1);
    EXPECT_EQ(w->extracto().proximaLinha, 3);
    // A blank line only beeps.
    const int bips = a.mensagens.bips;
    w->duploCliqueGrelha(5);
    EXPECT_EQ(a.mensagens.bips, bips + 1);
}

// An operator, the rights string and which of the three actions must be allowed. A refused action
// has to show its own message and change nothing.
struct CasoDireito {
    const char* utilizador;
    const char* permissoes;
    bool insere, altera, elimina;
};

// ContasBancosTest is already a gtest Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in Test a second time and make the base ambiguous.
class DireitosTest : public ContasBancosTest, public ::testing::WithParamInterface<CasoDireito> {};

TEST_P(DireitosTest, RecusasDeDireitos) {
    const CasoDireito& c = GetParam();
    auto w = janelaBpi();
    // Set after the window is built, so the case also proves that the rights are looked up at each
    // action and not kept from the time the window opened.
    NomeUtilizador = QString::fromUtf8(c.utilizador);
    PermissoesUtilizador = QString::fromUtf8(c.permissoes);
    auto& ui = w->controlos();
    ui.Designacao_mov->setText(QStringLiteral("x"));
    w->clicaLinha();
    EXPECT_EQ(w->alterado(), c.insere);
    // With the right, the new line takes row 4 and the next free row is 5. Without it the grid
    // still ends at 4 and the window is not marked as changed.
    EXPECT_EQ(w->extracto().proximaLinha, c.insere ? 5 : 4);
    w->clicaGrelha(2, 1);
    EXPECT_EQ(ui.Bot_Linha->text(),
              c.altera ? QStringLiteral("&Alterar") : QStringLiteral("&Inserir"));
    w->duploCliqueGrelha(2);
    // Row 2 is the stored movement id1, so a permitted deletion leaves one row. The line inserted
    // above was never saved and does not count.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), c.elimina ? 1 : 2);
    // All the messages are gathered because one case may show several, refusals and the deletion
    // question among them. Each refusal must be there exactly when its action is denied.
    QStringList textos;
    for (const auto& m : a.mensagens.mostradas)
        textos << m.texto;
    const QString semLinha =
        QStringLiteral("O operador %1 não tem permissão para aceder a esta opção.")
            .arg(NomeUtilizador);
    EXPECT_EQ(textos.contains(semLinha), !c.insere);
    EXPECT_EQ(textos.contains(QStringLiteral("Não tem Permissão para alterar movimentos.")),
              !c.altera);
    EXPECT_EQ(textos.contains(QStringLiteral("Não tem Permissão para eliminar movimentos.")),
              !c.elimina);
}

// The first two strings differ in the third character alone, and with 0 there only inserting is
// refused. With 0 in the fifth and sixth places, altering and deleting are refused together. A
// string of five characters refuses none of the three, and [Supervisor] may do everything whatever
// the string says.
INSTANTIATE_TEST_SUITE_P(Casos, DireitosTest,
                         ::testing::Values(CasoDireito{"Ana", "11111101", true, true, true},
                                           CasoDireito{"Ana", "11011101", false, true, true},
                                           CasoDireito{"Ana", "11110001", true, false, false},
                                           CasoDireito{"Ana", "11111", true, true, true},
                                           CasoDireito{"[Supervisor]", "11110000", true, true,
                                                       true}));

TEST_F(ContasBancosTest, LinhaSemDescricaoApitaESairPergunta) {
    ContasBancos w;
    w.controlos().Designacao_mov->clear();
    w.clicaLinha();
    EXPECT_EQ(a.mensagens.bips, 1);
    // The window counts as changed after this click even though no line went into the grid, so
    // sair asks its question.
    EXPECT_TRUE(w.alterado());
    a.mensagens.respondeCom(Resposta::Nao);
    w.sair();
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("Deseja abandonar as Contas sem gravar"));
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, QStringLiteral("Mensagem de alerta"));
}

TEST_F(ContasBancosTest, OpcoesNuncaFicamAmbasDesligadas) {
    ContasBancos w;
    auto& ui = w.controlos();
    // Both options start on. Switching credits off leaves debits alone, and the click on debits
    // must then not take effect, because a view with neither would show no movements.
    ui.Creditos->click();
    ui.Debitos->click();
    EXPECT_TRUE(ui.Debitos->isChecked());
    EXPECT_FALSE(ui.Creditos->isChecked());
}

TEST_F(ContasBancosTest, TeclasDaDescricaoEDosValores) {
    ContasBancos w;
    w.show();
    auto& ui = w.controlos();
    // In an empty field a first letter d offers the whole word with its number sign. Once there is
    // other text, as in the next step, the same letter is just a letter.
    QTest::keyClicks(ui.Designacao_mov, QStringLiteral("d"));
    EXPECT_EQ(ui.Designacao_mov->text(), QStringLiteral("Depósito Nº "));
    ui.Designacao_mov->setText(QStringLiteral("ab"));
    QTest::keyClicks(ui.Designacao_mov, QStringLiteral("d"));
    EXPECT_EQ(ui.Designacao_mov->text(), QStringLiteral("abd"));
    ui.Designacao_mov->clear();
    QTest::keyClicks(ui.Designacao_mov, QStringLiteral("E"));
    EXPECT_EQ(ui.Designacao_mov->text(), QStringLiteral("Estorno "));
    // What the user types is never mixed into the offered word.
    const std::pair<const char*, const char*> tecleados[] = {
        {"Depósito teste", "Depósito teste"}, {"c12", "Cheque Nº 12"},
        {"D7", "Depósito Nº 7"},              {"Dx", "Dx"},
        {"Cheque Nº 3", "Cheque Nº 3"},       {"Estorno do 5", "Estorno do 5"}};
    for (const auto& [tecleado, fica] : tecleados) {
        ui.Designacao_mov->clear();
        // Key by key, the accented letters as a keyboard sends them.
        for (const QChar c : QString::fromUtf8(tecleado)) {
            // The char form of keyClick is for ASCII only. Any other character is sent as the text
            // of a key event without a known key code.
            if (c.unicode() < 128)
                QTest::keyClick(ui.Designacao_mov, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, ui.Designacao_mov, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        EXPECT_EQ(ui.Designacao_mov->text(), QString::fromUtf8(fica)) << tecleado;
    }

    ui.Debito_mov->clear();
    // The point is taken as the decimal comma, while the x and the minus sign are refused with a
    // beep each, which makes the two beeps checked below.
    QTest::keyClicks(ui.Debito_mov, QStringLiteral("12.5x-"));
    EXPECT_EQ(ui.Debito_mov->text(), QStringLiteral("12,5"));
    EXPECT_EQ(a.mensagens.bips, 2);
    w.close();
}

TEST_F(ContasBancosTest, GravarBloqueadoMostraAMensagemENaoEscreve) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    ui.Designacao_mov->setText(QStringLiteral("novo"));
    w->clicaLinha();
    // A second connection to the same file plays the other program. Its begin immediate takes the
    // SQLite write lock at once, so the window can still read but its save cannot write.
    db::Database outro = db::Database::open(a.caminho(QStringLiteral("talvex64.mdb")));
    outro.execute(QStringLiteral("begin immediate"));
    w->gravar();
    // The lock is released before the checks, so the counts below show what the save left behind
    // and the later save can succeed.
    outro.execute(QStringLiteral("rollback"));
    outro.close();
    EXPECT_EQ(a.mensagens.mostradas.back().texto, TextoBloqueio());
    EXPECT_EQ(a.mensagens.mostradas.back().titulo,
              QStringLiteral("Mensagem do control de utilizadores"));
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 2);
    // Nothing was stored: leaving still asks.
    EXPECT_TRUE(w->alterado());
    EXPECT_EQ(w->extracto().proximaLinha, 5); // the user's line stays in the grid
    // The number of messages is kept so that the next check proves that sair showed one new
    // question, and not that an old message was still the last.
    const std::size_t caixas = a.mensagens.mostradas.size();
    a.mensagens.respondeCom(Resposta::Nao);
    w->sair();
    ASSERT_EQ(a.mensagens.mostradas.size(), caixas + 1);
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("Deseja abandonar as Contas sem gravar"));
    // saved at last: no question
    w->gravar();
    EXPECT_FALSE(w->alterado());
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 3);
}

// The disk takes nothing more under the save and under a deletion.
TEST_F(ContasBancosTest, DiscoMortoAoGravarOuEliminarDizOQueAconteceuESairPergunta) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    ui.Designacao_mov->setText(QStringLiteral("novo"));
    w->clicaLinha();
    {
        // The dead disk lasts as long as this object. The block ends right after the save, so the
        // checks that follow run on a working disk.
        testsupport::DiscoMorto disco;
        w->gravar();
    }
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 2);
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    QString t = a.mensagens.mostradas.back().texto;
    EXPECT_TRUE(t.startsWith(QStringLiteral("Não foi possível gravar os movimentos: o disco não "
                                            "deixou escrever")))
        << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("(erro 3043)")));
    EXPECT_TRUE(w->alterado());
    EXPECT_EQ(w->extracto().proximaLinha, 5); // the line is still in the grid

    // The deletion is confirmed on purpose: the movement must survive because the disk failed, not
    // because the user said no.
    a.mensagens.respondeCom(Resposta::Sim);
    {
        testsupport::DiscoMorto disco;
        w->duploCliqueGrelha(2);
    }
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas where ID = ?"), {id1}).toInt(),
              1);
    // The question came first and the failure after it, so the last message must be the failure.
    t = a.mensagens.mostradas.back().texto;
    EXPECT_TRUE(t.startsWith(QStringLiteral("Não foi possível eliminar o movimento: o disco não "
                                            "deixou escrever")))
        << t.toStdString();
}

// Two programs on one file: the other deletes or changes a movement this
// window has read; the save reports it and never adds it back or writes
// over it.
TEST_F(ContasBancosTest, MovimentoEliminadoNoutroProgramaNaoVoltaAEntrar) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    // The correction is made in the grid before the other program deletes the row, so the window
    // holds a changed line with an ID that no longer exists when it saves.
    w->clicaGrelha(3, 1);
    ui.Designacao_mov->setText(QStringLiteral("Depósito Nº 2 corrigido"));
    w->clicaLinha();
    db::Database outro = db::Database::open(a.caminho(QStringLiteral("talvex64.mdb")));
    outro.execute(QStringLiteral("delete from contas where ID = ?"), {id2});
    outro.close();
    w->gravar();
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    EXPECT_TRUE(a.mensagens.mostradas.back().texto.contains(
        QStringLiteral("foi eliminado por outro programa")))
        << a.mensagens.mostradas.back().texto.toStdString();
    EXPECT_TRUE(a.mensagens.mostradas.back().texto.contains(QStringLiteral("3167")));
    // What is left is id1. Adding the corrected line as a new movement would make the count 2, and
    // the search by description below would find it.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 1);
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas where descrição like ?"),
                      {QStringLiteral("Depósito%")})
                  .toInt(),
              0);
}

TEST_F(ContasBancosTest, MovimentoAlteradoNoutroProgramaNaoEEscritoPorCima) {
    auto w = janelaBpi();
    auto& ui = w->controlos();
    db::Database outro = db::Database::open(a.caminho(QStringLiteral("talvex64.mdb")));
    outro.execute(QStringLiteral("update contas set descrição = 'Depósito do outro' where ID = ?"),
                  {id2});
    // A line this window did not change leaves the other's change alone.
    ui.Designacao_mov->setText(QStringLiteral("novo"));
    w->clicaLinha();
    w->gravar();
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    EXPECT_EQ(
        a.valor(QStringLiteral("select descrição from contas where ID = ?"), {id2}).toString(),
        QStringLiteral("Depósito do outro"));
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 3);

    // Changed here too since it was read: reported, nothing written.
    outro.execute(QStringLiteral("update contas set Crédito = 70 where ID = ?"), {id2});
    outro.close();
    const int linha = 3;
    // The rebuilt view has one more line, so the test makes sure that row 3 is still id2 before
    // correcting it.
    ASSERT_EQ(w->extracto().linha(linha).id(), QString::number(id2));
    w->clicaGrelha(linha, 1);
    ui.Designacao_mov->setText(QStringLiteral("Depósito meu"));
    w->clicaLinha();
    w->gravar();
    // Exactly one message in the whole test: the first save reported nothing, and the second
    // reports the conflict once.
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(
        QStringLiteral("foi alterado por outro programa")));
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("3197")));
    EXPECT_EQ(
        a.valor(QStringLiteral("select descrição from contas where ID = ?"), {id2}).toString(),
        QStringLiteral("Depósito do outro"));
}

// 31, then the month 02: the box would move the day to 28 without a word.
TEST_F(ContasBancosTest, UmaDataQueNaoExisteERecusadaComAMensagem) {
    ContasBancos w;
    w.show();
    // Typing into a section of the date box needs the keyboard focus, and that needs an active
    // window, so the test waits for it before sending keys.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto& ui = w.controlos();
    ui.Data_Mov->setDate(QDate(2026, 12, 14));
    ui.Data_Mov->setFocus();
    QApplication::processEvents();
    ui.Data_Mov->setSelectedSection(QDateTimeEdit::DaySection);
    // The first two digits fill the day and the box moves on to the month by itself. 31 December
    // is valid and is taken; the 02 then asks for 31 February, which is refused with the message.
    QTest::keyClicks(ui.Data_Mov, QStringLiteral("3102"));
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              MensagemDataInexistente(QStringLiteral("31"), QStringLiteral("02"),
                                      QStringLiteral("2026")));
    EXPECT_NE(ui.Data_Mov->date(), QDate(2026, 2, 28));
    EXPECT_EQ(ui.Data_Mov->date(), QDate(2026, 12, 31)); // as it was before the month
    // a day the month has goes through
    ui.Data_Mov->setSelectedSection(QDateTimeEdit::DaySection);
    // The same keys with a day February has: 28 December first, then 28 February. No second
    // message may appear.
    QTest::keyClicks(ui.Data_Mov, QStringLiteral("2802"));
    EXPECT_EQ(ui.Data_Mov->date(), QDate(2026, 2, 28));
    EXPECT_EQ(a.mensagens.mostradas.size(), 1u);
}

TEST_F(ContasBancosTest, ExcelRecebeAGrelhaInteiraLinhaALinha) {
    ContasBancos w;
    shellui::ConteudoGrelha recebida;
    QWidget* sobre = nullptr;
    // The export goes through a replaceable function that the window class shares. Here it is
    // replaced by one that keeps the content and the window it was called with, so nothing leaves
    // the program.
    ContasBancos::exportaGrelha() = [&](const shellui::ConteudoGrelha& g, QWidget* janela) {
        recebida = g;
        sobre = janela;
    };
    w.excel();
    // Cleared at once, because the function holds references to locals of this test and would
    // outlive them for any later test that exports.
    ContasBancos::exportaGrelha() = {};
    EXPECT_EQ(sobre, &w);
    EXPECT_EQ(recebida.titulo, w.windowTitle());
    ASSERT_EQ(recebida.cabecalhos.size(), 8);
    EXPECT_EQ(recebida.cabecalhos[1], QStringLiteral("Descrição"));
    // Row 0 of the grid is the heading, which is passed separately, so the export has one row
    // fewer than the grid.
    EXPECT_EQ(recebida.linhas, w.extracto().linhasGrelha() - 1);
    // Each row as the grid shows it, the ID beside it (an untitled column,
    // which the export leaves out).
    ASSERT_TRUE(recebida.linha);
    // Rows are asked for one by one and count from 0 at the opening line, so 1 is grid row 2, the
    // first movement.
    const QStringList l = recebida.linha(1);
    EXPECT_EQ(l.value(1), w.extracto().linha(2).celulas[1]);
    EXPECT_EQ(l.value(7), QString::number(id1));
}

TEST_F(ContasBancosTest, DireitoDeContasFechaAJanelaAoActivar) {
    PermissoesUtilizador = QStringLiteral("10110001");
    NomeUtilizador = QStringLiteral("Ana");
    ContasBancos w;
    // There is no main window here to activate this one, so the test calls the handler itself. The
    // refusal must come from the window, with its own title on the message.
    w.activada();
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("O operador Ana não tem permissão para aceder a esta opção."));
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, QStringLiteral("Erro de permissão"));
}

} // namespace
