// Cheque record maintenance on a fixture database: Novo's proposed number,
// Gravar's row, last number and balance message, the refusals, Eliminar
// with its question and rights, Mostra, and where RsTabela1 is left.
#include "ManutencaoCheque.h"
#include "AmbienteDados.h"
#include "SaldoUp.h"
#include "Talvex64.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "db/Database.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Quantia.h"
#include "talvex/testsupport/DiscoMorto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace talvex;
using namespace talvex::entry;
using teste::euros;

namespace {

// SetUp puts this text on the clipboard. A test that still finds it there afterwards has shown
// that the form wrote no phrase of its own.
const QString kIntocado = QStringLiteral("texto copiado noutro programa");
// The same text is expected from three operations: a save for an account with no row, a delete
// that finds no cheque, and a display of the empty table.
const QString kNaoExiste = QStringLiteral("Não existe nenhum registo no ficheiro");

// Each test gets its own database, balance panel and open form. The members are declared in the
// order they depend on each other: the database environment a is built before the panel, and the
// form f is made last, in SetUp, once the rows and settings it reads are there.
class Manutencao : public ::testing::Test {
  protected:
    void SetUp() override {
        a.conta(QStringLiteral("BCP"), QStringLiteral("124"));
        // 80.5 goes out and 30 comes in, so the account stands at -50.5. The balance message of
        // the save tests is checked against this figure.
        a.movimento(QStringLiteral("BCP"), euros("80.5"), euros("30"));
        a.refresca();
        // Days of post-dating for the date options. The options count from 1, so option 3 is the
        // third entry, 30 days.
        ConfiguracaoPrograma().DatadoTX = {0, 15, 30, 45, 60};
        // The setting is padded to 20 characters, here 15 blanks after the name. Novo shows the
        // place without them, while a displayed cheque shows it with them, and the tests check
        // both.
        ConfiguracaoPrograma().LocalEmissao = QStringLiteral("Porto").leftJustified(20);
        QGuiApplication::clipboard()->setText(kIntocado);
        f = std::make_unique<Talvex64>();
        f->show();
        f->activateWindow();
        // The focus checks need this: QApplication::focusWidget() gives the form's field only
        // while the form's window is the active one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // The form goes first, while the database environment and the panel it works with still exist.
    void TearDown() override { f.reset(); }

    // The user's road to a new cheque: account, Novo, amount.
    void preencheNovo(const QString& conta, const QString& quantia) {
        // The order matters. Novo keeps the account and takes the number from it, so the account
        // comes first; Novo also empties the amount, so the amount comes last. The button does
        // what its caption says, which is why one click here means Novo and the caller's next
        // click means Gravar.
        f->banco()->setEditText(conta);
        f->clicaManutencao();
        f->quantia()->setText(quantia);
    }
    int cheques() const { return a.valor(QStringLiteral("select count(*) from Tabela1")).toInt(); }
    QString ultimoch(const QString& conta) const {
        return a.valor(QStringLiteral("select ultimoch from clientes where Sigla = ?"), {conta})
            .toString();
    }

    teste::AmbienteDados a;
    balances::SaldoUp painel;
    std::unique_ptr<Talvex64> f;
};

// One number is followed through three places: the form and the account's last number keep the
// leading blank, " 125", while the cheque row holds "125" without it. Code that compares a number
// on the form with a stored cheque has to allow for that blank.
TEST_F(Manutencao, GravarStoresTheChequeAndTheAccountsLastNumberThenTellsTheBalance) {
    ConfiguracaoPrograma().SaldoFinal = 1;
    ConfiguracaoPrograma().Sintetizador = 1;
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("21.5"));
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    // The account's last number is 124, so the proposal is 124 + 1, written with a leading blank.
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 125"));
    EXPECT_EQ(f->emissao()->text(), QStringLiteral("Porto"));
    f->clicaManutencao();

    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    ASSERT_EQ(cheques(), 1);
    db::Recordset row = BaseDados.snapshot(QStringLiteral("Select * from Tabela1"));
    EXPECT_EQ(row.text(QStringLiteral("Banco")), QStringLiteral("BCP"));
    EXPECT_EQ(row.text(QStringLiteral("ncheque")), QStringLiteral("125"));
    // The amount is stored with a point and two decimals whatever was typed, so "21.5" becomes
    // "21.50".
    EXPECT_EQ(row.text(QStringLiteral("quantia")), QStringLiteral("21.50"));
    EXPECT_EQ(row.text(QStringLiteral("extenso")),
              QStringLiteral("Vinte e um euros e cinquenta centimos"));
    // No payee was entered. The button's Gravar fills in this default; calling ManutencaoCheque
    // with OpGravar directly does not.
    EXPECT_EQ(row.text(QStringLiteral("Ordem")), QStringLiteral("Ao portador"));
    EXPECT_EQ(row.text(QStringLiteral("emissão")), QStringLiteral("Porto"));
    EXPECT_EQ(row.date(QStringLiteral("Date")), teste::kDataTrabalho);
    EXPECT_FALSE(row.yesNo(QStringLiteral("impresso")));
    EXPECT_EQ(ultimoch(QStringLiteral("BCP")), QStringLiteral(" 125"));

