// The cheque form on a fixture database with the working date 14-12-2026:
// the account handler and its proposed number, the amount and its words,
// the clipboard phrases of the fields left, post-dating, the key filters,
// the number check, browsing, selections and the print request.
#include "Talvex64.h"
#include "AmbienteDados.h"
#include "ListaOrdenada.h"
#include "ManutencaoCheque.h"
#include "SaldoUp.h"

#include "CamposLimitados.h"
#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DataEscrita.h"
#include "talvex/runtime/Quantia.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace talvex;
using namespace talvex::entry;
using teste::euros;

namespace {

// Stands for a text the user copied elsewhere. Finding it unchanged shows that leaving a field put
// no phrase on the clipboard.
const QString kIntocado = QStringLiteral("texto copiado noutro programa");

QString areaTransferencia() {
    return QGuiApplication::clipboard()->text();
}

// The form is not built in SetUp but by abre(), so that a test can first add rows or change
// settings that the form reads while loading. The panel exists from the start, because loading the
// form also fills its list of holders.
class FormCheque : public ::testing::Test {
  protected:
    void SetUp() override {
        // CGD comes without a last number and is entered before BCP, which has 124. The lists are
        // expected in alphabetical order, so BCP must still come first.
        a.conta(QStringLiteral("CGD"));
        a.conta(QStringLiteral("BCP"), QStringLiteral("124"));
        a.beneficiario(QStringLiteral("Maria Matos"));
        // A payee made of blanks must be left out of the list: three are stored and two are
        // expected.
        a.beneficiario(QStringLiteral("  "));
        a.beneficiario(QStringLiteral("António Silva"));
        a.movimento(QStringLiteral("BCP"), euros("80.5"), euros("30"));
        a.refresca();
        Configuracao& cfg = ConfiguracaoPrograma();
        cfg.DatadoTX = {0, 15, 30, 45, 60};
        cfg.LocalEmissao = QStringLiteral("Lisboa").leftJustified(20);
        QGuiApplication::clipboard()->setText(kIntocado);
    }
    void TearDown() override { form.reset(); }

