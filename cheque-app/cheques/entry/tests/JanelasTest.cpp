// The cheque form and the balance panel inside the main window: the form
// opens the panel for its holder list, and each activation of the form
// refreshes the panel.
#include "AmbienteDados.h"
#include "SaldoUp.h"
#include "Talvex64.h"

#include "Base.h"
#include "JanelasPrograma.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using teste::euros;

namespace {

// Nothing here opens the panel directly, so whatever is found of it comes from opening the form.
TEST(Janelas, TheChequeFormOpensThePanelAndEachActivationRefreshesIt) {
    teste::AmbienteDados a;
    a.conta(QStringLiteral("BCP"));
    a.movimento(QStringLiteral("BCP"), euros("80.5"), euros("30"));
    a.refresca();
    // Both registrations must come before abreJanela, which needs a way to build the form, and
    // opening the form in turn needs one for the panel.
    shellui::registaJanela(shellui::Janela::Cheques,
                           [](QWidget*, const QString&) { return new entry::Talvex64; });
    shellui::registaJanela(shellui::Janela::SaldoUp,
                           [](QWidget*, const QString&) { return new balances::SaldoUp; });
    {
        shellui::Base base;
        base.resize(1000, 700);
        base.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base));
        QWidget* form = base.abreJanela(shellui::Janela::Cheques);
        ASSERT_NE(form, nullptr);
        balances::SaldoUp* painel = balances::SaldoUp::instancia(false);
        ASSERT_NE(painel, nullptr);
        EXPECT_EQ(base.janelaAberta(shellui::Janela::SaldoUp), painel);
        ASSERT_EQ(painel->titular()->count(), 2); // BCP and Todos
        auto* subPainel = qobject_cast<QMdiSubWindow*>(painel->parentWidget());
        auto* subForm = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(subPainel && subForm);
        EXPECT_FALSE(subPainel->windowFlags() & Qt::WindowMaximizeButtonHint);
        QApplication::processEvents();
        EXPECT_EQ(subPainel->y(), 1);
        // 1000 is the width given to base above, so the panel's left edge is expected at 1000 -
        // 133 - 13 = 854.
        EXPECT_EQ(subPainel->x(), 1000 - 133 - 13);

        painel->titular()->setEditText(QStringLiteral("BCP"));
        // The panel is activated first so that making the form active afterwards is a real change
        // of sub-window, which is what triggers the refresh.
        base.areaMdi()->setActiveSubWindow(subPainel);
        base.areaMdi()->setActiveSubWindow(subForm);
        QApplication::processEvents();
        // The one movement takes out 80.5 and brings in 30, so the balance is 30 - 80.5 = -50.5,
        // shown with a comma and two decimals.
        EXPECT_EQ(painel->caixaSaldo()->text(), QStringLiteral("-50,50"));
        base.areaMdi()->closeAllSubWindows();
    }
    shellui::esqueceJanelas();
}

} // namespace
