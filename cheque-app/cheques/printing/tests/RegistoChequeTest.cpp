// Posting printed cheques and the selection run against a real database:
// one movement per cheque, found again after a renumbering; the run prints
// the form's selection, numbers its cheques on and posts each once; an
// amount the form cannot print posts nothing.
#include "Ambiente.h"

#include "talvex/printing/CartaPendente.h"
#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/printing/RegistoCheque.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/testsupport/DiscoMorto.h"

using namespace talvex;
using namespace talvex::printing;
using namespace talvex::printing::teste;
using print::PrintOp;

namespace {

const QString kJa = "O Cheque já foi registado em conta corrente";

class RegistoTest : public AmbienteImpressao {
  protected:
    struct Cheque {
        QString ncheque, date;
        bool impresso;
    };
    Cheque cheque(qint64 id) const {
        db::Recordset rs = BaseDados.snapshot("Select * from Tabela1 where ID = ?", {id});
        return {rs.textOr("ncheque"),
                rs.isNull("Date") ? QString() : rs.date("Date").toString(Qt::ISODate),
                rs.yesNo("impresso")};
    }
    // The texts printed as the payee, one per cheque copy.
    std::vector<QString> beneficiarios() const {
        std::vector<QString> b;
        for (const auto& t : impressora.texts())
            if (t.fontSize == 11 && t.bold && t.endsLine) b.push_back(t.text);
        return b;
    }
    FormularioFalso formulario;
};

TEST_F(RegistoTest, ASingleChequeIsPostedOnceAsADebitOfItsAccount) {
    formulario.ncheque_ = " 0007 ";
    formulario.quantia_ = "2500.75";
    EXPECT_EQ(RegistaChequeFormulario(formulario), ResultadoRegisto::Novo);
    auto m = movimentos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].teste, "BCP0007");
    EXPECT_EQ(m[0].descricao, "Cheque Nº 0007");
    EXPECT_EQ(m[0].banco, "BCP");
    EXPECT_EQ(m[0].debito, 25007500);
    EXPECT_EQ(m[0].credito, 0);
    EXPECT_EQ(m[0].data, QDate(2026, 12, 14));
    EXPECT_EQ(formulario.impressos, 0); // the printed mark is the print's, not the posting's
    EXPECT_EQ(saldosActualizados, 1);
    EXPECT_TRUE(mensagens.caixas.empty());
    // The database was reopened: the shared views are back on whole tables.
    EXPECT_EQ(RsContas.kind(), db::Recordset::Kind::Snapshot);
    EXPECT_EQ(RsContas.recordCount(), 1);

    // Again, with another amount: the one movement is rewritten.
    formulario.quantia_ = "2500,75";
    EXPECT_EQ(RegistaChequeFormulario(formulario), ResultadoRegisto::Reescrito);
    m = movimentos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].debito, 25007500); // the comma is the decimal separator
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, kJa);
    EXPECT_EQ(mensagens.caixas[0].titulo, "Informação do cheque");
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Informacao);
    EXPECT_EQ(saldosActualizados, 2);
}

