// The start-up routine end to end over a fixture folder: the splash closes
// after its ticks and before anything else shows, the log-in leads to the
// main window with its caption, and leaving the log-in ends the run.
#include "Principal.h"
#include "Acesso.h"
#include "Ambiente.h"
#include "Apresentacao.h"
#include "Base.h"
#include "EstadoAcesso.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/ValidaConfiguracao.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

using namespace talvex::shellui;
using teste::Ambiente;

namespace {

TEST(Apresentacao, ClosesItselfOnTheSixthTick) {
    Apresentacao a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(a.findChild<QLabel*>(QStringLiteral("Versao"))->text(), QStringLiteral("Versão 4.5"));
    QElapsedTimer relogio;
    relogio.start();
    // Nobody presses anything: exec returns only because the splash accepts itself from its own
    // timer.
    EXPECT_EQ(a.exec(), QDialog::Accepted);
    const qint64 passou = relogio.elapsed();
    EXPECT_EQ(a.tiques(), 6);
    // Only a lower bound, with 50 ms of slack: a timer may fire slightly early, and a busy machine
    // can stretch the wait by any amount.
    EXPECT_GE(passou, 6 * Apresentacao::IntervaloTimer_ms - 50);
    EXPECT_FALSE(a.isVisible());
}

// Looks for a splash that is on screen, not one that merely exists, so a hidden Apresentacao
// counts as closed.
bool apresentacaoVisivel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Apresentacao*>(w) && w->isVisible()) return true;
    return false;
}

TEST(Principal, FromSplashThroughLogInToTheMainWindow) {
    Ambiente amb({{QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("111111")}});
    bool apresentacaoFechada = false;
    QStringList listados;
    // Set up before Main, which blocks inside the modal log-in until this handler has closed it.
    teste::quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
        auto* a = static_cast<Acesso*>(w);
        // Has to be taken while the log-in is open: by the time Main returns the splash would be
        // gone in either order. The user list is copied out here for the same reason, as the
        // dialog belongs to Main.
        apresentacaoFechada = !apresentacaoVisivel();
        listados = a->utilizadores();
        // No user is picked, yet Ana is logged in below, so the log-in must open on her even
        // though [Supervisor] comes first in the list.
        a->ui.Codigo->setText(QStringLiteral("1234"));
        a->ui.Comando_1->click();
    });
    Base* base = Main();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(apresentacaoFechada);
    EXPECT_EQ(listados, (QStringList{QStringLiteral("[Supervisor]"), QStringLiteral("Ana")}));
    EXPECT_EQ(base->windowTitle(), QStringLiteral("Vantor 64 - Oficina Exemplo, Lda."));
    EXPECT_TRUE(base->isVisible());
    EXPECT_TRUE(base->isMaximized());
    EXPECT_EQ(talvex::NomeUtilizador, QStringLiteral("Ana"));
    EXPECT_EQ(talvex::FormatoValor, QStringLiteral("##,###,###,##0.00"));
    // a fresh folder: the missing settings are named; "Sim" starts from the
    // installation's, with its generic layout
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(amb.mensagens.mostradas[0].texto.startsWith(
        QStringLiteral("O ficheiro de definições Talvex64.sys não existe")));
    EXPECT_EQ(amb.mensagens.mostradas[0].botoes, Botoes::SimNao);
    EXPECT_EQ(talvex::Aparado(talvex::ConfiguracaoPrograma().impressora),
              QStringLiteral("Generica"));
    EXPECT_TRUE(QFile::exists(amb.caminho(QStringLiteral("Talvex64.sys"))));
    // Closing the main window must also close the database; processEvents lets whatever the close
    // has queued run before that is checked.
    base->close();
    QApplication::processEvents();
    EXPECT_FALSE(talvex::BaseDados.isOpen());
}

