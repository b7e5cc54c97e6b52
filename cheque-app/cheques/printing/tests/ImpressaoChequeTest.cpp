// Where every item of a cheque lands, on the recording printer: the amount
// boxes, the date figures, the place centred, the payee, the words with
// their band, the crossing and pictures of a cheque in its slot, the
// duplicate's account line, the spine shift, and the failures that print
// nothing.
#include "Ambiente.h"

#include "talvex/printing/Erros.h"
#include "talvex/printing/ImpressaoCheque.h"

using namespace talvex;
using namespace talvex::printing;
using namespace talvex::printing::teste;
using print::PrintOp;

namespace {

// One expected text op: the string and its position in twips from the top left of the printable
// area. Font and line-end flags are checked separately because they are the same for a whole item.
struct Esperado {
    QString texto;
    double x, y;
};

// Adds to the shared fixture a form and a one-call print, so a test changes ChequeImpressao,
// opcoes or the program's settings first and then prints.
class ImpressaoChequeTest : public AmbienteImpressao {
  protected:
    // Builds a fresh ImpressaoCheques on the fixture's opcoes and prints whatever ChequeImpressao
    // holds now. The recorder keeps its ops from earlier calls, so a test that prints twice must
    // clear them in between.
    std::vector<PrintOp> imprimeUm() {
        ImpressaoCheques imp(opcoes, &formulario);
        imp.ImprimeCheque();
        return impressora.texts();
    }
    // Picks the ops of one kind out of the recorder in drawing order, which lets tests check which
    // line or picture came first.
    std::vector<PrintOp> de(print::PrintOp::Kind k) const {
        std::vector<PrintOp> r;
        for (const auto& op : impressora.ops)
            if (op.kind == k) r.push_back(op);
        return r;
    }
    FormularioFalso formulario;
};

TEST_F(ImpressaoChequeTest, OneChequeAtOrigin1000PrintsEachFigureAndTheWordsWhereTheLayoutSays) {
    const std::vector<PrintOp> t = imprimeUm();
    // Fatal on purpose, since the checks below index by fixed position: 0 to 9 amount, 10 place,
    // 11 to 18 date, 19 payee, 20 words.
    ASSERT_EQ(t.size(), 21u); // 10 amount, place, 8 date, payee, words

    // Amount at (1000 + 2000, 1000 + 300): the fill, then nine boxes.
    const std::vector<Esperado> quantia{{"*", 3000, 1300}, {"*", 3315, 1300}, {"*", 3630, 1300},
                                        {"*", 3945, 1300}, {"4", 4260, 1300}, {"5", 4575, 1300},
                                        {"6", 4890, 1300}, {"7", 5205, 1300}, {"5", 5550, 1300},
                                        {"0", 5850, 1300}};
    // Date at (1000 + 6000, 1000 + 700): year, month, day.
    const std::vector<Esperado> data{{"2", 7000, 1700}, {"0", 7315, 1700}, {"2", 7630, 1700},
                                     {"6", 7945, 1700}, {"1", 8320, 1700}, {"2", 8635, 1700},
                                     {"1", 9010, 1700}, {"4", 9325, 1700}};
    // The prepared amount is "***4567,50". Its comma gets no op of its own; it only widens the
    // step from the euros to the cents, 5205 to 5550 (345) instead of the usual 315. endsLine
    // stays false because further figures follow on the same line.
    for (std::size_t i = 0; i < quantia.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].text, quantia[i].texto);
        EXPECT_EQ(t[i].x, quantia[i].x);
        EXPECT_EQ(t[i].y, quantia[i].y);
        EXPECT_FALSE(t[i].endsLine);
        EXPECT_EQ(t[i].fontSize, 10);
        EXPECT_TRUE(t[i].bold);
        EXPECT_EQ(t[i].fontName, "Arial");
    }
    // Offset 11 skips the ten amount texts and the place. Figures within a group are 315 apart,
    // while a new group starts 375 after the last figure: 7945 to 8320 for the month, 8635 to 9010
    // for the day.
    for (std::size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[11 + i].text, data[i].texto);
        EXPECT_EQ(t[11 + i].x, data[i].x);
        EXPECT_EQ(t[11 + i].y, data[i].y);
    }

    // The place, trimmed and centred on 1000 + 3000.
    print::RecordingPrinter medida;
    // The measuring printer needs the very font of the printed op, because the centred x depends
    // on the text width: half of it is taken from 4000.
    medida.setFontName("Arial");
    medida.setFontSize(10);
    medida.setFontBold(true);
    EXPECT_EQ(t[10].text, "Lisboa");
    EXPECT_DOUBLE_EQ(t[10].x, 4000 - medida.textWidth("Lisboa") / 2);
    EXPECT_EQ(t[10].y, 1700);
    EXPECT_TRUE(t[10].endsLine);

    EXPECT_EQ(t[19].text, "Ana Matos");
    EXPECT_EQ(t[19].x, 2500);
    EXPECT_EQ(t[19].y, 2200);
    EXPECT_EQ(t[19].fontSize, 11);

    // 4567.5 is in the second band: size 11, not bold, 20 twips lower.
    EXPECT_EQ(t[20].text, "Quatro mil quinhentos e sessenta e sete euros e cinquenta cêntimos #");
    EXPECT_EQ(t[20].x, 2500);
    EXPECT_EQ(t[20].y, 2720);
    EXPECT_EQ(t[20].fontSize, 11);
    EXPECT_FALSE(t[20].bold);
    EXPECT_TRUE(t[20].endsLine);

    // Page break ticked: the document ends; the prepared texts stay behind.
    EXPECT_EQ(impressora.documents(), 1);
    // Printing overwrites the cheque's raw fields with the prepared texts, "4567.5" becoming
    // "***4567,50". Whoever prints a new cheque must therefore fill ChequeImpressao again.
    EXPECT_EQ(ChequeImpressao.Quantia, "***4567,50");
    EXPECT_EQ(ChequeImpressao.Emissao, "Lisboa");
    EXPECT_TRUE(mensagens.caixas.empty());
}

