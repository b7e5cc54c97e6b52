// The settings form offscreen in a fixture folder: the record shown and
// stored byte for byte, one changed control changing one byte, choices
// that name no option, the layout boxes and their file, numbers refused
// before anything is written, the pictures, the printer choice and the
// masked signature password.
#include "Configura.h"
#include "Fixture.h"

#include "Base.h"
#include "database/BaseDados.h"
#include "talvex/runtime/ImagensAssinatura.h"
#include "talvex/runtime/Instalacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex::admin;

namespace {

// Runs the settings form over real files: SetUp writes a settings record and one layout file into
// the fixture's folder, a test builds the form, works its controls or handlers, and then compares
// the files on disk with what they held before. The record must be written before the form is
// built, because the tests expect the controls to show it from the start. Printer list, current
// printer and file picker are program-wide services that SetUp replaces with scripted ones and
// TearDown puts back. An unreadable file comes back from conteudo as an empty array, so tests that
// index into the bytes check the size first.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Shared state of the tests: cfg is the record last meant for disk, escolha is what the scripted
// file picker answers, and pedidos keeps the title and filter of each picker call. A test that
// changes cfg must call grava(cfg) before it builds the form.
class FormConfigura : public ::testing::Test {
  protected:
    void SetUp() override {
        cfg = talvex::ConfiguracaoPadrao(4321);
        // Values other than zero, so the byte comparisons notice if the form drops this field when
        // it stores the record.
        cfg.reservado = {1, 2, 3, 4, 5};
        grava(cfg);
        ASSERT_TRUE(talvex::GravaDriverImpressora(talvex::DriverImpressoraPadrao(), u"Generica.DRV",
                                                  QDir(base.pasta.path())));
        auto& s = servicosConfigura();
        s.impressoras = [] { return QStringList{"Laser", "Jacto"}; };
        s.impressoraActual = [] { return QStringLiteral("Laser"); };
        // The picker reads escolha when it is called, so a test may set it after the form exists.
        // It captures this fixture, and so must not stay installed once the fixture is gone.
        s.ficheiro = [this](const QString& titulo, const QString& filtro) {
            pedidos.push_back({titulo, filtro});
            return escolha;
        };
        talvex::shellui::impressoraPrograma().clear();
    }
    // The services, the printer name and the settings live outside the fixture, so whatever one
    // test leaves in them would otherwise reach the next test in the same process.
    void TearDown() override {
        repoeServicosConfigura();
        talvex::shellui::impressoraPrograma().clear();
        talvex::ConfiguracaoPrograma() = {};
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    void grava(const talvex::Configuracao& c) {
        ASSERT_TRUE(talvex::GravaConfiguracao(c, QDir(base.pasta.path())));
    }
    QByteArray registo() const { return conteudo(base.caminho(QStringLiteral("Talvex64.sys"))); }

    teste::BaseTeste base;
    talvex::Configuracao cfg;
    std::vector<std::pair<QString, QString>> pedidos;
    std::optional<QString> escolha;
};

} // namespace

TEST_F(FormConfigura, GravarWithoutChangesWritesTheSameBytes) {
    const QByteArray antes = registo();
    Configura f;
    EXPECT_TRUE(base.mensagens.mostradas.empty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Configurações Avançadas"));
    // Page indices start at 0, so the form opens on its fourth page.
    EXPECT_EQ(f.ui.Separadores->currentIndex(), 3);
    f.grava();
    EXPECT_EQ(registo(), antes);
}

// One control change and the single byte it must alter, the offset counted from 0 in the record.
// muda is a plain function pointer, so the lambdas given for it cannot capture anything.
struct CasoByte {
    const char* nome;
    void (*muda)(Configura&);
    int offset;
    char esperado;
};

class ByteMudado : public FormConfigura, public ::testing::WithParamInterface<CasoByte> {};

// Compares the whole record, not just the target byte, so a field that shifts or overwrites its
// neighbour fails at the offset where it happens. The size is asserted before and after because
// the loop indexes all 534 bytes.
TEST_P(ByteMudado, GravarWritesTheChangedByteAtItsOffset) {
    const QByteArray antes = registo();
    ASSERT_EQ(antes.size(), 534);
    Configura f;
    GetParam().muda(f);
    QTest::mouseClick(f.ui.Bot_grava, Qt::LeftButton);
    const QByteArray depois = registo();
    ASSERT_EQ(depois.size(), 534);
    for (int i = 0; i < 534; ++i) {
        if (i == GetParam().offset)
            EXPECT_EQ(depois[i], GetParam().esperado) << "offset " << i;
        else
            EXPECT_EQ(depois[i], antes[i]) << "offset " << i;
    }
}

// Options are stored by their number from 1, so Modelo_2 puts 2 at offset 46. Text boxes are
// reduced to fit: an empty SimbValor is stored as a space, "*#" as its first character, and "7
// dias" as the number 7. The test name is taken from nome, which must therefore be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Controlos, ByteMudado,
    ::testing::Values(
        CasoByte{"BoasVindas", [](Configura& f) { f.ui.BoasVindas->setChecked(true); }, 490, 1},
        CasoByte{"CruzarCheque", [](Configura& f) { f.ui.CruzarCheque->setChecked(true); }, 48, 1},
        CasoByte{"Modelo", [](Configura& f) { f.ui.Modelo_2->setChecked(true); }, 46, 2},
        CasoByte{"Datado5", [](Configura& f) { f.ui.Datado_5->click(); }, 54, 5},
        CasoByte{"Disposicao", [](Configura& f) { f.ui.Disposicao_4->setChecked(true); }, 525, 4},
        CasoByte{"Orientacao", [](Configura& f) { f.ui.Orientacao_2->setChecked(true); }, 533, 2},
        CasoByte{"SimbValorEmptyIsASpace", [](Configura& f) { f.ui.SimbValor->clear(); }, 44, ' '},
        CasoByte{"SimbExtensoFirstOfTwo", [](Configura& f) { f.ui.SimbExtenso->setText("*#"); }, 45,
                 '*'},
        CasoByte{"DiasVencimento", [](Configura& f) { f.ui.DiasVencimento->setText("7 dias"); },
                 517, 7}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FormConfigura, StoredPostDatingOptionIsShownAgain) {
    cfg.Datado = 5;
    grava(cfg);
    Configura f;
    EXPECT_TRUE(f.ui.Datado_5->isChecked());
    EXPECT_FALSE(f.ui.Datado_1->isChecked());
    // Unlike Modelo in the next test, 0 is a valid value here and means that none of the five
    // buttons is down.
    cfg.Datado = 0;
    grava(cfg);
    Configura g;
    for (QPushButton* b :
         {g.ui.Datado_1, g.ui.Datado_2, g.ui.Datado_3, g.ui.Datado_4, g.ui.Datado_5})
        EXPECT_FALSE(b->isChecked());
}

// Modelo 0 matches no option, so filling the form ends there with error 340. The fields that come
// later in that sequence keep what the form had before: the place stays "Lisboa" instead of the
// stored "Porto", and ComAVPaga stays unticked although the record says 1.
TEST_F(FormConfigura, ChoiceNamingNoOptionStopsTheShowingWithItsCode) {
    cfg.Modelo = 0;
    cfg.LocalEmissao = QStringLiteral("Porto");
    cfg.ComAVPaga = 1;
    grava(cfg);
    Configura f;
    ASSERT_FALSE(base.mensagens.mostradas.empty());
    EXPECT_EQ(base.mensagens.mostradas[0].texto,
              QStringLiteral("Erro 'ApresentaConfigurações' Código:  340"));
    EXPECT_EQ(f.ui.LocalEmissao->text(), QStringLiteral("Lisboa"));
    EXPECT_FALSE(f.ui.ComAVPaga->isChecked());
}

TEST_F(FormConfigura, LayoutGravarWritesA50ByteFile) {
    Configura f;
    EXPECT_EQ(f.ui.SaltoCheque->text(), QStringLiteral("320"));
    f.nova();
    f.ui.impressora->setText(QStringLiteral("Banco1"));
    f.ui.InicioH_1->setText(QStringLiteral("10,5"));
    f.ui.CinicioV_5->setText(QStringLiteral("-2"));
    QTest::mouseClick(f.ui.Gravar, Qt::LeftButton);
    const QByteArray d = conteudo(base.caminho(QStringLiteral("Banco1.DRV")));
    ASSERT_EQ(d.size(), 50);
    // Joins two bytes, low byte first, into a signed 16-bit number. The cast to uint8_t stops a
    // byte above 127 from spreading its sign into the high half: E2 FF gives FFE2, which is -30,
    // the stored form of "-2" x 15.
    auto valor = [&](int offset) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(d[offset]) |
                                         (static_cast<std::uint8_t>(d[offset + 1]) << 8));
    };
    EXPECT_EQ(valor(4), 158);   // 10,5 x 15 = 157,5, to the even neighbour
    EXPECT_EQ(valor(24), 4800); // "320" as shown
    EXPECT_EQ(valor(48), -30);
    // Storing a layout also makes it the one the running program uses.
    EXPECT_EQ(talvex::DriverImpressoraPrograma().InicioH(1), 158);
}

