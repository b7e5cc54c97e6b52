// The account and payee searches: patterns, wildcard matches against a
// small file, the pick handed back through RsClientes and EncontrouRegisto,
// and the two dialogs' messages.
#include "Ambiente.h"

#include "ProcCliente.h"
#include "ProcClienteTmp.h"
#include "ProcuraContas.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// Rows hold plain char pointers to literals and are converted with fromUtf8 when the test runs, so
// accented text survives.
struct CasoPadrao {
    const char* texto;
    CampoProcura campo;
    const char* padrao;
};

class PadraoTest : public ::testing::TestWithParam<CasoPadrao> {};

// A text with no asterisk gets one at each end, while an asterisk at either end leaves the text as
// typed. Long texts are cut before wrapping: to 13 characters for a Sigla (A to P becomes A to M)
// and to 15 for a Conta (19 digits become 15). Empty text gives two asterisks, the pattern that
// matches any name.
TEST_P(PadraoTest, CortaEEnvolve) {
    const CasoPadrao& c = GetParam();
    EXPECT_EQ(PadraoProcura(QString::fromUtf8(c.texto), c.campo), QString::fromUtf8(c.padrao));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PadraoTest,
    ::testing::Values(CasoPadrao{"Silva", CampoProcura::Designacao, "*Silva*"},
                      CasoPadrao{"Silva*", CampoProcura::Designacao, "Silva*"},
                      CasoPadrao{"*Silva", CampoProcura::Designacao, "*Silva"},
                      CasoPadrao{"", CampoProcura::Designacao, "**"},
                      CasoPadrao{"ABCDEFGHIJKLMNOP", CampoProcura::Sigla, "*ABCDEFGHIJKLM*"},
                      CasoPadrao{"1234567890123456789", CampoProcura::Conta, "*123456789012345*"}));

// Four accounts chosen so that one search text separates the rules: "Silva" stands at the start of
// one name, at the end of another and inside Silveira, and BCP has a Null account number.
// GoogleTest builds a new fixture for each test, so the rows are inserted anew each time.
class ProcuraContasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a.conta("BPI", "Maria Silveira", "111");
        a.conta("CGD", "José Silva", "222333");
        a.conta("BCP", "Antonio Costa", {});
        a.conta("MONT", "Silva & Filhos", "9222");
        a.refresca();
    }
    teste::Ambiente a;
};

struct CasoProcura {
    const char* texto;
    CampoProcura campo;
    // Expected first column in result order: the Sigla for searches by name or Sigla, the account
    // number for searches by Conta.
    std::vector<const char*> coluna0;
};

// Joins the fixture with WithParamInterface, not TestWithParam, because ProcuraContasTest already
// derives from testing::Test and a second Test base would be ambiguous.
class ProcuraCasosTest : public ProcuraContasTest,
                         public ::testing::WithParamInterface<CasoProcura> {};