    // The balance is 30 - 80.5 = -50.5. The cheque of 21.5 just saved is not taken off it, which
    // would give -72. The message also drops the final zero that the panel shows.
    const QString saldo = QStringLiteral("O saldo da conta BCP é de -50,5");
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, saldo);
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Informação de Saldo"));
    EXPECT_EQ(a.mensagens.mostradas[0].icone, Icone::Informacao);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), saldo);
    // the database was reopened and RsTabela1 stands on the saved cheque
    EXPECT_FALSE(RsTabela1.noMatch());
    EXPECT_EQ(RsTabela1.text(QStringLiteral("ncheque")), QStringLiteral("125"));
    // the form keeps what it showed
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 125"));
}

TEST_F(Manutencao, TheBalanceBoxWithoutTheVoiceLeavesTheClipboardAndWithoutSaldoFinalThereIsNone) {
    ConfiguracaoPrograma().SaldoFinal = 1;
    ConfiguracaoPrograma().DescreveCheque = 1;
    // DescreveCheque is on and Sintetizador is not, so the box appears but its text must not reach
    // the clipboard.
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    f->clicaManutencao();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kIntocado);

    // Now the reverse: the voice is on but the balance message is off. The count stays at the one
    // box of the first save, and with no message there is no phrase to copy either, although this
    // second cheque is stored.
    ConfiguracaoPrograma().SaldoFinal = 0;
    ConfiguracaoPrograma().Sintetizador = 1;
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("11"));
    f->clicaManutencao();
    EXPECT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kIntocado);
    EXPECT_EQ(cheques(), 2);
}

TEST_F(Manutencao, GravarForAnAccountMissingFromClientesStoresNothing) {
    ConfiguracaoPrograma().SaldoFinal = 1;
    preencheNovo(QStringLiteral("XYZ"), QStringLiteral("10"));
    // With no account row to count from, Novo writes a plain "1", without the leading blank of a
    // counted number.
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral("1"));
    f->clicaManutencao();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, kNaoExiste);
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Vantor 64"));
    EXPECT_EQ(cheques(), 0);
    // The refused save must not create the missing account as a side effect, so BCP is still the
    // one row.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 1);
    // The failure path has to leave the database open, since the form stays in use after the
    // message.
    EXPECT_TRUE(BaseDados.isOpen());
}