// An amount and the look expected of the words: font size, bold, and desvio, the twips added to
// their normal y of 2700.
struct CasoBanda {
    const char* quantia;
    int tamanho;
    bool negrito;
    int desvio;
};

class BandaTest : public ImpressaoChequeTest, public ::testing::WithParamInterface<CasoBanda> {};

// Only Quantia changes and Extenso stays as the form filled it, so a different size or shift can
// come only from the amount, not from the length of the words.
TEST_P(BandaTest, TheAmountChoosesTheSizeBoldAndShiftOfTheWords) {
    const CasoBanda c = GetParam();
    ChequeImpressao.Quantia = c.quantia;
    const std::vector<PrintOp> t = imprimeUm();
    ASSERT_EQ(t.size(), 21u);
    EXPECT_EQ(t[20].fontSize, c.tamanho);
    EXPECT_EQ(t[20].bold, c.negrito);
    EXPECT_EQ(t[20].y, 2700 + c.desvio);
}

INSTANTIATE_TEST_SUITE_P(
    Bandas, BandaTest,
    ::testing::Values(CasoBanda{"999.50", 12, true, 0}, CasoBanda{"1000", 11, false, 20},
                      CasoBanda{"0.50", 11, true, 0}, CasoBanda{"", 11, true, 0},
                      CasoBanda{"99999.99", 11, false, 20}, CasoBanda{"100000", 9, false, 40},
                      CasoBanda{"9999999.99", 9, false, 40}));

