// Print jobs of the cheque printing: every printout ends its job, with or
// without page breaks; a copy is out before the user is asked for the
// duplicate's paper; a run without page breaks is one job of one page per
// sheet; the program's printer follows the printer chosen in the settings
// from the next printout on; the PDF entry writes each job into the
// documents folder at once.
#include "Ambiente.h"

#include "Base.h"
#include "Impressoras.h"
#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/printing/ServicosImpressao.h"

#include <QDir>
#include <QProcess>

using namespace talvex;
using namespace talvex::printing;
using namespace talvex::printing::teste;
using print::PrintOp;
using print::RecordingPrinter;

namespace {

// Message boxes that note how many jobs had ended when each one showed.
struct MensagensComTrabalhos : Mensagens {
    const RecordingPrinter* impressora = nullptr;
    std::vector<int> trabalhosTerminados;
    Resposta mostra(const QString&, const QString&, Botoes, Icone) override {
        trabalhosTerminados.push_back(impressora->documents());
        return Resposta::Ok;
    }
};

class TrabalhosImpressaoTest : public AmbienteImpressao {
  protected:
    void imprimeUm() { ImpressaoCheques(opcoes, &formulario).ImprimeCheque(); }
    FormularioFalso formulario;
};

TEST_F(TrabalhosImpressaoTest, WithoutPageBreakTheChequeStillEndsItsJobAndTheNoticeFollows) {
    opcoes.saltoPagina = false;
    ConfiguracaoPrograma().ComAVPaga = 1;
    OrigemCheque = 1;
    imprimeUm();
    EXPECT_EQ(impressora.documents(), 1);
    EXPECT_FALSE(impressora.documentOpen());
    EXPECT_EQ(avisosAbertos, 1);
    EXPECT_EQ(OrigemCheque, 0);
}

struct CasoDuplicado {
    bool saltoPagina;
};

class DuplicadoTest : public TrabalhosImpressaoTest,
                      public ::testing::WithParamInterface<CasoDuplicado> {};

TEST_P(DuplicadoTest, TheFirstCopyIsOutBeforeTheUserIsAskedForTheDuplicate) {
    MensagensComTrabalhos m;
    m.impressora = &impressora;
    instalaMensagens(&m);
    opcoes.saltoPagina = GetParam().saltoPagina;
    opcoes.duplicado = true;
    imprimeUm();
    EXPECT_EQ(m.trabalhosTerminados, std::vector<int>{1});
    EXPECT_EQ(impressora.documents(), 2);
    EXPECT_FALSE(impressora.documentOpen());
    instalaMensagens(&mensagens);
}

INSTANTIATE_TEST_SUITE_P(Saltos, DuplicadoTest,
                         ::testing::Values(CasoDuplicado{true}, CasoDuplicado{false}));

struct CasoCorrida {
    int slotInicial;
    bool saltoPagina;
    bool duplicado;
    std::vector<int> paginasPorTrabalho;
};

class CorridaTest : public TrabalhosImpressaoTest,
                    public ::testing::WithParamInterface<CasoCorrida> {};

TEST_P(CorridaTest, FourChequesGoOutAsSheetsOfThreeAndThePassEndsItsJob) {
    const CasoCorrida c = GetParam();
    std::vector<qint64> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(novoCheque("BCP", QString::number(10 + i), "25.00"));
    opcoes.slot = c.slotInicial;
    opcoes.saltoPagina = c.saltoPagina;
    opcoes.duplicado = c.duplicado;
    ModoImpressao = "selecção";
    ImpressaoCheques(opcoes, &formulario).Imprimir(ids);
    EXPECT_EQ(impressora.pagesPerDocument(), c.paginasPorTrabalho);
    EXPECT_FALSE(impressora.documentOpen());
    // No sheet holds two cheques in one slot.
    std::vector<std::pair<int, double>> ordens; // (page, y) of each payee line
    int pagina = 0;
    for (const PrintOp& op : impressora.ops) {
        if (op.kind == PrintOp::Kind::NewPage || op.kind == PrintOp::Kind::EndDoc) ++pagina;
        if (op.kind == PrintOp::Kind::Text && op.text == "Ana Matos")
            ordens.emplace_back(pagina, op.y);
    }
    ASSERT_EQ(ordens.size(), c.duplicado ? 8u : 4u);
    for (std::size_t i = 0; i < ordens.size(); ++i)
        for (std::size_t j = i + 1; j < ordens.size(); ++j)
            EXPECT_NE(ordens[i], ordens[j]) << i << " " << j;
}

INSTANTIATE_TEST_SUITE_P(Corridas, CorridaTest,
                         ::testing::Values(
                             // Without page breaks: one job per pass, a page per sheet.
                             CasoCorrida{0, false, false, {2}}, CasoCorrida{1, false, false, {2}},
                             CasoCorrida{2, false, false, {2}}, CasoCorrida{0, false, true, {2, 2}},
                             // With them: each full sheet is a job, and the pass's last one.
                             CasoCorrida{0, true, false, {1, 1}},
                             CasoCorrida{1, true, false, {1, 1}}));

// The printers the default service makes, by name, and what they printed.
struct Fabrica {
    std::vector<QString> nomes;
    std::vector<RecordingPrinter*> feitas; // owned by the service
    std::unique_ptr<print::Printer> operator()(const QString& nome) {
        nomes.push_back(nome);
        auto p = std::make_unique<RecordingPrinter>();
        feitas.push_back(p.get());
        return p;
    }
};

class ImpressoraEscolhidaTest : public TrabalhosImpressaoTest {
  protected:
    void SetUp() override {
        TrabalhosImpressaoTest::SetUp();
        repoeServicosImpressao();
        auto& s = servicosImpressao();
        s.criaImpressora = [this](const QString& nome) { return fabrica(nome); };
        s.assinatura = [] { return QImage(); };
        s.carimbo = [] { return QImage(); };
        s.abreAvisoPagamento = [] {};
        shellui::impressoraPrograma() = QStringLiteral("Laser da sala");
    }
    void TearDown() override {
        shellui::impressoraPrograma().clear();
        TrabalhosImpressaoTest::TearDown();
    }
    static int textosDe(const RecordingPrinter* p, const QString& texto) {
        int n = 0;
        for (const PrintOp& op : p->texts())
            n += op.text == texto;
        return n;
    }
    Fabrica fabrica;
};

TEST_F(ImpressoraEscolhidaTest, APrinterChosenLaterReceivesTheNextPrintout) {
    imprimeUm();
    ASSERT_EQ(fabrica.nomes, std::vector<QString>{"Laser da sala"});
    EXPECT_EQ(textosDe(fabrica.feitas[0], "Ana Matos"), 1);
    EXPECT_EQ(fabrica.feitas[0]->documents(), 1);

    // The same printer serves while the choice stays.
    ChequeImpressao = chequeDoFormulario();
    imprimeUm();
    EXPECT_EQ(fabrica.nomes.size(), 1u);
    EXPECT_EQ(fabrica.feitas[0]->documents(), 2);

    // Another printer chosen in the settings: the next cheque goes there.
    shellui::impressoraPrograma() = QStringLiteral("Jacto do escritório");
    ChequeImpressao = chequeDoFormulario();
    imprimeUm();
    ASSERT_EQ(fabrica.nomes, (std::vector<QString>{"Laser da sala", "Jacto do escritório"}));
    EXPECT_EQ(textosDe(fabrica.feitas[1], "Ana Matos"), 1);
    EXPECT_EQ(fabrica.feitas[1]->documents(), 1);
}

TEST_F(ImpressoraEscolhidaTest, AJobUnderWayStaysOnThePrinterItBeganOn) {
    // Printers are told apart by the order they were made in, never by
    // address: a freed printer's address may be given to the next one.
    print::Printer& primeira = servicosImpressao().impressora();
    primeira.print(QStringLiteral("meio trabalho"), true);
    shellui::impressoraPrograma() = QStringLiteral("Jacto do escritório");
    EXPECT_EQ(&servicosImpressao().impressora(), &primeira);
    EXPECT_EQ(fabrica.nomes, std::vector<QString>{"Laser da sala"});
    primeira.endDoc();
    print::Printer& segunda = servicosImpressao().impressora();
    ASSERT_EQ(fabrica.nomes, (std::vector<QString>{"Laser da sala", "Jacto do escritório"}));
    EXPECT_EQ(&segunda, fabrica.feitas.back());
    EXPECT_EQ(fabrica.feitas.back()->documents(), 0);
}

QString textoPdf(const QString& ficheiro) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ficheiro, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The PDF entry of the printer list, with the documents folder in a
// home of its own.
class ImpressoraPdfTest : public TrabalhosImpressaoTest {
  protected:
    void SetUp() override {
        TrabalhosImpressaoTest::SetUp();
        ASSERT_TRUE(casa.isValid());
        homeAnterior = qgetenv("HOME");
        configAnterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", casa.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", casa.filePath(".config").toLocal8Bit());
        repoeServicosImpressao();
        auto& s = servicosImpressao();
        s.assinatura = [] { return QImage(); };
        s.carimbo = [] { return QImage(); };
        s.abreAvisoPagamento = [] {};
        shellui::impressoraPrograma() = shellui::ImpressoraPdf;
    }
    void TearDown() override {
        shellui::impressoraPrograma().clear();
        TrabalhosImpressaoTest::TearDown(); // lets the printer go
        qputenv("HOME", homeAnterior);
        qputenv("XDG_CONFIG_HOME", configAnterior);
    }
    QStringList pdfs() const {
        return QDir(casa.filePath("Documents")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    QTemporaryDir casa;
    QByteArray homeAnterior, configAnterior;
};

TEST_F(ImpressoraPdfTest, AChequeWithoutPageBreakIsInTheDocumentsFolderAtOnce) {
    EXPECT_TRUE(shellui::impressorasDisponiveis().contains(shellui::ImpressoraPdf));
    opcoes.saltoPagina = false;
    imprimeUm();
    // The program (and its printer) still runs: the file is complete now.
    const QStringList f = pdfs();
    ASSERT_EQ(f.size(), 1) << f.join(' ').toStdString();
    EXPECT_TRUE(f[0].startsWith(QStringLiteral("Impressão "))) << f[0].toStdString();
    const QString texto = textoPdf(casa.filePath("Documents/" + f[0]));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana Matos"))) << texto.toStdString();

    // The next printout is a file of its own; the first is kept.
    ChequeImpressao = chequeDoFormulario();
    ChequeImpressao.Ordem = QStringLiteral("Rui Costa");
    imprimeUm();
    const QStringList g = pdfs();
    ASSERT_EQ(g.size(), 2) << g.join(' ').toStdString();
    EXPECT_TRUE(textoPdf(casa.filePath("Documents/" + f[0])).contains("Ana Matos"));
    const QString segundo = g[0] == f[0] ? g[1] : g[0];
    EXPECT_TRUE(textoPdf(casa.filePath("Documents/" + segundo)).contains("Rui Costa"));
}

} // namespace