    // The reference is valid until TearDown or another call of abre(). The wait is needed because
    // the checks on leaving a field depend on real focus changes, and these need an active window.
    Talvex64& abre() {
        form = std::make_unique<Talvex64>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    // Moves the focus from one control of the form to another, as Tab does.
    static void foca(QWidget* campo) {
        // The Tab reason marks a move between fields. Losing the focus to another window is not
        // treated as leaving the field, so the reason makes a difference.
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Sets the two bytes that together decide whether a field puts its phrase on the clipboard
    // when it is left.
    static void liga(bool sintetizador, bool descreve) {
        ConfiguracaoPrograma().Sintetizador = sintetizador;
        ConfiguracaoPrograma().DescreveCheque = descreve;
    }

    teste::AmbienteDados a;
    balances::SaldoUp painel;
    std::unique_ptr<Talvex64> form;
};

TEST_F(FormCheque, LoadFillsTheListsAndShowsTheWorkingDate) {
    ConfiguracaoPrograma().Datado = 3;
    ConfiguracaoPrograma().CruzarCheque = 1;
    Talvex64& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Emissão de Cheques"));
    ASSERT_EQ(f.banco()->count(), 2);
    EXPECT_EQ(f.banco()->itemText(0), QStringLiteral("BCP"));
    EXPECT_EQ(f.banco()->currentText(), QString());
    ASSERT_EQ(f.ordem()->count(), 2);
    EXPECT_EQ(f.ordem()->itemText(0), QStringLiteral("António Silva"));
    EXPECT_EQ(painel.titular()->count(), 3);
    EXPECT_GE(painel.titular()->findText(QStringLiteral("Todos")), 0);
    EXPECT_EQ(f.preDatado(3)->text(), QStringLiteral("30"));
    // the default option is pressed, but the date shown is the working date
    EXPECT_TRUE(f.preDatado(3)->isChecked());
    EXPECT_EQ(f.data()->date(), teste::kDataTrabalho);
    EXPECT_EQ(f.emissao()->text(), QStringLiteral("Lisboa").leftJustified(20));
    EXPECT_TRUE(f.linhasCruzamento());
    // The setting starts with the crossing lines on. The first call turns them off and the real
    // mouse click turns them on again, so both ways must reach the same switch.
    f.clicaCruza();
    EXPECT_FALSE(f.linhasCruzamento());
    QTest::mouseClick(f.cruza(), Qt::LeftButton);
    EXPECT_TRUE(f.linhasCruzamento());
}

TEST_F(FormCheque, ChoosingAnAccountFromTheListProposesTheNextNumberOnce) {
    Talvex64& f = abre();
    // Counts how often the account is handled. Choosing from the list changes the text and also
    // activates the item, and the two together must lead to one run, not two.
    QSignalSpy tratada(&f, &Talvex64::contaTratada);
    foca(f.banco());
    QTest::keyClick(f.banco(), Qt::Key_Down); // the first item of the list: BCP
    QApplication::processEvents();
    EXPECT_EQ(f.banco()->currentText(), QStringLiteral("BCP"));
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 125"));
    EXPECT_EQ(tratada.count(), 1);
    // choosing the item already shown changes no text and still runs it once
    f.ncheque()->setText(QStringLiteral("9"));
    // With the same item chosen again the text does not change, so the handling has to come from
    // the activation. It replaces the typed 9 with the proposal again.
    emit f.banco()->activated(f.banco()->currentIndex());
    EXPECT_EQ(tratada.count(), 2);
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 125"));
    // RsClientes holds only the chosen account
    EXPECT_EQ(RsClientes.recordCount(), 1);
}

TEST_F(FormCheque, TypedOrUnknownAccountsAndNullNumbersProposeOne) {
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("CGD"));
    // CGD has no last number and no cheques, so counting starts at 1, written here with the
    // leading blank.
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 1"));
    foca(f.banco());
    QTest::keyClick(f.banco()->lineEdit(), Qt::Key_End);
    // The added letter makes an account that does not exist. While an account is being typed this
    // is normal, so the proposal is made and no message appears.
    QTest::keyClicks(f.banco()->lineEdit(), QStringLiteral("X"));
    EXPECT_EQ(f.banco()->currentText(), QStringLiteral("CGDX"));
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 1"));
    EXPECT_TRUE(a.mensagens.mostradas.empty());
}

TEST_F(FormCheque, AnAccountWithoutPictureClearsTheBackgroundAndOneWithItShowsIt) {
    Talvex64& f = abre();
    EXPECT_FALSE(f.fundo().isNull()); // the blank cheque
    f.banco()->setEditText(QStringLiteral("BCP"));
    // BCP has no picture file, so the blank cheque shown at the start is cleared and not kept.
    EXPECT_TRUE(f.fundo().isNull());
    QDir(a.pasta.path()).mkdir(QStringLiteral("fotosC"));
    QImage foto(20, 10, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    // The picture is found by the account code in the folder fotosC of the fixture's data folder.
    // Its size of 20 by 10 is how the check below recognises it.
    ASSERT_TRUE(foto.save(a.caminho(QStringLiteral("fotosC/CGD.bmp")), "BMP"));
    f.banco()->setEditText(QStringLiteral("CGD"));
    EXPECT_EQ(f.fundo().size(), QSize(20, 10));
}

TEST_F(FormCheque, TypingTheAmountWritesItsWords) {
    Talvex64& f = abre();
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QStringLiteral("21,5")); // the comma stays a comma
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("21,5"));
    EXPECT_EQ(f.extenso()->text(), QStringLiteral("Vinte e um euros e cinquenta centimos"));
    EXPECT_EQ(f.extensoMinusculas(), QStringLiteral("vinte e um euros e cinquenta centimos"));
    // a change made by code writes the words too
    f.quantia()->setText(QStringLiteral("1"));
    EXPECT_EQ(f.extenso()->text(), QStringLiteral("Um euro"));
}

TEST_F(FormCheque, TheAmountKeyFilterRefusesLettersAndAFifteenthCharacter) {
    Talvex64& f = abre();
    foca(f.quantia());
    // The letter and the minus sign are refused with one beep each, hence two beeps, and the
    // digits around them go in.
    QTest::keyClicks(f.quantia(), QStringLiteral("1a2-"));
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("12"));
    EXPECT_EQ(a.mensagens.bips, 2);
    // room for the largest amount written with its thousands
    f.quantia()->clear();
    // "999.999.999,99" has 14 characters, so the final 0 is the fifteenth and is refused.
    // Backspace must still work when the field is full.
    QTest::keyClicks(f.quantia(), QStringLiteral("999.999.999,990"));
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("999.999.999,99"));
    QTest::keyClick(f.quantia(), Qt::Key_Backspace);
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("999.999.999,9"));
    f.quantia()->clear();
    QTest::keyClicks(f.quantia(), QStringLiteral("1 000 000,00"));
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("1 000 000,00"));
    // text set by code is not limited
    f.quantia()->setText(QStringLiteral("123456789012"));
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("123456789012"));
    // the place takes fifteen typed characters
    f.emissao()->clear();
    foca(f.emissao());
    QTest::keyClicks(f.emissao(), QStringLiteral("Vila Nova de Gaia"));
    EXPECT_EQ(f.emissao()->text(), QStringLiteral("Vila Nova de Ga"));
}

