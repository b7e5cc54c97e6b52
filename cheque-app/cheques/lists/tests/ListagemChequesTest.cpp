// The cheque listing against a fixture database: selection by dates,
// accounts, payee pattern and pre-dating, the four orders, blank rows for
// cheques without an amount, count and totals in euros and escudos.
#include "ListagemCheques.h"
#include "Fixture.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex::lists;
using teste::Cheque;

namespace {

const QDate kDia(2026, 3, 14);

// A wide selection, not an unlimited one: 1 to 14 March 2026, accounts from "A" to "ZZZ", ordered
// by date. The "*" pattern still leaves out cheques whose payee is Null.
CriteriosListagem todos() {
    CriteriosListagem c;
    c.desde = QDate(2026, 3, 1);
    c.ate = kDia;
    c.contaDesde = QStringLiteral("A");
    c.contaAte = QStringLiteral("ZZZ");
    c.ordem = QStringLiteral("*");
    return c;
}

// The first cell of each row, in listing order. A row blanked for want of an amount gives an empty
// string, so it keeps its place in the result.
QStringList numeros(const ResultadoListagem& r) {
    QStringList l;
    for (const auto& linha : r.linhas.todas())
        l << linha[0];
    return l;
}

} // namespace

TEST(ListagemCheques, OneCheque1000ShowsCountRowAndTotalsInEurosAndEscudos) {
    teste::BaseTeste b;
    b.cheque({"BANCO1", "101", "K1", kDia, "1000", "Ruduv Lda", true});
    const auto r = ListaCheques(todos());
    ASSERT_FALSE(r.erro);
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(TextoContagem(r.numero), QStringLiteral("Número de Cheques: 1"));
    EXPECT_EQ(TextoTotais(r.total),
              QStringLiteral("Total Euros: 1.000,00 -  Total PTE: 200.482,00"));
    ASSERT_EQ(r.linhas.size(), 1u);
    // A whole row in grid order; the key comes last, after the amount.
    const LinhaGrelha esperada{"101", "Ruduv Lda", "14-03-2026", "S", "BANCO1", "1.000,00", "K1"};
    EXPECT_EQ(r.linhas[0], esperada);
}

TEST(ListagemCheques, AmountBelowOneEuroHasNoFigureBeforeTheComma) {
    teste::BaseTeste b;
    b.cheque({"BANCO1", "7", {}, kDia, "0.5", "Ed", false});
    const auto r = ListaCheques(todos());
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_EQ(r.linhas[0][5], QStringLiteral(",50"));
    EXPECT_EQ(r.linhas[0][3], QStringLiteral("N"));
    // The escudos are rounded to two places: 0,5 times 200,482 is 100,241, shown as 100,24.
    EXPECT_EQ(TextoTotais(r.total), QStringLiteral("Total Euros: ,50 -  Total PTE: 100,24"));
}

TEST(ListagemCheques, NothingSelectedGivesZeroCountAndEmptyTotals) {
    teste::BaseTeste b;
    const auto r = ListaCheques(todos());
    EXPECT_TRUE(r.linhas.empty());
    EXPECT_EQ(TextoContagem(r.numero), QStringLiteral("Número de Cheques: 0"));
    EXPECT_EQ(TextoTotais(r.total), QStringLiteral("Total Euros: ,00 -  Total PTE: ,00"));
}

TEST(ListagemCheques, ChequeWithoutAmountCountsButStaysBlankBetweenItsNeighbours) {
    teste::BaseTeste b;
    b.cheque({"B", "1", {}, QDate(2026, 3, 2), "10,00", "X", false});
    // Spaces alone and Null both count as no amount.
    b.cheque({"B", "2", {}, QDate(2026, 3, 3), "   ", "X", false});
    b.cheque({"B", "3", {}, QDate(2026, 3, 4), {}, "X", false});
    b.cheque({"B", "4", {}, QDate(2026, 3, 5), "2750.40", "X", false});
    const auto r = ListaCheques(todos());
    EXPECT_EQ(r.numero, 4);
    EXPECT_EQ(numeros(r), (QStringList{"1", "", "", "4"}));
    // The whole row is blank, number and payee included, though the cheque is part of the count.
    EXPECT_EQ(r.linhas[1], LinhaGrelha{});
    // Moeda counts ten-thousandths of a euro: 10,00 and 2750,40 make 2760,40, held as 27604000.
    EXPECT_EQ(r.total, 27604000);
}