// Calls BandaDoValor directly because a printed cheque can't reach these amounts: QuantiaEmCaixas
// refuses ten million first. From 1000000000 the size and weight are again those of amounts below
// 1.
TEST(Banda, AmountsPastTheBoxesKeepTheirOwnBands) {
    EXPECT_EQ(BandaDoValor(10000000).tamanho, 7);
    EXPECT_EQ(BandaDoValor(10000000).desvio, 90);
    EXPECT_EQ(BandaDoValor(999999999).tamanho, 7);
    EXPECT_EQ(BandaDoValor(1000000000).tamanho, 11);
    EXPECT_TRUE(BandaDoValor(1000000000).negrito);
}

struct CasoCaixas {
    const char* quantia;
    const char* caixas;
};

// Needs no printer or database, since QuantiaEmCaixas gets the amount and the fill character as
// arguments.
class CaixasTest : public ::testing::TestWithParam<CasoCaixas> {};

TEST_P(CaixasTest, TheAmountIsReadFromItsStartAndFilledToTenCharacters) {
    EXPECT_EQ(QuantiaEmCaixas(QString(GetParam().quantia), u'*'), GetParam().caixas);
}

// The result has two decimals after a comma and is filled on the left to ten characters: "4567.5"
// gives "4567,50", seven characters, so three fills. A lone point is the decimal mark, but a point
// or space ahead of a comma is dropped as a thousands separator. Empty text counts as zero, and
// 9999999.99 leaves no room for fill.
INSTANTIATE_TEST_SUITE_P(Quantias, CaixasTest,
                         ::testing::Values(CasoCaixas{"4567.5", "***4567,50"},
                                           CasoCaixas{"4567,89", "***4567,89"},
                                           CasoCaixas{"1.234,56", "***1234,56"},
                                           CasoCaixas{"1 234,56", "***1234,56"},
                                           CasoCaixas{"0,07", "******0,07"},
                                           CasoCaixas{"", "******0,00"},
                                           CasoCaixas{"9999999.99", "9999999,99"}));

// Two points without a comma, three decimals and a word all raise error 13 instead of being
// rounded or cut. ADD_FAILURE doesn't leave the loop, so the remaining texts are still tried after
// one fails.
TEST(Caixas, AnAmountTheBoxWouldRefuseIsNeverPrinted) {
    for (const char16_t* t : {u"1.234.56", u"0.005", u"doze"}) {
        try {
            QuantiaEmCaixas(t, u'*');
            ADD_FAILURE() << QString::fromUtf16(t).toStdString();
        } catch (const ErroImpressao& e) {
            EXPECT_EQ(e.numero(), 13);
        }
    }
}

// Written out, the amount would be "10000000,00", eleven characters for ten places. That is error
// 5, distinct from the 13 of an unreadable text, and it is the number shown to the user in
// FalhaTest.
TEST(Caixas, TenMillionDoesNotFitTheBoxes) {
    try {
        QuantiaEmCaixas(u"10000000", u'*');
        FAIL();
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(e.numero(), 5);
    }
}

// The input runs day, month, year with uneven runs of spaces; the second case, 1 February 2027,
// shows that the day comes first. 31 February has the right shape but doesn't exist, so it raises
// 13.
TEST(Data, FiguresAreYearMonthDayAndABadDateIsATypeMismatch) {
    EXPECT_EQ(FigurasData(u"14     12    2026"), "20261214");
    EXPECT_EQ(FigurasData(u"01     02   2027"), "20270201");
    try {
        FigurasData(u"31     02    2026");
        FAIL();
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(e.numero(), 13);
    }
}