// The two settings of one case, and whether the words are then expected on the clipboard.
struct CasoVoz {
    bool sintetizador;
    bool descreve;
    bool poe;
};

class VozQuantia : public FormCheque, public ::testing::WithParamInterface<CasoVoz> {};

TEST_P(VozQuantia, LeavingTheAmountPutsItsWordsOnTheClipboardOnlyWithBothBytes) {
    liga(GetParam().sintetizador, GetParam().descreve);
    Talvex64& f = abre();
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QStringLiteral("21.5"));
    foca(f.emissao());
    EXPECT_EQ(areaTransferencia(),
              GetParam().poe ? QStringLiteral("Vinte e um euros e cinquenta centimos") : kIntocado);
    // The amount for printing is filled in whatever the two bytes say, and in its finished form:
    // "21.5" was typed and "21,50" is kept.
    EXPECT_EQ(ChequeImpressao.Quantia, QStringLiteral("21,50"));
}

// The four combinations of the two bytes; the words are put on the clipboard only when both are
// on.
INSTANTIATE_TEST_SUITE_P(Bytes, VozQuantia,
                         ::testing::Values(CasoVoz{true, true, true}, CasoVoz{true, false, false},
                                           CasoVoz{false, true, false},
                                           CasoVoz{false, false, false}));

// A phrase is written by the field that is left, so each check follows the move to the next field.
// The payee for printing is different: it follows the typing and is there before the field is
// left.
TEST_F(FormCheque, EachDescribedFieldLeftPutsItsPhrase) {
    liga(true, true);
    Talvex64& f = abre();
    foca(f.emissao());
    foca(f.ordem());
    // the place as it stands, trailing blanks of the setting included
    EXPECT_EQ(areaTransferencia(), QStringLiteral("Emissão em Lisboa              "));
    QTest::keyClicks(f.ordem()->lineEdit(), QStringLiteral("Maria"));
    EXPECT_EQ(ChequeImpressao.Ordem, QStringLiteral("Maria"));
    foca(f.banco());
    EXPECT_EQ(areaTransferencia(), QStringLiteral("À ordem de Maria"));
    f.banco()->setEditText(QStringLiteral("BCP"));
    foca(f.preDatado(1));
    EXPECT_EQ(areaTransferencia(), QStringLiteral("Conta BCP"));
    // The marker text is put back so that silence can be told apart from the phrase of the account
    // still lying there.
    QGuiApplication::clipboard()->setText(kIntocado);
    foca(f.preDatado(3)); // leaving the option of 0 days says nothing
    EXPECT_EQ(areaTransferencia(), kIntocado);
    foca(f.chave());
    EXPECT_EQ(areaTransferencia(), QStringLiteral("Cheque Prédatado a 30 dias"));
}

