// The two printouts through the recording printer: positions of the
// headings, lines and totals, right-aligned amounts, page breaks at 15000
// twips with the page numbers running on, and the documents ended.
#include "Ambiente.h"

#include "Clientes.h"
#include "ContasBancos.h"
#include "Extracto.h"
#include "ImpressaoContas.h"
#include "Instalacao.h"
#include "database/BaseDados.h"
#include "print/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;
using print::PrintOp;

namespace {

// Page width in twips given to both printouts. Some expected positions derive from it: the frame
// and heading lines end 400 short of it, at 11500.
constexpr double kLargura = 11900;

// Finds a printed text by exact match, in printing order; ocorrencia 1 gives the second match. The
// counter only drops on a match, because && stops at the first false condition. The result is null
// when there is no such match, and it points into p.ops, so it must not be kept across further
// printing.
const PrintOp* texto(const print::RecordingPrinter& p, const QString& t, int ocorrencia = 0) {
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Text && op.text == t && ocorrencia-- == 0) return &op;
    return nullptr;
}

// Counts exact matches of the whole text, so "Mov 1" does not also count "Mov 10". Unrelated to
// the environment's conta, which adds an account.
int conta(const print::RecordingPrinter& p, const QString& t) {
    int n = 0;
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Text && op.text == t) ++n;
    return n;
}

const QString kEmpresa = QStringLiteral("Empresa Lda");

// ---- holders listing -----------------------------------------------------------------

TEST(TitularesTest, TabelaVaziaImprimeUmaPaginaComCabecalhoERegua) {
    teste::Ambiente a;
    print::RecordingPrinter p;
    ImprimeTitulares(p, kEmpresa, kLargura);
    EXPECT_EQ(p.documents(), 1);
    // The name is padded to 40 before the title is appended: Empresa Lda has 11 characters, so 29
    // spaces follow it, then the title's own three.
    const PrintOp* titulo = texto(
        p, kEmpresa.leftJustified(40) + QStringLiteral("   *    Listagem dos titulares de contas"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->fontSize, 12);
    EXPECT_TRUE(titulo->bold);
    const PrintOp* pagina = texto(p, QStringLiteral("Página Nº  1"));
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->x, 10300);
    EXPECT_EQ(pagina->fontSize, 8);
    struct Col {
        const char* t;
        double x;
    } cols[] = {
        {" Sigla", 0}, {"Nome", 1500}, {"Morada", 5200}, {"Localidade", 8100}, {"Telefone", 10400}};
    for (const Col& c : cols) {
        const PrintOp* op = texto(p, QString::fromUtf8(c.t));
        ASSERT_NE(op, nullptr) << c.t;
        EXPECT_EQ(op->x, c.x);
        EXPECT_EQ(op->y, 440);
    }
    // Each flag is overwritten by every operation of its kind, so the last rectangle and the last
    // line printed are the ones that decide.
    bool caixa = false, regua = false;
    for (const PrintOp& op : p.ops) {
        if (op.kind == PrintOp::Kind::Rectangle)
            caixa = op.x == 0 && op.y == 400 && op.x2 == kLargura - 400 && op.y2 == 300;
        if (op.kind == PrintOp::Kind::Line) regua = op.x == 0 && op.x2 == kLargura && op.y == op.y2;
    }
    EXPECT_TRUE(caixa);
    EXPECT_TRUE(regua);
}

TEST(TitularesTest, NomeEmpresaCortadoA40) {
    teste::Ambiente a;
    print::RecordingPrinter p;
    // Longer than the 40 places reserved for the name, so the last ten letters must be dropped and
    // no padding added.
    const QString longo(50, u'N');
    ImprimeTitulares(p, longo, kLargura);
    EXPECT_NE(
        texto(p, QString(40, u'N') + QStringLiteral("   *    Listagem dos titulares de contas")),
        nullptr);
}