TEST_F(ImpressaoChequeTest, ChequeThreeWithoutSpineMovesEveryItemOfTheChequeTogether) {
    // Signature, stamp and crossing are all switched on so that the move is checked on lines and
    // pictures as well as on texts.
    ConfiguracaoPrograma().ImprimirAssina = 1;
    ConfiguracaoPrograma().ImprimirCarimbo = 1;
    opcoes.chave = "4321";
    opcoes.cruzar = true;
    const std::vector<PrintOp> um = imprimeUm();
    const auto linhas1 = de(PrintOp::Kind::Line);
    const auto figuras1 = de(PrintOp::Kind::Picture);

    // Without the clear, the second run's lists would still hold the first cheque; without the
    // refill, it would start from texts already prepared for printing.
    impressora.ops.clear();
    ChequeImpressao = chequeDoFormulario();
    // Slots count from 0, so 2 is the third cheque, whose origin lies 9600 twips below the first.
    opcoes.slot = 2;
    opcoes.margem = false; // 300 twips of spine
    const std::vector<PrintOp> tres = imprimeUm();
    const auto linhas3 = de(PrintOp::Kind::Line);
    const auto figuras3 = de(PrintOp::Kind::Picture);

    ASSERT_EQ(um.size(), tres.size());
    for (std::size_t i = 0; i < um.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(tres[i].x, um[i].x - 300);
        EXPECT_EQ(tres[i].y, um[i].y + 9600);
    }
    // Crossing from upper right to lower left, 200 twips apart, 10 dots wide.
    ASSERT_EQ(linhas1.size(), 2u);
    // With the origin at 1000, the first line runs from (3500, 800) to (1750, 2800).
    EXPECT_EQ(linhas1[0].x, 1000 + 1500 + 1000);
    EXPECT_EQ(linhas1[0].y, 1000 + 300 - 500);
    EXPECT_EQ(linhas1[0].x2, 1000 + 1500 - 750);
    EXPECT_EQ(linhas1[0].y2, 1000 + 300 + 1500);
    EXPECT_EQ(linhas1[1].x, linhas1[0].x + 200);
    EXPECT_EQ(linhas1[0].drawWidth, 10);
    // Signature, then the stamp over it, in the same rectangle.
    ASSERT_EQ(figuras1.size(), 2u);
    // The two test images differ in size, 40 x 10 and 30 x 20, which is how the tests tell
    // signature from stamp.
    EXPECT_EQ(figuras1[0].pictureSize, assinatura.size());
    EXPECT_EQ(figuras1[1].pictureSize, carimbo.size());
    EXPECT_EQ(figuras1[0].x, 1000 + 1500 - 900);
    EXPECT_EQ(figuras1[0].y, 1000 + 300 + 500);
    // For a picture x2 and y2 are its width and height, not a far corner: y2 is 900 while y is
    // 1800. The move therefore leaves them alone, and the loop below compares only x and y.
    EXPECT_EQ(figuras1[0].x2, 5500);
    EXPECT_EQ(figuras1[0].y2, 900);
    ASSERT_EQ(linhas3.size(), 2u);
    ASSERT_EQ(figuras3.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(linhas3[i].x, linhas1[i].x - 300);
        EXPECT_EQ(linhas3[i].y, linhas1[i].y + 9600);
        EXPECT_EQ(linhas3[i].y2, linhas1[i].y2 + 9600);
        EXPECT_EQ(figuras3[i].x, figuras1[i].x - 300);
        EXPECT_EQ(figuras3[i].y, figuras1[i].y + 9600);
    }
}

struct CasoChave {
    const char* chave;
    int assina;  // ImprimirAssina
    int carimba; // ImprimirCarimbo
    int assinaturas, carimbos;
};

class ChaveTest : public ImpressaoChequeTest, public ::testing::WithParamInterface<CasoChave> {};

// The key is compared as typed, with no trimming: " 4321" prints no signature. A wrong or empty
// key drops the signature alone, and the stamp follows ImprimirCarimbo whatever the key.
TEST_P(ChaveTest, TheSignatureNeedsTheExactKeyTheStampOnlyItsSetting) {
    const CasoChave c = GetParam();
    ConfiguracaoPrograma().ImprimirAssina = static_cast<std::uint8_t>(c.assina);
    ConfiguracaoPrograma().ImprimirCarimbo = static_cast<std::uint8_t>(c.carimba);
    opcoes.chave = c.chave;
    imprimeUm();
    int a = 0, k = 0;
    for (const auto& op : de(PrintOp::Kind::Picture))
        (op.pictureSize == assinatura.size() ? a : k) += 1;
    EXPECT_EQ(a, c.assinaturas);
    EXPECT_EQ(k, c.carimbos);
    EXPECT_EQ(impressora.texts().size(), 21u); // the cheque prints either way
}

