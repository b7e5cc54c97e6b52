// The message service: the program's title for untitled boxes, scripted
// answers and input boxes, the database layer's boxes reaching the same
// recorder, and error numbers written with their blank.
#include "Mensagens.h"

#include <gtest/gtest.h>

using namespace talvex::shellui;

namespace {

TEST(Mensagens, UntitledBoxesShowTheProgramsTitleAndAnswersComeFromTheScript) {
    MensagensGuiao guiao;
    guiao.respondeCom(Resposta::Nao);
    EXPECT_EQ(msgBox(QStringLiteral("Continuar?"), Botoes::SimNao, Icone::Questao), Resposta::Nao);
    EXPECT_EQ(msgBox(QStringLiteral("De novo?"), Botoes::SimNao), Resposta::Sim); // unscripted
    EXPECT_EQ(msgBox(QStringLiteral("Feito"), Botoes::Ok, Icone::Nenhum, QStringLiteral("Título")),
              Resposta::Ok);
    ASSERT_EQ(guiao.mostradas.size(), 3u);
    EXPECT_EQ(guiao.mostradas[0].titulo, QStringLiteral("Vantor 64"));
    EXPECT_EQ(guiao.mostradas[0].icone, Icone::Questao);
    EXPECT_EQ(guiao.mostradas[2].titulo, QStringLiteral("Título"));
}

TEST(Mensagens, InputBoxesAreScriptedAndCancelledWhenUnscripted) {
    MensagensGuiao guiao;
    guiao.escreve(QStringLiteral("4321"));
    guiao.escreve(std::nullopt);
    EXPECT_EQ(inputBox(QStringLiteral("Código?")), std::optional<QString>(QStringLiteral("4321")));
    EXPECT_EQ(inputBox(QStringLiteral("Código?")), std::nullopt);
    EXPECT_EQ(inputBox(QStringLiteral("Código?"), QStringLiteral("Assinatura")), std::nullopt);
    ASSERT_EQ(guiao.pedidos.size(), 3u);
    EXPECT_EQ(guiao.pedidos[0].titulo, QStringLiteral("Vantor 64"));
    EXPECT_EQ(guiao.pedidos[2].titulo, QStringLiteral("Assinatura"));
}

TEST(Mensagens, DatabaseLayerBoxesReachTheSameService) {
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
        MensagensGuiao dentro;
        msgBox(QStringLiteral("a"));
        EXPECT_EQ(dentro.mostradas.size(), 1u);
    }
    msgBox(QStringLiteral("b"));
    ASSERT_EQ(fora.mostradas.size(), 1u);
    EXPECT_EQ(fora.mostradas[0].texto, QStringLiteral("b"));
}

TEST(Mensagens, ErrorNumbersCarryABlankForTheSign) {
    EXPECT_EQ(numeroErro(53), QStringLiteral(" 53"));
    EXPECT_EQ(numeroErro(3049), QStringLiteral(" 3049"));
    EXPECT_EQ(numeroErro(-1), QStringLiteral("-1"));
}

} // namespace