// The save is called directly, past the button, so the refusal checked is the one inside
// ManutencaoCheque. The first call lacks an amount; the second has one but an account of two
// blanks, which counts as no account. The caption stays Gravar, so the new cheque can still be
// completed.
TEST_F(Manutencao, GravarWithoutAmountOrAccountIsRefused) {
    preencheNovo(QStringLiteral("BCP"), QString());
    ManutencaoCheque(*f, OpGravar);
    f->quantia()->setText(QStringLiteral("5"));
    f->banco()->setEditText(QStringLiteral("  "));
    ManutencaoCheque(*f, OpGravar);
    ASSERT_EQ(a.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(a.mensagens.mostradas[1].texto,
              QStringLiteral("O cheque não pode ser gravado sem Quantia e/ou Conta"));
    EXPECT_EQ(a.mensagens.mostradas[1].titulo, QStringLiteral("Erro do Operador"));
    EXPECT_EQ(a.mensagens.mostradas[1].icone, Icone::Critico);
    // The focus goes to the amount even here, where the account is the field that is missing.
    EXPECT_EQ(QApplication::focusWidget(), f->quantia());
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    EXPECT_EQ(cheques(), 0);
}

TEST_F(Manutencao, TheButtonWithAnAmountThatIsNotANumberSaysSoAndKeepsTheNewCheque) {
    // Text set by code does not pass through the key filter, so letters can reach the amount and
    // the save itself has to refuse them.
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("doze"));
    f->clicaManutencao();
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    EXPECT_EQ(f->quantia()->text(), QStringLiteral("doze"));
    EXPECT_EQ(cheques(), 0);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              MensagemQuantia(ErroQuantia::Ilegivel, QStringLiteral("doze")));
}

TEST_F(Manutencao, CorrectingTheChequeShownKeepsOneRowAndNeverMovesTheLastNumberBack) {
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    // 5 is below the account's last number, 124. The cheque is stored under 5, but the last number
    // must stay where it is.
    f->ncheque()->setText(QStringLiteral("5"));
    f->clicaManutencao();
    f->quantia()->setText(QStringLiteral("20"));
    ManutencaoCheque(*f, OpGravar); // the list's Gravar: no payee default
    ASSERT_EQ(cheques(), 1);
    EXPECT_EQ(a.valor(QStringLiteral("select quantia from Tabela1")).toString(),
              QStringLiteral("20.00"));
    EXPECT_TRUE(a.mensagens.mostradas.empty()); // its own row: no question
    // Still "124" after two saves of cheque 5, so the next Novo gives 125 and not 6.
    EXPECT_EQ(ultimoch(QStringLiteral("BCP")), QStringLiteral("124"));
    f->clicaManutencao();
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 125"));
}

// The user's run that lost a cheque: cheques 1 and 2 stored (2 printed and
// posted), cheque 1 shown, corrected and saved, then Novo and Gravar.
TEST_F(Manutencao, AfterCorrectingAnOldChequeNovoProposesAfterTheHighestAndNothingIsReplaced) {
    // The last number is stored with its leading blank, as a save from the form leaves it.
    a.conta(QStringLiteral("CGD"), QStringLiteral(" 2"));
    a.cheque(QStringLiteral("CGD"), QStringLiteral("1"), QStringLiteral("1234.56"),
             teste::kDataTrabalho, false, QStringLiteral("Ana"));
    a.cheque(QStringLiteral("CGD"), QStringLiteral("2"), QStringLiteral("0.07"),
             teste::kDataTrabalho, true, QStringLiteral("Rui"));
    // The key "CGD2" is the account code followed by the cheque number. That is how a movement is
    // tied to its cheque and the cheque counts as posted.
    a.movimento(QStringLiteral("CGD"), euros("0.07"), {}, teste::kDataTrabalho,
                QStringLiteral("CGD2"));
    a.refresca();
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1 order by ID"));
    // The form shows the row on which RsTabela1 stands, so the position is set to cheque 1 before
    // the display.
    RsTabela1.moveFirst();
    f->mostraUltimoCheque();
    ASSERT_EQ(f->ncheque()->text(), QStringLiteral("1"));
    f->quantia()->setText(QStringLiteral("1.234,50"));
    f->escolheManutencao(OpGravar);
    EXPECT_EQ(a.valor(QStringLiteral("select quantia from Tabela1 where ncheque = '1'")).toString(),
              QStringLiteral("1234.50"));
    // This is what protects cheque 2. Had saving cheque 1 again set the last number to 1, Novo
    // would now propose 2 and the save would land on a cheque already stored.
    EXPECT_EQ(ultimoch(QStringLiteral("CGD")), QStringLiteral(" 2"));

    f->clicaManutencao(); // Novo
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 3"));
    // typed back to the printed and posted cheque 2: refused, cheque 2 intact
    f->quantia()->setText(QStringLiteral("1 000 000,00"));
    f->ncheque()->setText(QStringLiteral("2"));
    f->clicaManutencao();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("não pode ser substituído")));
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    EXPECT_EQ(a.valor(QStringLiteral("select quantia from Tabela1 where ncheque = '2'")).toString(),
              QStringLiteral("0.07"));
    EXPECT_EQ(cheques(), 2);
}