INSTANTIATE_TEST_SUITE_P(Chaves, ChaveTest,
                         ::testing::Values(CasoChave{"4321", 1, 0, 1, 0},
                                           CasoChave{"4321", 0, 0, 0, 0},
                                           CasoChave{" 4321", 1, 0, 0, 0},
                                           CasoChave{"", 1, 1, 0, 1}, CasoChave{"1234", 1, 1, 0, 1},
                                           CasoChave{"4321", 1, 1, 1, 1}));

// The second copy has 22 texts, the usual 21 and then the account line, which makes that line
// index 42. The copy clears duplicado in the test's own opcoes and reports it once through
// opcoesMudaram, which must be set before printing.
TEST_F(ImpressaoChequeTest, TheDuplicateCarriesTheAccountLineAndEachCopyEndsItsDocument) {
    opcoes.duplicado = true;
    opcoes.numero = true;
    formulario.ncheque_ = "0007";
    int mudancas = 0;
    ImpressaoCheques imp(opcoes, &formulario);
    imp.opcoesMudaram = [&] { ++mudancas; };
    imp.ImprimeCheque();

    const auto t = impressora.texts();
    ASSERT_EQ(t.size(), 21u + 22u);
    EXPECT_EQ(t[42].text, "Banco: BCP  Número do Cheque: 0007");
    EXPECT_EQ(t[42].x, 1000 + 500);
    EXPECT_EQ(t[42].y, 1000 + 2500 + 600);
    // The duplicate prints the texts prepared for the first copy.
    EXPECT_EQ(t[21 + 7].text, "7");
    EXPECT_EQ(t[21 + 20].text, t[20].text);
    EXPECT_EQ(impressora.documents(), 2);
    EXPECT_FALSE(opcoes.duplicado);
    EXPECT_EQ(mudancas, 1);
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, "Prepare o duplicado e click em OK");
    EXPECT_EQ(mensagens.caixas[0].titulo, "Impressão do cheque no duplicado");
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Informacao);
}

struct CasoFalha {
    const char* quantia;
    int origemH;
    const char* mensagem;
};

class FalhaTest : public ImpressaoChequeTest, public ::testing::WithParamInterface<CasoFalha> {};

// With duplicado on, the exact match on a single message also proves that the prompt for the
// duplicate never appeared. The empty op list means the failure is raised before the first figure
// is drawn, even when the bad position belongs to the place, which prints after the amount.
TEST_P(FalhaTest, AFailurePrintsNothingOfTheChequeNoDuplicateNoNotice) {
    const CasoFalha c = GetParam();
    ChequeImpressao.Quantia = c.quantia;
    DriverImpressoraPrograma().InicioH(0) = static_cast<std::int16_t>(c.origemH);
    ConfiguracaoPrograma().ComAVPaga = 1;
    opcoes.duplicado = true;
    imprimeUm();
    EXPECT_TRUE(impressora.ops.empty());
    EXPECT_EQ(avisosAbertos, 0);
    EXPECT_EQ(textos(), std::vector<QString>{c.mensagem});
}

INSTANTIATE_TEST_SUITE_P(Falhas, FalhaTest,
                         ::testing::Values(CasoFalha{"12000000", 1000,
                                                     "O cheque não foi impresso: quantia maior do "
                                                     "que o cheque.\n(Erro de Impressão Nº  5)"},
                                           // 30000 + 3000 leaves 16 bits at the place of issue.
                                           CasoFalha{"10", 30000,
                                                     "O cheque não foi impresso: posição fora do "
                                                     "papel.\n(Erro de Impressão Nº  6)"}));

} // namespace