TEST_F(FormCheque, LeavingTheAmountIsCompletedOrRefused) {
    Talvex64& f = abre();
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QStringLiteral("12"));
    // Leaving the field completes the amount to two decimals with a comma, here "12" to "12,00".
    foca(f.chave());
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("12,00"));
    EXPECT_EQ(f.extenso()->text(), QStringLiteral("Doze euros"));

    f.quantia()->clear();
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QStringLiteral("12.5"));
    foca(f.chave());
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("12,50"));

    liga(true, true);
    f.quantia()->clear();
    foca(f.quantia());
    // Ten digits fit the key filter but exceed 999.999.999, so the refusal comes when the field is
    // left. Unlike an unreadable amount, this one is emptied instead of being kept for correction.
    QTest::keyClicks(f.quantia(), QStringLiteral("9876543210"));
    f.emissao()->setText(QStringLiteral("Faro"));
    foca(f.emissao()); // the focus comes straight back: the place is not left
    // The place becomes the new setting when its field is left. The focus returned to the amount,
    // so "Faro" is on the form but must not have been stored.
    EXPECT_EQ(ConfiguracaoPrograma().LocalEmissao, QStringLiteral("Lisboa").leftJustified(20));
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("A quantia que digitou contém digitos a mais.\n\rNão são permitidos "
                             "valores superiores a 999.999.999."));
    EXPECT_EQ(f.quantia()->text(), QString());
    // The emptied amount is put into words as "Zero", and with both bytes on those words go to the
    // clipboard as well.
    EXPECT_EQ(f.extenso()->text(), QStringLiteral("Zero"));
    EXPECT_EQ(areaTransferencia(), QStringLiteral("Zero"));
    EXPECT_EQ(QApplication::focusWidget(), f.quantia());
}

// What is typed, how the field shows it after being left, and its words.
struct CasoQuantia {
    const char* tecleado;
    const char* mostrado;
    const char* extenso;
};

class QuantiaTecleada : public FormCheque, public ::testing::WithParamInterface<CasoQuantia> {};

TEST_P(QuantiaTecleada, EachPortugueseFormIsTheAmountTypedAndSavedAsSuch) {
    const CasoQuantia c = GetParam();
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("BCP"));
    // Novo empties the amount, so it has to run before the typing. It also turns the button into
    // Gravar for the click below.
    ManutencaoCheque(f, OpNovo);
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QString::fromUtf8(c.tecleado));
    foca(f.chave());
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    EXPECT_EQ(f.quantia()->text(), QString::fromUtf8(c.mostrado));
    EXPECT_EQ(f.extenso()->text(), QString::fromUtf8(c.extenso));
    QTest::mouseClick(f.manutencao(), Qt::LeftButton);
    ASSERT_EQ(a.valor(QStringLiteral("select count(*) from Tabela1")).toInt(), 1);
    const QString guardada = a.valor(QStringLiteral("select quantia from Tabela1")).toString();
    // The stored text and the shown text are written differently, with a point and with a comma,
    // so they are compared as amounts and not as strings.
    EXPECT_EQ(LeQuantia(guardada), LeQuantia(QString::fromUtf8(c.mostrado)));
    EXPECT_EQ(a.valor(QStringLiteral("select extenso from Tabela1")).toString(),
              QString::fromUtf8(c.extenso));
}

// The first four cases are one amount written four ways. A point followed by three digits
// separates thousands, as in "1.234,56", while a point followed by two is the decimal sign, as in
// "1234.56". Both must end as 1.234,56.
INSTANTIATE_TEST_SUITE_P(
    Formas, QuantiaTecleada,
    ::testing::Values(
        CasoQuantia{"1.234,56", "1.234,56",
                    "Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        CasoQuantia{"1234,56", "1.234,56",
                    "Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        CasoQuantia{"1 234,56", "1.234,56",
                    "Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        CasoQuantia{"1234.56", "1.234,56",
                    "Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        CasoQuantia{"0,07", "0,07", "Sete centimos"},
        CasoQuantia{"1.000.000,00", "1.000.000,00", "Um milhão de euros"}));

// mensagem is a part of the expected text, which is looked for inside the whole message.
struct CasoRecusa {
    const char* tecleado;
    const char* mensagem;
};

class QuantiaRecusada : public FormCheque, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(QuantiaRecusada, IsRefusedWithItsMessageKeptForCorrectionAndNeverSaved) {
    const CasoRecusa c = GetParam();
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("BCP"));
    ManutencaoCheque(f, OpNovo);
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QString::fromUtf8(c.tecleado));
    foca(f.chave());
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(a.mensagens.mostradas[0].texto.contains(QString::fromUtf8(c.mensagem)))
        << a.mensagens.mostradas[0].texto.toStdString();
    // The text stays as it was typed, neither completed nor emptied, and the focus is back on it
    // so the user can correct it.
    EXPECT_EQ(f.quantia()->text(), QString::fromUtf8(c.tecleado));
    EXPECT_EQ(QApplication::focusWidget(), f.quantia());
    // A refused amount has no words, not even those of the part that could be read.
    EXPECT_EQ(f.extenso()->text(), QString());
    // Gravar straight away is refused the same way, the form still a new cheque
    QTest::mouseClick(f.manutencao(), Qt::LeftButton);
    // The button must judge the amount again and not rely on the first refusal, hence a second box
    // and still no row.
    EXPECT_EQ(a.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(f.manutencao()->text(), QStringLiteral("Gravar"));
    EXPECT_EQ(f.quantia()->text(), QString::fromUtf8(c.tecleado));
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from Tabela1")).toInt(), 0);
}

