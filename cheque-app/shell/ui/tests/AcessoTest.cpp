// The log-in form over a fixture database: the list it offers, wrong and
// right codes, the date-form check, the rights it hands on, the code box.
#include "Acesso.h"
#include "CodigoAcesso.h"
#include "Ambiente.h"
#include "EstadoAcesso.h"
#include "Relogio.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace talvex::shellui;
using teste::Ambiente;

namespace {

// Drives the log-in form through its widgets and its continuar and sair methods over a fixture
// database. The outcome is read from three places: the boxes and beeps recorded in amb.mensagens,
// the dialog's result, and the globals NomeUtilizador, PermissoesUtilizador and DataTrabalho. Each
// test builds its Ambiente before the form, because the form already has its user list once
// constructed. Rows with null fields are among the users so that the tests can check how the form
// treats them.
const std::vector<teste::Utilizador> Utilizadores{
    {QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("110100")},
    {QVariant(), QStringLiteral("9999"), QStringLiteral("111111")}, // no name: not listed
    {QStringLiteral("Bruno"), QStringLiteral("777"), QStringLiteral("000000")},
    {QStringLiteral("Carla"), QVariant(), QVariant()}, // no code, no rights
};

// Compared with operator==, so text, title, icon and buttons must all match. The icon comes before
// the buttons here, the reverse of the order msgBox takes them in.
const Mensagem PasswordInvalida{QStringLiteral("Password Inválida!"),
                                QStringLiteral("Acesso ao Vantor"), Icone::Informacao, Botoes::Ok};

// findText gives -1 for a name that is not listed, which leaves no user selected. setText sends no
// key presses, so the numeral filter of the code box is not exercised by this helper.
void escolhe(Acesso& a, const QString& nome, const QString& codigo) {
    a.ui.Utilizador->setCurrentIndex(a.ui.Utilizador->findText(nome));
    a.ui.Codigo->setText(codigo);
}

TEST(Acesso, ListsTheSupervisorThenTheNamedUsersAndProposesTheFirstUser) {
    Ambiente amb(Utilizadores);
    // Fixed before the form is built, because the proposed date is already in place after
    // construction.
    RelogioFixo hoje(QDate(2026, 3, 14));
    Acesso a;
    EXPECT_EQ(a.utilizadores(), (QStringList{QStringLiteral("[Supervisor]"), QStringLiteral("Ana"),
                                             QStringLiteral("Bruno"), QStringLiteral("Carla")}));
    EXPECT_EQ(a.ui.Utilizador->currentText(), QStringLiteral("Ana"));
    EXPECT_EQ(a.ui.DataEscolhida->selectedDate(), QDate(2026, 3, 14));
    EXPECT_TRUE(a.ui.Codigo->text().isEmpty());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Vantor 64"));
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
}

TEST(Acesso, WrongCodeShowsTheMessageAndLeavesTheFormAsItWas) {
    Ambiente amb(Utilizadores);
    Acesso a;
    escolhe(a, QStringLiteral("Bruno"), QStringLiteral("778"));
    a.continuar();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0], PasswordInvalida);
    // Rejected is also the result of a dialog that has not been closed, so this shows only that
    // the log-in was not accepted.
    EXPECT_EQ(a.result(), QDialog::Rejected);
    EXPECT_EQ(a.ui.Utilizador->currentText(), QStringLiteral("Bruno"));
    EXPECT_EQ(a.ui.Codigo->text(), QStringLiteral("778"));
    EXPECT_TRUE(talvex::NomeUtilizador.isEmpty());

    // the right code afterwards logs in
    a.ui.Codigo->setText(QStringLiteral("777"));
    a.continuar();
    // Still one box: the count includes the earlier wrong code, and the right one added none.
    EXPECT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Bruno"));
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("000000"));
}

TEST(Acesso, CodesStayWithTheirUsersPastARowWithoutName) {
    Ambiente amb(Utilizadores);
    Acesso a;
    // The unnamed row stands between Ana and Bruno. If codes were kept by row but names by list
    // place, Bruno, the second named user, would be matched with the second row's code, 9999.
    escolhe(a, QStringLiteral("Bruno"), QStringLiteral("9999")); // the unnamed row's code
    a.continuar();
    EXPECT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_NE(a.result(), QDialog::Accepted);
}

TEST(Acesso, RightCodeSetsTheLogInState) {
    Ambiente amb(Utilizadores);
    Acesso a;
    // A chosen date, not the proposed one, so the check on DataTrabalho shows that the calendar's
    // selection is what gets handed on.
    a.ui.DataEscolhida->setSelectedDate(QDate(2026, 1, 31));
    escolhe(a, QStringLiteral("Ana"), QStringLiteral("1234"));
    a.continuar();
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Ana"));
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("110100"));
    EXPECT_EQ(talvex::DataTrabalho, QDate(2026, 1, 31));
}

