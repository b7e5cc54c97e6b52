// Print layouts: the 50-byte file, the named positions, the settings form's
// units of 15 twips, layout names that must stay in the program's folder.
#include "talvex/runtime/DriverImpressora.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using talvex::DriverImpressora;

// Gives each of the 25 positions a value of its own, with the sign alternating, so a mixed-up
// index or a lost sign shows: position 0 is 7, 1 is -107, 2 is 207 and 24 is 2407.
DriverImpressora numerada() {
    DriverImpressora d;
    for (std::size_t i = 0; i < talvex::kPosicoesDriver; ++i)
        d.posicao_twips[i] =
            static_cast<std::int16_t>((i % 2 ? -1 : 1) * (100 * static_cast<int>(i) + 7));
    return d;
}

// The file holds six pairs, one single value and six more pairs. Pair n of the first group sits at
// 2n and 2n + 1, SaltoCheque at 12, and pair n of the second at 13 + 2n and 14 + 2n; n = 5
// therefore gives 10 and 11, then 23 and 24. The first and last pair of each group are checked.
TEST(DriverImpressora, NamedPositionsFollowTheFileOrder) {
    DriverImpressora d = numerada();
    EXPECT_EQ(d.InicioH(0), d.posicao_twips[0]);
    EXPECT_EQ(d.InicioV(0), d.posicao_twips[1]);
    EXPECT_EQ(d.InicioH(5), d.posicao_twips[10]);
    EXPECT_EQ(d.InicioV(5), d.posicao_twips[11]);
    EXPECT_EQ(d.SaltoCheque(), d.posicao_twips[12]);
    EXPECT_EQ(d.CinicioH(0), d.posicao_twips[13]);
    EXPECT_EQ(d.CinicioV(0), d.posicao_twips[14]);
    EXPECT_EQ(d.CinicioH(5), d.posicao_twips[23]);
    EXPECT_EQ(d.CinicioV(5), d.posicao_twips[24]);
}

TEST(DriverImpressora, FileIsTwentyFiveLittleEndianIntegers) {
    DriverImpressora d;
    // Position 12, hence bytes 24 and 25, low byte first. The accessors return references, which
    // is why they can be assigned to.
    d.SaltoCheque() = 4800; // 0x12C0
    d.InicioV(0) = -1;
    // The last position, which fills bytes 48 and 49 and so ends the file of 50.
    d.CinicioV(5) = 0x0102;
    const auto b = talvex::CodificaDriver(d);
    EXPECT_EQ(b[24], 0xC0);
    EXPECT_EQ(b[25], 0x12);
    EXPECT_EQ(b[2], 0xFF);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[48], 0x02);
    EXPECT_EQ(b[49], 0x01);
    EXPECT_EQ(talvex::DescodificaDriver(talvex::CodificaDriver(numerada())), numerada());
}

// Gives each test an empty folder of its own, deleted when the test ends.
class Ficheiros : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    QDir pasta() const { return QDir(tmp.path()); }
    // A file that does not open is recorded as a failure and read as empty, since a function with
    // a result cannot use ASSERT.
    QByteArray le(const QString& nome) const {
        QFile f(pasta().filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    }
};

TEST_F(Ficheiros, LayoutRoundTripThroughTheFormUnits) {
    // What the settings form does: show each position in units of 15
    // twips, take the boxes back, write, read.
    DriverImpressora d = numerada();
    // Set to 0 to take the special case through the whole trip.
    d.SaltoCheque() = 0;
    DriverImpressora tomado;
    for (std::size_t i = 0; i < talvex::kPosicoesDriver; ++i) {
        // Position 12 is SaltoCheque, the one with its own text function: a stored 0 is shown as
        // "320" there, while the other positions show 0 as "0".
        const QString caixa = i == 12 ? talvex::TextoSaltoCheque(d.posicao_twips[i])
                                      : talvex::TextoPosicao(d.posicao_twips[i]);
        // Reads the box back as units times 15, rounded to a whole number. Position 1, for
        // example, holds -107, is shown as roughly -7,13 with more decimals, and must return as
        // -107 exactly.
        const auto v = talvex::PosicaoDoTexto(caixa);
        ASSERT_TRUE(v) << caixa.toStdString();
        tomado.posicao_twips[i] = *v;
    }
    DriverImpressora esperado = numerada();
    // 320 times 15; the trip turns the stored 0 into the value it stands for.
    esperado.SaltoCheque() = 4800; // the "320" shown for a stored 0
    EXPECT_EQ(tomado, esperado);

    const auto nome = talvex::NomeFicheiroDriver(u"Generica");
    ASSERT_TRUE(nome);
    ASSERT_TRUE(talvex::GravaDriverImpressora(tomado, *nome, pasta()));
    const QByteArray b = le(QStringLiteral("Generica.DRV"));
    ASSERT_EQ(b.size(), 50);
    // The casts matter because plain char may be signed: the low byte 0xC0 would then widen to a
    // negative number and spoil the combined value.
    EXPECT_EQ(static_cast<unsigned char>(b[24]) | (static_cast<unsigned char>(b[25]) << 8), 4800);
    DriverImpressora lido;
    EXPECT_EQ(talvex::LeDriverImpressora(lido, *nome, pasta()), talvex::LeituraDriver::Lido);
    EXPECT_EQ(lido, esperado);
}

