// Field and grid helpers: the search-text cleaner and the key filters as
// tables, then the widget adapters on real controls (offscreen).
#include "talvex/runtime/AjudasCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates nothing: a QApplication must already exist when a widget test runs, or the null pointer
// is dereferenced.
QApplication& app() {
    return *qApp;
}

// Both texts are UTF-16 literals ending in zero, as QString::fromUtf16 needs when no length is
// given.
struct Limpeza {
    const char16_t* entrada;
    const char16_t* saida;
};

class Limpezas : public ::testing::TestWithParam<Limpeza> {};

TEST_P(Limpezas, KeepsOnlyPermittedCharacters) {
    EXPECT_EQ(talvex::LimpaTextoProcura(QString::fromUtf16(GetParam().entrada)),
              QString::fromUtf16(GetParam().saida));
}

// Two rows fix the order of the steps: in "'  Silva" the quote goes first and the blanks it bares
// are trimmed after it, while in "x ' y" both inner blanks stay. The others probe the edges of the
// permitted codes.
INSTANTIATE_TEST_SUITE_P(
    Procura, Limpezas,
    ::testing::Values(Limpeza{u"  D'Almeida  ", u"DAlmeida"}, Limpeza{u"  ' '' '  ", u""},
                      Limpeza{u"João*Conceição?", u"João*Conceição?"},
                      Limpeza{u"*[A-C]#ão*", u"*[A-C]#ão*"}, Limpeza{u"a\"b^c_d`e~f", u"abcdef"},
                      Limpeza{u"x ' y", u"x  y"},     // inner blanks stay
                      Limpeza{u"'  Silva", u"Silva"}, // blanks bared by a dropped sign go too
                      Limpeza{u"Tab\there", u"Tabhere"},
                      Limpeza{u"ok!{}|", u"ok!{}|"},                     // 33, 123..125 kept
                      Limpeza{u"5 €", u"5"},                             // 128 dropped
                      Limpeza{u"Œuvre", u"uvre"},                        // 140 dropped
                      Limpeza{u"\u00A0nbsp\u00FF", u"\u00A0nbsp\u00FF"}, // 160 and 255 kept
                      Limpeza{u"Жук", u""},                              // not in the 8-bit set
                      Limpeza{u"", u""}));

struct Tecla {
    // A character code, not a Qt key number: 8 is backspace, 13 is return, 48 to 57 are the
    // figures.
    std::uint16_t codigo;
    std::uint16_t valor;  // after FiltraTeclaValor
    std::uint16_t numero; // after FiltraTeclaNumero
};

class Teclas : public ::testing::TestWithParam<Tecla> {};

// A refused key gives 0 and a beep, an accepted one comes back unchanged and silent. Code 44 shows
// the difference: it passes the amount filter quietly, then beeps in the number filter.
TEST_P(Teclas, FiltersKeepOrCancelWithBeep) {
    const Tecla& t = GetParam();
    bool beep = false;
    EXPECT_EQ(talvex::FiltraTeclaValor(t.codigo, &beep), t.valor);
    EXPECT_EQ(beep, t.valor == 0);
    EXPECT_EQ(talvex::FiltraTeclaNumero(t.codigo, &beep), t.numero);
    EXPECT_EQ(beep, t.numero == 0);
}

// 47 and 58 sit just outside the figures and catch a limit that is off by one. Comma, point and
// backspace pass only the amount filter; the minus, 45, passes neither.
INSTANTIATE_TEST_SUITE_P(Filtros, Teclas,
                         ::testing::Values(Tecla{97, 0, 0}, Tecla{44, 44, 0}, Tecla{46, 46, 0},
                                           Tecla{8, 8, 0}, Tecla{48, 48, 48}, Tecla{57, 57, 57},
                                           Tecla{47, 0, 0}, Tecla{58, 0, 0}, Tecla{45, 0, 0},
                                           Tecla{13, 0, 0}, Tecla{32, 0, 0}, Tecla{0xE7, 0, 0}));

TEST(Cores, WrittenBlueInTheHighByte) {
    EXPECT_EQ(talvex::CorBGR(talvex::kCorFocoEntrada), QColor(128, 255, 128));
    EXPECT_EQ(talvex::CorBGR(talvex::kCorLinhaPar), QColor(192, 255, 255));
    // With blue in the high byte, 0xFF0000 must come out as pure blue; read as RGB it would be
    // red.
    EXPECT_EQ(talvex::CorBGR(0xFF0000), QColor(0, 0, 255));
    const QColor janela(10, 20, 30);
    // Rows count from 1 here: odd ones keep the window colour, even ones get the tint.
    EXPECT_EQ(talvex::CorLinhaGrelha(1, janela), janela);
    EXPECT_EQ(talvex::CorLinhaGrelha(2, janela), QColor(192, 255, 255));
}

