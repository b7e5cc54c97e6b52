// The installation file: what the setup tool writes, what the program reads
// back, and that the supervisor's code never appears in it in the clear.
#include "Ambiente.h"
#include "CodigoAcesso.h"
#include "Instalacao.h"
#include "ProgramasExternos.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace talvex::shellui;

namespace {

// Gives the raw bytes, so the tests search the file as it lies on disk, whatever the settings
// reader would make of it.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(Instalacao, SetupWritesDefaultsAndOnlyAHashOfTheSupervisorCode) {
    QTemporaryDir pasta;
    QString erro;
    ASSERT_TRUE(PreparaInstalacao(pasta.path(), QStringLiteral("Papelaria Central"),
                                  QStringLiteral("135790"), &erro))
        << erro.toStdString();
    const QString ficheiro = QDir(pasta.path()).filePath(FicheiroInstalacao);
    EXPECT_FALSE(conteudo(ficheiro).contains("135790"));

    const Instalacao i = Instalacao::le(ficheiro);
    // The name is kept at a fixed width of 40: Papelaria Central has 17 characters, so 23 blanks
    // follow. That is why later checks trim it.
    EXPECT_EQ(i.nomeEmpresa, QStringLiteral("Papelaria Central").leftJustified(40));
    EXPECT_TRUE(confereCodigo(i.hashCodigoSupervisor, QStringLiteral("135790")));
    EXPECT_FALSE(confereCodigo(i.hashCodigoSupervisor, QStringLiteral("135791")));
    // The call above passes only the owner's name and the code, so these two values can only come
    // from the shipped defaults.
    EXPECT_EQ(i.argumentoEnvelopes, QStringLiteral("7k42r9315"));
    EXPECT_EQ(i.caminhoTobrel, QStringLiteral("Tobrel"));

    // an existing file is never replaced
    ASSERT_TRUE(PreparaInstalacao(pasta.path(), QStringLiteral("Outra"), QStringLiteral("1")));
    // The second call reports success yet changes nothing: a repeated setup run keeps the first
    // owner's name.
    EXPECT_EQ(Instalacao::le(ficheiro).nomeEmpresa.trimmed(), QStringLiteral("Papelaria Central"));

    // the setup tool's change of the code
    ASSERT_TRUE(MudaCodigoSupervisor(pasta.path(), QStringLiteral("864200")));
    // The earlier i still holds what was read before the change, so the file is read again. The
    // name check shows that changing the code leaves that key alone.
    const Instalacao mudada = Instalacao::le(ficheiro);
    EXPECT_TRUE(confereCodigo(mudada.hashCodigoSupervisor, QStringLiteral("864200")));
    EXPECT_EQ(mudada.nomeEmpresa.trimmed(), QStringLiteral("Papelaria Central"));
}

TEST(Instalacao, AMissingFileOrKeyComesFromTheShippedDefaults) {
    QTemporaryDir pasta;
    const QString ficheiro = QDir(pasta.path()).filePath(FicheiroInstalacao);
    // Without the shipped file the values below would come out empty, and the failures would point
    // at the wrong cause.
    ASSERT_TRUE(QFile::exists(caminhoPredefinicoes()));
    Instalacao i = Instalacao::le(ficheiro);
    EXPECT_EQ(i.nomeEmpresa, QString(40, QLatin1Char(' ')));
    EXPECT_EQ(i.argumentoEnvelopes, QStringLiteral("7k42r9315"));
    EXPECT_EQ(i.caminhoReparar, QStringLiteral("reparar"));
    EXPECT_EQ(i.caminhoNavegador, QStringLiteral("/usr/bin/xdg-open"));
    // never the shipped code: only the folder's own file gives the supervisor's
    EXPECT_TRUE(i.hashCodigoSupervisor.isEmpty());
    // 123456 is the code behind the shipped hash, as the test of a setup without a code shows; the
    // defaults file must not hold it in the clear.
    EXPECT_FALSE(conteudo(caminhoPredefinicoes()).contains("123456"));

    // a folder file overrides the keys it holds and no others
    {
        // The inner block ends the QFile, which closes it and writes out its buffer before le
        // opens the same path.
        QFile f(ficheiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Envelopes]\nArgumento=abc123xyz\n");
    }
    i = Instalacao::le(ficheiro);
    EXPECT_EQ(i.argumentoEnvelopes, QStringLiteral("abc123xyz"));
    EXPECT_EQ(i.caminhoTobrel, QStringLiteral("Tobrel"));
}