// The disk takes nothing more when the printed cheque is posted: the user is
// told it went out but was not posted, and to post it by hand.
TEST_F(RegistoTest, ADeadDiskUnderThePostingSaysTheChequeIsPrintedButNotPosted) {
    ResultadoRegisto r;
    {
        testsupport::DiscoMorto disco;
        r = RegistaChequeFormulario(formulario);
    }
    EXPECT_EQ(r, ResultadoRegisto::Falhou);
    EXPECT_TRUE(movimentos().empty());
    ASSERT_EQ(textos().size(), 1u);
    const QString t = textos()[0];
    EXPECT_TRUE(t.startsWith("O cheque foi impresso, mas não foi possível registá-lo em conta "
                             "corrente (Cheque Nº 0007, conta BCP): o disco não deixou escrever"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("registe-o à mão"));
    EXPECT_TRUE(t.endsWith("(erro 3043)"));
}

TEST_F(RegistoTest, AMovementEnteredByHandIsNeverTakenForTheCheque) {
    BaseDados.execute("insert into contas (Banco, \"descrição\", \"débito\", \"Crédito\") "
                      "values ('BCP', 'Depósito', 0, 1000000)");
    EXPECT_EQ(RegistaChequeFormulario(formulario), ResultadoRegisto::Novo);
    EXPECT_EQ(movimentos().size(), 2u);
}

TEST_F(RegistoTest, AnAmountTheFormCannotPrintShowsThePrintingErrorAndPostsNothing) {
    opcoes.gravarCC = true;
    opcoes.gravarCheque = true;
    formulario.quantia_ = "12000000";
    ChequeImpressao.Quantia = "12000000";
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_EQ(textos(),
              std::vector<QString>{"O cheque não foi impresso: quantia maior do que o cheque.\n"
                                   "Nada foi registado em conta corrente.\n"
                                   "(Erro de Impressão Nº  5)"});
    EXPECT_TRUE(movimentos().empty());
    EXPECT_EQ(formulario.impressos, 0);
    EXPECT_EQ(formulario.gravados, 1); // the user's cheque is still saved
    EXPECT_TRUE(impressora.ops.empty());
}

TEST_F(RegistoTest, ThePrintButtonSavesPrintsThenPosts) {
    opcoes.gravarCC = true;
    opcoes.gravarCheque = true;
    std::size_t movimentosAoImprimir = 99;
    servicosImpressao().impressora = [&]() -> print::Printer& {
        movimentosAoImprimir = movimentos().size();
        return impressora;
    };
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_EQ(formulario.gravados, 1);
    EXPECT_EQ(movimentosAoImprimir, 0u); // nothing posted before the printout
    ASSERT_EQ(movimentos().size(), 1u);
    EXPECT_EQ(movimentos()[0].teste, "BCP0007");
    EXPECT_EQ(impressora.texts().size(), 21u);
    EXPECT_EQ(formulario.impressos, 1);
}

TEST_F(RegistoTest, APrintThatWentOutMarksTheChequeEvenWithoutPosting) {
    opcoes.gravarCC = false;
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_TRUE(movimentos().empty());
    EXPECT_EQ(formulario.impressos, 1);
}

// A printer that takes the drawing and then refuses the job at its end,
// as a device without paper or a queue that is gone does.
class ImpressoraQueFalha final : public print::Printer {
  public:
    double pageWidth() const override { return 11906; }

  protected:
    void beginDocument(print::Orientation) override {}
    void drawText(double, double, const QString&, bool) override {}
    void drawLine(double, double, double, double) override {}
    void drawRectangle(double, double, double, double) override {}
    void drawPicture(const QImage&, double, double, double, double) override {}
    void startPage() override {}
    void finishDocument() override { throw print::PrintError("the printer refused the job"); }
};

TEST_F(RegistoTest, APrintoutThePrinterRefusesPostsNothingAndSaysWhereThePdfIs) {
    opcoes.gravarCC = true;
    ChequeImpressao.Quantia = "1.000.000,00";
    formulario.quantia_ = "1.000.000,00";
    ImpressoraQueFalha falha;
    servicosImpressao().impressora = [&]() -> print::Printer& { return falha; };
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_TRUE(movimentos().empty());
    EXPECT_EQ(formulario.impressos, 0);
    ASSERT_EQ(textos().size(), 1u);
    const QString m = textos()[0];
    EXPECT_TRUE(m.startsWith("O cheque não foi impresso: a impressora")) << m.toStdString();
    EXPECT_TRUE(m.contains("Nada foi registado em conta corrente."));
    EXPECT_TRUE(m.contains("\"Imprimir para ficheiro (PDF)\"")) << m.toStdString();
    EXPECT_TRUE(m.contains("Erro de Impressão Nº  482"));

    // a run: the cheques drawn before the refusal are not posted either
    const qint64 a = novoCheque("BCP", "0010", "10", "Ana");
    const qint64 b = novoCheque("BCP", "0011", "11", "Bruno");
    ModoImpressao = "selecção";
    opcoes.chequeInicial = "1";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    EXPECT_TRUE(movimentos().empty());
    EXPECT_FALSE(BaseDados.scalar("select impresso from Tabela1 where ID = ?", {a}).toBool());
}

TEST_F(RegistoTest, AChequeLetterIsSavedThenPostedOnlyOnceTheLetterWentOut) {
    opcoes.gravarCC = true;
    opcoes.gravarCheque = true;
    opcoes.modelo = 2;
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_EQ(formulario.gravados, 1);
    EXPECT_EQ(avisosAbertos, 1);
    EXPECT_EQ(OrigemCheque, 1);
    EXPECT_TRUE(impressora.ops.empty());
    // Nothing printed yet: nothing posted, nothing marked.
    EXPECT_TRUE(movimentos().empty());
    EXPECT_EQ(formulario.impressos, 0);

    CartaChequeImpressa();
    EXPECT_EQ(movimentos().size(), 1u);
    EXPECT_EQ(formulario.impressos, 1);
    CartaChequeImpressa(); // the same letter printed again posts nothing more
    EXPECT_EQ(movimentos().size(), 1u);
    EXPECT_EQ(formulario.impressos, 1);

    // a letter left unprinted: the next printing forgets it
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    opcoes.modelo = 1;
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    const int depoisDoCheque = formulario.impressos;
    CartaChequeImpressa();
    EXPECT_EQ(formulario.impressos, depoisDoCheque);
}

// A payee stored before the form limited it prints on the payee line only.
TEST_F(RegistoTest, AStoredPayeeLongerThanTheLinePrintsCutToIt) {
    const qint64 a = novoCheque("BCP", "0010", "10", QString(3000, u'p'));
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a});
    ASSERT_EQ(beneficiarios().size(), 1u);
    EXPECT_EQ(beneficiarios()[0], QString(kTamanhoOrdem, u'p'));
}