// A garbled folder file: the user is told, and the shipped code is refused.
TEST(Principal, AGarbledInstallationFileIsReportedAndTheShippedCodeNeverLogsIn) {
    Ambiente amb({{QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("111111")}});
    {
        // Comes after amb is set up and truncates, so the garbage is all the file holds when Main
        // reads it.
        QFile f(amb.caminho(FicheiroInstalacao));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\xff\xfe garbage \x01\x02");
    }
    teste::quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
        auto* a = static_cast<Acesso*>(w);
        a->ui.Utilizador->setCurrentIndex(0); // [Supervisor]
        a->ui.Codigo->setText(QStringLiteral("123456"));
        // Comando_1 tries the code. The refusal leaves the log-in open, so Comando_0 is needed to
        // leave it and let Main return.
        a->ui.Comando_1->click();
        a->ui.Comando_0->click();
    });
    EXPECT_EQ(Main(), nullptr);
    // Two boxes are needed for the entries read below: the damaged file is reported first, before
    // the log-in, and the refused code second.
    ASSERT_GE(amb.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(amb.mensagens.mostradas[0].titulo, QStringLiteral("Ficheiro de instalação"));
    EXPECT_TRUE(amb.mensagens.mostradas[0].texto.contains(QStringLiteral("está danificado")));
    EXPECT_TRUE(amb.mensagens.mostradas[0].texto.contains(QStringLiteral("talvex64-setup")));
    EXPECT_EQ(amb.mensagens.mostradas[1].texto, QStringLiteral("Password Inválida!"));
}

// The bytes to put in Talvex64.sys and a piece of the text that the box about them must contain.
struct CasoDefinicoes {
    const char* nome;
    QByteArray conteudo;
    const char* problema;
};

class DefinicoesTest : public ::testing::TestWithParam<CasoDefinicoes> {};

// A settings file that cannot be trusted: named; "Não" ends the run with
// nothing changed, "Sim" keeps the old file aside and starts from defaults.
TEST_P(DefinicoesTest, ADamagedSettingsFileIsNamedAndNeverRunOn) {
    // Both answers are tried on the same bytes, each in its own Ambiente, so the second pass does
    // not see a file the first has replaced.
    for (const Resposta resposta : {Resposta::Nao, Resposta::Sim}) {
        Ambiente amb({{QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("111111")}});
        const QString sys = amb.caminho(QStringLiteral("Talvex64.sys"));
        {
            QFile f(sys);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(GetParam().conteudo);
        }
        // The log-in comes before the settings are questioned, since leaving it shows no box at
        // all. Both passes therefore have to log in to reach the question, the one answered Nao
        // too.
        teste::quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
            auto* a = static_cast<Acesso*>(w);
            a->ui.Codigo->setText(QStringLiteral("1234"));
            a->ui.Comando_1->click();
        });
        amb.mensagens.respondeCom(resposta);
        Base* base = Main();
        ASSERT_FALSE(amb.mensagens.mostradas.empty());
        const Mensagem& m = amb.mensagens.mostradas[0];
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(GetParam().problema)))
            << m.texto.toStdString();
        EXPECT_EQ(m.titulo, QStringLiteral("Definições do programa"));
        if (resposta == Resposta::Nao) {
            EXPECT_EQ(base, nullptr);
            QFile f(sys);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), GetParam().conteudo); // untouched
        } else {
            ASSERT_NE(base, nullptr);
            // nullopt means that no field is at fault: the run goes on with sound settings, not
            // with what was read from the damaged file.
            EXPECT_EQ(talvex::ProblemaConfiguracao(talvex::ConfiguracaoPrograma()), std::nullopt);
            EXPECT_EQ(talvex::Aparado(talvex::ConfiguracaoPrograma().LocalEmissao),
                      QStringLiteral("Lisboa"));
            // The old file must survive byte for byte under the added ending, so that its contents
            // can still be looked at.
            QFile f(sys + QStringLiteral(".danificado"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), GetParam().conteudo);
            // Main hands the window to its caller; it is deleted here so that it does not outlive
            // this pass's Ambiente.
            delete base;
        }
    }
}

// Garbage that is the same on every run, so a failure can be repeated. The unsigned product wraps
// at 32 bits by rule, and the top byte is taken because the low bits of such a generator repeat
// quickly. The first step gives 3554416254, whose top byte is 211.
QByteArray lixo(int n) {
    QByteArray b;
    quint32 x = 12345;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b.append(char(x >> 24));
    }
    return b;
}