// A null problema decides first: the setup tool then writes the file and conteudo is ignored, as
// in the Bom row. The nome becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct CasoFicheiro {
    const char* nome;
    std::optional<QByteArray> conteudo; // nullopt: no file
    const char* problema;               // nullptr: the setup tool's own file
};

class FicheiroDaPasta : public ::testing::TestWithParam<CasoFicheiro> {};

TEST_P(FicheiroDaPasta, AFileThatCannotServeIsNamedWithTheWayToMakeItAgain) {
    QTemporaryDir pasta;
    const QString ficheiro = QDir(pasta.path()).filePath(FicheiroInstalacao);
    if (!GetParam().problema) {
        ASSERT_TRUE(PreparaInstalacao(pasta.path(), QStringLiteral("X"))); // as the setup makes it
    } else if (const auto& c = GetParam().conteudo) {
        QFile f(ficheiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*c);
    }
    // An empty optional means the file can serve; otherwise it holds the text for the user, so the
    // test asserts that it is set before reading through it.
    const auto problema = ProblemaInstalacao(ficheiro);
    if (!GetParam().problema) {
        EXPECT_FALSE(problema) << problema->toStdString();
        return;
    }
    ASSERT_TRUE(problema);
    EXPECT_TRUE(problema->contains(QString::fromUtf8(GetParam().problema)))
        << problema->toStdString();
    // The command has to be ready to run: absolute path, native separators, and a quote before the
    // folder, since its name may hold blanks.
    EXPECT_TRUE(problema->contains(QStringLiteral("talvex64-setup \"") +
                                   QDir::toNativeSeparators(QDir(pasta.path()).absolutePath())));
    // and the shipped code does not open it
    EXPECT_FALSE(
        confereCodigo(Instalacao::le(ficheiro).hashCodigoSupervisor, QStringLiteral("123456")));
}

// Lixo gives its length because the bytes include zeros, and a QByteArray built from the pointer
// alone would stop at the first. SemCodigo is a well-formed settings file that lacks the code, and
// CodigoEmClaro has the bare code where a hash belongs; both count as damaged.
INSTANTIATE_TEST_SUITE_P(
    Casos, FicheiroDaPasta,
    ::testing::Values(
        CasoFicheiro{"Falta", std::nullopt, "não existe"},
        CasoFicheiro{"Lixo", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff garbage", 20),
                     "está danificado"},
        CasoFicheiro{"SemCodigo", QByteArray("[Empresa]\nNomeEmpresa=X\n"), "está danificado"},
        CasoFicheiro{"CodigoEmClaro", QByteArray("[Acesso]\nCodigoSupervisor=123456\n"),
                     "está danificado"},
        CasoFicheiro{"Bom", QByteArray(), nullptr}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Instalacao, WithoutEitherFileEverythingIsEmpty) {
    QTemporaryDir pasta;
    // The second path puts a file that does not exist in the place of the shipped defaults, which
    // cuts off the fallback.
    const Instalacao i = Instalacao::le(QDir(pasta.path()).filePath(FicheiroInstalacao),
                                        QDir(pasta.path()).filePath(FicheiroPredefinicoes));
    EXPECT_TRUE(i.hashCodigoSupervisor.isEmpty());
    EXPECT_TRUE(i.argumentoEnvelopes.isEmpty());
    QString erro;
    // With no defaults to build from, setup must fail with a reason and leave no file behind.
    EXPECT_FALSE(PreparaInstalacao(pasta.path(), QStringLiteral("X"), std::nullopt, &erro,
                                   QDir(pasta.path()).filePath(FicheiroPredefinicoes)));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(FicheiroInstalacao)));
}