TEST_F(RegistoTest, ARunPrintsTheFormsSelectionNotEveryStoredCheque) {
    const qint64 a = novoCheque("BCP", "0010", "10", "Ana");
    novoCheque("BCP", "0011", "11", "Bruno");
    const qint64 c = novoCheque("CGD", "0012", "12", "Carla");
    // The cheque form's selection: two of the three.
    RsTabela1 = BaseDados.snapshot("Select * from Tabela1 where Ordem like ?", {"*a"});
    RsTabela1.moveLast();
    ModoImpressao = "selecção";
    const std::vector<qint64> seleccao = formulario.seleccao();
    EXPECT_EQ(seleccao, (std::vector<qint64>{a, c}));
    EXPECT_EQ(RsTabela1.text("Ordem"), "Carla"); // the form stays on its row

    ImpressaoCheques(opcoes, &formulario).Imprimir(seleccao);
    EXPECT_EQ(beneficiarios(), (std::vector<QString>{"Ana", "Carla"}));
    EXPECT_TRUE(movimentos().empty()); // first number not "1": nothing posted
    EXPECT_EQ(cheque(a).ncheque, "0010");
    EXPECT_FALSE(cheque(a).impresso);
}

TEST_F(RegistoTest, ARunFromNumberOnePostsEachChequeOnceAndRenumbersIt) {
    const qint64 a = novoCheque("BCP", "0010", "10.5");
    const qint64 b = novoCheque("CGD", "0011", "20,25");
    opcoes.chequeInicial = "1";
    opcoes.dataInicial = QDate(2026, 12, 20);
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});

    auto m = movimentos();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].teste, "BCP1"); // the number the cheque now carries
    EXPECT_EQ(m[0].descricao, "Cheque Nº 1");
    EXPECT_EQ(m[0].debito, 105000);
    EXPECT_EQ(m[0].data, QDate(2026, 12, 20));
    EXPECT_EQ(m[1].teste, "CGD2");
    EXPECT_EQ(m[1].debito, 202500); // a stored amount may have a comma
    EXPECT_EQ(cheque(a).ncheque, "1");
    EXPECT_EQ(cheque(a).date, "2026-12-20");
    EXPECT_TRUE(cheque(a).impresso);
    EXPECT_EQ(cheque(b).ncheque, "2");
    EXPECT_EQ(opcoes.chequeInicial, "3");
    EXPECT_EQ(saldosActualizados, 2);
    EXPECT_TRUE(mensagens.caixas.empty());

    // The renumbered cheque posted again from the cheque form: still one movement.
    formulario.banco_ = "BCP";
    formulario.ncheque_ = "1";
    formulario.quantia_ = "10.5";
    EXPECT_EQ(RegistaChequeFormulario(formulario), ResultadoRegisto::Reescrito);
    EXPECT_EQ(movimentos().size(), 2u);

    // A second run from "1" over the same cheques rewrites, never adds.
    opcoes.chequeInicial = "1";
    mensagens.caixas.clear();
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    EXPECT_EQ(movimentos().size(), 2u);
    EXPECT_EQ(textos(), (std::vector<QString>{kJa, kJa}));
}

TEST_F(RegistoTest, RenumberingFindsTheMovementPostedUnderTheOldNumber) {
    const qint64 a = novoCheque("BCP", "0010", "10");
    formulario.ncheque_ = "0010";
    formulario.quantia_ = "10";
    RegistaChequeFormulario(formulario);
    mensagens.caixas.clear();
    EXPECT_EQ(RegistaChequeSeleccao(a, QDate(2026, 12, 20), "501"), ResultadoRegisto::Reescrito);
    auto m = movimentos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].teste, "BCP501");
    EXPECT_EQ(m[0].descricao, "Cheque Nº 501");
    EXPECT_EQ(cheque(a).ncheque, "501");
}

TEST_F(RegistoTest, PostingARunWithAnEmptyFirstNumberKeepsTheChequesNumber) {
    const qint64 a = novoCheque("BCP", "0010", "10");
    const qint64 b = novoCheque("BCP", "0011", "11");
    opcoes.gravarCC = true;
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    // The print button posts the run's first cheque, under its own key.
    auto m = movimentos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].teste, "BCP0010");
    EXPECT_EQ(m[0].descricao, "Cheque Nº 0010");
    EXPECT_EQ(cheque(a).ncheque, "0010");
    EXPECT_TRUE(cheque(a).impresso);
    EXPECT_EQ(beneficiarios().size(), 2u);
}

