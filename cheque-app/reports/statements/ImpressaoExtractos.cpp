// The account statements printout; see ImpressaoExtractos.h.
#include "ImpressaoExtractos.h"

#include "Balancete.h"
#include "ImpressaoListagens.h"
#include "talvex/runtime/Formatos.h"

namespace talvex::reports {

namespace {

constexpr double kPixelEmTwips = 15; // a picture's natural size at 96 dots per inch

// Colour value 4 of the heading boxes (red 4, green 0, blue 0).
const QColor kCorCaixa(4, 0, 0);

void caixa(print::Printer& p, double x, double y, double largura, double altura) {
    p.setDrawColor(kCorCaixa);
    p.rectangle(x, y, largura, altura);
}

void regua(print::Printer& p, double largura) {
    p.setDrawColor(Qt::black);
    const double y = p.currentY();
    p.line(0, y, largura, y);
}

void em(print::Printer& p, double x, const QString& t, bool terminaLinha = false) {
    p.setCurrentX(x);
    p.print(t, terminaLinha);
}

void aDireita(print::Printer& p, const QString& t, double direita, bool terminaLinha = false) {
    em(p, direita - p.textWidth(t), t, terminaLinha);
}

QString numero(const QString& celula) {
    bool ok = false;
    const qlonglong n = celula.trimmed().toLongLong(&ok);
    return ok ? FormataMoeda(n * 10000, u"###,###,###") : celula;
}

void cabecalho(print::Printer& p, const ConteudoExtractos& c, int pagina, double largura) {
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
    p.print(kLegendaExtractos, false);
    p.setFontSize(8);
    p.setFontBold(false);
    p.setCurrentY(390);
    p.print(QStringLiteral("  -  Da conta ") + c.contaX + QStringLiteral(" até à conta ") +
                c.contaY + QStringLiteral(" e da Data ") + FormataData(c.desde) +
                QStringLiteral(" até à Data ") + FormataData(c.ate),
            false);
    em(p, 10300, QStringLiteral("Página Nº ") + TextoComSinal(pagina), true);
    p.print(QString(), true);
    p.setFontBold(true);
    p.setCurrentY(1050);
    em(p, 0, QStringLiteral("Código/Data"));
    em(p, 1500, QStringLiteral("Nome/Descrição"));
    em(p, 5200, QStringLiteral("Número"));
    em(p, 7000, QStringLiteral("Débito"));
    em(p, 8550, QStringLiteral("Crédito"));
    em(p, 10400, QStringLiteral("Saldo"));
    em(p, 11200, QStringLiteral("Pic"), true);
    regua(p, largura);
    p.print(QString(), true);
    p.setFontBold(false);
}

} // namespace

void ImprimeExtractos(print::Printer& p, const ConteudoExtractos& c, double largura) {
    int pagina = 0;
    cabecalho(p, c, ++pagina, largura);
    QImage barra(1, 1, QImage::Format_RGB32);
    barra.fill(kCorCaixa);
    const int ultima = c.extractos ? c.extractos->insercao() - 1 : 0;
    for (int r = 2; r <= ultima; ++r) {
        const LinhaExtractos& l = c.extractos->linha(r);
        p.setFontSize(8);
        p.setFontBold(false);
        if (l.celulas[0] == MarcaSeparador()) {
            p.paintPicture(barra, 0, p.currentY(), largura - 400, 15);
            p.print(QString(), true);
        } else {
            const double topo = p.currentY();
            em(p, 0, l.celulas[0]);
            em(p, 1500, l.celulas[1]);
            if (!l.celulas[2].isEmpty()) aDireita(p, numero(l.celulas[2]), 5800);
            const double margens[] = {7675, 9250, 11000};
            for (int i = 0; i < 3; ++i)
                if (!l.celulas[std::size_t(i) + 3].isEmpty())
                    aDireita(p, ReformataMontante(l.celulas[std::size_t(i) + 3]), margens[i]);
            const QImage* figura = l.visto == LinhaExtractos::Visto::Certo  ? &c.certo
                                   : l.visto == LinhaExtractos::Visto::Cruz ? &c.cruz
                                                                            : nullptr;
            if (figura && !figura->isNull())
                p.paintPicture(*figura, 11300, topo, figura->width() * kPixelEmTwips,
                               figura->height() * kPixelEmTwips);
            p.print(QStringLiteral(" "), true);
        }
        if (p.currentY() >= kFimPagina_twips) {
            regua(p, largura);
            aDireita(p, QStringLiteral("Continua na próxima página"), kMargemDireita_twips, true);
            p.newPage();
            cabecalho(p, c, ++pagina, largura);
        }
    }
    regua(p, largura);
    p.print(QString(), true);
    p.setFontBold(true);
    em(p, 4700, QStringLiteral("Totais:"));
    aDireita(p, ReformataMontante(c.totalDebito), 7675);
    aDireita(p, ReformataMontante(c.totalCredito), 9250);
    aDireita(p, ReformataMontante(c.totalSaldo), 11000, true);
    p.setCurrentY(p.currentY() + 100);
    p.setFontSize(6);
    aDireita(p, QStringLiteral("Fim ") + kLegendaExtractos, kMargemDireita_twips, true);
    p.endDoc();
}

} // namespace talvex::reports
