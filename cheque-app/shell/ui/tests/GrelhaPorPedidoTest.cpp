// A grid written as its rows come into view: a long grid has items only
// near the view, scrolling writes the rows reached, completa() the rest,
// each row once; a short grid is written whole at once.
#include "GrelhaPorPedido.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace talvex::shellui;

namespace {

struct Grelha {
    QTableWidget tabela{0, 2};
    GrelhaPorPedido grelha{&tabela};
    std::vector<int> escritas; // times each row was written

    explicit Grelha(int linhas) {
        tabela.resize(300, 200);
        tabela.show();
        QApplication::processEvents();
        tabela.setRowCount(linhas);
        escritas.assign(std::size_t(linhas), 0);
        grelha.reinicia(linhas, [this](int r) {
            ++escritas[std::size_t(r)];
            tabela.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        });
    }
    int comItens() const {
        int n = 0;
        for (int r = 0; r < tabela.rowCount(); ++r)
            n += tabela.item(r, 0) != nullptr;
        return n;
    }
};

TEST(GrelhaPorPedido, ALongGridIsWrittenNearTheViewAsItScrolls) {
    Grelha g(20000);
    EXPECT_NE(g.tabela.item(0, 0), nullptr);
    EXPECT_LT(g.comItens(), 400) << "rows far from the view were written";
    EXPECT_EQ(g.tabela.item(19999, 0), nullptr);

    QApplication::processEvents(); // the scroll bar takes the new row count
    g.tabela.verticalScrollBar()->setValue(g.tabela.verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_NE(g.tabela.item(19999, 0), nullptr);
    EXPECT_EQ(g.tabela.item(19999, 0)->text(), "19999");
    EXPECT_EQ(g.tabela.item(10000, 0), nullptr);

    g.grelha.garante(10000);
    EXPECT_NE(g.tabela.item(10000, 0), nullptr);
    g.grelha.completa();
    EXPECT_EQ(g.comItens(), 20000);
    for (int vezes : g.escritas)
        ASSERT_EQ(vezes, 1) << "a row was written twice";
}

TEST(GrelhaPorPedido, AShortGridIsWrittenWholeAtOnce) {
    Grelha g(300);
    EXPECT_EQ(g.comItens(), 300);
}

TEST(GrelhaPorPedido, NewContentsWriteTheRowsAgain) {
    Grelha g(50);
    g.tabela.setRowCount(3);
    g.grelha.reinicia(3, [&](int r) { g.tabela.setItem(r, 0, new QTableWidgetItem("novo")); });
    EXPECT_EQ(g.tabela.item(2, 0)->text(), "novo");
}

} // namespace
