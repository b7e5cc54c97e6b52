// The movements window over a busy month (thousands of movements): the
// lines come from the database as they are looked at, with the running
// balance and the totals of the whole month; a save after one changed line
// writes that one row and nothing else.
#include "Ambiente.h"

#include "ContasBancos.h"
#include "database/BaseDados.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// The movements spread over 1 to 14 December, about 214 a day, so the order within a day rests on
// the ID. The 400 earlier ones fall in November and reach the window only through the opening
// balance.
constexpr int kMovimentos = 3000;
constexpr int kAntes = 400;

// Each test gets a fresh database filled by SetUp. The escritas table then works as a log of row
// writes, so a test can prove not only what a save stored but also which rows it left alone.
class MesGrande : public ::testing::Test {
  protected:
    void SetUp() override {
        a.conta(QStringLiteral("BPI"), QStringLiteral("Banco BPI"));
        a.conta(QStringLiteral("CGD"), QStringLiteral("Caixa"));
        // One transaction around all the inserts: otherwise each of the 3400 rows would be a
        // commit of its own and the setup would be very slow.
        BaseDados.execute(QStringLiteral("BEGIN"));
        // Each of these rows has a debit of 1,25 and a credit of 3, a gain of 1,75. Over 400 rows
        // that opens December with a credit of 700,00, split evenly between the two accounts.
        for (int i = 0; i < kAntes; ++i)
            a.movimento(i % 2 ? QStringLiteral("BPI") : QStringLiteral("CGD"),
                        QDate(2026, 11, 1 + i % 30), teste::euros("1,25"), teste::euros("3"),
                        QStringLiteral("Antes %1").arg(i));
        // Debits run from 0 to 96 and start again. One row in five has a credit of 250,5 and the
        // others have none, so the queries below must cope with null. One row in three is ticked.
        for (int i = 0; i < kMovimentos; ++i)
            a.movimento(i % 2 ? QStringLiteral("BPI") : QStringLiteral("CGD"),
                        QDate(2026, 12, 1 + i % 14),
                        teste::euros(QString::number(i % 97).toLatin1().constData()),
                        i % 5 ? QVariant() : teste::euros("250,5"),
                        QStringLiteral("Movimento %1").arg(i), i % 3 == 0);
        // Committed before the triggers are created, so the seed rows leave nothing in escritas
        // and each test counts its writes from zero.
        BaseDados.execute(QStringLiteral("COMMIT"));
        // Every row a save touches is noted, whatever writes it.
        for (const char* q :
             {"create table escritas (ID integer, o text)",
              "create trigger escreve_u after update on contas begin insert into escritas "
              "values (old.ID, 'u'); end",
              "create trigger escreve_i after insert on contas begin insert into escritas "
              "values (new.ID, 'i'); end",
              "create trigger escreve_d after delete on contas begin insert into escritas "
              "values (old.ID, 'd'); end"})
            BaseDados.execute(QString::fromLatin1(q));
        a.refresca();
    }
    QVariant sql(const QString& q, const QVariantList& v = {}) { return a.valor(q, v); }

    teste::Ambiente a;
};

// Amounts are stored as whole ten-thousandths, so 1,25 is 12500 and a SQL sum is exact. A null, as
// from a sum over no rows, becomes zero.
Currency moeda(const QVariant& v) {
    return Currency::fromTenThousandths(v.toLongLong());
}

} // namespace

TEST_F(MesGrande, LinesAreReadAsTheyAreLookedAtWithTheBalanceOfTheWholeMonth) {
    ContasBancos w;
    const Extracto& e = w.extracto();
    // Row 1 is the opening line and the movements start at row 2, so the next free row is 3002.
    // The total shown counts the opening line too and is 3001.
    ASSERT_EQ(e.proximaLinha, 2 + kMovimentos);
    EXPECT_EQ(w.controlos().Total_mov->text().trimmed(), QString::number(kMovimentos + 1));
    // Most of the month has not been read: only what the grid showed.
    int porLer = 0;
    // linhaSemLer looks at a row without fetching it. Using linha here would read the very lines
    // the loop is counting as unread.
    for (int r = 2; r < e.proximaLinha; ++r)
        porLer += e.linhaSemLer(r).porLer ? 1 : 0;
    EXPECT_GT(porLer, kMovimentos / 2);

    const Currency abertura = moeda(
        sql(QStringLiteral("select sum(coalesce(Crédito,0)) - sum(coalesce(débito,0)) from contas "
                           "where Date < '2026-12-01'")));
    const Currency debitos = moeda(sql(QStringLiteral(
        "select sum(débito) from contas where Date between '2026-12-01' and '2026-12-14'")));
    const Currency creditos = moeda(sql(QStringLiteral(
        "select sum(Crédito) from contas where Date between '2026-12-01' and '2026-12-14'")));
    EXPECT_EQ(e.linha(1).celulas[1], QStringLiteral("Saldo Anterior Credor"));
    EXPECT_EQ(e.linha(1).celulas[4], FormataSaldo(abertura));
    EXPECT_EQ(w.controlos().TotaisD->text(), FormataSaldo(debitos));
    // The opening credit is part of the credit total, since the totals start at row 1. The balance
    // must then be this figure less the debits, with the opening counted once.
    EXPECT_EQ(w.controlos().TotaisC->text(), FormataSaldo(creditos + abertura));
    EXPECT_EQ(w.controlos().Saldo->text(), FormataSaldo(abertura + creditos - debitos));
    EXPECT_EQ(e.linha(e.proximaLinha - 1).celulas[5], w.controlos().Saldo->text());

    // A line in the middle, read now, is the movement of its place in date
    // and ID order, with the balance up to it.
    const int r = 2 + kMovimentos / 2;
    // Row 2 holds offset 0, so row 1502 holds offset 1500. The query must sort by date and then
    // ID, as the statement does, or it would name another movement.
    const qlonglong id = sql(QStringLiteral("select ID from contas where Date >= '2026-12-01' "
                                            "order by Date, ID limit 1 offset ?"),
                             {kMovimentos / 2})
                             .toLongLong();
    const LinhaExtracto& l = e.linha(r);
    EXPECT_EQ(l.id(), QString::number(id));
    EXPECT_EQ(l.celulas[1],
              sql(QStringLiteral("select descrição from contas where ID = ?"), {id}).toString());
    // Sums what comes up to and including this movement: earlier days whole, and on its own day
    // the rows whose ID is not greater. Adding the opening balance gives the running balance the
    // line must show.
    const Currency ate =
        moeda(sql(QStringLiteral(
                      "select sum(coalesce(Crédito,0)) - sum(coalesce(débito,0)) from contas "
                      "where Date >= '2026-12-01' and (Date < (select Date from contas where "
                      "ID = ?1) or (Date = (select Date from contas where ID = ?1) and ID <= ?1))"),
                  {id}));
    EXPECT_EQ(l.celulas[5], FormataSaldo(abertura + ate));
    EXPECT_EQ(l.visto, sql(QStringLiteral("select pica from contas where ID = ?"), {id}).toBool());
}