TEST_F(Manutencao, ANewChequeOnAnExistingNumberAsksFirstAndAPostedOneIsNeverReplaced) {
    a.cheque(QStringLiteral("BCP"), QStringLiteral("7"), QStringLiteral("5.00"),
             teste::kDataTrabalho, false, QStringLiteral("Eva"));
    a.cheque(QStringLiteral("BCP"), QStringLiteral("8"), QStringLiteral("6.00"),
             teste::kDataTrabalho, false, QStringLiteral("Rui"));
    // The key "BCP8" marks cheque 8 as posted although its row says it is not printed. Cheque 7 is
    // neither, so 7 may be replaced after a question and 8 may not.
    a.movimento(QStringLiteral("BCP"), euros("6"), {}, teste::kDataTrabalho,
                QStringLiteral("BCP8"));
    a.refresca();
    auto quantia = [this](const char* n) {
        return a.valor(QStringLiteral("select quantia from Tabela1 where ncheque = ?"),
                       {QString::fromUtf8(n)})
            .toString();
    };
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("9,99"));
    // After Novo the form holds a new cheque, so number 7 belongs to another row and the save has
    // to ask. Saving a cheque already shown under its own number asks nothing.
    f->ncheque()->setText(QStringLiteral("7"));
    // The answer is queued before the click, because the question is put and answered inside that
    // call.
    a.mensagens.respondeCom(Resposta::Nao);
    f->clicaManutencao();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].botoes, Botoes::SimNao);
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("à ordem de Eva")));
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("no valor de 5,00")));
    EXPECT_EQ(quantia("7"), QStringLiteral("5.00"));
    // After Não the form still holds the unsaved cheque, which is why the next click is again a
    // Gravar and not a Novo.
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));

    a.mensagens.respondeCom(Resposta::Sim);
    f->clicaManutencao();
    EXPECT_EQ(quantia("7"), QStringLiteral("9.99"));
    // Still two rows: answering Sim replaces cheque 7 and does not add a second one with the same
    // number.
    EXPECT_EQ(cheques(), 2);

    // posted but not marked printed: refused without a question
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("1"));
    f->ncheque()->setText(QStringLiteral("8"));
    f->clicaManutencao();
    EXPECT_EQ(a.mensagens.mostradas.back().botoes, Botoes::Ok);
    EXPECT_TRUE(a.mensagens.mostradas.back().texto.contains(QStringLiteral("não pode ser substituído")));
    EXPECT_EQ(quantia("8"), QStringLiteral("6.00"));
}

// Numbers are compared as numbers and within the account. As text "9" would rank above "41" and
// give 10, and counting BCP's cheque would give 901; the highest of BPI is 41, so 42 is proposed.
TEST_F(Manutencao, NovoWithoutALastNumberProposesAfterTheAccountsHighestCheque) {
    a.conta(QStringLiteral("BPI"));
    a.cheque(QStringLiteral("BPI"), QStringLiteral("41"), QStringLiteral("1"),
             teste::kDataTrabalho, true);
    a.cheque(QStringLiteral("BPI"), QStringLiteral("9"), QStringLiteral("1"),
             teste::kDataTrabalho, true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("900"), QStringLiteral("1"),
             teste::kDataTrabalho, true);
    a.refresca();
    f->banco()->setEditText(QStringLiteral("BPI"));
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 42")); // the account handler
    ManutencaoCheque(*f, OpNovo);
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 42"));
}