TEST(TitularesTest, LinhasNasColunasENulosVazios) {
    teste::Ambiente a;
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"), {}, QStringLiteral("213"));
    a.conta(QStringLiteral("CGD"), QStringLiteral("Caixa"));
    // Only BPI gets an address and a town. CGD keeps both empty, along with its telephone, and
    // must still print its line.
    BaseDados.execute(
        QStringLiteral("update clientes set morada = ?, localidade = ? where Sigla = ?"),
        {QStringLiteral("Rua A"), QStringLiteral("Lisboa"), QStringLiteral("BPI")});
    a.refresca();
    print::RecordingPrinter p;
    ImprimeTitulares(p, kEmpresa, kLargura);
    const PrintOp* bpi = texto(p, QStringLiteral("BPI"));
    ASSERT_NE(bpi, nullptr);
    const double y = bpi->y;
    EXPECT_EQ(texto(p, QStringLiteral("Banco"))->x, 1500);
    EXPECT_EQ(texto(p, QStringLiteral("Rua A"))->x, 5200);
    EXPECT_EQ(texto(p, QStringLiteral("Lisboa"))->x, 8100);
    const PrintOp* tel = texto(p, QStringLiteral("213"));
    EXPECT_EQ(tel->x, 10400);
    // The telephone is the last column and closes the line, which is what moves CGD to a greater y
    // below.
    EXPECT_TRUE(tel->endsLine);
    EXPECT_EQ(tel->y, y);
    const PrintOp* cgd = texto(p, QStringLiteral("CGD"));
    EXPECT_GT(cgd->y, y);
    // The listing walks the shared record set and leaves it past the last account.
    EXPECT_TRUE(RsClientes.eof());
}

TEST(TitularesTest, QuebraDePaginaA15000) {
    teste::Ambiente a;
    // The codes run from C000 to C199. The leading C lets the loop below recognise account lines,
    // since neither the title nor the headings at x 0 begin with that letter.
    for (int i = 0; i < 200; ++i)
        a.conta(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("n"));
    a.refresca();
    print::RecordingPrinter p;
    ImprimeTitulares(p, kEmpresa, kLargura);
    // Each page is a document of its own, so the document count serves as the page count here and
    // for the repeated headings at the end.
    const int paginas = p.documents();
    ASSERT_GE(paginas, 2);
    EXPECT_NE(texto(p, QStringLiteral("Página Nº  2")), nullptr);
    // Every account line starts above the page's end, and each page's last
    // line is the one that reached it.
    double ultimoY = 0;
    // Relies on the operations being stored in printing order: when an EndDoc comes up, ultimoY
    // holds the last account line of the page it closes.
    for (const PrintOp& op : p.ops) {
        if (op.kind == PrintOp::Kind::Text && op.text.startsWith(u'C') && op.x == 0) {
            EXPECT_LT(op.y, kFimPaginaContas_twips);
            ultimoY = op.y;
        }
        // The final EndDoc is left out because the last page may stop at any height. For the
        // others, with the limit at 15000, the last line must start between 14820 and 15000.
        if (op.kind == PrintOp::Kind::EndDoc && &op != &p.ops.back()) {
            EXPECT_GE(ultimoY + 180, kFimPaginaContas_twips);
        }
    }
    EXPECT_EQ(conta(p, QStringLiteral(" Sigla")), paginas);
}

// ---- statement ---------------------------------------------------------------------

Extracto extractoDe(int movimentos, bool comVisto = false) {
    // Builds a statement in memory, without a database: the opening credit of 100,00 goes in row 1
    // and the movements follow from row 2, each a debit of 1234,5. IDs start at 7, and comVisto
    // ticks the first movement only.
    Extracto e;
    LinhaExtracto abertura;
    abertura.celulas[1] = QStringLiteral("Saldo Anterior Credor");
    abertura.celulas[2] = QStringLiteral(" ");
    abertura.celulas[3] = QStringLiteral("0,00");
    abertura.celulas[4] = QStringLiteral("100,00");
    e.insere(1, abertura);
    for (int i = 0; i < movimentos; ++i) {
        LinhaExtracto l = LinhaDaEntrada(QDate(2026, 12, 2), QStringLiteral("Mov %1").arg(i),
                                         QStringLiteral("BPI"), QStringLiteral("1234,5"),
                                         QStringLiteral("0"), QStringLiteral("%1").arg(i + 7));
        l.visto = comVisto && i == 0;
        e.insere(2 + i, l);
    }
    // Must come after the last insertion, since conteudo copies the totals from the statement as
    // they stand.
    e.calculaTotais();
    return e;
}

ConteudoExtracto conteudo(const Extracto& e) {
    ConteudoExtracto c;
    // Only the address is stored, so the statement must outlive the returned content. The tests
    // keep it in a local variable for that reason.
    c.extracto = &e;
    c.banco = QStringLiteral("Todas");
    c.legenda = QStringLiteral("Manutenção de Contas Correntes");
    c.desde = QStringLiteral("01-12-2026");
    c.ate = QStringLiteral("14-12-2026");
    c.totalDebito = FormataSaldo(e.totalDebito);
    c.totalCredito = FormataSaldo(e.totalCredito);
    c.saldo = FormataSaldo(e.saldo);
    c.nomeEmpresa = kEmpresa;
    // The pixels are never set; the tests look only at where the picture is placed.
    c.visto = QImage(13, 15, QImage::Format_RGB32);
    return c;
}

