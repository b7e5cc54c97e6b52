// The printed cheque list; see ImpressaoListaCheques.h.
#include "ImpressaoListaCheques.h"

#include "db/DbError.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Formatos.h"

namespace talvex::lists {

namespace {

// Shorter names are filled up with blanks; a longer one is not cut and pushes the list's title to
// the right.
constexpr int kLarguraNomeEmpresa = 40;

// A heading title and its distance from the left edge; the text is UTF-8 and is decoded when
// printed.
struct Coluna {
    double x_twips;
    const char* titulo;
};
// Column titles of the heading, in print order.
constexpr Coluna kTitulos[] = {{0, " Número"},  {1500, "Ordem de"}, {5300, "Data (*)"},
                               {6700, "Chave"}, {8300, "Banco"},    {10000, "Quantia"},
                               {11000, "Imp"}};
// Right edge of the amounts. Each one starts at this position less its own width, so a text 900
// twips wide starts at 9660.
constexpr double kFimQuantia_twips = 10560;

// Starts a page: name and title, page number, then the column titles inside a box. The size 8 it
// sets last is also the size of the rows that follow, so it has to run before the first row of
// every page.
void cabecalho(print::Printer& p, const ConteudoLista& c, int pagina, double largura) {
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(true);
    p.setFontSize(12);
    p.print(c.nomeEmpresa.leftJustified(kLarguraNomeEmpresa, u' ') +
                QStringLiteral("   *    Listagem de Cheques"),
            false);
    p.setCurrentX(10300);
    p.setFontSize(8);
    p.print(QStringLiteral("Página Nº ") + TextoComSinal(pagina), true);
    p.print(QString(), true);
    p.setDrawColor(QColor(4, 0, 0));
    p.rectangle(0, 400, largura - 400, 300);
    p.setDrawColor(Qt::black);
    p.setCurrentX(0);
    p.setCurrentY(440);
    const int n = static_cast<int>(std::size(kTitulos));
    for (int i = 0; i < n; ++i) {
        p.setCurrentX(kTitulos[i].x_twips);
        // Only the last title ends the line; the others stay on it and are placed by their x.
        p.print(QString::fromUtf8(kTitulos[i].titulo), i == n - 1);
    }
    p.print(QString(), true);
}

void regua(print::Printer& p, double largura) {
    const double x = p.currentX(), y = p.currentY();
    p.line(x, y, x + largura, y);
}

} // namespace

// Prints heading, rows and totals in one pass, breaking pages as it goes. When avanca answers
// false it returns at once, so neither the totals nor the closing endDoc are reached.
bool ImprimeListaCheques(print::Printer& p, const ConteudoLista& c, double largura,
                         const std::function<bool(int)>& avanca) {
    int pagina = 1;
    cabecalho(p, c, pagina, largura);
    const int linhas = c.linhas();
    for (int r = 0; r < linhas; ++r) {
        // The callback is optional, and calling an empty std::function would throw, so it is
        // tested first.
        if (avanca && !avanca(r)) return false;
        const LinhaGrelha linha = c.linha(r);
        // The grid is padded with blank rows after the cheques, so the first row without a number
        // ends the rows. The totals are still printed.
        if (linha[0].isEmpty()) break;
        // An unreadable amount is printed as the grid shows it.
        const auto valor = LeMoedaRegional(linha[5]);
        const QString quantia =
            valor ? FormataMoeda(*valor, QString::fromLatin1(kPadraoImpressao)) : linha[5];
        p.setCurrentX(0);
        p.print(linha[0], false);
        p.setCurrentX(1500);
        p.print(linha[1], false);
        p.setCurrentX(5300);
        p.print(linha[2], false);
        p.setCurrentX(6700);
        // The paper order differs from the grid: the key (cell 6) comes before the bank (cell 4),
        // and the printed mark (cell 3) goes last.
        p.print(linha[6], false);
        p.setCurrentX(8300);
        p.print(linha[4], false);
        p.setCurrentX(kFimQuantia_twips - p.textWidth(quantia));
        p.print(quantia, false);
        p.setCurrentX(11100);
        p.print(linha[3], true);
        // Tested after the row is printed, so the row that reaches the limit stays on its page. If
        // it was the last row, the totals go on a new page under their own heading.
        if (p.currentY() >= kFimPagina_twips) {
            regua(p, largura);
            p.endDoc();
            cabecalho(p, c, ++pagina, largura);
        }
    }
    p.setFontBold(true);
    regua(p, largura);
    p.print(QString(), true);
    regua(p, largura);
    p.setCurrentX(2500);
    p.print(c.contagem, false);
    p.setCurrentX(7300);
    p.print(c.totais, true);
    p.endDoc();
    return true;
}

// A row source takes precedence over grelha, and linhasFonte must then be set along with it.
int ConteudoLista::linhas() const {
    return fonte ? linhasFonte : static_cast<int>(grelha.size());
}

// The index is not checked; it must be from 0 to linhas() - 1.
LinhaGrelha ConteudoLista::linha(int r) const {
    return fonte ? fonte(r) : grelha[static_cast<std::size_t>(r)];
}

namespace {

// Both functions look the printer up when called, not when the services are set up.
ServicosLista padrao() {
    ServicosLista s;
    s.impressora = []() -> print::Printer& { return printing::servicosImpressao().impressora(); };
    s.larguraPagina_twips = [] { return printing::servicosImpressao().impressora().pageWidth(); };
    return s;
}

} // namespace

// Returns the one shared instance, made on first use, so a replaced member stays in force until
// repoeServicosLista puts the defaults back.
ServicosLista& servicosLista() {
    static ServicosLista s = padrao();
    return s;
}

void repoeServicosLista() {
    servicosLista() = padrao();
}

} // namespace talvex::lists
