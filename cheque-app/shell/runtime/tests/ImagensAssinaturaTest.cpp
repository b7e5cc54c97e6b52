// Signature and stamp pictures: any picture format is read by content
// under the ".sys" name, saving writes a bitmap, an empty image writes
// nothing, and a file that is not a picture is an error.
#include "talvex/runtime/ImagensAssinatura.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads and writes pictures in a temporary folder of each test's own, so no file of an
// installation is touched. Three of the tests start from the same 16 by 8 sample and check what
// comes back by size, pixel or file length; the last one feeds text instead. The QApplication must
// exist before the first SetUp, since app only dereferences qApp.
QApplication& app() {
    return *qApp;
}

QImage amostra() {
    QImage i(16, 8, QImage::Format_RGB32);
    i.fill(QColor(200, 10, 10));
    // One blue pixel on red, away from the middle, lets a test tell that the pixels came through
    // in place and not just the size.
    i.setPixelColor(3, 2, QColor(0, 0, 255));
    return i;
}

class Figuras : public ::testing::Test {
  protected:
    void SetUp() override { app(); }
    QTemporaryDir tmp;
    QDir pasta() const { return QDir(tmp.path()); }
};

TEST_F(Figuras, PngUnderTheSysNameIsReadByContent) {
    ASSERT_TRUE(amostra().save(pasta().filePath(QStringLiteral("chelib2.sys")), "PNG"));
    QString erro;
    const QImage lida = talvex::LeFigura(talvex::Figura::Carimbo, pasta(), &erro);
    ASSERT_FALSE(lida.isNull()) << erro.toStdString();
    EXPECT_EQ(lida.size(), QSize(16, 8));
    EXPECT_EQ(lida.pixelColor(3, 2), QColor(0, 0, 255));
}

TEST_F(Figuras, SavedPictureIsABitmap) {
    const QString jpeg = pasta().filePath(QStringLiteral("carimbo.jpg"));
    // JPEG bytes do not begin with "BM", so saving by plain copy would fail the check below. The
    // format is also lossy, hence only the size is compared at the end.
    ASSERT_TRUE(amostra().save(jpeg, "JPEG"));
    const QImage escolhida = talvex::CarregaImagem(jpeg);
    ASSERT_FALSE(escolhida.isNull());
    ASSERT_TRUE(talvex::GravaFigura(talvex::Figura::Carimbo, escolhida, pasta()));
    QFile f(pasta().filePath(QStringLiteral("chelib2.sys")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("BM"));
    f.close();
    EXPECT_EQ(talvex::LeFigura(talvex::Figura::Carimbo, pasta()).size(), QSize(16, 8));
}

TEST_F(Figuras, EmptyImageKeepsThePreviousFile) {
    ASSERT_TRUE(talvex::GravaFigura(talvex::Figura::Assinatura, amostra(), pasta()));
    const qint64 antes = QFileInfo(pasta().filePath(QStringLiteral("chelib1.sys"))).size();
    // Having nothing to write counts as success, so the result is true and the file's length must
    // stay the same.
    EXPECT_TRUE(talvex::GravaFigura(talvex::Figura::Assinatura, QImage(), pasta()));
    EXPECT_EQ(QFileInfo(pasta().filePath(QStringLiteral("chelib1.sys"))).size(), antes);
}

TEST_F(Figuras, MissingIsNotAnErrorButGarbageIs) {
    bool ausente = false;
    QString erro;
    EXPECT_TRUE(talvex::LeFigura(talvex::Figura::Assinatura, pasta(), &erro, &ausente).isNull());
    EXPECT_TRUE(ausente);
    EXPECT_TRUE(erro.isEmpty());

    // The name is in capitals here, so the file must be found whatever the case of its name.
    // ausente is still true from the first call, and the second has to reset it.
    QFile f(pasta().filePath(QStringLiteral("CHELIB1.SYS")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e uma imagem");
    f.close();
    EXPECT_TRUE(talvex::LeFigura(talvex::Figura::Assinatura, pasta(), &erro, &ausente).isNull());
    EXPECT_FALSE(ausente);
    EXPECT_FALSE(erro.isEmpty());
}

} // namespace
