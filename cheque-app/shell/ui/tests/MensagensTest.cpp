// The message service: the program's title for untitled boxes, scripted
// answers and input boxes, the database layer's boxes reaching the same
// recorder, error numbers written with their blank, and the real boxes: each
// button of each button set pressed by mouse gives its own answer.
#include "Mensagens.h"
#include "Ambiente.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex::shellui;

namespace {

TEST(Mensagens, UntitledBoxesShowTheProgramsTitleAndAnswersComeFromTheScript) {
    MensagensGuiao guiao;
    // One answer for three boxes: the first takes it, the others fall back on a default that
    // depends on their buttons, Sim for SimNao and Ok for Ok.
    guiao.respondeCom(Resposta::Nao);
    EXPECT_EQ(msgBox(QStringLiteral("Continuar?"), Botoes::SimNao, Icone::Questao), Resposta::Nao);
    EXPECT_EQ(msgBox(QStringLiteral("De novo?"), Botoes::SimNao), Resposta::Sim); // unscripted
    EXPECT_EQ(msgBox(QStringLiteral("Feito"), Botoes::Ok, Icone::Nenhum, QStringLiteral("Título")),
              Resposta::Ok);
    ASSERT_EQ(guiao.mostradas.size(), 3u);
    // The boxes are kept in the order shown, so the third entry is the one that gave its own
    // title.
    EXPECT_EQ(guiao.mostradas[0].titulo, QStringLiteral("Vantor 64"));
    EXPECT_EQ(guiao.mostradas[0].icone, Icone::Questao);
    EXPECT_EQ(guiao.mostradas[2].titulo, QStringLiteral("Título"));
}

TEST(Mensagens, InputBoxesAreScriptedAndCancelledWhenUnscripted) {
    MensagensGuiao guiao;
    guiao.escreve(QStringLiteral("4321"));
    // nullopt scripts a cancelled box. The third request finds the script used up and is cancelled
    // as well, but it is still recorded in pedidos.
    guiao.escreve(std::nullopt);
    EXPECT_EQ(inputBox(QStringLiteral("Código?")), std::optional<QString>(QStringLiteral("4321")));
    EXPECT_EQ(inputBox(QStringLiteral("Código?")), std::nullopt);
    EXPECT_EQ(inputBox(QStringLiteral("Código?"), QStringLiteral("Assinatura")), std::nullopt);
    ASSERT_EQ(guiao.pedidos.size(), 3u);
    EXPECT_EQ(guiao.pedidos[0].titulo, QStringLiteral("Vantor 64"));
    EXPECT_EQ(guiao.pedidos[2].titulo, QStringLiteral("Assinatura"));
}

TEST(Mensagens, DatabaseLayerBoxesReachTheSameService) {
    // The database layer calls its own MsgBox; the bridge carries that call to the service guiao
    // scripts, and the scripted answer back.
    instalaPonteMensagens();
    MensagensGuiao guiao;
    guiao.respondeCom(Resposta::Cancelar);
    EXPECT_EQ(talvex::MsgBox(QStringLiteral("Texto"), Botoes::OkCancelar, Icone::Critico),
              Resposta::Cancelar);
    ASSERT_EQ(guiao.mostradas.size(), 1u);
    EXPECT_EQ(guiao.mostradas[0], (Mensagem{QStringLiteral("Texto"), QStringLiteral("Vantor 64"),
                                            Icone::Critico, Botoes::OkCancelar}));
}

TEST(Mensagens, NestedScriptsRestoreTheOuterOne) {
    MensagensGuiao fora;
    {
        // Takes over as the recorder while it lives, and its end has to put fora back. The single
        // entry b in fora proves both: a did not leak out, and the later box was not lost.
        MensagensGuiao dentro;
        msgBox(QStringLiteral("a"));
        EXPECT_EQ(dentro.mostradas.size(), 1u);
    }
    msgBox(QStringLiteral("b"));
    ASSERT_EQ(fora.mostradas.size(), 1u);
    EXPECT_EQ(fora.mostradas[0].texto, QStringLiteral("b"));
}

TEST(Mensagens, ErrorNumbersCarryABlankForTheSign) {
    // A positive number gets a blank where the minus would stand, so 53 becomes three characters;
    // -1 fills that place with its sign.
    EXPECT_EQ(numeroErro(53), QStringLiteral(" 53"));
    EXPECT_EQ(numeroErro(3049), QStringLiteral(" 3049"));
    EXPECT_EQ(numeroErro(-1), QStringLiteral("-1"));
}

// A row is a button set, one way of closing its box and the answer msgBox must then return.
struct CasoBotao {
    Botoes botoes;
    QString legenda; // the button the user presses; empty: Escape
    Resposta esperada;
};

class CaixaReal : public ::testing::TestWithParam<CasoBotao> {};

// Every question the program asks uses one of these sets; a button that falls
// through to the Escape answer would make OK of "apagar o cheque" do nothing.
TEST_P(CaixaReal, ThePressedButtonIsTheAnswer) {
    const CasoBotao c = GetParam();
    // Takes away any scripted service, so that msgBox opens a real QMessageBox.
    defineServicoMensagens(nullptr);
    QStringList legendas;
    // Has to be set up before msgBox, which does not return until its box is closed. The handler
    // runs while the box is open, so the locals it captures by reference are still alive.
    teste::quandoModal("QMessageBox", [&](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        for (QAbstractButton* b : caixa->buttons())
            legendas << b->text();
        if (c.legenda.isEmpty()) {
            QTest::keyClick(caixa, Qt::Key_Escape);
            return;
        }
        // Buttons are found by their full text, so the & of a shortcut counts: &Sim matches, Sim
        // would not.
        for (QAbstractButton* b : caixa->buttons())
            if (b->text() == c.legenda) QTest::mouseClick(b, Qt::LeftButton);
    });
    const Resposta r = msgBox(QStringLiteral("Pergunta"), c.botoes, Icone::Questao);
    EXPECT_EQ(r, c.esperada) << c.legenda.toStdString() << " of "
                             << legendas.join(',').toStdString();
    // Guards against a right answer reached without the named button being in the box.
    if (!c.legenda.isEmpty()) EXPECT_TRUE(legendas.contains(c.legenda));
}

// Rows with an empty caption press Escape, which must give the answer that commits to least:
// Cancelar where the set has it, Nao for SimNao, and Ok when that is the only button.
INSTANTIATE_TEST_SUITE_P(
    TodosOsBotoes, CaixaReal,
    ::testing::Values(
        CasoBotao{Botoes::Ok, QStringLiteral("OK"), Resposta::Ok},
        CasoBotao{Botoes::Ok, {}, Resposta::Ok},
        CasoBotao{Botoes::OkCancelar, QStringLiteral("OK"), Resposta::Ok},
        CasoBotao{Botoes::OkCancelar, QStringLiteral("Cancelar"), Resposta::Cancelar},
        CasoBotao{Botoes::OkCancelar, {}, Resposta::Cancelar},
        CasoBotao{Botoes::SimNao, QStringLiteral("&Sim"), Resposta::Sim},
        CasoBotao{Botoes::SimNao, QStringLiteral("&Não"), Resposta::Nao},
        CasoBotao{Botoes::SimNao, {}, Resposta::Nao},
        CasoBotao{Botoes::SimNaoCancelar, QStringLiteral("&Sim"), Resposta::Sim},
        CasoBotao{Botoes::SimNaoCancelar, QStringLiteral("&Não"), Resposta::Nao},
        CasoBotao{Botoes::SimNaoCancelar, QStringLiteral("Cancelar"), Resposta::Cancelar},
        CasoBotao{Botoes::SimNaoCancelar, {}, Resposta::Cancelar},
        CasoBotao{Botoes::RepetirCancelar, QStringLiteral("&Repetir"), Resposta::Repetir},
        CasoBotao{Botoes::RepetirCancelar, QStringLiteral("Cancelar"), Resposta::Cancelar},
        CasoBotao{Botoes::RepetirCancelar, {}, Resposta::Cancelar}));

TEST(Mensagens, EveryStandardButtonOfEverySetHasAnAnswer) {
    for (Botoes b : {Botoes::Ok, Botoes::OkCancelar, Botoes::SimNao, Botoes::SimNaoCancelar,
                     Botoes::RepetirCancelar}) {
        const auto padrao = botoesPadrao(b);
        // Each standard button is one bit, so doubling from FirstButton to LastButton tries them
        // in turn: Ok is 0x400, the next 0x800. No box is opened; a button added to a set but not
        // to respostaDoBotao fails here.
        for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
            if (padrao & QMessageBox::StandardButton(bit))
                EXPECT_TRUE(respostaDoBotao(bit).has_value()) << static_cast<int>(b) << " " << bit;
    }
}

} // namespace