TEST_F(Ficheiros, MissingLayoutIsCreatedEmptyAndReadsAsZero) {
    DriverImpressora d = numerada();
    // ".DRV" is the file name that an empty layout name leads to, as the table of typed names
    // below shows.
    EXPECT_EQ(talvex::LeDriverImpressora(d, u".DRV", pasta()), talvex::LeituraDriver::Vazio);
    // The filled values are gone: an empty file overwrites the caller's layout with zeros instead
    // of leaving it as it was.
    EXPECT_EQ(d, DriverImpressora{});
    EXPECT_TRUE(QFile::exists(pasta().filePath(QStringLiteral(".DRV"))));
}

TEST_F(Ficheiros, ShortLayoutIsReported) {
    {
        QFile f(pasta().filePath(QStringLiteral("Curta.DRV")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text holds a zero byte, at which it would otherwise end.
        f.write(QByteArray("\x10\x00\x20", 3));
    }
    DriverImpressora d;
    QString erro;
    EXPECT_EQ(talvex::LeDriverImpressora(d, u"Curta.DRV", pasta(), &erro),
              talvex::LeituraDriver::Incompleto);
    // Bytes 10 00 make the first whole integer, 16. The second has only its low byte, 20, and the
    // missing high byte counts as zero.
    EXPECT_EQ(d.InicioH(0), 16);
    EXPECT_EQ(d.InicioV(0), 0x20);
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(Ficheiros, NamesAreComparedWithoutCase) {
    ASSERT_TRUE(talvex::GravaDriverImpressora(numerada(), u"generica.drv", pasta()));
    DriverImpressora d;
    EXPECT_EQ(talvex::LeDriverImpressora(d, u"Generica.DRV", pasta()), talvex::LeituraDriver::Lido);
    EXPECT_EQ(d, numerada());
    // A third spelling, which must find the file of the first save and replace its contents.
    ASSERT_TRUE(talvex::GravaDriverImpressora(DriverImpressora{}, u"GENERICA.DRV", pasta()));
    // One entry, still in the spelling it was created with.
    EXPECT_EQ(pasta().entryList(QDir::Files), QStringList{QStringLiteral("generica.drv")});
    EXPECT_EQ(le(QStringLiteral("generica.drv")), QByteArray(50, '\0'));
}

TEST_F(Ficheiros, RefusedNamesTouchNothing) {
    // Filled with non-zero values, so a read that cleared the layout before refusing the name
    // would be noticed.
    DriverImpressora d = numerada();
    QString erro;
    EXPECT_EQ(talvex::LeDriverImpressora(d, u"../fora.DRV", pasta(), &erro),
              talvex::LeituraDriver::Erro);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(d, numerada());
    EXPECT_FALSE(talvex::GravaDriverImpressora(d, u"sub/x.DRV", pasta(), &erro));
    EXPECT_FALSE(talvex::GravaDriverImpressora(d, u"..", pasta(), &erro));
    QDir acima(tmp.path());
    acima.cdUp();
    EXPECT_FALSE(QFile::exists(acima.filePath(QStringLiteral("fora.DRV"))));
    // Folders are listed as well, so a "sub" created on the way to the refusal would show too.
    EXPECT_TRUE(pasta().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// One row: the name as typed and the file name it must give.
struct Nome {
    const char16_t* digitado;
    const char16_t* ficheiro; // nullptr: refused
};

class NomesDeLayout : public ::testing::TestWithParam<Nome> {};

TEST_P(NomesDeLayout, TypedNameGivesAFileInTheFolderOrIsRefused) {
    QString erro;
    const auto f = talvex::NomeFicheiroDriver(GetParam().digitado, &erro);
    if (GetParam().ficheiro) {
        ASSERT_TRUE(f) << erro.toStdString();
        EXPECT_EQ(*f, QString::fromUtf16(GetParam().ficheiro));
    } else {
        EXPECT_FALSE(f);
        // Only the start of the message is fixed; what follows it may change without breaking this
        // test.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Nome de impressora inválido")));
    }
}

// Outer blanks are trimmed before the extension is added, so a blank name gives ".DRV" and ".."
// gives "...DRV", which no longer means the parent folder. A slash, a backslash or a control
// character within the name refuses it as a whole; nothing is stripped to make it fit.
INSTANTIATE_TEST_SUITE_P(Nomes, NomesDeLayout,
                         ::testing::Values(Nome{u"Generica", u"Generica.DRV"},
                                           Nome{u"  Generica  ", u"Generica.DRV"},
                                           Nome{u"", u".DRV"}, Nome{u"   ", u".DRV"},
                                           Nome{u"Banco Émis 2", u"Banco Émis 2.DRV"},
                                           Nome{u"..", u"...DRV"}, // one plain file in the folder
                                           Nome{u"../etc/passwd", nullptr}, Nome{u"a/b", nullptr},
                                           Nome{u"..\\..\\x", nullptr}, Nome{u"/tmp/x", nullptr},
                                           Nome{u"linha\nnova", nullptr}, Nome{u"a\tb", nullptr}));

// One row: a stored position and the text its box must show.
struct Unidade {
    std::int16_t twips;
    const char16_t* caixa;
};

class Unidades : public ::testing::TestWithParam<Unidade> {};

TEST_P(Unidades, BoxShowsFifteenthsOfTwips) {
    EXPECT_EQ(talvex::TextoPosicao(GetParam().twips), QString::fromUtf16(GetParam().caixa));
}

// The value is twips divided by 15 with a decimal comma, at most 15 significant digits and no
// trailing zeros: 567 / 15 is 37,8, and 158 / 15 is cut to 10,5333333333333. The last row is the
// largest value a position can hold.
INSTANTIATE_TEST_SUITE_P(Posicoes, Unidades,
                         ::testing::Values(Unidade{150, u"10"}, Unidade{0, u"0"},
                                           Unidade{-45, u"-3"}, Unidade{158, u"10,5333333333333"},
                                           Unidade{-48, u"-3,2"}, Unidade{567, u"37,8"},
                                           Unidade{32767, u"2184,46666666667"}));

struct Tomada {
    const char16_t* caixa;
    // Empty where the text must be refused.
    std::optional<std::int16_t> twips;
};

class Tomadas : public ::testing::TestWithParam<Tomada> {};

TEST_P(Tomadas, BoxTextTimesFifteenToEven) {
    EXPECT_EQ(talvex::PosicaoDoTexto(GetParam().caixa), GetParam().twips);
}

// The edges come from the 16-bit range, -32768 to 32767. 2184 gives 32760 and fits, while 2185
// gives 32775 and is refused. -2184,5 gives -32767.5, whose even neighbour -32768 is still inside.
INSTANTIATE_TEST_SUITE_P(
    Posicoes, Tomadas,
    ::testing::Values(Tomada{u"10", 150}, Tomada{u"10,5", 158}, // 157.5 to the even 158
                      Tomada{u"0,1", 2},                        // 1.5 to the even 2
                      Tomada{u"0,5", 8},                        // 7.5 to 8
                      Tomada{u"1,5", 22},                       // 22.5 to 22
                      Tomada{u"320", 4800}, Tomada{u"-3,2", -48}, Tomada{u" 7 ", 105},
                      Tomada{u"2184", 32760}, Tomada{u"-2184,5", -32768},
                      Tomada{u"2185", std::nullopt}, Tomada{u"-2185", std::nullopt},
                      Tomada{u"", std::nullopt}, Tomada{u"abc", std::nullopt},
                      Tomada{u"10.5", 1575})); // "." groups thousands: 105

// Tries the whole 16-bit range, which shows that the 15 digits written by TextoPosicao are enough
// for PosicaoDoTexto to round back to the same number. Without this, opening and saving the form
// could shift a layout nobody had edited.
TEST(DriverImpressora, EveryPositionSurvivesTheFormUnits) {
    // Counts in int because a 16-bit counter could never pass 32767 to end the loop.
    for (int v = -32768; v <= 32767; ++v) {
        const auto t = static_cast<std::int16_t>(v);
        // ASSERT stops at the first bad value, which it prints, instead of reporting up to 65536
        // of them.
        ASSERT_EQ(talvex::PosicaoDoTexto(talvex::TextoPosicao(t)), t) << v;
    }
}

} // namespace
