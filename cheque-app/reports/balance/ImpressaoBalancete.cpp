// The trial balance printout; see ImpressaoBalancete.h.
#include "ImpressaoBalancete.h"

#include "ImpressaoListagens.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

namespace talvex::reports {

namespace {

// Colour value 4 of the heading boxes (red 4, green 0, blue 0).
const QColor kCorCaixa(4, 0, 0);

// Coordinates and sizes are in twips. The draw colour stays at kCorCaixa afterwards, so regua sets
// black again before it draws.
void caixa(print::Printer& p, double x, double y, double largura, double altura) {
    p.setDrawColor(kCorCaixa);
    p.rectangle(x, y, largura, altura);
}

void regua(print::Printer& p, double largura) {
    p.setDrawColor(Qt::black);
    const double y = p.currentY();
    p.line(0, y, largura, y);
}

// The left edge comes from the text's width in the current font, so size and bold must be set
// before the call. A text 600 twips wide with a right edge of 5250 starts at 4650.
void aDireita(print::Printer& p, const QString& texto, double direita, bool terminaLinha) {
    p.setCurrentX(direita - p.textWidth(texto));
    p.print(texto, terminaLinha);
}

void texto(print::Printer& p, double x, const QString& t, bool terminaLinha = false) {
    p.setCurrentX(x);
    p.print(t, terminaLinha);
}

// Starts from the top corner and sets its own font, so it can follow any state the last row left
// behind. It leaves bold off and size 8 for the rows.
void cabecalho(print::Printer& p, const ConteudoBalancete& c, int pagina, double largura) {
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(14);
    p.setFontBold(true);
    p.print(NomeEmpresa40(c.nomeEmpresa), true);
    caixa(p, 0, 330, largura - 400, 300);
    p.setCurrentY(350);
    p.setCurrentX(300);
    p.setFontSize(10);
    p.print(QStringLiteral(" Balancete de Contas Correntes de Movimentos"), false);
    p.print(QStringLiteral("  -  Da data ") + FormataData(c.desde) +
                QStringLiteral(" até à data ") + FormataData(c.ate),
            false);
    // The two prints above did not end their line, so the page number lands on the same line, at
    // the right.
    p.setCurrentX(10300);
    p.setFontSize(8);
    p.print(QStringLiteral("Página Nº ") + TextoComSinal(pagina), true);
    p.print(QString(), true);
    caixa(p, 0, 800, largura - 400, 200);
    p.setCurrentY(800);
    texto(p, 5000, QStringLiteral("Saldos Anteriores"));
    texto(p, 7410, QStringLiteral("Saldos do Periodo"));
    texto(p, 10000, QStringLiteral("Saldos Actuais"), true);
    p.setCurrentY(1050);
    texto(p, 0, QStringLiteral("Sigla"));
    texto(p, 1500, QStringLiteral("Nome"));
    // Left edges of the column labels, each 500 twips before the matching right edge in
    // kMargensBalancete_twips (4750 and 5250, 11000 and 11500). Move both lists together.
    const double xs[] = {4750, 6000, 7250, 8500, 9750, 11000};
    for (int i = 0; i < 6; ++i)
        texto(p, xs[i], i % 2 == 0 ? QStringLiteral("Débito") : QStringLiteral("Crédito"), i == 5);
    regua(p, largura);
    p.print(QString(), true);
    p.setFontBold(false);
}

} // namespace

void ImprimeBalancete(print::Printer& p, const ConteudoBalancete& c, double largura) {
    int pagina = 0;
    cabecalho(p, c, ++pagina, largura);
    // A null row list is allowed: the page then has the heading, the totals and the closing line.
    if (c.linhas) {
        for (const LinhaBalancete& l : *c.linhas) {
            if (l[0].trimmed().isEmpty()) break;
            RsClientes.findFirst(QStringLiteral("Sigla = ?"), {l[0]});
            if (RsClientes.noMatch()) {
                // Both returns of this function end the document, so no open job is left for the
                // next printout.
                p.endDoc();
                shellui::msgBox(QStringLiteral("Não encontrei a conta"), Botoes::Ok, Icone::Nenhum,
                                QStringLiteral("Problemas na procura"));
                return;
            }
            p.setFontSize(8);
            p.setFontBold(false);
            texto(p, 0, l[0]);
            p.setFontSize(6);
            texto(p, 1500, RsClientes.textOr(QStringLiteral("Nome")));
            // Back to size 8 before the amounts, because aDireita measures them in the current
            // font. Cell i + 1 goes to margin i, so l[3] ends at 7750, and only the sixth amount
            // ends the line.
            p.setFontSize(8);
            for (int i = 0; i < 6; ++i)
                aDireita(p, ReformataMontante(l[std::size_t(i) + 1]),
                         kMargensBalancete_twips[std::size_t(i)], i == 5);
            // Tested after the row is printed, so the row that reaches the limit stays on this
            // page. If it was also the last one, the new page carries just the heading and the
            // totals.
            if (p.currentY() >= kFimPagina_twips) {
                regua(p, largura);
                p.print(QString(), true);
                p.setFontSize(8);
                aDireita(p, QStringLiteral("Continua na próxima página"), kMargemDireita_twips,
                         true);
                p.newPage();
                cabecalho(p, c, ++pagina, largura);
            }
        }
    }
    regua(p, largura);
    // Bold widens the figures, so it is set before the totals are measured. They are printed as
    // given in c.totais, not added up from the rows.
    p.setFontBold(true);
    texto(p, 1700, QStringLiteral("Totais Euros:"));
    for (int i = 0; i < 6; ++i)
        aDireita(p, ReformataMontante(c.totais[std::size_t(i)]),
                 kMargensBalancete_twips[std::size_t(i)], i == 5);
    p.print(QString(), true);
    p.setFontSize(6);
    aDireita(p, QStringLiteral("Fim do Balancete de movimentos"), kMargemDireita_twips, true);
    p.endDoc();
}

} // namespace talvex::reports