// "1.234.56" mixes a group of three with one of two, so its points are neither thousands nor a
// decimal sign. "12,345" and "0,075" have three decimals and are refused, not rounded. "1,2,3" has
// two commas, and "12," has nothing after its comma.
INSTANTIATE_TEST_SUITE_P(Formas, QuantiaRecusada,
                         ::testing::Values(CasoRecusa{"1.234.56", "não é um valor em euros"},
                                           CasoRecusa{"12,345", "mais de duas casas decimais"},
                                           CasoRecusa{"0,075", "mais de duas casas decimais"},
                                           CasoRecusa{"1,2,3", "não é um valor em euros"},
                                           CasoRecusa{"12,", "não é um valor em euros"}));

TEST_F(FormCheque, LeavingAFieldForAnotherWindowIsNotLeavingIt) {
    liga(true, true);
    Talvex64& f = abre();
    foca(f.quantia());
    QTest::keyClicks(f.quantia(), QStringLiteral("21.5"));
    QWidget outra;
    outra.show();
    outra.activateWindow();
    // The form's field loses the focus here, but to another window. The amount stays "21.5", not
    // "21,50", which shows that the work done on leaving did not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    EXPECT_EQ(areaTransferencia(), kIntocado);
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("21.5"));
}

TEST_F(FormCheque, PostDatingCountsFromTheWorkingDate) {
    Talvex64& f = abre();
    // This date must have no influence. Thirty days from it would be 1-07-2027, while thirty from
    // the working date of 14-12-2026 give 13-01-2027.
    f.data()->setDate(QDate(2027, 6, 1));
    f.preDatado(3)->click();
    EXPECT_EQ(f.data()->date(), QDate(2027, 1, 13));
    f.preDatado(1)->click();
    EXPECT_EQ(f.data()->date(), teste::kDataTrabalho);
}

TEST_F(FormCheque, LeavingTheNumberStoresItAsTheAccountsLastNumber) {
    // The movement's key is the account code followed by the number with its blank, so it matches
    // " 130" as it is later set on the form.
    a.movimento(QStringLiteral("BCP"), euros("5"), euros(""), teste::kDataTrabalho,
                QStringLiteral("BCP 130"));
    a.refresca();
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("BCP"));
    foca(f.ncheque());
    f.ncheque()->setText(QStringLiteral(" 127"));
    foca(f.chave());
    EXPECT_EQ(
        a.valor(QStringLiteral("select ultimoch from clientes where Sigla = 'BCP'")).toString(),
        QStringLiteral(" 127"));
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    // Going to another account and back runs the account handling again, which now counts from the
    // stored 127 and proposes 128.
    f.banco()->setEditText(QStringLiteral("CGD"));
    f.banco()->setEditText(QStringLiteral("BCP"));
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 128"));

    // a number already posted for the account: the message, the focus on the account
    foca(f.ncheque());
    f.ncheque()->setText(QStringLiteral(" 130"));
    foca(f.chave());
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    // The message has two blanks after "Nº" because the number brings its own leading blank.
    EXPECT_EQ(
        a.mensagens.mostradas[0].texto,
        QStringLiteral("O Cheque Nº  130 da conta BCP\n\r já foi registado em conta corrente"));
    EXPECT_EQ(QApplication::focusWidget(), f.banco());
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral(" 130"));
    EXPECT_EQ(RsContas.recordCount(), 2); // every movement again

    // an account code with no row: the error message, nothing stored
    f.banco()->setEditText(QStringLiteral("XYZ"));
    // Entering and leaving the number box is enough to try the write, even though no number was
    // typed for this account.
    foca(f.ncheque());
    foca(f.chave());
    ASSERT_EQ(a.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(a.mensagens.mostradas[1].texto,
              QStringLiteral("A conta XYZ não existe: o número não foi guardado como último "
                             "cheque.\nEscolha uma conta da lista."));
}