// Another program on the same file changes or deletes the cheque shown.
TEST_F(Manutencao, AChequeChangedOrDeletedByAnotherProgramIsReportedAndNeverOverwritten) {
    a.cheque(QStringLiteral("BCP"), QStringLiteral("3"), QStringLiteral("10.00"),
             teste::kDataTrabalho, false, QStringLiteral("Ana"));
    a.refresca();
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1"));
    f->mostraUltimoCheque();
    // A second connection to the same file, so its changes reach the table without passing through
    // BaseDados or the form.
    db::Database outro = db::Database::open(a.caminho(QStringLiteral("talvex64.mdb")));
    outro.execute(QStringLiteral("update Tabela1 set quantia = '11.00' where ncheque = '3'"));
    // The form was filled when the row held 10.00 and the row now holds 11.00. The save has to
    // notice this and leave 11.00 in place instead of writing 12.00 over it.
    f->quantia()->setText(QStringLiteral("12,00"));
    f->escolheManutencao(OpGravar);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("alterado por outro programa")));
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QStringLiteral("3197")));
    EXPECT_EQ(a.valor(QStringLiteral("select quantia from Tabela1")).toString(),
              QStringLiteral("11.00"));

    // shown again, then deleted elsewhere: the save adds nothing back
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1"));
    // The form is filled again so that it matches the row as it now stands. Otherwise the next
    // save would still be judged against the old 10.00.
    f->mostraUltimoCheque();
    outro.execute(QStringLiteral("delete from Tabela1"));
    f->quantia()->setText(QStringLiteral("12,00"));
    f->escolheManutencao(OpGravar);
    ASSERT_EQ(a.mensagens.mostradas.size(), 2u);
    EXPECT_TRUE(a.mensagens.mostradas[1].texto.contains(QStringLiteral("eliminado por outro programa")));
    EXPECT_EQ(cheques(), 0);
    outro.close();
}

// One case of the number proposal: the last number stored for the account, and the exact text Novo
// must show, leading blank included.
struct CasoNovo {
    const char* ultimoch; // null: Null
    const char* proposto;
};

class NovoNumero : public Manutencao, public ::testing::WithParamInterface<CasoNovo> {};

// Choosing the account already makes a proposal of its own. The explicit Novo afterwards
// overwrites it, so the text checked is the one Novo computes.
TEST_P(NovoNumero, ProposesTheLastNumberPlusOne) {
    const CasoNovo c = GetParam();
    a.conta(QStringLiteral("BPI"),
            c.ultimoch ? QVariant(QString::fromUtf8(c.ultimoch)) : QVariant());
    a.refresca();
    f->banco()->setEditText(QStringLiteral("BPI"));
    ManutencaoCheque(*f, OpNovo);
    EXPECT_EQ(f->ncheque()->text(), QString::fromUtf8(c.proposto));
}

// The digits at the start of the text count: " 0007" is 7 and gives 8, "12A" is 12 and gives 13,
// "abc" is 0 and gives 1. Null and "-5" fall back to a plain "1" without the blank; -5 + 1 = -4 is
// not proposed.
INSTANTIATE_TEST_SUITE_P(Numeros, NovoNumero,
                         ::testing::Values(CasoNovo{nullptr, "1"}, CasoNovo{"123", " 124"},
                                           CasoNovo{" 0007", " 8"}, CasoNovo{"12A", " 13"},
                                           CasoNovo{"abc", " 1"}, CasoNovo{"0", " 1"},
                                           CasoNovo{"-5", "1"}));