// For 534 bytes the message has to go as far as naming a field; for 100 it is enough that the file
// is called damaged.
INSTANTIATE_TEST_SUITE_P(Ficheiros, DefinicoesTest,
                         ::testing::Values(CasoDefinicoes{"Lixo", lixo(534),
                                                          "está danificado: o campo"},
                                           CasoDefinicoes{"Curto", lixo(100), "está danificado"}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Principal, WrongCodeThenRightCode) {
    Ambiente amb({{QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("111111")}});
    teste::quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
        auto* a = static_cast<Acesso*>(w);
        // Both tries happen in one run of the handler: after the refusal the same dialog is still
        // open and its controls can be used again.
        a->ui.Codigo->setText(QStringLiteral("4321"));
        a->ui.Comando_1->click();
        a->ui.Codigo->setText(QStringLiteral("1234"));
        a->ui.Comando_1->click();
    });
    Base* base = Main();
    ASSERT_NE(base, nullptr);
    // At least one, not exactly one: after the log-in the question about the missing settings may
    // add another box.
    ASSERT_GE(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0],
              (Mensagem{QStringLiteral("Password Inválida!"), QStringLiteral("Acesso ao Vantor"),
                        Icone::Informacao, Botoes::Ok}));
    delete base;
}

TEST(Principal, LeavingTheLogInEndsTheRunWithoutTheMainWindow) {
    Ambiente amb;
    teste::quandoModal("talvex::shellui::Acesso",
                       [](QWidget* w) { static_cast<Acesso*>(w)->ui.Comando_0->click(); });
    EXPECT_EQ(Main(), nullptr);
    EXPECT_EQ(janelaPrincipal(), nullptr);
    EXPECT_FALSE(talvex::BaseDados.isOpen());
    // The folder has no settings file, yet nothing is asked: that question must wait until someone
    // has logged in.
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
}

// An error number and whether the start-up goes on after a step fails with it.
struct CasoPasso {
    int erro;
    bool segue;
};

class PassoMainTest : public ::testing::TestWithParam<CasoPasso> {};

// The file errors skip the failing step silently; any other ends the run
// with the start-up's message.
TEST_P(PassoMainTest, PassaOsErrosDeFicheiroETerminaComOsOutros) {
    Ambiente amb;
    bool depois = false;
    // True tells the caller to go on with the next step, false to stop. The DbError must not get
    // out of PassoMain in either case.
    const bool segue = PassoMain([&] {
        throw talvex::db::DbError(GetParam().erro, QStringLiteral("falha"));
        depois = true;
    });
    EXPECT_EQ(segue, GetParam().segue);
    EXPECT_FALSE(depois);
    if (GetParam().segue) {
        EXPECT_TRUE(amb.mensagens.mostradas.empty());
    } else {
        // The number follows the text directly: for 3024 the message ends in "Código: 3024",
        // without the extra sign blank that numeroErro puts in.
        ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
        EXPECT_EQ(amb.mensagens.mostradas[0],
                  (Mensagem{QStringLiteral("Problemas na abertura ou fecho das bases de dados. "
                                           "Código: ") +
                                QString::number(GetParam().erro),
                            QStringLiteral("Vantor 64 - Main"), Icone::Nenhum, Botoes::Ok}));
    }
}

// The errors passed over are picked one by one, not by range: 70 lies between 58 and 75, which are
// skipped, and still ends the run.
INSTANTIATE_TEST_SUITE_P(Erros, PassoMainTest,
                         ::testing::Values(CasoPasso{75, true}, CasoPasso{53, true},
                                           CasoPasso{58, true}, CasoPasso{3024, false},
                                           CasoPasso{70, false}, CasoPasso{3049, false}));

TEST(Principal, UmPassoSemErroCorreInteiro) {
    Ambiente amb;
    int corridas = 0;
    // Without an error the answer is the same true as for a skipped step, so the count is what
    // shows that the step ran, and ran once.
    EXPECT_TRUE(PassoMain([&] { ++corridas; }));
    EXPECT_EQ(corridas, 1);
}

} // namespace
