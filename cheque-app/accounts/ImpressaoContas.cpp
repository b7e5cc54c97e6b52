// The holders listing and the statement printout; see ImpressaoContas.h.
#include "ImpressaoContas.h"

#include "database/BaseDados.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Formatos.h"

namespace talvex::accounts {

namespace {

// Prints the account holders list and the statement on a print::Printer, placing each text by
// absolute position in twips. Both printouts draw a page heading, write one line per row and, once
// the print position reaches kFimPaginaContas_twips, end the document and draw the heading again
// on a new one. The holders list reopens RsClientes and walks it to its end, while the statement
// reads the Extracto and the ready-made total texts handed to it. The service table at the end
// supplies the printer and the page width, and can be overwritten and reset.
constexpr int kLarguraNomeEmpresa = 40;
// A picture pixel on the old screens the pictures were drawn for.
constexpr double kTwipsPorPixel = 15;

// Pads or cuts to exactly 40 characters: a 55-character name loses its last 15, a short one is
// filled with blanks, so the text after it follows a name of constant length.
QString nome40(const QString& nome) {
    return nome.leftJustified(kLarguraNomeEmpresa, u' ', true);
}

void em(print::Printer& p, double x, const QString& texto, bool terminaLinha = false) {
    p.setCurrentX(x);
    p.print(texto, terminaLinha);
}

// A text that ends at x.
void ateX(print::Printer& p, double x, const QString& texto, bool terminaLinha = false) {
    // The width is measured in the font set at this moment, so the font and its size must be
    // chosen before the call.
    em(p, x - p.textWidth(texto), texto, terminaLinha);
}

// A rule across the page from the left edge at the current height.
void regua(print::Printer& p, double largura) {
    const double y = p.currentY();
    p.line(0, y, largura, y);
}

// ---- holders listing ---------------------------------------------------------

void cabecalhoTitulares(print::Printer& p, const QString& nomeEmpresa, int pagina, double largura) {
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.print(nome40(nomeEmpresa) + QStringLiteral("   *    Listagem dos titulares de contas"),
            false);
    p.setCurrentX(10300);
    p.setFontSize(8);
    p.print(QStringLiteral("Página Nº ") + TextoComSinal(pagina), true);
    p.print(QString(), true);
    p.rectangle(0, 400, largura - 400, 300);
    p.setCurrentX(0);
    p.setCurrentY(440);
    em(p, 0, QStringLiteral(" Sigla"));
    em(p, 1500, QStringLiteral("Nome"));
    em(p, 5200, QStringLiteral("Morada"));
    em(p, 8100, QStringLiteral("Localidade"));
    em(p, 10400, QStringLiteral("Telefone"), true);
    p.print(QString(), true);
}

} // namespace

void ImprimeTitulares(print::Printer& p, const QString& nomeEmpresa, double largura) {
    int pagina = 0;
    cabecalhoTitulares(p, nomeEmpresa, ++pagina, largura);
    RsClientes.close();
    RsClientes = BaseDados.snapshot(QStringLiteral("Select * from Clientes"));
    while (!RsClientes.eof()) {
        // No font is set for the rows: they print in the Arial 8 bold that the heading leaves
        // behind.
        em(p, 0, RsClientes.textOr(QStringLiteral("Sigla")));
        em(p, 1500, RsClientes.textOr(QStringLiteral("Nome")));
        em(p, 5200, RsClientes.textOr(QStringLiteral("morada")));
        em(p, 8100, RsClientes.textOr(QStringLiteral("localidade")));
        if (RsClientes.isNull(QStringLiteral("Telefone")))
            p.print(QString(), true);
        else
            em(p, 10400, RsClientes.text(QStringLiteral("Telefone")), true);
        RsClientes.moveNext();
        // The check follows the row: one that takes the position from 14900 to 15100 stays whole
        // on this page, and the next starts below a new heading.
        if (p.currentY() >= kFimPaginaContas_twips) {
            p.endDoc();
            cabecalhoTitulares(p, nomeEmpresa, ++pagina, largura);
        }
    }
    p.setCurrentX(0);
    regua(p, largura);
    p.endDoc();
}

// ---- statement -------------------------------------------------------------------

namespace {

void linhaCabecalho(print::Printer& p, double y, double largura) {
    // Heading lines in the colour value 4; the rules stay in the default.
    p.setDrawColor(QColor(4, 0, 0));
    p.line(0, y, largura - 400, y);
    p.setDrawColor(Qt::black);
}

// The heights are fixed: the rules at 400 and 700 enclose the title line at 440, the dates stand
// at 840 and the column titles at 1200. Rows begin 60 twips below the last rule, in plain Arial
// 10.
void cabecalhoExtracto(print::Printer& p, const ConteudoExtracto& c, int pagina, double largura) {
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(14);
    p.setFontBold(true);
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.print(nome40(c.nomeEmpresa), true);
    p.setFontBold(false);
    linhaCabecalho(p, 400, largura);
    p.setFontSize(10);
    p.setCurrentX(0);
    p.setCurrentY(440);
    p.print(QStringLiteral(" Extrato da conta corrente - ") + c.banco + QStringLiteral(" - ") +
                c.legenda,
            false);
    p.setCurrentX(10300);
    p.setFontSize(8);
    p.print(QStringLiteral("Página Nº ") + TextoComSinal(pagina) + QStringLiteral(" "), true);
    p.setFontSize(10);
    linhaCabecalho(p, 700, largura);
    p.setCurrentX(3800);
    p.setCurrentY(840);
    p.print(QStringLiteral("Da data ") + c.desde + QStringLiteral(" até à data ") + c.ate, true);
    p.setFontBold(true);
    p.setCurrentY(1200);
    em(p, 0, QStringLiteral("      Data"));
    em(p, 1700, QStringLiteral("Designação"));
    em(p, 4700, QStringLiteral("    Conta"));
    em(p, 6600, QStringLiteral("Débito"));
    em(p, 8230, QStringLiteral("Crédito"));
    em(p, 10100, QStringLiteral("Saldo"));
    em(p, 11000, QStringLiteral("Pica"), true);
    regua(p, largura);
    p.setCurrentY(p.currentY() + 60);
    p.setFontBold(false);
}

// Reads the cell's text back into an amount so that the printout has its own pattern: 1234.5 is
// held as 12345000 ten-thousandths and prints with two decimals.
QString valorImpresso(const QString& celula) {
    return FormataMoeda(LeValorCelula(celula).ten_thousandths, u"###,###,###,##0.00");
}

} // namespace

bool ImprimeExtracto(print::Printer& p, const ConteudoExtracto& c, double largura,
                     const std::function<bool(int)>& avanca) {
    int pagina = 0;
    cabecalhoExtracto(p, c, ++pagina, largura);
    // Used without a null test, so the caller must set c.extracto and keep it alive during the
    // whole printout.
    const Extracto& e = *c.extracto;
    for (int r = 1; r < e.linhasGrelha(); ++r) {
        if (avanca && !avanca(r)) return false;
        const LinhaExtracto& l = e.linha(r);
        if (l.terminaExtracto()) break;
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(10);
        // Kept before the cells print, because the tick is drawn from the top of this line. The
        // line is ended only after the picture.
        const double y = p.currentY();
        em(p, 0, l.celulas[0]);
        em(p, 1700, l.celulas[1]);
        ateX(p, 5300, l.celulas[2]);
        // A debit or credit of zero leaves its column blank; the balance prints even when it is
        // zero.
        if (LeValorCelula(l.celulas[3]) != Currency{}) ateX(p, 7200, valorImpresso(l.celulas[3]));
        if (LeValorCelula(l.celulas[4]) != Currency{}) ateX(p, 8900, valorImpresso(l.celulas[4]));
        ateX(p, 10600, valorImpresso(l.celulas[5]));
        if (l.visto && !c.visto.isNull())
            p.paintPicture(c.visto, 11100, y, c.visto.width() * kTwipsPorPixel,
                           c.visto.height() * kTwipsPorPixel);
        p.print(QString(), true);
        // When the last line fills the page, the totals go under a new heading on the next one.
        if (p.currentY() >= kFimPaginaContas_twips) {
            regua(p, largura);
            ateX(p, 11500, QStringLiteral("O Extracto continua na próxima página"), true);
            p.endDoc();
            cabecalhoExtracto(p, c, ++pagina, largura);
        }
    }
    regua(p, largura);
    p.setCurrentY(p.currentY() + 60);
    p.setFontBold(true);
    em(p, 1700, QStringLiteral("Totais Euros:"));
    ateX(p, 7200, c.totalDebito);
    ateX(p, 8900, c.totalCredito);
    ateX(p, 10600, c.saldo, true);
    p.endDoc();
    return true;
}

namespace {

ServicosImpressaoContas padrao() {
    ServicosImpressaoContas s;
    // The printer is looked up at each call, not when the table is built, so a later change in
    // servicosImpressao() takes effect here too.
    s.impressora = []() -> print::Printer& { return printing::servicosImpressao().impressora(); };
    s.larguraPagina_twips = [] { return printing::servicosImpressao().impressora().pageWidth(); };
    return s;
}

} // namespace

ServicosImpressaoContas& servicosImpressaoContas() {
    static ServicosImpressaoContas s = padrao();
    return s;
}

void repoeServicosImpressaoContas() {
    // Assigns into the same static object, so references already taken from
    // servicosImpressaoContas() stay valid.
    servicosImpressaoContas() = padrao();
}

} // namespace talvex::accounts