TEST_F(Manutencao, NovoForAnUnknownAccountClearsTheFormWithoutReopening) {
    // Option 3 stands for 30 days, so Novo dates the cheque 30 days after 14-12-2026, which is
    // 13-01-2027.
    ConfiguracaoPrograma().Datado = 3;
    f->quantia()->setText(QStringLiteral("99"));
    f->ordem()->setEditText(QStringLiteral("Rui"));
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1 where ID = -1"));
    // The account is the one field that Novo must keep; the amount and payee entered above have to
    // disappear.
    f->banco()->setEditText(QStringLiteral("NADA"));
    ManutencaoCheque(*f, OpNovo);
    EXPECT_EQ(f->quantia()->text(), QString());
    EXPECT_EQ(f->extenso()->text(), QString());
    EXPECT_EQ(f->ordem()->currentText(), QString());
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral("1"));
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    EXPECT_EQ(f->data()->date(), QDate(2027, 1, 13));
    EXPECT_EQ(QApplication::focusWidget(), f->quantia());
    EXPECT_EQ(f->banco()->currentText(), QStringLiteral("NADA"));
    EXPECT_EQ(RsClientes.recordCount(), 0); // left on the empty lookup
    EXPECT_TRUE(RsTabela1.isOpen());        // the database was not reopened
    EXPECT_EQ(RsTabela1.recordCount(), 0);
}

TEST_F(Manutencao, EliminarAsksThenDeletesTheChequeShown) {
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    f->ordem()->setEditText(QStringLiteral("Rui"));
    f->clicaManutencao();
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("30"));
    f->clicaManutencao();
    ASSERT_EQ(cheques(), 2);
    // The form's number has a leading blank and the stored "126" has none, so the delete below
    // must still find the row.
    ASSERT_EQ(f->ncheque()->text(), QStringLiteral(" 126")); // with its blank

    a.mensagens.respondeCom(Resposta::Cancelar);
    f->escolheManutencao(OpEliminar);
    EXPECT_EQ(cheques(), 2);
    // This refers to an entry inside the list of boxes, so it is read before the next call can add
    // another box.
    const auto& pergunta = a.mensagens.mostradas.back();
    EXPECT_EQ(pergunta.texto, QStringLiteral("Tem certeza que deseja apagar o cheque à ordem de\n\r"
                                             "Ao portador\n\rno valor de 30"));
    EXPECT_EQ(pergunta.titulo, QStringLiteral("Mensagem de aviso"));
    EXPECT_EQ(pergunta.botoes, Botoes::OkCancelar);

    // No reply is queued this time; the message double then answers so that the delete goes ahead.
    f->escolheManutencao(OpEliminar);
    EXPECT_EQ(cheques(), 1);
    // the form shows the last cheque of the table, and RsTabela1 stands on it
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral("125"));
    EXPECT_EQ(f->ordem()->currentText(), QStringLiteral("Rui"));
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    EXPECT_EQ(RsTabela1.text(QStringLiteral("ncheque")), QStringLiteral("125"));
    EXPECT_EQ(ultimoch(QStringLiteral("BCP")), QStringLiteral(" 126")); // a delete keeps it

    // the only cheque left: it goes, and the empty table gives the message
    f->escolheManutencao(OpEliminar);
    EXPECT_EQ(cheques(), 0);
    EXPECT_EQ(a.mensagens.mostradas.back().texto, kNaoExiste);
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    // one never stored: nothing to delete
    f->ncheque()->setText(QStringLiteral("77"));
    f->escolheManutencao(OpEliminar);
    EXPECT_EQ(a.mensagens.mostradas.back().texto, kNaoExiste);
}

// The question as the user meets it: the real box, its button clicked.
TEST_F(Manutencao, EliminarInTheRealBoxDeletesWithOkAndKeepsWithCancelar) {
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    f->clicaManutencao();
    ASSERT_EQ(cheques(), 1);
    // Without the fixture's service the form shows real message boxes, which wait for a real
    // click.
    shellui::defineServicoMensagens(nullptr);
    auto carrega = [](const QString& legenda) {
        // The click is scheduled before the delete is asked for, because the modal box runs its
        // own event loop and holds the caller until it is closed. The timer fires inside that
        // loop.
        QTimer::singleShot(50, [legenda] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caixa, nullptr);
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == legenda) QTest::mouseClick(b, Qt::LeftButton);
        });
    };
    carrega(QStringLiteral("Cancelar"));
    f->escolheManutencao(OpEliminar);
    EXPECT_EQ(cheques(), 1);
    carrega(QStringLiteral("OK"));
    // The empty table then says so in a box of its own.
    QTimer::singleShot(400, [] {
        // The question was answered at about 50 ms, so the box open at 400 ms is the one about the
        // empty table. Return closes it; left open, it would hold the delete call below.
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(caixa, Qt::Key_Return);
    });
    f->escolheManutencao(OpEliminar);
    shellui::defineServicoMensagens(&a.mensagens);
    EXPECT_EQ(cheques(), 0);
}