// Compares whole vectors, so a wrong order fails as surely as a missing row. "silv" must give CGD,
// BPI, MONT because the names sort as José, Maria, Silva. Account numbers sort as text: 222333
// comes before 9222, though it is the larger number.
TEST_P(ProcuraCasosTest, ListaPorPadraoOrdenado) {
    const CasoProcura& c = GetParam();
    std::vector<QString> obtido;
    for (const LinhaProcura& l : ProcuraContas(QString::fromUtf8(c.texto), c.campo))
        obtido.push_back(l.coluna0);
    std::vector<QString> esperado;
    for (const char* s : c.coluna0)
        esperado.push_back(QString::fromUtf8(s));
    EXPECT_EQ(obtido, esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ProcuraCasosTest,
    ::testing::Values(
        // Anywhere in the name, any case, ordered by name.
        CasoProcura{"silv", CampoProcura::Designacao, {"CGD", "BPI", "MONT"}},
        // Only names that begin with it.
        CasoProcura{"Silva*", CampoProcura::Designacao, {"MONT"}},
        // Accents are ignored.
        CasoProcura{"jose", CampoProcura::Designacao, {"CGD"}},
        CasoProcura{"", CampoProcura::Designacao, {"BCP", "CGD", "BPI", "MONT"}},
        CasoProcura{"B", CampoProcura::Sigla, {"BCP", "BPI"}},
        // By account number the number is column 0; a Null number never matches.
        CasoProcura{"222", CampoProcura::Conta, {"222333", "9222"}},
        CasoProcura{"", CampoProcura::Conta, {"111", "222333", "9222"}},
        CasoProcura{"B?I", CampoProcura::Sigla, {"BPI"}},
        // Quotes and SQL in the text are only characters of a pattern.
        CasoProcura{"x' or '1'='1", CampoProcura::Designacao, {}},
        CasoProcura{"[", CampoProcura::Designacao, {}}));

TEST_F(ProcuraContasTest, ColunasDaLinhaSeguemAOpcao) {
    auto porNome = ProcuraContas(QStringLiteral("Costa"), CampoProcura::Designacao);
    ASSERT_EQ(porNome.size(), 1u);
    EXPECT_EQ(porNome[0].coluna1, QStringLiteral("Antonio Costa"));
    // Qt treats a null and an empty QString as equal, so this holds for either.
    EXPECT_EQ(porNome[0].coluna2, QString()); // Null account number
    auto porConta = ProcuraContas(QStringLiteral("111"), CampoProcura::Conta);
    ASSERT_EQ(porConta.size(), 1u);
    EXPECT_EQ(porConta[0].coluna2, QStringLiteral("BPI"));
}

// The text is what a picked row has in column 0, which is why the Designacao case passes the code
// MONT and not a name; only the Conta case looks up by number.
struct CasoEscolha {
    const char* texto;
    CampoProcura campo;
    Escolha esperada;
    const char* sigla; // where RsClientes stands when found
};

class EscolhaTest : public ProcuraContasTest, public ::testing::WithParamInterface<CasoEscolha> {};

TEST_P(EscolhaTest, DevolveAContaPeloRecordsetPartilhado) {
    const CasoEscolha& c = GetParam();
    // The flag is a global that outlives a test, so it is cleared first; otherwise a 1 left by an
    // earlier pick would hide a failed one.
    EncontrouRegisto = 0;
    EXPECT_EQ(EscolheConta(QString::fromUtf8(c.texto), c.campo), c.esperada);
    EXPECT_EQ(EncontrouRegisto, c.esperada == Escolha::Encontrada ? 1 : 0);
    // The position of RsClientes is checked only after a successful pick; the other cases leave
    // their sigla empty and unread.
    if (c.esperada == Escolha::Encontrada) {
        EXPECT_EQ(RsClientes.text(QStringLiteral("Sigla")), QString::fromUtf8(c.sigla));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EscolhaTest,
    ::testing::Values(CasoEscolha{"CGD", CampoProcura::Sigla, Escolha::Encontrada, "CGD"},
                      CasoEscolha{"MONT", CampoProcura::Designacao, Escolha::Encontrada, "MONT"},
                      CasoEscolha{"9222", CampoProcura::Conta, Escolha::Encontrada, "MONT"},
                      CasoEscolha{" ", CampoProcura::Sigla, Escolha::Invalida, ""},
                      CasoEscolha{"XPTO", CampoProcura::Sigla, Escolha::NaoEncontrada, ""}));

// ---- the dialog ------------------------------------------------------------------

TEST_F(ProcuraContasTest, DialogoEscolheComConfirmacao) {
    ProcCliente d;
    d.nome()->setText(QStringLiteral("  silv\"  "));
    d.procura();
    EXPECT_EQ(d.nome()->text(), QStringLiteral("silv")); // cleaned before the search
    ASSERT_EQ(d.listagem()->rowCount(), 3);
    d.listagem()->setCurrentCell(1, 0);
    // The answer has to be set before escolhe, which asks its question during the call.
    a.mensagens.respondeCom(Resposta::Nao);
    d.escolhe();
    EXPECT_EQ(EncontrouRegisto, 0);
    EXPECT_EQ(d.listagem()->rowCount(), 3); // still open with its results
    a.mensagens.respondeCom(Resposta::Sim);
    d.escolhe();
    // Two messages mean one confirmation per pick and none from the search itself, so index 1 is
    // the second question.
    ASSERT_EQ(a.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(a.mensagens.mostradas[1].texto,
              QStringLiteral("Confirma abrir a Conta com a Sigla: BPI?"));
    EXPECT_EQ(a.mensagens.mostradas[1].titulo, QStringLiteral("Mensagem da procura"));
    EXPECT_EQ(EncontrouRegisto, 1);
    EXPECT_EQ(RsClientes.text(QStringLiteral("Nome")), QStringLiteral("Maria Silveira"));
}

TEST_F(ProcuraContasTest, DialogoPorContaPerguntaPelaConta) {
    ProcCliente d;
    // Choosing the option renames the first column at once, before a search has run.
    d.tipo(3)->click();
    EXPECT_EQ(d.listagem()->horizontalHeaderItem(0)->text(), QStringLiteral("Conta"));
    d.nome()->setText(QStringLiteral("111"));
    d.procura();
    d.listagem()->setCurrentCell(0, 0);
    // No answer is set in this test, so the pick relies on the test environment's default reply
    // counting as yes.
    d.escolhe();
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("Confirma abrir a Conta com a Conta: 111?"));
    EXPECT_EQ(EncontrouRegisto, 1);
    EXPECT_EQ(RsClientes.text(QStringLiteral("Sigla")), QStringLiteral("BPI"));
}

TEST_F(ProcuraContasTest, DialogoSemResultadoEContaInvalida) {
    ProcCliente d;
    d.nome()->setText(QStringLiteral("ninguém"));
    d.procura();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    // The two blanks before "ficheiro" are part of the expected text; the payee dialog's message
    // has only one.
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("Não encontrei o registo no  ficheiro."));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Mensagem de informação de Procura"));
    EXPECT_EQ(d.listagem()->rowCount(), 0);

    // A first cell holding one blank asks, then reports the code invalid.
    d.listagem()->setRowCount(1);
    // The row must exist before setItem can place anything in it, and the table then owns the
    // item.
    d.listagem()->setItem(0, 0, new QTableWidgetItem(QStringLiteral(" ")));
    d.listagem()->setCurrentCell(0, 0);
    d.escolhe();
    // The confirmation comes first, so the report is read from the end of the list.
    EXPECT_EQ(a.mensagens.mostradas.back().texto, QStringLiteral("Conta inválido"));
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, QStringLiteral("Problemas na Procura"));
    EXPECT_EQ(EncontrouRegisto, 0);

    // An empty first cell does nothing at all.
    const auto antes = a.mensagens.mostradas.size();
    d.listagem()->item(0, 0)->setText(QString());
    d.escolhe();
    EXPECT_EQ(a.mensagens.mostradas.size(), antes);
}

