// Settings record: every field at its offset, any 534 bytes surviving a
// decode and encode, texts cut and padded, the file read and written with
// its reserved and trailing bytes kept, and the failures of the file.
#include "talvex/runtime/Configuracao.h"

#include <random>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "talvex/runtime/Instalacao.h"

namespace {

using talvex::Configuracao;
using talvex::kTamanhoConfiguracao;
using Registo = std::array<std::uint8_t, kTamanhoConfiguracao>;

// Copies the bytes with an explicit length, so zero bytes inside the record stay and the result
// does not depend on r afterwards.
QByteArray bytesDe(const Registo& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

// Every field set to a value of its own, and where each must land.
struct Esperado {
    // Counted in bytes from the start of the record.
    std::size_t offset;
    // As long as the field or run of fields it stands for, fill included; EveryFieldAtItsOffset
    // adds these lengths up.
    QByteArray bytes;
};

// The filled record that the table in esperados() is written against: a value changed here must
// change there too. Texts are given without fill, so a comparison after a decode has to pad them
// first.
Configuracao preenchida() {
    Configuracao c;
    c.impressora = QStringLiteral("Generica");
    c.TipoLetra = QStringLiteral("Times New Roman");
    c.TamanhoLetra = 12;
    c.AjusteAuto = 1;
    // Left at 0 beside an AjusteAuto of 1, so the pair lands as 1, 0 and a swap of the two would
    // show.
    c.AjusteWordrap = 0;
    c.SimbValor = QStringLiteral("*");
    c.SimbExtenso = QStringLiteral("#");
    c.Modelo = 2;
    c.ComAVPaga = 1;
    c.CruzarCheque = 1;
    c.SaltoPagina = 1;
    c.Imp_Duplicado = 1;
    c.Imp_Lomba = 1;
    // 567 is 0x0237, which needs both bytes and lands low byte first as 37 02.
    c.Tamanho_Lomba = 567;
    c.Datado = 5;
    // The negative entry shows that the sign survives: -2 lands as FE FF.
    c.DatadoTX = {1, 15, 30, 45, -2};
    c.ImprimirAssina = 1;
    c.PedirPassAssina = 1;
    // Four different bytes, so their order in the file can be read off: 04 03 02 01 from offset
    // 67.
    c.PasswordAssina = 0x01020304;
    c.ImprimirCarimbo = 1;
    c.ImprimirCarimboAV = 1;
    c.DefImpressora = 2;
    // The accented letter takes one byte in the file, so these 24 characters leave 36 fill spaces
    // in the field of 60.
    c.DeviceName = QStringLiteral("Impressora do escritório");
    c.Liga = 2;
    c.LancaAP = 1;
    c.LancaCH = 1;
    c.LiquiDoc = 1;
    c.CaminhoNorvik64 = QStringLiteral("C:\\NORVIK\\");
    c.LocalEmissao = QStringLiteral("Évora");
    c.NomeCartaCheque = QStringLiteral("/textos/carta.rtf");
    c.NomeAvisoPaga = QStringLiteral("/textos/aviso.rtf");
    c.Sintetizador = 1;
    c.Diario = 1;
    c.BoasVindas = 1;
    c.ContasNegativas = 1;
    c.SaldoContasTipo = 1;
    c.TipoConta = QStringLiteral("Depósitos à ordem");
    c.DescreveCheque = 1;
    c.SaldoFinal = 1;
    c.AvPreDatados = 1;
    c.VencimentoCheques = 1;
    c.DiasVencimento = 7;
    c.Carr_Cheques = 1;
    c.Carr_Movimentos = 1;
    c.Carr_Contas = 1;
    c.Carr_saldos = 1;
    c.PreDatados = 1;
    c.Carr_Diario = 1;
    c.Disposicao = 4;
    c.reservado = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    c.GravarCheque = 1;
    c.GravarCC = 1;
    c.Orientacao = 2;
    return c;
}

// Gives a text as it lies in a field: its bytes, then spaces up to largura. The text must fit the
// width. Accented letters are passed as hex escapes, the byte of the code page itself, so the
// encoding of this source does not matter. An escape swallows any hex digits after it; here the
// next characters are r, v, s and a space, which end it.
QByteArray texto(const char* latin1, int largura) {
    QByteArray b(latin1);
    b.append(largura - b.size(), ' ');
    return b;
}

// Takes int so that values such as 0xFE can stand in the braces without a cast; the cast inside
// keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v)
        b.append(static_cast<char>(x));
    return b;
}

// Rows follow the file and touch: each offset plus its length is the next offset, as in 46 + 6 =
// 52, and the last row ends at 531 + 3 = 534. Neighbouring small fields share a row, so
// CruzarCheque, third in the row at 46, is byte 48. Built on the first call and handed out by
// reference.
const std::vector<Esperado>& esperados() {
    static const std::vector<Esperado> e = {
        {0, texto("Generica", 20)},
        {20, texto("Times New Roman", 20)},
        {40, bytes({12, 0})},
        {42, bytes({1, 0})},
        {44, QByteArray("*#")},
        {46, bytes({2, 1, 1, 1, 1, 1})},
        {52, bytes({0x37, 0x02})},
        {54, bytes({5})},
        {55, bytes({1, 0, 15, 0, 30, 0, 45, 0, 0xFE, 0xFF})},
        {65, bytes({1, 1})},
        {67, bytes({0x04, 0x03, 0x02, 0x01})},
        {71, bytes({1, 1, 2})},
        {74, texto("Impressora do escrit\xF3rio", 60)},
        {134, bytes({2, 1, 1, 1})},
        {138, texto("C:\\NORVIK\\", 30)},
        {168, texto("\xC9vora", 20)},
        {188, texto("/textos/carta.rtf", 150)},
        {338, texto("/textos/aviso.rtf", 150)},
        {488, bytes({1, 1, 1, 1, 1})},
        {493, texto("Dep\xF3sitos \xE0 ordem", 20)},
        {513, bytes({1, 1, 1, 1})},
        {517, bytes({7, 0})},
        {519, bytes({1, 1, 1, 1, 1, 1, 4})},
        {526, bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5})},
        {531, bytes({1, 1, 2})},
    };
    return e;
}