TEST_F(Manutencao, ThePrintedMarkComesOnlyFromAPrintThatWentOutAndNeverPassesToTheNextCheque) {
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    f->clicaManutencao();
    // The mark is written both on the form and in the row. If the form missed it, the save below
    // would find a row different from the one it remembers and report another program.
    MarcaChequeImpresso(*f); // the printer took it
    EXPECT_TRUE(f->impresso()->isChecked());
    EXPECT_EQ(a.valor(QStringLiteral("select impresso from Tabela1 where ncheque = '125'")).toInt(),
              1);
    // Saving it again is no clash with "another program".
    const std::size_t caixas = a.mensagens.mostradas.size();
    ManutencaoCheque(*f, OpGravar);
    EXPECT_EQ(a.mensagens.mostradas.size(), caixas);
    EXPECT_EQ(cheques(), 1);
    f->clicaManutencao(); // Novo
    // Novo clears the mark, so cheque 126 is stored as not printed while 125 keeps its own.
    EXPECT_FALSE(f->impresso()->isChecked());
    f->quantia()->setText(QStringLiteral("20"));
    f->clicaManutencao(); // Gravar
    EXPECT_EQ(a.mensagens.mostradas.size(), caixas);
    EXPECT_EQ(a.valor(QStringLiteral("select impresso from Tabela1 where ncheque = '126'")).toInt(),
              0);
    EXPECT_EQ(a.valor(QStringLiteral("select impresso from Tabela1 where ncheque = '125'")).toInt(),
              1);
}