TEST(ListagemCheques, EveryAmountFormTheProgramWritesIsReadBack) {
    teste::BaseTeste b;
    b.cheque({"B", "1", {}, QDate(2026, 3, 2), "2750.40", "X", false});
    b.cheque({"B", "2", {}, QDate(2026, 3, 3), "2750,40", "X", false});
    b.cheque({"B", "3", {}, QDate(2026, 3, 4), "1.234,56", "X", false});
    b.cheque({"B", "4", {}, QDate(2026, 3, 5), "1000000.00", "X", false});
    const auto r = ListaCheques(todos());
    EXPECT_FALSE(r.erro);
    EXPECT_EQ(r.ilegiveis, 0);
    // The sum is written in cents and then multiplied by 100 to reach the unit of Moeda: 100673536
    // cents become 10067353600. That is more than 32 bits hold, so the first term is a Moeda and
    // the arithmetic is done in that type.
    EXPECT_EQ(r.total, (talvex::Moeda{275040} * 2 + 123456 + 100000000) * 100);
    EXPECT_EQ(r.linhas[2][5], QStringLiteral("1.234,56"));
}

TEST(ListagemCheques, AnUnreadableAmountShowsInItsRowAndNeverEmptiesTheList) {
    teste::BaseTeste b;
    b.cheque({"B", "1", {}, QDate(2026, 3, 2), "5", "X", false});
    b.cheque({"B", "2", {}, QDate(2026, 3, 3), "1.234.56", "X", false});
    b.cheque({"B", "3", {}, QDate(2026, 3, 4), "6", "X", false});
    const auto r = ListaCheques(todos());
    EXPECT_FALSE(r.erro);
    EXPECT_EQ(numeros(r), (QStringList{"1", "2", "3"}));
    // Unlike a missing amount, an unreadable one keeps its row filled, so the cheque can be found.
    EXPECT_EQ(r.linhas[1][5], QStringLiteral("ilegível: 1.234.56"));
    EXPECT_EQ(r.ilegiveis, 1);
    // Only 5 and 6 are summed: 11 euros, held as 110000.
    EXPECT_EQ(r.total, 110000);
}

// One case of the suite: a name for the test report, a change made to the common criteria, and the
// cheque numbers expected, in order. `ajusta` is a plain function pointer, so the lambdas given
// for it cannot capture anything.
struct CasoSeleccao {
    const char* nome;
    void (*ajusta)(CriteriosListagem&);
    QStringList esperados;
};

class Seleccao : public ::testing::TestWithParam<CasoSeleccao> {};

