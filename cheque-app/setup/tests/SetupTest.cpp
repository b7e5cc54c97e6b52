// The set-up tool as an office runs it: a prepared folder lets the
// supervisor in with the initial code the README gives, and
// "--codigo-supervisor" replaces that code with one read from standard
// input, refusing anything but figures and a folder never prepared.
#include "CodigoAcesso.h"
#include "Instalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Resultado {
    // Stays at -1 unless a run supplies a value, so an unfilled result cannot pass for exit code
    // 0.
    int codigo = -1;
    QString erros;
    QString saida;
};

// Runs the tool once to its end, with entrada as its whole standard input, and gathers the exit
// code and both output streams. An empty pastaActual leaves the tool in the test's own working
// directory.
Resultado corre(const QStringList& args, const QByteArray& entrada = {},
                const QString& pastaActual = {}) {
    QProcess p;
    if (!pastaActual.isEmpty()) p.setWorkingDirectory(pastaActual);
    p.start(QStringLiteral(TALVEX64_SETUP), args);
    p.write(entrada);
    // Closing the channel gives the tool its end of input; without it a run that reads to the end
    // would wait until the limit below.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // An exit code has a meaning only after a normal exit, so a crash is turned into -1 and cannot
    // satisfy a check for 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

// Reads the settings file anew at each call, so values taken before and after a run of the tool
// can be compared.
QString hashSupervisor(const QString& pasta) {
    return talvex::shellui::Instalacao::le(pasta + "/" + talvex::shellui::FicheiroInstalacao)
        .hashCodigoSupervisor;
}

TEST(Setup, TheInitialSupervisorCodeIsTheOneTheReadmeGivesAndCanBeChanged) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_EQ(corre({pasta.path()}).codigo, 0);
    EXPECT_TRUE(talvex::shellui::confereCodigo(hashSupervisor(pasta.path()), "123456"));

    const Resultado r = corre({"--codigo-supervisor", pasta.path()}, "864200\n");
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString hash = hashSupervisor(pasta.path());
    // The new code must not be legible in what is stored; the two checks after it show that it
    // replaced the old one rather than being added to it.
    EXPECT_FALSE(hash.contains("864200"));
    EXPECT_TRUE(talvex::shellui::confereCodigo(hash, "864200"));
    EXPECT_FALSE(talvex::shellui::confereCodigo(hash, "123456"));
}

TEST(Setup, EachFolderHashesTheInitialCodeWithASaltOfItsOwn) {
    QTemporaryDir uma, outra;
    ASSERT_EQ(corre({uma.path()}).codigo, 0);
    ASSERT_EQ(corre({outra.path()}).codigo, 0);
    // Both folders get the same code, so a difference between the hashes has to come from the
    // salt. section() counts from zero, the text before the first '$' being section 0.
    const QString a = hashSupervisor(uma.path()), b = hashSupervisor(outra.path());
    EXPECT_NE(a, b);
    // the salt is the hash's fourth field, and neither is the shipped one
    EXPECT_NE(a.section(u'$', 4, 4), b.section(u'$', 4, 4));
    // The shipped settings are looked for beside the tool's executable.
    const QString enviado = QSettings(QFileInfo(QStringLiteral(TALVEX64_SETUP))
                                          .dir()
                                          .filePath(talvex::shellui::FicheiroPredefinicoes),
                                      QSettings::IniFormat)
                                .value("Acesso/CodigoSupervisor")
                                .toString();
    // An empty value would make the next comparison succeed without proving anything.
    ASSERT_FALSE(enviado.isEmpty());
    EXPECT_NE(a.section(u'$', 4, 4), enviado.section(u'$', 4, 4));
    EXPECT_TRUE(talvex::shellui::confereCodigo(a, "123456"));
    EXPECT_TRUE(talvex::shellui::confereCodigo(b, "123456"));
}

TEST(Setup, ACodeThatIsNotFiguresOrAFolderNeverPreparedIsRefused) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // This must run before the folder is prepared: the code is a good one, so the refusal can come
    // only from the folder.
    EXPECT_NE(corre({"--codigo-supervisor", pasta.path()}, "864200\n").codigo, 0);
    ASSERT_EQ(corre({pasta.path()}).codigo, 0);
    const QString antes = hashSupervisor(pasta.path());
    // Letters, an empty line, and figures parted by a blank: the last shows that holding figures
    // is not enough.
    for (const QByteArray& mau : {QByteArray("abc\n"), QByteArray("\n"), QByteArray("12 34\n")}) {
        const Resultado r = corre({"--codigo-supervisor", pasta.path()}, mau);
        EXPECT_NE(r.codigo, 0) << mau.toStdString();
        EXPECT_TRUE(r.erros.contains("algarismos")) << r.erros.toStdString();
    }
    // Equal text, salt included, shows that the refused runs left the stored hash alone.
    EXPECT_EQ(hashSupervisor(pasta.path()), antes);
}

// Options are options: --help prints the use, one it does not know is
// refused, and neither becomes a folder named after it.
TEST(Setup, HelpPrintsTheUseAndAnUnknownOptionIsRefusedWithoutMakingAFolder) {
    // The runs start in this empty folder, so a relative name wrongly taken for a folder would
    // turn up here.
    QTemporaryDir aqui;
    const Resultado ajuda = corre({"--help"}, {}, aqui.path());
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_TRUE(ajuda.saida.startsWith("uso: talvex64-setup PASTA")) << ajuda.saida.toStdString();
    for (const QStringList& args :
         {QStringList{"--ajuda"}, QStringList{"-x", "Empresa"}, QStringList{"pasta", "--force"}}) {
        const Resultado r = corre(args, {}, aqui.path());
        EXPECT_NE(r.codigo, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains("opção desconhecida")) << r.erros.toStdString();
    }
    // Checked once after all the runs: a folder named "Empresa" or "pasta", the plain words given
    // beside the options, would show here too.
    EXPECT_TRUE(QDir(aqui.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << QDir(aqui.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(' ')
               .toStdString();
}

} // namespace
