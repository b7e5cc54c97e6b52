// The journal's text on a bare document over a fixture database: the
// greeting by the clock, the three sections with their headings, lines,
// styles and colours, the clipboard texts, and builds that append.
#include "EscritorDiario.h"

#include "EstadoAcesso.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/testsupport/PastaPrograma.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace talvex::journal;
using talvex::db::Currency;

namespace {

// The journal date of the tests. Movements are placed on it or the day after, and the expected
// titles spell it as 14-03-2026.
const QDate kDia(2026, 3, 14);

// Every test starts with its own program folder, database, empty document and recorded clipboard.
// A test adds accounts and movements, builds one or more days with constroi, and then checks the
// returned lines, the style of single fragments, the clipboard texts or the messages shown.
class Diario : public ::testing::Test {
  protected:
    void SetUp() override {
        talvex::AbreBaseDados(1);
        // Groups of three digits and two decimals, which is why 1250 is expected as 1.250,00 in
        // the lines.
        talvex::FormatoValor = QStringLiteral("##,###,###,##0.00");
        talvex::NomeUtilizador = QStringLiteral("Caixa");
        servicos = ServicosDiarioPrograma();
        // Reads the member on each call, so a test can still change the time after SetUp, as the
        // afternoon test does.
        servicos.agora = [this] { return agora; };
        servicos.areaTransferencia = [this](const QString& t) { clipboard.push_back(t); };
    }
    void conta(const QString& sigla, const QString& tipo = {}) {
        talvex::BaseDados.execute(
            QStringLiteral("insert into clientes (Sigla, TipoConta) values (?, ?)"), {sigla, tipo});
    }
    // The balances expected by the tests are credit minus debit: a debit of 100 and a credit of 20
    // give -80,00.
    void movimento(const QString& banco, QDate data, double debito, double credito) {
        talvex::BaseDados.execute(
            QStringLiteral("insert into contas (Banco, Date, débito, Crédito) values (?, ?, ?, ?)"),
            {banco, data, QVariant::fromValue(Currency::fromDouble(debito)),
             QVariant::fromValue(Currency::fromDouble(credito))});
    }
    // Uses a new writer on each call but the same document, so a second call adds a day. The lines
    // returned are those of the whole document, not just of the latest build.
    QStringList constroi(const talvex::Configuracao& cfg, QDate data = kDia) {
        EscritorDiario e(cursor, servicos);
        e.IniciaDiario(data, cfg);
        return documento.toPlainText().split(u'\n');
    }
    // The fragment holding `texto` (whole), for its style.
    QTextCharFormat formatoDe(const QString& texto) {
        // A fragment is a run of characters with one format, so a text is found only when its
        // neighbours in the block are styled differently. The comparison takes in leading and
        // trailing spaces, and the first match wins.
        for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text() == texto) return it.fragment().charFormat();
        // Marks the test as failed without stopping it; the default format returned lets the
        // remaining checks run.
        ADD_FAILURE() << "no fragment " << texto.toStdString();
        return {};
    }

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;
    QTextDocument documento;
    // Must stay below documento: members are initialised in the order of their declaration, and
    // the cursor attaches to the document.
    QTextCursor cursor{&documento};
    ServicosDiario servicos;
    QDateTime agora{kDia, QTime(9, 5)};
    std::vector<QString> clipboard;
};

talvex::Configuracao comSaudacaoENegativas() {
    talvex::Configuracao cfg;
    cfg.BoasVindas = 1;
    cfg.ContasNegativas = 1;
    return cfg;
}

} // namespace