// The disk takes nothing more under each write of the form: the user reads
// what happened, that nothing was stored, and what to do.
TEST_F(Manutencao, ADeadDiskUnderEachWriteIsSaidInWordsAndNothingIsStored) {
    auto ultimaCaixa = [this] { return a.mensagens.mostradas.back().texto; };
    // A text passes when it names the cause, tells the user to look at the free space and ends
    // with the error number. The start of the text differs between the three writes and is checked
    // apart.
    auto dizODisco = [](const QString& t) {
        return t.contains(QStringLiteral("o disco não deixou escrever")) &&
               t.contains(QStringLiteral("espaço livre")) &&
               t.endsWith(QStringLiteral("(erro 3043)"));
    };
    preencheNovo(QStringLiteral("BCP"), QStringLiteral("10"));
    {
        // The block limits the failure to this one click. The disk works again when disco is
        // destroyed, so the queries after it can read what was really stored.
        testsupport::DiscoMorto disco;
        f->clicaManutencao(); // Gravar
    }
    EXPECT_EQ(cheques(), 0);
    EXPECT_TRUE(ultimaCaixa().startsWith(
        QStringLiteral("Não foi possível gravar o cheque Nº 125 da conta BCP: ")))
        << ultimaCaixa().toStdString();
    EXPECT_TRUE(dizODisco(ultimaCaixa())) << ultimaCaixa().toStdString();
    EXPECT_TRUE(ultimaCaixa().contains(
        QStringLiteral("O cheque não foi gravado e continua no formulário")));
    EXPECT_TRUE(f->porGravar()); // still there, and Sair would ask
    f->clicaManutencao();        // the disk is back: saved
    ASSERT_EQ(cheques(), 1);

    // the delete
    {
        testsupport::DiscoMorto disco;
        f->escolheManutencao(OpEliminar);
    }
    EXPECT_EQ(cheques(), 1);
    EXPECT_TRUE(
        ultimaCaixa().startsWith(QStringLiteral("Não foi possível eliminar o cheque Nº 125")))
        << ultimaCaixa().toStdString();
    EXPECT_TRUE(dizODisco(ultimaCaixa())) << ultimaCaixa().toStdString();

    // the account's last number, written when the number box is left
    f->ncheque()->setText(QStringLiteral("300"));
    {
        testsupport::DiscoMorto disco;
        // The number is written when its box loses the focus, so the box must first receive it.
        // Both moves happen while the disk refuses writes.
        f->ncheque()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f->chave()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    EXPECT_TRUE(ultimaCaixa().startsWith(QStringLiteral("Não foi possível guardar o número 300")))
        << ultimaCaixa().toStdString();
    EXPECT_TRUE(dizODisco(ultimaCaixa())) << ultimaCaixa().toStdString();
    // The refused write leaves the account with its earlier last number, although the form shows
    // 300.
    EXPECT_NE(ultimoch(QStringLiteral("BCP")), QStringLiteral("300"));
}

TEST_F(Manutencao, EliminarNeedsTheRightToDeleteCheques) {
    a.cheque(QStringLiteral("BCP"), QStringLiteral("3"), QStringLiteral("1"), teste::kDataTrabalho,
             false);
    f->banco()->setEditText(QStringLiteral("BCP"));
    f->ncheque()->setText(QStringLiteral("3"));
    // The cheque exists and is the one on the form, so the refusal can come only from the user's
    // rights. The single box is that refusal: the question about deleting is not reached.
    NomeUtilizador = QStringLiteral("ana");
    PermissoesUtilizador = QStringLiteral("11110001");
    f->escolheManutencao(OpEliminar);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("Não tem Permissão para eliminar cheques."));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Controlo de utilizadores"));
    EXPECT_EQ(cheques(), 1);
}

TEST_F(Manutencao, MostraShowsTheLastChequeByDateAndLeavesRsTabela1OnIt) {
    a.cheque(QStringLiteral("BCP"), QStringLiteral("9"), QStringLiteral("12.5"),
             QDate(2026, 12, 20), true, QStringLiteral("Rui"), QStringLiteral("k"));
    a.cheque(QStringLiteral("BCP"), QStringLiteral("4"), QStringLiteral("3"), QDate(2026, 12, 2),
             false);
    BaseDados.execute(QStringLiteral("update Tabela1 set ncheque = null where ncheque = '4'"));
    a.refresca();
    // Cheque 4 was inserted later but is dated 2-12, before cheque 9 of 20-12. Ordering by date
    // first makes 9 the last row; ordering by ID alone would give the other.
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from Tabela1 order by date, ID"));
    RsTabela1.moveLast();
    f->mostraUltimoCheque();
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral("9"));
    EXPECT_EQ(f->quantia()->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->extenso()->text(), QString()); // the stored words, empty here
    EXPECT_EQ(f->emissao()->text(), QStringLiteral("Porto").leftJustified(20));
    EXPECT_TRUE(f->impresso()->isChecked());
    EXPECT_EQ(RsTabela1.text(QStringLiteral("ncheque")), QStringLiteral("9"));
    EXPECT_EQ(RsTabela1.recordCount(), 2);

    RsTabela1.findFirst(QStringLiteral("ncheque is null")); // the cheque without a number
    ManutencaoCheque(*f, OpMostra);
    // A cheque stored with a Null number is shown as "1", not as an empty box.
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral("1"));
}

TEST_F(Manutencao, MostraOnAnEmptyTableSaysThereIsNoRecord) {
    // The caption is set to Gravar by hand so that its return to Novo can be seen, even though
    // there is no row to show.
    f->manutencao()->setText(QStringLiteral("Gravar"));
    ManutencaoCheque(*f, OpMostra);
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, kNaoExiste);
    EXPECT_TRUE(BaseDados.isOpen());
}

} // namespace