TEST_F(FormConfigura, LayoutWithANonNumberIsRefusedAndNothingWritten) {
    Configura f;
    f.ui.impressora->setText(QStringLiteral("Banco2"));
    f.ui.InicioV_3->setText(QStringLiteral("abc"));
    f.gravaLayout();
    EXPECT_FALSE(QFile::exists(base.caminho(QStringLiteral("Banco2.DRV"))));
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    // The bad number is put right first, so the second refusal can only come from the name, which
    // would lead out of the program folder.
    f.ui.InicioV_3->setText(QStringLiteral("0"));
    f.ui.impressora->setText(QStringLiteral("../fora"));
    f.gravaLayout();
    EXPECT_EQ(base.mensagens.mostradas.size(), 2u);
    EXPECT_FALSE(QFile::exists(base.caminho(QStringLiteral("../fora.DRV"))));
}

TEST_F(FormConfigura, ClickingALayoutFileNamesItAndReadsIt) {
    talvex::DriverImpressora d;
    // Layout units are 15 to one unit shown, so 150 appears as "10" in the box.
    d.InicioH(0) = 150;
    ASSERT_TRUE(talvex::GravaDriverImpressora(d, u"Outro.DRV", QDir(base.pasta.path())));
    Configura f;
    QStringList lista;
    for (int i = 0; i < f.ui.File1->count(); ++i)
        lista << f.ui.File1->item(i)->text();
    EXPECT_EQ(lista, (QStringList{"Generica.DRV", "Outro.DRV"}));
    f.escolheLayout(QStringLiteral("Outro.DRV"));
    EXPECT_EQ(f.ui.impressora->text(), QStringLiteral("Outro"));
    EXPECT_EQ(f.ui.InicioH_0->text(), QStringLiteral("10"));
    EXPECT_EQ(talvex::DriverImpressoraPrograma().InicioH(0), 150);
}