// Holds no state. These tests create no environment either, because the printout takes all it
// needs from the content passed in.
class ExtractoImpressoTest : public ::testing::Test {};

TEST_F(ExtractoImpressoTest, CabecalhoLinhasETotais) {
    const Extracto e = extractoDe(1, true);
    print::RecordingPrinter p;
    ImprimeExtracto(p, conteudo(e), kLargura);
    EXPECT_EQ(p.documents(), 1);
    const PrintOp* empresa = texto(p, kEmpresa.leftJustified(40));
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->y, 0);
    EXPECT_EQ(empresa->fontSize, 14);
    EXPECT_TRUE(empresa->bold);
    const PrintOp* titulo = texto(
        p, QStringLiteral(" Extrato da conta corrente - Todas - Manutenção de Contas Correntes"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->y, 440);
    EXPECT_EQ(titulo->fontSize, 10);
    EXPECT_FALSE(titulo->bold);
    // The statement's page number ends with a space, unlike the one in the holders listing, and
    // the lookup is exact.
    const PrintOp* pagina = texto(p, QStringLiteral("Página Nº  1 "));
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->x, 10300);
    EXPECT_EQ(pagina->fontSize, 8);
    const PrintOp* datas = texto(p, QStringLiteral("Da data 01-12-2026 até à data 14-12-2026"));
    ASSERT_NE(datas, nullptr);
    EXPECT_EQ(datas->x, 3800);
    EXPECT_EQ(datas->y, 840);
    struct Col {
        const char* t;
        double x;
    } cols[] = {{"      Data", 0}, {"Designação", 1700}, {"    Conta", 4700}, {"Débito", 6600},
                {"Crédito", 8230}, {"Saldo", 10100},     {"Pica", 11000}};
    for (const Col& c : cols) {
        const PrintOp* op = texto(p, QString::fromUtf8(c.t));
        ASSERT_NE(op, nullptr) << c.t;
        EXPECT_EQ(op->x, c.x) << c.t;
        EXPECT_EQ(op->y, 1200) << c.t;
        EXPECT_TRUE(op->bold);
    }
    // Counting the matches proves that both lines, at 400 and 700, are there; the colour check
    // alone would pass if neither had been drawn.
    int linhasCabecalho = 0;
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Line && op.x2 == kLargura - 400 &&
            (op.y == 400 || op.y == 700)) {
            EXPECT_EQ(op.drawColor, QColor(4, 0, 0));
            ++linhasCabecalho;
        }
    EXPECT_EQ(linhasCabecalho, 2);

    // The opening line: no date, only its credit and balance.
    const PrintOp* abertura = texto(p, QStringLiteral("Saldo Anterior Credor"));
    ASSERT_NE(abertura, nullptr);
    EXPECT_EQ(abertura->x, 1700);
    EXPECT_FALSE(abertura->bold);
    // A zero debit or credit is left blank on its line. No total is zero here either, so the text
    // must not appear anywhere.
    EXPECT_EQ(conta(p, QStringLiteral("0,00")), 0);
    // The first 100,00 printed is the credit cell; the opening balance and the credit total show
    // the same text later.
    const PrintOp* credito = texto(p, QStringLiteral("100,00"));
    ASSERT_NE(credito, nullptr);
    // A second printer used only to measure text. Its font must match the one the line was printed
    // with, or the expected left edge, right edge minus width, comes out wrong.
    print::RecordingPrinter medida;
    medida.setFontSize(10);
    EXPECT_DOUBLE_EQ(credito->x, 8900 - medida.textWidth(QStringLiteral("100,00")));
    EXPECT_EQ(credito->y, abertura->y);

    // The movement: date, description, account and debit aligned on their edges.
    const PrintOp* data = texto(p, QStringLiteral("02-12-2026"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->x, 0);
    EXPECT_DOUBLE_EQ(texto(p, QStringLiteral("BPI"))->x,
                     5300 - medida.textWidth(QStringLiteral("BPI")));
    const PrintOp* debito = texto(p, QStringLiteral("1.234,50"));
    ASSERT_NE(debito, nullptr);
    EXPECT_DOUBLE_EQ(debito->x, 7200 - medida.textWidth(QStringLiteral("1.234,50")));
    EXPECT_EQ(texto(p, QStringLiteral("7")), nullptr); // the ID is never printed
    // Only one movement is ticked, so the single picture must sit at the height of that movement's
    // date.
    bool visto = false;
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Picture) visto = op.x == 11100 && op.y == data->y;
    EXPECT_TRUE(visto);

    const PrintOp* totais = texto(p, QStringLiteral("Totais Euros:"));
    ASSERT_NE(totais, nullptr);
    EXPECT_EQ(totais->x, 1700);
    EXPECT_TRUE(totais->bold);
    // 100,00 minus 1.234,50 gives -1.134,50, printed first as the movement's running balance and
    // again in the totals. Occurrence 1 picks the second.
    const PrintOp* saldo = texto(p, QStringLiteral("-1.134,50"), 1);
    ASSERT_NE(saldo, nullptr);
    EXPECT_EQ(saldo->y, totais->y);
    // The totals are bold, so the measuring printer has to switch before the width is taken.
    medida.setFontBold(true);
    EXPECT_DOUBLE_EQ(saldo->x, 10600 - medida.textWidth(QStringLiteral("-1.134,50")));
    EXPECT_TRUE(saldo->endsLine);
    EXPECT_EQ(p.ops.back().kind, PrintOp::Kind::EndDoc);
}