TEST_F(FormCheque, BrowsingStepsThroughTheCheques) {
    a.cheque(QStringLiteral("CGD"), QStringLiteral("7"), QStringLiteral("10"), QDate(2026, 12, 1),
             false, QStringLiteral("Ana"), QStringLiteral("k1"));
    a.cheque(QStringLiteral("BCP"), QStringLiteral("8"), QStringLiteral("20.5"), QVariant(), true,
             QStringLiteral("Rui"), QStringLiteral("k2"));
    // The stored words differ from those that 20.5 would produce. Finding them on the form shows
    // that browsing takes the words from the row and does not write them anew from the amount.
    BaseDados.execute(
        QStringLiteral("update Tabela1 set extenso = 'Vinte euros guardados' where ncheque = '8'"));
    a.refresca();
    Talvex64& f = abre();
    // Button 4 goes to the last cheque; 3 steps forward and 2 steps back. At either end a further
    // step stays on the same cheque and gives no message.
    f.fichPosic(4)->click();
    EXPECT_FALSE(f.fichPosic(4)->isChecked());
    EXPECT_EQ(f.banco()->currentText(), QStringLiteral("BCP"));
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral("8")); // the row's, not the proposal
    EXPECT_EQ(f.extenso()->text(), QStringLiteral("Vinte euros guardados"));
    EXPECT_EQ(f.data()->date(), teste::kDataTrabalho); // Null date
    EXPECT_TRUE(f.impresso()->isChecked());
    f.fichPosic(3)->click(); // stays on the last
    EXPECT_EQ(f.ncheque()->text(), QStringLiteral("8"));
    f.fichPosic(2)->click();
    EXPECT_EQ(f.ordem()->currentText(), QStringLiteral("Ana"));
    EXPECT_EQ(f.data()->date(), QDate(2026, 12, 1));
    EXPECT_FALSE(f.impresso()->isChecked());
    f.fichPosic(2)->click(); // stays on the first
    EXPECT_EQ(f.chave()->text(), QStringLiteral("k1"));
    EXPECT_TRUE(a.mensagens.mostradas.empty());
}

TEST_F(FormCheque, SelectionsPassTheAnswerAsAPattern) {
    a.cheque(QStringLiteral("CGD"), QStringLiteral("7"), QStringLiteral("10"), QDate(2026, 12, 1),
             false, QStringLiteral("Ana Matos"), QStringLiteral("renda"));
    // The payee's name contains a quote and a piece of a query. The selection by this name below
    // must find this one row; if the answer were read as part of the query, the condition 1=1
    // would bring in both.
    a.cheque(QStringLiteral("BCP"), QStringLiteral("8"), QStringLiteral("20"), QDate(2026, 12, 2),
             false, QStringLiteral("Rui' or 1=1"), QStringLiteral("luz"));
    a.refresca();
    Talvex64& f = abre();
    // The answer is queued before the selection asks for it. The stars stand for text on either
    // side, and "matos" finds "Ana Matos", so capitals make no difference.
    a.mensagens.escreve(QStringLiteral("*matos*"));
    f.escolheSelecciona(0);
    ASSERT_EQ(a.mensagens.pedidos.size(), 1u);
    EXPECT_EQ(a.mensagens.pedidos[0].titulo, QStringLiteral("Seleccionar o nome"));
    EXPECT_EQ(RsTabela1.recordCount(), 1);
    EXPECT_EQ(RsTabela1.text(QStringLiteral("ncheque")), QStringLiteral("7"));
    EXPECT_EQ(f.quantia()->text(), QString()); // the fields do not change

    a.mensagens.escreve(QStringLiteral("Rui' or 1=1"));
    f.escolheSelecciona(0);
    EXPECT_EQ(RsTabela1.recordCount(), 1);
    EXPECT_EQ(RsTabela1.text(QStringLiteral("ncheque")), QStringLiteral("8"));

    // No answer is not the same as an empty one: cancelling keeps the selection of one cheque,
    // while the empty text further down brings back both.
    a.mensagens.escreve(std::nullopt); // cancelled: nothing changes
    f.escolheSelecciona(0);
    EXPECT_EQ(RsTabela1.recordCount(), 1);

    a.mensagens.escreve(QString()); // an empty key selects every cheque
    f.escolheSelecciona(1);
    EXPECT_EQ(a.mensagens.pedidos.back().titulo, QStringLiteral("Seleccionar campos"));
    EXPECT_EQ(a.mensagens.pedidos.back().pergunta,
              QStringLiteral("Digite a chave para seleccionar os registos pretendidos\n\rou digite "
                             "'*' para seleccionar todos os cheques.\r\nPermitidos WildCards "
                             "(olivei*; *matos*; jo??? *)"));
    EXPECT_EQ(RsTabela1.recordCount(), 2);
}