TEST_F(FormConfigura, NumberBoxThatHoldsNoNumberStopsGravarBeforeWriting) {
    const QByteArray antes = registo();
    Configura f;
    // A valid change made alongside the bad box: if the record were written before all the boxes
    // had been checked, this byte would differ.
    f.ui.BoasVindas->setChecked(true);
    f.ui.Tamanho_Lomba->setText(QStringLiteral("x"));
    f.grava();
    EXPECT_EQ(registo(), antes);
    f.ui.Tamanho_Lomba->setText(QStringLiteral("0"));
    // 40000 is a number but lies above 32767, the largest signed 16-bit value, and is refused like
    // the text was.
    f.ui.DatadoTX_2->setText(QStringLiteral("40000"));
    f.grava();
    EXPECT_EQ(registo(), antes);
    EXPECT_EQ(base.mensagens.mostradas.size(), 2u);
}

TEST_F(FormConfigura, SignaturePasswordIsNeverShownInTheClear) {
    Configura f;
    EXPECT_EQ(f.ui.PasswordAssina->text(), QStringLiteral("4321"));
    EXPECT_EQ(f.ui.PasswordAssina->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.ui.CPasswordAssina->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.ui.PasswordAssina->displayText().contains(QStringLiteral("4321")));
    // Typing lets only digits through: the "a" is dropped and the 9 is appended to 4321.
    QTest::keyClicks(f.ui.PasswordAssina, QStringLiteral("a9"));
    EXPECT_EQ(f.ui.PasswordAssina->text(), QStringLiteral("43219"));
    // setText gets a letter into the box that typing would not. The message that follows must not
    // quote the content, since that would reveal the password.
    f.ui.PasswordAssina->setText(QStringLiteral("x"));
    f.grava();
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    EXPECT_FALSE(base.mensagens.mostradas[0].texto.contains(u'x'));
}