TEST(Configuracao, EveryFieldAtItsOffset) {
    const QByteArray b = bytesDe(talvex::CodificaConfiguracao(preenchida()));
    // Stops the test on a wrong size, since slices taken from a shorter array would only add
    // misleading failures below.
    ASSERT_EQ(b.size(), 534);
    std::size_t cobertos = 0;
    for (const Esperado& e : esperados()) {
        EXPECT_EQ(b.mid(static_cast<qsizetype>(e.offset), e.bytes.size()), e.bytes)
            << "offset " << e.offset;
        // The sum proves full coverage because the rows do not overlap; a new field needs a row of
        // its own or a place in an existing one, or the total misses 534.
        cobertos += static_cast<std::size_t>(e.bytes.size());
    }
    EXPECT_EQ(cobertos, kTamanhoConfiguracao); // the table above names every byte
    // The expected record is built by a lambda called on the spot. Numbers, reserved bytes and the
    // two one-character symbols must come back unchanged; the eight longer texts come back at full
    // width.
    EXPECT_EQ(talvex::DescodificaConfiguracao(talvex::CodificaConfiguracao(preenchida())), [] {
        // Read back, texts come with their fill spaces.
        Configuracao c = preenchida();
        // The width given to leftJustified is the width of the field in the file, here and in the
        // lines below.
        c.impressora = c.impressora.leftJustified(20);
        c.TipoLetra = c.TipoLetra.leftJustified(20);
        c.DeviceName = c.DeviceName.leftJustified(60);
        c.CaminhoNorvik64 = c.CaminhoNorvik64.leftJustified(30);
        c.LocalEmissao = c.LocalEmissao.leftJustified(20);
        c.NomeCartaCheque = c.NomeCartaCheque.leftJustified(150);
        c.NomeAvisoPaga = c.NomeAvisoPaga.leftJustified(150);
        c.TipoConta = c.TipoConta.leftJustified(20);
        return c;
    }());
}

// Random bytes put values other than 0 and 1 into the flags, and bytes that Windows-1252 leaves
// unassigned into the texts. The decoder must carry them through as they are: normalising a flag
// or replacing a character would change the file on the next save.
TEST(Configuracao, AnyRecordSurvivesDecodeAndEncode) {
    // A fixed seed, so a failing record comes up again on the next run.
    std::mt19937 gen(534);
    // Drawn as int because the standard distribution is not defined for 8-bit types; both ends are
    // included.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int vez = 0; vez < 50; ++vez) {
        Registo r;
        for (auto& b : r)
            b = static_cast<std::uint8_t>(byte(gen));
        EXPECT_EQ(talvex::CodificaConfiguracao(talvex::DescodificaConfiguracao(r)), r);
    }
}

