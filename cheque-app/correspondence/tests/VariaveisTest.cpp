// The placeholder merge: a table of texts before and after, the lines block,
// the formats the values take, and the fixture letter merged whole.
#include "Variaveis.h"
#include "Rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace talvex::correspondence;

namespace {

// Description, debit and credit of one grid line; the two fields left over stay empty. The amounts
// are texts, so an empty one can be told from "0,00".
LinhaGrelha linha(const char* d, const char* deb, const char* cred) {
    return {QString::fromUtf8(d), QString::fromUtf8(deb), QString::fromUtf8(cred), {}, {}};
}

// The notice most cases start from. The totals have a decimal comma and quantia a point; since the
// expected texts show 500,00€ and 500.00€, the merge has to add the euro sign without reformatting
// the number.
DadosAviso avisoBase() {
    DadosAviso d;
    d.numero = QStringLiteral("0042");
    d.nome = QStringLiteral("Ana Matos");
    d.morada = QStringLiteral("Rua Direita, 5");
    d.localidade = QStringLiteral("Évora");
    d.cp = QStringLiteral("7000-123");
    d.data = QDate(2007, 3, 5);
    // The first line is the cheque's own and is not written into the letter. The last, with an
    // empty description, marks the end of the lines.
    d.linhas = {linha("N/ Cheque Nº0042 sobre o Banco BCP", "0,00", "500,00"),
                linha("Factura 12", "200,00", "0,00"), linha("", "", "")};
    d.totalDebito = QStringLiteral("200,00");
    d.totalCredito = QStringLiteral("500,00");
    d.quantia = QStringLiteral("500.00");
    d.assunto = QStringLiteral("Pagamento");
    d.referencia = QStringLiteral("R/7");
    d.chequeN = QStringLiteral("0042");
    d.banco = QStringLiteral("BCP");
    return d;
}

// ajusta changes the base notice before the merge, and null leaves it as it is. It is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct Caso {
    const char* nome;
    const char* antes;
    const char* depois;
    void (*ajusta)(DadosAviso&);
};

// The indent of each written line. The table spells it "<12>", which Fusao expands, because twelve
// spaces in a literal are hard to count.
const QString b12(12, u' ');

class Fusao : public ::testing::TestWithParam<Caso> {};

TEST_P(Fusao, Texto) {
    DadosAviso d = avisoBase();
    if (GetParam().ajusta) GetParam().ajusta(d);
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8(GetParam().antes));
    // The merge works on the document itself, so the result is read back from the same object.
    SubstituiVariaveis(doc, d);
    QString esperado = QString::fromUtf8(GetParam().depois);
    esperado.replace(QStringLiteral("<12>"), b12);
    EXPECT_EQ(doc.toPlainText(), esperado);
}