// The chosen name goes into the record in either case, but the program prints to it only under
// option 2; under option 1 impressoraPrograma stays empty. "Removida" is not among the installed
// printers that SetUp lists, so the last stored choice, "Jacto", remains in use.
TEST_F(FormConfigura, ChosenPrinterIsStoredAndUsedOnlyWithTheSpecificOption) {
    Configura f;
    EXPECT_EQ(f.ui.Imp_Predefenida->text(), QStringLiteral("Laser"));
    f.escolheImpressora(QStringLiteral("Jacto"));
    f.grava();
    EXPECT_EQ(talvex::Aparado(talvex::ConfiguracaoPrograma().DeviceName), QStringLiteral("Jacto"));
    EXPECT_EQ(talvex::ConfiguracaoPrograma().DefImpressora, 1);
    EXPECT_TRUE(talvex::shellui::impressoraPrograma().isEmpty());
    f.ui.DefImpressora_2->setChecked(true);
    f.grava();
    EXPECT_EQ(talvex::shellui::impressoraPrograma(), QStringLiteral("Jacto"));
    f.escolheImpressora(QStringLiteral("Removida"));
    f.grava();
    EXPECT_EQ(talvex::shellui::impressoraPrograma(), QStringLiteral("Jacto"));
}

TEST_F(FormConfigura, AccountTypesFillTheBoxOrTheTableIsSaidToBeEmpty) {
    // A row of another type, so Tabelas is not empty as a whole and the message can only be about
    // the missing account types, type 30.
    base.tabela(15, "1000 Lisboa");
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
    { Configura f; }
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(base.mensagens.mostradas[0].texto, QStringLiteral("Tabela de (Tipo Conta) vazia."));
    base.tabela(30, "Ordem");
    cfg.TipoConta = QStringLiteral("Ordem");
    grava(cfg);
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
    Configura f;
    // Still the one message from the first form; the second one found its list and added none.
    EXPECT_EQ(base.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(f.ui.TipoConta->currentText(), QStringLiteral("Ordem"));
    EXPECT_EQ(f.ui.TipoConta->count(), 1);
}

TEST_F(FormConfigura, CancelledSignatureEmptiesTheImageAndLeavesTheFile) {
    QImage azul(8, 4, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    ASSERT_TRUE(talvex::GravaFigura(talvex::Figura::Assinatura, azul, QDir(base.pasta.path())));
    const QByteArray antes = conteudo(base.caminho(QStringLiteral("chelib1.sys")));
    Configura f;
    EXPECT_FALSE(f.assinatura().isNull());
    // No value is the picker's answer when the user cancels.
    escolha.reset();
    f.escolheFigura(1);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].first, QStringLiteral("Carregar a assinatura"));
    EXPECT_TRUE(f.assinatura().isNull());
    f.grava();
    // Only the picture in memory was emptied: saving without a picture neither deletes nor
    // overwrites the stored signature.
    EXPECT_EQ(conteudo(base.caminho(QStringLiteral("chelib1.sys"))), antes);
}

TEST_F(FormConfigura, PickedStampIsStoredAsABitmap) {
    QImage verde(6, 6, QImage::Format_RGB32);
    verde.fill(Qt::green);
    const QString jpeg = base.caminho(QStringLiteral("carimbo.jpg"));
    ASSERT_TRUE(verde.save(jpeg, "JPG"));
    Configura f;
    escolha = jpeg;
    f.escolheFigura(2);
    EXPECT_EQ(pedidos.at(0).first, QStringLiteral("Carregar o Carimbo"));
    f.grava();
    // "BM" opens every Windows bitmap, which shows that the JPEG was converted and not merely
    // copied under the new name.
    EXPECT_TRUE(conteudo(base.caminho(QStringLiteral("chelib2.sys"))).startsWith("BM"));
}

// A 3,000-character account type in the lookup list: the form keeps its size.
TEST_F(FormConfigura, ALongLookupEntryNeverWidensTheForm) {
    base.tabela(30, QString(3000, u'x'));
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
    Configura f;
    f.show();
    // Every page shown once, as the user goes through them.
    for (QTabWidget* paginas : f.findChildren<QTabWidget*>())
        for (int i = 0; i < paginas->count(); ++i) {
            // A page that was never shown may not have been laid out yet, so each is brought to
            // the front and its pending events are run before the widths are measured.
            paginas->setCurrentIndex(i);
            QApplication::processEvents();
        }
    // Even at one pixel a character the entry would need 3,000, so both limits hold only if the
    // text of the entries does not set the width.
    EXPECT_LT(f.sizeHint().width(), 1600);
    EXPECT_LT(f.findChild<QComboBox*>(QStringLiteral("TipoConta"))->sizeHint().width(), 600);
}
