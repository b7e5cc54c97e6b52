// The form Diario offscreen: the journal written on opening with the
// program's settings and clock, and one more day for each date change.
#include "Diario.h"

#include "EstadoAcesso.h"
#include "Mensagens.h"
#include "Relogio.h"
#include "database/BaseDados.h"
#include "talvex/testsupport/PastaPrograma.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace talvex::journal;

// The form is run twice over the same database and settings, first on its own and then inside an
// MDI area. The clock, working date, user name and welcome setting are all in place before the
// form is built, because the constructor already writes the first day.
TEST(FormDiario, OpensWithTheWorkingDayAndAddsADayPerDateChange) {
    talvex::testsupport::PastaPrograma pasta;
    talvex::AbreBaseDados(1);
    talvex::shellui::MensagensGuiao mensagens;
    talvex::shellui::RelogioFixo relogio(QDateTime(QDate(2026, 3, 14), QTime(9, 5)));
    talvex::DataTrabalho = QDate(2026, 3, 14);
    talvex::NomeUtilizador = QStringLiteral("Caixa");
    talvex::ConfiguracaoPrograma() = {};
    talvex::ConfiguracaoPrograma().BoasVindas = 1;
    ServicosDiario s = ServicosDiarioPrograma();
    std::vector<QString> clipboard;
    // Collects the clipboard texts in a local list, so the test can prove that none was sent. The
    // list is declared outside the block and so outlives the form that writes to it.
    s.areaTransferencia = [&](const QString& t) { clipboard.push_back(t); };
    {
        Diario d(nullptr, s);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Agenda financeira"));
        EXPECT_EQ(d.ui.DataX->date(), QDate(2026, 3, 14));
        const QStringList linhas = d.ui.Texto->toPlainText().split(u'\n');
        ASSERT_GE(linhas.size(), 2);
        EXPECT_EQ(linhas[0], QStringLiteral("Diário do dia 14-03-2026"));
        EXPECT_EQ(linhas[1], QStringLiteral("Bom dia Caixa. Início da sessão às 09:05"));
        // The opening day plus these two changes make three titles: 14, 15 and 16 March.
        d.ui.DataX->setDate(QDate(2026, 3, 15));
        d.ui.DataX->setDate(QDate(2026, 3, 16));
        const QString todo = d.ui.Texto->toPlainText();
        EXPECT_EQ(todo.count(QStringLiteral("Diário do dia ")), 3);
        EXPECT_TRUE(todo.contains(QStringLiteral("Diário do dia 16-03-2026")));
        EXPECT_TRUE(clipboard.empty()); // the voice setting is off
    }
    {
        QMdiArea area;
        area.resize(800, 700);
        area.show();
        // No delete is needed: the area owns the subwindow, which owns the form.
        auto* d = new Diario(nullptr, s);
        QMdiSubWindow* sub = area.addSubWindow(d);
        sub->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(sub->pos(), QPoint(0, 369));
    }
    EXPECT_TRUE(mensagens.mostradas.empty());
    // The configuration is shared by the whole process, so it is reset for the tests that run
    // after this one.
    talvex::ConfiguracaoPrograma() = {};
}