// The four cheques differ in what the criteria test. Cheque 2 has a Null payee and a lower-case
// account, 9 is dated in February and so falls outside the usual range, 1 is dated on the working
// date, and 10 sorts before 2 as text. They are stored in the order 1, 2, 10, 9.
TEST_P(Seleccao, SelectsTheExpectedCheques) {
    teste::BaseTeste b;
    b.cheque({"BANCO1", "1", "c", QDate(2026, 3, 14), "1", "José Ruduv", false});
    b.cheque({"banco2", "2", "a", QDate(2026, 3, 15), "1", {}, false});
    b.cheque({"BANCO3", "10", "b", QDate(2026, 3, 1), "1", "Edmundo", false});
    b.cheque({"BANCO1", "9", "d", QDate(2026, 2, 28), "1", "D'Ávila", false});
    CriteriosListagem c = todos();
    // Runs to the end of March, so that cheque 2, dated the 15th, can be selected.
    c.ate = QDate(2026, 3, 31);
    GetParam().ajusta(c);
    EXPECT_EQ(numeros(ListaCheques(c)), GetParam().esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Criterios, Seleccao,
    ::testing::Values(
        CasoSeleccao{"StarLeavesOutNullPayees", [](CriteriosListagem&) {}, {"10", "1"}},
        CasoSeleccao{"EmptyPatternTakesNullPayees",
                     [](CriteriosListagem& c) { c.ordem.clear(); },
                     {"10", "1", "2"}},
        CasoSeleccao{"PatternIgnoresCaseAndAccents",
                     [](CriteriosListagem& c) { c.ordem = QStringLiteral("*RUDUV*"); },
                     {"1"}},
        CasoSeleccao{"QuestionMarks",
                     [](CriteriosListagem& c) { c.ordem = QStringLiteral("Ed?????"); },
                     {"10"}},
        CasoSeleccao{"QuoteInPattern",
                     [](CriteriosListagem& c) {
                         // The quote is ordinary text in a bound pattern and finds "D'Ávila".
                         c.ordem = QStringLiteral("*'*");
                         // Cheque 9 is dated 28 February, so the range has to start earlier to
                         // reach it.
                         c.desde = QDate(2026, 2, 1);
                     },
                     {"9"}},
        CasoSeleccao{"AccountRangeIgnoresCase",
                     [](CriteriosListagem& c) {
                         c.ordem.clear();
                         // Both ends of the range are included, and "banco2" and "BANCO3" are
                         // compared without regard to case; the two cheques of BANCO1 fall below
                         // it.
                         c.contaDesde = QStringLiteral("banco2");
                         c.contaAte = QStringLiteral("BANCO3");
                     },
                     {"10", "2"}},
        CasoSeleccao{"InvertedAccountRange",
                     [](CriteriosListagem& c) {
                         // A range whose start lies after its end selects nothing; the ends are
                         // not swapped.
                         c.contaDesde = QStringLiteral("Z");
                         c.contaAte = QStringLiteral("A");
                     },
                     {}},
        CasoSeleccao{"InvertedDates", [](CriteriosListagem& c) { std::swap(c.desde, c.ate); }, {}},
        CasoSeleccao{"PreDatedTakesOnlyLaterThanTheWorkingDate",
                     [](CriteriosListagem& c) {
                         c.ordem.clear();
                         // The date itself is excluded: cheque 1 of 14 March stays out and cheque
                         // 2 of the 15th is taken.
                         c.desde = QDate(2026, 3, 14);
                         c.ate = QDate(2000, 1, 1); // ignored
                         c.preDatados = true;
                     },
                     {"2"}},
        CasoSeleccao{"ByNumberAsText",
                     [](CriteriosListagem& c) {
                         c.ordem.clear();
                         c.desde = QDate(2026, 2, 1);
                         // Numbers compare as text, character by character, so "10" comes between
                         // "1" and "2".
                         c.ordenacao = Ordenacao::Numero;
                     },
                     {"1", "10", "2", "9"}},
        CasoSeleccao{"ByKey",
                     [](CriteriosListagem& c) {
                         c.ordem.clear();
                         c.desde = QDate(2026, 2, 1);
                         // The keys a, b, c, d belong to cheques 2, 10, 1 and 9.
                         c.ordenacao = Ordenacao::Chave;
                     },
                     {"2", "10", "1", "9"}},
        CasoSeleccao{"ByEntry",
                     [](CriteriosListagem& c) {
                         c.ordem.clear();
                         c.desde = QDate(2026, 2, 1);
                         // Gives back the order in which the cheques were stored, whatever their
                         // dates or numbers.
                         c.ordenacao = Ordenacao::Entrada;
                     },
                     {"1", "2", "10", "9"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ListagemCheques, ListingLeavesTheSharedChequeViewOnItsSelectionAfterTheLastRow) {
    teste::BaseTeste b;
    b.cheque({"B", "1", {}, kDia, "1", "X", false});
    // Dated outside the range, so a record count of 1 shows that the view holds the selection and
    // not the whole table.
    b.cheque({"B", "2", {}, QDate(2025, 1, 1), "1", "X", false});
    ListaCheques(todos());
    EXPECT_TRUE(talvex::RsTabela1.eof());
    EXPECT_EQ(talvex::RsTabela1.recordCount(), 1);
}

TEST(ListagemCheques, AccountCodesAreSortedIgnoringCase) {
    teste::BaseTeste b;
    b.conta("caixa");
    b.conta("BANCO2");
    b.conta("Banco1");
    // Plain character order would put "BANCO2" before "Banco1", because capitals sort ahead of
    // small letters.
    EXPECT_EQ(CodigosContas(), (QStringList{"Banco1", "BANCO2", "caixa"}));
    // Reading the codes leaves this shared view after its last row, so code that uses it next has
    // to move it first.
    EXPECT_TRUE(talvex::RsClientes.eof());
}