TEST_F(FormCheque, ThePrintRequestFillsTheChequeAndChecksTheAccountOnItsItems) {
    Talvex64& f = abre();
    int pedidos = 0;
    // A counter replaces the print dialog, so requests can be counted without a window opening. It
    // refers to a local variable, and the empty function set further down removes it before that
    // variable goes away.
    Talvex64::defineDialogoImpressao([&](Talvex64&) { ++pedidos; });
    f.escolheImprimir(0);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("Terá que seleccionar uma Conta\n\rantes de imprimir"));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Erro de operação"));
    EXPECT_EQ(a.mensagens.mostradas[0].icone, Icone::Critico);
    EXPECT_EQ(pedidos, 0);

    f.quantia()->setText(QStringLiteral("21.5"));
    f.ordem()->setEditText(QStringLiteral("Rui"));
    f.preDatado(3)->click();
    f.clicaImprimir(); // the button prints without the account check
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(ModoImpressao, QStringLiteral("um"));
    // Option 3 moved the date to 13-01-2027, and the print text has the day, month and year set
    // apart by blanks.
    EXPECT_EQ(ChequeImpressao.DataTexto, QStringLiteral("13     01    2027"));
    EXPECT_EQ(ChequeImpressao.Extenso, QStringLiteral("Vinte e um euros e cinquenta centimos"));
    EXPECT_EQ(ChequeImpressao.Emissao, f.emissao()->text());

    f.banco()->setEditText(QStringLiteral("BCP"));
    // Emptied on purpose: printing the selection must not fill in the cheque on the form, so the
    // amount is expected to stay empty.
    ChequeImpressao = {};
    f.escolheImprimir(1);
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(ModoImpressao, QStringLiteral("selecção"));
    EXPECT_EQ(ChequeImpressao.Quantia, QString());

    // without a replacement the printing's own dialog opens
    ConfiguracaoPrograma().Modelo = 1;
    ConfiguracaoPrograma().Orientacao = 1;
    Talvex64::defineDialogoImpressao({});
    f.clicaImprimir();
    // The dialog is looked up after clicaImprimir has returned, so this works only while opening
    // it does not hold the caller.
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr) << a.mensagens.mostradas.back().texto.toStdString();
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Impressão"));
    dialogo->close();
    QApplication::processEvents();
}

} // namespace

namespace {

// 31 typed as the day, then February chosen: the box would show 28-02.
TEST_F(FormCheque, ADayItsMonthDoesNotHaveIsRefusedWithTheMovementsFormsMessage) {
    Talvex64& f = abre();
    QDateEdit* data = f.data();
    // January has 31 days, so the day typed below is valid until the month changes.
    data->setDate(QDate(2026, 1, 14));
    data->setFocus();
    QApplication::processEvents();
    // With the day section selected, the typed digits replace the day and leave the year and month
    // alone.
    data->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(data, QStringLiteral("31"));
    ASSERT_EQ(data->date(), QDate(2026, 1, 31));
    // The numeric month, just before the day ("yyyy MMM MM dd").
    data->setCurrentSectionIndex(data->sectionCount() - 2);
    QTest::keyClick(data, Qt::Key_Up); // January to February
    // February 2026 has 28 days. Instead of moving to the 28th, the step must be refused with the
    // day typed and the month asked for.
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              MensagemDataInexistente(QStringLiteral("31"), QStringLiteral("02"),
                                      QStringLiteral("2026")));
    EXPECT_EQ(data->date(), QDate(2026, 1, 31)); // as it was, for the correction
}