// The pick is looked up in the shared RsClientes, not in the dialog's own results. The row for BCP
// is still listed and selected, but the recordset has been replaced by one holding only CGD, so
// the account is reported as not found and the flag stays 0.
TEST_F(ProcuraContasTest, DialogoContaForaDoRecordsetDoChamador) {
    ProcCliente d;
    d.nome()->setText(QStringLiteral("Costa"));
    d.procura();
    d.listagem()->setCurrentCell(0, 0);
    // The caller's view no longer holds that account.
    RsClientes = BaseDados.snapshot(QStringLiteral("Select * from clientes where Sigla = ?"),
                                    {QStringLiteral("CGD")});
    d.escolhe();
    EXPECT_EQ(a.mensagens.mostradas.back().texto, QStringLiteral("Não encontrei a conta"));
    EXPECT_EQ(EncontrouRegisto, 0);
}

TEST_F(ProcuraContasTest, SairPoeOIndicadorAZero) {
    ProcCliente d;
    // Starts at 1 so that the zero afterwards can only come from sair.
    EncontrouRegisto = 1;
    d.sair();
    EXPECT_EQ(EncontrouRegisto, 0);
}

// ---- payees ------------------------------------------------------------------------

class BeneficiariosTest : public ::testing::Test {
  protected:
    // Two of the five payees have no usable name, one Null and one of blanks only, and neither may
    // appear in a list. The other three are inserted out of alphabetical order, so table order and
    // name order can be told apart.
    void SetUp() override {
        a.beneficiario(QStringLiteral("Zé Sousa"));
        a.beneficiario({});
        a.beneficiario(QStringLiteral("   "));
        a.beneficiario(QStringLiteral("Ana Sousa"));
        a.beneficiario(QStringLiteral("Bruno Lopes"));
        a.refresca();
    }
    // Collects the names from column 1 and checks on the way that column 0 is empty. Both cells
    // are dereferenced, so each row needs an item in both columns.
    static QStringList coluna1(const QTableWidget* g) {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) {
            EXPECT_EQ(g->item(i, 0)->text(), QString());
            r << g->item(i, 1)->text();
        }
        return r;
    }
    teste::Ambiente a;
};