TEST_F(ExtractoImpressoTest, ExtractoVazioImprimeUmaPagina) {
    Extracto e;
    LinhaExtracto abertura;
    abertura.celulas[1] = QStringLiteral("Sem Saldo Anterior");
    abertura.celulas[3] = QStringLiteral("0,00");
    abertura.celulas[4] = QStringLiteral("0,00");
    e.insere(1, abertura);
    // Opening debit and credit are both zero, so their cells print blank while the balance and the
    // totals still show 0,00.
    e.calculaTotais();
    print::RecordingPrinter p;
    ImprimeExtracto(p, conteudo(e), kLargura);
    EXPECT_EQ(p.documents(), 1);
    EXPECT_NE(texto(p, QStringLiteral("Sem Saldo Anterior")), nullptr);
    // The balance of the opening line and the three totals.
    EXPECT_EQ(conta(p, QStringLiteral("0,00")), 4);
}

TEST_F(ExtractoImpressoTest, QuebraDePaginaComAvisoECabecalhoNumerado) {
    const Extracto e = extractoDe(80);
    print::RecordingPrinter p;
    ImprimeExtracto(p, conteudo(e), kLargura);
    ASSERT_GE(p.documents(), 2);
    const PrintOp* aviso = texto(p, QStringLiteral("O Extracto continua na próxima página"));
    ASSERT_NE(aviso, nullptr);
    print::RecordingPrinter medida;
    medida.setFontSize(10);
    EXPECT_DOUBLE_EQ(aviso->x, 11500 - medida.textWidth(aviso->text));
    // The notice is printed once the lines have reached the limit, so it lies at or below it.
    EXPECT_GE(aviso->y, kFimPaginaContas_twips);
    EXPECT_NE(texto(p, QStringLiteral("Página Nº  2 ")), nullptr);
    // One notice for each break and none on the last page, hence one fewer than the documents.
    EXPECT_EQ(conta(p, QStringLiteral("O Extracto continua na próxima página")), p.documents() - 1);
    // Every movement is printed once, across the pages.
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(conta(p, QStringLiteral("Mov %1").arg(i)), 1) << i;
}

// ---- from the windows ------------------------------------------------------------------

TEST(ImpressaoJanelasTest, BotoesImprimemNaImpressoraDoPrograma) {
    teste::Ambiente a;
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"));
    a.movimento(QStringLiteral("BPI"), QDate(2026, 12, 5), teste::euros("3"), {});
    a.refresca();
    print::RecordingPrinter p;
    // The service is program-wide and the lambda refers to the local p, so it must be restored
    // before p goes out of scope.
    servicosImpressaoContas().impressora = [&]() -> print::Printer& { return p; };
    servicosImpressaoContas().larguraPagina_twips = [] { return kLargura; };
    NomeEmpresa = kEmpresa.leftJustified(40);
    {
        // The block destroys this window before the next one opens; both print to the same
        // recorder, so the document count goes from 1 to 2.
        Clientes w;
        w.imprimir();
    }
    EXPECT_EQ(p.documents(), 1);
    EXPECT_NE(texto(p, QStringLiteral("Banco")), nullptr);
    {
        ContasBancos w;
        w.imprimir();
    }
    EXPECT_EQ(p.documents(), 2);
    EXPECT_NE(texto(p, QStringLiteral(
                           " Extrato da conta corrente - Todas - Manutenção de Contas Correntes")),
              nullptr);
    EXPECT_NE(texto(p, QStringLiteral("3,00")), nullptr);
    // The checks above are all EXPECT, which do not leave the test on failure, so a failed one
    // still lets this line run.
    repoeServicosImpressaoContas();
    EXPECT_TRUE(a.mensagens.mostradas.empty());
}

} // namespace