// The balances are 0 - 1250 = -1250, 10 - 10 = 0 and 20 - 100 = -80, so ZERO has movements but
// must not be listed. It sits between the other two to show that skipping an account does not end
// the list.
TEST_F(Diario, GreetingAt0905AndTwoNegativeAccountsAsTheExample) {
    conta(QStringLiteral("BANCO1"));
    conta(QStringLiteral("ZERO"));
    conta(QStringLiteral("BANCO2"));
    movimento(QStringLiteral("BANCO1"), kDia, 1250, 0);
    movimento(QStringLiteral("ZERO"), kDia, 10, 10);
    movimento(QStringLiteral("BANCO2"), kDia, 100, 20);
    const QStringList linhas = constroi(comSaudacaoENegativas());
    // The last empty entry comes from the line break after the closing dashes.
    const QStringList esperadas{"Diário do dia 14-03-2026",
                                "Bom dia Caixa. Início da sessão às 09:05",
                                "",
                                LinhaTracos(),
                                "Informação sobre contas negativas",
                                "- A conta BANCO1 enconta-se com saldo negativo de -1.250,00",
                                "- A conta BANCO2 enconta-se com saldo negativo de -80,00",
                                LinhaTracos(),
                                ""};
    EXPECT_EQ(linhas, esperadas);
    EXPECT_TRUE(mensagens.mostradas.empty());

    const QTextCharFormat titulo = formatoDe(QStringLiteral("Diário do dia 14-03-2026"));
    EXPECT_EQ(titulo.fontPointSize(), 18);
    EXPECT_EQ(titulo.fontWeight(), QFont::Bold);
    const QTextCharFormat cabecalho =
        formatoDe(QStringLiteral("Informação sobre contas negativas"));
    EXPECT_EQ(cabecalho.fontPointSize(), 12);
    EXPECT_EQ(cabecalho.fontWeight(), QFont::Bold);
    EXPECT_EQ(cabecalho.foreground().color(), QColor(128, 0, 0));
    // The account code is bold and dark red inside a plain line, so it forms a fragment of its
    // own.
    const QTextCharFormat codigo = formatoDe(QStringLiteral("BANCO1"));
    EXPECT_EQ(codigo.fontWeight(), QFont::Bold);
    EXPECT_EQ(codigo.foreground().color(), QColor(128, 0, 0));
    const QTextCharFormat meio = formatoDe(QStringLiteral(" enconta-se com saldo negativo de "));
    EXPECT_EQ(meio.fontWeight(), QFont::Normal);
    EXPECT_EQ(meio.fontPointSize(), 10);
}

// A time of day and the greeting expected for it, in UTF-8.
struct CasoHora {
    QTime hora;
    const char* saudacao;
};
class Saudacoes : public ::testing::TestWithParam<CasoHora> {};
TEST_P(Saudacoes, ByTimeOfDay) {
    // The expected greetings end in a space because the user's name follows directly.
    EXPECT_EQ(Saudacao(GetParam().hora), QString::fromUtf8(GetParam().saudacao));
}
// The cases sit on both sides of the only change, at noon: 11:59:59 is still morning and 12:00 is
// afternoon. Midnight counts as morning, and 23:59 still gets the afternoon greeting.
INSTANTIATE_TEST_SUITE_P(Horas, Saudacoes,
                         ::testing::Values(CasoHora{QTime(0, 0), "Bom dia "},
                                           CasoHora{QTime(11, 59, 59), "Bom dia "},
                                           CasoHora{QTime(12, 0), "Boa tarde "},
                                           CasoHora{QTime(23, 59), "Boa tarde "}));

TEST_F(Diario, AfternoonGreetingWithTheClock) {
    agora = QDateTime(kDia, QTime(12, 0));
    talvex::Configuracao cfg;
    cfg.BoasVindas = 1;
    EXPECT_EQ(constroi(cfg).at(1), QStringLiteral("Boa tarde Caixa. Início da sessão às 12:00"));
}

// The account has a balance of -5, so its absence from the text shows that the setting decides,
// not a lack of data.
TEST_F(Diario, EverythingOffWritesTitleEmptyLineDashesAndALineBreak) {
    conta(QStringLiteral("BANCO1"));
    movimento(QStringLiteral("BANCO1"), kDia, 5, 0);
    EXPECT_EQ(constroi(talvex::Configuracao{}),
              (QStringList{"Diário do dia 14-03-2026", "", LinhaTracos(), ""}));
    EXPECT_TRUE(clipboard.empty());
}

// POUPA has the wanted type and 500 in credit. NULO has the type but no movements, so its balance
// is zero, and ORDEM has a balance but another type.
TEST_F(Diario, TypeSectionListsNonZeroBalancesOfThatTypeOnly) {
    conta(QStringLiteral("POUPA"), QStringLiteral("Poupança"));
    conta(QStringLiteral("NULO"), QStringLiteral("Poupança"));
    conta(QStringLiteral("ORDEM"), QStringLiteral("Ordem"));
    movimento(QStringLiteral("POUPA"), kDia, 0, 500);
    movimento(QStringLiteral("ORDEM"), kDia, 0, 300);
    talvex::Configuracao cfg;
    cfg.SaldoContasTipo = 1;
    // The type is padded with blanks to 20 characters, yet it must match the account's unpadded
    // type and appear in the heading without the blanks.
    cfg.TipoConta = QStringLiteral("Poupança").leftJustified(20, u' ');
    const QStringList linhas = constroi(cfg);
    EXPECT_EQ(linhas.mid(1, 4),
              (QStringList{"", LinhaTracos(), "Informação do saldo das contas Tipo: Poupança",
                           "- A conta POUPA enconta-se com saldo de 500,00"}));
    // Title, empty line, dashes, heading, one account, dashes and the empty entry after the last
    // break make seven; a line for NULO or ORDEM would make it more.
    EXPECT_EQ(linhas.size(), 7);
    EXPECT_EQ(formatoDe(QStringLiteral("POUPA")).foreground().color(), QColor(0, 128, 0));
}