TEST_F(RegistoTest, TheRunDoesNotPostAgainTheChequeThePrintButtonPosted) {
    const qint64 a = novoCheque("BCP", "0010", "10");
    const qint64 b = novoCheque("BCP", "0011", "11");
    opcoes.gravarCC = true;
    opcoes.chequeInicial = "1";
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    auto m = movimentos();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].teste, "BCP1");
    EXPECT_EQ(m[1].teste, "BCP2");
    EXPECT_TRUE(mensagens.caixas.empty());
}

TEST_F(RegistoTest, AChequeTheRunCannotPrintIsNotPosted) {
    const qint64 a = novoCheque("BCP", "0010", "12000000");
    const qint64 b = novoCheque("BCP", "0011", "11");
    opcoes.chequeInicial = "1";
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    EXPECT_EQ(textos(), std::vector<QString>{"Erro de Impressão2 Nº  5"});
    auto m = movimentos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].teste, "BCP2"); // the second cheque, numbered on
    EXPECT_EQ(cheque(a).ncheque, "0010");
}

TEST_F(RegistoTest, FourChequesFromSlotTwoFillTheSheetAndDuplicatesFollowInTheSameSlots) {
    std::vector<qint64> ids;
    for (const char* n : {"0501", "0502", "0503", "0504"})
        ids.push_back(novoCheque("BCP", n, "10"));
    opcoes.slot = 1;
    opcoes.chequeInicial = "0501";
    opcoes.duplicado = true;
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir(ids);

    // Payee lines by slot: 2200 + slot x 4800.
    std::vector<double> y, yContas;
    std::vector<QString> contas;
    int fins = 0;
    std::vector<int> finsDepoisDe; // copies printed before each end of document
    int copias = 0;
    for (const auto& op : impressora.ops) {
        if (op.kind == PrintOp::Kind::Text && op.text.startsWith("Banco: ")) {
            contas.push_back(op.text);
            yContas.push_back(op.y);
        }
        if (op.kind == PrintOp::Kind::Text && op.text == "Ana Matos") {
            y.push_back(op.y);
            ++copias;
        }
        if (op.kind == PrintOp::Kind::EndDoc) {
            ++fins;
            finsDepoisDe.push_back(copias);
        }
    }
    const std::vector<double> porSlot{7000, 11800, 2200, 7000};
    ASSERT_EQ(y.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(y[i], porSlot[i % 4]) << i;
    EXPECT_EQ(finsDepoisDe, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(contas, (std::vector<QString>{"Banco: BCP  Número do Cheque: 0501",
                                            "Banco: BCP  Número do Cheque: 502",
                                            "Banco: BCP  Número do Cheque: 503",
                                            "Banco: BCP  Número do Cheque: 504"}));
    // Each duplicate's account line stays with its own cheque of the sheet.
    EXPECT_EQ(yContas, (std::vector<double>{4100 + 4800, 4100 + 9600, 4100, 4100 + 4800}));
    EXPECT_EQ(opcoes.slot, 2);
    EXPECT_FALSE(opcoes.duplicado);
    EXPECT_EQ(textos(), std::vector<QString>{"Prepare os duplicados e click em OK"});
    EXPECT_EQ(mensagens.caixas[0].titulo, "Impressão dos cheques no duplicado");
    // Each cheque of a run carries the dialog's date.
    EXPECT_EQ(ChequeImpressao.DataTexto, "14     12   2026");
}

TEST_F(RegistoTest, ARowsNullTextsKeepThePreviousChequesAndANullPayeeIsEmpty) {
    const qint64 a = novoCheque("BCP", "0010", "10", "Ana");
    const qint64 b = novoCheque("BCP", "0011", "11", "Bruno");
    BaseDados.execute("update Tabela1 set \"emissão\" = null, Ordem = null where ID = ?", {b});
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({a, b});
    std::vector<QString> locais, ordens;
    for (const auto& t : impressora.texts()) {
        if (t.endsLine && t.fontSize == 10) locais.push_back(t.text);
        if (t.endsLine && t.fontSize == 11 && t.bold) ordens.push_back(t.text);
    }
    EXPECT_EQ(locais, (std::vector<QString>{"Porto", "Porto"}));
    EXPECT_EQ(ordens, (std::vector<QString>{"Ana", ""}));
}

TEST_F(RegistoTest, ARunOverAnEmptySelectionPrintsNothing) {
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir({});
    EXPECT_EQ(textos(), std::vector<QString>{"A impressão dos cheques falhou: não há nenhum "
                                             "cheque na selecção.\n(Erro de Impressão Nº  3021)"});
    EXPECT_TRUE(impressora.ops.empty());
}

} // namespace