TEST(Configuracao, TextsAreCutPaddedAndWrittenInWindows1252) {
    Configuracao c;
    // One character more than the field holds. The field runs from 338 to 487, so an overrun would
    // show in byte 488, which belongs to Sintetizador and is left unset here.
    c.NomeAvisoPaga = QString(151, u'a');
    c.LocalEmissao = QStringLiteral("Vila Nova de Gaia 12"); // exactly 20
    c.TipoLetra = QStringLiteral("Arial");
    c.SimbValor = QStringLiteral("");     // stored as a space
    c.SimbExtenso = QStringLiteral("ab"); // first character kept
    c.DeviceName = QStringLiteral("Ж");   // not in the code page
    const QByteArray b = bytesDe(talvex::CodificaConfiguracao(c));
    EXPECT_EQ(b.mid(338, 150), QByteArray(150, 'a'));
    EXPECT_EQ(b.at(488), 0); // the 151st character went nowhere
    EXPECT_EQ(b.mid(168, 20), QByteArray("Vila Nova de Gaia 12"));
    EXPECT_EQ(b.mid(20, 20), texto("Arial", 20));
    EXPECT_EQ(b.at(44), ' ');
    EXPECT_EQ(b.at(45), 'a');
    // One question mark and then fill: the character that cannot be written still takes exactly
    // one byte.
    EXPECT_EQ(b.mid(74, 2), QByteArray("? "));
}

TEST(Configuracao, FlagsAreTheNumberOneNotTheCharacter) {
    Configuracao c;
    c.CruzarCheque = 1;
    // The character '1' would be 49 here.
    EXPECT_EQ(talvex::CodificaConfiguracao(c)[48], 1);
}

// Zero bytes count as fill because a field never written holds them instead of spaces. Twenty of
// them make a string of length 20, not an empty one, until trimmed. Tabs are kept, and so is the
// space inside "A B".
TEST(Configuracao, TrimmedReadingDropsFillAndZeroBytes) {
    EXPECT_EQ(talvex::Aparado(QStringLiteral("  Arial   ")), QStringLiteral("Arial"));
    EXPECT_EQ(talvex::Aparado(QString(20, QChar(0))), QString());
    EXPECT_EQ(talvex::Aparado(QStringLiteral("\tA B\t")), QStringLiteral("\tA B\t"));
}