// BANCO1 must show -40,00 and not -140,00, because the debit of 100 falls on the journal date
// itself. BANCO2 has nothing after that date and gets no line.
TEST_F(Diario, PreDatedSectionCountsOnlyMovementsAfterTheJournalDate) {
    conta(QStringLiteral("BANCO1"));
    conta(QStringLiteral("BANCO2"));
    movimento(QStringLiteral("BANCO1"), kDia, 100, 0);           // on the day: not pre-dated
    movimento(QStringLiteral("BANCO1"), kDia.addDays(1), 40, 0); // the next day
    movimento(QStringLiteral("BANCO2"), kDia, 70, 0);
    talvex::Configuracao cfg;
    cfg.AvPreDatados = 1;
    const QStringList linhas = constroi(cfg);
    // Index 3 is the heading, after the title, the empty line and the dashes.
    EXPECT_EQ(linhas.mid(3, 2),
              (QStringList{"Informação do valor em pré-datados: ",
                           "- Na conta BANCO1 existe o valor pré-datado de -40,00"}));
    EXPECT_FALSE(linhas.join(u'|').contains(QStringLiteral("BANCO2")));
    EXPECT_EQ(formatoDe(QStringLiteral("BANCO1")).foreground().color(), QColor(0, 0, 128));
}

// The synthesiser setting is on and the journal setting is off, so one text is sent and it does
// not include the title.
TEST_F(Diario, ClipboardHoldsTheGreetingOnlyWithoutTheJournalSetting) {
    talvex::Configuracao cfg;
    cfg.BoasVindas = 1;
    cfg.Sintetizador = 1;
    constroi(cfg);
    EXPECT_EQ(clipboard, std::vector<QString>{"Bom dia Caixa. Início da sessão às 09:05"});
}

// Each build sends two texts, the greeting and then the whole box, so two builds leave four and
// index 3 is the box of the second day. The movement of the 14th still counts in the balance
// written for the 15th.
TEST_F(Diario, ClipboardGetsTheWholeBoxBeforeTheClosingDashes) {
    conta(QStringLiteral("BANCO1"));
    movimento(QStringLiteral("BANCO1"), kDia, 1, 0);
    talvex::Configuracao cfg = comSaudacaoENegativas();
    cfg.Sintetizador = 1;
    cfg.Diario = 1;
    constroi(cfg);
    constroi(cfg, kDia.addDays(1));
    // Stops the test here if the count is wrong, since index 3 is read below.
    ASSERT_EQ(clipboard.size(), 4u);
    const QString todo = documento.toPlainText();
    // The last text: both days, the second without its closing line.
    EXPECT_TRUE(todo.startsWith(clipboard[3]));
    EXPECT_TRUE(clipboard[3].contains(QStringLiteral("Diário do dia 14-03-2026")));
    EXPECT_TRUE(clipboard[3].endsWith(
        QStringLiteral("- A conta BANCO1 enconta-se com saldo negativo de -1,00")));
    // What the document holds beyond the last text is just the line break, the closing dashes and
    // the final break.
    EXPECT_EQ(todo.mid(clipboard[3].size()), QStringLiteral("\n") + LinhaTracos() + u'\n');
}

// One writer serves all three days here, whereas constroi makes a new one each time.
TEST_F(Diario, EachBuildAppendsAnotherDay) {
    EscritorDiario e(cursor, servicos);
    e.IniciaDiario(kDia, {});
    e.IniciaDiario(kDia.addDays(1), {});
    e.IniciaDiario(kDia.addDays(2), {});
    const QString todo = documento.toPlainText();
    EXPECT_EQ(todo.count(QStringLiteral("Diário do dia ")), 3);
    // The later day must stand below the earlier one, so the text grows downwards.
    EXPECT_LT(todo.indexOf(QStringLiteral("14-03-2026")),
              todo.indexOf(QStringLiteral("16-03-2026")));
}

// Without the table the negative accounts cannot be read. The writer has to turn the failure into
// a single message and return normally; the check covers the wording before the number, not the
// number itself.
TEST_F(Diario, ADatabaseFailureEndsTheBuildWithItsNumber) {
    talvex::BaseDados.execute(QStringLiteral("drop table clientes"));
    constroi(comSaudacaoENegativas());
    ASSERT_EQ(mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(
        mensagens.mostradas[0].texto.startsWith(QStringLiteral("Erro iniciação Diário:  ")));
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Vantor 64"));
}
