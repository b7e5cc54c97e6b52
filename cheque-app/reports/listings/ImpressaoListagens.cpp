// The listing and label printouts; see ImpressaoListagens.h.
#include "ImpressaoListagens.h"

#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

#include <array>

namespace talvex::reports {

namespace {

// One printed column: `coluna` is the cell of the row it shows. Heading and data have separate
// left edges, as in the normal list, where "Nome" is headed at 2400 and its data start at 1400.
struct Coluna {
    const char* cabecalho;
    double xCabecalho;
    int coluna;
    double xDados;
};

// The order here is the print order, not the cell order: the condensed list puts cell 8, the
// street, between cells 1 and 2. The tables are built once and shared by heading and rows, so a
// column added here appears in both.
const std::vector<Coluna>& colunas(VarianteListagem v) {
    static const std::vector<Coluna> condensada = {
        {"Código", 0, 0, 0},          {"Nome", 1100, 1, 1100},
        {"Morada", 3900, 8, 3900},    {"CP Localidade", 6200, 2, 6200},
        {"NºContrib", 8200, 3, 8200}, {"Telefone", 9100, 4, 9000},
        {"Fax", 9900, 5, 9900},       {"Tipo", 11000, 6, 10800}};
    static const std::vector<Coluna> normal = {{"Código", 0, 0, 0},
                                               {"Nome", 2400, 1, 1400},
                                               {"CP Localidade", 6000, 2, 6000},
                                               {"NºContrib", 9100, 3, 9100},
                                               {"Telefone", 10500, 4, 10500}};
    return v == VarianteListagem::Condensada ? condensada : normal;
}

// Font size of the column headings. The rows set no size themselves, so they print in the one
// cabecalho leaves behind.
double tamanho(VarianteListagem v) {
    return v == VarianteListagem::Condensada ? 6 : 9;
}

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

// Measures in the current font, so the size must be set before the call. It always ends the line.
void alinhaDireita(print::Printer& p, const QString& texto, double direita) {
    p.setCurrentX(direita - p.textWidth(texto));
    p.print(texto, true);
}

void cabecalho(print::Printer& p, VarianteListagem v, const QString& nomeEmpresa, int pagina,
               double largura) {
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(14);
    p.setFontBold(true);
    p.print(NomeEmpresa40(nomeEmpresa), true);
    caixa(p, 0, 330, largura - 400, 300);
    p.setCurrentY(350);
    p.setFontSize(10);
    // Centred between 0 and the right margin, measured in the size 10 set just before. A caption
    // 2000 twips wide starts at (11500 - 2000) / 2 = 4750.
    p.setCurrentX((kMargemDireita_twips - p.textWidth(kLegendaListaClientes)) / 2);
    p.print(kLegendaListaClientes, true);
    // The caption ended its line, so the position goes back up to put the page number beside it.
    p.setCurrentY(350);
    p.setCurrentX(10300);
    p.setFontSize(8);
    p.print(QStringLiteral("Página Nº ") + TextoComSinal(pagina), true);
    p.print(QString(), true);
    p.setFontSize(tamanho(v));
    p.setCurrentY(1050);
    const auto& cs = colunas(v);
    for (std::size_t i = 0; i < cs.size(); ++i) {
        p.setCurrentX(cs[i].xCabecalho);
        // Only the last heading ends the line. The rule below is drawn at the position this
        // leaves.
        p.print(QString::fromUtf8(cs[i].cabecalho), i + 1 == cs.size());
    }
    regua(p, largura);
    p.print(QString(), true);
    p.setFontBold(false);
}

} // namespace

QString NomeEmpresa40(const QString& nomeEmpresa) {
    // Pads and cuts: a name of 12 characters gains 28 blanks, one of 45 loses its last 5.
    return nomeEmpresa.leftJustified(40, u' ', true);
}

// With no marked row it still prints one page, with the heading and the closing line.
void ImprimeListagem(print::Printer& p, const std::vector<LinhaListagem>& linhas,
                     VarianteListagem v, const QString& nomeEmpresa, double largura) {
    int pagina = 0;
    cabecalho(p, v, nomeEmpresa, ++pagina, largura);
    const auto& cs = colunas(v);
    for (const LinhaListagem& l : linhas) {
        // The mark is tested before the code, so an unmarked blank row is passed over and only a
        // marked one ends the list.
        if (l[kColunaMarca] != kMarca) continue;
        if (l[0].trimmed().isEmpty()) break;
        for (const Coluna& c : cs) {
            p.setCurrentX(c.xDados);
            p.print(l[std::size_t(c.coluna)], false);
        }
        // The cells above leave the line open. This blank ends it, which moves the position down
        // for the next row and for the page test.
        p.print(QStringLiteral(" "), true);
        if (p.currentY() >= kFimPagina_twips) {
            regua(p, largura);
            alinhaDireita(p, QStringLiteral("Continua na próxima página"), kMargemDireita_twips);
            p.newPage();
            cabecalho(p, v, nomeEmpresa, ++pagina, largura);
        }
    }
    regua(p, largura);
    p.setFontBold(true);
    p.print(QString(), true);
    p.setFontSize(6);
    alinhaDireita(p, QStringLiteral("Fim da Listagem de Contas"), kMargemDireita_twips);
    p.endDoc();
}

void ImprimeEtiquetasDuasColunas(print::Printer& p, const std::vector<LinhaListagem>& linhas) {
    p.print(QString(), true); // opens the job
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    double x = 390, y = 645;
    int coluna = 1;
    // Takes x and y by reference, so it follows the label as they move. Each line sets its full
    // position, and the line end of the print before has no effect on it. The offsets are relative
    // to y: the first code is at 645 - 340 = 305.
    const auto linhaEm = [&](double dy, double pontos, const QString& texto) {
        p.setFontSize(pontos);
        p.setCurrentX(x);
        p.setCurrentY(y + dy);
        p.print(texto, true);
    };
    for (const LinhaListagem& l : linhas) {
        if (l[kColunaMarca] != kMarca) continue;
        if (l[0].trimmed().isEmpty()) break;
        // Moves the shared RsClientes to this account. The street and locality below are read from
        // that record, the code, name and cell 2 from the grid.
        RsClientes.findFirst(QStringLiteral("Sigla = ?"), {l[0]});
        if (RsClientes.noMatch()) {
            // The labels already placed on this sheet are sent, so the next
            // printout does not join this job.
            p.endDoc();
            shellui::msgBox(QStringLiteral("Não encontrei o Cliente"), Botoes::Ok, Icone::Nenhum,
                            QStringLiteral("Problemas na Procura"));
            return;
        }
        linhaEm(-340, 6, l[0]);
        linhaEm(-200, 10, l[1]);
        linhaEm(60, 9, RsClientes.textOr(QStringLiteral("morada")));
        linhaEm(320, 9, RsClientes.textOr(QStringLiteral("localidade")));
        linhaEm(580, 10, l[2]);
        // Labels go across, then down: x is 390, then 6280, then 390 again with y 2100 further on.
        x += 5890;
        if (++coluna > 2) {
            x = 390;
            y += 2100;
            coluna = 1;
        }
        // y grows only after the second label of a row, so a sheet is never ended in the middle of
        // one.
        if (y >= kFimPagina_twips) {
            p.endDoc();
            x = 390;
            y = 400;
            coluna = 1;
        }
    }
    p.endDoc();
}

// The width is taken in whatever font the printer holds at the call, and the shortened form is not
// measured again. A too wide "EMPRESA NORTE" becomes "Empresa norte".
QString NomeEtiqueta(const print::Printer& p, const QString& nome) {
    if (nome.isEmpty() || p.textWidth(nome) <= 2900) return nome;
    return nome.left(1) + nome.mid(1).toLower();
}

// Labels are gathered in `fila` and printed four at a time. imprimeFila runs when the fourth is
// filled, at a marked row with an empty code and after the last row, so an incomplete row is
// printed too.
void ImprimeEtiquetasQuatroColunas(print::Printer& p, const std::vector<LinhaListagem>& linhas,
                                   int entrada) {
    // First row and distance between rows for entry 3, and for any value other than 4 and 5. With
    // these the rows start at 150, 1830, 3510 and so on.
    double topo = 150, passo = 1680;
    if (entrada == 4) {
        topo = 90;
        passo = 1540;
    } else if (entrada == 5) {
        topo = 30;
        passo = 1200;
    }
    struct Etiqueta {
        QString codigo, nome, morada, localidade, postal;
    };
    std::array<Etiqueta, 4> fila{};
    double x = 0, y = topo;
    int proxima = 1;
    p.setFontName(QStringLiteral("Arial"));

    const auto imprimeFila = [&] {
        p.setFontSize(6);
        for (int s = 1; s <= 4; ++s) {
            const Etiqueta& e = fila[std::size_t(s - 1)];
            const double esquerda = x + (s - 1) * 2940;
            p.setCurrentX(esquerda);
            p.setCurrentY(y);
            p.setFontBold(false);
            // Slots are filled from the left, so the first one without a code ends the row. With
            // an empty `fila` nothing is printed, which makes the call after the loop harmless
            // when no label is waiting.
            if (e.codigo.trimmed().isEmpty()) break;
            const auto linha = [&](double dy, double pontos, bool negrito, const QString& t) {
                p.setFontSize(pontos);
                p.setFontBold(negrito);
                p.setCurrentX(esquerda);
                p.setCurrentY(y + dy);
                p.print(t, true);
            };
            linha(0, 6, false, e.codigo);
            linha(160, 7, true, e.nome);
            linha(380, 8, false, e.morada);
            linha(900, 8, false, e.localidade);
            linha(1200, s == 4 ? 10 : 9, true, e.postal);
            if (s < 4) p.setFontSize(6);
        }
        // Emptied after every row, so a label never reappears in a later one.
        fila = {};
    };

    for (const LinhaListagem& l : linhas) {
        if (l[kColunaMarca] != kMarca) continue;
        if (l[0].isEmpty()) {
            imprimeFila();
            p.endDoc();
            return;
        }
        fila[std::size_t(proxima - 1)] = {l[0], NomeEtiqueta(p, l[1]), l[8], l[9], l[2]};
        if (++proxima > 4) {
            imprimeFila();
            x = 20;
            y += passo;
            proxima = 1;
        }
        // y changes only after a full row was printed and `fila` emptied, so no label is waiting
        // when the sheet ends.
        if (y >= kFimPagina_twips) {
            y = 0;
            proxima = 1;
            p.endDoc();
        }
    }
    imprimeFila();
    p.endDoc();
}

} // namespace talvex::reports
