// Qt's own texts once the program's translator is installed, run under a
// Portuguese user's locale: the file dialog the forms open to save a text,
// the standard buttons of a message box and the context menus of the
// one-line and the rich text boxes.
#include "TraducoesQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>


using talvex::shellui::InstalaTraducoesQt;
using talvex::shellui::TradutorQt;

namespace {

// The program's translator on the test binary's application, once.
bool instalaUmaVez() {
    static const bool instalado = InstalaTraducoesQt(*QCoreApplication::instance());
    return instalado;
}

class TraducoesQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { instalaUmaVez(); }
};

QStringList textosDoMenu(QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) r << a->text().section(u'\t', 0, 0); // without the shortcut
    delete m;
    return r;
}

TEST_F(TraducoesQt, TheLocaleIsPortuguese) {
    EXPECT_EQ(qgetenv("LANG"), QByteArray("pt_PT.UTF-8"));
    EXPECT_TRUE(instalaUmaVez());
}

TEST_F(TraducoesQt, TheSaveFileDialogSpeaksPortuguese) {
    // The dialog as the forms open it, read while it is up.
    QString aceitar, cancelar, titulo;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return; // the expectations below fail
        if (auto* botoes = d->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : botoes->buttons()) {
                if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole) aceitar = b->text();
                if (botoes->buttonRole(b) == QDialogButtonBox::RejectRole) cancelar = b->text();
            }
        titulo = d->windowTitle();
        d->reject();
    });
    QFileDialog::getSaveFileName(nullptr, {}, {}, QStringLiteral("Texto (*.rtf)"), nullptr,
                                 QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(aceitar, QStringLiteral("&Gravar"));
    EXPECT_EQ(cancelar, QStringLiteral("Cancelar"));
    EXPECT_EQ(titulo, QStringLiteral("Gravar Como"));
}

TEST_F(TraducoesQt, MessageBoxButtonsSpeakPortuguese) {
    QMessageBox m(QMessageBox::Question, QStringLiteral("Vantor 64"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Save);
    EXPECT_EQ(m.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(m.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(m.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(m.button(QMessageBox::Save)->text(), QStringLiteral("Gravar"));
}

TEST_F(TraducoesQt, TextBoxMenusSpeakPortuguese) {
    QLineEdit linha;
    const QStringList l = textosDoMenu(linha.createStandardContextMenu());
    EXPECT_TRUE(l.contains(QStringLiteral("&Desfazer"))) << l.join('|').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Seleccionar Tudo"))) << l.join('|').toStdString();
    QTextEdit texto;
    const QStringList t = textosDoMenu(texto.createStandardContextMenu());
    EXPECT_TRUE(t.contains(QStringLiteral("&Desfazer"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Seleccionar Tudo"))) << t.join('|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Select All")));
}

TEST_F(TraducoesQt, WithoutTheCataloguesNothingIsInstalled) {
    TradutorQt t;
    EXPECT_FALSE(t.carrega(QStringLiteral("/nonexistent-qt-translations")));
    EXPECT_TRUE(t.isEmpty());
}

} // namespace