// The three valor_com cases fix the order of replacement: a name that holds (#Cpostal#) is
// expanded, because the postal code comes after the name, while one that holds (#AvpagaNº#) stays,
// its turn being past. A name that holds its own variable is not expanded again.
INSTANTIATE_TEST_SUITE_P(
    Casos, Fusao,
    ::testing::Values(
        Caso{"sem_variaveis", "Caro cliente,\nnada a mudar.", "Caro cliente,\nnada a mudar.",
             nullptr},
        Caso{"cada_variavel",
             "(#AvpagaNº#)|(#Nome#)|(#Morada#)|(#Localidade#)|(#Cpostal#)|(#DataActual#)|"
             "(#TotalDébito#)|(#TotalCrédito#)|(#TotalFinal#)|(#Assunto#)|(#NossaReferencia#)|"
             "(#ChequeNúmero#)|(#NomeBanco#)",
             "0042|Ana Matos|Rua Direita, 5|Évora|7000-123|05 março 2007|200,00€|500,00€|500.00€|"
             "Pagamento|R/7|0042|BCP",
             nullptr},
        Caso{"tres_vezes", "(#Nome#), (#Nome#) e (#Nome#).", "Ana Matos, Ana Matos e Ana Matos.",
             nullptr},
        Caso{"assunto_vazio_remove", "Assunto: (#Assunto#).", "Assunto: .",
             [](DadosAviso& d) { d.assunto.clear(); }},
        Caso{"minusculas_tambem", "(#nome#) (#NOME#)", "Ana Matos Ana Matos", nullptr},
        Caso{"sem_acento_fica", "(#TotalDebito#)", "(#TotalDebito#)", nullptr},
        Caso{"desconhecida_fica", "(#SaldoCCorrente#)", "(#SaldoCCorrente#)", nullptr},
        Caso{"dentro_de_palavra_fica", "x(#Nome#)y", "x(#Nome#)y", nullptr},
        Caso{"valor_com_variavel_seguinte", "(#Nome#)", "7000-123",
             [](DadosAviso& d) { d.nome = QStringLiteral("(#Cpostal#)"); }},
        Caso{"valor_com_a_propria_variavel", "(#Nome#) e (#Nome#)", "(#Nome#) e (#Nome#)",
             [](DadosAviso& d) { d.nome = QStringLiteral("(#Nome#)"); }},
        Caso{"valor_com_variavel_anterior", "(#Nome#)", "(#AvpagaNº#)",
             [](DadosAviso& d) { d.nome = QStringLiteral("(#AvpagaNº#)"); }},
        Caso{"linha_debito", "Docs:\n(#LinhasDocumento#) fim",
             "Docs:\n<12>Factura 12 com o valor em débito de 200,00€\n fim", nullptr},
        Caso{"linhas_varias", "(#LinhasDocumento#)",
             "<12>A com o valor em débito de 0,50€\n"
             "<12>B com o valor em crédito de 30,00€\n"
             "<12>C com o valor em débito de 1,00€\nem crédito de 2,00€\n"
             "<12>D com o valor <12>E com o valor em débito de 3,00€\n",
             [](DadosAviso& d) {
                 // The cheque's line is passed over. C has both amounts and takes two lines; D has
                 // neither, so its sentence stops without a line break and E follows on directly.
                 // The blank description ends the block, so F is not written.
                 d.linhas = {linha("cheque", "", "9,00"), linha("A", "0,50", "0,00"),
                             linha("B", "0,00", "30,00"), linha("C", "1,00", "2,00"),
                             linha("D", "0,00", "0,00"),  linha("E", "3,00", ""),
                             linha(" ", "", ""),          linha("F", "4,00", "")};
             }},
        Caso{"so_linha_do_cheque", "a (#LinhasDocumento#) b (#LinhasDocumento#)", "a  b ",
             [](DadosAviso& d) { d.linhas.resize(1); }},
        Caso{"primeira_linha_nunca_escrita", "(#LinhasDocumento#)", "",
             [](DadosAviso& d) { d.linhas = {linha("Factura 1", "10,00", "")}; }}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Fusao, ValorTomaOFormatoDaVariavelEBlocoEmArialNegrito) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat italico;
    italico.setFontItalic(true);
    italico.setFontPointSize(14);
    c.insertText(QStringLiteral("Sr. "));
    c.insertText(QStringLiteral("(#Nome#)"), italico);
    // The explicit plain format ends the italic. Without it the next insertion would take over
    // italic 14 from the cursor, and the block's format would not be tested from a neutral start.
    c.insertText(QStringLiteral(" "), QTextCharFormat());
    c.insertText(QStringLiteral("(#LinhasDocumento#)"));
    SubstituiVariaveis(doc, avisoBase());

    QTextCursor nome = doc.find(QStringLiteral("Ana Matos"));
    ASSERT_FALSE(nome.isNull());
    // The value has to keep the look of the variable it replaced, not that of the plain text
    // before it.
    EXPECT_TRUE(nome.charFormat().fontItalic());
    EXPECT_EQ(nome.charFormat().fontPointSize(), 14);

    QTextCursor bloco = doc.find(QStringLiteral("Factura 12"));
    ASSERT_FALSE(bloco.isNull());
    const QTextCharFormat f = bloco.charFormat();
    // The lines block ignores the format of its variable: that was plain text, yet the result must
    // be Arial 10 bold.
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(f.fontPointSize(), 10);
    EXPECT_TRUE(f.fontWeight() >= QFont::DemiBold);
}

TEST(Fusao, FicheiroComTodasAsVariaveis) {
    QTextDocument doc;
    ASSERT_EQ(CarregaFicheiroRtf(QStringLiteral(VANTOR_TEST_DATA "/aviso.rtf"), doc),
              ResultadoFicheiro::Ok);
    SubstituiVariaveis(doc, avisoBase());
    const QString t = doc.toPlainText();
    // Going through the list itself means that a variable added to kVariaveis is checked here
    // without a change to this test.
    for (const QString& v : kVariaveis)
        EXPECT_FALSE(t.contains(v)) << v.toStdString();
    // This one is not a known variable, so it has to survive the merge exactly as written.
    EXPECT_TRUE(t.contains(QStringLiteral("(#SaldoCCorrente#)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Lisboa, 05 março 2007")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("cheque nº 0042 sobre o banco BCP, no valor de 500.00€, para")));
    EXPECT_TRUE(t.contains(b12 + QStringLiteral("Factura 12 com o valor em débito de 200,00€\n")));
}

// The day has two digits and the month is a lowercase Portuguese name, so 5 March gives "05 março
// 2007". A null date gives an empty text rather than a made-up day.
TEST(Fusao, DataPorExtenso) {
    EXPECT_EQ(DataPorExtenso(QDate(2007, 3, 5)), QStringLiteral("05 março 2007"));
    EXPECT_EQ(DataPorExtenso(QDate(2026, 12, 31)), QStringLiteral("31 dezembro 2026"));
    EXPECT_EQ(DataPorExtenso(QDate()), QString());
}

} // namespace
