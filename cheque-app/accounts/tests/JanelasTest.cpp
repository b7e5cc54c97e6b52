// The accounts windows inside the main window: the menus open them as
// fixed MDI windows, the movements window refuses a user without the
// accounts right when it becomes active, and closing the account records
// window enables the main window again.
#include "Ambiente.h"

#include "Base.h"
#include "Clientes.h"
#include "ContasBancos.h"
#include "EstadoAcesso.h"
#include "JanelasPrograma.h"
#include "RegistoContas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// The accounts windows are registered before the main window is built, and the main window lives
// in an inner block so that it and its subwindows are destroyed before esqueceJanelas runs at the
// end.
TEST(JanelasContas, MenusAbremAsJanelasFixas) {
    teste::Ambiente a;
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"));
    a.refresca();
    registaJanelasContas();
    {
        shellui::Base base;
        base.resize(1000, 700);
        base.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base));
        base.itemEscolhido(shellui::Menu::Tabelas, 0);
        auto* clientes = qobject_cast<Clientes*>(base.janelaAberta(shellui::Janela::Clientes));
        ASSERT_NE(clientes, nullptr);
        // A QMdiArea puts each widget inside a QMdiSubWindow, so the frame that carries the window
        // flags is the parent of the accounts window, not the window itself.
        auto* sub = qobject_cast<QMdiSubWindow*>(clientes->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(clientes->controlos().Sigla->text(), QStringLiteral("BPI"));

        base.itemEscolhido(shellui::Menu::Janelas, 9);
        auto* mov = ContasBancos::instancia(false);
        ASSERT_NE(mov, nullptr);
        EXPECT_EQ(base.janelaAberta(shellui::Janela::ContasBancos), mov);

        clientes->controlos().Sair->click();
        // A widget handed to deleteLater goes when its DeferredDelete event is delivered. The test
        // runs no event loop, so it delivers these events itself before asking whether the window
        // is gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(base.janelaAberta(shellui::Janela::Clientes), nullptr);

        // Closed by its frame while a report window holds the main window.
        base.itemEscolhido(shellui::Menu::Tabelas, 0);
        clientes = qobject_cast<Clientes*>(base.janelaAberta(shellui::Janela::Clientes));
        ASSERT_NE(clientes, nullptr);
        base.setEnabled(false);
        qobject_cast<QMdiSubWindow*>(clientes->parentWidget())->close();
        // Checked straight after close(), with no events processed between, so the main window has
        // to be enabled while the frame closes and not by some later event.
        EXPECT_TRUE(base.isEnabled());
        base.areaMdi()->closeAllSubWindows();
        QApplication::processEvents();
    }
    shellui::esqueceJanelas();
}

TEST(JanelasContas, SemDireitoDeContasAJanelaDeMovimentosFecha) {
    teste::Ambiente a;
    registaJanelasContas();
    {
        shellui::Base base;
        base.resize(1000, 700);
        base.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base));
        // The operator and the rights string are set before the window opens, so that they are in
        // force when it is activated.
        NomeUtilizador = QStringLiteral("Ana");
        PermissoesUtilizador = QStringLiteral("10110001");
        QWidget* w = base.abreJanela(shellui::Janela::ContasBancos);
        ASSERT_NE(w, nullptr);
        base.areaMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        // The window goes away through posted events, so each round runs the event loop and then
        // the deferred deletions. The limit of five rounds makes a window that stays open fail the
        // expectation below instead of hanging the test.
        for (int i = 0; i < 5 && ContasBancos::instancia(false); ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(ContasBancos::instancia(false), nullptr);
        ASSERT_FALSE(a.mensagens.mostradas.empty());
        EXPECT_EQ(a.mensagens.mostradas.back().texto,
                  QStringLiteral("O operador Ana não tem permissão para aceder a esta opção."));
        base.areaMdi()->closeAllSubWindows();
    }
    shellui::esqueceJanelas();
}

} // namespace
