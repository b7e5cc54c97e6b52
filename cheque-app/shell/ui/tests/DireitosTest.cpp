// The rights checks: who is let through, where a short rights string grants
// and where it refuses, and the exact refusal texts.
#include "Direitos.h"
#include "Mensagens.h"

#include <gtest/gtest.h>

using namespace talvex::shellui;

namespace {

// One row of the table: the check, who asks, that user's rights string and the expected answer.
// The texts are UTF-8 literals, turned into QString in the test body.
struct Caso {
    Verificacao v;
    const char* nome;
    // Rights are read by position from the left. The string may be shorter than six characters or
    // empty, and those rows fix what a missing position means.
    const char* permissoes;
    bool permitido;
};

class DireitosTest : public ::testing::TestWithParam<Caso> {};

TEST_P(DireitosTest, AnswersAsTheTableSays) {
    const Caso& c = GetParam();
    // googletest would print a Caso as raw bytes, so the failure text spells out the name, the
    // rights and the check's number.
    EXPECT_EQ(temDireito(c.v, QString::fromUtf8(c.nome), QString::fromUtf8(c.permissoes)),
              c.permitido)
        << c.nome << " " << c.permissoes << " check " << static_cast<int>(c.v);
}

// A single 0 among ones shows which position a check reads: 101111 stops MenuTabelas at the second
// character, 110111 MenuListagens at the third, 111011 SaldoUpTotais at the fourth. Two rules part
// ways when the character is missing or odd: MenuTabelas refuses on a 0 alone, so 1x passes, while
// ContasBancosActiva wants a 1, so 1x fails. Swapping one rule for the other would keep the
// all-zero and all-one rows passing and break only the short and odd ones. Names are compared with
// case, hence the refused [supervisor].
INSTANTIATE_TEST_SUITE_P(
    Tabela, DireitosTest,
    ::testing::Values(
        // six "0": every check refuses an ordinary user
        Caso{Verificacao::MenuTabelas, "Ana", "000000", false},
        Caso{Verificacao::MenuListagens, "Ana", "000000", false},
        Caso{Verificacao::ContasBancosActiva, "Ana", "000000", false},
        Caso{Verificacao::ContasBancosLinha, "Ana", "000000", false},
        Caso{Verificacao::SaldoUpTotais, "Ana", "000000", false},
        Caso{Verificacao::EliminarCheque, "Ana", "000000", false},
        Caso{Verificacao::GrelhaMovimentos, "Ana", "000000", false},
        Caso{Verificacao::EliminarMovimento, "Ana", "000000", false},
        // six "1": none refuses
        Caso{Verificacao::MenuTabelas, "Ana", "111111", true},
        Caso{Verificacao::ContasBancosActiva, "Ana", "111111", true},
        Caso{Verificacao::ContasBancosLinha, "Ana", "111111", true},
        Caso{Verificacao::EliminarMovimento, "Ana", "111111", true},
        // each position is its own right
        Caso{Verificacao::MenuTabelas, "Ana", "101111", false},
        Caso{Verificacao::MenuListagens, "Ana", "110111", false},
        Caso{Verificacao::SaldoUpTotais, "Ana", "111011", false},
        Caso{Verificacao::EliminarCheque, "Ana", "111101", false},
        Caso{Verificacao::GrelhaMovimentos, "Ana", "111110", false},
        Caso{Verificacao::MenuTabelas, "Ana", "010000", true},
        // a short string grants where "0" refuses, refuses where only "1" grants
        Caso{Verificacao::EliminarCheque, "Ana", "11", true},
        Caso{Verificacao::MenuListagens, "Ana", "", true},
        Caso{Verificacao::ContasBancosActiva, "Ana", "1", false},
        Caso{Verificacao::ContasBancosLinha, "Ana", "11", false},
        // a character other than "0"/"1"
        Caso{Verificacao::MenuTabelas, "Ana", "1x", true},
        Caso{Verificacao::ContasBancosActiva, "Ana", "1x", false},
        // the supervisor passes by name where the table says so, not elsewhere
        Caso{Verificacao::MenuTabelas, "[Supervisor]", "000000", true},
        Caso{Verificacao::EliminarMovimento, "[Supervisor]", "000000", true},
        Caso{Verificacao::ContasBancosActiva, "[Supervisor]", "000000", false},
        Caso{Verificacao::ContasBancosLinha, "[Supervisor]", "11010001", false},
        // the users form: the supervisor's name alone
        Caso{Verificacao::SoSupervisor, "[Supervisor]", "", true},
        Caso{Verificacao::SoSupervisor, "Ana", "111111", false},
        Caso{Verificacao::SoSupervisor, "[supervisor]", "111111", false}));

// Covers the checks that answer a refusal with a box; SaldoUpTotais refuses without one and has
// its own test below.
TEST(DireitosMensagens, RefusalShowsTheTextTitleAndIcon) {
    struct Esperado {
        Verificacao v;
        // For the ContasBancos checks the text carries the user's name, so the expected text holds
        // Zé, and its accent has to survive the trip into the message.
        const char* texto;
        const char* titulo;
        Icone icone;
    };
    const Esperado casos[] = {
        {Verificacao::MenuTabelas, "Acesso Negado! Não possui permissão para aceder a esta opção.",
         "Aviso de acesso", Icone::Informacao},
        {Verificacao::MenuListagens, "Acesso Negado! Não possui permissão para aceder a esta opção.",
         "Aviso de acesso", Icone::Informacao},
        {Verificacao::ContasBancosActiva, "O operador Zé não tem permissão para aceder a esta opção.",
         "Erro de permissão", Icone::Exclamacao},
        {Verificacao::ContasBancosLinha, "O operador Zé não tem permissão para aceder a esta opção.",
         "Erro de permissão", Icone::Exclamacao},
        {Verificacao::EliminarCheque, "Não tem Permissão para eliminar cheques.",
         "Controlo de utilizadores", Icone::Critico},
        {Verificacao::GrelhaMovimentos, "Não tem Permissão para alterar movimentos.",
         "Controlo de utilizadores", Icone::Critico},
        {Verificacao::EliminarMovimento, "Não tem Permissão para eliminar movimentos.",
         "Controlo de utilizadores", Icone::Critico},
        {Verificacao::SoSupervisor,
         "Acesso Negado! Só o Supervisor do sistema é que tem acesso a esta opção.",
         "Aviso de acesso", Icone::Informacao},
    };
    for (const auto& c : casos) {
        // Made anew on each pass, so the count of one box belongs to this check alone.
        MensagensGuiao guiao;
        // Zé has six zeros and is not the supervisor, so the checks on the rights string and
        // SoSupervisor, which goes by the name, all refuse.
        EXPECT_FALSE(verificaDireito(c.v, QStringLiteral("Zé"), QStringLiteral("000000")));
        ASSERT_EQ(guiao.mostradas.size(), 1u);
        EXPECT_EQ(guiao.mostradas[0], (Mensagem{QString::fromUtf8(c.texto),
                                                QString::fromUtf8(c.titulo), c.icone, Botoes::Ok}));
    }
}

TEST(DireitosMensagens, HiddenBalancesShowNoMessage) {
    MensagensGuiao guiao;
    // The 0 stands fourth, the position SaldoUpTotais reads. The answer is still false, so a
    // caller has to act on the return value and can't count on a box having been shown.
    EXPECT_FALSE(verificaDireito(Verificacao::SaldoUpTotais, QStringLiteral("Ana"),
                                 QStringLiteral("111011")));
    EXPECT_TRUE(guiao.mostradas.empty());
}

TEST(DireitosMensagens, GrantedShowsNothing) {
    MensagensGuiao guiao;
    // MenuTabelas reads the second character, a 1; the zeros from the fifth to the seventh and the
    // length of eight play no part.
    EXPECT_TRUE(verificaDireito(Verificacao::MenuTabelas, QStringLiteral("Ana"),
                                QStringLiteral("11110001")));
    EXPECT_TRUE(guiao.mostradas.empty());
}

} // namespace