TEST(Widgets, FocusColoursAndWholeTextSelected) {
    app();
    QLineEdit campo(QStringLiteral("1234,50"));
    talvex::FocoEntrada(&campo);
    EXPECT_EQ(campo.palette().color(QPalette::Base), QColor(128, 255, 128));
    EXPECT_EQ(campo.selectedText(), QStringLiteral("1234,50"));
    talvex::FocoSaida(&campo);
    EXPECT_EQ(campo.palette().color(QPalette::Base), QColor(255, 255, 255));

    QComboBox caixa;
    caixa.setEditable(true);
    caixa.setEditText(QStringLiteral("Lisboa"));
    // FocoEntradaCor only colours the field; FocoEntrada, called next on the same box, also
    // selects the text of its inner editor.
    talvex::FocoEntradaCor(&caixa);
    EXPECT_EQ(caixa.palette().color(QPalette::Base), QColor(128, 255, 128));
    EXPECT_FALSE(caixa.lineEdit()->hasSelectedText());
    talvex::FocoEntrada(&caixa);
    EXPECT_EQ(caixa.lineEdit()->selectedText(), QStringLiteral("Lisboa"));
}

TEST(Widgets, KeyFilterDropsRefusedCharacters) {
    app();
    QLineEdit valor;
    talvex::InstalaFiltroTeclas(&valor, talvex::FiltroTeclas::Valor);
    QTest::keyClicks(&valor, QStringLiteral("1a2,5.x"));
    // The filter judges single characters, not the number they form, so a point after the comma is
    // kept; only the two letters are dropped.
    EXPECT_EQ(valor.text(), QStringLiteral("12,5."));
    QTest::keyClick(&valor, Qt::Key_Backspace);
    EXPECT_EQ(valor.text(), QStringLiteral("12,5"));

    QLineEdit numero;
    talvex::InstalaFiltroTeclas(&numero, talvex::FiltroTeclas::Numero);
    QTest::keyClicks(&numero, QStringLiteral("12,3"));
    EXPECT_EQ(numero.text(), QStringLiteral("123"));
    // Backspace arrives as character 8, which the number filter refuses, as in the table above.
    QTest::keyClick(&numero, Qt::Key_Backspace); // refused too
    EXPECT_EQ(numero.text(), QStringLiteral("123"));
    // The caret moves from the end to before the 3, so the 9 lands there and the text becomes
    // 1293.
    QTest::keyClick(&numero, Qt::Key_Left); // types nothing: passes
    QTest::keyClicks(&numero, QStringLiteral("9"));
    EXPECT_EQ(numero.text(), QStringLiteral("1293"));
}

TEST(Widgets, FocusHooksPaintOnEnterAndLeave) {
    app();
    QWidget janela;
    auto* a = new QLineEdit(QStringLiteral("150"), &janela);
    auto* b = new QLineEdit(&janela);
    talvex::InstalaCoresFoco(a);
    janela.show();
    // A widget has keyboard focus only inside the active window, so without this setFocus would
    // not bring the focus hook into play.
    QApplication::setActiveWindow(&janela);
    a->setFocus();
    QApplication::processEvents();
    // Stops the test here if focus was not gained, since the colour checks after it would then say
    // nothing about the hook.
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(128, 255, 128));
    EXPECT_EQ(a->selectedText(), QStringLiteral("150"));
    b->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(255, 255, 255));
}

// The widget overload returns a cleaned copy and leaves the text in the box as the user typed it.
TEST(Widgets, SearchBoxTextIsCleanedNotChanged) {
    app();
    QLineEdit campo(QStringLiteral(" O'Neil "));
    EXPECT_EQ(talvex::LimpaTextoProcura(&campo), QStringLiteral("ONeil"));
    EXPECT_EQ(campo.text(), QStringLiteral(" O'Neil "));
}

TEST(Widgets, GridRowsAlternateUnderTheHeading) {
    app();
    // The grid starts without items, yet item(r, c) is dereferenced below, so PintaLinhasGrelha
    // has to create one for every cell.
    QTableWidget grelha(4, 3);
    talvex::PintaLinhasGrelha(&grelha);
    const QColor janela = grelha.palette().color(QPalette::Base);
    // r counts from 0, so even r keeps the window colour; it is the same alternation that
    // CorLinhaGrelha numbers from 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grelha.item(r, c)->background().color(),
                      r % 2 == 0 ? janela : QColor(192, 255, 255))
                << r << "," << c;
    // Painting leaves the current cell on the last one, row 3 and column 2 of a 4 by 3 grid.
    EXPECT_EQ(grelha.currentRow(), 3);
    EXPECT_EQ(grelha.currentColumn(), 2);

    // With no rows there is no cell to move to, and the current row stays at -1.
    QTableWidget vazia(0, 3);
    talvex::PintaLinhasGrelha(&vazia);
    EXPECT_EQ(vazia.currentRow(), -1);
}

} // namespace