TEST(Instalacao, SetupWithoutACodeKeepsTheShippedHash) {
    QTemporaryDir pasta;
    // Leaving out the code puts the shipped hash into the folder's own file, so 123456 matches
    // here. Reading a folder that has no file gives an empty hash instead.
    ASSERT_TRUE(PreparaInstalacao(pasta.path(), QStringLiteral("Papelaria Central")));
    const Instalacao i = Instalacao::le(QDir(pasta.path()).filePath(FicheiroInstalacao));
    EXPECT_TRUE(confereCodigo(i.hashCodigoSupervisor, QStringLiteral("123456")));
    EXPECT_EQ(i.nomeEmpresa.trimmed(), QStringLiteral("Papelaria Central"));
}

TEST(Instalacao, OwnerNameIsCutToFortyCharacters) {
    QTemporaryDir pasta;
    const QString longo(50, QLatin1Char('x'));
    ASSERT_TRUE(PreparaInstalacao(pasta.path(), longo, QStringLiteral("1")));
    EXPECT_EQ(Instalacao::le(QDir(pasta.path()).filePath(FicheiroInstalacao)).nomeEmpresa,
              QString(40, QLatin1Char('x')));
}

TEST(ProgramasExternos, RelativePathsAreTakenFromTheProgramsFolder) {
    teste::Ambiente amb;
    // A relative name is joined to the folder of the running program, not to the current
    // directory; an absolute one comes back unchanged.
    instalacao().caminhoAjuda = QStringLiteral("ajuda");
    EXPECT_EQ(caminhoPrograma(ProgramaExterno::Ajuda),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ajuda")));
    instalacao().caminhoAjuda = QStringLiteral("/opt/ajuda/ajuda");
    EXPECT_EQ(caminhoPrograma(ProgramaExterno::Ajuda), QStringLiteral("/opt/ajuda/ajuda"));
}

TEST(ProgramasExternos, AFileThatIsNotExecutableIsNotStarted) {
    teste::Ambiente amb;
    const QString c = amb.caminho(QStringLiteral("Muvela"));
    QFile f(c);
    // Opening for writing creates an empty file without the execute permission, so the path exists
    // and a test for existence alone would let it through.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    instalacao().caminhoMuvela = c;
    EXPECT_FALSE(iniciaPrograma(ProgramaExterno::Muvela, {QStringLiteral("x")}));
    EXPECT_TRUE(amb.arranques.arranques.empty());
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(amb.mensagens.mostradas[0].texto.startsWith(
        QStringLiteral("O programa Muvela não está instalado.")));
}

} // namespace

namespace {

TEST(ProgramasExternos, ADamagedDatabaseStartsTheRepairProgramOnlyWhereThereIsOne) {
    for (bool instalado : {true, false}) {
        teste::Ambiente amb;
        // The order matters: the file is overwritten between the two calls, so that
        // AbreBaseDados(1) is the one that meets the damage.
        talvex::AbreBaseDados(0);
        {
            QFile f(amb.caminho(QStringLiteral("talvex64.mdb")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
        // Both passes name a program in the same folder, but only the first has it made there, so
        // the difference in outcome comes from the program being present or not.
        talvex::Servicos().programaReparacao =
            instalado ? amb.criaPrograma(QStringLiteral("reparar")) : amb.caminho(QStringLiteral("reparar"));
        talvex::AbreBaseDados(1);
        ASSERT_FALSE(amb.mensagens.mostradas.empty());
        EXPECT_EQ(amb.mensagens.mostradas[0].titulo,
                  QStringLiteral("Problemas graves na abertura da Base de Dados"));
        EXPECT_EQ(amb.terminos.size(), 1u) << instalado; // the run ends
        if (instalado) {
            ASSERT_EQ(amb.arranques.arranques.size(), 1u);
            EXPECT_EQ(amb.arranques.arranques[0].programa, talvex::Servicos().programaReparacao);
            EXPECT_EQ(amb.mensagens.mostradas.size(), 1u);
        } else {
            // Nothing started, and no word of a program the suite has not.
            EXPECT_TRUE(amb.arranques.arranques.empty());
            ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
            EXPECT_FALSE(amb.mensagens.mostradas[0].texto.contains(QStringLiteral("reparar")));
        }
    }
}

} // namespace