TEST_F(FormCheque, ClosingWithAnUnsavedChequeAsksAndAFailedSaveKeepsTheFormOpen) {
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("BCP"));
    f.clicaManutencao(); // Novo
    f.quantia()->setText(QStringLiteral("15"));
    EXPECT_TRUE(f.porGravar());

    a.mensagens.respondeCom(Resposta::Cancelar);
    // close() returns false when the form refuses to close, which is what Cancelar has to cause.
    EXPECT_FALSE(f.close());
    EXPECT_EQ(a.mensagens.mostradas.back().botoes, Botoes::SimNaoCancelar);
    EXPECT_TRUE(
        a.mensagens.mostradas.back().texto.contains(QStringLiteral("ainda não foi gravado")));

    // Sim with a save that fails (the account is gone): the cheque stays.
    BaseDados.execute(QStringLiteral("delete from clientes where Sigla = 'BCP'"));
    // The save asked for by Sim meets a missing account and fails. Closing must depend on the
    // result of the save and not only on the answer, or the cheque would be lost.
    a.mensagens.respondeCom(Resposta::Sim);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from Tabela1")).toInt(), 0);
    EXPECT_EQ(f.quantia()->text(), QStringLiteral("15"));

    // Sim with a save that works: stored, closed.
    a.conta(QStringLiteral("BCP"), QStringLiteral("124"));
    a.mensagens.respondeCom(Resposta::Sim);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from Tabela1")).toInt(), 1);
}

TEST_F(FormCheque, ClosingWithNothingUnsavedAsksNothing) {
    Talvex64& f = abre();
    f.banco()->setEditText(QStringLiteral("BCP"));
    f.clicaManutencao(); // Novo, nothing typed
    f.quantia()->setText(QStringLiteral("15"));
    f.clicaManutencao(); // Gravar
    // Counted after the save, so that a box shown by the save itself would not be taken for a
    // question asked on closing.
    const std::size_t caixas = a.mensagens.mostradas.size();
    EXPECT_FALSE(f.porGravar());
    EXPECT_TRUE(f.close());
    EXPECT_EQ(a.mensagens.mostradas.size(), caixas);
}

// 3,000 characters pasted as the payee: cut to the cheque's payee line, with
// a message; a key past it is refused with the same message.
TEST_F(FormCheque, APayeeLongerThanTheChequesLineIsCutAtEntryWithAMessage) {
    Talvex64& f = abre();
    QLineEdit* ordem = f.ordem()->lineEdit();
    // The paste goes to the line edit inside the payee's list, which is where the text is entered
    // and limited.
    foca(ordem);
    QGuiApplication::clipboard()->setText(QString(3000, u'a'));
    QTest::keyClick(ordem, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // The paste is cut to the limit, not refused as a whole, and gives one message for the 3000
    // characters.
    EXPECT_EQ(ordem->text().size(), printing::kTamanhoOrdem);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              shellui::MensagemLimiteTexto(printing::kTamanhoOrdem));
    foca(ordem);
    // The cursor is put at the end with nothing selected. With a selection the key would replace
    // text and there would be room for it.
    ordem->end(false);
    QTest::keyClicks(ordem, QStringLiteral("b"));
    QApplication::processEvents();
    EXPECT_EQ(ordem->text().size(), printing::kTamanhoOrdem);
    EXPECT_FALSE(ordem->text().contains(u'b'));
    EXPECT_EQ(a.mensagens.mostradas.size(), 2u);
    // the other fields say it too when they are full
    foca(f.chave());
    // The key field holds 20 characters and setText fills it exactly, so the next key is the first
    // that has to be refused.
    f.chave()->setText(QString(20, u'k'));
    f.chave()->end(false);
    QTest::keyClicks(f.chave(), QStringLiteral("z"));
    QApplication::processEvents();
    EXPECT_EQ(f.chave()->text(), QString(20, u'k'));
    EXPECT_EQ(a.mensagens.mostradas.back().texto, shellui::MensagemLimiteTexto(20));
}

} // namespace