TEST(Acesso, UserWithoutCodeLogsInWithAnEmptyCode) {
    Ambiente amb(Utilizadores);
    Acesso a;
    // Carla's Valor is null, which LeUtilizadoresAcesso lists as an empty code, so an empty box is
    // the matching entry.
    escolhe(a, QStringLiteral("Carla"), QString());
    a.continuar();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Carla"));
    EXPECT_TRUE(talvex::PermissoesUtilizador.isEmpty()); // a null rights field
}

TEST(Acesso, SupervisorUsesTheInstallationCodeAndGetsTheDefaultRights) {
    Ambiente amb(Utilizadores);
    Acesso a;
    // This is Ana's code, which shows that a listed user's code does not open the supervisor's
    // entry.
    escolhe(a, QStringLiteral("[Supervisor]"), QStringLiteral("1234"));
    a.continuar();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0], PasswordInvalida);
    a.ui.Codigo->setText(teste::CodigoSupervisor);
    a.continuar();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("[Supervisor]"));
    // No fixture row holds these rights, so they cannot have been read from Tabelas.
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("11110001"));
}

TEST(Acesso, SupervisorWithoutACodeSettingNeverLogsIn) {
    Ambiente amb(Utilizadores);
    // Cleared once Ambiente is in place and before the form is used. An empty code matches a user
    // without one, such as Carla, but an unset supervisor hash must refuse it.
    instalacao().hashCodigoSupervisor.clear();
    Acesso a;
    escolhe(a, QStringLiteral("[Supervisor]"), QString());
    a.continuar();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0], PasswordInvalida);
    EXPECT_NE(a.result(), QDialog::Accepted);
}

TEST(Acesso, NoUserRowsOffersGeralWithAnEmptyCode) {
    Ambiente amb; // an empty Tabelas
    Acesso a;
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    EXPECT_EQ(a.utilizadores(), (QStringList{QStringLiteral("[Supervisor]"), QStringLiteral("Geral")}));
    EXPECT_EQ(a.ui.Utilizador->currentText(), QStringLiteral("Geral"));
    // Checked before continuar is called: with no users to list, the default rights are in place
    // as soon as the form is built.
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("11110001"));
    a.continuar();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Geral"));
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("11110001"));
}

// Each date form in the list at the end of the suite runs as a test of its own, with its own
// Ambiente and form.
class FormaDaData : public ::testing::TestWithParam<const char*> {};

TEST_P(FormaDaData, AnotherShortDateFormIsRefusedEvenWithTheRightCode) {
    Ambiente amb(Utilizadores);
    const QString forma = QString::fromLatin1(GetParam());
    // Replaces the system's short date with the form under test, so the check does not depend on
    // how the machine is set up.
    formatoDataSistema() = [forma](const QDate& d) { return d.toString(forma); };
    // Day and month both have one digit, so that d-M-yyyy gives 5-3-2026 and differs from
    // 05-03-2026. On a date such as 14 December the two forms would look the same and the refusal
    // could not be seen.
    RelogioFixo hoje(QDate(2026, 3, 5));
    Acesso a;
    escolhe(a, QStringLiteral("Ana"), QStringLiteral("1234"));
    a.continuar();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0].titulo, QStringLiteral("Erro do Windows"));
    EXPECT_EQ(amb.mensagens.mostradas[0].texto,
              QStringLiteral("Erro na busca da data do sistema.\n\r"
                             "O windows está mal configurado na opção da data.\n\r"
                             "Para corrigir o erro:\n\r"
                             "- abra o Painel de controlo\n\r"
                             "- Definições regionais\n\r"
                             "- Separador Data\n\r"
                             "- Altere o estilo de data abreviada: dd-MM-aaaa\n\r"
                             "- e o separador da Data para '-'"));
    EXPECT_NE(a.result(), QDialog::Accepted);
    // the name and the date are already set, the rights are not
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Ana"));
    EXPECT_TRUE(talvex::PermissoesUtilizador.isEmpty());

    // with the setting corrected, the same press goes through
    formatoDataSistema() = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    // Neither the user nor the code is entered again, so the refusal must have left both in the
    // form.
    a.continuar();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("110100"));
}

INSTANTIATE_TEST_SUITE_P(Formas, FormaDaData,
                         ::testing::Values("dd/MM/yyyy", "dd-MM-yy", "d-M-yyyy", "yyyy-MM-dd",
                                           "dd.MM.yyyy"));