// Each test gets its own fixture object, hence its own empty folder, and leaves nothing behind for
// the next one.
class FicheiroConfiguracao : public ::testing::Test {
  protected:
    // The folder is deleted with this member, so paths taken from it are good only while the test
    // runs.
    QTemporaryDir tmp;
    QDir pasta() const { return QDir(tmp.path()); }
    QString caminho(const char* nome = "Talvex64.sys") const {
        return pasta().filePath(QString::fromLatin1(nome));
    }
    // Returns void because ASSERT_TRUE leaves by a plain return; that ends this helper, not the
    // test calling it. The file is closed on return, so its bytes are on disk before the code
    // under test opens it.
    void escreve(const QByteArray& b, const char* nome = "Talvex64.sys") const {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Uses EXPECT because a function with a result cannot hold an ASSERT. If the file does not
    // open, the failure is recorded and an empty array comes back.
    QByteArray le(const char* nome = "Talvex64.sys") const {
        QFile f(caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(FicheiroConfiguracao, WrittenFileIsOneRecordAndReadsBack) {
    QString erro;
    ASSERT_TRUE(talvex::GravaConfiguracao(preenchida(), pasta(), &erro)) << erro.toStdString();
    const QByteArray b = le();
    ASSERT_EQ(b.size(), 534);
    EXPECT_EQ(b.mid(20, 5), QByteArray("Times"));
    EXPECT_EQ(b.mid(67, 4), bytes({4, 3, 2, 1}));
    EXPECT_EQ(b.at(533), 2);
    Configuracao lida;
    EXPECT_EQ(talvex::LeConfiguracao(lida, pasta(), &erro), talvex::LeituraConfiguracao::Lida);
    // Compared as encoded bytes: the texts read back carry fill spaces, so lida would not equal
    // preenchida() field by field.
    EXPECT_EQ(bytesDe(talvex::CodificaConfiguracao(lida)), b);
}

TEST_F(FicheiroConfiguracao, UnknownAndTrailingBytesSurviveASave) {
    Registo r = talvex::CodificaConfiguracao(preenchida());
    // Other values than preenchida() puts in the reserved bytes, so finding them after the save
    // proves they came from the file.
    r[526] = 0x11;
    r[527] = 0x22;
    r[528] = 0x33;
    r[529] = 0x44;
    r[530] = 0x55;
    escreve(bytesDe(r) + QByteArray("cauda"));
    Configuracao c;
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Lida);
    c.LocalEmissao = QStringLiteral("Porto");
    // The encoded record holds 534 bytes and has no place for "cauda", so a save that wrote just
    // the record into a fresh file would lose the tail.
    ASSERT_TRUE(talvex::GravaConfiguracao(c, pasta()));
    const QByteArray b = le();
    EXPECT_EQ(b.mid(526, 5), bytes({0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(b.mid(168, 20), texto("Porto", 20));
    EXPECT_EQ(b.mid(534), QByteArray("cauda"));
}

TEST_F(FicheiroConfiguracao, MissingFileIsCreatedEmptyAndReadsAsZero) {
    // Starts filled, so the zeros checked below must have been put there by the read.
    Configuracao c = preenchida();
    EXPECT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Vazia);
    EXPECT_TRUE(QFile::exists(caminho()));
    EXPECT_EQ(le().size(), 0);
    EXPECT_EQ(c.Modelo, 0);
    // Trimmed first, so a text of zero bytes and an empty one compare alike.
    EXPECT_EQ(talvex::Aparado(c.impressora), QString());
}

TEST_F(FicheiroConfiguracao, ShortFileIsReportedAndReadAsFarAsItGoes) {
    // The cut falls inside DeviceName, which spans 74 to 133. PasswordAssina at 67 to 70 is still
    // whole, while Orientacao at 533 is past the end and reads as 0.
    escreve(bytesDe(talvex::CodificaConfiguracao(preenchida())).left(100));
    Configuracao c;
    QString erro;
    EXPECT_EQ(talvex::LeConfiguracao(c, pasta(), &erro), talvex::LeituraConfiguracao::Incompleta);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(talvex::Aparado(c.impressora), QStringLiteral("Generica"));
    EXPECT_EQ(c.PasswordAssina, 0x01020304);
    EXPECT_EQ(c.Orientacao, 0);
}

// Counts on a file system that tells case apart, where the two spellings are two names. Reading
// and saving must both settle on the file already there, whatever its spelling.
TEST_F(FicheiroConfiguracao, FileNameIsFoundWhateverItsCase) {
    escreve(bytesDe(talvex::CodificaConfiguracao(preenchida())), "TALVEX64.SYS");
    Configuracao c;
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Lida);
    EXPECT_EQ(c.Disposicao, 4);
    c.Disposicao = 2;
    ASSERT_TRUE(talvex::GravaConfiguracao(c, pasta()));
    EXPECT_FALSE(QFile::exists(caminho())); // no second file beside it
    // Disposicao is the seventh byte of the row at 519, so byte 525.
    EXPECT_EQ(le("TALVEX64.SYS").at(525), 2);
}

TEST_F(FicheiroConfiguracao, UnreadableOrUnwritableFileIsAnErrorAndChangesNothing) {
    // Opening a folder as a file fails even for an account that permission bits would not stop.
    ASSERT_TRUE(pasta().mkdir(QStringLiteral("Talvex64.sys"))); // a folder in the file's place
    Configuracao c = preenchida();
    QString erro;
    EXPECT_EQ(talvex::LeConfiguracao(c, pasta(), &erro), talvex::LeituraConfiguracao::Erro);
    EXPECT_FALSE(erro.isEmpty());
    // An error leaves the caller's record alone, unlike an empty file, which sets it to zeros.
    EXPECT_EQ(c, preenchida());
    // Cleared so that the next check sees a message from the save, not the one left by the read.
    erro.clear();
    EXPECT_FALSE(talvex::GravaConfiguracao(c, pasta(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(QFileInfo(caminho()).isDir());
}

TEST_F(FicheiroConfiguracao, ProgramCopyReadsTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is put back at the end, before the
    // fixture deletes the temporary one.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    ASSERT_TRUE(talvex::GravaConfiguracao(preenchida(), QDir()));
    // Reset first: the 5 found in Datado below can then come only from the file, through the call
    // without arguments that fills this shared record.
    talvex::ConfiguracaoPrograma() = Configuracao{};
    EXPECT_EQ(talvex::LeConfiguracao(), talvex::LeituraConfiguracao::Lida);
    EXPECT_EQ(talvex::ConfiguracaoPrograma().Datado, 5);
    QDir::setCurrent(antes);
}

TEST_F(FicheiroConfiguracao, DefaultRecordIsWhatTheSettingsFormWrites) {
    const QString ini = caminho("inst.ini");
    {
        // The inner block closes the file, which flushes it before LeInstalacao opens it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Assinatura]\nPasswordPadrao=4321\n");
    }
    QString erro;
    const auto inst = talvex::LeInstalacao(ini, &erro);
    ASSERT_TRUE(inst) << erro.toStdString();
    ASSERT_TRUE(talvex::PreparaPastaPrograma(pasta(), *inst, &erro)) << erro.toStdString();
    Configuracao c;
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Lida);
    // The number has travelled from the ini file through inst into the record written by
    // PreparaPastaPrograma.
    EXPECT_EQ(c.PasswordAssina, 4321);
    EXPECT_EQ(talvex::Aparado(c.impressora), QStringLiteral("Generica"));
    EXPECT_EQ(talvex::Aparado(c.TipoLetra), QStringLiteral("Arial"));
    EXPECT_EQ(c.TamanhoLetra, 10);
    EXPECT_EQ(c.SimbValor, QStringLiteral("0"));
    EXPECT_EQ(c.SimbExtenso, QStringLiteral("#"));
    EXPECT_EQ(talvex::Aparado(c.LocalEmissao), QStringLiteral("Lisboa"));
    EXPECT_EQ(c.DatadoTX, (std::array<std::int16_t, 5>{0, 15, 30, 45, 60}));
    EXPECT_EQ(c.Datado, 0);
    EXPECT_EQ(c.DiasVencimento, 5);
    // No choice the settings form must show is left at 0.
    for (std::uint8_t escolha : {c.Modelo, c.DefImpressora, c.Liga, c.Disposicao, c.Orientacao})
        EXPECT_GE(escolha, 1);
    // The generic layout it names exists, and a second preparation keeps
    // what is there.
    talvex::DriverImpressora d;
    EXPECT_EQ(talvex::LeDriverImpressora(d, u"Generica.DRV", pasta()), talvex::LeituraDriver::Lido);
    // 320 units of 15 twips.
    EXPECT_EQ(d.SaltoCheque(), 4800);
    c.LocalEmissao = QStringLiteral("Faro");
    ASSERT_TRUE(talvex::GravaConfiguracao(c, pasta()));
    // A different password is passed on purpose: neither 9999 nor the default place name may
    // replace what the file holds.
    ASSERT_TRUE(talvex::PreparaPastaPrograma(pasta(), talvex::Instalacao{9999}));
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Lida);
    EXPECT_EQ(talvex::Aparado(c.LocalEmissao), QStringLiteral("Faro"));
    EXPECT_EQ(c.PasswordAssina, 4321);
}

TEST_F(FicheiroConfiguracao, EmptyFileLeftByAReadGetsTheDefaults) {
    Configuracao c;
    // This read leaves a file of 0 bytes behind, so the preparation below cannot go by the file's
    // existence alone; it must also fill an empty one.
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Vazia);
    ASSERT_TRUE(talvex::PreparaPastaPrograma(pasta(), talvex::Instalacao{2468}));
    ASSERT_EQ(talvex::LeConfiguracao(c, pasta()), talvex::LeituraConfiguracao::Lida);
    // The defaults take a trip through the encoder and decoder to gain the fill spaces a record
    // read from disk has.
    EXPECT_EQ(c, talvex::DescodificaConfiguracao(
                     talvex::CodificaConfiguracao(talvex::ConfiguracaoPadrao(2468))));
}

TEST_F(FicheiroConfiguracao, InstallationFileMustHoldANumber) {
    const QString ini = caminho("inst.ini");
    QString erro;
    EXPECT_FALSE(talvex::LeInstalacao(ini, &erro)); // missing
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with digits but is not a number as a whole; it must be refused, not read as 12.
    f.write("[Assinatura]\nPasswordPadrao=12a4\n");
    // Closed by hand because f lives to the end of the test and its buffered text must reach the
    // disk first.
    f.close();
    erro.clear();
    EXPECT_FALSE(talvex::LeInstalacao(ini, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST(Instalacao, ShippedFileHoldsTheDefaultPassword) {
    // The build must define this macro as a string literal, since QStringLiteral accepts nothing
    // else.
    const auto inst = talvex::LeInstalacao(QStringLiteral(VANTOR_INSTALACAO_INI));
    ASSERT_TRUE(inst);
    EXPECT_GE(inst->PasswordAssinaPadrao, 1000);
    EXPECT_LE(inst->PasswordAssinaPadrao, 9999);
}

} // namespace