// Opening the dialog fills the list without a search: insertion order, Zé before Ana, with
// RsMoradas left open. A search sorts by name and leaves it closed.
TEST_F(BeneficiariosTest, AberturaListaNomesNaOrdemDaTabela) {
    ProcClienteTmp d;
    EXPECT_EQ(coluna1(d.listagem()),
              (QStringList{QStringLiteral("Zé Sousa"), QStringLiteral("Ana Sousa"),
                           QStringLiteral("Bruno Lopes")}));
    EXPECT_TRUE(RsMoradas.isOpen());
}

struct CasoBeneficiario {
    const char* texto;
    bool fornecedor;
    std::vector<const char*> nomes;
};

class BeneficiarioCasosTest : public BeneficiariosTest,
                              public ::testing::WithParamInterface<CasoBeneficiario> {};

TEST_P(BeneficiarioCasosTest, ProcuraPorNome) {
    const CasoBeneficiario& c = GetParam();
    ProcClienteTmp d;
    // Clicking the second option must not change the outcome: "sousa" gives the same two names
    // either way.
    if (c.fornecedor) d.tipo(2)->click();
    d.nome()->setText(QString::fromUtf8(c.texto));
    d.procura();
    QStringList esperado;
    for (const char* s : c.nomes)
        esperado << QString::fromUtf8(s);
    EXPECT_EQ(coluna1(d.listagem()), esperado);
    EXPECT_FALSE(RsMoradas.isOpen());
    // An empty result must show exactly one message, and a result with rows must show none.
    if (esperado.isEmpty()) {
        ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
        EXPECT_EQ(a.mensagens.mostradas[0].texto,
                  QStringLiteral("Não encontrei o registo no ficheiro."));
    } else {
        EXPECT_TRUE(a.mensagens.mostradas.empty());
    }
}

// "ze*" finds Zé Sousa, so case and accents are ignored for payees too. Empty text lists the three
// named payees in name order, still without the Null and blank ones.
INSTANTIATE_TEST_SUITE_P(
    Casos, BeneficiarioCasosTest,
    ::testing::Values(CasoBeneficiario{"", false, {"Ana Sousa", "Bruno Lopes", "Zé Sousa"}},
                      CasoBeneficiario{"sousa", false, {"Ana Sousa", "Zé Sousa"}},
                      CasoBeneficiario{"sousa", true, {"Ana Sousa", "Zé Sousa"}},
                      CasoBeneficiario{"ze*", false, {"Zé Sousa"}},
                      CasoBeneficiario{"Nada", false, {}}));

TEST_F(BeneficiariosTest, NuncaDevolveEscolha) {
    ProcClienteTmp d;
    // Cleared first, so a 1 left by an account test cannot be mistaken for something this dialog
    // set.
    EncontrouRegisto = 0;
    d.sair();
    EXPECT_EQ(EncontrouRegisto, 0);
}

} // namespace