TEST_F(MesGrande, ASaveAfterOneChangedLineWritesThatRowOnly) {
    ContasBancos w;
    auto& ui = w.controlos();
    const int r = 2 + 1234;
    const QString id = w.extracto().linha(r).id();
    // A fingerprint of all the other rows, compared again after the save. The coalesce calls
    // matter: joining a null gives null in SQL, and group_concat skips nulls, so rows without a
    // credit would drop out of the comparison.
    const QString antes =
        sql(QStringLiteral("select group_concat(ID || descrição || coalesce(débito, '') || "
                           "coalesce(Crédito, '') || pica, '|') from contas where ID <> ?"),
            {id})
            .toString();
    // The click loads the line into the entry fields, clicaLinha puts the corrected text back in
    // the same grid row, and gravar writes it to the database.
    w.clicaGrelha(r, 1);
    ui.Designacao_mov->setText(QStringLiteral("Mudado"));
    w.clicaLinha();
    w.gravar();
    EXPECT_TRUE(a.mensagens.mostradas.empty()) << a.mensagens.mostradas.back().texto.toStdString();

    EXPECT_EQ(sql(QStringLiteral("select count(*) from escritas")).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("select ID || o from escritas")).toString(), id + u'u');
    EXPECT_EQ(sql(QStringLiteral("select descrição from contas where ID = ?"), {id}).toString(),
              QStringLiteral("Mudado"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from contas")).toInt(), kAntes + kMovimentos);
    EXPECT_EQ(sql(QStringLiteral("select group_concat(ID || descrição || coalesce(débito, '') || "
                                 "coalesce(Crédito, '') || pica, '|') from contas where ID <> ?"),
                  {id})
                  .toString(),
              antes);
    // The statement shown again holds the change in its place.
    EXPECT_EQ(w.extracto().linha(r).celulas[1], QStringLiteral("Mudado"));
}

TEST_F(MesGrande, ATickOnALineFarDownIsSavedAndNothingElse) {
    ContasBancos w;
    // Row 2962, far below what the grid has shown, so the tick has to work on a line read just for
    // this.
    const int r = w.extracto().proximaLinha - 40;
    const QString id = w.extracto().linha(r).id();
    const bool tinha = w.extracto().linha(r).visto;
    w.clicaGrelha(r, 6);
    w.gravar();
    EXPECT_EQ(sql(QStringLiteral("select count(*) from escritas")).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("select pica from contas where ID = ?"), {id}).toBool(), !tinha);
}

TEST_F(MesGrande, AMovementDeletedElsewhereBeforeItsLineIsReadShowsSoAndTheStatementGoesOn) {
    ContasBancos w;
    const Extracto& e = w.extracto();
    const int r = 2 + kMovimentos / 3;
    // The case needs a line that is known but not yet read. Its ID is already there, which is how
    // the test can delete the movement behind the window's back.
    ASSERT_TRUE(e.linhaSemLer(r).porLer);
    const QString id = e.linhaSemLer(r).id();
    const QString saldo = w.controlos().Saldo->text();
    BaseDados.execute(QStringLiteral("delete from contas where ID = ?"), {id.toLongLong()});
    // The delete above fired the trigger too; its row is removed so that the count below covers
    // the window's save alone.
    BaseDados.execute(QStringLiteral("delete from escritas"));
    const LinhaExtracto& l = e.linha(r);
    EXPECT_TRUE(l.eliminado);
    EXPECT_EQ(l.celulas[1], QStringLiteral("Movimento eliminado noutro programa"));
    EXPECT_FALSE(l.celulas[5].isEmpty());
    // The line of a deleted movement must not pass for a blank one, because a blank line ends the
    // statement and would cut off what follows it.
    EXPECT_FALSE(l.terminaExtracto());
    // A change elsewhere is saved; the deleted one is not written back.
    w.clicaGrelha(2, 6);
    w.gravar();
    EXPECT_EQ(sql(QStringLiteral("select count(*) from escritas")).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from contas where ID = ?"), {id}).toInt(), 0);
    EXPECT_NE(w.controlos().Saldo->text(), saldo); // the view rebuilt without it
}