TEST(Acesso, CodeBoxTakesNumeralsAndBackspaceOnly) {
    Ambiente amb(Utilizadores);
    Acesso a;
    a.show();
    a.ui.Codigo->setFocus();
    // The letter, the blank and the hyphen are each refused with one beep, which gives the three
    // beeps expected below; 1, 2 and 3 go in.
    QTest::keyClicks(a.ui.Codigo, QStringLiteral("1a2 -3"));
    EXPECT_EQ(a.ui.Codigo->text(), QStringLiteral("123"));
    EXPECT_EQ(amb.mensagens.bips, 3);
    QTest::keyClick(a.ui.Codigo, Qt::Key_Backspace);
    EXPECT_EQ(a.ui.Codigo->text(), QStringLiteral("12"));
    // Five more numerals after 12 would make seven, so the last one, 7, is dropped. The beep count
    // stays at 3 because going over the length makes no sound.
    QTest::keyClicks(a.ui.Codigo, QStringLiteral("34567"));
    EXPECT_EQ(a.ui.Codigo->text(), QStringLiteral("123456")); // six at most
    EXPECT_EQ(amb.mensagens.bips, 3);
}

TEST(Acesso, OnlyLookupRowsStillOffersGeral) {
    Ambiente amb({{QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("1")}});
    // Only rows of Tipo 1 are removed, and before the form is built; rows of another Tipo must not
    // count as users.
    talvex::BaseDados.execute(QStringLiteral("delete from Tabelas where Tipo = 1"));
    Acesso a;
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    EXPECT_EQ(a.utilizadores(), (QStringList{QStringLiteral("[Supervisor]"), QStringLiteral("Geral")}));
}

// A database that keeps a code in the clear, numerals only: the right code
// logs in once and the row then holds its hash, which the next log-in uses.
TEST(Acesso, ClearNumericCodeLogsInOnceAndIsStoredHashed) {
    Ambiente amb;
    {
        auto bd = talvex::db::Database::open(amb.caminho(QStringLiteral("talvex64.mdb")));
        // The blanks around 4321 are deliberate: typing the bare numerals must match, and
        // CifraCodigoGuardado must find the row by its trimmed value.
        bd.execute(QStringLiteral("insert into Tabelas (Tipo, Designação, Valor, permissões) "
                                  "values (1, 'Dora', ' 4321 ', '011100')"));
        // This separate connection is closed before AbreBaseDados is called, so the new row is in
        // the file by then.
        bd.close();
    }
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
    // Queries the table at each call, so the checks see what is stored and not a copy held by the
    // form.
    auto valor = [] {
        return talvex::BaseDados
            .scalar(QStringLiteral("select Valor from Tabelas where Designação = 'Dora'"))
            .toString();
    };
    {
        // This form ends with the block, so the second log-in further down starts from a new form
        // and what the table then holds.
        Acesso a;
        escolhe(a, QStringLiteral("Dora"), QStringLiteral("1234"));
        a.continuar();
        EXPECT_NE(a.result(), QDialog::Accepted);
        EXPECT_EQ(valor(), QStringLiteral(" 4321 ")) << "a wrong code changes nothing";
        a.ui.Codigo->setText(QStringLiteral("4321"));
        a.continuar();
        EXPECT_EQ(a.result(), QDialog::Accepted);
        EXPECT_EQ(talvex::PermissoesUtilizador, QStringLiteral("011100"));
    }
    // Only the prefix is compared, because an Argon2 hash carries a salt and its full text is not
    // fixed. The next check confirms that it is the hash of the numerals without the blanks.
    EXPECT_TRUE(valor().startsWith(QStringLiteral("$argon2"))) << valor().toStdString();
    EXPECT_TRUE(confereCodigo(valor(), QStringLiteral("4321")));
    Acesso outra;
    escolhe(outra, QStringLiteral("Dora"), QStringLiteral("4321"));
    outra.continuar();
    EXPECT_EQ(outra.result(), QDialog::Accepted);
    // The count covers both forms, since amb outlives them, so the log-in against the stored hash
    // showed no box.
    EXPECT_EQ(amb.mensagens.mostradas.size(), 1u); // the one wrong code
}

TEST(Acesso, SairRejects) {
    Ambiente amb(Utilizadores);
    Acesso a;
    a.sair();
    // Main goes on only with Accepted, so this result ends the run there.
    EXPECT_EQ(a.result(), QDialog::Rejected);
    EXPECT_TRUE(talvex::NomeUtilizador.isEmpty());
}

} // namespace
